#pragma once
// Screenshot programs: they need a real display, and leave their picture beside the test
// program for a person to look at.

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

// Skips the calling test on the offscreen platform.
#define NB_SKIP_WITHOUT_DISPLAY()                                               \
    do {                                                                        \
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))      \
            QSKIP("The screenshot needs a real X server");                      \
    } while (false)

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
