#include "part/pythonimports.h"

#include "part/pythontokens.h"

#include <functional>

namespace PythonImports {

using PythonTokens::LogicalLine;
using PythonTokens::Token;

namespace {
bool isText(const QList<Token> &tokens, qsizetype index, const char *text)
{
    return index < tokens.size() && tokens.at(index).text == text;
}

// A string alone, the module's docstring when it comes first, in parentheses or not.
bool isDocstring(const QList<Token> &statement)
{
    bool string = false;
    for (const Token &token : statement) {
        if (token.kind == Token::String)
            string = true;
        else if (token.text != "(" && token.text != ")")
            return false;
    }
    return string;
}

bool isFutureImport(const QList<Token> &statement)
{
    return isText(statement, 0, "from") && isText(statement, 1, "__future__") && isText(statement, 2, "import");
}

// The names `statement` imports when it is "from `module` import ...", or from any
// module when `anyModule` is set.
QList<Imported> namesFrom(const QList<Token> &statement, const QByteArray &module, bool anyModule = false)
{
    if (!isText(statement, 0, "from"))
        return {};
    qsizetype at = 1;
    QByteArray from;
    for (; at < statement.size() && statement.at(at).text != "import"; ++at)
        from += statement.at(at).text;
    if ((!anyModule && from != module) || at == statement.size())
        return {};
    QList<Imported> names;
    QList<QByteArray> words;
    const auto take = [&] {
        if (words.size() == 1)
            names.append({words.at(0), words.at(0) == "*" ? QByteArray() : words.at(0)});
        else if (words.size() == 3 && words.at(1) == "as")
            names.append({words.at(0), words.at(2)});
        words.clear();
    };
    for (++at; at < statement.size(); ++at) {
        const QByteArray &text = statement.at(at).text;
        if (text == ",")
            take();
        else if (text != "(" && text != ")")
            words.append(text);
    }
    take();
    return names;
}

// Whether a logical line opens a block: a compound statement's header ends with ":".
bool opensBlock(const LogicalLine &line)
{
    return !line.tokens.isEmpty() && line.tokens.last().text == ":";
}

bool opensScope(const LogicalLine &line)
{
    const QList<Token> &tokens = line.tokens;
    return isText(tokens, 0, "def") || isText(tokens, 0, "class") || (isText(tokens, 0, "async") && isText(tokens, 1, "def"));
}

// The keyword a clause starts with: "if", "else", "except"; "for" of "async for".
QByteArray keywordOf(const LogicalLine &line)
{
    return line.tokens.value(isText(line.tokens, 0, "async") ? 1 : 0).text;
}

// The clauses that may follow a compound statement's first at its indentation.
QList<QByteArray> clausesAfter(const QByteArray &keyword)
{
    if (keyword == "if")
        return {"elif", "else"};
    if (keyword == "try")
        return {"except", "else", "finally"};
    if (keyword == "for" || keyword == "while")
        return {"else"};
    return {};
}

// The index of the colon that ends a clause's header (a ":" outside brackets, not the
// one of ":="); -1 when there is none.
qsizetype headerColon(const QList<Token> &tokens)
{
    int depth = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QByteArray &text = tokens.at(i).text;
        if (tokens.at(i).kind != Token::Other)
            continue;
        if (text == "(" || text == "[" || text == "{")
            ++depth;
        else if ((text == ")" || text == "]" || text == "}") && depth > 0)
            --depth;
        else if (text == ":" && depth == 0 && !isText(tokens, i + 1, "="))
            return i;
    }
    return -1;
}

// Whether a statement binds a name on every way Python may take through the module's
// statements before a line, so that code at that line finds it bound: a statement
// outside every block; in an if statement, one in each of its branches, an else among
// them; in a try statement, one in its finally, or one in its body or else and, in each
// of its except clauses, one or a fallback (`fallback`: the name imported from another
// module). Nothing in a loop, a with statement (its manager may swallow an error), a
// match, a function or a class counts: Python may not run it, or runs it in another
// scope. A statement the line stands in counts for nothing.
class SureBinding
{
public:
    using Binds = std::function<bool(const QList<Token> &)>;

    SureBinding(const QList<LogicalLine> &lines, int beforeLine, Binds binds, Binds fallback)
        : m_lines(lines)
        , m_before(beforeLine)
        , m_binds(std::move(binds))
        , m_fallback(std::move(fallback))
    {
    }

    bool atModuleLevel()
    {
        qsizetype at = 0;
        return suite(&at, 0, m_binds);
    }

private:
    bool reached(qsizetype at) const { return at < m_lines.size() && m_lines.at(at).line < m_before; }

    // The statements at `indent` from `*at` on, and `*at` past them.
    bool suite(qsizetype *at, int indent, const Binds &binds)
    {
        bool bound = false;
        while (reached(*at) && m_lines.at(*at).indent == indent)
            bound = statement(at, binds) || bound;
        return bound;
    }

