// Every road from a name to a file, given a name that is no UTF-8 ("bad\xff.py") beside
// its look-alike, really named with U+FFFD ("bad\xef\xbf\xbd.py"), which is what the
// toolkit's decoding makes of the first: the command line (a file, a project, a path
// taken from a folder of such a name), a search in files' rows, a traceback row in a
// program's bytes, a debugged program's place, the recent files and projects. Each is
// refused in the file views' box and opens neither file: the system's own record of the
// opens in the folders (inotify) is the judge.

#include "tests/common/testmain.h"
#include "tests/editors/modalanswers.h"

#include "base/messageoutput.h"
#include "base/recentfiles.h"
#include "base/settings.h"
#include "base/systemname.h"
#include "base/startup.h"
#include "debugger/nbdebugmanager.h"
#include "debugger/nbframestack.h"
#include "debugger/nbpythonmanager.h"
#include "debugger/pylist.h"
#include "editors/editor.h"
#include "editors/editors.h"
#include "editors/searchinfiles.h"
#include "editors/searchmanager.h"
#include "part/nbpart.h"
#include "part/childstreams.h"
#include "project/project.h"
#include "shell/shell.h"

#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QPushButton>

#include <memory>

#include <fcntl.h>
#include <ftw.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using ravo::MessageOutput;

namespace {

// What happened to the entries of some folders since the last call: "open NAME",
// "write NAME", "new NAME", "gone NAME" (renamed away or removed), each name by its bytes.
class FolderWatch
{
public:
    explicit FolderWatch(const QByteArrayList &folders)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        for (const QByteArray &folder : folders)
            ::inotify_add_watch(m_fd, folder.constData(), IN_OPEN | IN_MODIFY | IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE);
    }
    ~FolderWatch() { ::close(m_fd); }
    FolderWatch(const FolderWatch &) = delete;
    FolderWatch &operator=(const FolderWatch &) = delete;

    bool watching() const { return m_fd >= 0; }

    QByteArrayList events()
    {
        QByteArrayList seen;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                const QByteArray kind = event->mask & IN_OPEN                      ? "open "
                                        : event->mask & IN_MODIFY                  ? "write "
                                        : event->mask & (IN_MOVED_FROM | IN_DELETE) ? "gone "
                                                                                   : "new ";
                // Nameless: a folder's own listing read, which a dialog's answer is checked against.
                if (event->len)
                    seen.append(kind + QByteArray(event->name));
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return seen;
    }

private:
    int m_fd;
};

void make(const QByteArray &path, const QByteArray &contents)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, contents.constData(), size_t(contents.size())), ssize_t(contents.size()));
    ::close(fd);
}

// The press of a user on `row` of the message pane.
void press(int row)
{
    MessageOutput *pane = MessageOutput::self();
    pane->scrollToItem(pane->item(row));
    QTest::mousePress(pane->viewport(), Qt::LeftButton, {}, pane->visualItemRect(pane->item(row)).center());
}

// A line of the settings store as a text editor leaves it, under its own group: each
// character past ASCII escaped as the store writes a control character ("\\x" and four
// hex digits), which is how a value holding a byte in the program's own form (U+DC80 to
// U+DCFF) is read back.
QByteArray storeLine(const QString &key, const QStringList &values)
{
    const QString full = QDir::cleanPath(ravo::Settings::keyRoot() + key).mid(1);
    const qsizetype slash = full.indexOf('/');
    QByteArray line = "[" + full.left(slash).toLatin1() + "]\n" + full.mid(slash + 1).replace('/', '\\').toLatin1() + "=";
    for (const QString &value : values) {
        if (value != values.first())
            line += ", ";
        for (const QChar c : value)
            line += c.unicode() < 0x80 ? QByteArray(1, char(c.unicode())) : QString::asprintf("\\x%04x", c.unicode()).toLatin1();
    }
    return line + "\n";
}

const QByteArray lookAlike = "\xef\xbf\xbd";

// What happened to the files since the last look: listing the folders (the console's
// interpreter, started in one of them, lists it as it imports) is no use of the files.
QByteArray filesTouched(FolderWatch &watch)
{
    QByteArrayList seen = watch.events();
    seen.removeIf([](const QByteArray &event) { return event == "open in\xff" || event == "open in" + lookAlike; });
    return seen.join(", ");
}

} // namespace

