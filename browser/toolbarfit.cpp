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
        width += qMax(0, widget->sizeHint().boundedTo(widget->maximumSize()).width());
        ++items;
    }
    return width + qMax(0, items - 1) * layout->spacing();
}

// A tool button sizes its text with a blank on either side; beside the icon the text
// starts after it, so both blanks pad its right end, where the button's own margin
// already stands. Without them the five labels fit the bar at the window's default size.
void showLabel(QToolButton *button, bool shown)
{
    button->setMaximumWidth(QWIDGETSIZE_MAX);
    button->setToolButtonStyle(shown ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    if (shown)
        button->setMaximumWidth(button->sizeHint().width() - 2 * button->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
}
} // namespace

void fitToolBarLabels(QToolBar *bar, const QList<QToolButton *> &labelled)
{
    for (QToolButton *button : labelled)
        showLabel(button, true);
    for (int i = labelled.size() - 1; i >= 0 && wantedWidth(bar) > bar->width(); --i)
        showLabel(labelled.at(i), false);
}

} // namespace ravo
