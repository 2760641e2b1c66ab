#pragma once

#include <QString>
#include <QVariant>

namespace ravo {

// One class or function of a Python outline, made only by the parser. Definitions
// nested in it hang below `firstChild`; the next one at the same level follows through
// `next`. A node owns its first child and its next sibling, so deleting the first node
// of an outline frees the whole outline.
struct Node
{
    enum Kind { Class = 102, Function = 103 };

    explicit Node(Node *parentNode);
    ~Node();
    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;

    // The base-class text of a class line under the key "parent", when it has one;
    // "parent" is the only key a node keeps, others are ignored.
    QString attribute(const QString &key) const;
    void setAttribute(const QString &key, const QVariant &value);

    Node *next = nullptr;
    Node *prev = nullptr;
    Node *parent = nullptr;
    Node *firstChild = nullptr;
    qint32 kind = 0;
    // Offset of the first character of the definition's line in the parsed text, its
    // lines joined with "\n".
    qint32 start = 0;
    // The 0-based number of that line, as Python counts lines: every LF, CRLF and lone
    // CR ends one.
    qint32 line = 0;
    QString name;
    // The "parent" attribute: a plain string, since a class outline of a long file has
    // thousands of them and a hash per node costs kilobytes.
    QString bases;
};

} // namespace ravo
