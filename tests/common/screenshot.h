#pragma once
// Screenshots of what a test on a real X server shows, left beside the test program
// for a person to look at.

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

namespace NbTest {

// Saves a picture of `widget` as `name` in the test program's folder; false when it cannot.
inline bool saveScreenshot(QWidget *widget, const QString &name)
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    if (!widget->grab().save(path))
        return false;
    qInfo("Saved %s", qPrintable(path));
    return true;
}

} // namespace NbTest