    bool statement(qsizetype *at, const Binds &binds)
    {
        const LogicalLine &first = m_lines.at(*at);
        const QByteArray keyword = keywordOf(first);
        const bool compound = keyword == "if" || keyword == "try" || keyword == "with" || keyword == "for"
            || keyword == "while" || keyword == "def" || keyword == "class" || opensBlock(first);
        if (!compound) {
            ++*at;
            return binds(first.tokens);
        }
        const int indent = first.indent;
        const QList<QByteArray> followers = clausesAfter(keyword);
        QList<std::pair<QByteArray, bool>> clauses{{keyword, clause(at, indent, binds)}};
        while (reached(*at) && m_lines.at(*at).indent == indent && followers.contains(keywordOf(m_lines.at(*at)))) {
            const QByteArray next = keywordOf(m_lines.at(*at));
            clauses.append({next, clause(at, indent, next == "except" ? m_fallback : binds)});
        }
        if (*at < m_lines.size() && !reached(*at) && m_lines.at(*at).indent > indent)
            return false;
        const auto all = [&clauses](const char *kind) {
            return std::all_of(clauses.cbegin(), clauses.cend(),
                               [kind](const std::pair<QByteArray, bool> &c) { return c.first != kind || c.second; });
        };
        const auto any = [&clauses](const char *kind) {
            return std::any_of(clauses.cbegin(), clauses.cend(),
                               [kind](const std::pair<QByteArray, bool> &c) { return c.first == kind && c.second; });
        };
        if (keyword == "if")
            return clauses.last().first == "else" && all("if") && all("elif") && all("else");
        if (keyword == "try")
            return any("finally") || ((any("try") || any("else")) && all("except"));
        return false;
    }

    // Whether the body of the clause at `*at` binds the name: the statements after its
    // colon, or the block below it; `*at` goes past it.
    bool clause(qsizetype *at, int indent, const Binds &binds)
    {
        const QList<Token> &tokens = m_lines.at(*at).tokens;
        ++*at;
        const qsizetype colon = headerColon(tokens);
        bool bound = false;
        if (colon >= 0 && colon + 1 < tokens.size())
            bound = binds(tokens.mid(colon + 1));
        else if (reached(*at) && m_lines.at(*at).indent > indent)
            bound = suite(at, m_lines.at(*at).indent, binds);
        // Lines indented past the block's own, which Python refuses, end with it.
        while (reached(*at) && m_lines.at(*at).indent > indent)
            ++*at;
        return bound;
    }

    const QList<LogicalLine> m_lines;
    const int m_before;
    const Binds m_binds;
    const Binds m_fallback;
};
} // namespace

QList<Imported> importedFrom(const QByteArray &text, const QByteArray &module)
{
    QList<Imported> names;
    // The blocks open at each line, by their indentation; a name imported below a
    // function or a class is not the module's.
    struct Block
    {
        int indent;
        bool scope;
    };
    QList<Block> blocks;
    const QList<LogicalLine> lines = PythonTokens::logicalLines(text);
    for (const LogicalLine &line : lines) {
        while (!blocks.isEmpty() && blocks.last().indent >= line.indent)
            blocks.removeLast();
        const bool moduleLevel =
            std::none_of(blocks.cbegin(), blocks.cend(), [](const Block &block) { return block.scope; });
        if (opensBlock(line))
            blocks.append({line.indent, opensScope(line)});
        if (!moduleLevel)
            continue;
        const QList<QList<Token>> statements = PythonTokens::statements(line.tokens);
        for (const QList<Token> &statement : statements)
            names += namesFrom(statement, module);
    }
    return names;
}

bool givesName(const QByteArray &text, const QByteArray &module, const QByteArray &name, int beforeLine)
{
    // A star import gives the name only from the module itself.
    const auto importing = [&module, &name](bool anyModule) {
        return [&module, &name, anyModule](const QList<Token> &tokens) {
            const QList<QList<Token>> statements = PythonTokens::statements(tokens);
            return std::any_of(statements.cbegin(), statements.cend(), [&](const QList<Token> &statement) {
                const QList<Imported> names = namesFrom(statement, module, anyModule);
                return std::any_of(names.cbegin(), names.cend(), [&](const Imported &imported) {
                    return (imported.name == "*" && !anyModule) || (imported.name == name && imported.boundAs == name);
                });
            });
        };
    };
    return SureBinding(PythonTokens::logicalLines(text), beforeLine, importing(false), importing(true)).atModuleLevel();
}

qsizetype importPlace(const QByteArray &text)
{
    const QList<LogicalLine> lines = PythonTokens::logicalLines(text);
    qsizetype afterPrefix = -1;
    qsizetype index = 0;
    // A line whose first statement is the docstring or a __future__ import is passed
    // whole: the statements after it on that line come after them too.
    for (; index < lines.size() && lines.at(index).indent == 0; ++index) {
        const QList<Token> first = PythonTokens::statements(lines.at(index).tokens).value(0);
        if (!isFutureImport(first) && !(index == 0 && isDocstring(first)))
            break;
        afterPrefix = lines.at(index).end;
    }
    if (index < lines.size() && lines.at(index).indent == 0
        && (isText(lines.at(index).tokens, 0, "import") || isText(lines.at(index).tokens, 0, "from")))
        return lines.at(index).start;
    if (afterPrefix >= 0)
        return afterPrefix;

    // After the last comment line before the first statement: a coding line stays
    // among the first two lines.
    const qsizetype first = lines.isEmpty() ? text.size() : lines.at(0).start;
    qsizetype at = text.startsWith("\xef\xbb\xbf") ? 3 : 0;
    qsizetype afterComments = at;
    while (at < first) {
        const qsizetype next = PythonTokens::nextLine(text, at);
        if (text.mid(at, next - at).trimmed().startsWith('#'))
            afterComments = next;
        at = next;
    }
    return afterComments;
}

} // namespace PythonImports
