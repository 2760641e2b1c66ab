/*
 * Runs the wait's event loop under a single-shot timer that quits it once the limit passes.
 */
#include "base/localwait.h"

#include <QTimer>

namespace ravo {

LocalWait::LocalWait(int limitMs)
    : m_limit(limitMs)
{
}

void LocalWait::exec()
{
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &m_loop, &QEventLoop::quit);
    limit.start(m_limit);
    m_loop.exec();
}

} // namespace ravo