class TestNamesNotUtf8 : public QObject
{
    Q_OBJECT
    QByteArray root;

    QString rootPath() const { return QFile::decodeName(root); }

    // The arguments as main hands them over, the program first.
    static void commandLine(QByteArrayList arguments)
    {
        QList<char *> pointers;
        for (QByteArray &argument : arguments)
            pointers.append(argument.data());
        ravo::Startup::keepArguments(int(pointers.size()), pointers.data());
    }

private Q_SLOTS:
    void initTestCase()
    {
        root = QFile::encodeName(NbTest::homeDir()) + "/names";
        QCOMPARE(::mkdir(root.constData(), 0755), 0);
        for (const QByteArray &odd : {QByteArray("\xff"), lookAlike}) {
            const bool real = odd == "\xff";
            make(root + "/bad" + odd + ".py", real ? "odd = 1\n" : "lookalike = 2\n");
            make(root + "/p" + odd + ".pro", real ? "<!DOCTYPE odd>\n" : "<!DOCTYPE lookalike>\n");
            QCOMPARE(::mkdir((root + "/in" + odd).constData(), 0755), 0);
            make(root + "/in" + odd + "/a.py", real ? "odd = 1\n" : "lookalike = 2\n");
            // A program that would tell it ran.
            make(root + "/py" + odd, "#!/bin/sh\necho LOOKALIKE_RAN\n");
            QCOMPARE(::chmod((root + "/py" + odd).constData(), 0755), 0);
        }
        // Links whose own names are plain: to the file, to a file in the folder so named,
        // to that folder, to the project.
        QCOMPARE(::symlink("bad\xff.py", (root + "/link.py").constData()), 0);
        QCOMPARE(::symlink("in\xff/a.py", (root + "/inlink.py").constData()), 0);
        QCOMPARE(::symlink("in\xff", (root + "/dirlink").constData()), 0);
        QCOMPARE(::symlink("p\xff.pro", (root + "/link.pro").constData()), 0);
        make(QFile::encodeName(NbTest::homeDir()) + "/form.ui", "<ui version=\"4.0\"><class>Form</class><widget class=\"QWidget\" name=\"Form\"/></ui>\n");
    }

    void cleanupTestCase()
    {
        // The toolkit's removal leaves the names it cannot decode.
        ::nftw(root.constData(), [](const char *path, const struct stat *, int, FTW *) { return ::remove(path); }, 16,
               FTW_DEPTH | FTW_PHYS);
    }

    void cleanup()
    {
        QVERIFY(QDir::setCurrent(NbTest::homeDir()));
        ravo::Startup::keepArguments(0, nullptr);
    }

    void everyRoadRefusesTheName_data()
    {
        QTest::addColumn<QString>("road");
        // The name as the box shows it, relative to the folder of the files.
        QTest::addColumn<QString>("shown");
        // For a look-alike, the name beside it that the box says would be taken for it.
        QTest::addColumn<QString>("takenFor");
        for (const char *road : {"command line", "command line, relative", "command line, project"})
            QTest::newRow(road) << road << (QByteArray(road).endsWith("project") ? "p\\xFF.pro" : "bad\\xFF.py") << "";
        QTest::newRow("command line, in a folder so named") << "command line, in a folder" << "in\\xFF/a.py" << "";
        QTest::newRow("search in files, header row") << "search header" << "bad\\xFF.py" << "";
        QTest::newRow("search in files, match row") << "search match" << "bad\\xFF.py" << "";
        QTest::newRow("traceback in a program's output") << "traceback" << "bad\\xFF.py" << "";
        QTest::newRow("debugged program's place") << "debugger" << "bad\\xFF.py" << "";
        QTest::newRow("recent file") << "recent file" << "bad\\xFF.py" << "";
        QTest::newRow("recent project of the empty tree") << "recent project" << "p\\xFF.pro" << "";
        // The look-alike chosen by its own name: the box names it, and the name beside
        // it that would be taken for it.
        QTest::newRow("command line, the look-alike") << "command line, look-alike" << "bad\uFFFD.py" << "bad\\xFF.py";
        QTest::newRow("search in files, the look-alike's row") << "search look-alike" << "bad\uFFFD.py"
                                                              << "bad\\xFF.py";
        // A file dialog lists the name under its look-alike's path, and gives that path
        // for the row of either.
        QTest::newRow("File > Open") << "open dialog" << "bad\uFFFD.py" << "bad\\xFF.py";
        QTest::newRow("Project > Open project") << "project dialog" << "p\uFFFD.pro" << "p\\xFF.pro";
        QTest::newRow("Save As over it") << "save as dialog" << "bad\uFFFD.py" << "bad\\xFF.py";
        QTest::newRow("File > Open, in a folder so named") << "open dialog, in a folder" << "in\uFFFD/a.py"
                                                          << "in\\xFF/a.py";
    }

