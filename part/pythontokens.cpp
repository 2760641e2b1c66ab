/*
 * Splits Python source bytes into logical lines of tokens. A `Scanner` first records the offset
 * past each physical line end, then walks the bytes: it skips lines that hold only blanks or a
 * comment, measures each line's indentation, and reads tokens until a line end outside brackets,
 * reading each string whole so that quotes, comments and line ends inside it are ignored. Each
 * line's start offset is turned into a 0-based line number through the recorded ends. `statements`
 * and `joined` split a line's tokens at semicolons and write tokens back as text.
 */
#include "part/pythontokens.h"

#include "zwwidgets/textlines.h"

#include <algorithm>

namespace PythonTokens {

namespace {
// Every byte from 0x80 up counts, so each byte of a UTF-8 encoded non-ASCII name stays inside the
// name.
bool isNameByte(char c)
{
    const auto u = uchar(c);
    return u >= 0x80 || u == '_' || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\f';
}

// The offset of the first byte after the blanks at `at`, and its column in `*column`.
qsizetype afterBlanks(const QByteArray &text, qsizetype at, int *column)
{
    // A space adds one column, a tab jumps to the next multiple of 8 (3 gives 8, and 8 gives 16),
    // and a form feed resets the count to 0.
    int counted = 0;
    for (; at < text.size() && isBlank(text.at(at)); ++at) {
        const char c = text.at(at);
        counted = c == ' ' ? counted + 1 : c == '\t' ? (counted / 8 + 1) * 8 : 0;
    }
    *column = counted;
    return at;
}

// The letters that may stand before a string's quote: r, u, b, f and their pairs.
bool isStringPrefix(const QByteArray &name)
{
    const QByteArray lower = name.toLower();
    return lower == "r" || lower == "u" || lower == "b" || lower == "f" || lower == "br" || lower == "rb"
        || lower == "fr" || lower == "rf";
}

bool isWord(const Token &token)
{
    // Names, strings and numbers are the tokens that must be kept apart by a blank when joined, so
    // "import" and "x" stay two words.
    return token.kind != Token::Other || (!token.text.isEmpty() && isDigit(token.text.at(0)));
}

class Scanner
{
public:
    // Only a reference to `text` is kept, so the bytes must outlive the scanner; `logicalLines`
    // uses it only within one call.
    explicit Scanner(const QByteArray &text)
        : m_text(text)
        , m_size(text.size())
    {
        // The lines are counted as the editor and Python count them.
        const QByteArrayView view(text);
        zwwidgets::forEachEndedLine(view, [this, &view](QByteArrayView line, zwwidgets::TextLine::End end) {
            // Each entry is the offset just past a line end: two bytes for CRLF, one for LF or CR.
            m_lineEnds.append(line.data() - view.data() + line.size()
                              + (end == zwwidgets::TextLine::End::CrLf ? 2 : 1));
        });
    }

    QList<LogicalLine> lines()
    {
        QList<LogicalLine> lines;
        qsizetype at = m_text.startsWith("\xef\xbb\xbf") ? 3 : 0;
        while (at < m_size) {
            LogicalLine line;
            line.start = at;
            at = afterBlanks(m_text, at, &line.indent);
            // Blanks that reach the end of the text form no line.
            if (at == m_size)
                break;
            if (m_text.at(at) == '#' || isLineEnd(m_text.at(at))) {
                at = nextLine(m_text, at);
                continue;
            }
            line.line = lineNumber(line.start);
            at = readLine(at, &line.tokens);
            line.end = at;
            lines.append(line);
        }
        return lines;
    }

private:
    // The tokens from `at` to the end of the logical line; returns the offset past it.
    qsizetype readLine(qsizetype at, QList<Token> *tokens)
    {
        // While brackets are open, line ends join lines, as in Python.
        int depth = 0;
        while (at < m_size) {
            const char c = m_text.at(at);
            if (isBlank(c)) {
                ++at;
            } else if (c == '#') {
                at = lineEnd(at);
            } else if (isLineEnd(c)) {
                at = nextLine(m_text, at);
                if (depth == 0)
                    return at;
            } else if (c == '\\' && at + 1 < m_size && isLineEnd(m_text.at(at + 1))) {
                at = nextLine(m_text, at + 1);
            } else if (c == '"' || c == '\'') {
                at = readString(at, at, tokens);
            } else if (isNameByte(c) && !isDigit(c)) {
                qsizetype end = at;
                while (end < m_size && isNameByte(m_text.at(end)))
                    ++end;
                const QByteArray name = m_text.mid(at, end - at);
                // A name is a string prefix only when it is one of the allowed prefixes and a
                // quote follows at once, so `rb"x"` is one string token while `foo"x"` is a name
                // followed by a string.
                if (end < m_size && (m_text.at(end) == '"' || m_text.at(end) == '\'') && isStringPrefix(name)) {
                    at = readString(at, end, tokens);
                } else {
                    tokens->append({Token::Name, name, at});
                    at = end;
                }
            } else if (isDigit(c) || (c == '.' && at + 1 < m_size && isDigit(m_text.at(at + 1)))) {
                // A number runs over name bytes and dots, so "1.5e3", "0x1F" and ".5" are each one
                // token.
                qsizetype end = at + 1;
                while (end < m_size && (isNameByte(m_text.at(end)) || m_text.at(end) == '.'))
                    ++end;
                tokens->append({Token::Other, m_text.mid(at, end - at), at});
                at = end;
            } else {
                if (c == '(' || c == '[' || c == '{')
                    ++depth;
                else if ((c == ')' || c == ']' || c == '}') && depth > 0)
                    --depth;
                tokens->append({Token::Other, QByteArray(1, c), at});
                ++at;
            }
        }
        return at;
    }

