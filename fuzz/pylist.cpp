// The debugger's reply lists: the interpreter's standard output read by the manager
// (console text and replies), and the list reader and writer on their own, whose round
// trips must give back what went in.
#include "fuzz/fuzzsupport.h"

#include "base/utils.h"
#include "debugger/nbpythonmanager.h"
#include "debugger/pylist.h"

namespace {
ravo::NBPythonManager *manager = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::startApplication();
    Utils::setMessageBoxHandler([](const Utils::MessageBoxRequest &) { return 0; });
    manager = new ravo::NBPythonManager(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = FuzzSupport::text(data, size);

    // The end of a run restarts the interpreter, a process per input: left out.
    QString output = text;
    output.replace(QStringLiteral(">Exit<"), QStringLiteral(">Exit "));
    // Output arrives in pieces that may cut a line anywhere: one cut, where the input says.
    const qsizetype cut = size ? data[0] % (output.size() + 1) : 0;
    Q_EMIT manager->dataStdout(output.left(cut));
    Q_EMIT manager->dataStdout(output.mid(cut) + QLatin1Char('\n'));

    const QStringList read = ravo::parsePyList(text);
    const QString written = ravo::pyListString(read);
    const QStringList again = ravo::parsePyList(written);
    if (again != read)
        FuzzSupport::fail("a list read back differs", read.join(QLatin1Char('|')), again.join(QLatin1Char('|')));

    // Lines of the input as items: the writer's output reads back as them.
    const QStringList items = text.split(QLatin1Char('\n'));
    const QStringList back = ravo::parsePyList(ravo::pyListString(items));
    if (back != items)
        FuzzSupport::fail("written items read back differ", items.join(QLatin1Char('|')), back.join(QLatin1Char('|')));

    ravo::splitArguments(text);
    return 0;
}
