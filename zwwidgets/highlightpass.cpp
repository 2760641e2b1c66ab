/*
 * Carries each line's end context into the next line, storing it, until a line past the requested
 * range is seen to be unchanged; the second overload chains every highlight over each line to
 * compute that context.
 */
#include "zwwidgets/highlightpass.h"

#include "zwwidgets/texthighlight.h"
#include "zwwidgets/textline.h"

namespace zwwidgets {

int rehighlightLines(int lineCount, const std::function<TextLine *(int)> &lineAt,
                     const std::function<int(int, TextLine *)> &endContext, int first, int last)
{
    first = qMax(first, 0);
    last = qMin(qMax(last, first), lineCount - 1);
    int context = first > 0 ? lineAt(first - 1)->endContext() : 0;
    int i = first;
    for (; i < lineCount; ++i) {
        TextLine *line = lineAt(i);
        const int startBefore = line->startContext();
        const bool startUnchanged = startBefore == context;
        context = endContext(context, line);
        const bool unchanged = startUnchanged && context == line->endContext();
        line->setEndContext(context);
        // Both checks read the stored contexts before setEndContext overwrites them, so the line
        // past last that passes them is still scanned and counted.
        if (i >= last + 1 && unchanged)
            break;
    }
    // When the lines run out, i equals lineCount, so the result is clamped back to the final line.
    return qMin(i, lineCount - 1);
}

int rehighlightLines(const QList<const TextHighlight *> &highlights, int lineCount,
                     const std::function<TextLine *(int)> &lineAt, int first, int last)
{
    return rehighlightLines(lineCount, lineAt,
                            [&highlights](int context, TextLine *line) {
                                for (const TextHighlight *highlight : highlights)
                                    context = highlight->lineEndContext(context, line);
                                return context;
                            },
                            first, last);
}

} // namespace zwwidgets