    // The string whose prefix starts at `start` and whose quote is at `quote`; returns the
    // offset past it. A quoted string left open ends with its line, as Python's tokenizer
    // gives up there; a triple-quoted one left open runs to the end of the text.
    qsizetype readString(qsizetype start, qsizetype quote, QList<Token> *tokens)
    {
        const char q = m_text.at(quote);
        // Three identical quotes open a string that may span lines.
        const bool triple = quote + 2 < m_size && m_text.at(quote + 1) == q && m_text.at(quote + 2) == q;
        qsizetype at = quote + (triple ? 3 : 1);
        while (at < m_size) {
            const char c = m_text.at(at);
            // A backslash skips the next byte, so an escaped quote does not close the string, and
            // an escaped line end carries the string on to the next line.
            if (c == '\\' && at + 1 < m_size) {
                at = isLineEnd(m_text.at(at + 1)) ? nextLine(m_text, at + 1) : at + 2;
            } else if (c == q && (!triple || (at + 2 < m_size && m_text.at(at + 1) == q && m_text.at(at + 2) == q))) {
                at += triple ? 3 : 1;
                break;
            } else if (!triple && isLineEnd(c)) {
                break;
            } else {
                ++at;
            }
        }
        tokens->append({Token::String, m_text.mid(start, at - start), start});
        return at;
    }

    qsizetype lineEnd(qsizetype at) const
    {
        while (at < m_size && !isLineEnd(m_text.at(at)))
            ++at;
        return at;
    }

    // The number of line ends before `start`, a line's start.
    int lineNumber(qsizetype start) const
    {
        return int(std::upper_bound(m_lineEnds.cbegin(), m_lineEnds.cend(), start) - m_lineEnds.cbegin());
    }

    const QByteArray &m_text;
    const qsizetype m_size;
    // The offset past each line end.
    QList<qsizetype> m_lineEnds;
};
} // namespace

QList<LogicalLine> logicalLines(const QByteArray &text)
{
    return Scanner(text).lines();
}

int column(const QByteArray &text, qsizetype at)
{
    int found = 0;
    afterBlanks(text, at, &found);
    return found;
}

qsizetype nextLine(const QByteArray &text, qsizetype at)
{
    while (at < text.size() && !isLineEnd(text.at(at)))
        ++at;
    if (at < text.size())
        at += text.at(at) == '\r' && at + 1 < text.size() && text.at(at + 1) == '\n' ? 2 : 1;
    return at;
}

QList<QList<Token>> statements(const QList<Token> &tokens)
{
    // Begins with one empty statement, and empty ones are dropped at the end, so "a;;b" gives two
    // statements and a line with no tokens gives none.
    QList<QList<Token>> found(1);
    for (const Token &token : tokens) {
        if (token.kind == Token::Other && token.text == ";")
            found.append(QList<Token>());
        else
            found.last().append(token);
    }
    found.removeIf([](const QList<Token> &statement) { return statement.isEmpty(); });
    return found;
}

QByteArray joined(const QList<Token> &tokens)
{
    QByteArray text;
    bool word = false;
    for (const Token &token : tokens) {
        // Tokens "int", ",", "bool" give "int, bool"; a trailing comma's blank is trimmed away.
        if (word && isWord(token))
            text += ' ';
        text += token.text;
        if (token.text == ",")
            text += ' ';
        word = isWord(token);
    }
    return text.trimmed();
}

} // namespace PythonTokens