    void everyRoadRefusesTheName()
    {
        QFETCH(QString, road);
        QFETCH(QString, shown);
        QFETCH(QString, takenFor);
        FolderWatch watch({root, root + "/in\xff", root + "/in" + lookAlike});
        QVERIFY(watch.watching());
        if (road == "command line")
            commandLine({"nimbrel", root + "/bad\xff.py"});
        else if (road == "command line, project")
            commandLine({"nimbrel", root + "/p\xff.pro"});
        else if (road == "command line, look-alike")
            commandLine({"nimbrel", root + "/bad" + lookAlike + ".py"});
        else if (road == "command line, relative")
            commandLine({"nimbrel", "names/bad\xff.py"});
        else if (road == "command line, in a folder")
            commandLine({"nimbrel", "a.py"});
        // Started in the folder whose name is no UTF-8, which the toolkit's own current
        // path gives as its look-alike.
        if (road == "command line, in a folder")
            QCOMPARE(::chdir((root + "/in\xff").constData()), 0);

        ModalAnswers modal;
        modal.install();
        auto shell = std::make_unique<ravo::Shell>(nullptr, "ravo::Shell");
        shell->show();
        QVERIFY(QTest::qWaitForWindowExposed(shell.get()));
        MessageOutput *pane = MessageOutput::self();

        // A path that keeps the odd byte as Python writes it, and as the settings may
        // hold it: U+DC80 to U+DCFF for the bytes 0x80 to 0xFF.
        const QString escaped = rootPath() + "/bad" + QChar(char16_t(0xdcff)) + ".py";
        // The name as the search's header or the call stack shows it.
        QString shownThere;
        if (road.startsWith("search")) {
            ravo::SearchManager::self()->findInFiles();
            auto *dialog = shell->findChild<SearchInFiles *>();
            QVERIFY(dialog);
            dialog->comboDirectory->setEditText(rootPath());
            dialog->comboPattern->setEditText("bad*.py");
            dialog->comboSearch->setEditText(road == "search look-alike" ? "lookalike" : "odd");
            dialog->buttonSearch->click();
            dialog->hide();
            // The search read the file; what follows must not.
            watch.events();
            // The header, the match and the search's summary.
            QCOMPARE(pane->count(), 3);
            shownThere = pane->item(0)->text();
            press(road == "search header" ? 0 : 1);
        } else if (road == "traceback") {
            QObject program;
            QStringList requests;
            ravo::ChildStreams *streams = ravo::ChildStreams::of(&program);
            pane->showMessage(streams->standardError("Traceback (most recent call last):\n  File \"" + root
                                                         + "/bad\xff.py\", line 1, in <module>\nNameError: odd\n",
                                                     &requests),
                              streams->name(QProcess::StandardError));
            QCOMPARE(pane->item(1)->text().left(7), QString("  File "));
            press(1);
        } else if (road == "debugger") {
            QList<NBStackTrace> trace(1);
            // The debugger script writes the name as repr() does.
            trace[0].file = ravo::parsePyList("['" + rootPath() + "/bad\\udcff.py']").value(0);
            trace[0].line = 1;
            QCOMPARE(trace[0].file, escaped);
            // The stop a step command of a run waits for.
            ravo::NBDebugManager::self()->setDebugging(true);
            ravo::NBDebugManager::self()->setExecuting(true);
            Q_EMIT ravo::NBPythonManager::self()->programLine(trace);
            shownThere = ravo::NBDebugManager::self()->frameStack()->item(0)->text();
        } else if (road == "recent file") {
            ravo::RecentFiles *recent = ravo::RecentFiles::self();
            recent->addRecent(escaped);
            recent->updateRecentMenu();
            QVERIFY(!recent->recentFilesMenu()->actions().isEmpty());
            recent->recentFilesMenu()->actions().first()->trigger();
        } else if (road == "recent project") {
            ravo::Project::self()->load(rootPath() + "/p" + QChar(char16_t(0xdcff)) + ".pro");
        } else if (road.endsWith("dialog") || road.endsWith("dialog, in a folder")) {
            const QByteArray picked = road.endsWith("in a folder") ? "/in\xff/a.py"
                                      : road == "project dialog" ? "/p\xff.pro"
                                                                 : "/bad\xff.py";
            Utils::FileDialogAnswer answer;
            answer.files = QStringList(QFile::decodeName(root + picked));
            modal.dialogAnswers.append(answer);
            if (road == "project dialog") {
                ravo::Project::self()->load();
            } else if (road == "save as dialog") {
                ravo::Editors::self()->currentEditor()->setText("typed = 1\n");
                ravo::Editors::self()->saveAs();
            } else {
                ravo::Editors::self()->open();
            }
            QCOMPARE(modal.dialogs.size(), 1);
        }
        QCoreApplication::processEvents();

        QCOMPARE(filesTouched(watch), QByteArray());
        for (const ravo::Editor *editor : ravo::Editors::self()->editors())
            QVERIFY2(editor->fileName().isEmpty(), qPrintable(editor->fileName()));
        QVERIFY(!ravo::Project::self()->isOpen());
        if (road.startsWith("search"))
            QCOMPARE(shownThere, " " + rootPath() + "/" + shown + " ");
        if (road == "debugger") {
            // Passed over without a box, as a place that is no readable file is, at
            // each step: the call stack names it.
            QVERIFY2(shownThere.endsWith(" at " + rootPath() + "/bad\\xFF.py:1"), qPrintable(shownThere));
            QCOMPARE(modal.boxes.size(), 0);
            return;
        }
        QCOMPARE(modal.boxes.size(), 1);
        QCOMPARE(modal.boxes.first().caption, QString("Files"));
        const QString why = takenFor.isEmpty() ? "its&nbsp;name&nbsp;is&nbsp;not&nbsp;UTF-8"
                                               : "<b>'" + rootPath() + "/" + takenFor
                                                     + "'</b>&nbsp;beside&nbsp;it&nbsp;would&nbsp;be&nbsp;taken&nbsp;for&nbsp;it";
        QVERIFY2(modal.boxes.first().text.startsWith("Can't&nbsp;use&nbsp;<b>'" + rootPath() + "/" + shown + "'</b>:<br>" + why),
                 qPrintable(modal.boxes.first().text));
    }

