// The PyQt class catalogue over its compiled-in lists: the first use (inflating
// both lists), the completion words the first editor takes, and the walk a
// subclassing dialog makes for one class, each timed in this run.
#include "pymodel/pyqtlib.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

namespace {
double millis(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ravo::PyQtLib *lib = nullptr;
    const double made = millis([&] { lib = ravo::PyQtLib::self(); });
    QStringList classes;
    QStringList methods;
    const double classTime = millis([&] { classes = lib->classes(); });
    const double methodTime = millis([&] { methods = lib->allMethods(); });
    int virtuals = 0;
    // The dialog's walk: for each class up the chain, its bases, base, the classes and its virtuals.
    const double walkTime = millis([&] {
        QString walked = QStringLiteral("QPushButton");
        QStringList seen;
        while (!walked.isEmpty() && !seen.contains(walked)) {
            seen.append(walked);
            lib->bases(walked);
            lib->classes();
            virtuals += int(lib->virtualMethods(walked).size());
            walked = lib->baseClass(walked);
        }
    });
    std::printf("first use (inflate both lists): %.1f ms\n", made);
    std::printf("classes: %lld names in %.1f ms\n", (long long)classes.size(), classTime);
    std::printf("allMethods: %lld names in %.1f ms\n", (long long)methods.size(), methodTime);
    std::printf("subclassing walk from QPushButton: %d virtual methods in %.1f ms\n", virtuals, walkTime);
    return 0;
}
