#pragma once

#include <QObject>

namespace ravo {

// The IDE side of the debugger: its commands, the watch page of the left panel and
// the frame-stack page of the bottom panel.
class NBDebugManager : public QObject
{
    Q_OBJECT
public:
    explicit NBDebugManager(QObject *parent, const char *name = nullptr);
    ~NBDebugManager() override;

    // The debug manager; made with the main window as parent when none exists.
    static NBDebugManager *self();

public Q_SLOTS:
    // Raises the watch page, and with it the frame-stack page.
    void makeVisible();
    void makeVisibleStack();

private:
    class Private;
    Private *d;
};

} // namespace ravo
