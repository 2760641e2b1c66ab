#include "browser/toolbarfit.h"

#include <QLayout>
#include <QToolBar>
#include <QToolButton>

namespace ravo {

namespace {
// The width the bar's items ask for, laid out in one row.
int wantedWidth(QToolBar *bar)
{
    const QLayout *layout = bar->layout();
    const QMargins margins = layout->contentsMargins();
    int width = margins.left() + margins.right();
    int items = 0;
    const QList<QAction *> actions = bar->actions();
    for (QAction *action : actions) {
        QWidget *widget = bar->widgetForAction(action);
        if (!widget || !action->isVisible())
            continue;
        width += qMax(0, widget->sizeHint().width());
        ++items;
    }
    return width + qMax(0, items - 1) * layout->spacing();
}
} // namespace

void fitToolBarLabels(QToolBar *bar, const QList<QToolButton *> &labelled)
{
    for (QToolButton *button : labelled)
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (int i = labelled.size() - 1; i >= 0 && wantedWidth(bar) > bar->width(); --i)
        labelled.at(i)->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

} // namespace ravo
