// The coding declaration the editors follow is the one Python reads, a file declaring a
// coding is shown as Python reads it, and a save writes bytes that Python reads as the
// text shown, or asks first and writes nothing after "No". Debian's python3 judges:
// tokenize.detect_encoding, its codecs, and the programs it runs.

#include "tests/common/python.h"
#include "tests/common/testmain.h"
#include "tests/editors/editorhelpers.h"
#include "tests/editors/modalanswers.h"

#include "base/pythoncoding.h"
#include "base/pythoncodingtables.h"
#include "base/settings.h"
#include "editors/codingline.h"
#include "editors/zweditor.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditor.h"
#include "zwwidgets/texteditorfile.h"
#include "zwwidgets/texteditormanager.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using EditorsTest::widgetOf;
using NbTest::pythonOutput;
using NbTest::textPythonReads;
using ravo::CodingDeclaration;
using ravo::CodingLine;
using ravo::PythonCoding;
using ravo::ZWEditor;

namespace {

const QString python3 = QStringLiteral("/usr/bin/python3");

// The codec Python reads a file in by its first lines, as Python names it, "refused"
// (an unknown name, a codec that decodes no text, another name after a UTF-8 mark), then
// the line (from 0) of the declaration it read, -1 for UTF-8 and where it refused.
QString pythonReads(const QString &path)
{
    static const char *const script =
        "import codecs, sys, tokenize\n"
        "try:\n"
        "    with open(sys.argv[1], 'rb') as file:\n"
        "        name, lines = tokenize.detect_encoding(file.readline)\n"
        "except SyntaxError:\n"
        "    print('refused -1')\n"
        "    sys.exit()\n"
        "codec = codecs.lookup(name)\n"
        "if not codec._is_text_encoding:\n"
        "    print('refused -1')\n"
        "elif codec.name in ('utf-8', 'utf-8-sig'):\n"
        "    print('utf-8 -1')\n"
        "else:\n"
        "    print(codec.name, len(lines) - 1)\n";
    return QString::fromUtf8(pythonOutput(script, {path})).trimmed();
}

// Python's name of a coding the editors found.
QString pythonName(const PythonCoding &coding)
{
    if (coding.kind() == PythonCoding::Unknown)
        return QStringLiteral("refused");
    if (coding.kind() == PythonCoding::Utf8)
        return QStringLiteral("utf-8");
    return coding.isLatin1() ? QStringLiteral("iso8859-1") : coding.name();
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
    const CodingDeclaration coding = CodingLine::of(&document, format.byteOrderMark);
    if (coding.line < 0 || coding.coding.kind() == PythonCoding::Utf8)
        return QStringLiteral("utf-8 -1");
    if (coding.coding.kind() == PythonCoding::Unknown)
        return QStringLiteral("refused -1");
    return QStringLiteral("%1 %2").arg(pythonName(coding.coding)).arg(coding.line);
}

} // namespace

class TestCodingLine : public QObject
{
    Q_OBJECT

    QTemporaryDir *dir = nullptr;
    ModalAnswers modal;
    NbTest::PythonReader reader;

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

    // Saves the editor's text twice, the one box asking `question` each time: "No"
    // writes nothing, the file keeping its `original` bytes; "Yes" saves.
    void saveAskedNoThenYes(ZWEditor *editor, const QString &question, const QByteArray &original)
    {
        for (const int answer : {int(QMessageBox::No), int(QMessageBox::Yes)}) {
            modal.clear();
            modal.boxAnswers = {answer};
            QCOMPARE(editor->save(), answer == QMessageBox::Yes);
            QCOMPARE(modal.boxes.size(), 1);
            QCOMPARE(modal.boxes.at(0).text, question);
            if (answer == QMessageBox::No)
                QCOMPARE(read(QFileInfo(editor->fileName()).fileName()), original);
        }
        modal.clear();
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
        QTest::newRow("another encoding after a tab") << QByteArray("# coding:\tkoi8-r\n");
        QTest::newRow("another encoding's alias") << QByteArray("#!/usr/bin/python3\n# vim: fileencoding=Windows-1252\n");
        QTest::newRow("a multi-byte encoding") << QByteArray("# coding: shift_jis\n");
        QTest::newRow("a codec of no text") << QByteArray("# coding: rot13\n");
        QTest::newRow("a name Python does not know") << QByteArray("# coding: no-such-thing\n");
        QTest::newRow("Latin-15") << QByteArray("# coding: iso-8859-15\n");
        QTest::newRow("mark and UTF-8") << QByteArray("\xef\xbb\xbf# coding: utf-8\n");
        QTest::newRow("mark and another name of UTF-8") << QByteArray("\xef\xbb\xbf# coding: utf8\n");
        QTest::newRow("mark and Latin-1") << QByteArray("\xef\xbb\xbf# coding: latin-1\nx = 1\n");
        QTest::newRow("mark, comment and Latin-1") << QByteArray("\xef\xbb\xbf#!/usr/bin/python3\n# coding: latin-1\n");
        QTest::newRow("mark, code and Latin-1") << QByteArray("\xef\xbb\xbfx = 1\n# coding: latin-1\n");
        QTest::newRow("empty") << QByteArray();
    }

