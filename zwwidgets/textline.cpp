#include "zwwidgets/textline.h"

#include <algorithm>


namespace zwwidgets {

class TextLine::Private
{
public:
    QByteArray attributes;
    int endContext = 0;
    int startContext = 0;
    bool attributesValid = false;
    Colouring colouring;
    Utf16 utf16 = Utf16::Unknown;
    int flags = 0;
    int width = -1;
    const QPixmap *indicator = nullptr;
    QColor backgroundColor;
};

TextLine::TextLine(const QString &text)
    : m_text(text)
    , d(new Private)
{
}

TextLine::~TextLine()
{
    delete d;
}

void TextLine::setText(const QString &text)
{
    m_text = text;
    d->utf16 = Utf16::Unknown;
}

void TextLine::replace(int column, int length, const QString &text)
{
    d->utf16 = Utf16::Unknown;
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
    if (d->attributes.size() < m_text.length())
        d->attributes.resize(m_text.length(), 0);
    if (from < 0)
        from = 0;
    const int end = qMin(to, int(d->attributes.size()));
    if (from < end)
        std::fill(d->attributes.begin() + from, d->attributes.begin() + end, char(style));
}

int TextLine::attribute(int i) const
{
    return i >= 0 && i < d->attributes.size() ? int(uchar(d->attributes.at(i))) : 0;
}

const QByteArray &TextLine::attributes() const
{
    return d->attributes;
}

bool TextLine::attributesValid() const
{
    return d->attributesValid;
}

void TextLine::setAttributesValid()
{
    d->attributesValid = true;
}

int TextLine::startContext() const
{
    return d->startContext;
}

void TextLine::setStartContext(int context)
{
    d->startContext = context;
    d->attributesValid = false;
    d->colouring = {0, context, 0};
    d->attributes.fill(0, m_text.length());
}

TextLine::Utf16 TextLine::utf16() const
{
    return d->utf16;
}

void TextLine::setUtf16(Utf16 state)
{
    d->utf16 = state;
}

const TextLine::Colouring &TextLine::colouring() const
{
    return d->colouring;
}

void TextLine::setColouring(const Colouring &colouring)
{
    d->colouring = colouring;
}

int TextLine::endContext() const
{
    return d->endContext;
}

void TextLine::setEndContext(int context)
{
    d->endContext = context;
}

int TextLine::flags() const
{
    return d->flags;
}

int TextLine::width() const
{
    return d->width;
}

void TextLine::setWidth(int width)
{
    d->width = width;
}

const QPixmap *TextLine::indicator() const
{
    return d->indicator;
}

void TextLine::setIndicator(const QPixmap *picture)
{
    d->indicator = picture;
}

QColor TextLine::backgroundColor() const
{
    return d->backgroundColor;
}

void TextLine::setBackgroundColor(const QColor &color)
{
    d->backgroundColor = color;
}

} // namespace zwwidgets
