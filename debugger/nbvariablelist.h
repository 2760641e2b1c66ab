#pragma once

#include "debugger/nbpropertylist.h"
#include "debugger/nbpytypes.h"

namespace ravo {

class NBVariableList;

// A variable of a debugged frame. Dictionaries and class instances open: opening one
// asks the debugger for the members at the row's dotted path, and the reply comes
// back through the list's fill().
class NBVariableItem : public NBPropertyItem
{
public:
    NBVariableItem(NBVariableList *list, NBPropertyItem *after, const NBPyVariable &variable, NBPropertyItem *parent);
    ~NBVariableItem() override;

    bool hasChildItems() const override;
    void fillChildItems() override;
    virtual void setValueText(const QString &text);

    // The names from the top-level row down to this one, joined with "."; null until
    // the row is first opened.
    QString path() const { return itemPath; }
    int typeCode() const { return code; }

private:
    NBVariableList *variableList;
    int code;
    QString itemPath;
};

// The local or the global variables of one frame.
class NBVariableList : public NBPropertyList
{
    Q_OBJECT
public:
    NBVariableList(NBPyVariable::PyScope scope, QWidget *parent, const char *name = nullptr);

    NBPyVariable::PyScope scope() const { return listScope; }
    int frame() const { return listFrame; }

    // Asks the debugger for the list's variables of `frame`.
    void refresh(int frame);
    // A reply: with `name`, the members of the opened row of that path; without, the
    // whole list, leaving out the interpreter's own names. `hideLocals` hides the
    // locals list (the frame's locals are its globals) and keeps its rows.
    void fill(bool hideLocals, const QString &name, const QList<NBPyVariable> &variables);

private:
    NBPyVariable::PyScope listScope;
    int listFrame = -1;
};

} // namespace ravo
