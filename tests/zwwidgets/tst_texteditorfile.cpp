/*
 * Checks how the editor's open, save and saveAs, and readTextFile beneath them, move text between
 * disk and document. It covers which codec and line-end format a file is read with, and that a
 * save writes back every byte it read apart from real edits. It also checks that failed opens and
 * writes leave both the file and the editor state untouched. init() gives each slot a fresh
 * temporary folder and editor, while one manager member serves every slot. FileSizeLimit,
 * LockedFolder and changeFile create the failure conditions, and the FileReadPause hook lets a
 * test change a file between pieces of one read; cleanup() always clears that hook.
 */
#include "tests/common/python.h"
#include "tests/common/testmain.h"

#include "base/wholefileread.h"

#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditor.h"
#include "zwwidgets/texteditorfile.h"
#include "zwwidgets/texteditormanager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zwwidgets;

namespace {

// Files may grow to 4 KB while it lives; a write beyond fails (SIGXFSZ is ignored)
// and binds root too.
struct FileSizeLimit
{
    FileSizeLimit()
    {
        // The old limits are kept for the destructor, and only the soft limit is lowered, so the
        // hard limit stays as it was.
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit small = previous;
        small.rlim_cur = 4096;
        // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the test
        // process.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        // The limit is raised again before the old handler comes back, so no later write can raise
        // SIGXFSZ under the handler in force before.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    // The limits and the SIGXFSZ handler in force before construction, put back by the destructor.
    rlimit previous;
    void (*previousHandler)(int);
};

// While it lives, `folder` takes no new files from us while `file` in it stays
// writable. Root passes every permission, so root works as the user nobody for file
// access (the file system user id is per thread and takes root's privileges along).
struct LockedFolder
{
    LockedFolder(const QString &top, const QString &folder, const QString &file)
        : folder(QFile::encodeName(folder))
    {
        // As root, top and folder are opened to everyone for reading and searching, the file is
        // given to nobody, and file access switches to nobody, who does not own the folder and so
        // cannot create files in it. Anyone else simply takes write permission off the folder.
        if (geteuid() == 0) {
            ::chmod(QFile::encodeName(top).constData(), 0755);
            ::chmod(this->folder.constData(), 0755);
            if (::chown(QFile::encodeName(file).constData(), nobody, nobody) != 0)
                qWarning("The file cannot be given to nobody");
            // setfsuid changes only the file system user id, so every other check the process
            // makes is still done as root.
            setfsuid(nobody);
        } else {
            ::chmod(this->folder.constData(), 0555);
        }
    }
    ~LockedFolder()
    {
        // Root takes its file system id back first, because as nobody the chmod of a folder it
        // does not own would fail.
        if (geteuid() == 0)
            setfsuid(0);
        ::chmod(folder.constData(), 0755);
    }
    static constexpr uid_t nobody = 65534;
    QByteArray folder;
};

struct stat statOf(const QString &path)
{
    // Zero-filled so a failed stat gives all-zero fields rather than leftover memory.
    struct stat info = {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

} // namespace

// Opening and saving files: encodings, line breaks, and failures that must leave both
// the file and the editor's state intact.
class TestTextEditorFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void oneEditKeepsTheFileFormat_data();
    void oneEditKeepsTheFileFormat();
    void linesAreThoseOfPython_data();
    void linesAreThoseOfPython();
    void textBeyondLatin1WaitsForAnotherCodec();
    void saveKeepsOwnerGroupAndMode();
    void writableFileInLockedFolderIsSavedInPlace();
    void saveOnlyWhenModified();
    void failedOpenKeepsPathAndHighlighting();
    void saveWithoutPathFails();
    void saveIntoUnusablePathFails();
    void failedWriteKeepsOldFile();
    void readOnlyDocumentNeverTouchesItsFile();
    void relativePathBecomesAbsolute();
    void fileNewForgetsPath();
    void fileChangedWhileReadIsReadAgain_data();
    void fileChangedWhileReadIsReadAgain();

private:
    QString fixture(const QString &name) const;
    QByteArray read(const QString &path) const;
    void write(const QString &path, const QByteArray &bytes) const;

