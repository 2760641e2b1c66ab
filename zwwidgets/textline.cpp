#include "zwwidgets/textline.h"

#include <algorithm>


namespace zwwidgets {

struct TextLine::Extra
{
    char *attributes = nullptr;
    int attributeCount = 0;
    int colouringPosition = 0;
    qint16 colouringContext = 0;
    qint16 idleSwitches = 0;
    const QPixmap *indicator = nullptr;
    QColor backgroundColor;
};

// Forty bytes: the text and four words.
static_assert(sizeof(TextLine) <= sizeof(QString) + 16, "a line grew beyond its text and four words");

TextLine::TextLine(const QString &text)
    : m_text(text)
    , m_startContext(0)
    , m_endContext(0)
    , m_utf16(unsigned(Utf16::Unknown))
    , m_attributesValid(false)
{
}

TextLine::~TextLine()
{
    if (m_extra)
        delete[] m_extra->attributes;
    delete m_extra;
}

TextLine::Extra *TextLine::extra()
{
    if (!m_extra) {
        m_extra = new Extra;
        m_extra->colouringContext = qint16(m_startContext);
    }
    return m_extra;
}

void TextLine::setText(const QString &text)
{
    m_text = text;
    m_utf16 = unsigned(Utf16::Unknown);
}

void TextLine::replace(int column, int length, const QString &text)
{
    m_utf16 = unsigned(Utf16::Unknown);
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
    Extra *e = extra();
    char *styles = new char[size_t(count)];
    const int kept = qMin(count, e->attributeCount);
    std::copy(e->attributes, e->attributes + kept, styles);
    std::fill(styles + kept, styles + count, 0);
    delete[] e->attributes;
    e->attributes = styles;
    e->attributeCount = count;
}

void TextLine::setAttributes(int style, int from, int to)
{
    if (!m_extra || m_extra->attributeCount < m_text.length())
        resizeAttributes(int(m_text.length()));
    if (from < 0)
        from = 0;
    const int end = qMin(to, m_extra->attributeCount);
    if (from < end)
        std::fill(m_extra->attributes + from, m_extra->attributes + end, char(style));
}

int TextLine::attribute(int i) const
{
    return m_extra && i >= 0 && i < m_extra->attributeCount ? int(uchar(m_extra->attributes[i])) : 0;
}

QByteArray TextLine::attributes() const
{
    return m_extra ? QByteArray(m_extra->attributes, m_extra->attributeCount) : QByteArray();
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
    m_startContext = context;
    m_attributesValid = false;
    setColouring({0, context, 0});
    // A line not coloured yet has no styles to clear; a coloured one keeps its buffer
    // while its length stays.
    if (!m_extra || !m_extra->attributes)
        return;
    if (m_extra->attributeCount != m_text.length()) {
        delete[] m_extra->attributes;
        m_extra->attributes = nullptr;
        m_extra->attributeCount = 0;
        resizeAttributes(int(m_text.length()));
    } else {
        std::fill(m_extra->attributes, m_extra->attributes + m_extra->attributeCount, 0);
    }
}

TextLine::Utf16 TextLine::utf16() const
{
    return Utf16(m_utf16);
}

void TextLine::setUtf16(Utf16 state)
{
    m_utf16 = unsigned(state);
}

TextLine::Colouring TextLine::colouring() const
{
    if (!m_extra)
        return {0, m_startContext, 0};
    return {m_extra->colouringPosition, m_extra->colouringContext, m_extra->idleSwitches};
}

void TextLine::setColouring(const Colouring &colouring)
{
    // The start of the line in its start context is where every line begins: it needs
    // no record of its own.
    if (!m_extra && colouring.position == 0 && colouring.context == m_startContext && colouring.idleSwitches == 0)
        return;
    Extra *e = extra();
    e->colouringPosition = colouring.position;
    e->colouringContext = qint16(colouring.context);
    e->idleSwitches = qint16(colouring.idleSwitches);
}

int TextLine::endContext() const
{
    return m_endContext;
}

void TextLine::setEndContext(int context)
{
    m_endContext = context;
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
    return m_extra ? m_extra->indicator : nullptr;
}

void TextLine::setIndicator(const QPixmap *picture)
{
    if (!m_extra && !picture)
        return;
    extra()->indicator = picture;
}

QColor TextLine::backgroundColor() const
{
    return m_extra ? m_extra->backgroundColor : QColor();
}

void TextLine::setBackgroundColor(const QColor &color)
{
    if (!m_extra && !color.isValid())
        return;
    extra()->backgroundColor = color;
}

} // namespace zwwidgets
