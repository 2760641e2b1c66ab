// The coding declaration the editors follow is the one Python reads (judged by Debian's
// python3, tokenize.detect_encoding), and a save writes the bytes Python can read
// again: a declaration Python does not read changes nothing.

#include "tests/common/testmain.h"
#include "tests/editors/editorhelpers.h"
#include "tests/editors/modalanswers.h"

#include "base/settings.h"
#include "editors/codingline.h"
#include "editors/zweditor.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditor.h"
#include "zwwidgets/texteditorfile.h"
#include "zwwidgets/texteditormanager.h"

#include <QProcess>
#include <QTemporaryDir>

using EditorsTest::widgetOf;
using ravo::CodingLine;
using ravo::ZWEditor;

namespace {

const QString python3 = QStringLiteral("/usr/bin/python3");

// What Python makes of a file's first lines: "utf-8", "latin-1", "other" for another
// encoding or a refusal (an unknown name, another name after a UTF-8 mark), then the
// line (from 0) of the declaration it read, -1 for UTF-8 and where it refused.
QString pythonReads(const QString &path)
{
    static const char *const script =
        "import codecs, sys, tokenize\n"
        "try:\n"
        "    with open(sys.argv[1], 'rb') as file:\n"
        "        name, lines = tokenize.detect_encoding(file.readline)\n"
        "except SyntaxError:\n"
        "    print('other -1')\n"
        "    sys.exit()\n"
        "codec = codecs.lookup(name).name\n"
        "if codec in ('utf-8', 'utf-8-sig'):\n"
        "    print('utf-8 -1')\n"
        "elif codec == 'iso8859-1':\n"
        "    print('latin-1', len(lines) - 1)\n"
        "else:\n"
        "    print('other', len(lines) - 1)\n";
    QProcess python;
    python.start(python3, {QStringLiteral("-c"), QLatin1String(script), path});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return QStringLiteral("python3 failed: ") + QString::fromUtf8(python.readAllStandardError());
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

// The same from the declaration the editors find in the file as they read it.
QString editorsRead(const QString &path)
{
    QString text;
    zwwidgets::TextFileFormat format;
    if (!zwwidgets::readTextFile(path, &text, &format))
        return QStringLiteral("unreadable");
    zwwidgets::TextEditorManager manager;
    zwwidgets::TextDocument document(&manager);
    document.load(text);
    const CodingLine coding = CodingLine::of(&document, format.byteOrderMark);
    if (coding.line < 0 || coding.encoding == QStringConverter::Utf8)
        return QStringLiteral("utf-8 -1");
    return QStringLiteral("%1 %2")
        .arg(coding.encoding == QStringConverter::Latin1 ? QStringLiteral("latin-1") : QStringLiteral("other"))
        .arg(coding.line);
}

} // namespace

class TestCodingLine : public QObject
{
    Q_OBJECT

    QTemporaryDir *dir = nullptr;
    ModalAnswers modal;

    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir->filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write a fixture");
        return file.fileName();
    }

    QByteArray read(const QString &name)
    {
        QFile file(dir->filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(python3), "python3 is missing (scripts/deps installs it)");
        modal.install();
    }

    void init()
    {
        modal.clear();
        dir = new QTemporaryDir;
    }

    void cleanup()
    {
        delete dir;
        ravo::Settings::self()->remove(QString());
        QCOMPARE(modal.boxAnswers, QList<int>());
    }

