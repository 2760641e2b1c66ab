#pragma once

#include <QByteArray>
#include <QList>

// The logical lines of a Python file's bytes, as Python's tokenizer finds them: it knows
// strings (any prefix and quote, over lines), comments, and the brackets and
// backslashes that join lines, and nothing more of Python. The code generators read the
// statements at the start of a file, its imports and the decorators of its methods
// with it, so that text in a string or a comment never passes for code.
namespace PythonTokens {

struct Token
{
    enum Kind { Name, String, Other }; // Other: numbers and operators (one byte each)
    Kind kind = Other;
    QByteArray text; // a string with its prefix and quotes
    qsizetype at = 0; // the offset of its first byte in the text read
};

struct LogicalLine
{
    qsizetype start = 0; // the first byte of its first physical line
    qsizetype end = 0;   // past the line end of its last physical line
    int line = 0;        // the 0-based number of its first physical line
    int indent = 0;      // the column of its first token, as Python counts it (see column())
    QList<Token> tokens; // no comments, line ends, or backslashes joining lines
};

// Every logical line of `text`; a line of blanks or a comment alone is none. Physical
// lines are counted as the editor and Python count them: every LF, CRLF and lone CR
// ends one (zwwidgets::forEachEndedLine). A UTF-8 byte order mark is skipped.
QList<LogicalLine> logicalLines(const QByteArray &text);

// The column where the text of the physical line starting at `at` begins, as Python
// counts indentation: a tab goes on to the next multiple of 8, and a form feed starts
// the count again, so "\f" and "\t\f" before a statement leave it at column 0.
int column(const QByteArray &text, qsizetype at);

// The offset past the line end (LF, CR or CRLF) of the physical line at `at`, or the
// text's size when that line has none.
qsizetype nextLine(const QByteArray &text, qsizetype at);

// `tokens` split into statements at their semicolons.
QList<QList<Token>> statements(const QList<Token> &tokens);

// `tokens` written as Python: a blank only between two names or numbers and after a comma.
QByteArray joined(const QList<Token> &tokens);

} // namespace PythonTokens
