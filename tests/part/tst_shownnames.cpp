// Every message box that names a path, a file or a class shows the name as it is, for
// names holding markup, entities and runs of blanks: the real boxes are shown and read
// as the user reads them.
#include "tests/common/mainwindow.h"
#include "tests/part/partfixture.h"

#include "base/filewriting.h"
#include "base/settings.h"
#include "part/nbpart.h"
#include "project/filecopyjob.h"
#include "project/project.h"

#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

using ravo::FileCopyJob;
using ravo::NBPart;
using ravo::Project;
using ravo::Settings;

namespace {
// A folder or file name that rich text would take for markup, an entity and a run of
// blanks; the text of every box naming it must hold it unchanged.
const QString hostile = QStringLiteral("P<b>B &amp;  <i>x");

// The text of a message box as it shows: rich text as the words it renders.
QString shownBoxText(const QMessageBox *box)
{
    // QMessageBox keeps its text in a child QLabel with this object name; when none is found, a
    // marker is returned that no expected text equals, so the row fails and the marker shows in
    // the failure message.
    const QLabel *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return QStringLiteral("<no label>");
    // The text counts as rich either when the label is set to rich text or when it is left to
    // guess and Qt::mightBeRichText guesses markup, the same test an AutoText QLabel applies;
    // plain text is shown as it stands and is returned unchanged.
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (!rich)
        return label->text();
    // Rendering the markup in a QTextDocument drops the tags and decodes the entities, so
    // "&lt;b&gt;" comes back as "<b>", the characters the user reads.
    QTextDocument document;
    document.setHtml(label->text());
    // The places where a long name may break render as nothing.
    return document.toPlainText().remove(QChar(0x200B));
}

// What the boxes showed, each closed as Escape would close it.
struct ShownBoxes
{
    // Texts of the boxes read, in the order they were shown; the test clears it before each row.
    QStringList texts;
    // Polls for the active modal widget; a box's own event loop keeps the timer firing while the
    // box is open.
    QTimer reader;

    // Every 5 ms, if the active modal widget is a QMessageBox, its shown text is recorded and it
    // is rejected; other modal dialogs, such as the QInputDialog that addMainScript answers, are
    // left alone.
    ShownBoxes()
    {
        reader.setInterval(5);
        QObject::connect(&reader, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts.append(shownBoxText(box));
                // Rejecting ends the box's event loop so the code that showed it goes on; without
                // it the trigger would never return.
                box->reject();
            }
        });
        reader.start();
    }
};

// The box's trigger: it shows the box and gives the text the box must show.
using Trigger = std::function<QString(const QString &root)>;

// Opens or makes "p.pro" inside the given folder, with the given project elements and files; the
// triggers ignore whether this worked.
bool openProject(const QString &folder, const QByteArray &elements = QByteArray(),
                 const QList<QPair<QString, QByteArray>> &files = {})
{
    return NbTest::openProject(folder + "/p.pro", elements, files);
}

// Answers the next modal dialog: if it is an input dialog, "Form1" is entered and accepted, then
// the start script is added.
void addMainScript()
{
    NbTest::answerNextModal([](QWidget *modal) {
        if (auto *ask = qobject_cast<QInputDialog *>(modal)) {
            ask->setTextValue(QStringLiteral("Form1"));
            ask->accept();
        }
    });
    NBPart::self()->addMainpy();
}

// From here until cleanup clears the hook, the Write step of every file write fails with ENOSPC
// and the other steps succeed, which is why the expected texts end in "No space left on device".
void failWrites()
{
    ravo::FileWriteFault::setHook(
        [](ravo::FileWriteFault::Step step) { return step == ravo::FileWriteFault::Write ? ENOSPC : 0; });
}
} // namespace

// Needed so a Trigger can be a QTest column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Trigger)

