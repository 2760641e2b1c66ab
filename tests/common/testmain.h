#pragma once
// Test programs start through NB_TEST_MAIN: every process gets its own HOME and
// XDG_CONFIG_HOME below a temporary folder, the offscreen platform unless a display
// was asked for, and a data directory in the build tree.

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

// The size of a random or exhaustive loop, taken from the build: `plain` in the plain
// build, `sanitized` under the sanitizers (whose programs run several times slower), and
// `soak` when NB_TEST_SOAK is set, for a long run by hand.
int loopSize(int plain, int sanitized, int soak);

// The program's arguments for QTest. Under NB_TEST_SHARD=I/N with no test function
// named, the I-th of N shares of the test functions (every N-th, from the I-th), so a
// long test program runs as N CTest tests side by side (see nb_add_tests' SHARDS).
QStringList arguments(const QObject *test, int argc, char **argv);

} // namespace NbTest

#define NB_TEST_MAIN(TestObject)                         \
    int main(int argc, char **argv)                      \
    {                                                    \
        NbTest::prepareEnvironment();                    \
        QApplication app(argc, argv);                    \
        app.setAttribute(Qt::AA_Use96Dpi, true);         \
        TestObject tc;                                   \
        QTEST_SET_MAIN_SOURCE_PATH                       \
        return QTest::qExec(&tc, NbTest::arguments(&tc, argc, argv)); \
    }