    TextEditorManager manager;
    // A fresh folder per slot, created in init() and deleted, with its contents, in cleanup().
    QTemporaryDir *dir = nullptr;
    TextEditor *editor = nullptr;
};

QString TestTextEditorFile::fixture(const QString &name) const
{
    // Fixtures are read from the source tree, so tests that write copy them into the temporary
    // folder first.
    return NbTest::sourceDir() + QStringLiteral("/tests/zwwidgets/data/texteditor/") + name;
}

QByteArray TestTextEditorFile::read(const QString &path) const
{
    QFile file(path);
    // An unreadable file yields a fixed marker rather than empty bytes, so it never passes for an
    // expected empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void TestTextEditorFile::write(const QString &path, const QByteArray &bytes) const
{
    QFile file(path);
    // QVERIFY in a helper returns from the helper only; the calling test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void TestTextEditorFile::init()
{
    dir = new QTemporaryDir;
    editor = new TextEditor(new TextDocument(&manager));
    editor->resize(400, 300);
}

void TestTextEditorFile::cleanup()
{
    // The hook is static state; clearing it here keeps one test's hook from reaching the next,
    // even when the test failed before clearing it.
    ravo::FileReadPause::setHook({});
    delete editor;
    delete dir;
}

void TestTextEditorFile::roundTrip_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("codec");
    QTest::addColumn<QByteArray>("saved");
    // Line breaks go line by line; the last line ends as it did in the file.
    QTest::newRow("UTF-8 without final line break")
        << "utf8.txt" << QString::fromUtf8("Grüße aus Köln\n€ 5 — 日本語\nend") << int(QStringConverter::Utf8)
        << QByteArray("Grüße aus Köln\n€ 5 — 日本語\nend");
    QTest::newRow("final line break") << "finalnewline.txt" << "first\nsecond" << int(QStringConverter::Utf8)
                                      << QByteArray("first\nsecond\n");
    QTest::newRow("Latin-1 bytes") << "latin1.txt"
                                   << QString::fromLatin1("caf\xe9 cr\xe8me\nna\xefve \xa9 \xff\n\xe0 la carte")
                                   << int(QStringConverter::Latin1)
                                   << QByteArray("caf\xe9 cr\xe8me\nna\xefve \xa9 \xff\n\xe0 la carte");
    QTest::newRow("CRLF") << "crlf.txt" << "one\ntwo\n\nthree" << int(QStringConverter::Utf8)
                          << QByteArray("one\r\ntwo\r\n\r\nthree");
    QTest::newRow("byte order mark") << "bom.txt" << "x = 1\ny = 2" << int(QStringConverter::Utf8)
                                     << QByteArray("\xef\xbb\xbfx = 1\ny = 2\n");
    // Bytes cut off in the middle of a multi-byte character are read as Latin-1 and saved back
    // byte for byte.
    QTest::newRow("UTF-8 cut off in a character")
        << "truncated.txt" << QString::fromLatin1("price 5 \xe2\x82") << int(QStringConverter::Latin1)
        << QByteArray("price 5 \xe2\x82");
}

void TestTextEditorFile::roundTrip()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(int, codec);
    QFETCH(QByteArray, saved);

    QVERIFY(editor->open(fixture(file)));
    QCOMPARE(editor->text(), text);
    QCOMPARE(int(editor->textCodec()), codec);
    QVERIFY(!editor->isModified());
    // Opening a file leaves no undo history and an unmodified document.
    QCOMPARE(editor->document()->historySize(), 0);

    const QString copy = dir->filePath(file);
    QVERIFY(editor->saveAs(copy));
    QCOMPARE(read(copy), saved);
    QVERIFY(!editor->isModified());
    // saveAs moves the editor to the new path, so the second round opens and saves the copy.
    QCOMPARE(editor->filePath(), copy);

    // A second round gives the same bytes.
    QVERIFY(editor->open(copy));
    QCOMPARE(editor->text(), text);
    QVERIFY(editor->saveAs(copy));
    QCOMPARE(read(copy), saved);
}

// A file with one character typed at its start: every other byte comes back as it was
// read, whatever its line ends and encoding.
void TestTextEditorFile::oneEditKeepsTheFileFormat_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<int>("codec");
    QTest::addColumn<bool>("binary");
    const int utf8 = int(QStringConverter::Utf8);
    const int latin1 = int(QStringConverter::Latin1);
    const int utf16le = int(QStringConverter::Utf16LE);
    const int utf16be = int(QStringConverter::Utf16BE);
// The explicit length keeps embedded zero bytes, where a QByteArray built from a plain string
// would stop at the first one.
#define BYTES(literal) QByteArray(literal, sizeof(literal) - 1)
    QTest::newRow("final LF") << BYTES("a\nb\n") << "a\nb" << BYTES("xa\nb\n") << utf8 << false;
    QTest::newRow("no final LF") << BYTES("a\nb") << "a\nb" << BYTES("xa\nb") << utf8 << false;
    // With two final LFs the text ends in an empty line, and the end after it is kept when saving.
    QTest::newRow("ends in two LFs") << BYTES("a\n\n") << "a\n" << BYTES("xa\n\n") << utf8 << false;
    QTest::newRow("only a LF") << BYTES("\n") << "" << BYTES("x\n") << utf8 << false;
    // An empty file gets no line break added when saved.
    QTest::newRow("empty") << BYTES("") << "" << BYTES("x") << utf8 << false;
    QTest::newRow("CRLF") << BYTES("a\r\nb\r\n") << "a\nb" << BYTES("xa\r\nb\r\n") << utf8 << false;
    QTest::newRow("CRLF, none at the end") << BYTES("a\r\nb") << "a\nb" << BYTES("xa\r\nb") << utf8 << false;
    QTest::newRow("CRLF, two at the end") << BYTES("a\r\n\r\n") << "a\n" << BYTES("xa\r\n\r\n") << utf8 << false;
    QTest::newRow("CR") << BYTES("a\rb\r") << "a\nb" << BYTES("xa\rb\r") << utf8 << false;
    // Two CRs in a row make an empty line between "a" and "b".
    QTest::newRow("CR, none at the end") << BYTES("a\r\rb") << "a\n\nb" << BYTES("xa\r\rb") << utf8 << false;
    QTest::newRow("mixed ends kept") << BYTES("a\r\nb\nc\rd\r\n") << "a\nb\nc\nd" << BYTES("xa\r\nb\nc\rd\r\n")
                                     << utf8 << false;
    // A CR inside a line of a CRLF file still splits the line there, and each part keeps its own
    // end.
    QTest::newRow("CR inside a CRLF line") << BYTES("s = 'a\rb'\r\n") << "s = 'a\nb'" << BYTES("xs = 'a\rb'\r\n")
                                           << utf8 << false;
    QTest::newRow("UTF-8 mark, CRLF") << BYTES("\xef\xbb\xbf\xc3\xa9\r\n") << QString::fromUtf8("é")
                                      << BYTES("\xef\xbb\xbfx\xc3\xa9\r\n") << utf8 << false;
    QTest::newRow("Latin-1, CR") << BYTES("caf\xe9\r") << QString::fromLatin1("caf\xe9")
                                 << BYTES("xcaf\xe9\r") << latin1 << false;
    // An unpaired surrogate comes back as it was.
    QTest::newRow("UTF-16LE mark, CRLF") << BYTES("\xff\xfe\xe9\x00\r\x00\n\x00\x00\xd8")
                                         << QString::fromUtf8("é\n") + QChar(0xd800)
                                         << BYTES("\xff\xfex\x00\xe9\x00\r\x00\n\x00\x00\xd8") << utf16le << false;
    QTest::newRow("UTF-16BE mark") << BYTES("\xfe\xff\x00" "a\x00\n") << "a" << BYTES("\xfe\xff\x00x\x00" "a\x00\n")
                                   << utf16be << false;
    QTest::newRow("UTF-16LE without mark") << BYTES("a\x00" "b\x00\n\x00") << "ab"
                                           << BYTES("x\x00" "a\x00" "b\x00\n\x00") << utf16le << false;
    QTest::newRow("UTF-16BE without mark") << BYTES("\x00" "a\x00\r") << "a" << BYTES("\x00x\x00" "a\x00\r")
                                           << utf16be << false;
    // A UTF-16 mark followed by an odd number of bytes is not read as UTF-16: the whole file, mark
    // included, opens as Latin-1 and counts as binary, so the typed x goes before the mark.
    QTest::newRow("UTF-16 mark, odd size") << BYTES("\xff\xfe" "a\x00" "b")
                                           << QString::fromLatin1("\xff\xfe" "a") + QChar(0) + "b"
                                           << BYTES("x\xff\xfe" "a\x00" "b") << latin1 << true;
    // A file flagged binary still opens as text, zeros included, and its bytes come back on save.
    QTest::newRow("binary") << BYTES("\x7f" "ELF\x00\x00\x00\x00\n")
                            << QString::fromLatin1("\x7f" "ELF") + QString(4, QChar(0))
                            << BYTES("x\x7f" "ELF\x00\x00\x00\x00\n") << utf8 << true;
    QTest::newRow("binary with CRs among LFs") << BYTES("\x7f" "EL\x00\r\x00\r\n\r")
                                               << QString::fromLatin1("\x7f" "EL") + QChar(0) + "\n" + QChar(0) + "\n"
                                               << BYTES("x\x7f" "EL\x00\r\x00\r\n\r") << utf8 << true;
    QTest::newRow("binary with CRs only") << BYTES("\x00\r\x01\r\x02")
                                          << QChar(0) + QString::fromLatin1("\n\x01\n\x02")
                                          << BYTES("x\x00\r\x01\r\x02") << utf8 << true;
#undef BYTES
}

void TestTextEditorFile::oneEditKeepsTheFileFormat()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QByteArray, saved);
    QFETCH(int, codec);
    QFETCH(bool, binary);
    const QString path = dir->filePath(QStringLiteral("file.txt"));
    write(path, bytes);

    QVERIFY(editor->open(path));
    QCOMPARE(editor->text(), text);
    QCOMPARE(int(editor->textCodec()), codec);
    QCOMPARE(editor->fileFormat().binary, binary);
    editor->insertAt(QStringLiteral("x"), 0);
    QVERIFY(editor->save());
    QCOMPARE(read(path), saved);

    QVERIFY(editor->open(path));
    // Reading the saved file back gives the old text with the x, so the save used the same codec
    // and line ends.
    QCOMPARE(editor->text(), QLatin1Char('x') + text);
}

