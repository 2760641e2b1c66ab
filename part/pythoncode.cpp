#include "part/pythoncode.h"

#include "base/readablefile.h"

#include <QFile>

#include <QRegularExpression>

namespace PythonCode {

namespace {
const QString shebang = QStringLiteral("#!/usr/bin/env python3\n");
const QString imports = QStringLiteral("from PyQt6.QtCore import *\n"
                                       "from PyQt6.QtGui import *\n"
                                       "from PyQt6.QtWidgets import *\n");

QString classBody(const QString &unit, const QString &className, const QString &superClass,
                  const QStringList &methods, const QStringList &argumentlessSlots)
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
        text += methodStub(unit, className, method, argumentlessSlots.contains(method));
    return text;
}

// A slot named for automatic connection: "on_", the object's name, "_", the signal's name.
bool isAutoConnectedSlot(const QString &method)
{
    const int last = int(method.lastIndexOf(QLatin1Char('_')));
    return method.startsWith(QLatin1String("on_")) && last > 3 && last < method.size() - 1;
}

int indentOf(const QByteArray &line)
{
    int i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    return i;
}
} // namespace

QString methodStub(const QString &unit, const QString &className, const QString &method, bool argumentlessSlot)
{
    // Connected by name, an undecorated slot is connected to every overload of its
    // signal (clicked() and clicked(bool)) and runs once for each; the decorator
    // picks the one without arguments. A method standing in for a slot without
    // arguments (accept() on a button's clicked) takes none from a signal either, or
    // it would hand clicked's flag to the base, which takes none.
    const QString decorator = isAutoConnectedSlot(method) || argumentlessSlot ? unit + QStringLiteral("@pyqtSlot()\n")
                                                                              : QString();
    // The base's own work goes on, and its result goes back: Qt takes a None from
    // event() or sizeHint() for a fault and aborts, and a done() that does nothing
    // leaves a dialog that never closes.
    return decorator + unit + QStringLiteral("def %1(self, *args):\n").arg(method) + unit + unit
        + QStringLiteral("print(\"%1.%2(): Not implemented yet\")\n").arg(className, method) + unit + unit
        + QStringLiteral("return super().%1(*args)\n").arg(method) + unit + QLatin1Char('\n');
}

QString subclassText(const QString &unit, bool newFile, const QString &className, const QString &superClass,
                     const QString &module, const QStringList &methods, const QStringList &argumentlessSlots)
{
    QString text = newFile ? shebang : QString();
    text += QLatin1Char('\n') + imports;
    if (!superClass.isEmpty())
        text += QStringLiteral("from %1 import %2\n").arg(module, superClass);
    return text + classBody(unit, className, superClass, methods, argumentlessSlots);
}

QString addedClassText(const QString &unit, bool newFile, const QString &className, const QString &superClass,
                       const QString &superModule, const QStringList &methods, const QStringList &argumentlessSlots)
{
    QString text = newFile ? shebang : QString();
    text += QLatin1Char('\n');
    if (newFile)
        text += imports;
    if (!superModule.isEmpty() && !superClass.isEmpty())
        text += QStringLiteral("from %1 import %2\n").arg(superModule, superClass);
    return text + classBody(unit, className, superClass, methods, argumentlessSlots);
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

char lineEndOf(const QByteArray &text)
{
    return !text.contains('\n') && text.contains('\r') ? '\r' : '\n';
}

QByteArray insertAtEndOfClass(const QByteArray &text, int classLine, const QByteArray &stubs)
{
    // A file whose lines end in lone CRs (no LF anywhere, as the editor reads it) keeps
    // them, in the stubs too: an LF would join all its lines into one.
    const char end = lineEndOf(text);
    QByteArray lines = stubs;
    if (end == '\r')
        lines.replace('\n', '\r');

    // Start of the class line.
    qsizetype at = 0;
    for (int line = 0; line < classLine && at >= 0; ++line) {
        at = text.indexOf(end, at);
        if (at >= 0)
            ++at;
    }
    if (at < 0)
        at = text.size();
    qsizetype lineEnd = text.indexOf(end, at);
    const int classIndent = indentOf(text.mid(at, lineEnd < 0 ? -1 : lineEnd - at));

    // The body runs on while lines are more indented than the class line; empty lines
    // and comments at the class's level neither end it nor belong to it.
    qsizetype insertAt = lineEnd < 0 ? text.size() : lineEnd + 1;
    while (lineEnd >= 0 && lineEnd + 1 < text.size()) {
        const qsizetype start = lineEnd + 1;
        lineEnd = text.indexOf(end, start);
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
    if (insertAt == text.size() && !text.isEmpty() && !text.endsWith(end))
        insert.prepend(end);
    return QByteArray(text).insert(insertAt, insert);
}

QByteArray withSlotImport(const QByteArray &text)
{
    static const QRegularExpression given(
        QStringLiteral("^from\\s+PyQt6\\.QtCore\\s+import\\s+[^#\\r\\n]*(\\*|\\bpyqtSlot\\b)"),
        QRegularExpression::MultilineOption);
    if (given.match(QString::fromUtf8(text)).hasMatch())
        return text;
    const char end = lineEndOf(text);
    qsizetype at = 0;
    qsizetype afterComments = 0;
    bool inComments = true;
    while (at < text.size()) {
        const qsizetype lineEnd = text.indexOf(end, at);
        const qsizetype next = lineEnd < 0 ? text.size() : lineEnd + 1;
        const QByteArray line = text.mid(at, next - at);
        if (line.startsWith("import ") || line.startsWith("from "))
            break;
        if (inComments && line.startsWith('#'))
            afterComments = next;
        else
            inComments = false;
        at = next;
    }
    if (at >= text.size())
        at = afterComments;
    QByteArray import = QByteArrayLiteral("from PyQt6.QtCore import pyqtSlot") + end;
    if (at == text.size() && !text.isEmpty() && !text.endsWith(end))
        import.prepend(end);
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

} // namespace PythonCode
