#pragma once

#include <QHash>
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

    // The base-class text of a class line, when it has one.
    QString attribute(const QString &key) const;
    void setAttribute(const QString &key, const QVariant &value);

    Node *next = nullptr;
    Node *prev = nullptr;
    Node *parent = nullptr;
    Node *firstChild = nullptr;
    qint32 kind = 0;
    // Offset of the first character of the definition's line in the parsed text.
    qint32 start = 0;
    QString name;
    // Made on first use; the only key is "parent".
    QHash<QString, QVariant> *attributes = nullptr;
};

} // namespace ravo
