#pragma once

#include <QString>
#include <QStringList>

// The list literals of the debugger line protocol, and the splitting of a program's
// argument text into words.
namespace ravo {

// `items` as a Python list of strings: "['a', \"it's\"]". Each item takes the double
// quote when it holds a single quote and no double quote, else the single quote;
// backslashes and the chosen quote are escaped, and so are control characters (line
// ends), line separators and lone surrogate halves, as repr() does (\n, \x1b, \u2028),
// so that no item can end or split the command's line.
QString pyListString(const QStringList &items);

// The items of a list literal. Quoted items and bare tokens (numbers) are taken;
// the escapes repr() writes are read back (\n \r \t \xhh \uhhhh \Uhhhhhhhh, quotes,
// backslash), any other keeps its backslash;
// brackets do not nest. A text that does not begin with "[" yields nothing; an
// unfinished item at the end is kept, so an empty text yields one empty item.
QStringList parsePyList(const QString &text);

// The words of a program-argument text: white space separates words, single or double
// quotes group a word (an empty group is an empty word); there are no escapes.
QStringList splitArguments(const QString &text);

} // namespace ravo
