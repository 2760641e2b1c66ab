#pragma once

#include "zwwidgets/tabbar.h"

#include <QHash>
#include <QList>
#include <QImage>

class QShortcut;
class QTimer;

namespace zwwidgets {

class TabBar::Private
{
public:
    explicit Private(TabBar *bar);

    int indexOf(int id) const;
    bool isCurrent(const Tab *tab) const { return tab->id() == current; }

    // Extents per orientation: length runs along the bar, thickness across it.
    bool vertical() const { return orientation >= Left; }
    int length() const;
    int thickness() const;
    // End of the area the tabs are shown in; the end piece and the button area follow.
    int limit() const { return length() - buttonAreaWidth - 5; }
    // A widget position in the frame the end pieces and buttons are painted in.
    QPoint toStrip(const QPoint &pos) const;
    int totalWidth() const;
    // The button area in widget coordinates.
    QRect buttonArea() const;

    QFont labelFont(const Tab *tab) const;
    // The label as shown: each "&" that is not the last character is dropped.
    static QString plainLabel(const QString &label);
    // Makes the strip as tall as the bar is thick and at least `width` wide.
    void growStrip(int width);

    // The mnemonic of a tab, keyed by its id.
    void setMnemonic(const Tab *tab);
    void removeMnemonic(int id);

    // Sets the three held flags from a press or move at a widget position.
    void hitButtons(const QPoint &pos);

    TabBar *q;
    QList<Tab *> tabs;
    int current = -1;
    int firstVisible = -1;
    int pressed = -1;
    bool backUsable = false;
    bool forwardUsable = false;
    bool backHeld = false;
    bool forwardHeld = false;
    bool closeHeld = false;
    bool dragging = false;
    bool allowDragging = true;
    unsigned int options = 0;
    bool icons = false;
    bool closeButton = false;
    bool boldCurrent = false;
    bool flat = false;
    bool grip = false;
    int buttonAreaWidth = 38;
    int orientation = Above;
    QImage strip;
    QHash<int, QShortcut *> mnemonics;
    QTimer *repeatTimer;
};

} // namespace zwwidgets