class TestShownNames : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Made in initTestCase and deleted in cleanupTestCase, so one reader serves every row.
    ShownBoxes *m_boxes = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // No interpreter is wanted: the console's start fails quietly.
        Settings::writeEntry(QStringLiteral("/paths/python"), m_dir.filePath("no-python"));
        // The reader is started before the main window is made, so a box shown while the window is
        // made is read and closed as well.
        m_boxes = new ShownBoxes;
        NbTest::mainWindow();
    }

    void cleanupTestCase()
    {
        delete m_boxes;
    }

    // After each row, writes work again and no project is left open for the next row.
    void cleanup()
    {
        ravo::FileWriteFault::setHook({});
        Project::self()->close();
    }

    // Each row's trigger gets a root folder whose last part is the hostile name, shows one box and
    // returns the text that box must show.
    void boxShowsTheNameAsItIs_data()
    {
        QTest::addColumn<Trigger>("trigger");

        QTest::newRow("project file with wrong contents") << Trigger([](const QString &root) {
            const QString file = root + "/bad.pro";
            PartTest::writeFile(file, "garbage");
            Project::self()->load(file);
            return "Project file '" + file + "' have wrong contents.\nLine 1 is no well-formed XML: Start tag expected.";
        });
        QTest::newRow("project file of another kind") << Trigger([](const QString &root) {
            const QString file = root + "/other.pro";
            PartTest::writeFile(file, "<other/>");
            Project::self()->load(file);
            return "XML file '" + file + "' have wrong contents.";
        });
        QTest::newRow("missing project file") << Trigger([](const QString &root) {
            Project::self()->load(root + "/none.pro");
            return "Can't open project file: '" + root + "/none.pro' for reading.";
        });
        QTest::newRow("project of a later version") << Trigger([](const QString &root) {
            const QString file = root + "/later.pro";
            PartTest::writeFile(file, "<!DOCTYPE ravoproject>\n<ravoproject>\n<project version=\"9.5\" name=\"p\"/>\n"
                                      "</ravoproject>\n");
            Project::self()->load(file);
            return "The project '" + file + "' was created by highter version of Ravo.";
        });
        QTest::newRow("project that cannot be written") << Trigger([](const QString &root) {
            openProject(root);
            failWrites();
            Project::self()->save();
            return "Can't open file: '" + root + "/p.pro' for writing.\nNo space left on device";
        });
        QTest::newRow("folder outside the project") << Trigger([](const QString &root) {
            openProject(root);
            // "/../" climbs above the project's root, so the folder would lie outside it.
            Project::self()->addFolder("/../" + hostile);
            return "The path '/../" + hostile + "' leads outside the project folder.";
        });
        QTest::newRow("folder that cannot be made") << Trigger([](const QString &root) {
            // A file named as the hostile folder stands in the way, so the folder and its "sub"
            // cannot be made.
            openProject(root, QByteArray(), {{hostile, "a file in the way"}});
            Project::self()->addFolder("/" + hostile + "/sub");
            return "Can't create directory '" + root + "/" + hostile + "/sub'.";
        });
        QTest::newRow("added file over another") << Trigger([](const QString &root) {
            openProject(root, QByteArray(), {{hostile + ".py", "mine\n"}});
            // The project's root already holds a file of this name, so adding the copy from "src"
            // asks whether to replace it.
            PartTest::writeFile(root + "/src/" + hostile + ".py", "theirs\n");
            Project::self()->addFiles({root + "/src/" + hostile + ".py"}, "/", QDomNode());
            return "The file '" + root + "/" + hostile + ".py' already exists. Replace it?";
        });
        QTest::newRow("added file that cannot be copied") << Trigger([](const QString &root) {
            openProject(root);
            PartTest::writeFile(root + "/src/" + hostile + ".py", "theirs\n");
            // Writes fail only after the source file exists, so only the copy into the project
            // fails.
            failWrites();
            Project::self()->addFiles({root + "/src/" + hostile + ".py"}, "/", QDomNode());
            return "Can't copy file '" + root + "/src/" + hostile + ".py' to '" + root + "/" + hostile
                + ".py': No space left on device";
        });
        QTest::newRow("pasted file over another") << Trigger([](const QString &root) {
            PartTest::writeFile(root + "/dst/" + hostile + ".py", "mine\n");
            PartTest::writeFile(root + "/src/" + hostile + ".py", "theirs\n");
            delete FileCopyJob::copy({root + "/src/" + hostile + ".py"}, root + "/dst", false);
            return "The file '" + root + "/dst/" + hostile + ".py' already exists. Replace it?";
        });
        QTest::newRow("run target outside the project") << Trigger([](const QString &root) {
            openProject(root);
            Project::self()->setAttribute("target", "../" + hostile + ".py");
            NBPart::self()->runPyProject();
            return "Can't run the target '../" + hostile + ".py': it lies outside the project folder.";
        });
        QTest::newRow("converter that cannot start") << Trigger([](const QString &root) {
            // The setting names a converter that does not exist and is removed again, so later
            // rows see no such setting.
            Settings::writeEntry(QStringLiteral("/paths/pyuic"), root + "/no-pyuic");
            PartTest::writeFile(root + "/a.ui", "<ui/>");
            NBPart::self()->runPyuic(root + "/a.ui", "/a.ui");
            Settings::removeEntry(QStringLiteral("/paths/pyuic"));
            return "Can't run pyuic converter\n'" + root + "/no-pyuic'.";
        });
        QTest::newRow("form editor that cannot start") << Trigger([](const QString &root) {
            const QByteArray data = qgetenv("NIMBREL_DATA_DIR");
            // The data folder is pointed at the empty "data/" so the form editor is not found,
            // then the variable's old value is put back.
            qputenv("NIMBREL_DATA_DIR", (root + "/data/").toLocal8Bit());
            NBPart::self()->runDesigner(QString());
            qputenv("NIMBREL_DATA_DIR", data);
            return "Can't run form editor \n'" + root + "/data/bin/designer.app'.";
        });
        QTest::newRow("start script over the main form's module") << Trigger([](const QString &root) {
            // The project holds the form "main.ui", so "main.py" at the root is that form's
            // module.
            openProject(root, "<uifile name=\"main.ui\" type=\"file\"/>", {{"main.ui", "<ui/>"}});
            addMainScript();
            return "'" + root + "/main.py' is the module of your main form: a start script there would replace it. "
                                "Rename the form or move it into a folder.";
        });
        QTest::newRow("start script that exists") << Trigger([](const QString &root) {
            openProject(root, QByteArray(), {{"main.py", "mine\n"}});
            addMainScript();
            return "File: " + root + "/main.py\nalready exist.";
        });
        QTest::newRow("start script that cannot be written") << Trigger([](const QString &root) {
            openProject(root);
            failWrites();
            addMainScript();
            return "Can't open file: '" + root + "/main.py' for writing.\nNo space left on device";
        });
    }

    void boxShowsTheNameAsItIs()
    {
        QFETCH(Trigger, trigger);
        // Each row gets its own folder, m_dir/<tag with blanks as dashes>/<hostile>; e.g. "missing
        // project file" gives "missing-project-file/P<b>B &amp;  <i>x", so every path in every box
        // holds the hostile name.
        const QString root = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-') + '/' + hostile);
        QVERIFY(QDir().mkpath(root));
        // Only boxes shown by this row's trigger count.
        m_boxes->texts.clear();
        const QString expected = trigger(root);
        // Retried until the expected text is among those read or the wait runs out, because a box
        // may be read only after the trigger returns; on failure, every text shown is printed,
        // separated by "--".
        QTRY_VERIFY2(m_boxes->texts.contains(expected),
                     qPrintable("expected: " + expected + "\nshown:\n" + m_boxes->texts.join("\n--\n")));
    }
};

NB_TEST_MAIN(TestShownNames)
#include "tst_shownnames.moc"
