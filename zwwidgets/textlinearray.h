#pragma once

#include <vector>

namespace zwwidgets {

class TextLine;

// The lines of a document in order, owning them. A gap buffer: inserting or removing
// near the previous edit costs the same whatever the number of lines, so typing
// Return or pasting many lines in a long file never shifts every later line.
class TextLineArray
{
public:
    TextLineArray() = default;
    ~TextLineArray();
    TextLineArray(const TextLineArray &) = delete;
    TextLineArray &operator=(const TextLineArray &) = delete;

    int size() const { return int(m_buffer.size()) - gapLength(); }
    // The line at i; an index outside the array warns and yields line 0 (null when empty).
    TextLine *at(int i) const;
    void append(TextLine *line) { insert(size(), line); }
    // Takes ownership; the lines from i up move one place on.
    void insert(int i, TextLine *line);
    // Deletes the line at i.
    void remove(int i);
    // Deletes every line.
    void clear();

private:
    int gapLength() const { return m_gapEnd - m_gapStart; }
    void moveGap(int i);
    void grow();

    std::vector<TextLine *> m_buffer;
    int m_gapStart = 0;
    int m_gapEnd = 0;
};

} // namespace zwwidgets
