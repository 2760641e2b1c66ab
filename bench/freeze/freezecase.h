#pragma once
// The way the freeze benchmark's cases register. A case is one file that defines a
// FreezeCase; it prepares what it needs and measures its steps with FreezeRun::measure,
// which prints the longest stall of the GUI thread during the step and the step's total
// time.

#include "bench/common/stallprobe.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace ravo {
class Shell;
}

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

    // Every message box is answered at once with its first button, none waits.
    static void answerBoxesAtOnce();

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
