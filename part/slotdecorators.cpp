/*
 * Finds the `pyqtSlot` decorator arguments for methods of the classes passed to `addClass`, which
 * records each class's file and each method name (the first definition of a name is kept). Each
 * file's logical lines are read on first use and kept until `clear`. `argumentsOf` prefers the
 * arguments already written above a method's def; failing that, it reads a name
 * "on_object_signal", looks for the class the object is built from in the files' setObjectName
 * statements, and turns that signal's parameters from the PyQt catalogue into types.
 */
#include "part/slotdecorators.h"

#include "part/pythoncode.h"
#include "pymodel/node.h"
#include "pymodel/pyqtlib.h"

#include <QRegularExpression>

#include <optional>

namespace ravo {

using PythonTokens::LogicalLine;
using PythonTokens::Token;

namespace {
// The tokens inside the brackets that open at `open`, to their match.
QList<Token> bracketed(const QList<Token> &tokens, qsizetype open)
{
    // The opening bracket itself and the closing one that matches it are left out; brackets nested
    // inside are kept, so "( list [ int ] )" gives "list [ int ]".
    QList<Token> inside;
    int depth = 0;
    for (qsizetype i = open; i < tokens.size(); ++i) {
        const QByteArray &text = tokens.at(i).text;
        if (tokens.at(i).kind == Token::Other && (text == "(" || text == "[" || text == "{")) {
            if (depth++ == 0)
                continue;
        } else if (tokens.at(i).kind == Token::Other && (text == ")" || text == "]" || text == "}")) {
            if (--depth == 0)
                break;
        }
        inside.append(tokens.at(i));
    }
    return inside;
}

// The arguments of a decorator line "@pyqtSlot(...)", "@QtCore.pyqtSlot(...)"; nothing
// for another decorator.
std::optional<QString> slotArguments(const QList<Token> &tokens)
{
    // Starts after the "@" and looks for the first "(", which must follow "pyqtSlot"; a decorator
    // without brackets gives nothing. "@QtCore.pyqtSlot(int)" gives "int".
    qsizetype at = 1;
    while (at < tokens.size() && tokens.at(at).text != "(")
        ++at;
    if (at < 2 || at == tokens.size() || tokens.at(at - 1).text != "pyqtSlot")
        return std::nullopt;
    return QString::fromUtf8(PythonTokens::joined(bracketed(tokens, at)));
}

bool sameTexts(const QList<Token> &tokens, qsizetype from, const QList<Token> &expected)
{
    // Tokens are compared by text alone.
    if (from < 0 || from + expected.size() > tokens.size())
        return false;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (tokens.at(from + i).text != expected.at(i).text)
            return false;
    }
    return true;
}

// The object a statement "OBJECT.setObjectName('name')" names `name`, or nothing.
QList<Token> namedObject(const QList<Token> &statement, const QByteArray &name)
{
    const qsizetype size = statement.size();
    // Needs at least one object token before ".", "setObjectName", "(", a string and ")", which
    // makes six.
    if (size < 6 || statement.at(size - 5).text != "." || statement.at(size - 4).text != "setObjectName"
        || statement.at(size - 3).text != "(" || statement.at(size - 2).kind != Token::String
        || statement.at(size - 1).text != ")")
        return {};
    const QByteArray string = statement.at(size - 2).text;
    // The name lies between the first occurrence of the closing quote character and the last byte:
    // for "u'ok'" the quote is at 1 and the name is "ok".
    const qsizetype quote = string.indexOf(string.back());
    if (string.mid(quote + 1, string.size() - quote - 2) != name)
        return {};
    return statement.mid(0, size - 5);
}

// The class of a statement "OBJECT = module.Class(...)", or nothing.
QString madeClass(const QList<Token> &statement, const QList<Token> &object)
{
    // "self.okButton = QtWidgets.QPushButton(self.centralwidget)" gives "QPushButton": the last
    // name before "(", after only names and dots.
    if (!sameTexts(statement, 0, object) || statement.value(object.size()).text != "=")
        return QString();
    QString name;
    for (qsizetype i = object.size() + 1; i < statement.size(); ++i) {
        const Token &token = statement.at(i);
        if (token.kind == Token::Name)
            name = QString::fromUtf8(token.text);
        else if (token.text == "(")
            return name;
        else if (token.text != ".")
            return QString();
    }
    return QString();
}

// The decorator arguments for the required parameters of a catalogue signal
// ("index: int, checked: bool = False" gives "int"); `*written` false when a type is
// none a decorator can name.
QString signalTypes(const QString &parameters, bool *written)
{
    static const QRegularExpression dotted(QStringLiteral("^[A-Za-z_]\\w*(\\.[A-Za-z_]\\w*)*$"));
    static const QStringList builtins = {QStringLiteral("int"), QStringLiteral("float"), QStringLiteral("bool"),
                                         QStringLiteral("str"), QStringLiteral("object")};
    const QStringList catalogue = PyQtLib::self()->classes();
    QStringList types;
    *written = true;
    // Each parameter's type is the text after its last colon, and must be a dotted name that is
    // either a builtin or whose first part is a catalogue class; one type that fails marks the
    // whole list as not written.
    const QStringList list = parameters.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &parameter : list) {
        // Those with defaults make the overloads with fewer arguments; the decorator
        // takes the one without them.
        if (parameter.contains(QLatin1Char('=')))
            break;
        const QString type = parameter.section(QLatin1Char(':'), -1).trimmed();
        if (!dotted.match(type).hasMatch()
            || (!builtins.contains(type) && !catalogue.contains(type.section(QLatin1Char('.'), 0, 0)))) {
            *written = false;
            return QString();
        }
        types.append(type);
    }
    return types.join(QStringLiteral(", "));
}
} // namespace