    // A program run from the IDE writes a name as its bytes: the row of a traceback from
    // a file in a folder whose name is no UTF-8 names that file, and a press on it is
    // refused in the box that names it.
    void aRunsTracebackRowReachesTheBox()
    {
        const QByteArray folder = root + "/run\xff";
        QCOMPARE(::mkdir(folder.constData(), 0755), 0);
        make(folder + "/boomx.py", "def boom():\n    return 1 / 0\n");
        const QByteArray program = QFile::encodeName(NbTest::homeDir()) + "/runner.py";
        make(program, "import os, sys\nsys.path.insert(0, os.fsdecode(b'" + root + "/run\\xff'))\nimport boomx\nboomx.boom()\n");
        ravo::Settings::writeEntry("/paths/python", "/usr/bin/python3");
        ModalAnswers modal;
        modal.install();
        auto shell = std::make_unique<ravo::Shell>(nullptr, "ravo::Shell");
        shell->show();
        QVERIFY(QTest::qWaitForWindowExposed(shell.get()));
        ravo::Editors::self()->open(QFile::decodeName(program));
        ravo::NBPart::self()->runPyEditorFile();
        MessageOutput *pane = MessageOutput::self();
        const auto rowOf = [pane](const QString &text) {
            for (int row = 0; row < pane->count(); ++row) {
                if (pane->item(row)->text().contains(text))
                    return row;
            }
            return -1;
        };
        QTRY_VERIFY_WITH_TIMEOUT(rowOf("ZeroDivisionError") >= 0, 30000);
        QVERIFY(modal.boxes.isEmpty());
        press(rowOf("boomx.py\""));
        QCoreApplication::processEvents();
        QCOMPARE(modal.boxes.size(), 1);
        QVERIFY2(modal.boxes.first().text.startsWith("Can't&nbsp;use&nbsp;<b>'" + rootPath()
                                                     + "/run\\xFF/boomx.py'</b>:<br>its&nbsp;name&nbsp;is&nbsp;not"),
                 qPrintable(modal.boxes.first().text));
        ravo::Settings::removeEntry("/paths/python");
    }

