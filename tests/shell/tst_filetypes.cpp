// The file-type registry: kinds by name ending, and where opening a path leads.

#include "tests/common/testmain.h"
#include "tests/editors/fakeeditor.h"
#include "tests/editors/modalanswers.h"

#include "base/filetype.h"
#include "base/filetypemanager.h"
#include "shell/shell.h"
#include "base/utils.h"

#include <QPixmap>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

using ravo::Editors;
using ravo::FileType;
using ravo::FileTypeManager;

namespace {
// Takes the paths handed to a kind's handler.
class Handler : public QObject
{
    Q_OBJECT
public:
    // The paths in the order the handler got them.
    QStringList opened;

public Q_SLOTS:
    void load(const QString &path) { opened.append(path); }
};
} // namespace

class TestFileTypes : public QObject
{
    Q_OBJECT

    ModalAnswers modal;

private Q_SLOTS:
    // Fake editors and scripted answers to modal boxes are set up once for all the tests in this
    // class.
    void initTestCase()
    {
        useFakeEditors();
        modal.install();
    }

    void typeForFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("kind");
        // The rows show the following. Case in the name does not matter (A.PY, INDEX.HTML,
        // photo.JPEG). Only the last ending counts ("a.tar.gz" is default, "a.py.txt" is text). An
        // ending needs its dot ("happy"). An ending in a folder name counts for nothing.
        QTest::newRow("python") << "/src/a.py" << "python";
        QTest::newRow("upper-case python") << "/src/A.PY" << "python";
        QTest::newRow("project") << "x.pro" << "project";
        QTest::newRow("only the ending") << ".pro" << "project";
        QTest::newRow("form") << "dialog.ui" << "ui";
        QTest::newRow("c") << "m.c" << "cpp";
        QTest::newRow("cc") << "m.cc" << "cpp";
        QTest::newRow("header") << "m.h" << "hpp";
        QTest::newRow("text") << "notes.txt" << "text";
        QTest::newRow("javascript") << "s.js" << "javascript";
        QTest::newRow("sql") << "q.sql" << "sql";
        QTest::newRow("upper-case html") << "INDEX.HTML" << "html";
        QTest::newRow("htm") << "index.htm" << "html";
        QTest::newRow("php3") << "page.php3" << "php";
        QTest::newRow("jpeg") << "photo.JPEG" << "image";
        QTest::newRow("no ending") << "README" << "default";
        QTest::newRow("archive") << "a.tar.gz" << "default";
        QTest::newRow("double ending, text last") << "a.py.txt" << "text";
        QTest::newRow("double ending, python last") << "a.txt.py" << "python";
        QTest::newRow("a folder named like a file") << "/src/x.py/README" << "default";
        QTest::newRow("ending without its dot") << "happy" << "default";
        QTest::newRow("untitled") << "Untitled" << "default";
    }

    void typeForFile()
    {
        QFETCH(QString, path);
        QFETCH(QString, kind);
        // A type always comes back: a name matching no kind gets "default".
        FileType *type = FileTypeManager::self()->typeForFile(path);
        QVERIFY(type);
        QCOMPARE(type->name(), kind);
    }

    void builtInKindsCarryTheirIconsAndOrder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<int>("order");
        // project sorts first, then ui and python; every other built-in kind shares 500.
        QTest::newRow("project") << "project" << "16x16_Project" << 1;
        QTest::newRow("ui") << "ui" << "16x16_Ui" << 20;
        QTest::newRow("python") << "python" << "16x16_Pyfile" << 30;
        QTest::newRow("cpp") << "cpp" << "16x16_Cpp" << 500;
        QTest::newRow("hpp") << "hpp" << "16x16_H" << 500;
        QTest::newRow("text") << "text" << "16x16_Txt" << 500;
        QTest::newRow("javascript") << "javascript" << "16x16_Javascript" << 500;
        QTest::newRow("sql") << "sql" << "16x16_Sql" << 500;
        QTest::newRow("html") << "html" << "16x16_HtmlFiles" << 500;
        QTest::newRow("php") << "php" << "16x16_HtmlFiles" << 500;
        QTest::newRow("image") << "image" << "16x16_Image" << 500;
        QTest::newRow("default") << "default" << "16x16_File" << 500;
    }

    void builtInKindsCarryTheirIconsAndOrder()
    {
        QFETCH(QString, kind);
        QFETCH(QString, icon);
        QFETCH(int, order);
        FileType *type = FileTypeManager::self()->find(kind);
        QVERIFY(type);
        QCOMPARE(type->order(), order);
        QVERIFY(!type->pixmap().isNull());
        // The pixmap must be the same picture as the named icon, compared as images.
        QCOMPARE(type->pixmap().toImage(), Utils::icon(icon)->toImage());
    }

    void findTakesExactNames()
    {
        FileTypeManager *registry = FileTypeManager::self();
        // "default" is reached both by name and as the fallback for a name that matches no kind.
        QCOMPARE(registry->find("default"), registry->typeForFile("README"));
        // Kind names are matched exactly, case included.
        QCOMPARE(registry->find("Python"), nullptr);
        QCOMPARE(registry->find("nothing"), nullptr);
    }

    void endingsAreLowerCasedPiecesAndMatchCaseSensitively()
    {
        // The ending list is split on spaces and each piece lowercased, so ".AB" becomes ".ab";
        // matches itself is case-sensitive, so "x.AB" fails.
        FileType spaced("spaced", "  .AB   .cd ", QPixmap(), 7);
        QVERIFY(spaced.matches("x.ab"));
        QVERIFY(spaced.matches("x.cd"));
        QVERIFY(!spaced.matches("x.AB"));
        // Runs of spaces give no empty ending, which would match every name.
        QVERIFY(!spaced.matches("anything"));

        // A null ending list matches nothing, not even an empty name.
        FileType none("none", QString(), QPixmap(), 7);
        QVERIFY(!none.matches("x.ab"));
        QVERIFY(!none.matches(""));

        // setExtensions replaces the whole list: ".ab" no longer matches.
        spaced.setExtensions(".Q");
        QVERIFY(spaced.matches("a.q"));
        QVERIFY(!spaced.matches("x.ab"));

        spaced.setAttribute("container", "1");
        // Attributes belong to one kind: setting one on spaced leaves none without it.
        QVERIFY(spaced.hasAttribute("container"));
        QVERIFY(!none.hasAttribute("container"));
    }

    // A kind without a handler opens in an editor, one with a handler goes there only.
    void openHandsThePathToItsKind()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("p.probe");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        ravo::Shell shell(nullptr, "ravo::Shell");
        Editors *editors = Editors::self();

        // Constructing the kind makes the manager find it for the path with no other call; with no
        // handler yet, opening puts the file in an editor.
        auto *probe = new FileType("probe", ".probe", QPixmap(), 5);
        QCOMPARE(FileTypeManager::self()->typeForFile(path), probe);
        FileTypeManager::open(path);
        QCOMPARE(editors->currentEditor()->fileName(), path);

        // A handler that cannot be connected leaves the files with the editors.
        Handler handler;
        // An empty function or a null receiver is refused, and opening still goes to an editor.
        QVERIFY(!probe->connectOpenFile(&handler, {}));
        QVERIFY(!probe->connectOpenFile(nullptr, [](const QString &) {}));
        editors->closeAll();
        // closeAll then newEditor leaves a fresh untitled editor current, so a later open into an
        // editor would show in its file name.
        editors->newEditor();
        FileTypeManager::open(path);
        QCOMPARE(editors->currentEditor()->fileName(), path);

        // Once a handler is connected, opening emits openFile once and hands the path to the
        // handler; the current editor stays untitled.
        QVERIFY(probe->connectOpenFile(&handler, [&handler](const QString &path) { handler.load(path); }));
        QSignalSpy openFile(probe, &FileType::openFile);
        editors->closeAll();
        editors->newEditor();
        FileTypeManager::open(path);
        QCOMPARE(handler.opened, QStringList{path});
        QCOMPARE(openFile.count(), 1);
        QVERIFY(editors->currentEditor()->fileName().isEmpty());

        // Deleting the kind removes it from the manager, so the path falls back to "default".
        delete probe;
        QCOMPARE(FileTypeManager::self()->typeForFile(path)->name(), QString("default"));
    }
};

NB_TEST_MAIN(TestFileTypes)
#include "tst_filetypes.moc"
