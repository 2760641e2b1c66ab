#pragma once

#include <QObject>

namespace ravo {

// The integration part: ties the IDE to Python work and owns the widget style menu.
class NBPart : public QObject
{
    Q_OBJECT
public:
    explicit NBPart(QObject *parent, const char *name = nullptr);
    ~NBPart() override;

    // The part; made with the main window as parent when none exists.
    static NBPart *self();

    // Builds the "Select &style" sub-menu of the widget styles and puts it right after
    // "NBPart/configure" in the last menu that command was added to. The menu bar must
    // be built.
    void createStyleMenu();

public Q_SLOTS:
    // Applies the style at `index` of the sorted style keys, marks it in the menu and
    // keeps it under "/qt/style".
    void setStyle(int index);

private:
    class Private;
    Private *d;
};

} // namespace ravo
