#pragma once

#include <QList>

class QToolBar;
class QToolButton;

namespace ravo {

// Gives the labelled buttons of `bar` their text beside the icon only as far as the
// bar's width allows: labels are dropped from the last button backwards until every
// command fits, so that none is pushed into the bar's overflow menu. A wider bar gets
// them back. The buttons are given in the order they stand on the bar.
void fitToolBarLabels(QToolBar *bar, const QList<QToolButton *> &labelled);

} // namespace ravo
