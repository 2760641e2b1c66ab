#pragma once

#include <QByteArray>
#include <QList>

#include <limits>

// What the imports of a Python file give and where another import may go, read with
// PythonTokens: the code generators add the decorator's import only where the file
// lacks it, a super class's import only once, and tell a subclass file made for a
// form's old top widget.
namespace PythonImports {

// A name a "from ... import" statement imports: `name` of the module, bound as
// `boundAs`; "*" (bound as nothing) for the star import.
struct Imported
{
    QByteArray name;
    QByteArray boundAs;
};

// The names the "from `module` import ..." statements of `text` import at module level:
// at its top or in blocks there (if, try, with), not in a function or a class.
QList<Imported> importedFrom(const QByteArray &text, const QByteArray &module);
// Whether such a statement binds `name` to the module's `name`, or imports all of it
// (for `name` "*", whether one imports all of it), for sure by the time the module
// runs its 0-based `beforeLine`: one at module level that runs on every way there, not
// one under "if TYPE_CHECKING:", in a loop or in a with block, nor one below that line.
bool givesName(const QByteArray &text, const QByteArray &module, const QByteArray &name,
               int beforeLine = std::numeric_limits<int>::max());

// The offset where a new import line goes in `text`: before the first statement when
// it is an import, else after the module docstring and every "from __future__ import"
// (which Python wants first), else after the comment lines (an interpreter line, a
// coding line) before the first statement. It is a line start, or the end of a text
// whose last line has no line end.
qsizetype importPlace(const QByteArray &text);

} // namespace PythonImports
