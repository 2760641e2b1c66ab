#include "part/pythonimports.h"

#include "part/pythontokens.h"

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

// The names `statement` imports when it is "from `module` import ...".
QList<Imported> namesFrom(const QList<Token> &statement, const QByteArray &module)
{
    if (!isText(statement, 0, "from"))
        return {};
    qsizetype at = 1;
    QByteArray from;
    for (; at < statement.size() && statement.at(at).text != "import"; ++at)
        from += statement.at(at).text;
    if (from != module || at == statement.size())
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

bool givesName(const QByteArray &text, const QByteArray &module, const QByteArray &name)
{
    const QList<Imported> names = importedFrom(text, module);
    return std::any_of(names.cbegin(), names.cend(), [&name](const Imported &imported) {
        return imported.name == "*" || (imported.name == name && imported.boundAs == name);
    });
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
