#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

#include <vector>

class QPixmap;

namespace zwwidgets {

// One line of a text document: its text, one style number per character from the
// highlighting, the highlight contexts it starts and ends in, and what the margins
// and the painter show for it (indicator picture, background colour).
class TextLine
{
public:
    // A line holding a copy of `text`.
    explicit TextLine(QStringView text = {});
    // A line reading `text` where it stands, until its first change: the text must stay
    // unchanged and alive as long as the line borrows it (a document's text as read).
    struct Borrowed
    {
    };
    TextLine(QStringView text, Borrowed);
    ~TextLine();
    TextLine(const TextLine &) = delete;
    TextLine &operator=(const TextLine &) = delete;

    // The text, valid until the line changes or goes; a copy to keep is toString().
    QStringView text() const { return QStringView(m_text, m_length); }
    // Whether the characters are still borrowed from the text they were read from.
    bool borrows() const { return m_capacity == 0 && m_length > 0; }
    int length() const { return m_length; }
    void setText(QStringView text);
    // Removes `length` characters at `column`, then inserts `text` there; inserting
    // past the end first pads the line with spaces up to `column`.
    void replace(int column, int length, QStringView text);
    // Cuts trailing white space; true when something was removed.
    bool stripTrailingSpace();
    // Index of the first character that is not white space, -1 for a blank line.
    int firstNonSpace() const;
    // The character at i, a null character outside the text.
    QChar at(int i) const;

    // Style numbers; a character beyond the stored attributes has style 0.
    void setAttributes(int style, int from, int to);
    // Inline: walks over long lines ask for every character's style.
    int attribute(int i) const
    {
        return m_extra && uint(i) < uint(m_extra->attributeCount) ? int(uchar(m_extra->attributes[i])) : 0;
    }
    // A copy of the stored styles (empty until the line is coloured).
    QByteArray attributes() const;
    bool attributesValid() const;
    void setAttributesValid();

    // Whether the text is valid UTF-16, kept until the text changes: highlighting
    // checks a line once, not on every walk over it.
    enum class Utf16 : quint8 { Unknown, Valid, Invalid };
    Utf16 utf16() const;
    void setUtf16(Utf16 state);
    // Whether every character was found one cell of the fixed pitch wide, kept while
    // edits put in only ASCII characters that join nothing: a walk over a long line
    // counts its characters then, without measuring each. Unknown (false) after other edits.
    bool cellsOnly() const { return m_cells; }
    void setCellsOnly(bool cells) { m_cells = cells; }

    // Where colouring stopped, to go on from there: a long line is coloured only as far
    // as it is shown. The position, the context in force there and the switches made
    // there without consuming text.
    struct Colouring
    {
        int position = 0;
        int context = 0;
        int idleSwitches = 0;
    };
    Colouring colouring() const;
    void setColouring(const Colouring &colouring);

    // Where the walk that found the context a long line ends in stood now and then, so
    // that the next one after an edit walks over what changed, not over all of the line
    // (see TextHighlight::lineEndContext). The line moves them along with its text.
    struct ContextMark
    {
        int position = 0;
        // How far the steps since the mark before read (exclusive; one past the line's
        // length where its end decided): a change there may change this mark's state.
        int reach = 0;
        qint16 context = 0;
        qint16 idleSwitches = 0;
        // Inside a match: the rule (of that context) whose string in quotes the walk is
        // in, between two of its characters or escapes; -1 between two steps.
        qint16 rule = -1;
    };
    struct ContextMarks
    {
        quint64 owner = 0; // the highlight that walked
        int startContext = 0;
        int endContext = 0;
        // The characters changed since that walk, [changedFrom, changedTo) of the text.
        bool changed = false;
        int changedFrom = 0;
        int changedTo = 0;
        // Marks before the changes hold; those after them hold for a walk that comes to
        // one in its state, and so does the end context then.
        std::vector<ContextMark> marks;
    };
    // Null when the line has none.
    ContextMarks *contextMarks() const { return m_extra ? m_extra->contextMarks : nullptr; }
    ContextMarks *makeContextMarks();
    void dropContextMarks();

    int startContext() const;
    // Stores the context and invalidates the styles (all 0 for the text's length); the
    // colouring starts over.
    void setStartContext(int context);
    int endContext() const;
    void setEndContext(int context);

    // The line end that follows the line in its file, kept as read so that saving gives
    // back every line end as it was; the last line's is written only when the text ends
    // with a line end.
    enum class End : quint8 { Lf, CrLf, Cr };
    End end() const { return End(m_end); }
    void setEnd(End end) { m_end = unsigned(end); }

    // The document's cached width estimate of this line in pixels, -1 when unmeasured.
    int width() const;
    void setWidth(int width);
    const QPixmap *indicator() const;
    void setIndicator(const QPixmap *picture);
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor &color);

private:
    // Room for `capacity` characters of its own, the first `kept` of the text kept.
    void reallocate(int capacity, int kept);
    void resizeAttributes(int count);
    // Keeps the context marks that the change of `removed` characters at `from` into
    // `inserted` leaves valid, moved to where their characters went.
    void moveContextMarks(int from, int removed, int inserted);
    // The side record, made on first need.
    struct Extra
    {
        char *attributes = nullptr;
        int attributeCount = 0;
        int colouringPosition = 0;
        qint16 colouringContext = 0;
        qint16 idleSwitches = 0;
        const QPixmap *indicator = nullptr;
        QColor backgroundColor;
        ContextMarks *contextMarks = nullptr;
    };
    Extra *extra();

    // The fields sit in the line itself, not in a private record of their own, and in
    // narrow fields: a document holds hundreds of thousands of lines, and every byte a
    // line carries beyond its text counts that many times over.
    // Not a QString: its header, terminator and the string object itself would cost a
    // short line half as much again as its characters. A line owns its characters when
    // it has room of its own (m_capacity > 0); a line read from a file borrows them from
    // the text read until it changes.
    const char16_t *m_text = nullptr;
    int m_length = 0;
    int m_capacity = 0;
    // What only shown or marked lines carry (styles, the colouring's place, margin
    // picture, background): kept apart, so the others do not pay for it.
    Extra *m_extra = nullptr;
    int m_width = -1;
    // Contexts number at most TextHighlight::MaxEntries; -1 is "none yet".
    int m_startContext : 13;
    int m_endContext : 13;
    unsigned m_utf16 : 2;
    unsigned m_attributesValid : 1;
    unsigned m_end : 2;
    unsigned m_cells : 1;
};

} // namespace zwwidgets
