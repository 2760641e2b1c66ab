/*
 * Builds the watch page as a vertical splitter with the locals list above the globals list. A
 * chosen frame is asked of both lists at once, or is kept while the page is hidden and asked for
 * when it is shown. Replies are handed to the list of their scope.
 */
#include "debugger/nbwatch.h"

#include "debugger/nbvariablelist.h"

#include <QSplitter>
#include <QVBoxLayout>

namespace ravo {

NBWatch::NBWatch(QWidget *parent, const char *name)
    : QWidget(parent)
{
    setObjectName(QString::fromUtf8(name));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(Qt::Vertical, this);
    layout->addWidget(splitter);
    locals = new NBVariableList(NBPyVariable::Locals, splitter);
    globals = new NBVariableList(NBPyVariable::Globals, splitter);
    // The order of these calls puts the locals above the globals.
    splitter->addWidget(locals);
    splitter->addWidget(globals);
}

void NBWatch::setFrame(int frame)
{
    // A page that is not raised in its stack is hidden.
    if (isHidden()) {
        // Only the latest frame is kept; one chosen earlier while hidden is overwritten.
        pendingFrame = frame;
        return;
    }
    locals->refresh(frame);
    globals->refresh(frame);
}

void NBWatch::clear()
{
    locals->clear();
    globals->clear();
}

void NBWatch::variables(NBPyVariable::PyScope scope, bool hideLocals, const QString &name,
                        QList<NBPyVariable> &variables)
{
    (scope == NBPyVariable::Globals ? globals : locals)->fill(hideLocals, name, variables);
}

void NBWatch::showEvent(QShowEvent *event)
{
    if (pendingFrame >= 0) {
        locals->refresh(pendingFrame);
        globals->refresh(pendingFrame);
        // Reset so a later show without a new frame sends no request again.
        pendingFrame = -1;
    }
    QWidget::showEvent(event);
}

} // namespace ravo
