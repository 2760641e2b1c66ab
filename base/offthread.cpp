#include "base/offthread.h"

#include <QEventLoop>
#include <QThread>

#include <memory>

namespace ravo {

void runOffGuiThread(const std::function<void()> &work)
{
    // Before the application's loop runs (at start, the main window not shown yet),
    // events handled here would run the start's deferred steps before its own
    // remaining ones: the work runs in place.
    if (QThread::currentThread()->loopLevel() == 0) {
        work();
        return;
    }
    std::unique_ptr<QThread> thread(QThread::create(work));
    QEventLoop loop;
    // Queued to this thread: the loop ends only after exec() started.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
}

} // namespace ravo