// The lines of a file mixing line ends are those Python reads (a traceback's line, each
// statement's), every one with its own end on save: a character typed on Python's line
// changes no other byte.
void TestTextEditorFile::linesAreThoseOfPython_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("CRLF, LF, a lone CR") << QByteArray("a = 1\r\nb = 2\nc = 3\rboom = 1/0\n");
    QTest::newRow("a lone CR in a string") << QByteArray("s = '''a\rb'''\r\nt = 2\rboom = 1/0");
    QTest::newRow("CR before CRLF, CR after LF") << QByteArray("a = 1\r\r\nb = 2\n\rboom = 1/0\r\n");
    QTest::newRow("LF CR between lines") << QByteArray("a = 1\n\rb = 2\n\n\rboom = 1/0\n\r");
    QTest::newRow("CR only") << QByteArray("a = 1\rboom = 1/0\r");
}

void TestTextEditorFile::linesAreThoseOfPython()
{
    QFETCH(QByteArray, bytes);
    const QString path = dir->filePath(QStringLiteral("mixed.py"));
    write(path, bytes);
    // Python's lines: the file read as Python reads text, each statement's line, and
    // where the program stops.
    static const char *const script =
        "import ast, json, sys, traceback\n"
        "data = open(sys.argv[1], 'rb').read()\n"
        "text = open(sys.argv[1], newline=None).read()\n"
        "lines = text.split('\\n')\n"
        "if len(lines) > 1 and lines[-1] == '':\n"
        "    lines.pop()\n"
        "statements = [[node.lineno, ast.unparse(node.targets[0])] for node in ast.parse(data).body]\n"
        "try:\n"
        "    exec(compile(data, sys.argv[1], 'exec'), {})\n"
        "except ZeroDivisionError as error:\n"
        "    stop = traceback.extract_tb(error.__traceback__)[-1].lineno\n"
        "print(json.dumps({'lines': len(lines), 'statements': statements, 'stop': stop}))\n";
    const QByteArray output = NbTest::pythonOutput(script, {path});
    const QJsonObject python = QJsonDocument::fromJson(output).object();
    // An empty object means the script failed, and its raw output is then printed with the
    // failure.
    QVERIFY2(!python.isEmpty(), output.constData());

    QVERIFY(editor->open(path));
    TextDocument *document = editor->document();
    // lastLine() counts from 0 and Python's count is a number of lines, hence the + 1.
    QCOMPARE(document->lastLine() + 1, python.value(QLatin1String("lines")).toInt());
    for (const QJsonValue statement : python.value(QLatin1String("statements")).toArray()) {
        // Python numbers lines from 1, the document from 0.
        const int line = statement.toArray().at(0).toInt() - 1;
        const QString name = statement.toArray().at(1).toString();
        QVERIFY2(document->line(line)->text().startsWith(name + QLatin1String(" = ")), qPrintable(name));
    }
    const int stop = python.value(QLatin1String("stop")).toInt() - 1;
    QCOMPARE(document->line(stop)->text(), QStringLiteral("boom = 1/0"));

    const QString copy = dir->filePath(QStringLiteral("copy.py"));
    QVERIFY(editor->saveAs(copy));
    // Saving unchanged text writes the mixed line ends back byte for byte.
    QCOMPARE(read(copy), bytes);
    editor->insertAt(QStringLiteral("x"), stop);
    QVERIFY(editor->save());
    // The x typed on the stopping line shows up only before "boom"; every other byte stays the
    // same.
    QCOMPARE(read(copy), QByteArray(bytes).replace("boom", "xboom"));
}

