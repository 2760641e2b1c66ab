// The IDE started as `nimbrel x.pro`: the project file opens as the project, not in an
// editor.

#include "tests/common/testmain.h"
#include "tests/editors/modalanswers.h"

#include "editors/editor.h"
#include "editors/editors.h"
#include "project/project.h"
#include "base/startup.h"
#include "shell/shell.h"

#include <QDir>

class TestProjectCommandLine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void projectFileOpensAsTheProject()
    {
        // Installed before the shell is built, so that any box shown while the IDE starts ends up
        // in modal.boxes, which the last check needs to be empty.
        ModalAnswers modal;
        modal.install();
        // The shell is built after runProjectCommandLine has passed the argument list holding
        // x.pro to Startup::keepArguments; the checks below expect that file to be the open
        // project.
        ravo::Shell shell(nullptr, "ravo::Shell");
        const QString file = QDir(NbTest::homeDir()).filePath("x.pro");
        QCOMPARE(ravo::Project::self()->projectFile(), file);
        QCOMPARE(ravo::Project::self()->attribute("name"), QString("x"));
        // No editor may hold a file, the project file included; the loop passes at once when no
        // editor exists.
        for (ravo::Editor *editor : ravo::Editors::self()->editors())
            QVERIFY(editor->fileName().isEmpty());
        QVERIFY(modal.boxes.isEmpty());
    }
};

static int runProjectCommandLine(int argc, char **argv)
{
    NbTest::prepareEnvironment();
    const QByteArray file = NbTest::homeDir().toLocal8Bit() + "/x.pro";
    QFile project(QString::fromLocal8Bit(file));
    if (!project.open(QIODevice::WriteOnly)
        || project.write("<!DOCTYPE ravoproject>\n<ravoproject>\n<project version=\"8.0\" name=\"x\"/>\n</ravoproject>\n")
            <= 0)
        return 1;
    project.close();
    // A hand-made argv whose pointers lead into the QByteArrays of arguments, which must outlive
    // app; it is null-terminated as argv is.
    QByteArrayList arguments = {argv[0], file};
    QList<char *> pointers;
    for (QByteArray &argument : arguments)
        pointers.append(argument.data());
    pointers.append(nullptr);
    int count = int(arguments.size());
    // QApplication takes the count by reference and may drop arguments it handles itself, so
    // keepArguments receives the count as it is afterwards.
    QApplication app(count, pointers.data());
    ravo::Startup::keepArguments(count, pointers.data());
    TestProjectCommandLine test;
    // The test runner gets the process's real arguments, so its own options still work; only the
    // application sees x.pro.
    return QTest::qExec(&test, argc, argv);
}
NB_TEST_MAIN_FUNCTION(runProjectCommandLine)

#include "tst_projectcommandline.moc"
