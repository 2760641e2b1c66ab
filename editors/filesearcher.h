#pragma once

#include "editors/linematcher.h"
#include "editors/textblockreader.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <atomic>
#include <functional>

namespace ravo {

// What search in files looks for, taken from the dialog when a search starts.
struct SearchOptions
{
    QString text;
    Qt::CaseSensitivity caseSensitivity = Qt::CaseSensitive;
    bool regularExpression = false;
    bool wholeWord = false;
};

// Searches one file for search in files and makes its message pane entries: the header
// before the first match, then one entry per match. Safe to use on any thread, one
// object per thread. Its lines are the editor's: "\n", "\r\n" and a lone "\r" each end
// one, as Python counts them. Lines are looked for in the file's bytes: only lines holding a
// piece of text that every match contains (the search text, or the longest plain run
// of a regular expression) are decoded and matched, so the hits are those of matching
// every decoded line.
class FileSearcher
{
public:
    explicit FileSearcher(const SearchOptions &options);

    // Takes an entry's text and line; false stops the search.
    using Sink = std::function<bool(QString &&text, int line)>;

    // Searches `path`, handing each entry to `sink`; returns early once `stop` is set.
    void search(const QString &path, const Sink &sink, const std::atomic<bool> &stop);
    // The same for the file `name` as the system has it, shown as `path`: a name that
    // is not UTF-8 does not come back from its shown text.
    void search(const QString &path, const QByteArray &name, const Sink &sink, const std::atomic<bool> &stop);

    // The ASCII text that every line with a match holds (in lower case when the case
    // does not count), empty when no such text is known. Exposed for the tests.
    QByteArray requiredText() const { return m_required; }

private:
    qsizetype findRequired(const char *haystack, qsizetype size, qsizetype from) const;
    QStringView decoded(QByteArrayView line, bool startsFile);

    LineMatcher m_matcher;
    QByteArray m_required;
    qsizetype m_rarest = 0; // the place in m_required looked for first
    bool m_foldCase = false;

    // Kept from file to file and from line to line: a search makes hundreds of
    // thousands of entries, and memory asked for each costs more than the search.
    TextBlockReader m_reader;
    QByteArray m_block;
    QByteArray m_folded;
    QString m_line;
    // Each line on its own, a byte order mark at its start left out as QString::fromUtf8
    // leaves it out.
    QStringDecoder m_decoder{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
};

} // namespace ravo
