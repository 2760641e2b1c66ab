#include "pymodel/node.h"

namespace ravo {

namespace {
const QLatin1String basesKey("parent");
} // namespace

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
}

QString Node::attribute(const QString &key) const
{
    return key == basesKey ? bases : QString();
}

void Node::setAttribute(const QString &key, const QVariant &value)
{
    if (key == basesKey)
        bases = value.toString();
}

} // namespace ravo
