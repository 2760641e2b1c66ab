#include "tests/common/testmain.h"

#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditor.h"
#include "zwwidgets/texteditormanager.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

using namespace zwwidgets;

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
    void latin1TextBeyondLatin1IsWrittenAsUtf8();
    void saveOnlyWhenModified();
    void failedOpenKeepsPathAndHighlighting();
    void saveWithoutPathFails();
    void saveIntoUnusablePathFails();
    void failedWriteKeepsOldFile();
    void readOnlyDocumentNeverTouchesItsFile();
    void relativePathBecomesAbsolute();
    void fileNewForgetsPath();

private:
    QString fixture(const QString &name) const;
    QByteArray read(const QString &path) const;
    void write(const QString &path, const QByteArray &bytes) const;

    TextEditorManager manager;
    QTemporaryDir *dir = nullptr;
    TextEditor *editor = nullptr;
};

QString TestTextEditorFile::fixture(const QString &name) const
{
    return NbTest::sourceDir() + QStringLiteral("/tests/zwwidgets/data/texteditor/") + name;
}

QByteArray TestTextEditorFile::read(const QString &path) const
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void TestTextEditorFile::write(const QString &path, const QByteArray &bytes) const
{
    QFile file(path);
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
    delete editor;
    delete dir;
}

void TestTextEditorFile::roundTrip_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("codec");
    QTest::addColumn<QByteArray>("saved");
    // Line breaks go line by line; none is written after the last line.
    QTest::newRow("UTF-8 without final line break")
        << "utf8.txt" << QString::fromUtf8("Grüße aus Köln\n€ 5 — 日本語\nend") << int(QStringConverter::Utf8)
        << QByteArray("Grüße aus Köln\n€ 5 — 日本語\nend");
    QTest::newRow("final line break") << "finalnewline.txt" << "first\nsecond" << int(QStringConverter::Utf8)
                                      << QByteArray("first\nsecond");
    QTest::newRow("Latin-1 bytes") << "latin1.txt"
                                   << QString::fromLatin1("caf\xe9 cr\xe8me\nna\xefve \xa9 \xff\n\xe0 la carte")
                                   << int(QStringConverter::Latin1)
                                   << QByteArray("caf\xe9 cr\xe8me\nna\xefve \xa9 \xff\n\xe0 la carte");
    QTest::newRow("CRLF") << "crlf.txt" << "one\ntwo\n\nthree" << int(QStringConverter::Utf8)
                          << QByteArray("one\ntwo\n\nthree");
    QTest::newRow("byte order mark") << "bom.txt" << "x = 1\ny = 2" << int(QStringConverter::Utf8)
                                     << QByteArray("\xef\xbb\xbfx = 1\ny = 2");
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
    QCOMPARE(editor->document()->historySize(), 0);

    const QString copy = dir->filePath(file);
    QVERIFY(editor->saveAs(copy));
    QCOMPARE(read(copy), saved);
    QVERIFY(!editor->isModified());
    QCOMPARE(editor->filePath(), copy);

    // A second round gives the same bytes.
    QVERIFY(editor->open(copy));
    QCOMPARE(editor->text(), text);
    QVERIFY(editor->saveAs(copy));
    QCOMPARE(read(copy), saved);
}

void TestTextEditorFile::latin1TextBeyondLatin1IsWrittenAsUtf8()
{
    const QString path = dir->filePath(QStringLiteral("latin1.txt"));
    write(path, QByteArray("caf\xe9"));
    QVERIFY(editor->open(path));
    QCOMPARE(editor->textCodec(), QStringConverter::Latin1);
    editor->appendText(QString::fromUtf8(" 5 €"));
    QVERIFY(editor->save());
    QCOMPARE(read(path), QByteArray("café 5 €"));
    QCOMPARE(editor->textCodec(), QStringConverter::Utf8);
}

void TestTextEditorFile::saveOnlyWhenModified()
{
    const QString path = dir->filePath(QStringLiteral("a.txt"));
    write(path, "old");
    QVERIFY(editor->open(path));
    QVERIFY(QFile::remove(path));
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
    QVERIFY(!editor->save());
    QVERIFY(editor->isModified());
}

// A folder that is a regular file refuses every writer, root included.
void TestTextEditorFile::saveIntoUnusablePathFails()
{
    const QString notAFolder = dir->filePath(QStringLiteral("plain"));
    write(notAFolder, "plain");
    editor->setText(QStringLiteral("text"));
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

    rlimit previous;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    small.rlim_cur = 4096;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = editor->save();
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!saved);
    QVERIFY(editor->isModified());
    QCOMPARE(read(path), QByteArray("old content"));
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("big.txt")});
}

void TestTextEditorFile::readOnlyDocumentNeverTouchesItsFile()
{
    const QString path = dir->filePath(QStringLiteral("kept.txt"));
    write(path, "kept");
    QVERIFY(editor->open(path));
    editor->setReadOnly(true);
    QVERIFY(editor->isReadOnly());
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
    QDir::setCurrent(dir->path());
    editor->setFilePath(QStringLiteral("sub/module.py"));
    QDir::setCurrent(previous);
    QCOMPARE(editor->filePath(), QDir(dir->path()).absoluteFilePath(QStringLiteral("sub/module.py")));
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
    QCOMPARE(editor->highlightName(), QStringLiteral("NoHighlight"));
    QVERIFY(!editor->isModified());
}

NB_TEST_MAIN(TestTextEditorFile)
#include "tst_texteditorfile.moc"
