#pragma once

#include "debugger/nbpytypes.h"

#include <QWidget>

namespace ravo {

class NBVariableList;

// The "Watch" page of the left panel: the local variables of the frame chosen in a
// debugging run above its global variables. A frame chosen while the page is not
// raised is asked for when the page is shown.
class NBWatch : public QWidget
{
    Q_OBJECT
public:
    explicit NBWatch(QWidget *parent, const char *name = nullptr);

    // Shows the variables of `frame`, now or when the page is next shown.
    void setFrame(int frame);

    NBVariableList *localsList() const { return locals; }
    NBVariableList *globalsList() const { return globals; }

public Q_SLOTS:
    void clear();
    // A variables reply of the process manager.
    void variables(NBPyVariable::PyScope scope, bool hideLocals, const QString &name,
                   QList<NBPyVariable> &variables);

protected:
    void showEvent(QShowEvent *event) override;

private:
    NBVariableList *locals;
    NBVariableList *globals;
    int pendingFrame = -1;
};

} // namespace ravo
