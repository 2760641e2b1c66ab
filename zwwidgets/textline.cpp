#include "zwwidgets/textline.h"

#include <algorithm>


namespace zwwidgets {

TextLine::TextLine(const QString &text)
    : m_text(text)
{
}

TextLine::~TextLine()
{
    delete[] m_attributes;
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

// Makes room for `count` styles, the ones kept and the new ones 0.
void TextLine::resizeAttributes(int count)
{
    char *styles = new char[size_t(count)];
    const int kept = qMin(count, m_attributeCount);
    std::copy(m_attributes, m_attributes + kept, styles);
    std::fill(styles + kept, styles + count, 0);
    delete[] m_attributes;
    m_attributes = styles;
    m_attributeCount = count;
}

void TextLine::setAttributes(int style, int from, int to)
{
    if (m_attributeCount < m_text.length())
        resizeAttributes(int(m_text.length()));
    if (from < 0)
        from = 0;
    const int end = qMin(to, m_attributeCount);
    if (from < end)
        std::fill(m_attributes + from, m_attributes + end, char(style));
}

int TextLine::attribute(int i) const
{
    return i >= 0 && i < m_attributeCount ? int(uchar(m_attributes[i])) : 0;
}

QByteArray TextLine::attributes() const
{
    return QByteArray(m_attributes, m_attributeCount);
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
    setColouring({0, context, 0});
    // A line not coloured yet has no styles to clear; a coloured one keeps its buffer
    // while its length stays.
    if (!m_attributes)
        return;
    if (m_attributeCount != m_text.length()) {
        delete[] m_attributes;
        m_attributes = nullptr;
        m_attributeCount = 0;
        resizeAttributes(int(m_text.length()));
    } else {
        std::fill(m_attributes, m_attributes + m_attributeCount, 0);
    }
}

TextLine::Utf16 TextLine::utf16() const
{
    return m_utf16;
}

void TextLine::setUtf16(Utf16 state)
{
    m_utf16 = state;
}

TextLine::Colouring TextLine::colouring() const
{
    return {m_colouringPosition, m_colouringContext, m_idleSwitches};
}

void TextLine::setColouring(const Colouring &colouring)
{
    m_colouringPosition = colouring.position;
    m_colouringContext = qint16(colouring.context);
    m_idleSwitches = qint16(colouring.idleSwitches);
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