    // The declaration found in the first two lines, against Python's over the same
    // bytes; the one found in the bytes themselves is the same.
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
        const CodingDeclaration inFile = CodingDeclaration::inFile(head);
        const QString fromBytes = inFile.line < 0 ? QStringLiteral("utf-8") : pythonName(inFile.coding);
        QCOMPARE(fromBytes, python.at(0));
    }

    // A declared name looked up as Python looks it up, with and without a UTF-8 mark
    // before it: every alias and module of its codecs, written in other ways too, and
    // the tokenizer's shortcuts for UTF-8 and Latin-1, which read twelve characters.
    void namesAsPythonLooksThemUp()
    {
        QStringList names = {"utf-8-unix", "UTF_8_SIG", "utf-8x", "utf-8-", "utf-8-and-then-some", "-utf-8-sig",
                             "utf8-sig", "latin-1-unix", "Latin_1_Mac", "iso-latin-1", "iso_latin_1_x",
                             "iso-latin-1-unix", "iso-latin-1x", "iso-8859-1-1987", "iso8859.15", "cp.1252",
                             "cp--1252", "windows-1252", "WINDOWS_1252", "..", ".", "-", "_", "mbcs", "oem",
                             "no-such-thing", "koi8-r", "KOI8_R", "l1", "u8", "646", "us.ascii", "x.utf_8"};
        for (std::size_t i = 0; i < PythonCodingTables::aliasCount; ++i)
            names.append(QString::fromLatin1(PythonCodingTables::aliases[i].alias));
        for (std::size_t i = 0; i < PythonCodingTables::codecCount; ++i)
            names.append(QString::fromLatin1(PythonCodingTables::codecs[i].module));
        const QStringList plain = names;
        for (const QString &name : plain) {
            names << name.toUpper() << QString(name).replace(QLatin1Char('_'), QLatin1Char('-'))
                  << QString(name).replace(QLatin1Char('_'), QLatin1Char('.')) << "-" + name + "--" << "x" + name;
        }
        static const char *const script =
            "import codecs, io, sys, tokenize\n"
            "def reads(head):\n"
            "    try:\n"
            "        name, _ = tokenize.detect_encoding(io.BytesIO(head).readline)\n"
            "    except SyntaxError:\n"
            "        return 'refused'\n"
            "    codec = codecs.lookup(name)\n"
            "    # utf-8-sig reads a file with no mark (one makes the name refused) as UTF-8.\n"
            "    return ('utf-8' if codec.name == 'utf-8-sig' else codec.name) if codec._is_text_encoding else 'refused'\n"
            "for name in sys.stdin.read().split():\n"
            "    plain = reads(b'# coding: ' + name.encode() + b'\\n')\n"
            "    marked = reads(b'\\xef\\xbb\\xbf# coding: ' + name.encode() + b'\\n')\n"
            "    print(name, plain, marked)\n";
        const QStringList python =
            QString::fromUtf8(pythonOutput(script, {}, names.join(QLatin1Char('\n')).toLatin1())).split(QLatin1Char('\n'));
        QCOMPARE(python.size(), names.size() + 1);
        for (int i = 0; i < names.size(); ++i) {
            const QString editors = names.at(i) + ' ' + pythonName(PythonCoding::named(names.at(i))) + ' '
                + pythonName(PythonCoding::named(names.at(i), true));
            QCOMPARE(editors, python.at(i));
        }
    }

    // The single-byte codings decode each byte as Python does, refusing the bytes it
    // refuses, and encode each character Python encodes as a byte that decodes to it
    // (the one Python's encoder gives, but where two bytes decode to the character);
    // characters Python cannot encode are refused.
    void singleByteCodingsAsPythonCodesThem()
    {
        QStringList modules;
        for (std::size_t i = 0; i < PythonCodingTables::codecCount; ++i) {
            if (PythonCodingTables::codecs[i].kind == PythonCodingTables::Kind::SingleByte)
                modules.append(QString::fromLatin1(PythonCodingTables::codecs[i].module));
        }
        QVERIFY(modules.size() > 50);
        // Characters one at a time, the last a pair of units.
        const QStringList probes = {QStringLiteral("\u0081"), QStringLiteral("\u00e9"), QStringLiteral("\u20ac"),
                                    QStringLiteral("\u0416"), QStringLiteral("\ufffd"), QStringLiteral("\U0001F600")};
        static const char *const script =
            "import sys\n"
            "probes = sys.argv[1]\n"
            "for name in sys.argv[2:]:\n"
            "    decoded = []\n"
            "    for byte in range(256):\n"
            "        try:\n"
            "            decoded.append(bytes([byte]).decode(name))\n"
            "        except UnicodeError:\n"
            "            decoded.append('')\n"
            "    characters = ''.join(sorted(set(decoded)))\n"
            "    holds = ''\n"
            "    for c in probes:\n"
            "        try:\n"
            "            c.encode(name)\n"
            "            holds += '1'\n"
            "        except UnicodeError:\n"
            "            holds += '0'\n"
            "    print(name, ','.join('%x' % ord(c) if c else '-' for c in decoded), holds)\n"
            "    print(characters.encode(name).hex())\n";
        const QStringList python =
            QString::fromUtf8(pythonOutput(script, QStringList{probes.join(QString())} + modules)).split(QLatin1Char('\n'));
        QCOMPARE(python.size(), 2 * modules.size() + 1);
        for (int i = 0; i < modules.size(); ++i) {
            const PythonCoding coding = PythonCoding::named(modules.at(i));
            QCOMPARE(coding.kind(), PythonCoding::SingleByte);
            QStringList decoded;
            QString characters;
            for (int byte = 0; byte < 256; ++byte) {
                QString text;
                if (coding.decode(QByteArray(1, char(byte)), &text)) {
                    decoded.append(QString::number(text.at(0).unicode(), 16));
                    if (!characters.contains(text))
                        characters += text;
                } else {
                    decoded.append(QStringLiteral("-"));
                }
            }
            std::sort(characters.begin(), characters.end());
            QVERIFY(coding.holds(characters));
            QByteArray encoded(characters.size(), Qt::Uninitialized);
            encoded.truncate(coding.encode(characters, encoded.data()) - encoded.constData());
            QString holds;
            for (const QString &probe : probes)
                holds += coding.holds(probe) ? '1' : '0';
            QCOMPARE(modules.at(i) + ' ' + decoded.join(QLatin1Char(',')) + ' ' + holds, python.at(2 * i));
            QString again;
            QVERIFY(coding.decode(encoded, &again));
            QCOMPARE(again, characters);
            // Python's own bytes, but where it has a choice.
            if (QString::fromLatin1(encoded.toHex()) != python.at(2 * i + 1))
                QVERIFY2(decoded.size() - decoded.count(QStringLiteral("-")) > characters.size(), qPrintable(modules.at(i)));
        }
    }

    // A file declaring a coding is shown as Python reads it, whatever else its bytes
    // could be, and a save of an edit keeps every other byte (where the coding has two
    // bytes for a character, one of them, which Python reads as the same).
    void fileShownAsPythonReadsIt_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<QByteArray>("saved");
        const auto row = [](const char *name, const QByteArray &original, const QByteArray &saved = QByteArray()) {
            QTest::newRow(name) << original << (saved.isNull() ? original + "#" : saved);
        };
        row("cp1252", "# coding: cp1252\ns = '\xe9\x80'");
        row("cp1252 whose bytes are UTF-8 too", "# coding: cp1252\ns = '\xc3\xa9'");
        row("koi8-r", "# -*- coding: koi8-r -*-\ns = '\xf0\xd2\xc9\xd7\xc5\xd4'");
        row("iso-8859-15", "#!/usr/bin/python3\n# coding=iso-8859-15\ns = '\xa4'");
        row("Latin-1 whose bytes are UTF-8 too", "# coding: latin-1\ns = 'caf\xc3\xa9'");
        row("ascii", "# coding: ascii\ns = 'x'");
        row("two bytes for one character", "# coding: mac_arabic\ns = 'x y' \xa0",
            "# coding: mac_arabic\ns = 'x y'  #");
    }
    void fileShownAsPythonReadsIt()
    {
        QFETCH(QByteArray, original);
        QFETCH(QByteArray, saved);
        const QString file = write(QStringLiteral("shown.py"), original);
        ZWEditor editor(nullptr, "ZWEditor");
        QVERIFY(editor.load(file));
        QCOMPARE(editor.text(), QString::fromUtf8(textPythonReads(file)));
        widgetOf(&editor)->appendText(QStringLiteral("#"));
        QVERIFY(editor.save());
        QVERIFY(modal.boxes.isEmpty());
        QCOMPARE(read(QStringLiteral("shown.py")), saved);
        QCOMPARE(QString::fromUtf8(textPythonReads(file)), editor.text());
    }

    // Every coding of Python's codecs, a file declaring it with text in it that the
    // coding holds (but ASCII where that text would hold a NUL): shown as Python reads
    // it, or refused with a box naming the coding where the editor does not read it as
    // Python does (a coding the C library's converter does not read as Python, and any
    // other but ASCII text in an ASCII-only one). Where shown, a character typed that the
    // coding holds is saved without a question, Python reading the text; one it cannot
    // hold makes the save ask, and "No" leaves the file as it was.
    void everyCodingReadAndWrittenAsPythonDoes_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<QString>("held"); // a character the coding holds, empty for none
        QTest::addColumn<QString>("unheld"); // one it cannot hold, empty for none
        QTest::addColumn<QByteArray>("python"); // the text Python reads, as UTF-8
        QStringList modules;
        for (std::size_t i = 0; i < PythonCodingTables::codecCount; ++i) {
            if (PythonCodingTables::codecs[i].kind != PythonCodingTables::Kind::Refused)
                modules.append(QString::fromLatin1(PythonCodingTables::codecs[i].module));
        }
        static const char *const script =
            "import codecs, io, sys, tokenize\n"
            "CANDIDATES = '\\u65e5\\u672c\\u8a9e\\u4e2d\\u6587\\ud55c\\uad6d\\u00e9\\u0416\\u03a9\\u0627\\u20ac\\u00df'\n"
            "def holds(c, name):\n"
            "    try:\n"
            "        return c.encode(name).decode(name) == c\n"
            "    except (UnicodeError, LookupError):\n"
            "        return False\n"
            "def reads(data):\n"
            "    try:\n"
            "        name, _ = tokenize.detect_encoding(io.BytesIO(data).readline)\n"
            "        text = data.decode(name)\n"
            "        compile(data, 'row', 'exec')\n"
            "        return text.encode('utf-8', 'surrogateescape')\n"
            "    except (SyntaxError, LookupError, UnicodeError, ValueError):\n"
            "        return b'refused'\n"
            "for name in sys.argv[1:]:\n"
            "    sample = ''.join(c for c in CANDIDATES if holds(c, name))[:4]\n"
            "    unheld = next((c for c in CANDIDATES + '\\U0001f600' if not holds(c, name)), '')\n"
            "    head = '# -*- coding: %s -*-\\n' % name\n"
            "    body = \"S = '%s'\" % sample\n"
            "    try:\n"
            "        # The coding line in ASCII (after a UTF-8 mark or none), else the body alone in the coding.\n"
            "        data = (head + body).encode(name)\n"
            "        if not data.lstrip(codecs.BOM_UTF8).startswith(head.encode()):\n"
            "            data = head.encode() + body.encode(name)\n"
            "    except (UnicodeError, LookupError):\n"
            "        data = b'\\0'\n"
            "    if b'\\0' in data:\n"
            "        sample = ''\n"
            "        data = head.encode() + b\"S = ''\"\n"
            "    print(name, data.hex(), sample[:1].encode().hex() or '-', unheld.encode().hex() or '-',\n"
            "          reads(data).hex())\n";
        const QStringList lines = QString::fromUtf8(pythonOutput(script, modules)).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), modules.size() + 1);
        const auto text = [](const QString &hex) {
            return hex == QLatin1String("-") ? QString() : QString::fromUtf8(QByteArray::fromHex(hex.toLatin1()));
        };
        for (int i = 0; i < modules.size(); ++i) {
            const QStringList fields = lines.at(i).split(QLatin1Char(' '));
            QCOMPARE(fields.size(), 5);
            QTest::newRow(qPrintable(fields.at(0)))
                << fields.at(0) << QByteArray::fromHex(fields.at(1).toLatin1()) << text(fields.at(2))
                << text(fields.at(3)) << QByteArray::fromHex(fields.at(4).toLatin1());
        }
    }
    void everyCodingReadAndWrittenAsPythonDoes()
    {
        QFETCH(QString, module);
        QFETCH(QByteArray, original);
        QFETCH(QString, held);
        QFETCH(QString, unheld);
        QFETCH(QByteArray, python);
        const QString file = write(QStringLiteral("coded.py"), original);
        const PythonCoding coding = PythonCoding::named(module);
        const PythonCoding::Kind kind = coding.kind();
        const bool ascii = std::all_of(original.begin(), original.end(), [](char c) { return uchar(c) < 0x80; });
        const bool readHere = kind == PythonCoding::Utf8 || kind == PythonCoding::SingleByte
            || kind == PythonCoding::Converted || (kind == PythonCoding::AsciiOnly && ascii);
        ZWEditor editor(nullptr, "ZWEditor");
        QCOMPARE(editor.load(file), readHere);
        if (!readHere) {
            QCOMPARE(modal.boxes.size(), 1);
            QCOMPARE(modal.boxes.at(0).text, "Can not open file\n" + file + "\nIts coding line declares " + coding.name()
                                                 + ", in which the editor cannot show the text Python reads from it.\n");
            QCOMPARE(editor.text(), QString());
            modal.clear();
            return;
        }
        QCOMPARE(editor.text().toUtf8(), python);
        widgetOf(&editor)->appendText("\n# " + held);
        QVERIFY(editor.save());
        QVERIFY(modal.boxes.isEmpty());
        QCOMPARE(reader.textRead(file), editor.text().toUtf8());
        if (unheld.isEmpty())
            return;
        const QByteArray saved = read(QStringLiteral("coded.py"));
        widgetOf(&editor)->appendText("\n# " + unheld);
        modal.boxAnswers = {QMessageBox::No};
        QVERIFY(!editor.save());
        QCOMPARE(modal.boxes.size(), 1);
        QVERIFY2(modal.boxes.at(0).text.startsWith("The coding line of the file\n" + file + "\ndeclares " + coding.name()),
                 qPrintable(modal.boxes.at(0).text));
        QCOMPARE(read(QStringLiteral("coded.py")), saved);
        modal.clear();
    }

    // A UTF-8 byte order mark before another coding line: Python refuses the file with
    // its own complaint, which a box at open tells. The text is shown as UTF-8 where its
    // bytes are that, else as the coding line means it; a save asks first, writes nothing
    // after "No", and after "Yes" UTF-8 that Python reads as the text shown.
    void markBeforeAnotherCodingLine_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("name"); // as the coding line names it
        const QString cafe = QString::fromUtf8("s = 'caf\xc3\xa9'");
        QTest::newRow("Latin-1, bytes of UTF-8")
            << QByteArray("\xef\xbb\xbf# coding: latin-1\ns = 'caf\xc3\xa9'") << "# coding: latin-1\n" + cafe << "latin-1";
        QTest::newRow("Latin-1") << QByteArray("\xef\xbb\xbf# coding: latin-1\ns = 'caf\xe9'")
                                 << "# coding: latin-1\n" + cafe << "latin-1";
        QTest::newRow("cp1252, vim's form")
            << QByteArray("\xef\xbb\xbf#!/usr/bin/python3\n# vim: fileencoding=cp1252\ns = '\x80'")
            << QString::fromUtf8("#!/usr/bin/python3\n# vim: fileencoding=cp1252\ns = '\xe2\x82\xac'") << "cp1252";
        QTest::newRow("euc-jp") << QByteArray("\xef\xbb\xbf# -*- coding: euc-jp -*-\nS = '\xc6\xfc\xcb\xdc'")
                                << QString::fromUtf8("# -*- coding: euc-jp -*-\nS = '\xe6\x97\xa5\xe6\x9c\xac'")
                                << "euc-jp";
    }
    void markBeforeAnotherCodingLine()
    {
        QFETCH(QByteArray, original);
        QFETCH(QString, shown);
        QFETCH(QString, name);
        const QString file = write(QStringLiteral("marked.py"), original);
        static const char *const complaint =
            "import sys\n"
            "try:\n"
            "    compile(open(sys.argv[1], 'rb').read(), sys.argv[1], 'exec')\n"
            "except SyntaxError as e:\n"
            "    print(e.msg)\n";
        const QString python = QString::fromUtf8(pythonOutput(complaint, {file})).trimmed();
        QVERIFY2(python.startsWith("encoding problem: "), qPrintable(python));
        ZWEditor editor(nullptr, "ZWEditor");
        QVERIFY(editor.load(file));
        QCOMPARE(modal.boxes.size(), 1);
        QCOMPARE(modal.boxes.at(0).text, "The file\n" + file + "\nstarts with a UTF-8 byte order mark and declares "
                                                               "another coding, which Python refuses:\n" + python);
        QCOMPARE(editor.text(), shown);
        widgetOf(&editor)->appendText(QString::fromUtf8("\n# \xc3\xa9"));
        saveAskedNoThenYes(&editor, "The coding line of the file\n" + file + "\ndeclares " + name
                                        + ", in which Python does not read it.\nWould you like to save it as UTF-8?",
                           original);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(QString::fromUtf8(reader.textRead(file)), editor.text());
        QCOMPARE(editor.text(), QString(shown).replace(name, QStringLiteral("utf-8")) + QString::fromUtf8("\n# \xc3\xa9"));
    }

    // Each coding line with "é€" typed below it: saved without a question where the
    // coding holds the text, Python reading the text shown; else the question, which
    // writes nothing after "No" and the text in UTF-8 (its coding line too) after "Yes".
    void typedTextInTheDeclaredCoding_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QString>("question"); // empty: none
        const QString cannotHold = QStringLiteral("declares %1, which cannot hold every character of the text now.");
        QTest::newRow("utf-8") << QByteArray("# -*- coding: utf-8 -*-") << QString();
        QTest::newRow("latin-1") << QByteArray("# -*- coding: latin-1 -*-") << cannotHold.arg("Latin-1");
        QTest::newRow("cp1252") << QByteArray("# -*- coding: cp1252 -*-") << QString();
        QTest::newRow("cp1252 by another name") << QByteArray("#!/usr/bin/python3\n# vim: set fileencoding=Windows_1252 :")
                                                << QString();
        QTest::newRow("iso-8859-15") << QByteArray("# coding=iso-8859-15") << QString();
        QTest::newRow("koi8-r") << QByteArray("# -*- coding: koi8-r -*-") << cannotHold.arg("koi8-r");
        QTest::newRow("koi8-r after a tab") << QByteArray("# coding:\tkoi8-r") << cannotHold.arg("koi8-r");
        QTest::newRow("ascii") << QByteArray("# -*- coding: ascii -*-") << cannotHold.arg("ascii");
        QTest::newRow("a multibyte coding") << QByteArray("# coding: euc-jp") << cannotHold.arg("euc_jp");
        QTest::newRow("an ASCII-only coding") << QByteArray("# coding: gb18030")
                                              << "declares gb18030, in which the editor writes only ASCII text.";
        QTest::newRow("an unknown name") << QByteArray("# -*- coding: no-such-coding -*-")
                                         << "declares no-such-coding, in which Python does not read it.";
    }
    void typedTextInTheDeclaredCoding()
    {
        QFETCH(QByteArray, head);
        QFETCH(QString, question);
        const QByteArray original = head + "\n# ";
        const QString file = write(QStringLiteral("typed.py"), original);
        ZWEditor editor(nullptr, "ZWEditor");
        QVERIFY(editor.load(file));
        widgetOf(&editor)->appendText(QString::fromUtf8("\xc3\xa9\xe2\x82\xac"));
        if (!question.isEmpty()) {
            modal.boxAnswers = {QMessageBox::No};
            QVERIFY(!editor.save());
            QCOMPARE(modal.boxes.size(), 1);
            QCOMPARE(modal.boxes.at(0).text,
                     "The coding line of the file\n" + file + '\n' + question + "\nWould you like to save it as UTF-8?");
            QCOMPARE(read(QStringLiteral("typed.py")), original);
            QVERIFY(editor.isModified());
            modal.clear();
            modal.boxAnswers = {QMessageBox::Yes};
        }
        QVERIFY(editor.save());
        QCOMPARE(modal.boxes.size(), question.isEmpty() ? 0 : 1);
        QCOMPARE(QString::fromUtf8(textPythonReads(file)), editor.text());
        QVERIFY(editor.text().endsWith(QString::fromUtf8("# \xc3\xa9\xe2\x82\xac")));
    }

    // Bytes that are not in the coding their line declares (Python refuses the file) are
    // read as Latin-1, and written in that coding, once it holds the text, only after
    // "Yes": their bytes change.
    void bytesOutsideTheDeclaredCodingAskFirst()
    {
        const QByteArray original = "# coding: cp1252\n# \x81";
        const QString file = write(QStringLiteral("outside.py"), original);
        QCOMPARE(textPythonReads(file), QByteArray("refused"));
        ZWEditor editor(nullptr, "ZWEditor");
        QVERIFY(editor.load(file));
        QCOMPARE(editor.text(), QString::fromLatin1(original));
        widgetOf(&editor)->setText(QString::fromUtf8("# coding: cp1252\n# \xc3\xa9\xe2\x82\xac"));
        saveAskedNoThenYes(&editor, "The file\n" + file + "\nwas read as Latin-1, but its coding line declares "
                                                           "cp1252.\nWould you like to save it as cp1252?",
                           original);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(read(QStringLiteral("outside.py")), QByteArray("# coding: cp1252\n# \xe9\x80"));
        QCOMPARE(QString::fromUtf8(textPythonReads(file)), editor.text());
    }

    // A save writes what Python reads: a declaration after code is no declaration and
    // leaves UTF-8 as it was read; a declaration Python reads is followed, the bytes
    // not edited as they were, asking where the text does not fit it.
    void saveWritesWhatPythonReads_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer"); // -1: no question
        QTest::addColumn<QByteArray>("onDisk");
        QTest::addColumn<QByteArray>("printed");
        QTest::newRow("code, then a Latin-1 declaration")
            << QByteArray("x = 1\n# -*- coding: latin-1 -*-\ns = \"\xc3\xa9\"\nprint(s)\n") << QString(" ") << -1
            << QByteArray("x = 1\n# -*- coding: latin-1 -*-\ns = \"\xc3\xa9\"\nprint(s) \n") << QByteArray("\xc3\xa9\n");
        QTest::newRow("a comment, then a Latin-1 declaration")
            << QByteArray("#!/usr/bin/python3\n# coding: latin-1\ns = '\xc3\xa9'\nprint(s)\n") << QString(" ") << -1
            << QByteArray("#!/usr/bin/python3\n# coding: latin-1\ns = '\xc3\xa9'\nprint(s) \n")
            << QByteArray("\xc3\x83\xc2\xa9\n");
        QTest::newRow("a comment, then a Latin-1 declaration the text outgrew")
            << QByteArray("#!/usr/bin/python3\n# coding: latin-1\ns = '\xc3\xa9'\nprint(s)\n")
            << QString::fromUtf8("  # \xe2\x82\xac") << int(QMessageBox::Yes)
            << QByteArray("#!/usr/bin/python3\n# coding: utf-8\ns = '\xc3\x83\xc2\xa9'\nprint(s)  # \xe2\x82\xac\n")
            << QByteArray("\xc3\x83\xc2\xa9\n");
    }
    void saveWritesWhatPythonReads()
    {
        QFETCH(QByteArray, original);
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(QByteArray, onDisk);
        QFETCH(QByteArray, printed);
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
        QProcess python;
        python.start(python3, {file});
        QVERIFY(python.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(python.readAllStandardError()), QString());
        QCOMPARE(python.readAllStandardOutput(), printed);
    }
};

NB_TEST_MAIN(TestCodingLine)
#include "tst_codingline.moc"
