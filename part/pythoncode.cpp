#include "part/pythoncode.h"

#include "base/pythoncoding.h"
#include "base/readablefile.h"
#include "part/pythonimports.h"
#include "part/pythontokens.h"

#include <QFile>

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

int indentOf(const QByteArray &line)
{
    int i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    return i;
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

QByteArray lineEndOf(const QByteArray &text)
{
    const qsizetype lf = text.indexOf('\n');
    if (lf < 0)
        return text.contains('\r') ? "\r" : "\n";
    return lf > 0 && text.at(lf - 1) == '\r' ? "\r\n" : "\n";
}

QByteArray withLineEndsOf(const QByteArray &text, const QByteArray &lines)
{
    const QByteArray end = lineEndOf(text);
    return end == "\n" ? lines : QByteArray(lines).replace("\n", end);
}

QByteArray insertAtEndOfClass(const QByteArray &text, int classLine, const QByteArray &stubs)
{
    // The lines are split at the last byte of the file's line end; a CR before an LF
    // stays with its line and counts as blank. A file whose lines end in lone CRs (no LF
    // anywhere, as the editor reads it) keeps them, in the stubs too: an LF would join
    // all its lines into one.
    const QByteArray end = lineEndOf(text);
    const char split = end.back();
    const QByteArray lines = withLineEndsOf(text, stubs);

    // Start of the class line.
    qsizetype at = 0;
    for (int line = 0; line < classLine && at >= 0; ++line) {
        at = text.indexOf(split, at);
        if (at >= 0)
            ++at;
    }
    if (at < 0)
        at = text.size();
    qsizetype lineEnd = text.indexOf(split, at);
    const int classIndent = indentOf(text.mid(at, lineEnd < 0 ? -1 : lineEnd - at));

    // The body runs on while lines are more indented than the class line; empty lines
    // and comments at the class's level neither end it nor belong to it.
    qsizetype insertAt = lineEnd < 0 ? text.size() : lineEnd + 1;
    while (lineEnd >= 0 && lineEnd + 1 < text.size()) {
        const qsizetype start = lineEnd + 1;
        lineEnd = text.indexOf(split, start);
        const QByteArray line = text.mid(start, lineEnd < 0 ? -1 : lineEnd - start);
        const QByteArray content = line.trimmed();
        const int indent = indentOf(line);
        if (indent > classIndent) {
            insertAt = lineEnd < 0 ? text.size() : lineEnd + 1;
            continue;
        }
        if (content.isEmpty() || content.startsWith('#'))
            continue;
        break;
    }
    QByteArray insert = end + lines;
    if (insertAt == text.size() && !text.isEmpty() && !text.endsWith(split))
        insert.prepend(end);
    return QByteArray(text).insert(insertAt, insert);
}

QByteArray withSlotImport(const QByteArray &text)
{
    if (PythonImports::givesName(text, "PyQt6.QtCore", "pyqtSlot"))
        return text;
    const qsizetype at = PythonImports::importPlace(text);
    QByteArray import = withLineEndsOf(text, "from PyQt6.QtCore import pyqtSlot\n");
    if (at == text.size() && !text.isEmpty() && !text.endsWith('\n') && !text.endsWith('\r'))
        import.prepend(lineEndOf(text));
    return QByteArray(text).insert(at, import);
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
