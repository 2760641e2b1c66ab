#pragma once
// An event-loop latency probe: a timer due every few milliseconds on the GUI thread;
// the longest gap between two of its ticks, less the interval, is the longest time
// the thread could not answer an event.

#include <QElapsedTimer>
#include <QTimer>

class StallProbe
{
public:
    explicit StallProbe(int intervalMs = 5)
        : m_interval(intervalMs)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(intervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = qMax(m_longest, now - m_last);
            m_last = now;
        });
    }

    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }

    // Stops the probe; the gap up to now counts too.
    void stop()
    {
        m_longest = qMax(m_longest, m_clock.nsecsElapsed() - m_last);
        m_timer.stop();
    }

    // The longest stall seen, in milliseconds.
    double longestMs() const { return qMax<double>(0, m_longest / 1e6 - m_interval); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    int m_interval;
};
