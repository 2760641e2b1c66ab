#include "base/memoryrelease.h"

#include <QCoreApplication>
#include <QPointer>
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
    handBack();
    emit released();
}

void MemoryRelease::handBack()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace ravo
