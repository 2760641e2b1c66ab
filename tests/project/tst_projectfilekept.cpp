// The open project's file is the project's: File > Save As onto it, by whatever name,
// and a save of a text open on it under another name, are refused with a box that says
// why, before any question about replacing it, and the file keeps the project, which its
// close writes and the next load reads.
#include "tests/project/projectfixture.h"

#include "editors/editor.h"
#include "editors/editors.h"
#include "base/filetypemanager.h"

#include <QMessageBox>

#include <unistd.h>

using ravo::Editor;
using ravo::Editors;

class TestProjectFileKept : public QObject
{
    Q_OBJECT
    ProjectFixture f;
    QString projectFile;

    static QString refusal(const QString &path)
    {
        return "The file\n" + path
               + "\nis the file of the open project, which the project writes itself. Save the text under another "
                 "name, or close the project first.";
    }

    static QString replaceQuestion(const QString &path)
    {
        return "The file\n" + path + "\nalready exists! Would you like to replace it?";
    }

    // Save As of a typed text onto `target`, through the dialog or by the path.
    static void saveAs(ProjectFixture &f, const QString &road, const QString &target)
    {
        Editors::self()->currentEditor()->setText(QStringLiteral("typed = 1\n"));
        if (road == QLatin1String("dialog")) {
            f.modal.answerSave(target, QStringLiteral("All files (*.*)"));
            Editors::self()->saveAs();
        } else {
            Editors::self()->saveAs(target);
        }
    }

private Q_SLOTS:
    void initTestCase() { f.setUpOnce(); }
    void init()
    {
        f.setUp();
        projectFile = f.loadProject("<pyfile name=\"main.py\" type=\"file\"/>");
        f.write(QStringLiteral("p/main.py"), "print(1)\n");
        QVERIFY(f.project->isOpen());
        QVERIFY(QFile::link(projectFile, f.path(QStringLiteral("p/link.pro"))));
        QVERIFY(QFile::link(QStringLiteral("p"), f.path(QStringLiteral("folderlink"))));
        QCOMPARE(::link(QFile::encodeName(projectFile).constData(),
                        QFile::encodeName(f.path(QStringLiteral("hard.pro"))).constData()),
                 0);
    }
    void cleanup() { f.tearDown(); }

