#include "part/pythoncode.h"

#include "base/pythoncoding.h"
#include "base/readablefile.h"
#include "part/pythonimports.h"
#include "part/pythontokens.h"

#include <QFile>

#include <algorithm>

namespace PythonCode {

namespace {
const QString shebang = QStringLiteral("#!/usr/bin/env python3\n");
const QString imports = QStringLiteral("from PyQt6.QtCore import *\n"
                                       "from PyQt6.QtGui import *\n"
                                       "from PyQt6.QtWidgets import *\n");

QString classBody(const QString &unit, const QString &className, const QString &superClass,
                  const QStringList &methods, const Decorators &decorators)
{
    QString text = QStringLiteral("\n");
    if (superClass.isEmpty())
        text += QStringLiteral("class %1:\n").arg(className);
    else
        text += QStringLiteral("class %1(%2):\n").arg(className, superClass);
    text += unit + QStringLiteral("def __init__(self, *args):\n");
    // Python needs a statement in the constructor even without a base to call.
    if (superClass.isEmpty())
        text += unit + unit + QStringLiteral("pass\n");
    else
        text += unit + unit + superClass + QStringLiteral(".__init__(self, *args)\n");
    text += unit + QLatin1Char('\n');
    for (const QString &method : methods)
        text += methodStub(unit, className, method, decorators.value(method));
    return text;
}
} // namespace

bool isAutoConnectedSlot(const QString &method)
{
    const int last = int(method.lastIndexOf(QLatin1Char('_')));
    return method.startsWith(QLatin1String("on_")) && last > 3 && last < method.size() - 1;
}

QString methodStub(const QString &unit, const QString &className, const QString &method,
                   const QStringList &slotArguments)
{
    QString decorators;
    for (const QString &arguments : slotArguments)
        decorators += unit + QStringLiteral("@pyqtSlot(%1)\n").arg(arguments);
    // The base's own work goes on, and its result goes back: Qt takes a None from
    // event() or sizeHint() for a fault and aborts, and a done() that does nothing
    // leaves a dialog that never closes. The signal's arguments go on to the base.
    return decorators + unit + QStringLiteral("def %1(self, *args):\n").arg(method) + unit + unit
        + QStringLiteral("print(\"%1.%2(): Not implemented yet\")\n").arg(className, method) + unit + unit
        + QStringLiteral("return super().%1(*args)\n").arg(method) + unit + QLatin1Char('\n');
}

QString withoutModules(const QString &arguments)
{
    const QList<PythonTokens::LogicalLine> lines = PythonTokens::logicalLines(arguments.toUtf8());
    if (lines.isEmpty())
        return arguments;
    QList<PythonTokens::Token> kept;
    const QList<PythonTokens::Token> &tokens = lines.first().tokens;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QByteArray &text = tokens.at(i).text;
        const bool module = text == "PyQt6" || text == "QtCore" || text == "QtGui" || text == "QtWidgets";
        const bool dotAfter = i + 1 < tokens.size() && tokens.at(i + 1).text == ".";
        const bool dotBefore = i > 0 && tokens.at(i - 1).text == ".";
        if (module && dotAfter && !dotBefore) {
            // The module and its dot; "PyQt6.QtCore." goes as a whole.
            ++i;
            if (text == "PyQt6" && i + 2 < tokens.size() && tokens.at(i + 2).text == ".")
                i += 2;
            continue;
        }
        kept.append(tokens.at(i));
    }
    return QString::fromUtf8(PythonTokens::joined(kept));
}

QString subclassText(const QString &unit, bool newFile, const QString &className, const QString &superClass,
                     const QString &module, const QStringList &methods, const Decorators &decorators)
{
    QString text = newFile ? shebang : QString();
    text += QLatin1Char('\n') + imports;
    if (!superClass.isEmpty() && !module.isEmpty())
        text += QStringLiteral("from %1 import %2\n").arg(module, superClass);
    return text + classBody(unit, className, superClass, methods, decorators);
}

QString addedClassText(const QString &unit, bool newFile, const QString &className, const QString &superClass,
                       const QString &superModule, const QStringList &methods, const Decorators &decorators)
{
    QString text = newFile ? shebang : QString();
    text += QLatin1Char('\n');
    if (newFile)
        text += imports;
    if (!superModule.isEmpty() && !superClass.isEmpty())
        text += QStringLiteral("from %1 import %2\n").arg(superModule, superClass);
    return text + classBody(unit, className, superClass, methods, decorators);
}

QString mainScript(const QString &mainClass, const QString &module)
{
    QString text = shebang + QStringLiteral("\nimport sys\n") + imports;
    if (!module.isEmpty())
        text += QStringLiteral("from %1 import %2\n").arg(module, mainClass);
    text += QStringLiteral("\na = QApplication(sys.argv)\n\nw = %1()\n\nw.show()\n").arg(mainClass);
    text += QStringLiteral("a.lastWindowClosed.connect(a.quit)\na.exec()\n");
    return text;
}

bool classHidesUsedName(const QString &className, const QString &superClass)
{
    return className == QLatin1String("print") || className == QLatin1String("super")
        || className == QLatin1String("pyqtSlot") || className == superClass;
}

bool mainClassHidesUsedName(const QString &className)
{
    return className == QLatin1String("sys") || className == QLatin1String("QApplication")
        || className == QLatin1String("a");
}

QByteArray lineEndOf(const QByteArray &text)
{
    const qsizetype end = PythonTokens::nextLine(text, 0);
    if (end > 1 && text.at(end - 2) == '\r' && text.at(end - 1) == '\n')
        return "\r\n";
    return end > 0 && text.at(end - 1) == '\r' ? "\r" : "\n";
}

