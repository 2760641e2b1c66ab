#include "base/offthread.h"

#include <QEventLoop>
#include <QThread>

#include <memory>

namespace ravo {

void runOffGuiThread(const std::function<void()> &work)
{
    std::unique_ptr<QThread> thread(QThread::create(work));
    QEventLoop loop;
    // Queued to this thread: the loop ends only after exec() started.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
}

} // namespace ravo
