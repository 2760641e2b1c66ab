#pragma once

#include <QString>
#include <QStringList>

// The list literals of the debugger line protocol, and the splitting of a program's
// argument text into words.
namespace ravo {

// `items` as a Python list of strings: "['a', \"it's\"]". Each item takes the double
// quote when it holds a single quote and no double quote, else the single quote; only
// backslashes and the chosen quote are escaped.
QString pyListString(const QStringList &items);

// The items of a list literal. Quoted items and bare tokens (numbers) are taken;
// brackets do not nest. A text that does not begin with "[" yields nothing; an
// unfinished item at the end is kept, so an empty text yields one empty item.
QStringList parsePyList(const QString &text);

// The words of a program-argument text: white space separates words, single or double
// quotes group a word (an empty group is an empty word); there are no escapes.
QStringList splitArguments(const QString &text);

} // namespace ravo
