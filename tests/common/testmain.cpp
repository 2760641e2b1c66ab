#include "tests/common/testmain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>

namespace NbTest {

namespace {
QTemporaryDir *home()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/nbtest-XXXXXX"));
    return &dir;
}
} // namespace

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

void answerNextModal(std::function<void(QWidget *)> answer)
{
    auto *timer = new QTimer;
    timer->setInterval(0);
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
