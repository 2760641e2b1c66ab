#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace ravo::ProjectFormat {

// Counts the attributes of each start tag of a project file's bytes as they come, before
// the toolkit's stream reader parses them: that reader checks each attribute of a tag
// against all before it, so a tag of a hundred thousand of them takes minutes there,
// however small the file. A light scan of the markup (tags, quoted values, comments,
// character data, instructions and the document type with its internal subset), in
// the file's code units: bytes, or the 16- and 32-bit units of UTF-16 and UTF-32, told
// by a byte order mark or by how "<" begins the file.
class AttributeCount
{
public:
    explicit AttributeCount(int bound);

    // Takes the next bytes of the file; false once a start tag holds more than the bound
    // (it then stops taking bytes).
    bool add(QByteArrayView bytes);
    // The line the refused tag starts on.
    qint64 refusedLine() const { return m_tagLine; }

private:
    enum class State {
        Text,
        Open,        // after "<"
        Bang,        // after "<!", telling a comment, character data or a declaration
        StartTag,
        Quoted,      // a value of a start tag, or a literal of a declaration
        EndTag,
        Comment,
        CData,
        Instruction,
        Declaration, // the document type, with its internal subset
    };

    // Takes the next unit of the file.
    void unit(char32_t c);
    // Takes `c` in the state the scan is in.
    void step(char32_t c);
    // A quote opens a value or a literal, which ends at the same quote: true when `c`
    // is one, the scan then in it.
    bool opensQuote(char32_t c);
    void takeEncoding(QByteArrayView start);

    const int m_bound;
    int m_unitBytes = 0;
    bool m_bigEndian = false;
    QByteArray m_pending; // the bytes of a unit split between two pieces
    State m_state = State::Text;
    // Where a quoted value, a comment or an instruction goes back to when it ends.
    State m_outer = State::Text;
    char32_t m_quote = 0;
    QByteArray m_seen;     // the units after "<!"
    int m_run = 0;         // the units of an end's run ("--", "]]", "?") just seen
    int m_subsetDepth = 0; // "[" of the internal subset open
    int m_attributes = 0;
    qint64 m_line = 1;
    qint64 m_tagLine = 1;
    bool m_refused = false;
};

} // namespace ravo::ProjectFormat