void SlotDecorators::addClass(const ProjectClasses::Definition &definition)
{
    if (!m_files.contains(definition.file))
        m_files.append(definition.file);
    for (const Node *child = definition.node->firstChild; child; child = child->next) {
        if (!m_methods.contains(child->name))
            m_methods.insert(child->name, {child, definition.file});
    }
}

void SlotDecorators::clear()
{
    m_files.clear();
    m_methods.clear();
    m_lines.clear();
}

const QList<LogicalLine> &SlotDecorators::linesOf(const QString &file) const
{
    auto found = m_lines.find(file);
    if (found == m_lines.end())
        found = m_lines.insert(file, PythonTokens::logicalLines(PythonCode::bytesOfFile(file)));
    return found.value();
}

QStringList SlotDecorators::written(const Method &method) const
{
    const QList<LogicalLine> &lines = linesOf(method.file);
    const QByteArray name = method.node->name.toUtf8();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QList<Token> &tokens = lines.at(i).tokens;
        // An "async def" is matched too; the def is identified by both its line number and its
        // name.
        const qsizetype at = tokens.value(0).text == "async" ? 1 : 0;
        if (lines.at(i).line != method.node->line || tokens.value(at).text != "def" || tokens.value(at + 1).text != name)
            continue;
        QStringList arguments;
        // Decorators are read upward over consecutive "@" lines and prepended, so the result keeps
        // their top-to-bottom order.
        for (qsizetype above = i - 1; above >= 0 && lines.at(above).tokens.value(0).text == "@"; --above) {
            if (const std::optional<QString> found = slotArguments(lines.at(above).tokens))
                arguments.prepend(*found);
        }
        return arguments;
    }
    return {};
}

QString SlotDecorators::objectClass(const QString &object) const
{
    const QByteArray name = object.toUtf8();
    for (const QString &file : m_files) {
        QList<QList<Token>> statements;
        for (const LogicalLine &line : linesOf(file))
            statements += PythonTokens::statements(line.tokens);
        for (qsizetype i = 0; i < statements.size(); ++i) {
            const QList<Token> named = namedObject(statements.at(i), name);
            if (named.isEmpty())
                continue;
            // The nearest assignment above the naming statement is the one that gives the class.
            for (qsizetype made = i - 1; made >= 0; --made) {
                const QString className = madeClass(statements.at(made), named);
                if (!className.isEmpty())
                    return className;
            }
        }
    }
    return QString();
}

QStringList SlotDecorators::argumentsOf(const QString &method) const
{
    const auto found = m_methods.constFind(method);
    if (found != m_methods.cend()) {
        const QStringList arguments = written(found.value());
        if (!arguments.isEmpty())
            return arguments;
    }
    // "on_", the object's name (which may hold "_"), "_", the signal's.
    const qsizetype last = method.lastIndexOf(QLatin1Char('_'));
    const QString className = objectClass(method.mid(3, last - 3));
    const QString parameters = className.isEmpty() ? QString() : PyQtLib::self()->signalParameters(className, method.mid(last + 1));
    // Without a known class or signal the result is one empty argument list; when a type cannot be
    // written it is empty.
    if (parameters.isNull())
        return {QString()};
    bool known = false;
    const QString types = signalTypes(parameters, &known);
    return known ? QStringList{types} : QStringList();
}

} // namespace ravo