// Saving never changes the encoding on its own: the client chooses another codec.
void TestTextEditorFile::textBeyondLatin1WaitsForAnotherCodec()
{
    const QString path = dir->filePath(QStringLiteral("latin1.txt"));
    write(path, QByteArray("caf\xe9\n"));
    QVERIFY(editor->open(path));
    QCOMPARE(editor->textCodec(), QStringConverter::Latin1);
    editor->appendText(QStringLiteral("s"));
    // codecHoldsText() stays true while Latin-1 can still encode the text and turns false with the
    // euro sign; save then refuses and leaves the file and the modified flag as they were.
    QVERIFY(editor->codecHoldsText());
    editor->appendText(QString::fromUtf8(" 5 €"));
    QVERIFY(!editor->codecHoldsText());
    QVERIFY(!editor->save());
    QVERIFY(editor->isModified());
    QCOMPARE(read(path), QByteArray("caf\xe9\n"));

    // Only switching the codec explicitly lets the same text be saved, now as UTF-8.
    editor->setTextCodec(QStringConverter::Utf8);
    QVERIFY(editor->codecHoldsText());
    QVERIFY(editor->save());
    QCOMPARE(read(path), QByteArray("cafés 5 €\n"));
}

// Whoever saves, the file stays its owner's, with its group and mode (set-id bits
// too); a symbolic link stays a link to the file that takes the text.
void TestTextEditorFile::saveKeepsOwnerGroupAndMode()
{
    const QString path = dir->filePath(QStringLiteral("owned.py"));
    write(path, "old\n");
    const QByteArray native = QFile::encodeName(path);
    // As root the file is handed to nobody first, so a save made by root has to keep another
    // user's ownership.
    if (geteuid() == 0)
        QCOMPARE(::chown(native.constData(), LockedFolder::nobody, LockedFolder::nobody), 0);
    QCOMPARE(::chmod(native.constData(), 02751), 0);
    const struct stat before = statOf(path);
    const QString link = dir->filePath(QStringLiteral("link.py"));
    QVERIFY(QFile::link(path, link));

    // The second pass saves through the link; both edits land in the same file, hence "xxold".
    for (const QString &name : {path, link}) {
        QVERIFY(editor->open(name));
        editor->insertAt(QStringLiteral("x"), 0);
        QVERIFY(editor->save());
    }
    QCOMPARE(read(path), QByteArray("xxold\n"));
    QVERIFY(QFileInfo(link).isSymLink());
    const struct stat after = statOf(path);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    // Only permission and set-id bits are compared; the mask drops the file type bits.
    QCOMPARE(after.st_mode & 07777, before.st_mode & 07777);
}

