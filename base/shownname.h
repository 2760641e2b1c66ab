#pragma once

#include <QString>

// A name from outside (a path, a file or class name, a program's output) put where the
// toolkit would read something into it: markup in rich text, "&" in menu entries and
// tab labels, line breaks where one line is shown, "[*]" in window captions. Each form
// shows the name as it is; the boxes, menus, tabs and captions that show names use them.
namespace ravo::ShownName {

// The name in rich text: its markup escaped, its blanks and line breaks kept.
QString inRichText(const QString &name);

// The name on one line: each control character (line feed, carriage return, tab...)
// shown as its symbol (U+2400 onwards), a line or paragraph separator as U+2424.
QString oneLine(const QString &name);

// oneLine() for a menu entry or tab label: "&" doubled, so none makes a mnemonic.
QString inMenu(const QString &name);

// oneLine() for a window caption: "[*]" doubled, so none stands for the modified mark.
QString inCaption(const QString &name);

} // namespace ravo::ShownName
