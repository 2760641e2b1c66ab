#pragma once

#include "zwwidgets/highlightoptions.h"

#include <QString>

class QDomDocument;

namespace zwwidgets {

struct HighlightFormat;
class TextLine;

// A compiled highlight definition. Break sets find the context number a line ends in
// (cheap, run on every edit); content contexts write one style number per character
// (run lazily, when a line is painted or measured). Break set k and content context k
// share the context number k; the first line starts in 0.
class TextHighlight
{
public:
    // Compiles the definition that `key` names: a definition file below the options'
    // highlight folder, else the built-in text of that key, else the plain default.
    TextHighlight(const QString &key, const HighlightOptions &options);
    // Compiles a definition already read; `key` names it in warnings when it has no name.
    TextHighlight(const QDomDocument &definition, const QString &key);
    virtual ~TextHighlight();
    TextHighlight(const TextHighlight &) = delete;
    TextHighlight &operator=(const TextHighlight &) = delete;

    // Sets the line's start context (which resets its styles) and returns the context
    // it ends in. An empty line walks no rule: it ends in the context it starts in, or
    // in the one its break set names with "emptyLineContent" (a string that a line end
    // continues only onto a line that holds something).
    int lineEndContext(int context, TextLine *line) const;
    // Writes the line's style numbers from its start context and marks them valid.
    void highlightLine(TextLine *line) const;
    // Writes them at least up to column `upTo`, going on from where colouring stopped;
    // the styles are valid once the walk reaches the line's end.
    void highlightLine(TextLine *line, int upTo) const;
    // The name the definition gives itself.
    QString name() const;
    // The style of that number; null for a number the definition lacks.
    const HighlightFormat *format(int style) const;

    // Most entries a section (styles, break sets, contexts) may hold.
    static constexpr int MaxEntries = 128;
    // A context pass over a line this long leaves marks (see TextLine::contextMarks()),
    // this many characters apart at least.
    static constexpr int MarkedLine = 1 << 14;
    static constexpr int MarkSpacing = 1 << 16;

private:
    class Private;
    Private *d;
};

} // namespace zwwidgets
