#pragma once
// An outline as text, one definition a line in pre-order, two blanks of indent per
// level, with the 0-based line of the definition: "class A @0 (B, C)", "def f @3".
// It also checks the links every outline must keep: `prev` mirrors `next`, `parent`
// is the enclosing node, `start` is the first character of its line and `line` is the
// line that offset falls on. Lines are Python's: LF, CRLF and a lone CR end one.

#include "pymodel/node.h"

#include <QString>

// The 0-based line, as Python counts lines, of the character at `offset`.
inline int pythonLineOf(int offset, const QString &text)
{
    int line = 0;
    for (int i = 0; i < offset && i < text.size(); ++i)
        line += text.at(i) == QLatin1Char('\n')
            || (text.at(i) == QLatin1Char('\r') && (i + 1 == text.size() || text.at(i + 1) != QLatin1Char('\n')));
    return line;
}

// Whether `offset` starts one of Python's lines of `text`.
inline bool startsPythonLine(int offset, const QString &text)
{
    return offset == 0 || (offset <= text.size() && (text.at(offset - 1) == QLatin1Char('\n') || text.at(offset - 1) == QLatin1Char('\r')));
}

inline void dumpOutlineInto(const ravo::Node *node, const ravo::Node *parent, int depth, const QString &text,
                            QString *out)
{
    const ravo::Node *previous = nullptr;
    for (; node; previous = node, node = node->next) {
        if (node->prev != previous || node->parent != parent)
            *out += QStringLiteral("!links ");
        if (!startsPythonLine(node->start, text))
            *out += QStringLiteral("!start ");
        if (pythonLineOf(node->start, text) != node->line)
            *out += QStringLiteral("!line ");
        *out += QString(depth * 2, QLatin1Char(' '));
        *out += node->kind == ravo::Node::Class ? QStringLiteral("class ") : QStringLiteral("def ");
        *out += node->name + QStringLiteral(" @") + QString::number(pythonLineOf(node->start, text));
        if (!node->bases.isNull())
            *out += QStringLiteral(" (") + node->attribute(QStringLiteral("parent")) + QLatin1Char(')');
        *out += QLatin1Char('\n');
        dumpOutlineInto(node->firstChild, node, depth + 1, text, out);
    }
}

inline QString dumpOutline(const ravo::Node *node, const QString &text)
{
    QString out;
    dumpOutlineInto(node, nullptr, 0, text, &out);
    return out;
}
