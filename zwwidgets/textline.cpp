#include "zwwidgets/textline.h"

#include <algorithm>


namespace zwwidgets {

TextLine::TextLine(const QString &text)
    : m_text(text)
{
}

TextLine::~TextLine()
{
    delete m_marks;
}

void TextLine::setText(const QString &text)
{
    m_text = text;
    m_utf16 = Utf16::Unknown;
}

void TextLine::replace(int column, int length, const QString &text)
{
    m_utf16 = Utf16::Unknown;
    if (column < 0)
        column = 0;
    if (column < m_text.length())
        m_text.remove(column, length);
    if (!text.isEmpty()) {
        if (column > m_text.length())
            m_text += QString(column - m_text.length(), QLatin1Char(' '));
        m_text.insert(column, text);
    }
}

bool TextLine::stripTrailingSpace()
{
    int end = int(m_text.length());
    while (end > 0 && m_text.at(end - 1).isSpace())
        --end;
    if (end == m_text.length())
        return false;
    m_text.truncate(end);
    return true;
}

int TextLine::firstNonSpace() const
{
    for (int i = 0; i < m_text.length(); ++i) {
        if (!m_text.at(i).isSpace())
            return i;
    }
    return -1;
}

QChar TextLine::at(int i) const
{
    return i >= 0 && i < m_text.length() ? m_text.at(i) : QChar();
}

void TextLine::setAttributes(int style, int from, int to)
{
    if (m_attributes.size() < m_text.length())
        m_attributes.resize(m_text.length(), 0);
    if (from < 0)
        from = 0;
    const int end = qMin(to, int(m_attributes.size()));
    if (from < end)
        std::fill(m_attributes.begin() + from, m_attributes.begin() + end, char(style));
}

int TextLine::attribute(int i) const
{
    return i >= 0 && i < m_attributes.size() ? int(uchar(m_attributes.at(i))) : 0;
}

const QByteArray &TextLine::attributes() const
{
    return m_attributes;
}

bool TextLine::attributesValid() const
{
    return m_attributesValid;
}

void TextLine::setAttributesValid()
{
    m_attributesValid = true;
}

int TextLine::startContext() const
{
    return m_startContext;
}

void TextLine::setStartContext(int context)
{
    m_startContext = qint16(context);
    m_attributesValid = false;
    m_colouring = {0, context, 0};
    // A line not coloured yet has no styles to clear; a coloured one keeps its buffer.
    if (!m_attributes.isEmpty())
        m_attributes.fill(0, m_text.length());
}

TextLine::Utf16 TextLine::utf16() const
{
    return m_utf16;
}

void TextLine::setUtf16(Utf16 state)
{
    m_utf16 = state;
}

const TextLine::Colouring &TextLine::colouring() const
{
    return m_colouring;
}

void TextLine::setColouring(const Colouring &colouring)
{
    m_colouring = colouring;
}

int TextLine::endContext() const
{
    return m_endContext;
}

void TextLine::setEndContext(int context)
{
    m_endContext = qint16(context);
}

int TextLine::width() const
{
    return m_width;
}

void TextLine::setWidth(int width)
{
    m_width = width;
}

const QPixmap *TextLine::indicator() const
{
    return m_marks ? m_marks->indicator : nullptr;
}

void TextLine::setIndicator(const QPixmap *picture)
{
    if (!m_marks && !picture)
        return;
    if (!m_marks)
        m_marks = new Marks;
    m_marks->indicator = picture;
}

QColor TextLine::backgroundColor() const
{
    return m_marks ? m_marks->backgroundColor : QColor();
}

void TextLine::setBackgroundColor(const QColor &color)
{
    if (!m_marks && !color.isValid())
        return;
    if (!m_marks)
        m_marks = new Marks;
    m_marks->backgroundColor = color;
}

} // namespace zwwidgets
