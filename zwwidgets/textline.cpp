#include "zwwidgets/textline.h"

#include "zwwidgets/textboundaries.h"

#include <algorithm>
#include <cstring>

namespace zwwidgets {

// Thirty-two bytes: the text's place and four words.
static_assert(sizeof(TextLine) <= 32, "a line grew beyond its text's place and four words");

TextLine::TextLine(QStringView text)
    : m_startContext(0)
    , m_endContext(0)
    , m_utf16(unsigned(Utf16::Unknown))
    , m_attributesValid(false)
    , m_end(unsigned(End::Lf))
    , m_cells(false)
{
    setText(text);
}

TextLine::TextLine(QStringView text, Borrowed)
    : m_text(text.isEmpty() ? nullptr : text.utf16())
    , m_length(int(text.size()))
    , m_startContext(0)
    , m_endContext(0)
    , m_utf16(unsigned(Utf16::Unknown))
    , m_attributesValid(false)
    , m_end(unsigned(End::Lf))
    , m_cells(false)
{
}

TextLine::~TextLine()
{
    if (m_capacity > 0)
        delete[] m_text;
    if (m_extra) {
        delete[] m_extra->attributes;
        delete m_extra->contextMarks;
    }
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

void TextLine::reallocate(int capacity, int kept)
{
    auto *room = new char16_t[size_t(capacity)];
    std::copy(m_text, m_text + kept, room);
    if (m_capacity > 0)
        delete[] m_text;
    m_text = room;
    m_capacity = capacity;
}

void TextLine::setText(QStringView text)
{
    m_utf16 = unsigned(Utf16::Unknown);
    m_cells = false;
    dropContextMarks();
    const int length = int(text.size());
    // Own room is reused unless it is too small or far too large; text taken from this
    // line itself stays where it is while it is copied.
    if (m_capacity > 0 && length <= m_capacity && m_capacity <= 2 * length + 64) {
        std::memmove(const_cast<char16_t *>(m_text), text.utf16(), size_t(length) * sizeof(char16_t));
    } else {
        auto *room = length > 0 ? new char16_t[size_t(length)] : nullptr;
        std::copy(text.utf16(), text.utf16() + length, room);
        if (m_capacity > 0)
            delete[] m_text;
        m_text = room;
        m_capacity = length;
    }
    m_length = length;
}

void TextLine::replace(int column, int length, QStringView text)
{
    // Text inserted from this line itself is copied before the line changes.
    QString copy;
    if (!text.isEmpty() && text.utf16() < m_text + m_length && text.utf16() + text.size() > m_text) {
        copy = text.toString();
        text = copy;
    }
    if (column < 0)
        column = 0;
    const int removed = column < m_length ? qBound(0, length, m_length - column) : 0;
    const int padding = text.isEmpty() ? 0 : qMax(0, column - m_length);
    const int inserted = int(text.size());
    const int newLength = m_length - removed + padding + inserted;
    // An empty line holds no character of another width.
    const bool cells = m_cells || m_length == 0;
    if (removed == 0 && inserted == 0)
        return;
    // Valid UTF-16 stays so when no surrogate comes in or loses its partner: checking a
    // line of megabytes anew would cost every keystroke in it.
    const auto surrogate = [](QChar c) { return c.isSurrogate(); };
    const bool staysValid = utf16() == Utf16::Valid && !at(column - 1).isSurrogate()
        && !at(column + removed).isSurrogate() && std::none_of(text.begin(), text.end(), surrogate);
    m_utf16 = unsigned(staysValid ? Utf16::Valid : Utf16::Unknown);
    moveContextMarks(qMin(column, m_length), removed, padding + inserted);
    // Room grows by a quarter beyond what is needed, so that typing along a line moves
    // its text only now and then; a borrowed text is copied on its first change.
    const int growth = newLength > m_length ? newLength / 4 + 16 : 0;
    if (m_capacity == 0 || newLength > m_capacity)
        reallocate(qMax(m_length, newLength) + growth, m_length);
    auto *chars = const_cast<char16_t *>(m_text);
    if (padding > 0) {
        std::fill(chars + m_length, chars + column, u' ');
        m_length = column;
    }
    // The tail behind the removed part moves to where the inserted text ends.
    const int tail = column + removed;
    std::memmove(chars + column + inserted, chars + tail, size_t(m_length - tail) * sizeof(char16_t));
    std::copy(text.utf16(), text.utf16() + inserted, chars + column);
    m_length = newLength;
    const auto ascii = [](QChar c) { return c.unicode() < 128; };
    m_cells = cells && std::all_of(text.begin(), text.end(), ascii)
        && TextBoundaries::plainAt(this->text(), column) && TextBoundaries::plainAt(this->text(), column + inserted);
}

bool TextLine::stripTrailingSpace()
{
    int end = m_length;
    while (end > 0 && QChar(m_text[end - 1]).isSpace())
        --end;
    if (end == m_length)
        return false;
    moveContextMarks(end, m_length - end, 0);
    m_length = end;
    if (m_length == 0 && m_capacity == 0)
        m_text = nullptr;
    m_utf16 = unsigned(Utf16::Unknown);
    return true;
}

int TextLine::firstNonSpace() const
{
    for (int i = 0; i < m_length; ++i) {
        if (!QChar(m_text[i]).isSpace())
            return i;
    }
    return -1;
}

QChar TextLine::at(int i) const
{
    return i >= 0 && i < m_length ? QChar(m_text[i]) : QChar();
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
    if (!m_extra || m_extra->attributeCount < m_length)
        resizeAttributes(int(m_length));
    if (from < 0)
        from = 0;
    const int end = qMin(to, m_extra->attributeCount);
    if (from < end)
        std::fill(m_extra->attributes + from, m_extra->attributes + end, char(style));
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

TextLine::ContextMarks *TextLine::makeContextMarks()
{
    Extra *e = extra();
    if (!e->contextMarks)
        e->contextMarks = new ContextMarks;
    return e->contextMarks;
}

void TextLine::dropContextMarks()
{
    if (!m_extra)
        return;
    delete m_extra->contextMarks;
    m_extra->contextMarks = nullptr;
}

void TextLine::moveContextMarks(int from, int removed, int inserted)
{
    ContextMarks *c = contextMarks();
    if (!c)
        return;
    const int removedEnd = from + removed;
    const int insertedEnd = from + inserted;
    const int delta = inserted - removed;
    // The changes since the walk, this one with them.
    int changedFrom = from;
    int changedTo = insertedEnd;
    if (c->changed) {
        const int to = c->changedTo <= from ? c->changedTo
            : c->changedTo >= removedEnd    ? c->changedTo + delta
                                            : insertedEnd;
        changedFrom = qMin(changedFrom, c->changedFrom);
        changedTo = qMax(changedTo, to);
    }
    c->changed = true;
    c->changedFrom = changedFrom;
    c->changedTo = changedTo;
    // A mark before the changes holds while what the walk read up to it lies before
    // them; one character more stays clear, as a surrogate there may pair with the
    // changed one. A mark after them needs a character clear for the same reason.
    std::vector<ContextMark> kept;
    kept.reserve(c->marks.size());
    int read = 0;
    bool before = true;
    for (ContextMark mark : c->marks) {
        if (before) {
            read = qMax(read, mark.reach);
            if (mark.position < changedFrom && read < changedFrom) {
                kept.push_back(mark);
                continue;
            }
            before = false;
        }
        if (mark.position >= removedEnd) {
            mark.position += delta;
            mark.reach += delta;
            if (mark.position > changedTo)
                kept.push_back(mark);
        }
    }
    c->marks = std::move(kept);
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
    if (m_extra->attributeCount != m_length) {
        delete[] m_extra->attributes;
        m_extra->attributes = nullptr;
        m_extra->attributeCount = 0;
        resizeAttributes(int(m_length));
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
