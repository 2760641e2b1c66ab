#pragma once
// The benchmarks' event-loop latency probe.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// An event-loop latency probe: a timer asked to fire every few milliseconds records the
// largest gap between two firings, which is how long the window could not answer.
class StallProbe : public QObject
{
public:
    // A gap this long counts as the GUI thread being busy.
    static constexpr qint64 busyMs = 30;

    StallProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, &StallProbe::tick);
    }

    void start()
    {
        m_clock.start();
        m_last = 0;
        m_longest = 0;
        m_lastBusyEnd = 0;
        m_timer.start();
    }
    void stop() { m_timer.stop(); }

    qint64 elapsedMs() const { return m_clock.elapsed(); }
    qint64 longestMs() const { return m_longest; }
    // When the last busy gap ended, from start().
    qint64 lastBusyEndMs() const { return m_lastBusyEnd; }

private:
    void tick()
    {
        const qint64 now = m_clock.elapsed();
        const qint64 gap = now - m_last;
        m_longest = qMax(m_longest, gap);
        if (gap > busyMs)
            m_lastBusyEnd = now;
        m_last = now;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_lastBusyEnd = 0;
};
