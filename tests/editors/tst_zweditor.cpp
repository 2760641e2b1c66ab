// The text editor over the widget library: its widget and shared manager, files with
// their errors, the question about files changed on disk, line marks and markers, and
// the "/zweditor/" options it applies.

#include "tests/common/shownview.h"
#include "tests/common/anotherprogram.h"
#include "tests/common/cachefolder.h"
#include "tests/common/fonts.h"
#include "tests/common/keptcopy.h"
#include "tests/common/testmain.h"
#include "tests/common/whiletheloopturns.h"
#include "tests/editors/editorhelpers.h"
#include "tests/editors/modalanswers.h"

#include "editors/editors.h"
#include "base/filewriting.h"
#include "base/keptcopies.h"
#include "base/wholefileread.h"
#include "editors/zweditor.h"
#include "editors/zweditorfactory.h"
#include "base/settings.h"
#include "shell/shell.h"
#include "zwwidgets/indicatormargin.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditor.h"
#include "zwwidgets/texteditorfile.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textline.h"
#include "zwwidgets/textview.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

using EditorsTest::readFile;
using NbTest::whileTheLoopTurns;
using EditorsTest::widgetOf;
using ravo::Editors;
using ravo::Settings;
using ravo::ZWEditor;
using zwwidgets::TextEditor;
using zwwidgets::TextEditorManager;

namespace {
const QString reloadQuestion =
    QStringLiteral("The file\n%1\nwas changed outside of the editor! Would you like to reloadit?");
const QString overwriteQuestion =
    QStringLiteral("The file\n%1\nwas changed outside of the editor! Would you like to overwrite it?");
// The same question once a save found the change, with what it found.
const QString foundQuestion =
    QStringLiteral("The file\n%1\nwas changed outside of the editor!\n%2\nWould you like to overwrite it?");

TextEditorManager *managerOf(ZWEditor *editor)
{
    return widgetOf(editor)->manager();
}

// What the process has read from files so far.
qint64 bytesReadByProcess()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/io");
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    qFatal("no rchar in /proc/self/io");
}

// What the process holds: its resident size in the system's pages, which the trim after
// a close brings down; under the address sanitizer, whose allocator keeps what is freed
// in quarantine, the bytes allocated and not yet freed.
qint64 heldBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : 0;
#endif
}

// When another program changes a file the editor reads.
enum ChangeTime { DuringRead, DuringEveryRead, AfterRead };

QList<int> coloredLines(ZWEditor *editor)
{
    QList<int> lines;
    zwwidgets::TextDocument *document = widgetOf(editor)->document();
    for (int i = 0; i <= document->lastLine(); ++i) {
        if (document->line(i)->backgroundColor().isValid())
            lines.append(i);
    }
    return lines;
}
} // namespace

class TestZWEditor : public QObject
{
    Q_OBJECT

    QTemporaryDir *dir = nullptr;
    ModalAnswers modal;
    QList<ZWEditor *> made;
    // Each outside write gets a later time than the one before.
    int outsideWrites = 0;

    QString path(const QString &name) const { return dir->filePath(name); }

    QString makeFile(const QString &name, const QString &text) { return makeBytes(name, text.toUtf8()); }

    QString makeBytes(const QString &name, const QByteArray &bytes)
    {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write a fixture");
        file.write(bytes);
        return file.fileName();
    }

    QByteArray readBytes(const QString &name)
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }

    // Someone else writes the file: its time is later than any read or write before.
    void writeOutside(const QString &file, const QString &text)
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.flush())
            qFatal("cannot write a fixture");
        out.setFileTime(QDateTime::currentDateTime().addSecs(60 * ++outsideWrites),
                        QFileDevice::FileModificationTime);
    }

    ZWEditor *newEditor()
    {
        auto *editor = new ZWEditor(nullptr, "ZWEditor");
        made.append(editor);
        return editor;
    }

    // A shown editor with the keyboard focus, as the file check needs it.
    ZWEditor *focusedEditor()
    {
        ZWEditor *editor = newEditor();
        editor->resize(400, 300);
        editor->show();
        editor->activateWindow();
        if (!QTest::qWaitForWindowActive(editor))
            qFatal("no active window");
        editor->setFocus();
        return editor;
    }

    void fileCheck(ZWEditor *editor) { QMetaObject::invokeMethod(editor, "updateFileInfo"); }