    void saveAsOntoTheProjectFileIsRefused_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("target");
        for (const char *road : {"dialog", "path"}) {
            QTest::addRow("%s, its path", road) << road << "p/p.pro";
            QTest::addRow("%s, a link to it", road) << road << "p/link.pro";
            QTest::addRow("%s, a hard link", road) << road << "hard.pro";
            QTest::addRow("%s, through a linked folder", road) << road << "folderlink/p.pro";
            QTest::addRow("%s, another spelling", road) << road << "p/../p//./p.pro";
        }
    }
    void saveAsOntoTheProjectFileIsRefused()
    {
        QFETCH(QString, road);
        QFETCH(QString, target);
        const QByteArray before = ProjectFixture::read(projectFile);
        const QString path = f.path(target);
        f.modal.boxAnswers = {QMessageBox::Yes};
        saveAs(f, road, path);
        // The path road takes the path as absolute; the dialog's answer is one already.
        const QString named = road == QLatin1String("dialog") ? path : QFileInfo(path).absoluteFilePath();
        QCOMPARE(f.boxTexts(), "Warning|" + refusal(named));
        QCOMPARE(f.modal.boxes.first().buttonCodes, QList<int>({QMessageBox::Ok}));
        Editor *editor = Editors::self()->currentEditor();
        QVERIFY(editor->isModified());
        QVERIFY(editor->fileName().isEmpty());
        QCOMPARE(ProjectFixture::read(projectFile), before);

        // The file stays the project's: its close writes it, and it reads back.
        QVERIFY(f.project->close());
        f.project->load(projectFile);
        QVERIFY(f.project->isOpen());
        QVERIFY(!f.project->nodeForFile(f.path(QStringLiteral("p/main.py"))).isNull());
    }

    // A text open on the project file by another name (the project's own name opens the
    // project) is not saved over it either: the project would write its XML over the text
    // at its next save or close.
    void saveOfATextOpenOnTheProjectFileIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a link to it") << "p/project.txt";
        QTest::newRow("a hard link") << "hard.txt";
    }
    void saveOfATextOpenOnTheProjectFileIsRefused()
    {
        QFETCH(QString, name);
        QVERIFY(QFile::link(projectFile, f.path(QStringLiteral("p/project.txt"))));
        QCOMPARE(::link(QFile::encodeName(projectFile).constData(),
                        QFile::encodeName(f.path(QStringLiteral("hard.txt"))).constData()),
                 0);
        const QByteArray before = ProjectFixture::read(projectFile);
        const QString path = f.path(name);
        ravo::FileTypeManager::open(path);
        Editor *editor = Editors::self()->currentEditor();
        QVERIFY(editor);
        QCOMPARE(editor->fileName(), path);
        editor->setText(QStringLiteral("typed = 1\n"));
        f.modal.boxAnswers = {QMessageBox::Yes};
        Editors::self()->save();
        QCOMPARE(f.boxTexts(), "Warning|" + refusal(path));
        QVERIFY(editor->isModified());
        QCOMPARE(ProjectFixture::read(projectFile), before);
    }

    // Another project file, or this one once the project is closed, is any file: the
    // question about replacing it comes, and Yes writes the text there.
    void saveAsOntoAnotherProjectFileAsks_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("closed");
        QTest::newRow("another project file") << "other.pro" << false;
        QTest::newRow("the project file of a closed project") << "p/p.pro" << true;
    }
    void saveAsOntoAnotherProjectFileAsks()
    {
        QFETCH(QString, target);
        QFETCH(bool, closed);
        const QString path = f.path(target);
        if (!QFileInfo::exists(path))
            f.write(target, "<!DOCTYPE ravoproject>\n");
        if (closed)
            QVERIFY(f.project->close());
        f.modal.boxAnswers = {QMessageBox::Yes};
        saveAs(f, QStringLiteral("dialog"), path);
        QCOMPARE(f.boxTexts(), "Warning|" + replaceQuestion(path));
        QCOMPARE(ProjectFixture::read(path), QByteArray("typed = 1\n"));
        QCOMPARE(Editors::self()->currentEditor()->fileName(), path);
    }

    // The project's own file is no file of the project: Add files refuses it, by any
    // name, and a copy of another project file onto it, so that Delete in the tree can
    // never remove the file the project writes back at its close; an element that names
    // it (a hand-made project) is not deleted through either.
    void projectFileIsNeitherAddedNorDeleted_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("refused");
        const QString own = "Can't&nbsp;add&nbsp;<b>'%1'</b>&nbsp;to&nbsp;the&nbsp;project.";
        QTest::newRow("its path") << "p/p.pro" << "/" << own;
        QTest::newRow("a link to it") << "p/link.pro" << "/" << own;
        QTest::newRow("a hard link") << "hard.pro" << "/" << own;
        QTest::newRow("another file copied onto it") << "other/p.pro" << "/"
                                                     << "Can't&nbsp;copy&nbsp;a&nbsp;file&nbsp;over&nbsp;<b>'%1'</b>.";
    }
    void projectFileIsNeitherAddedNorDeleted()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, destination);
        QFETCH(QString, refused);
        if (chosen.startsWith("other/"))
            f.write(chosen, "<!DOCTYPE ravoproject>\n");
        const QByteArray before = ProjectFixture::read(projectFile);
        f.project->addFiles({f.path(chosen)}, destination);
        const QString named = chosen.startsWith("other/") ? projectFile : f.path(chosen);
        QCOMPARE(f.boxTexts(), "Error|" + refused.arg(named)
                                   + "<br>It is the file of the open project, which the project writes itself.");
        QVERIFY(f.project->nodeForPath("/p.pro").isNull());
        QVERIFY(f.project->nodeForPath("/" + QFileInfo(chosen).fileName()).isNull());
        QCOMPARE(ProjectFixture::read(projectFile), before);
    }

    void elementNamingTheProjectFileIsNotDeleted()
    {
        QVERIFY(f.project->close());
        projectFile = f.loadProject("<file name=\"p.pro\" type=\"file\"/>");
        QVERIFY(f.project->isOpen());
        f.project->view()->setCurrentItem(f.project->view()->topLevelItem(0)->child(0));
        f.modal.boxAnswers = {QMessageBox::Yes};
        f.project->deleteFile();
        QCOMPARE(f.boxTexts(), "Error|Can't&nbsp;delete&nbsp;file:&nbsp;<b>'" + projectFile
                                   + "'</b>.<br>It is the file of the open project, which the project writes itself.");
        QVERIFY(QFile::exists(projectFile));
        QVERIFY(!f.project->nodeForPath("/p.pro").isNull());
    }
};

NB_TEST_MAIN(TestProjectFileKept)
#include "tst_projectfilekept.moc"