// A folder that takes no new file: the file is rewritten in place, keeping its mode
// (writing clears a set-user-id bit); a write that fails there puts the old text back.
void TestTextEditorFile::writableFileInLockedFolderIsSavedInPlace()
{
    const QString folder = dir->filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/a.py");
    write(path, "old text\n");
    QVERIFY(editor->open(path));
    // The inode is kept to show that the save rewrote this same file rather than putting a new one
    // in its place.
    const ino_t inode = statOf(path).st_ino;

    // The copy of the old text goes to a cache folder the user nobody may write.
    const QString cache = dir->filePath(QStringLiteral("cache"));
    QVERIFY(QDir().mkdir(cache));
    QVERIFY(QFile::setPermissions(cache, QFileDevice::Permissions(0x7777)));
    // XDG_CACHE_HOME is pointed at the new cache folder, and the scope guard restores it even when
    // a check returns early.
    const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
    auto restoreCache = qScopeGuard([&] { qputenv("XDG_CACHE_HOME", oldCache); });
    // The lock comes after open, so the file was read with normal rights.
    LockedFolder locked(dir->path(), folder, path);
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 04640), 0);
    editor->insertAt(QStringLiteral("x"), 0);
    QVERIFY(editor->save());
    QCOMPARE(read(path), QByteArray("xold text\n"));
    QCOMPARE(statOf(path).st_ino, inode);
    QCOMPARE(statOf(path).st_mode & 07777, 04640u);

    // 200000 characters go far past the 4 KB limit, so the in-place write fails part-way. The old
    // text must come back and no other file may be left in the folder.
    editor->setText(QString(200000, QLatin1Char('y')));
    bool saved = true;
    {
        FileSizeLimit limit;
        saved = editor->save();
    }
    QVERIFY(!saved);
    QVERIFY(editor->isModified());
    QCOMPARE(read(path), QByteArray("xold text\n"));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("a.py")});
}