    void declarationPythonReads_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::newRow("code, then a declaration") << QByteArray("x = 1\n# -*- coding: latin-1 -*-\n");
        QTest::newRow("code continued, then a declaration") << QByteArray("x = \\\n# coding: latin-1\n");
        QTest::newRow("a string opened, then a declaration") << QByteArray("'''\n# coding: latin-1\n'''\n");
        QTest::newRow("code with a comment, then a declaration")
            << QByteArray("import os  # a\n# coding: latin-1\n");
        QTest::newRow("a comment, then a declaration") << QByteArray("# a comment\n# -*- coding: latin-1 -*-\n");
        QTest::newRow("a shebang, then vim's form")
            << QByteArray("#!/usr/bin/python3\n# vim: set fileencoding=iso-8859-1 :\n");
        QTest::newRow("an empty line, then a declaration") << QByteArray("\n# coding: latin-1\nx = 1\n");
        QTest::newRow("blanks, then a declaration") << QByteArray(" \t\f\n# coding: latin-1\n");
        QTest::newRow("a comment, then an indented declaration") << QByteArray("#\n    # coding=latin1\n");
        QTest::newRow("declaration first") << QByteArray("# -*- coding: latin-1 -*-\nx = 1\n");
        QTest::newRow("declaration first, indented") << QByteArray("\f\t# coding:latin-1-unix\n");
        QTest::newRow("declaration first, no line end") << QByteArray("#coding=L1");
        QTest::newRow("declaration after code on its line") << QByteArray("x = 1  # coding: latin-1\n");
        QTest::newRow("declaration on the third line") << QByteArray("\n\n# coding: latin-1\n");
        QTest::newRow("declaration without a colon") << QByteArray("# coding latin-1\n");
        QTest::newRow("encoding: counts") << QByteArray("# encoding: latin_1\n");
        QTest::newRow("UTF-8 after a comment") << QByteArray("#\n# coding: utf-8\n");
        QTest::newRow("UTF-8 after code") << QByteArray("x = 1\n# coding: utf-8\n");
        QTest::newRow("Windows's name for UTF-8") << QByteArray("# coding: cp65001\n");
        QTest::newRow("another encoding") << QByteArray("# coding: cp1252\n");
        QTest::newRow("another encoding after code") << QByteArray("x = 1\n# coding: cp1252\n");
        QTest::newRow("a name Python does not know") << QByteArray("# coding: no-such-thing\n");
        QTest::newRow("Latin-15") << QByteArray("# coding: iso-8859-15\n");
        QTest::newRow("mark and UTF-8") << QByteArray("\xef\xbb\xbf# coding: utf-8\n");
        QTest::newRow("mark and Latin-1") << QByteArray("\xef\xbb\xbf# coding: latin-1\nx = 1\n");
        QTest::newRow("mark, comment and Latin-1") << QByteArray("\xef\xbb\xbf#!/usr/bin/python3\n# coding: latin-1\n");
        QTest::newRow("mark, code and Latin-1") << QByteArray("\xef\xbb\xbfx = 1\n# coding: latin-1\n");
        QTest::newRow("empty") << QByteArray();
    }

    // The declaration found in the first two lines, against Python's over the same bytes.
    void declarationPythonReads()
    {
        QFETCH(QByteArray, head);
        const QString path = write(QStringLiteral("head.py"), head);
        const QStringList python = pythonReads(path).split(QLatin1Char(' '));
        QStringList editors = editorsRead(path).split(QLatin1Char(' '));
        QCOMPARE(python.size(), 2);
        // Where Python refuses the name, which line it read is not told.
        if (python.at(1) == QLatin1String("-1"))
            editors[1] = python.at(1);
        QCOMPARE(editors, python);
    }

    // A save writes what Python reads: a declaration after code is no declaration and
    // leaves UTF-8 as it was read; after a UTF-8 mark only UTF-8 is read. A declaration
    // Python reads is followed, asking where the text does not fit it.
    void saveWritesWhatPythonReads_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer"); // -1: no question
        QTest::addColumn<QByteArray>("onDisk");
        QTest::newRow("code, then a Latin-1 declaration")
            << QByteArray("x = 1\n# -*- coding: latin-1 -*-\ns = \"\xc3\xa9\"\nprint(s)\n") << QString(" ") << -1
            << QByteArray("x = 1\n# -*- coding: latin-1 -*-\ns = \"\xc3\xa9\"\nprint(s) \n");
        QTest::newRow("a mark, then a Latin-1 declaration")
            << QByteArray("\xef\xbb\xbf# coding: latin-1\ns = '\xc3\xa9'\n") << QString(" ") << -1
            << QByteArray("\xef\xbb\xbf# coding: latin-1\ns = '\xc3\xa9' \n");
        QTest::newRow("a comment, then a Latin-1 declaration")
            << QByteArray("#!/usr/bin/python3\n# coding: latin-1\ns = '\xc3\xa9'\nprint(s)\n") << QString(" ") << -1
            << QByteArray("#!/usr/bin/python3\n# coding: latin-1\ns = '\xe9'\nprint(s) \n");
        QTest::newRow("a comment, then a Latin-1 declaration the text outgrew")
            << QByteArray("#!/usr/bin/python3\n# coding: latin-1\ns = '\xc3\xa9'\nprint(s)\n")
            << QString::fromUtf8("  # \xe2\x82\xac") << int(QMessageBox::Yes)
            << QByteArray("#!/usr/bin/python3\n# coding: utf-8\ns = '\xc3\xa9'\nprint(s)  # \xe2\x82\xac\n");
    }
    void saveWritesWhatPythonReads()
    {
        QFETCH(QByteArray, original);
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(QByteArray, onDisk);
        const QString file = write(QStringLiteral("code2.py"), original);
        ZWEditor editor(nullptr, "ZWEditor");
        QVERIFY(editor.load(file));
        widgetOf(&editor)->appendText(typed);
        if (answer >= 0)
            modal.boxAnswers = {answer};
        QVERIFY(editor.save());
        QCOMPARE(read(QStringLiteral("code2.py")), onDisk);
        if (answer < 0) {
            QVERIFY(modal.boxes.isEmpty());
        } else {
            QCOMPARE(modal.boxes.size(), 1);
            QCOMPARE(modal.boxes.at(0).text, "The coding line of the file\n" + file
                                                 + "\ndeclares Latin-1, which cannot hold every character of the "
                                                   "text now.\nWould you like to save it as UTF-8?");
        }
        // Python runs what was written, unless it already refused the file's mark.
        if (original.startsWith("\xef\xbb\xbf"))
            return;
        QProcess python;
        python.start(python3, {file});
        QVERIFY(python.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(python.readAllStandardError()), QString());
        QCOMPARE(python.readAllStandardOutput(), QByteArray("\xc3\xa9\n"));
    }
};

NB_TEST_MAIN(TestCodingLine)
#include "tst_codingline.moc"
