#pragma once

#include <QString>

class QWidget;

namespace ravo {

class Editor;

// Makes editors of one kind. The editor manager registers factories by name and
// makes every new editor through the one registered last.
class EditorFactory
{
public:
    virtual ~EditorFactory() = default;

    // The key under which the manager registers the factory.
    virtual QString name() const = 0;
    // A new editor, child of `parent` (the main window's workspace), which owns it.
    virtual Editor *create(QWidget *parent) = 0;
};

} // namespace ravo