    // Each road, by each spelling of the name, to the file whose name is no UTF-8 or
    // through a link to it, is refused in the box; neither that file nor its look-alike
    // is opened, written, renamed or run, and the settings keep no look-alike of it.
    void everySpellingOnTheCommandLineIsRefused_data() { addRoads(CommandLine); }
    void everySpellingOnTheCommandLineIsRefused() { refusedOnTheRoad(); }
    void everyLinkOnTheCommandLineIsRefused_data() { addRoads(CommandLineLink); }
    void everyLinkOnTheCommandLineIsRefused() { refusedOnTheRoad(); }
    void everySpellingOfTheOtherRoadsIsRefused_data() { addRoads(Other); }
    void everySpellingOfTheOtherRoadsIsRefused() { refusedOnTheRoad(); }

private:
    // `name` (below the folder of the files) as `spelling` spells it: its whole path,
    // from that folder ("./"), with a doubled or a "." separator, or through a folder and
    // ".." out of it again.
    QByteArray spelled(const QByteArray &name, const QString &spelling) const
    {
        if (spelling == "./")
            return "./" + name;
        if (spelling == "//")
            return root + "//" + name;
        if (spelling == "/./")
            return root + "/./" + name;
        if (spelling == "../")
            return root + "/in\xff/../" + name;
        return root + "/" + name;
    }

