#pragma once
// Highlighting without a document: lines with their contexts carried from line to line
// as a document carries them, and definitions written into a test's own folder.

#include "zwwidgets/highlightoptions.h"
#include "zwwidgets/highlightpass.h"
#include "zwwidgets/texthighlight.h"
#include "zwwidgets/textline.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class HighlightedLines
{
public:
    HighlightedLines(const zwwidgets::TextHighlight &highlight, const QStringList &texts)
        : m_highlight(highlight)
    {
        for (const QString &text : texts)
            m_lines.push_back(std::make_unique<zwwidgets::TextLine>(text));
        rescan(0, count() - 1);
    }

    const zwwidgets::TextHighlight &highlight() const { return m_highlight; }
    int count() const { return int(m_lines.size()); }
    zwwidgets::TextLine *at(int i) const { return m_lines[size_t(i)].get(); }
    // Carries the contexts on from `first`; returns the last line rescanned.
    int rescan(int first, int last)
    {
        return zwwidgets::rehighlightLines({&m_highlight}, count(), [this](int i) { return at(i); },
                                           first, last);
    }
    QStringList texts() const
    {
        QStringList list;
        for (const auto &line : m_lines)
            list << line->text().toString();
        return list;
    }

private:
    const zwwidgets::TextHighlight &m_highlight;
    std::vector<std::unique_ptr<zwwidgets::TextLine>> m_lines;
};

// Definitions compiled from texts written into a temporary global folder.
class DefinitionFolder
{
public:
    bool isValid() const { return m_dir.isValid(); }
    std::unique_ptr<zwwidgets::TextHighlight> fromText(const QString &key, const QByteArray &text)
    {
        QDir().mkpath(m_dir.filePath(QStringLiteral("global")));
        QFile file(m_dir.filePath(QStringLiteral("global/") + key));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return nullptr;
        file.close();
        return std::make_unique<zwwidgets::TextHighlight>(key, zwwidgets::HighlightOptions{m_dir.path()});
    }

private:
    QTemporaryDir m_dir;
};
