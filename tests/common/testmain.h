#pragma once
// The tests of a folder are one program (FOLDER_tests), built in a few translation
// units, so the Qt headers are read a few times rather than once per test. Each
// tst_NAME.cpp registers itself through NB_TEST_MAIN (or NB_TEST_MAIN_FUNCTION for a
// main of its own); `FOLDER_tests tst_NAME [QtTest arguments]` runs that one test.
// Every process gets its own HOME and XDG_CONFIG_HOME below a temporary folder, the
// offscreen platform unless a display was asked for, and a data directory in the build
// tree.

#include <QApplication>
#include <QTest>
#include <functional>

class QWidget;

namespace NbTest {

// Prepares the environment; call before the application object exists.
void prepareEnvironment();

// The temporary home of this test process.
QString homeDir();

// Runs `answer` on the next modal widget that becomes active (a box or a dialog),
// from the event loop, so a test never hangs on a modal box it did not expect to answer.
void answerNextModal(std::function<void(QWidget *)> answer);

// The source tree, for fixtures and golden files.
QString sourceDir();

// The name of the test this process runs (tst_NAME), for a test that starts itself again.
QString testName();

// Adds the test of `file` (tst_NAME.cpp), run by `run` with the program's arguments
// after the test's name.
struct Registration {
    Registration(const char *file, int (*run)(int argc, char **argv));
};

// The size of a random or exhaustive loop, taken from the build: `plain` in the plain
// build, `sanitized` under the sanitizers (whose programs run several times slower), and
// `soak` when NB_TEST_SOAK is set, for a long run by hand.
int loopSize(int plain, int sanitized, int soak);

// The program's arguments for QTest. Under NB_TEST_SHARD=I/N with no test function
// named, the I-th of N shares of the test functions (every N-th, from the I-th), so a
// long test program runs as N CTest tests side by side (see nb_add_tests' SHARDS).
QStringList arguments(const QObject *test, int argc, char **argv);

} // namespace NbTest

#define NB_TEST_MAIN(TestObject)                                                  \
    static int nbRun##TestObject(int argc, char **argv)                           \
    {                                                                             \
        NbTest::prepareEnvironment();                                             \
        QApplication app(argc, argv);                                             \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                  \
        TestObject tc;                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                \
        return QTest::qExec(&tc, NbTest::arguments(&tc, argc, argv));            \
    }                                                                             \
    NB_TEST_MAIN_FUNCTION(nbRun##TestObject)

#define NB_TEST_MAIN_FUNCTION(function) \
    static const NbTest::Registration nbRegistration_##function(__FILE__, function);
