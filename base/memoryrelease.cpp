#include "base/memoryrelease.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ravo {

namespace {
// Long enough for a user closing editors one key press after another to count as one burst.
constexpr int releaseDelayMs = 500;
} // namespace

MemoryRelease *MemoryRelease::self()
{
    static QPointer<MemoryRelease> instance;
    if (!instance)
        instance = new MemoryRelease;
    return instance;
}

MemoryRelease::MemoryRelease()
    : QObject(QCoreApplication::instance())
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(releaseDelayMs);
    connect(m_timer, &QTimer::timeout, this, &MemoryRelease::release);
}

void MemoryRelease::releaseSoon()
{
    m_timer->start();
}

void MemoryRelease::release()
{
    // Trimming hands back every free stretch of the heap (a third of a second after 200
    // editors): not on the GUI thread, which then waits only if it allocates meanwhile.
    // The application waits for the pool's threads before it deletes its children,
    // this one among them.
    QThreadPool::globalInstance()->start([this] {
        handBack();
        QMetaObject::invokeMethod(this, &MemoryRelease::released, Qt::QueuedConnection);
    });
}

void MemoryRelease::handBack()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace ravo
