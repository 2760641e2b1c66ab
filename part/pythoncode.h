#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The Python 3 / PyQt6 text the code generators write. `unit` is one indentation
// unit (NBPart::indentString(1)); a method name comes without its "()".
namespace PythonCode {

// A stub prints that the method is not implemented yet and calls the base class's,
// returning its result. A slot named for automatic connection ("on_okButton_clicked")
// carries @pyqtSlot(), and so does the stub of an `argumentlessSlot` of PyQt's.
QString methodStub(const QString &unit, const QString &className, const QString &method,
                   bool argumentlessSlot = false);

// A form subclass: `module` imports `superClass` (no import when it is empty);
// `newFile` adds the interpreter line. Stubs of the methods among
// `argumentlessSlots` carry @pyqtSlot().
QString subclassText(const QString &unit, bool newFile, const QString &className, const QString &superClass,
                     const QString &module, const QStringList &methods, const QStringList &argumentlessSlots);

// An added class; `superModule` imports the super class (no import when it is empty).
QString addedClassText(const QString &unit, bool newFile, const QString &className, const QString &superClass,
                       const QString &superModule, const QStringList &methods,
                       const QStringList &argumentlessSlots);

// "main.py": creates the application and shows `mainClass` imported from `module`
// (no import when it is empty).
QString mainScript(const QString &mainClass, const QString &module);

// The line end of a file's lines as the editor reads them: a lone CR where the file
// has no LF but a CR (old Mac files), else LF.
char lineEndOf(const QByteArray &text);

// Inserts a line end and `stubs` (with the line ends of `text`, see lineEndOf) at the
// end of the body of the class whose definition is on the 0-based `classLine` of
// `text`: after its last indented line, before any blank lines, comments or
// module-level code that follow it. Every other byte stays.
QByteArray insertAtEndOfClass(const QByteArray &text, int classLine, const QByteArray &stubs);

// `text` with "from PyQt6.QtCore import pyqtSlot" before its first module-level import
// (or after its leading comment lines) when no import of QtCore gives it the name
// already: the stubs added to a hand-written file use the decorator.
QByteArray withSlotImport(const QByteArray &text);

// Whether `text`, the start of a Python file, is a module pyuic wrote: its opening
// comment says it was generated from a ui file.
bool isPyuicModule(const QByteArray &text);
// The same for the start of the file at `path`; false when it is no regular file or
// cannot be read.
bool isPyuicModuleFile(const QString &path);

} // namespace PythonCode