void TestTextEditorFile::saveOnlyWhenModified()
{
    const QString path = dir->filePath(QStringLiteral("a.txt"));
    write(path, "old");
    QVERIFY(editor->open(path));
    QVERIFY(QFile::remove(path));
    // With the file deleted and nothing modified, save reports success without writing, so the
    // file stays absent.
    QVERIFY(editor->save());
    QVERIFY(!QFile::exists(path));
    // saveAs writes unchanged text.
    QVERIFY(editor->saveAs(path));
    QCOMPARE(read(path), QByteArray("old"));

    editor->appendText(QStringLiteral("er"));
    QVERIFY(editor->isModified());
    QSignalSpy changed(editor, &TextEditor::changed);
    QVERIFY(editor->save());
    QCOMPARE(read(path), QByteArray("older"));
    QVERIFY(!editor->isModified());
    // Code 1 is emitted as the save clears the modified flag.
    QVERIFY(changed.contains(QVariantList{1}));
}

void TestTextEditorFile::failedOpenKeepsPathAndHighlighting()
{
    const QString path = dir->filePath(QStringLiteral("script.py"));
    write(path, "x = 1\n");
    QVERIFY(editor->open(path));
    QCOMPARE(editor->highlightName(), QStringLiteral("Python"));
    QSignalSpy pathChanges(editor, &TextEditor::filePathChange);

    QVERIFY(!editor->open(dir->filePath(QStringLiteral("missing.cpp"))));
    // A folder given as the path fails too, and neither failure changes the path, the highlighting
    // or the text.
    QVERIFY(!editor->open(dir->path()));
    QCOMPARE(editor->filePath(), path);
    QCOMPARE(editor->highlightName(), QStringLiteral("Python"));
    QCOMPARE(editor->text(), QStringLiteral("x = 1"));
    QCOMPARE(pathChanges.count(), 0);
}

