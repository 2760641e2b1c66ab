#pragma once

class QString;
class QWidget;

namespace ravo {

class Action;

// The pages of the main window's left and bottom panels. Each page stands in its
// panel's stack and has a toggle command, keyed "leftDock/<page>" or
// "bottomDock/<page>", whose button sits on the panel's dock bar.
namespace DockPages {

enum Dock { Left, Bottom };

// Makes `toggle` a toggle, puts it on the dock bar and `page` into the stack. The
// owner sets the command's icon and text-label option before.
void add(Dock dock, Action *toggle, QWidget *page);

// Raises `page` and switches the toggle `key` on and the other toggles of the dock
// off. On the left dock only the raised page's button shows its text label. Toggles
// not registered, and buttons not made, are passed over.
void raise(Dock dock, const QString &key, QWidget *page);

} // namespace DockPages
} // namespace ravo
