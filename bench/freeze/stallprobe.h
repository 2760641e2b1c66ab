#pragma once
// The probe of the freeze benchmark and the way its cases register. A case is one file
// that defines a FreezeCase; it prepares what it needs and measures its steps with
// FreezeRun::measure, which prints the longest stall of the GUI thread during the step
// and the step's total time.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <vector>

namespace ravo {
class Shell;
}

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

// What a case gets: the main window, a scratch folder, and the measurement of a step.
class FreezeRun
{
public:
    using Done = std::function<void()>;
    // A step starts its work from the event loop and calls `done` once it is over
    // (at its end, for work done in one call). Work it left queued still counts: the
    // step ends once the GUI thread has been quiet for a while.
    using Step = std::function<void(const Done &done)>;

    FreezeRun(ravo::Shell &shell, QTemporaryDir &folder)
        : shell(shell)
        , folder(folder)
    {
    }

    // Prints the case, the label, the longest stall, the total time and the CPU time
    // the GUI thread spent (which, unlike the others, a busy machine does not stretch).
    void measure(const QString &label, const Step &step);

    ravo::Shell &shell;
    QTemporaryDir &folder;
    QString caseName;
};

// A case registers itself by a static object of this type in its own file.
struct FreezeCase
{
    using Run = std::function<void(FreezeRun &run)>;
    FreezeCase(const char *name, Run run)
        : name(name)
        , run(std::move(run))
    {
        all().push_back(this);
    }
    static std::vector<FreezeCase *> &all()
    {
        static std::vector<FreezeCase *> cases;
        return cases;
    }

    const char *name;
    Run run;
};