void TestTextEditorFile::saveWithoutPathFails()
{
    editor->setText(QStringLiteral("text"));
    QVERIFY(editor->isModified());
    // Without a file path save fails and the text stays modified.
    QVERIFY(!editor->save());
    QVERIFY(editor->isModified());
}

// A folder that is a regular file refuses every writer, root included.
void TestTextEditorFile::saveIntoUnusablePathFails()
{
    const QString notAFolder = dir->filePath(QStringLiteral("plain"));
    write(notAFolder, "plain");
    editor->setText(QStringLiteral("text"));
    // The target folder is a regular file, so the path cannot be created.
    QVERIFY(!editor->saveAs(notAFolder + QStringLiteral("/inner.txt")));
    QVERIFY(editor->isModified());
    QCOMPARE(read(notAFolder), QByteArray("plain"));
}

// A write that fails part-way (here the file size limit, which binds root too) leaves
// the old file whole and the editor modified.
void TestTextEditorFile::failedWriteKeepsOldFile()
{
    const QString path = dir->filePath(QStringLiteral("big.txt"));
    write(path, "old content");
    QVERIFY(editor->open(path));
    editor->setText(QString(200000, QLatin1Char('x')));

    bool saved = true;
    {
        FileSizeLimit limit;
        saved = editor->save();
    }

    QVERIFY(!saved);
    QVERIFY(editor->isModified());
    QCOMPARE(read(path), QByteArray("old content"));
    // No other file is left beside the old one after the failure.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("big.txt")});
}

void TestTextEditorFile::readOnlyDocumentNeverTouchesItsFile()
{
    const QString path = dir->filePath(QStringLiteral("kept.txt"));
    write(path, "kept");
    QVERIFY(editor->open(path));
    editor->setReadOnly(true);
    QVERIFY(editor->isReadOnly());
    // Even with the text modified, the read-only flag stops both save and saveAs, including saveAs
    // to the file's own path.
    editor->setModified(true);
    QVERIFY(!editor->save());
    QVERIFY(!editor->saveAs(path));
    QCOMPARE(read(path), QByteArray("kept"));
    QVERIFY(editor->isModified());
    // Loading clears the flag.
    QVERIFY(editor->open(path));
    QVERIFY(!editor->isReadOnly());
}

void TestTextEditorFile::relativePathBecomesAbsolute()
{
    QSignalSpy pathChanges(editor, &TextEditor::filePathChange);
    const QString previous = QDir::currentPath();
    // The relative path is resolved against the current folder when it is set; restoring the
    // folder right after shows that the stored path no longer depends on it.
    QDir::setCurrent(dir->path());
    editor->setFilePath(QStringLiteral("sub/module.py"));
    QDir::setCurrent(previous);
    QCOMPARE(editor->filePath(), QDir(dir->path()).absoluteFilePath(QStringLiteral("sub/module.py")));
    // The .py suffix of the new path chooses Python highlighting.
    QCOMPARE(editor->highlightName(), QStringLiteral("Python"));
    QCOMPARE(pathChanges.count(), 1);
}

void TestTextEditorFile::fileNewForgetsPath()
{
    const QString path = dir->filePath(QStringLiteral("script.py"));
    write(path, "x = 1\n");
    QVERIFY(editor->open(path));
    editor->fileNew();
    QCOMPARE(editor->filePath(), QString());
    QCOMPARE(editor->text(), QString());
    // fileNew drops the highlighting along with the path and the text.
    QCOMPARE(editor->highlightName(), QStringLiteral("NoHighlight"));
    QVERIFY(!editor->isModified());
}

