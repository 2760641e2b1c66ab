#pragma once

namespace zwwidgets {

// A range of display line indexes; (-1, -1) is empty.
struct LineRange
{
    int first = -1;
    int last = -1;

    bool isEmpty() const { return first < 0 && last < 0; }
    void reset() { first = last = -1; }

    // With b == -1 the range grows to cover line a only.
    void unite(int a, int b = -1)
    {
        if (b == -1)
            b = a;
        const bool empty = isEmpty();
        if (empty || a < first)
            first = a;
        if (empty || b > last)
            last = b;
    }
    void uniteRange(const LineRange &other)
    {
        if (!other.isEmpty())
            unite(other.first, other.last);
    }
    void intersect(int a, int b)
    {
        if (isEmpty())
            return;
        if (a > first)
            first = a;
        if (b < last)
            last = b;
        if (last < first)
            reset();
    }
};

} // namespace zwwidgets
