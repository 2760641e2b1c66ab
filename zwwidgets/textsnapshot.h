#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace zwwidgets {

class TextLineArray;

// The lines of a text as they stood when it was taken, for reading on another thread
// while the text goes on changing. Lines that still read the text of their file share
// it; only lines typed or changed since are copied, so taking one of a long file that
// was read costs a pass over its lines, not over their characters.
class TextSnapshot
{
public:
    explicit TextSnapshot(const TextLineArray &lines);
    TextSnapshot(const TextSnapshot &) = delete;
    TextSnapshot &operator=(const TextSnapshot &) = delete;

    int lineCount() const { return int(m_lines.size()); }
    QStringView line(int i) const { return m_lines[size_t(i)]; }
    // The characters of all lines, line ends not counted.
    qsizetype characters() const { return m_characters; }

private:
    QString m_kept;
    QString m_copied;
    std::vector<QStringView> m_lines;
    qsizetype m_characters = 0;
};

} // namespace zwwidgets
