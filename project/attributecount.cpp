/*
 * Scans a file's bytes as a small markup state machine, one code unit at a time, counting the
 * equals signs of each start tag outside quoted values and refusing once one tag passes the bound.
 * add joins bytes left from the last piece, settles the unit size from the first four bytes and
 * builds whole units in the file's byte order. Each unit goes through unit, which counts lines, to
 * step, where m_outer tells quoted values, comments, instructions and nested declarations which
 * state to return to.
 */
#include "project/attributecount.h"

namespace ravo::ProjectFormat {

AttributeCount::AttributeCount(int bound)
    : m_bound(bound)
{
}

void AttributeCount::takeEncoding(QByteArrayView start)
{
    // True when `start` begins with the `size` bytes given; the size is passed because the
    // patterns hold zero bytes, which would end a plain C string.
    const auto begins = [start](const char *bytes, qsizetype size) {
        return start.size() >= size && start.first(size) == QByteArrayView(bytes, size);
    };
    // Four-byte forms go first: the UTF-32 little-endian mark begins with the UTF-16 one, and "<"
    // with three zero bytes begins with "<" and one, so testing two bytes first would take UTF-32
    // for UTF-16. Any other start is read one byte per unit.
    if (begins("\0\0\xfe\xff", 4) || begins("\0\0\0<", 4))
        m_unitBytes = 4, m_bigEndian = true;
    else if (begins("\xff\xfe\0\0", 4) || begins("<\0\0\0", 4))
        m_unitBytes = 4, m_bigEndian = false;
    else if (begins("\xfe\xff", 2) || begins("\0<", 2))
        m_unitBytes = 2, m_bigEndian = true;
    else if (begins("\xff\xfe", 2) || begins("<\0", 2))
        m_unitBytes = 2, m_bigEndian = false;
    else
        m_unitBytes = 1;
}

bool AttributeCount::add(QByteArrayView bytes)
{
    if (m_refused)
        return false;
    // Declared outside the branch because `bytes` then views its data and must not outlive it.
    QByteArray joined;
    if (!m_pending.isEmpty()) {
        joined = m_pending + bytes.toByteArray();
        m_pending.clear();
        bytes = joined;
    }
    if (m_unitBytes == 0) {
        // Four bytes tell the encoding; a file shorter than that holds no tag.
        if (bytes.size() < 4) {
            m_pending = bytes.toByteArray();
            return true;
        }
        takeEncoding(bytes);
    }
    // Bytes of a unit cut at the end of the piece wait in m_pending: with two-byte units and seven
    // bytes, six are scanned and one waits for the next piece.
    const qsizetype whole = bytes.size() - bytes.size() % m_unitBytes;
    for (qsizetype at = 0; at < whole && !m_refused; at += m_unitBytes) {
        char32_t c = 0;
        for (int i = 0; i < m_unitBytes; ++i) {
            // Little-endian takes the unit's bytes from its last one back, so the bytes "<" and
            // zero give 0x3C; the byte order mark itself is scanned too, and Text ignores it.
            const uchar byte = uchar(bytes.at(at + (m_bigEndian ? i : m_unitBytes - 1 - i)));
            c = (c << 8) | byte;
        }
        unit(c);
    }
    if (!m_refused)
        m_pending = bytes.sliced(whole).toByteArray();
    return !m_refused;
}

bool AttributeCount::opensQuote(char32_t c)
{
    if (c != '"' && c != '\'')
        return false;
    m_quote = c;
    m_outer = m_state;
    m_state = State::Quoted;
    return true;
}

void AttributeCount::unit(char32_t c)
{
    if (c == '\n')
        ++m_line;
    step(c);
}

void AttributeCount::step(char32_t c)
{
    switch (m_state) {
    case State::Text:
        if (c == '<') {
            m_state = State::Open;
            m_outer = State::Text;
            m_tagLine = m_line;
        }
        return;
    case State::Open:
        if (c == '!') {
            m_state = State::Bang;
            m_seen.clear();
        } else if (c == '?') {
            m_state = State::Instruction;
            m_run = 0;
        } else if (m_outer == State::Declaration) {
            // A declaration of the internal subset, which ends at its own ">".
            m_state = State::Declaration;
            step(c);
        } else if (c == '/') {
            m_state = State::EndTag;
        } else {
            m_state = c == '>' ? State::Text : State::StartTag;
            m_attributes = 0;
        }
        return;
    case State::Bang: {
        // Units beyond ASCII become a byte that matches neither pattern. For "<!DOCTYPE", "D"
        // already fails both prefixes and is taken again as the declaration's first unit.
        m_seen.append(c < 0x80 ? char(c) : '\x01');
        const QByteArrayView comment("--");
        const QByteArrayView section("[CDATA[");
        if (m_seen == comment) {
            m_state = State::Comment;
            m_run = 0;
        } else if (m_outer == State::Text && m_seen == section) {
            m_state = State::CData;
            m_run = 0;
        } else if (!comment.startsWith(m_seen) && (m_outer != State::Text || !section.startsWith(m_seen))) {
            // The document type (or a declaration inside it): the units seen name it.
            m_state = State::Declaration;
            if (m_outer == State::Text)
                m_subsetDepth = 0;
            step(c);
        }
        return;
    }
    case State::StartTag:
        if (opensQuote(c))
            return;
        // Only "=" outside quotes counts an attribute: with a bound of 2 the third one refuses the
        // file, and add's loop stops at that unit.
        if (c == '=' && ++m_attributes > m_bound)
            m_refused = true;
        else if (c == '>')
            m_state = State::Text;
        return;
    case State::Quoted:
        if (c == m_quote)
            m_state = m_outer;
        return;
    case State::EndTag:
        if (c == '>')
            m_state = State::Text;
        return;
    case State::Comment:
    case State::CData:
    case State::Instruction: {
        // Each ends at ">" after its end's run: "--", "]]" or "?".
        const char32_t end = m_state == State::Comment ? '-' : m_state == State::CData ? ']' : '?';
        const int run = m_state == State::Instruction ? 1 : 2;
        // The run is tested before this unit updates it, so "-->" ends a comment while the "--"
        // that opened it does not count, as Bang set the run to zero; "<?>" likewise leaves an
        // instruction open.
        if (c == '>' && m_run >= run)
            m_state = m_state == State::CData ? State::Text : m_outer;
        m_run = c == end ? m_run + 1 : 0;
        return;
    }
    case State::Declaration:
        if (opensQuote(c))
            return;
        // Quoted literals hide brackets and ">"; a "<" inside the subset opens a nested
        // declaration, comment or instruction, which returns here when it ends.
        if (c == '[') {
            ++m_subsetDepth;
        } else if (c == ']') {
            --m_subsetDepth;
        } else if (c == '<' && m_subsetDepth > 0) {
            m_outer = State::Declaration;
            m_state = State::Open;
        } else if (c == '>' && m_subsetDepth <= 0) {
            m_state = State::Text;
        }
        return;
    }
}

} // namespace ravo::ProjectFormat