namespace {

// What another program does to a file while it is read.
void changeFile(const QString &path, const QString &change)
{
    QFile file(path);
    if (change == QLatin1String("append")) {
        if (!file.open(QIODevice::Append) || file.write("\nappended") < 0)
            qFatal("cannot append to a fixture");
    } else if (change == QLatin1String("truncate")) {
        // Mid-line, a third off.
        if (!file.resize(file.size() * 2 / 3 - 5))
            qFatal("cannot truncate a fixture");
    } else {
        // Replaced as a program that writes a copy and renames it does.
        const QString copy = path + QStringLiteral(".new");
        // A copy left over from an earlier run is removed first.
        QFile::remove(copy);
        QFile replacement(copy);
        // rename puts the new file in place under the old name, so the path now names a different
        // file.
        if (!replacement.open(QIODevice::WriteOnly) || replacement.write("replaced\n") < 0 || !replacement.flush()
            || ::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) != 0)
            qFatal("cannot replace a fixture");
    }
}

} // namespace

// A file appended to, truncated or replaced between two pieces of its read is read
// again: the text is the whole of its new version, and the version told is that one.
// One that changes during every read is read a few times, then not read at all: no
// text, which would be torn, and the reason.
void TestTextEditorFile::fileChangedWhileReadIsReadAgain_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("everyRead");
    // 5 << 20 bytes, large enough to take several pieces to read; the 300-byte rows are read in
    // one piece.
    const qint64 pieces = 5 << 20;
    QTest::newRow("appended") << pieces << "append" << false;
    QTest::newRow("truncated") << pieces << "truncate" << false;
    QTest::newRow("replaced") << pieces << "replace" << false;
    QTest::newRow("one piece, appended") << qint64(300) << "append" << false;
    QTest::newRow("one piece, truncated") << qint64(300) << "truncate" << false;
    QTest::newRow("appended during every read") << pieces << "append" << true;
    QTest::newRow("truncated during every read") << qint64(300) << "truncate" << true;
}

void TestTextEditorFile::fileChangedWhileReadIsReadAgain()
{
    QFETCH(qint64, size);
    QFETCH(QString, change);
    QFETCH(bool, everyRead);
    const QByteArray line("value = compute(alpha, beta)  # a line of the file\n");
    const QString path = dir->filePath(QStringLiteral("read.py"));
    // size / line.size() whole lines followed by "end" with no line break.
    write(path, line.repeated(int(size / line.size())) + "end");
    int reads = 0;
    qint64 previous = -1;
    ravo::FileReadPause::setHook([&](qint64 bytesRead) {
        // After the first piece of each read.
        const bool first = bytesRead <= previous || previous < 0;
        previous = bytesRead;
        // Only the first read is disturbed, unless everyRead is set, in which case every read is.
        if (first && (everyRead || reads == 0))
            changeFile(path, change);
        reads += first;
    });

    // text starts as "before" so that a failed read can be seen to leave it untouched.
    QString text = QStringLiteral("before");
    TextFileFormat format;
    ravo::FileVersion version;
    QString error;
    const bool wasRead = readTextFile(path, &text, &format, &version, &error);
    ravo::FileReadPause::setHook({});
    if (everyRead) {
        QVERIFY(!wasRead);
        QCOMPARE(error, QStringLiteral("It kept changing while it was read."));
        QCOMPARE(text, QStringLiteral("before"));
        QVERIFY(version.isNull());
        // Three reads, each of them disturbed, and then the reader gives up.
        QCOMPARE(reads, 3);
        return;
    }
    QVERIFY(wasRead);
    QVERIFY(error.isEmpty());
    const QByteArray now = read(path);
    QCOMPARE(text.size(), now.size());
    // The fixtures and changes are plain ASCII, so the bytes read as Latin-1 equal the text.
    QVERIFY(text == QString::fromLatin1(now));
    QVERIFY(!version.isNull());
    QCOMPARE(version.size, now.size());
    // The version records the size and modification time of the file as it was finally read.
    QCOMPARE(version.modified(), QFileInfo(path).lastModified());
    // Two reads: the disturbed one and the clean one after it.
    QCOMPARE(reads, 2);
}

NB_TEST_MAIN(TestTextEditorFile)
#include "tst_texteditorfile.moc"
