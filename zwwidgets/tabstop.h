#pragma once
// Tab stops, where the document measures text and where the view paints it.

namespace zwwidgets {

// The first tab stop right of `x`, for stops every `tabPixels` pixels (none when 0).
inline int nextTabStop(int x, int tabPixels)
{
    return tabPixels > 0 ? (x / tabPixels + 1) * tabPixels : x;
}

} // namespace zwwidgets
