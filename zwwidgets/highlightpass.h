#pragma once

#include <QList>

#include <functional>

namespace zwwidgets {

class TextHighlight;
class TextLine;

// Carries the highlight context over lines `first` to `last` (first below 0 taken as
// 0): each line's end context is computed by `endContext` from the end context of the
// line before (0 for line 0) and stored. The lines after `last` follow until one
// starts in the context it started in before and ends in the one stored (that line is
// scanned too) or the lines run out, so an edit re-highlights only the lines whose
// start context changed. An end context alone may agree by chance where the lines
// below start elsewhere (a new line, a line split inside a delimiter). Their styles
// are reset, to be coloured again when painted. Returns the index of the last line
// scanned.
int rehighlightLines(int lineCount, const std::function<TextLine *(int)> &lineAt,
                     const std::function<int(int context, TextLine *line)> &endContext,
                     int first, int last);

// The same with each highlight in turn computing the end context.
int rehighlightLines(const QList<const TextHighlight *> &highlights, int lineCount,
                     const std::function<TextLine *(int)> &lineAt, int first, int last);

} // namespace zwwidgets
