#include "zwwidgets/textlinearray.h"

#include "zwwidgets/textline.h"

#include <QtGlobal>

#include <algorithm>

namespace zwwidgets {

TextLineArray::~TextLineArray()
{
    clear();
}

TextLine *TextLineArray::at(int i) const
{
    if (i < 0 || i >= size()) {
        qWarning("TextLineArray::at: index %d out of range 0..%d", i, size() - 1);
        if (size() == 0)
            return nullptr;
        i = 0;
    }
    return m_buffer[size_t(i < m_gapStart ? i : i + gapLength())];
}

void TextLineArray::insert(int i, TextLine *line)
{
    i = qBound(0, i, size());
    if (gapLength() == 0)
        grow();
    moveGap(i);
    m_buffer[size_t(m_gapStart++)] = line;
}

void TextLineArray::remove(int i)
{
    if (i < 0 || i >= size())
        return;
    moveGap(i);
    delete m_buffer[size_t(m_gapEnd)];
    m_buffer[size_t(m_gapEnd++)] = nullptr;
}

void TextLineArray::clear()
{
    for (int i = 0; i < int(m_buffer.size()); ++i) {
        if (i < m_gapStart || i >= m_gapEnd)
            delete m_buffer[size_t(i)];
    }
    m_buffer.clear();
    m_gapStart = m_gapEnd = 0;
}

// Moves the gap so that it starts at logical index i.
void TextLineArray::moveGap(int i)
{
    if (i < m_gapStart) {
        const int n = m_gapStart - i;
        std::move_backward(m_buffer.begin() + i, m_buffer.begin() + m_gapStart,
                           m_buffer.begin() + m_gapEnd);
        m_gapStart -= n;
        m_gapEnd -= n;
    } else if (i > m_gapStart) {
        const int n = i - m_gapStart;
        std::move(m_buffer.begin() + m_gapEnd, m_buffer.begin() + m_gapEnd + n,
                  m_buffer.begin() + m_gapStart);
        m_gapStart += n;
        m_gapEnd += n;
    }
}

// Doubles the capacity; the new room becomes the gap, kept where it was.
void TextLineArray::grow()
{
    const int oldSize = int(m_buffer.size());
    const int extra = std::max(16, oldSize);
    const int tail = oldSize - m_gapEnd;
    m_buffer.resize(size_t(oldSize + extra), nullptr);
    std::move_backward(m_buffer.begin() + m_gapEnd, m_buffer.begin() + oldSize, m_buffer.end());
    m_gapEnd = int(m_buffer.size()) - tail;
}

} // namespace zwwidgets