private Q_SLOTS:
    void initTestCase() { modal.install(); }

    void init()
    {
        modal.clear();
        dir = new QTemporaryDir;
    }

    void cleanup()
    {
        ravo::FileReadPause::setHook({});
        qDeleteAll(made);
        made.clear();
        delete dir;
        Settings::self()->remove(QString());
        ZWEditor::applySettings();
        QCOMPARE(modal.boxAnswers, QList<int>());
    }

    void factoryMakesNamedEditors()
    {
        ravo::ZWEditorFactory factory;
        QCOMPARE(factory.name(), QString("ZWEditor"));
        QWidget parent;
        ravo::Editor *editor = factory.create(&parent);
        QVERIFY(qobject_cast<ZWEditor *>(editor));
        QCOMPARE(editor->parentWidget(), &parent);
        QCOMPARE(editor->objectName(), QString("ZWEditor"));
    }

    // Every editor holds one widget on its own document, filling it, and registered
    // with the one manager all editors share; the catalogue's words came in once.
    void editorsShareOneManager()
    {
        ZWEditor *first = newEditor();
        ZWEditor *second = newEditor();
        TextEditor *widget = widgetOf(first);
        QCOMPARE(widget->parentWidget(), first);
        QVERIFY(widget->objectName().isEmpty());
        QCOMPARE(first->focusProxy(), widget->view());
        auto *layout = qobject_cast<QGridLayout *>(first->layout());
        QVERIFY(layout);
        QCOMPARE(layout->contentsMargins(), QMargins());
        QCOMPARE(layout->spacing(), 0);
        QCOMPARE(layout->itemAtPosition(0, 0)->widget(), widget);

        TextEditorManager *manager = managerOf(first);
        QCOMPARE(managerOf(second), manager);
        QVERIFY(widgetOf(second)->document() != widget->document());
        QVERIFY(manager->editors().contains(widget));
        QVERIFY(manager->documents().contains(widget->document()));
        QCOMPARE(manager->completionWords().keys(), (QList<int>{2, 5}));

        // Without a file name there is no highlighting.
        QCOMPARE(widget->highlightName(), QString("NoHighlight"));
    }

    void loadReadsTheFileAndTakesItsName()
    {
        const QString file = makeFile("a.py", "import os\n    x = 1");
        ZWEditor *editor = newEditor();
        QSignalSpy named(editor, &ZWEditor::filenameChanged);
        QSignalSpy loaded(editor, &ZWEditor::fileLoaded);

        QVERIFY(QDir::setCurrent(dir->path()));
        QVERIFY(editor->load("a.py"));
        QCOMPARE(editor->fileName(), file);
        QCOMPARE(named.count(), 1);
        QCOMPARE(named.at(0).at(0).toString(), file);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(editor->text(), QString("import os\n    x = 1"));
        QCOMPARE(editor->textLine(1), QString("    x = 1"));
        QVERIFY(!editor->isModified());
        QVERIFY(!editor->fileChangedOnDisk());
        QCOMPARE(widgetOf(editor)->highlightName(), QString("Python"));
        QVERIFY(modal.boxes.isEmpty());
    }

    // Closing many editors gives their memory back to the system, not only to the
    // allocator: the process shrinks back towards its size before they were opened.
    void closedEditorsGiveTheirMemoryBack()
    {
#if !defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
        QSKIP("the allocator's own figures are needed");
#endif
        QString text;
        for (int i = 0; i < 2000; ++i)
            text += QStringLiteral("class Widget%1(QWidget):\n    def method(self, value=%1):\n        return value\n").arg(i);
        auto *shell = new ravo::Shell(nullptr, "ravo::Shell");
        shell->show();
        QVERIFY(QTest::qWaitForWindowExposed(shell));
        const qint64 before = heldBytes();
        for (int i = 0; i < 100; ++i)
            Editors::self()->open(makeFile(QStringLiteral("f%1.py").arg(i), text));
        QTest::qWait(0);
        const qint64 open = heldBytes();
        QVERIFY2(open - before > 40 << 20, "the editors should take some memory");
        QVERIFY(Editors::self()->closeAll());
        QTRY_VERIFY_WITH_TIMEOUT(heldBytes() - before < (open - before) / 3, 10000);
        delete shell;
    }

    void loadOfNoReadableFileShowsTheErrorBox_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("relative");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing.py" << false << "No such file or directory";
        QTest::newRow("folder") << "folder" << false << "Is a directory";
        QTest::newRow("missing, relative") << "missing.py" << true << "No such file or directory";
    }

    // The message names the absolute path, also for a relative one.
    void loadOfNoReadableFileShowsTheErrorBox()
    {
        QFETCH(QString, name);
        QFETCH(bool, relative);
        QFETCH(QString, reason);
        QVERIFY(QDir(dir->path()).mkdir("folder"));
        ZWEditor *editor = newEditor();
        editor->setText("kept");
        QSignalSpy named(editor, &ZWEditor::filenameChanged);

        QVERIFY(QDir::setCurrent(dir->path()));
        QVERIFY(!editor->load(relative ? name : path(name)));
        QCOMPARE(modal.boxes.size(), 1);
        const Utils::MessageBoxRequest &box = modal.boxes.at(0);
        QCOMPARE(box.kind, Utils::MessageBoxRequest::Critical);
        QCOMPARE(box.caption, QString("Error"));
        QCOMPARE(box.text, "Can not open file\n" + path(name) + "\n" + reason + "\n");
        QCOMPARE(box.buttonTexts, QStringList{"Ok"});
        QCOMPARE(editor->text(), QString("kept"));
        QVERIFY(editor->fileName().isEmpty());
        QCOMPARE(named.count(), 0);
    }

    // Files the editor shows otherwise than they are stored: a warning once they are open.
    void loadWarnsAboutBinaryAndUtf16Files_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("warning");
        const QString binary = QStringLiteral(
            "The file\n%1\nlooks like a binary file: it holds NUL bytes.\nEditing and saving it may damage it.");
        const QString utf16 = QStringLiteral("The file\n%1\nis encoded in UTF-16.\nIt is saved in UTF-16 again.");
        const QString utf16Pattern =
            QStringLiteral("The file\n%1\nlooks like UTF-16 without a byte order mark and is read as such.\n"
                           "It is saved the same way again.");
        QTest::newRow("text") << QByteArray("x = 1\n") << QString();
        QTest::newRow("Latin-1") << QByteArray("caf\xe9\n") << QString();
        QTest::newRow("NUL bytes") << QByteArray("\x7f" "ELF\0\0\0\1\0", 9) << binary;
        QTest::newRow("NUL beyond the first 64 KiB") << QByteArray(70000, 'x') + QByteArray(1, '\0') << binary;
        QTest::newRow("odd size, UTF-16 pattern") << QByteArray("x\0=\0" "1\0\n", 7) << binary;
        QTest::newRow("UTF-16LE mark") << QByteArray("\xff\xfex\0\n\0", 6) << utf16;
        QTest::newRow("UTF-16BE mark") << QByteArray("\xfe\xff\0x\0\n", 6) << utf16;
        QTest::newRow("UTF-16LE pattern") << QByteArray("x\0=\0" "1\0\n\0", 8) << utf16Pattern;
    }

    void loadWarnsAboutBinaryAndUtf16Files()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, warning);
        const QString file = makeBytes("data.py", bytes);
        ZWEditor *editor = newEditor();
        QVERIFY(editor->load(file));
        if (warning.isEmpty()) {
            QVERIFY(modal.boxes.isEmpty());
            return;
        }
        QCOMPARE(modal.boxes.size(), 1);
        const Utils::MessageBoxRequest &box = modal.boxes.at(0);
        QCOMPARE(box.kind, Utils::MessageBoxRequest::Warning);
        QCOMPARE(box.caption, QString("Warning"));
        QCOMPARE(box.text, warning.arg(file));
        QCOMPARE(box.buttonCodes, QList<int>{QMessageBox::Ok});
    }

    // A large binary file is told of before it is read whole; after the answer it opens.
    void largeBinaryFileWarnsBeforeItIsRead()
    {
        const qint64 size = 16 * 1024 * 1024;
        QByteArray bytes(size, 'x');
        bytes[4] = '\0';
        const QString file = makeBytes("big.bin", bytes);
        bytes.clear();
        ZWEditor *editor = newEditor();
        qint64 readBeforeWarning = -1;
        const qint64 readAtStart = bytesReadByProcess();
        Utils::setMessageBoxHandler([&](const Utils::MessageBoxRequest &) {
            readBeforeWarning = bytesReadByProcess() - readAtStart;
            return int(QMessageBox::Ok);
        });
        const bool loaded = editor->load(file);
        modal.install();
        QVERIFY(loaded);
        QVERIFY(readBeforeWarning >= 0);
        QVERIFY2(readBeforeWarning < size / 4, qPrintable(QString::number(readBeforeWarning)));
        QCOMPARE(editor->textLine(0).size(), int(size));
    }

    // A binary file after its warning, and a long file, are read on a thread, the
    // window's loop turning: a call queued before the open runs while it is read. The
    // text is the one read in place; a shorter file is read at once.
    void fileIsReadWhileTheLoopTurns_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("binary");
        QTest::addColumn<bool>("onThread");
        QByteArray bytes;
        for (int i = 0; i < 70000; ++i)
            bytes += char(i * 7 % 256);
        QTest::newRow("binary") << bytes << true << true;
        // Long lines: what takes the time is their number.
        const QByteArray line("    value = compute(alpha, beta)  # note \xc3\xa9 " + QByteArray(86, 'c') + '\n');
        // A docstring over lines first; without a final line end, which the editor's
        // text() leaves out.
        const QByteArray text = "\"\"\"Doc line one.\nde\nmore text\n\"\"\"\n"
            + line.repeated(int(ZWEditor::ReadOnThread / line.size()) + 1) + "end";
        QTest::newRow("long text") << text << false << true;
        QTest::newRow("text a little shorter") << text.left(ZWEditor::ReadOnThread - 1) << false << false;
    }

    void fileIsReadWhileTheLoopTurns()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, binary);
        QFETCH(bool, onThread);
        const QString file = makeBytes(binary ? "data.bin" : "long.py", bytes);
        QString inPlace;
        zwwidgets::TextFileFormat format;
        QVERIFY(zwwidgets::readTextFile(file, &inPlace, &format));
        QCOMPARE(format.binary, binary);
        // A shown editor with a text of its own, which the window's loop repaints and
        // wraps while the file is read.
        ZWEditor *editor = newEditor();
        editor->resize(400, 300);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        QVERIFY(editor->load(makeBytes("short.py", "'''a\nb\n'''\nx = 1\n")));
        zwwidgets::TextEditor *widget = widgetOf(editor);
        bool reading = false;
        bool ranWhileReading = false;
        bool loaded = false;
        whileTheLoopTurns([&] {
            QMetaObject::invokeMethod(editor, [&] {
                ranWhileReading = reading;
                editor->setWrap(true);
                widget->view()->repaint();
            }, Qt::QueuedConnection);
            reading = true;
            loaded = editor->load(file);
            reading = false;
        });
        QVERIFY(loaded);
        QCOMPARE(ranWhileReading, onThread);
        QCOMPARE(modal.boxes.size(), binary ? 1 : 0);
        // Lines joined by "\n", the bytes' CRs among them.
        QCOMPARE(editor->text(), inPlace.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n'));
        NbTest::settle();
        // The lines shown and some more: all of them would take long under the sanitizers.
        QCOMPARE(NbTest::stylesFault(widget->document(), widget->view()->highlighting(), 200), QString());
        QCOMPARE(NbTest::pixelsFault(editor, widget->view()), QString());
    }

    // A file longer than the view opened at start, while the main window is hidden and
    // the editor's view has less room than a row: once shown, line 1 is at the top at
    // column 0, with wrap off, after wrap is switched off, and a cursor put further down
    // meanwhile is in sight.
    void firstLineShownOnceTheWindowShows_data()
    {
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<int>("cursorLine");
        QTest::newRow("wrap off") << false << 0;
        QTest::newRow("wrap switched off") << true << 0;
        QTest::newRow("cursor further down") << false << 150;
    }

    void firstLineShownOnceTheWindowShows()
    {
        QFETCH(bool, wrap);
        QFETCH(int, cursorLine);
        QFont font = NbTest::fixedPitchFont();
        NB_REQUIRE_FONT(font);
        font.setPointSize(14);
        QString text;
        for (int i = 1; i < 200; ++i)
            text += QStringLiteral("line_%1 = %1\n").arg(i);
        const QString file = makeFile("long.py", text);
        ravo::Shell shell(nullptr, "ravo::Shell");
        Settings::writeEntry("/zweditor/Font", font.toString());
        ZWEditor::applySettings();
        // The editor the file opens into, as the setting makes it.
        Editors::self()->currentEditor()->setWrap(wrap);
        Editors::self()->open(file);
        auto *editor = qobject_cast<ZWEditor *>(Editors::self()->currentEditor());
        zwwidgets::TextView *view = widgetOf(editor)->view();
        QVERIFY(view->height() < view->lineHeight());
        if (cursorLine > 0)
            editor->setCursorPosition(cursorLine, 4);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        QTRY_VERIFY(view->height() > 10 * view->lineHeight());
        if (wrap)
            editor->setWrap(false);
        QVERIFY(!editor->getWrap());
        if (cursorLine > 0) {
            const int y = view->pointAt(4, cursorLine).y() - view->yOffset();
            QVERIFY(y >= 0 && y + view->lineHeight() <= view->height());
        } else {
            QCOMPARE(QPoint(view->xOffset(), view->yOffset()), QPoint(0, 0));
            QCOMPARE(view->lineAt(view->yOffset()), 0);
        }
    }

    // A binary file named at start: its warning runs the event loop before the main
    // window shows, and once it shows, its caption names the file (also after editing
    // and saving), as it does for a text file.
    void captionNamesAFileOpenedBehindAWarning_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("binary") << QByteArray("\x7f" "ELF\0\0\0\1\0", 9);
        QTest::newRow("text") << QByteArray("x = 1\n");
    }

    void captionNamesAFileOpenedBehindAWarning()
    {
        QFETCH(QByteArray, bytes);
        const QString file = makeBytes("data.bin", bytes);
        ravo::Shell shell(nullptr, "ravo::Shell");
        Editors *editors = Editors::self();
        int boxes = 0;
        // The box as the program shows it: modal, with its own loop.
        Utils::setMessageBoxHandler([&](const Utils::MessageBoxRequest &request) {
            ++boxes;
            QMessageBox box(QMessageBox::Warning, request.caption, request.text, QMessageBox::Ok, &shell);
            QTimer::singleShot(0, &box, &QMessageBox::accept);
            box.exec();
            return int(QMessageBox::Ok);
        });
        editors->open(file);
        modal.install();
        QCOMPARE(boxes, bytes.contains('\0') ? 1 : 0);
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        const QString caption = QStringLiteral("Nimbrel - [data.bin]");
        QTRY_COMPARE(shell.windowTitle(), caption);
        auto *editor = qobject_cast<ZWEditor *>(editors->currentEditor());
        widgetOf(editor)->appendText(QStringLiteral("y"));
        QVERIFY(editor->save());
        QCOMPARE(shell.windowTitle(), caption);
    }

    // The editors closed from the loop while the binary file is read (a queued call, a
    // timer, as on quitting): the open ends on the editor let go of, which goes after it,
    // and none is left current.
    void editorsClosedWhileABinaryFileIsRead()
    {
        const QString file = makeBytes("data.bin", QByteArray("\x7f" "ELF\0\0\0\1\0", 9));
        ravo::Shell shell(nullptr, "ravo::Shell");
        Editors *editors = Editors::self();
        whileTheLoopTurns([&] {
            QMetaObject::invokeMethod(editors, [editors] { editors->closeAllUnasked(); }, Qt::QueuedConnection);
            editors->open(file);
        });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(editors->editors().isEmpty());
        QVERIFY(!editors->currentEditor());
    }

    // Latin-1 text that gained a character Latin-1 cannot hold is written as UTF-8 only
    // after "Yes"; after "No" nothing is written and the text stays modified.
    void textBeyondLatin1AsksBeforeUtf8_data()
    {
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("onDisk");
        QTest::newRow("save, yes") << false << int(QMessageBox::Yes) << QByteArray("caf\xc3\xa9 \xe2\x82\xac\r\n");
        QTest::newRow("save, no") << false << int(QMessageBox::No) << QByteArray("caf\xe9 \r\n");
        QTest::newRow("save as, yes") << true << int(QMessageBox::Yes)
                                      << QByteArray("caf\xc3\xa9 \xe2\x82\xac\r\n");
        QTest::newRow("save as, box closed") << true << -1 << QByteArray("caf\xe9 \r\n");
    }

    void textBeyondLatin1AsksBeforeUtf8()
    {
        QFETCH(bool, saveAs);
        QFETCH(int, answer);
        QFETCH(QByteArray, onDisk);
        const QString file = makeBytes("latin1.txt", "caf\xe9\r\n");
        ZWEditor *editor = newEditor();
        QVERIFY(editor->load(file));
        TextEditor *widget = widgetOf(editor);
        widget->appendText(QStringLiteral(" "));
        // Text Latin-1 holds is saved without a question.
        QVERIFY(editor->save());
        QVERIFY(modal.boxes.isEmpty());
        QCOMPARE(readBytes("latin1.txt"), QByteArray("caf\xe9 \r\n"));

        widget->appendText(QString::fromUtf8("€"));
        modal.boxAnswers = {answer};
        const bool saved = saveAs ? editor->saveAs(file) : editor->save();
        QCOMPARE(modal.boxes.size(), 1);
        const QString question = QStringLiteral("The file\n%1\nwas read as Latin-1, which cannot hold every character "
                                                "of the text now.\nWould you like to save it as UTF-8?");
        QCOMPARE(modal.boxes.at(0).text, question.arg(file));
        QCOMPARE(modal.boxes.at(0).buttonCodes, (QList<int>{QMessageBox::Yes, QMessageBox::No}));
        QCOMPARE(modal.boxes.at(0).defaultButton, 1); // Return writes nothing
        QCOMPARE(saved, answer == QMessageBox::Yes);
        QCOMPARE(editor->isModified(), !saved);
        QCOMPARE(editor->fileName(), file);
        QCOMPARE(readBytes("latin1.txt"), onDisk);
    }

    // Saved as UTF-8, a Latin-1 file's coding declaration in its first two lines says
    // so, and the cursor stays; a declaration further down is no declaration.
    void codingLineFollowsTheEncoding_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("first line") << QByteArray("# -*- coding: latin-1 -*-\n")
                                    << QByteArray("# -*- coding: utf-8 -*-\n");
        QTest::newRow("second line, vim's form")
            << QByteArray("#!/usr/bin/python3\n# vim: set fileencoding=iso-8859-1 :\n")
            << QByteArray("#!/usr/bin/python3\n# vim: set fileencoding=utf-8 :\n");
        QTest::newRow("third line") << QByteArray("\n\n# coding: latin-1\n") << QByteArray("\n\n# coding: latin-1\n");
        QTest::newRow("utf-8 already") << QByteArray("# coding=UTF_8\n") << QByteArray("# coding=UTF_8\n");
    }
    void codingLineFollowsTheEncoding()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, saved);
        const QString file = makeBytes("coded.py", head + "x = 'caf\xe9'\n");
        ZWEditor *editor = newEditor();
        QVERIFY(editor->load(file));
        TextEditor *widget = widgetOf(editor);
        widget->appendText(QString::fromUtf8("€"));
        const int line = widget->cursorLine();
        const int column = widget->cursorColumn();
        modal.boxAnswers = {QMessageBox::Yes};
        QVERIFY(editor->save());
        QCOMPARE(readBytes("coded.py").left(saved.size()), saved);
        QVERIFY(readBytes("coded.py").contains("x = 'caf\xc3\xa9'"));
        QCOMPARE(widget->cursorLine(), line);
        QCOMPARE(widget->cursorColumn(), column);
    }

    // An undo that brings the Latin-1 line back after the change to UTF-8: the next
    // save writes Latin-1 again when the text fits it, and asks again when it does not.
    void undoneCodingLineIsFollowed_data()
    {
        QTest::addColumn<int>("undos");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("onDisk");
        const QByteArray utf8 = "# -*- coding: utf-8 -*-\nx = 'caf\xc3\xa9'\xe2\x82\xac\n";
        QTest::newRow("line undone, yes") << 1 << int(QMessageBox::Yes) << utf8;
        QTest::newRow("line undone, no") << 1 << int(QMessageBox::No) << utf8;
        QTest::newRow("line and character undone") << 2 << -1
                                                   << QByteArray("# -*- coding: latin-1 -*-\nx = 'caf\xe9'\n");
    }
    void undoneCodingLineIsFollowed()
    {
        QFETCH(int, undos);
        QFETCH(int, answer);
        QFETCH(QByteArray, onDisk);
        const QString file = makeBytes("undone.py", "# -*- coding: latin-1 -*-\nx = 'caf\xe9'\n");
        ZWEditor *editor = newEditor();
        QVERIFY(editor->load(file));
        widgetOf(editor)->appendText(QString::fromUtf8("€"));
        modal.boxAnswers = {QMessageBox::Yes};
        QVERIFY(editor->save());
        QCOMPARE(modal.boxes.size(), 1);
        for (int i = 0; i < undos; ++i)
            editor->undo();
        modal.clear();
        if (answer >= 0)
            modal.boxAnswers = {answer};
        QCOMPARE(editor->save(), answer != QMessageBox::No);
        QCOMPARE(readBytes("undone.py"), onDisk);
        QCOMPARE(editor->isModified(), answer == QMessageBox::No);
        if (answer < 0) {
            QVERIFY(modal.boxes.isEmpty());
            return;
        }
        QCOMPARE(modal.boxes.size(), 1);
        QCOMPARE(modal.boxes.at(0).text, "The coding line of the file\n" + file
                                             + "\ndeclares Latin-1, which cannot hold every character of the text "
                                               "now.\nWould you like to save it as UTF-8?");
        QCOMPARE(modal.boxes.at(0).defaultButton, 1); // Return writes nothing
    }

    // Each save writes the coding the coding line declares, silently when the text fits
    // it; a file read as Latin-1 under a UTF-8 line changes its bytes only after "Yes".
    // A file is read as Python reads it: Latin-1 bytes that are UTF-8 too stay as they
    // are.
    void codingLineChoosesTheEncoding_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("onDisk");
        QTest::newRow("ASCII under a Latin-1 line")
            << QByteArray("# coding: latin-1\nx = 1\n") << QString::fromUtf8("é") << -1
            << QByteArray("# coding: latin-1\nx = 1\xe9\n");
        QTest::newRow("UTF-8 under a Latin-1 line, Emacs's form")
            << QByteArray("# -*- coding: latin-1-unix -*-\nx = 'caf\xc3\xa9'\n") << QString(" ") << -1
            << QByteArray("# -*- coding: latin-1-unix -*-\nx = 'caf\xc3\xa9' \n");
        QTest::newRow("second line, an alias") << QByteArray("#!/usr/bin/python3\n# coding=L1\n")
                                               << QString::fromUtf8("é") << -1
                                               << QByteArray("#!/usr/bin/python3\n# coding=L1\xe9\n");
        QTest::newRow("Latin-1 under a UTF-8 line, yes")
            << QByteArray("# coding: utf-8\nx = 'caf\xe9'\n") << QString(" ") << int(QMessageBox::Yes)
            << QByteArray("# coding: utf-8\nx = 'caf\xc3\xa9' \n");
        QTest::newRow("Latin-1 under a UTF-8 line, no")
            << QByteArray("# coding: utf-8\nx = 'caf\xe9'\n") << QString(" ") << int(QMessageBox::No)
            << QByteArray("# coding: utf-8\nx = 'caf\xe9'\n");
        QTest::newRow("another encoding's name") << QByteArray("# coding: cp1252\nx = 1\n")
                                                 << QString::fromUtf8("é") << -1
                                                 << QByteArray("# coding: cp1252\nx = 1\xe9\n");
        QTest::newRow("third line") << QByteArray("\n\n# coding: latin-1\n") << QString::fromUtf8("é") << -1
                                    << QByteArray("\n\n# coding: latin-1\xc3\xa9\n");
    }
    void codingLineChoosesTheEncoding()
    {
        QFETCH(QByteArray, original);
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(QByteArray, onDisk);
        const QString file = makeBytes("declared.py", original);
        ZWEditor *editor = newEditor();
        QVERIFY(editor->load(file));
        widgetOf(editor)->appendText(typed);
        if (answer >= 0)
            modal.boxAnswers = {answer};
        QCOMPARE(editor->save(), answer != QMessageBox::No);
        QCOMPARE(readBytes("declared.py"), onDisk);
        if (answer < 0) {
            QVERIFY(modal.boxes.isEmpty());
            return;
        }
        QCOMPARE(modal.boxes.size(), 1);
        QCOMPARE(modal.boxes.at(0).text, "The file\n" + file
                                             + "\nwas read as Latin-1, but its coding line declares UTF-8.\n"
                                               "Would you like to save it as UTF-8?");
    }

    // A file that a crashed save left partial, with its whole version kept in the
    // cache: opening it says so and names the copy, whatever the file's name holds; a
    // whole file says nothing.
    void openingAPartialFileNamesItsKeptCopy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "partial.py";
        QTest::newRow("a line break") << "par\ntial.py";
    }
    void openingAPartialFileNamesItsKeptCopy()
    {
        QFETCH(QString, name);
        const QString file = makeBytes(name, "x = 1\ny =");
        const QString copy = NbTest::keepCopy(file, "x = 1\n", "x = 1\ny = 2\n");
        QVERIFY(!copy.isEmpty());
        ZWEditor *editor = newEditor();
        QVERIFY(editor->load(file));
        QCOMPARE(modal.boxes.size(), 1);
        QCOMPARE(modal.boxes.at(0).text, "The file\n" + file + "\nwas left incomplete by a save that did not finish.\n"
                                         "Its last whole version is kept in\n" + copy);
        QVERIFY(QFileInfo::exists(copy));
        // Whole again: the next opening says nothing and the copy goes.
        makeBytes(name, "x = 1\ny = 2\n");
        modal.boxes.clear();
        QVERIFY(newEditor()->load(file));
        QVERIFY(modal.boxes.isEmpty());
        QVERIFY(!QFileInfo::exists(copy));
    }

    // A file written in place (one made read-only) whose copy the cache folder cannot
    // take: the editor stays modified and its error names the folder, not the file.
    void saveWhoseCacheTakesNoCopyNamesTheFolder()
    {
        const QString file = makeFile("locked.py", "one");
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0400), 0);
        ZWEditor *editor = newEditor();
        QVERIFY(editor->load(file));
        editor->setText("two");
        const QString cache = makeFile("cache", "a file, not a folder");
        bool saved = true;
        QString folder;
        {
            NbTest::CacheFolder moved(cache);
            saved = editor->save();
            folder = ravo::keptCopiesFolder();
        }
        QVERIFY(!saved);
        QVERIFY(editor->isModified());
        QCOMPARE(readBytes("locked.py"), QByteArray("one"));
        QCOMPARE(editor->saveError(), "A copy of its old contents, needed to write it in place, could not be made "
                                      "in the folder\n" + folder + "\nNot a directory");
    }

    void saveWritesAndReportsModification()
    {
        const QString file = makeFile("a.txt", "one");
        ZWEditor *editor = newEditor();
        QVERIFY(editor->load(file));
        QSignalSpy modified(editor, &ZWEditor::modificationStatusChanged);

        editor->setText("two");
        QVERIFY(editor->isModified());
        QVERIFY(!modified.isEmpty());
        QCOMPARE(modified.last().at(0).toBool(), true);
        modified.clear();

        QVERIFY(editor->save());
        QCOMPARE(readFile(file), QString("two"));
        QVERIFY(!editor->isModified());
        QCOMPARE(modified.last().at(0).toBool(), false);
        QVERIFY(!editor->fileChangedOnDisk());

        // Moving the cursor says nothing about the modified state.
        modified.clear();
        editor->setCursorPosition(0, 2);
        QCOMPARE(modified.count(), 0);
    }

    // A write that fails leaves the editor modified under its old name.
    void failedSavesKeepNameAndModifiedState()
    {
        const QString file = makeFile("a.py", "one");
        ZWEditor *editor = newEditor();
        QVERIFY(editor->load(file));
        QSignalSpy named(editor, &ZWEditor::filenameChanged);
        const QString nowhere = path("no/such/folder/b.txt");

        QVERIFY(!editor->saveAs(nowhere));
        QCOMPARE(editor->fileName(), file);
        QVERIFY(!editor->isModified());
        QCOMPARE(widgetOf(editor)->highlightName(), QString("Python"));

        editor->setText("two");
        QVERIFY(!editor->saveAs(nowhere));
        QCOMPARE(editor->fileName(), file);
        QVERIFY(editor->isModified());
        QCOMPARE(named.count(), 0);

        ZWEditor *untitled = newEditor();
        untitled->setText("text");
        QVERIFY(!untitled->save());
        QVERIFY(untitled->isModified());
        QVERIFY(!untitled->saveAs(nowhere));
        QVERIFY(untitled->fileName().isEmpty());
        QVERIFY(untitled->isModified());
    }

    void saveAsMovesTheWatchToTheNewFile()
    {
        const QString oldFile = makeFile("old.txt", "text");
        ZWEditor *editor = focusedEditor();
        QVERIFY(editor->load(oldFile));
        QSignalSpy named(editor, &ZWEditor::filenameChanged);
        const QString newFile = path("new.py");

        QVERIFY(editor->saveAs(newFile));
        QCOMPARE(readFile(newFile), QString("text"));
        QCOMPARE(editor->fileName(), newFile);
        QCOMPARE(named.count(), 1);
        QCOMPARE(named.at(0).at(0).toString(), newFile);
        QCOMPARE(widgetOf(editor)->highlightName(), QString("Python"));

        writeOutside(oldFile, "changed");
        fileCheck(editor);
        QVERIFY(modal.boxes.isEmpty());
        QVERIFY(!editor->fileChangedOnDisk());

        writeOutside(newFile, "changed");
        QVERIFY(editor->fileChangedOnDisk());
        fileCheck(editor);
        QCOMPARE(modal.boxes.size(), 1);
        QCOMPARE(modal.boxes.at(0).text, reloadQuestion.arg(newFile));
    }

    // The question about a file changed on disk, answered with "No" and then "Reload".
    void changedOnDiskQuestion()
    {
        const QString file = makeFile("a.txt", "line 0\nline 1\nline 2");
        ZWEditor *editor = focusedEditor();
        QVERIFY(editor->load(file));
        editor->setText("edited\nbut not\nsaved");
        editor->setCursorPosition(1, 4);

        fileCheck(editor);
        QVERIFY(modal.boxes.isEmpty());

        writeOutside(file, "outside 0\noutside 1\noutside 2\n");
        modal.boxAnswers << 0;
        fileCheck(editor);
        QCOMPARE(modal.boxes.size(), 1);
        const Utils::MessageBoxRequest &box = modal.boxes.at(0);
        QCOMPARE(box.kind, Utils::MessageBoxRequest::Warning);
        QCOMPARE(box.caption, QString("Warning"));
        QCOMPARE(box.text, reloadQuestion.arg(file));
        QCOMPARE(box.buttonTexts, (QStringList{"No", "Reload"}));
        QCOMPARE(box.defaultButton, 0);
        QCOMPARE(box.escapeButton, -1);
        QCOMPARE(editor->text(), QString("edited\nbut not\nsaved"));

        // "No" is not asked again until the file changes again; saving still knows.
        fileCheck(editor);
        QCOMPARE(modal.boxes.size(), 1);
        QVERIFY(editor->fileChangedOnDisk());

        // "Reload" drops the unsaved text and puts the cursor back.
        writeOutside(file, "second 0\nsecond 1\nsecond 2");
        modal.boxAnswers << 1;
        QSignalSpy loaded(editor, &ZWEditor::fileLoaded);
        fileCheck(editor);
        QCOMPARE(modal.boxes.size(), 2);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(editor->text(), QString("second 0\nsecond 1\nsecond 2"));
        QVERIFY(!editor->isModified());
        QCOMPARE(editor->cursorLine(), 1);
        QCOMPARE(editor->cursorColumn(), 4);
        QVERIFY(!editor->fileChangedOnDisk());
        fileCheck(editor);
        QCOMPARE(modal.boxes.size(), 2);
    }

    // "Reload" of a long file reads it while the window's loop turns; an editor deleted
    // meanwhile (a queued call, as when its window goes) is not touched after the read.
    void editorDeletedWhileAReloadIsRead()
    {
        const QString file = makeFile("long.py", "x = 1\n");
        ZWEditor *editor = focusedEditor();
        QVERIFY(editor->load(file));
        made.removeOne(editor);
        const QString line = QStringLiteral("value = compute(alpha, beta)  # ") + QString(98, u'c') + u'\n';
        writeOutside(file, line.repeated(int(ZWEditor::ReadOnThread / line.size()) + 1));
        modal.boxAnswers << 1;
        QPointer<ZWEditor> guard(editor);
        whileTheLoopTurns([&] {
            QMetaObject::invokeMethod(editor, [editor] { delete editor; }, Qt::QueuedConnection);
            fileCheck(editor);
        });
        QCOMPARE(modal.boxes.size(), 1);
        QVERIFY(!guard);
    }

    // A file appended to, truncated or rewritten shorter by another program while File >
    // Open or a reload reads it, on a thread or in place: nothing torn is ever saved over
    // it. Changed during the read once, it is read again: the editor holds the whole new
    // file and nothing is asked. Changed during every read, no text of it is taken: the
    // error box says why, and a reload leaves the text the editor had. Changed after the
    // read, while the text is taken in, the question comes at once ("Reload" here, which
    // reads the new file).
    void fileChangedWhileReadIsNoticed_data()
    {
        QTest::addColumn<bool>("onThread");
        QTest::addColumn<bool>("reload");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("when");
        QTest::newRow("open on a thread, appended during the read") << true << false << "append" << int(DuringRead);
        QTest::newRow("open on a thread, truncated during the read") << true << false << "truncate" << int(DuringRead);
        QTest::newRow("open on a thread, rewritten during the read") << true << false << "rewrite" << int(DuringRead);
        QTest::newRow("open on a thread, rewritten during every read")
            << true << false << "rewrite" << int(DuringEveryRead);
        QTest::newRow("open on a thread, appended after the read") << true << false << "append" << int(AfterRead);
        QTest::newRow("open in place, truncated during the read") << false << false << "truncate" << int(DuringRead);
        QTest::newRow("open in place, appended during every read")
            << false << false << "append" << int(DuringEveryRead);
        QTest::newRow("open in place, rewritten after the read") << false << false << "rewrite" << int(AfterRead);
        QTest::newRow("reload on a thread, rewritten during the read") << true << true << "rewrite" << int(DuringRead);
        QTest::newRow("reload on a thread, rewritten during every read")
            << true << true << "rewrite" << int(DuringEveryRead);
        QTest::newRow("reload on a thread, truncated after the read") << true << true << "truncate" << int(AfterRead);
    }

    void fileChangedWhileReadIsNoticed()
    {
        QFETCH(bool, onThread);
        QFETCH(bool, reload);
        QFETCH(QString, change);
        QFETCH(int, when);
        // Long lines: what takes the time is their number.
        const QByteArray line("value = compute(alpha, beta)  # a line of the file, " + QByteArray(76, 'c') + '\n');
        const QByteArray content =
            line.repeated(onThread ? int(ZWEditor::ReadOnThread / line.size()) + 1 : 40) + "end";
        const QString file = makeBytes("read.py", reload ? QByteArray("x = 1\n") : content);
        ravo::Shell shell(nullptr, "ravo::Shell");
        shell.show();
        shell.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&shell));
        Editors *editors = Editors::self();
        if (reload) {
            editors->open(file);
            writeOutside(file, QString::fromUtf8(content));
        }

        // The other program: a line more, a third cut off mid-line, or the file written
        // anew a third shorter.
        int changes = 0;
        const QByteArray rewritten("rewritten, " + QByteArray(117, 'r') + '\n');
        const auto changeFile = [&] {
            ++changes;
            QFile out(file);
            const qint64 shorter = out.size() * 2 / 3 - 5;
            bool done = false;
            if (change == "append")
                done = out.open(QIODevice::Append) && out.write("\nappended") > 0;
            else if (change == "truncate")
                done = out.resize(shorter);
            else
                done = out.open(QIODevice::WriteOnly)
                    && out.write(rewritten.repeated(int(shorter / rewritten.size())) + "end") > 0;
            if (!done)
                qFatal("cannot change the file");
        };
        // During the read: after the first piece of the first read or of every read.
        int reads = 0;
        qint64 previous = -1;
        bool readOnThread = false;
        ravo::FileReadPause::setHook([&](qint64 bytesRead) {
            const bool first = previous < 0 || bytesRead <= previous;
            previous = bytesRead;
            reads += first;
            readOnThread = QThread::currentThread() != qApp->thread();
            if (first && (when == DuringEveryRead || (when == DuringRead && reads == 1)))
                changeFile();
        });
        // After the read: as the editor takes the text and the file's name, the file
        // changes (its time plainly later, as a second later would make it).
        QObject context;
        const auto changeAfterReadOf = [&](ravo::Editor *made) {
            if (when != AfterRead || !made)
                return;
            connect(widgetOf(qobject_cast<ZWEditor *>(made)), &TextEditor::filePathChange, &context, [&] {
                if (changes == 0) {
                    changeFile();
                    writeOutside(file, readFile(file));
                }
            });
        };
        if (reload) {
            auto *editor = qobject_cast<ZWEditor *>(editors->currentEditor());
            editor->setFocus();
            QTRY_VERIFY(editor->hasFocus());
            changeAfterReadOf(editor);
            modal.boxAnswers << 1;
            whileTheLoopTurns([&] { fileCheck(editor); });
        } else {
            // The empty editor the window starts with takes the file, or a new one.
            changeAfterReadOf(editors->currentEditor());
            connect(editors, &Editors::currentChanged, &context, changeAfterReadOf);
            whileTheLoopTurns([&] { editors->open(file); });
        }
        ravo::FileReadPause::setHook({});
        QCOMPARE(readOnThread, onThread);
        auto *editor = qobject_cast<ZWEditor *>(editors->currentEditor());
        QVERIFY(editor);
        if (when == DuringEveryRead) {
            QCOMPARE(changes, 3);
            QCOMPARE(modal.boxes.last().text, "Can not open file\n" + file + "\nIt kept changing while it was read.\n");
            QCOMPARE(editor->fileName(), reload ? file : QString());
            QCOMPARE(editor->text(), reload ? QString("x = 1") : QString());
            QVERIFY(!editor->isModified());
            return;
        }
        QCOMPARE(editor->fileName(), file);
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());
        const QByteArray left = readBytes("read.py");
        const qsizetype asked = modal.boxes.size();

        if (when == AfterRead)
            modal.boxAnswers << 1;
        fileCheck(editor);
        if (when == AfterRead) {
            QCOMPARE(modal.boxes.size(), asked + 1);
            QCOMPARE(modal.boxes.last().text, reloadQuestion.arg(file));
        }
        QVERIFY(editor->text() == QString::fromUtf8(left));
        QVERIFY(!editor->fileChangedOnDisk());

        // An edit saved over the file.
        editor->setCursorPosition(0, 0);
        QTest::keyClicks(widgetOf(editor)->view(), "edited ");
        editors->save();
        QCOMPARE(modal.boxes.size(), asked + (when == DuringRead ? 0 : 1));
        QVERIFY(readBytes("read.py") == "edited " + left);
        QCOMPARE(changes, 1);
    }

    // The timer runs the check by itself, but only while the editor has the focus.
    void theTimerAsksOnlyTheFocusedEditor()
    {
        const QString file = makeFile("a.txt", "text");
        ZWEditor *editor = focusedEditor();
        QVERIFY(editor->load(file));
        ZWEditor *other = focusedEditor();
        QVERIFY(!editor->hasFocus());

        writeOutside(file, "changed");
        fileCheck(editor);
        QVERIFY(modal.boxes.isEmpty());

        modal.boxAnswers << 0;
        editor->activateWindow();
        editor->setFocus();
        QTRY_COMPARE(modal.boxes.size(), 1);
        QCOMPARE(modal.boxes.at(0).text, reloadQuestion.arg(file));
        Q_UNUSED(other);
    }

    void untitledEditorsNeverAsk()
    {
        ZWEditor *editor = focusedEditor();
        editor->setText("text");
        fileCheck(editor);
        QVERIFY(!editor->fileChangedOnDisk());

        // Once saved under a name, it watches that file.
        const QString file = path("named.txt");
        QVERIFY(editor->saveAs(file));
        writeOutside(file, "changed");
        modal.boxAnswers << 0;
        fileCheck(editor);
        QCOMPARE(modal.boxes.size(), 1);
    }

    // A file removed on disk, or one whose time went back, is not newer.
    void vanishedOrOlderFilesDoNotAsk()
    {
        const QString file = makeFile("a.txt", "text");
        ZWEditor *editor = focusedEditor();
        QVERIFY(editor->load(file));

        QFile out(file);
        QVERIFY(out.open(QIODevice::ReadWrite));
        QVERIFY(out.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
        out.close();
        fileCheck(editor);
        QVERIFY(modal.boxes.isEmpty());
        // Saving over it asks all the same: it is not the file the editor read.
        QVERIFY(editor->fileChangedOnDisk());

        QVERIFY(QFile::remove(file));
        fileCheck(editor);
        QVERIFY(modal.boxes.isEmpty());
        // Nothing to reload, but a save would make the file anew: it asks first.
        QVERIFY(editor->fileChangedOnDisk());
    }

    void markLineKeepsOneMark()
    {
        ZWEditor *editor = newEditor();
        editor->setText(QString("x\n").repeated(20));
        editor->clearMarkedLine();
        QVERIFY(coloredLines(editor).isEmpty());

        editor->markLine(5);
        editor->markLine(9);
        QCOMPARE(coloredLines(editor), QList<int>{9});
        QCOMPARE(widgetOf(editor)->document()->line(9)->backgroundColor(), QColor("#bfffbf"));

        // Lines outside the text are not marked, and the mark stays.
        editor->markLine(400);
        QCOMPARE(coloredLines(editor), QList<int>{9});

        editor->clearMarkedLine();
        QVERIFY(coloredLines(editor).isEmpty());

        // A mark on a line that edits took away is cleared without touching others.
        editor->markLine(15);
        editor->setText("short");
        editor->clearMarkedLine();
        QVERIFY(coloredLines(editor).isEmpty());
    }

    // The mark goes with its code through edits, as a breakpoint's marker does: after
    // `keys` typed at the start of line `at` ("undo" undoes), of twenty lines with line
    // 5 marked, the line holding that line's code is marked, or none when the code
    // went. The next mark or a clear leaves at most one line marked.
    void markedLineFollowsEdits_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("keys");
        QTest::newRow("two lines put in above") << 0 << "a Return b Return";
        QTest::newRow("lines put in above, undone") << 0 << "Return Return undo undo";
        QTest::newRow("line above taken out") << 1 << "Shift+End Delete Delete";
        QTest::newRow("Return at its start") << 5 << "Return";
        QTest::newRow("lines put in at its start") << 5 << "Return Return";
        QTest::newRow("Return after its indentation") << 5 << "Space Space Return";
        QTest::newRow("Return at its start, undone") << 5 << "Return undo";
        QTest::newRow("joined to a blank line above") << 5 << "Up Shift+End Delete Down Home Backspace";
        QTest::newRow("Return at its end") << 5 << "End Return";
        QTest::newRow("lines put in below") << 6 << "Return Return";
        QTest::newRow("taken out") << 5 << "Shift+End Delete Delete";
    }
    void markedLineFollowsEdits()
    {
        QFETCH(int, at);
        QFETCH(QString, keys);
        ZWEditor *editor = newEditor();
        QString text;
        for (int line = 0; line < 20; ++line)
            text += QStringLiteral("x%1 = 1\n").arg(line);
        editor->setText(text);
        editor->markLine(5);
        editor->setCursorPosition(at, 0);
        for (const QString &key : keys.split(QLatin1Char(' '))) {
            if (key == QLatin1String("undo")) {
                editor->undo();
                continue;
            }
            const QKeyCombination combination = QKeySequence::fromString(key)[0];
            QTest::keyClick(widgetOf(editor)->view(), combination.key(), combination.keyboardModifiers());
        }
        QList<int> code;
        const QStringList lines = editor->text().split(QLatin1Char('\n'));
        for (int line = 0; line < lines.size(); ++line) {
            if (lines.at(line).trimmed() == QLatin1String("x5 = 1"))
                code << line;
        }
        QCOMPARE(coloredLines(editor), code);
        editor->markLine(2);
        QCOMPARE(coloredLines(editor), QList<int>{2});
        editor->clearMarkedLine();
        QVERIFY(coloredLines(editor).isEmpty());
    }

    void breakpointsShowInTheIndicatorMargin()
    {
        ZWEditor *editor = newEditor();
        editor->setText("a\nb\nc");
        editor->setCursorPosition(1, 0);
        editor->toggleBreakpoint();
        const QPixmap *picture = widgetOf(editor)->document()->line(1)->indicator();
        QVERIFY(picture);
        QVERIFY(!picture->isNull());
        editor->toggleBreakpoint();
        QVERIFY(!widgetOf(editor)->document()->line(1)->indicator());
    }

    void cursorAndSelection()
    {
        ZWEditor *editor = newEditor();
        editor->setText(QString("line\n").repeated(100) + "last");
        editor->setCursorPosition(50, 2);
        QCOMPARE(editor->cursorLine(), 50);
        QCOMPARE(editor->cursorColumn(), 2);
        editor->setCursorPosition(500, 0);
        QCOMPARE(editor->cursorLine(), 100);

        editor->selectAll();
        QCOMPARE(widgetOf(editor)->selectedText(), editor->text());
        // In block mode too: Select All takes the whole text, not a block of no width.
        TextEditorManager *manager = managerOf(editor);
        manager->setVerticalSelection(true);
        const auto streams = qScopeGuard([manager] { manager->setVerticalSelection(false); });
        editor->setCursorPosition(0, 0);
        editor->selectAll();
        QCOMPARE(widgetOf(editor)->selectedText(), editor->text());
    }

    void searchAndWrapReachTheWidget()
    {
        ZWEditor *editor = newEditor();
        editor->setText("alpha beta gamma");
        editor->setCursorPosition(0, 0);
        editor->find("beta", true, false, true, false, true);
        QVERIFY(editor->hasFound());
        editor->replaceFound("BETA");
        QCOMPARE(editor->text(), QString("alpha BETA gamma"));

        editor->setCursorPosition(0, 0);
        editor->findRegexp("g.m+a", true, false, true, false);
        QVERIFY(editor->hasFound());
        editor->findRegexp("nothing", true, false, true, false);
        QVERIFY(!editor->hasFound());

        editor->setWrap(false);
        QVERIFY(!editor->getWrap());
        editor->setWrap(true);
        QVERIFY(editor->getWrap());
    }

    // The defaults with no keys stored, and the keys as the manager takes them.
    void settingsReachTheSharedManager()
    {
        ZWEditor *editor = newEditor();
        TextEditorManager *manager = managerOf(editor);
        QVERIFY(manager->autoIndent);
        QVERIFY(manager->backspaceIndent);
        QVERIFY(manager->smartHome);
        QVERIFY(manager->wrapCursor);
        QVERIFY(!manager->keepTabs);
        QVERIFY(!manager->removeSpacer);
        QVERIFY(manager->lineWrap);
        QVERIFY(manager->indentationGuides);
        QVERIFY(manager->indicatorMarginVisible);
        QVERIFY(manager->lineNumberMarginVisible);
        QVERIFY(!manager->selectionMarginVisible);
        QVERIFY(!manager->verticalSelection);
        QCOMPARE(manager->tabWidth(), 4);
        QCOMPARE(manager->baseFont().family(), QString("Luxi Mono [Zwc]"));
        // Not installed here: code falls back to a fixed pitch.
        QCOMPARE(manager->baseFont().families(), (QStringList{"Luxi Mono [Zwc]", "monospace"}));
        QCOMPARE(manager->baseFont().styleHint(), QFont::TypeWriter);
        QCOMPARE(manager->baseFont().pointSize(), 11);
        QCOMPARE(manager->currentLineColor, QColor("#efefff"));
        QVERIFY(editor->replaceTabs());
        QCOMPARE(editor->tabWidth(), 4);

        const QList<QPair<QString, bool>> defaults = {
            {"AutoIndent", true},        {"BackspaceIndent", true},  {"SmartHome", true},
            {"WrapCursor", true},        {"ReplaceTabs", true},      {"RemoveSpacer", false},
            {"WordWrap", true},          {"IndentationGuides", true}, {"IndicatorMargin", true},
            {"LineNumberMargin", true},  {"SelectionMargin", false}, {"VerticalSelection", false}};
        for (const auto &[flag, value] : defaults)
            Settings::writeEntry("/zweditor/" + flag, !value);
        Settings::writeEntry("/zweditor/TabWidth", 8);
        Settings::writeEntry("/zweditor/Font", QString("Courier,13,-1,5,50,0,0,0,1,0"));
        ZWEditor::applySettings();

        QVERIFY(!manager->autoIndent);
        QVERIFY(!manager->backspaceIndent);
        QVERIFY(!manager->smartHome);
        QVERIFY(!manager->wrapCursor);
        QVERIFY(manager->keepTabs);
        QVERIFY(manager->removeSpacer);
        QVERIFY(!manager->lineWrap);
        QVERIFY(!manager->indentationGuides);
        QVERIFY(!manager->indicatorMarginVisible);
        QVERIFY(!manager->lineNumberMarginVisible);
        QVERIFY(manager->selectionMarginVisible);
        QVERIFY(manager->verticalSelection);
        QCOMPARE(manager->tabWidth(), 8);
        QCOMPARE(widgetOf(editor)->document()->tabWidth(), 8);
        QCOMPARE(manager->baseFont().family(), QString("Courier"));
        QCOMPARE(manager->baseFont().pointSize(), 13);
        QVERIFY(!editor->replaceTabs());
        QCOMPARE(editor->tabWidth(), 8);
        // Word wrap is for documents made afterwards.
        QVERIFY(editor->getWrap());
        QVERIFY(!newEditor()->getWrap());
    }

    // The documents keep the tab width within 1..16, and so does what the editor reports.
    void tabWidthStaysWithinWhatDocumentsUse_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("reported");
        QTest::newRow("in range") << 8 << 8;
        QTest::newRow("zero") << 0 << 1;
        QTest::newRow("negative") << -3 << 1;
        QTest::newRow("too wide") << 40 << 16;
    }

    void tabWidthStaysWithinWhatDocumentsUse()
    {
        QFETCH(int, stored);
        QFETCH(int, reported);
        Settings::writeEntry("/zweditor/TabWidth", stored);
        ZWEditor::applySettings();
        ZWEditor *editor = newEditor();
        QCOMPARE(editor->tabWidth(), reported);
        QCOMPARE(widgetOf(editor)->document()->tabWidth(), reported);
    }

    // Through the manager: Save and Save all ask before they overwrite a file that
    // changed on disk, also after "No" to the reload question.
    void savesAskBeforeOverwritingOutsideChanges_data()
    {
        QTest::addColumn<bool>("saveAll");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("onDisk");
        QTest::newRow("save, no") << false << int(QMessageBox::No) << "outside";
        QTest::newRow("save, yes") << false << int(QMessageBox::Yes) << "mine";
        QTest::newRow("save all, no") << true << int(QMessageBox::No) << "outside";
        QTest::newRow("save all, yes") << true << int(QMessageBox::Yes) << "mine";
    }

    void savesAskBeforeOverwritingOutsideChanges()
    {
        QFETCH(bool, saveAll);
        QFETCH(int, answer);
        QFETCH(QString, onDisk);
        ravo::Shell shell(nullptr, "ravo::Shell");
        Editors *editors = Editors::self();
        const QString file = makeFile("a.txt", "original");
        editors->open(file);
        auto *editor = qobject_cast<ZWEditor *>(editors->currentEditor());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QString("original"));
        shell.show();
        shell.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&shell));
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());

        editor->setText("mine");
        writeOutside(file, "outside");
        modal.boxAnswers << 0 << answer;
        fileCheck(editor);
        if (saveAll)
            editors->saveAll();
        else
            editors->save();
        QCOMPARE(modal.boxes.size(), 2);
        QCOMPARE(modal.boxes.at(1).text, overwriteQuestion.arg(file));
        QCOMPARE(readFile(file), onDisk);
        QCOMPARE(editor->isModified(), onDisk == "outside");
    }

    // Another program changes the file during Ctrl+S, after the editor's first look:
    // the save looks again just before it replaces the file (the rename of its new
    // file) or rewrites it (in place), leaves that program's bytes and its own file
    // nowhere, and asks as about a change made before. "Yes" writes over the file as it
    // is then; "No" keeps the text unsaved.
    void changeDuringTheSaveIsAskedAbout_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("answer");
        for (const bool inPlace : {false, true}) {
            for (const char *change : {"append", "truncate", "rename"}) {
                QTest::addRow("%s, %s, no", inPlace ? "in place" : "new file", change)
                    << inPlace << QString(change) << int(QMessageBox::No);
            }
            QTest::addRow("%s, rename, yes", inPlace ? "in place" : "new file")
                << inPlace << QString("rename") << int(QMessageBox::Yes);
        }
    }
    void changeDuringTheSaveIsAskedAbout()
    {
        QFETCH(bool, inPlace);
        QFETCH(QString, change);
        QFETCH(int, answer);
        ravo::Shell shell(nullptr, "ravo::Shell");
        Editors *editors = Editors::self();
        const QString file = makeFile("a.py", "original\n");
        editors->open(file);
        auto *editor = qobject_cast<ZWEditor *>(editors->currentEditor());
        QVERIFY(editor);
        editor->setText("mine");
        QByteArray theirs;
        ravo::FileWriteFault::setHook([&, done = false](ravo::FileWriteFault::Step step) mutable {
            if (inPlace && step == ravo::FileWriteFault::Open)
                return EACCES;
            if (step == (inPlace ? ravo::FileWriteFault::KeepCopy : ravo::FileWriteFault::Commit) && !done) {
                done = true;
                theirs = NbTest::changeAsAnotherProgram(file, change);
            }
            return 0;
        });
        modal.boxAnswers << answer;
        editors->save();
        ravo::FileWriteFault::setHook({});
        QCOMPARE(modal.boxes.size(), 1);
        QCOMPARE(modal.boxes.at(0).text, foundQuestion.arg(file, "Another program changed the file while it was "
                                                                 "saved; its version was left as it is."));
        const bool yes = answer == QMessageBox::Yes;
        QCOMPARE(readBytes("a.py"), yes ? QByteArray("mine\n") : theirs);
        QCOMPARE(editor->isModified(), !yes);
        QCOMPARE(editor->fileChangedOnDisk(), !yes);
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.py"});
    }

    // Another program changes the file while Ctrl+S rewrites it in place, after the
    // save's last look before it began: the question says what became of the file and
    // names the copy of its old contents. "Yes" writes the text over it; "No" leaves it
    // and the copy, which the next save names.
    void changeDuringAnInPlaceRewriteIsAskedAbout_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no") << int(QMessageBox::No);
        QTest::newRow("yes") << int(QMessageBox::Yes);
    }
    void changeDuringAnInPlaceRewriteIsAskedAbout()
    {
        QFETCH(int, answer);
        ravo::Shell shell(nullptr, "ravo::Shell");
        Editors *editors = Editors::self();
        const QByteArray old = QByteArray("old line\n").repeated(40000);
        const QString file = makeBytes("a.py", old);
        editors->open(file);
        auto *editor = qobject_cast<ZWEditor *>(editors->currentEditor());
        QVERIFY(editor);
        const QString mine = QString("my line!\n").repeated(40000).chopped(1);
        editor->setText(mine);
        ravo::FileWriteFault::setHook([&, writes = 0](ravo::FileWriteFault::Step step) mutable {
            if (step == ravo::FileWriteFault::Open)
                return EACCES;
            if (step == ravo::FileWriteFault::Rewrite && ++writes == 2)
                NbTest::changeAsAnotherProgram(file, "truncate");
            return 0;
        });
        modal.boxAnswers << answer;
        editors->save();
        ravo::FileWriteFault::setHook({});
        QCOMPARE(modal.boxes.size(), 1);
        const QString keptIn = "\nThe old contents were kept in\n";
        const QString copy = modal.boxes.at(0).text.section(keptIn, 1).section('\n', 0, 0);
        QVERIFY(copy.startsWith(ravo::keptCopiesFolder()));
        QCOMPARE(modal.boxes.at(0).text,
                 foundQuestion.arg(file, "Another program changed the file while it was written in place, so it may "
                                         "hold parts of both versions." + keptIn + copy));
        const bool yes = answer == QMessageBox::Yes;
        QCOMPARE(readBytes("a.py") == mine.toUtf8() + "\n", yes);
        QCOMPARE(editor->isModified(), !yes);
        // Until the text is written whole, the copy is the old contents' only whole version.
        QCOMPARE(ravo::KeptCopies::onlyWholeVersions(file), yes ? QStringList() : QStringList{copy});
        if (!yes)
            QCOMPARE(readFile(copy).toUtf8(), old);
        QDir(ravo::keptCopiesFolder()).removeRecursively();
    }

    // Another program moved the file away: Ctrl+S asks before it writes anything, so
    // that "No" leaves no trace beside the name, not even a new file made and removed.
    void saveOfAFileMovedAwayAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no") << int(QMessageBox::No);
        QTest::newRow("yes") << int(QMessageBox::Yes);
    }
    void saveOfAFileMovedAwayAsksFirst()
    {
        QFETCH(int, answer);
        ravo::Shell shell(nullptr, "ravo::Shell");
        Editors *editors = Editors::self();
        const QString file = makeFile("a.py", "original\n");
        editors->open(file);
        ravo::Editor *editor = editors->currentEditor();
        QVERIFY(editor);
        editor->setText("mine\n");
        QVERIFY(QFile::rename(file, path("moved.py")));
        QStringList opened;
        ravo::FileWriteFault::setHook([&](ravo::FileWriteFault::Step step) {
            if (step == ravo::FileWriteFault::Open)
                opened.append(modal.boxes.isEmpty() ? "before the question" : "after the question");
            return 0;
        });
        modal.boxAnswers << answer;
        editors->save();
        ravo::FileWriteFault::setHook({});
        QCOMPARE(modal.boxes.size(), 1);
        QCOMPARE(modal.boxes.at(0).text, overwriteQuestion.arg(file));
        const bool yes = answer == QMessageBox::Yes;
        QCOMPARE(opened, yes ? QStringList{"after the question"} : QStringList());
        QCOMPARE(QFile::exists(file), yes);
        QCOMPARE(readBytes("moved.py"), QByteArray("original\n"));
        QCOMPARE(editor->isModified(), !yes);
    }

    // A save that finds the file changed asks whether to write over it; the file check
    // that comes meanwhile waits with its reload question until that one is answered.
    void oneQuestionAtATime()
    {
        ravo::Shell shell(nullptr, "ravo::Shell");
        Editors *editors = Editors::self();
        const QString file = makeFile("a.txt", "original");
        editors->open(file);
        auto *editor = qobject_cast<ZWEditor *>(editors->currentEditor());
        QVERIFY(editor);
        shell.show();
        shell.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&shell));
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());
        editor->setText("mine");
        writeOutside(file, "outside");

        QStringList shown;
        int open = 0;
        Utils::setMessageBoxHandler([&](const Utils::MessageBoxRequest &request) {
            shown.append((open ? "over another: " : "") + request.text);
            ++open;
            // The file check's timer fires while the box waits.
            if (request.text == overwriteQuestion.arg(file))
                fileCheck(editor);
            --open;
            return request.text == overwriteQuestion.arg(file) ? int(QMessageBox::No) : 0;
        });
        editors->save();
        fileCheck(editor);
        modal.install();
        QCOMPARE(shown, QStringList({overwriteQuestion.arg(file), reloadQuestion.arg(file)}));
        QCOMPARE(readBytes("a.txt"), QByteArray("outside"));
    }
};

NB_TEST_MAIN(TestZWEditor)

#include "tst_zweditor.moc"
