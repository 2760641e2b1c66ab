#include "pymodel/node.h"

namespace ravo {

Node::Node(Node *parentNode)
    : parent(parentNode)
{
}

Node::~Node()
{
    delete firstChild;
    // Siblings go in a loop: a module with thousands of functions would otherwise nest
    // one destructor call per definition.
    Node *sibling = next;
    while (sibling) {
        Node *following = sibling->next;
        sibling->next = nullptr;
        delete sibling;
        sibling = following;
    }
    delete attributes;
}

QString Node::attribute(const QString &key) const
{
    return attributes ? attributes->value(key).toString() : QString();
}

void Node::setAttribute(const QString &key, const QVariant &value)
{
    if (!attributes)
        attributes = new QHash<QString, QVariant>;
    attributes->insert(key, value);
}

} // namespace ravo
