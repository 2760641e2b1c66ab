// The IDE started in the home folder as
// `nimbrel -style fusion HOME/a.py HOME/missing.py b.txt dangling.py pipe.py`: the
// toolkit takes its option, the existing files open in order in the IDE's own text
// editors under their absolute paths, and the missing file and the dangling link each
// get the missing-file message; a FIFO no one writes to is told of, never opened.

#include "tests/common/testmain.h"
#include "tests/common/unwrittenfifo.h"
#include "tests/editors/modalanswers.h"

#include "editors/editors.h"
#include "editors/zweditor.h"
#include "base/startup.h"
#include "shell/shell.h"

#include <QDir>
#include <QStyle>

class TestCommandLine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void existingFilesOpenInOrder()
    {
        // In the current folder a file named like the option's value: it must not open.
        const QDir home(NbTest::homeDir());
        QVERIFY(QDir::setCurrent(home.path()));
        for (const char *name : {"a.py", "b.txt", "fusion"}) {
            QFile file(home.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(name);
        }
        QVERIFY(QFile::link(home.filePath("gone.py"), home.filePath("dangling.py")));
        NbTest::UnwrittenFifo fifo(home.filePath("pipe.py"));
        QVERIFY(fifo.made());
        QCOMPARE(QApplication::style()->name().toLower(), QString("fusion"));

        ModalAnswers modal;
        modal.install();
        ravo::Shell shell(nullptr, "ravo::Shell");
        const QList<ravo::Editor *> editors = ravo::Editors::self()->editors();
        QCOMPARE(editors.size(), 2);
        QCOMPARE(editors.at(0)->fileName(), home.filePath("a.py"));
        QCOMPARE(editors.at(1)->fileName(), home.filePath("b.txt"));
        for (ravo::Editor *editor : editors) {
            QVERIFY(qobject_cast<ravo::ZWEditor *>(editor));
            QCOMPARE(editor->text(), editor->label());
            QVERIFY(!editor->isModified());
        }
        QCOMPARE(ravo::Editors::self()->currentEditor(), editors.at(1));
        QCOMPARE(modal.boxes.size(), 3);
        QVERIFY(!fifo.wasOpened());
        QCOMPARE(modal.boxes.at(2).text, "Can not open file\n" + home.filePath("pipe.py") + "\nIt is not a regular file.\n");
        for (int i = 0; i < 2; ++i) {
            const Utils::MessageBoxRequest &box = modal.boxes.at(i);
            QCOMPARE(box.kind, Utils::MessageBoxRequest::Critical);
            QCOMPARE(box.caption, QString("Error"));
            QCOMPARE(box.text, "Can not open file\n" + home.filePath(i == 0 ? "missing.py" : "dangling.py")
                                  + "\nNo such file or directory\n");
            QCOMPARE(box.buttonTexts, QStringList{"Ok"});
        }
    }
};

static int runCommandLine(int argc, char **argv)
{
    NbTest::prepareEnvironment();
    const QByteArray home = NbTest::homeDir().toLocal8Bit();
    QByteArrayList arguments = {argv[0], "-style", "fusion", home + "/a.py", home + "/missing.py", "b.txt",
                                 "dangling.py", "pipe.py"};
    QList<char *> pointers;
    for (QByteArray &argument : arguments)
        pointers.append(argument.data());
    pointers.append(nullptr);
    int count = int(arguments.size());
    QApplication app(count, pointers.data());
    ravo::Startup::keepArguments(count, pointers.data());
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestCommandLine test;
    return QTest::qExec(&test, argc, argv);
}
NB_TEST_MAIN_FUNCTION(runCommandLine)

#include "tst_commandline.moc"
