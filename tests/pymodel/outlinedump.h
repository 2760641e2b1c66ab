#pragma once
// An outline as text, one definition a line in pre-order, two blanks of indent per
// level, with the 0-based line of the definition: "class A @0 (B, C)", "def f @3".
// It also checks the links every outline must keep: `prev` mirrors `next`, `parent`
// is the enclosing node, `start` is the first character of its line and `line` is the
// line that offset falls on.

#include "pymodel/node.h"
#include "pymodel/parser.h"

#include <QString>

inline void dumpOutlineInto(const ravo::Node *node, const ravo::Node *parent, int depth, const QString &text,
                            QString *out)
{
    const ravo::Node *previous = nullptr;
    for (; node; previous = node, node = node->next) {
        if (node->prev != previous || node->parent != parent)
            *out += QStringLiteral("!links ");
        if (ravo::Parser::columnOfOffset(node->start, text) != 0)
            *out += QStringLiteral("!start ");
        if (ravo::Parser::lineOfOffset(node->start, text) != node->line)
            *out += QStringLiteral("!line ");
        *out += QString(depth * 2, QLatin1Char(' '));
        *out += node->kind == ravo::Node::Class ? QStringLiteral("class ") : QStringLiteral("def ");
        *out += node->name + QStringLiteral(" @") + QString::number(ravo::Parser::lineOfOffset(node->start, text));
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