QByteArray withLineEndsOf(const QByteArray &text, const QByteArray &lines)
{
    const QByteArray end = lineEndOf(text);
    return end == "\n" ? lines : QByteArray(lines).replace("\n", end);
}

namespace {
// The blanks and tabs that indent the physical line starting at `at`, from its last form
// feed on: Python counts the column again from a form feed.
QByteArray indentationAt(const QByteArray &text, qsizetype at)
{
    qsizetype from = at;
    qsizetype end = at;
    for (; end < text.size() && (text.at(end) == ' ' || text.at(end) == '\t' || text.at(end) == '\f'); ++end) {
        if (text.at(end) == '\f')
            from = end + 1;
    }
    return text.mid(from, end - from);
}

// The index of the logical line that starts on the 0-based physical `line`; the count of
// lines when none does.
qsizetype logicalLineOn(const QList<PythonTokens::LogicalLine> &lines, int line)
{
    const auto found = std::lower_bound(lines.cbegin(), lines.cend(), line,
                                        [](const PythonTokens::LogicalLine &at, int wanted) { return at.line < wanted; });
    return found != lines.cend() && found->line == line ? found - lines.cbegin() : lines.size();
}
} // namespace

QByteArray indentedAsClassBody(const QByteArray &text, int classLine, const QByteArray &stubs, const QByteArray &unit)
{
    const QList<PythonTokens::LogicalLine> lines = PythonTokens::logicalLines(text);
    const qsizetype header = logicalLineOn(lines, classLine);
    if (header + 1 >= lines.size() || lines.at(header + 1).indent <= lines.at(header).indent || unit.isEmpty())
        return stubs;
    const QByteArray classIndent = indentationAt(text, lines.at(header).start);
    const QByteArray body = indentationAt(text, lines.at(header + 1).start);
    // Deeper than the body by the class's own step where the body's indentation goes on
    // from the class's, else by the stubs' unit: either is deeper as Python counts tabs.
    const QByteArray step = body.startsWith(classIndent) ? body.mid(classIndent.size()) : unit;
    QByteArray result;
    for (const QByteArray &line : stubs.split('\n')) {
        qsizetype steps = 0;
        while (line.mid(steps * unit.size(), unit.size()) == unit)
            ++steps;
        result += steps == 0 ? line : body + step.repeated(steps - 1) + line.mid(steps * unit.size());
        result += '\n';
    }
    result.chop(1);
    return result;
}

QByteArray insertAtEndOfClass(const QByteArray &text, int classLine, const QByteArray &stubs)
{
    // The body ends with the last logical line indented more than the class statement,
    // so a string, a bracket or a backslash that runs on at column 0, and a comment at
    // column 0 between its statements, stay inside it.
    const QList<PythonTokens::LogicalLine> lines = PythonTokens::logicalLines(text);
    const qsizetype header = logicalLineOn(lines, classLine);
    if (header == lines.size() || lines.at(header).tokens.value(0).text != "class"
        || lines.at(header).tokens.last().text != ":")
        return QByteArray();
    const int classIndent = lines.at(header).indent;
    qsizetype last = header;
    while (last + 1 < lines.size() && lines.at(last + 1).indent > classIndent)
        ++last;
    // Blank and comment lines indented into the body after its last statement are the
    // body's too; those at the class's level or less are the module's.
    qsizetype insertAt = lines.at(last).end;
    const qsizetype next = last + 1 < lines.size() ? lines.at(last + 1).start : text.size();
    for (qsizetype at = insertAt; at < next;) {
        const qsizetype after = PythonTokens::nextLine(text, at);
        if (PythonTokens::column(text, at) > classIndent)
            insertAt = after;
        at = after;
    }
    const QByteArray end = lineEndOf(text);
    QByteArray insert = end + withLineEndsOf(text, stubs);
    if (insertAt == text.size() && !text.isEmpty() && !text.endsWith('\n') && !text.endsWith('\r'))
        insert.prepend(end);
    return QByteArray(text).insert(insertAt, insert);
}

QPair<qsizetype, QByteArray> importLine(const QByteArray &text, const QByteArray &statement)
{
    const qsizetype at = PythonImports::importPlace(text);
    QByteArray line = statement + lineEndOf(text);
    if (at == text.size() && !text.isEmpty() && !text.endsWith('\n') && !text.endsWith('\r'))
        line.prepend(lineEndOf(text));
    return {at, line};
}

QByteArray withSlotImport(const QByteArray &text, int classLine)
{
    if (PythonImports::givesName(text, "PyQt6.QtCore", "pyqtSlot", classLine))
        return text;
    const QPair<qsizetype, QByteArray> line = importLine(text, "from PyQt6.QtCore import pyqtSlot");
    return QByteArray(text).insert(line.first, line.second);
}

bool isPyuicModule(const QByteArray &text)
{
    // Every pyuic writes the same first comment; only the comment lines before the
    // first line of code count.
    for (const QByteArray &line : text.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith('#'))
            return false;
        if (trimmed.contains("Form implementation generated from reading ui file"))
            return true;
    }
    return false;
}

bool isPyuicModuleFile(const QString &path)
{
    QFile file;
    return ravo::ReadableFile::open(&file, path) && isPyuicModule(file.read(4096));
}

QByteArray bytesOfFile(const QString &path)
{
    QFile file;
    if (!ravo::ReadableFile::open(&file, path))
        return QByteArray();
    const QByteArray bytes = file.readAll();
    QByteArray text;
    return ravo::PythonCoding::fileAsUtf8(bytes, &text) ? text : bytes;
}

} // namespace PythonCode
