/*
 * Keeps the registered main window in a QPointer, so mainWindowInstance returns null once that
 * window is destroyed.
 */
#include "base/mainwindowhook.h"

#include <QMainWindow>
#include <QPointer>

namespace ravo {

namespace {
QPointer<QMainWindow> &instance()
{
    static QPointer<QMainWindow> window;
    return window;
}
} // namespace

QMainWindow *mainWindowInstance()
{
    return instance().data();
}

void setMainWindowInstance(QMainWindow *window)
{
    instance() = window;
}

} // namespace ravo
