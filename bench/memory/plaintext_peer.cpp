// The memory benchmark's peer: a bare Qt window with a plain-text widget holding a file,
// as a user would compare with.
// Run: bench_plaintext_peer FILE

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QPlainTextEdit editor;
    if (argc > 1) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        editor.setPlainText(QString::fromUtf8(file.readAll()));
    }
    editor.resize(800, 600);
    editor.show();
    return app.exec();
}
