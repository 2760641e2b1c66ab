#pragma once
// Runs a step from an event loop, as a command runs from the window's: work the program
// hands to a thread (a long file's read, a project's save) then goes there, and the loop
// turns meanwhile. Outside a loop such work runs in place.

#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace NbTest {

inline void whileTheLoopTurns(const std::function<void()> &step)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        step();
        loop.quit();
    });
    loop.exec();
}

} // namespace NbTest
