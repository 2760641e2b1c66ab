#pragma once

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>

#include <limits>

// The Python 3 / PyQt6 text the code generators write. `unit` is one indentation
// unit (NBPart::indentString(1)); a method name comes without its "()".
namespace PythonCode {

// The decorators of the stubs of a class, by method name: the argument text of each
// @pyqtSlot line ("int"; empty for @pyqtSlot()), in order. A method missing has none.
using Decorators = QHash<QString, QStringList>;

// Whether `method` is named for automatic connection: "on_", an object's name, "_", a
// signal's name ("on_okButton_clicked").
bool isAutoConnectedSlot(const QString &method);

// A stub prints that the method is not implemented yet and calls the base class's,
// returning its result; `slotArguments` give its decorator lines.
QString methodStub(const QString &unit, const QString &className, const QString &method,
                   const QStringList &slotArguments = {});

// `arguments` of a decorator with the PyQt6 modules left out of the names
// ("QtCore.QModelIndex" gives "QModelIndex"): for a file that star-imports them.
QString withoutModules(const QString &arguments);

// A form subclass: `module` imports `superClass` (no import when either is empty);
// `newFile` adds the interpreter line.
QString subclassText(const QString &unit, bool newFile, const QString &className, const QString &superClass,
                     const QString &module, const QStringList &methods, const Decorators &decorators);

// An added class; `superModule` imports the super class (no import when it is empty).
QString addedClassText(const QString &unit, bool newFile, const QString &className, const QString &superClass,
                       const QString &superModule, const QStringList &methods, const Decorators &decorators);

// "main.py": creates the application and shows `mainClass` imported from `module`
// (no import when it is empty).
QString mainScript(const QString &mainClass, const QString &module);

// Whether the code written for a class named `className` over `superClass` calls a
// name that would stand for the class once its module binds the class's name: print and
// super (every stub), the decorator pyqtSlot, the super class (the constructor). The
// stubs would call the class.
bool classHidesUsedName(const QString &className, const QString &superClass);
// The same for the class a start script shows, imported into it: the script's sys,
// QApplication and its application `a`.
bool mainClassHidesUsedName(const QString &className);

// The line end of a file's lines: that of its first line (LF, CRLF or a lone CR, each
// of which ends a line for Python and the editor); LF when it has none.
QByteArray lineEndOf(const QByteArray &text);
// `lines`, ended by LF, with the line ends of `text` instead: text added to a file
// keeps its line ends.
QByteArray withLineEndsOf(const QByteArray &text, const QByteArray &lines);

// `stubs`, written with `unit` as their step of indentation, indented as the body of the
// class whose statement starts on the 0-based `classLine` of `text` is: a line's first
// step becomes the indentation of the body's first statement and each further one the
// step from the class to its body (tabs, two blanks, a class inside a block), so that
// Python reads the stubs as the class's own and never mixes tabs and blanks in a way it
// refuses. `stubs` as they are when no class with a body on lines of its own starts
// there.
QByteArray indentedAsClassBody(const QByteArray &text, int classLine, const QByteArray &stubs, const QByteArray &unit);

// Inserts a line end and `stubs` (with the line ends of `text`) at the end of the body
// of the class whose statement starts on the 0-based `classLine` of `text`: after the
// last logical line of its body (see PythonTokens) and the blank and comment lines
// indented into it, before what follows at the class's level. Every other byte stays.
// A null array when no class statement starts on that line, or when its body stands
// on its class line ("class A(B): pass"), where no stub can follow it.
QByteArray insertAtEndOfClass(const QByteArray &text, int classLine, const QByteArray &stubs);

// `text` with "from PyQt6.QtCore import pyqtSlot" where an import may go (see
// PythonImports::importPlace) unless an import of QtCore binds the name for sure before
// the 0-based `classLine` runs (see PythonImports::givesName): the stubs added to a
// hand-written file, in the class on that line, use the decorator.
QByteArray withSlotImport(const QByteArray &text, int classLine = std::numeric_limits<int>::max());

// Where the import statement `statement` goes in `text` on a line of its own
// (PythonImports::importPlace), and the bytes to put there, with the file's line ends.
QPair<qsizetype, QByteArray> importLine(const QByteArray &text, const QByteArray &statement);

// Whether `text`, the start of a Python file, is a module pyuic wrote: its opening
// comment says it was generated from a ui file.
bool isPyuicModule(const QByteArray &text);
// The same for the start of the file at `path`; false when it is no regular file or
// cannot be read.
bool isPyuicModuleFile(const QString &path);

// The text of the file at `path` as UTF-8, which the generators read and write: decoded
// from the coding Python reads it in (ravo::PythonCoding::fileAsUtf8), its bytes as
// they are where that fails; empty when it is no regular file or cannot be read (the
// generators' writing says so where it matters).
QByteArray bytesOfFile(const QString &path);

} // namespace PythonCode