    // The rows of the names on the command line, of the links there, or of all the
    // other roads.
    enum Roads { CommandLine, CommandLineLink, Other };
    static void addRoads(Roads roads)
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("spelling");
        const QStringList all = {"canonical", "./", "//", "/./", "../"};
        const struct
        {
            const char *road;
            QByteArray name;
            QStringList spellings;
        } rows[] = {
            {"command line", "bad\xff.py", all},
            {"command line", "in\xff/a.py", all},
            {"command line", "p\xff.pro", all},
            {"command line", "link.py", all},
            {"command line", "inlink.py", all},
            {"command line", "dirlink/a.py", all},
            {"command line", "link.pro", all},
            {"started in the folder", "a.py", {"./"}},
            {"settings, interpreter", "py\xff", all},
            {"settings, pyuic", "py\xff", {"canonical", "//"}},
            {"recent file", "bad\xff.py", {"canonical", "/./"}},
            {"recent file", "link.py", {"canonical"}},
            {"recent project", "p\xff.pro", {"canonical", "/./"}},
            {"recent project", "link.pro", {"canonical"}},
            {"File > Open", "bad\xff.py", {"//", "/./", "../"}},
            {"File > Open", "link.py", {"canonical"}},
            {"traceback", "bad\xff.py", {"//", "/./", "../"}},
            {"traceback", "link.py", {"canonical"}},
        };
        for (const auto &row : rows) {
            const bool fromCommandLine = QByteArray(row.road).startsWith("command line") || QByteArray(row.road).startsWith("started");
            const bool link = row.name.contains("link");
            const Roads group = !fromCommandLine ? Other : link ? CommandLineLink : CommandLine;
            for (const QString &spelling : group == roads ? row.spellings : QStringList())
                QTest::addRow("%s: %s, %s", row.road, qPrintable(ravo::SystemName::shownBytes(row.name)), qPrintable(spelling))
                    << row.road << row.name << spelling;
        }
    }

    void refusedOnTheRoad()
    {
        QFETCH(QString, road);
        QFETCH(QByteArray, name);
        QFETCH(QString, spelling);
        QVERIFY(QDir::setCurrent(rootPath()));
        const QByteArray path = spelled(name, spelling);
        // The path as a setting or the program's own lists keep it: each odd byte as
        // U+DC80 to U+DCFF.
        const QString kept = ravo::SystemName::pathOf(path);
        const QString store = ravo::Settings::self()->fileName();
        ravo::Settings::flush();
        QFile::remove(store);
        QByteArray stored;
        if (road == "settings, interpreter")
            stored = storeLine("/paths/python", {kept});
        else if (road == "settings, pyuic")
            stored = storeLine("/paths/pyuic", {kept});
        else if (road == "recent file")
            stored = storeLine("/recent/files", {kept, rootPath() + "/kept.py"});
        else if (road == "recent project")
            stored = storeLine("/project/recent", {kept, rootPath() + "/kept.pro"})
                + storeLine("/project/recentNames", {"odd", "kept"});
        QDir().mkpath(QFileInfo(store).path());
        make(QFile::encodeName(store), stored);
        if (road == "command line")
            commandLine({"nimbrel", path});
        else if (road == "started in the folder")
            commandLine({"nimbrel", "./a.py"});
        if (road == "started in the folder")
            QCOMPARE(::chdir((root + "/in\xff").constData()), 0);

        FolderWatch watch({root, root + "/in\xff", root + "/in" + lookAlike});
        QVERIFY(watch.watching());
        ModalAnswers modal;
        modal.install();
        auto shell = std::make_unique<ravo::Shell>(nullptr, "ravo::Shell");
        shell->show();
        QVERIFY(QTest::qWaitForWindowExposed(shell.get()));
        if (road == "settings, interpreter") {
            // A run of a file: the interpreter of the settings again.
            const QString script = NbTest::homeDir() + "/plain.py";
            make(QFile::encodeName(script), "x = 1\n");
            ravo::Editors::self()->open(script);
            ravo::NBPart::self()->runPyEditorFile();
        } else if (road == "settings, pyuic") {
            ravo::NBPart::self()->runPyuic(NbTest::homeDir() + "/form.ui", QString());
        } else if (road.startsWith("recent")) {
            ravo::RecentFiles *recent = ravo::RecentFiles::self();
            QMenu *menu = road == "recent file" ? recent->recentFilesMenu() : recent->recentProjectsMenu();
            recent->updateRecentMenu();
            QVERIFY(!menu->actions().isEmpty());
            menu->actions().first()->trigger();
        } else if (road == "File > Open") {
            Utils::FileDialogAnswer answer;
            // The dialog's path of the name: its look-alike's.
            answer.files = QStringList(QFile::decodeName(path));
            modal.dialogAnswers.append(answer);
            ravo::Editors::self()->open();
        } else if (road == "traceback") {
            QObject program;
            QStringList requests;
            ravo::ChildStreams *streams = ravo::ChildStreams::of(&program);
            MessageOutput *pane = MessageOutput::self();
            pane->showMessage(streams->standardError("Traceback (most recent call last):\n  File \"" + path
                                                         + "\", line 1, in <module>\nNameError: odd\n",
                                                     &requests),
                              streams->name(QProcess::StandardError));
            press(1);
        }
        QCoreApplication::processEvents();
        const auto touched = [&watch] { return filesTouched(watch); };
        const QByteArray seenInRun = touched();
        const QList<Utils::MessageBoxRequest> boxes = modal.boxes;
        // Quit, and the settings written back.
        shell.reset();
        QCoreApplication::processEvents();

        QCOMPARE(seenInRun, QByteArray());
        QCOMPARE(touched(), QByteArray());
        QVERIFY(!boxes.isEmpty());
        for (const Utils::MessageBoxRequest &box : boxes) {
            QCOMPARE(box.caption, QString("Files"));
            QVERIFY2(box.text.contains("Can't&nbsp;use&nbsp;<b>'") && box.text.contains("\\xFF"), qPrintable(box.text));
        }
        // What the settings hold now names no look-alike, and the next start finds no
        // entry of that file but the plain one kept beside it.
        QFile written(store);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY2(!written.readAll().contains(lookAlike), qPrintable(store));
        if (road.startsWith("recent")) {
            ravo::Settings::flush();
            const QStringList files = ravo::Settings::readListEntry("/recent/files");
            const QStringList projects = ravo::Settings::readListEntry("/project/recent");
            for (const QString &entry : files + projects)
                QVERIFY2(!entry.contains(QChar::ReplacementCharacter), qPrintable(entry));
            if (road == "recent file" && name.contains('\xff'))
                QCOMPARE(files, QStringList(rootPath() + "/kept.py"));
            if (road == "recent project" && name.contains('\xff')) {
                QCOMPARE(projects, QStringList(rootPath() + "/kept.pro"));
                QCOMPARE(ravo::Settings::readListEntry("/project/recentNames"), QStringList("kept"));
            }
        }
    }
};

NB_TEST_MAIN(TestNamesNotUtf8)
#include "tst_namesnotutf8.moc"
