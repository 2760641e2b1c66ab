#pragma once
// An event-loop latency probe: a timer that should fire every few milliseconds, and
// the longest gap seen between two of its firings, which is the longest stall of the
// thread it runs on.

#include <QElapsedTimer>
#include <QTimer>

class LatencyProbe
{
public:
    explicit LatencyProbe(int intervalMs = 5)
    {
        timer.setInterval(intervalMs);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.nsecsElapsed();
            longest = qMax(longest, now - last);
            last = now;
        });
    }

    void start()
    {
        longest = 0;
        clock.start();
        last = 0;
        timer.start();
    }

    // The longest gap since start(), in milliseconds.
    double stop()
    {
        timer.stop();
        longest = qMax(longest, clock.nsecsElapsed() - last);
        return longest / 1e6;
    }

private:
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
};
