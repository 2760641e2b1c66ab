#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSet>

// A subclass file that Inherit finds for a form: whether its class derives from the
// super class chosen, a class of the form's module, and whether the names it imports
// from that module are still there; where not, the lines to change so that they are.
// Read with PythonTokens, so that a string or a comment never passes for an import or a
// base.
namespace SubclassBase {

struct Change
{
    // The file with the lines changed; as it was when none is.
    QByteArray text;
    // Each logical line changed, as it was and as it becomes, without its line end: an
    // empty first for a line put in, an empty second for one taken out.
    QList<QPair<QByteArray, QByteArray>> lines;
    // The class's base that names a class of the module ("Form1", "dlg1.Form1"), else
    // its first base; empty for none.
    QByteArray base;
    // Whether that base names a class the module no longer has.
    bool baseGone = false;
    // Whether the class line changes: the class derives from another class now.
    bool baseChanged = false;
    // The other names imported from the module that it no longer has.
    QList<QByteArray> gone;
};

// What makes the class whose statement starts on the 0-based `classLine` of `text`
// derive from `superClass` of the module `module` (its dotted name), whose top-level
// names are `defined`:
// - the base that names a class of the module (imported by a "from `module` import" at
//   the file's top, or written `module`.NAME) names the super class instead; without
//   one, the first base does, and a class without bases gets it;
// - the super class is imported where the class names it by a name: in place of a name
//   the module no longer has, else in the first "from `module` import" there is, else
//   on an import line of its own;
// - the class body's calls of the old base's constructor ("Form1.__init__(self)", as
//   the generators write them) call the new base's;
// - every other name imported from the module that it no longer has leaves its import,
//   and an import left with none goes.
// Every other byte stays. No line changes when the class derives from the super class
// and every name imported is there, nor when no class statement starts on that line.
Change rebased(const QByteArray &text, int classLine, const QByteArray &module, const QByteArray &superClass,
               const QSet<QByteArray> &defined);

} // namespace SubclassBase
