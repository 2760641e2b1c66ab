/*
 * Keeps a map from test name to run function, filled before main by static Registration objects.
 * main picks the test named by the first argument, or the only one, removes that name and calls it
 * with the remaining arguments. Helpers give every test a private temporary home and configuration
 * folder, choose loop counts by build and soak mode, split test functions into NB_TEST_SHARD
 * shares, and answer the next modal dialog.
 */
#include "tests/common/testmain.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QMetaMethod>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace NbTest {

namespace {
// A single temporary folder per process, made on first call; as a function-local static,
// QTemporaryDir removes it when the program exits.
QTemporaryDir *home()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/nbtest-XXXXXX"));
    return &dir;
}

using Run = int (*)(int argc, char **argv);

// The tests of this program by name; filled before main by the registrations.
QMap<QString, Run> &tests()
{
    static QMap<QString, Run> map;
    return map;
}

QString &currentName()
{
    static QString name;
    return name;
}
} // namespace

Registration::Registration(const char *file, Run run)
{
    // The key is the file's base name, e.g. "tests/x/tst_foo.cpp" gives "tst_foo"; a second
    // registration from a file of the same name replaces the first.
    tests().insert(QFileInfo(QString::fromLocal8Bit(file)).completeBaseName(), run);
}

QString testName()
{
    return currentName();
}

// HOME and XDG_CONFIG_HOME point into the temporary home so settings never reach the user's own;
// this must run before the application object is made for QT_QPA_PLATFORM to take effect.
void prepareEnvironment()
{
    const QByteArray path = home()->path().toLocal8Bit();
    const QByteArray config = path + "/.config";
    QDir().mkpath(QString::fromLocal8Bit(config));
    qputenv("HOME", path);
    qputenv("XDG_CONFIG_HOME", config);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

QString homeDir()
{
    return home()->path();
}

QString sourceDir()
{
    return qEnvironmentVariable("NB_TEST_SOURCE_DIR", QStringLiteral(NB_SOURCE_DIR));
}

int loopSize(int plain, int sanitized, int soak)
{
    // NB_TEST_SOAK wins over the build kind; otherwise an AddressSanitizer build gets the
    // sanitized count.
    if (qEnvironmentVariableIsSet("NB_TEST_SOAK"))
        return soak;
#ifdef __SANITIZE_ADDRESS__
    Q_UNUSED(plain)
    return sanitized;
#else
    Q_UNUSED(sanitized)
    return plain;
#endif
}

QStringList arguments(const QObject *test, int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const QStringList shard = qEnvironmentVariable("NB_TEST_SHARD").split(QLatin1Char('/'));
    // Any argument not starting with '-' names a test function, and then sharding is skipped so
    // the named functions run as asked.
    const bool namesFunction = std::any_of(arguments.begin() + 1, arguments.end(), [](const QString &a) {
        return !a.startsWith(QLatin1Char('-'));
    });
    if (shard.size() != 2 || namesFunction)
        return arguments;
    const int index = shard.at(0).toInt();
    const int count = shard.at(1).toInt();
    if (count < 1 || index < 1 || index > count)
        qFatal("NB_TEST_SHARD must be I/N with 1 <= I <= N");
    // The test functions, as QTest finds them: private slots without parameters,
    // less the fixture's own and the data functions.
    static const QStringList fixture = {QStringLiteral("initTestCase"), QStringLiteral("cleanupTestCase"),
                                        QStringLiteral("init"), QStringLiteral("cleanup")};
    const QMetaObject *meta = test->metaObject();
    int found = 0;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        const QString name = QString::fromLatin1(method.name());
        if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Private
            || method.parameterCount() != 0 || fixture.contains(name)
            || name.endsWith(QLatin1String("_data")))
            continue;
        // Round-robin: with NB_TEST_SHARD=2/3 and functions a to e, found runs 0 to 4 and 1 and 4
        // match, so share 2 runs b and e.
        if (found++ % count == index - 1)
            arguments.append(name);
    }
    // Fewer functions than the share's index leaves this share with nothing to run.
    if (found < index)
        qFatal("NB_TEST_SHARD: share %d of %d is empty (%d test functions)", index, count, found);
    return arguments;
}

void answerNextModal(std::function<void(QWidget *)> answer)
{
    auto *timer = new QTimer;
    timer->setInterval(0);
    // The zero-interval timer fires on each pass of the event loop until a modal widget is active,
    // then stops, deletes itself and answers once; call this before the code that opens the modal.
    QObject::connect(timer, &QTimer::timeout, [timer, answer]() {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start();
}

} // namespace NbTest

// FOLDER_tests tst_NAME [QtTest arguments]; a program of one test needs no name.
int main(int argc, char **argv)
{
    const QMap<QString, NbTest::Run> &tests = NbTest::tests();
    // The test name is removed so QtTest never sees it; the trailing nullptr keeps the argv
    // convention and is left out of argc.
    std::vector<char *> arguments(argv, argv + argc);
    if (argc > 1 && tests.contains(QString::fromLocal8Bit(argv[1]))) {
        NbTest::currentName() = QString::fromLocal8Bit(argv[1]);
        arguments.erase(arguments.begin() + 1);
    } else if (tests.size() == 1) {
        NbTest::currentName() = tests.firstKey();
    } else {
        std::fprintf(stderr, "Usage: %s TEST [QtTest arguments]\nTests:\n", argv[0]);
        for (const QString &name : tests.keys())
            std::fprintf(stderr, "  %s\n", qPrintable(name));
        return 2;
    }
    arguments.push_back(nullptr);
    return tests.value(NbTest::currentName())(int(arguments.size()) - 1, arguments.data());
}
