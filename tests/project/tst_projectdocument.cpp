// The project document: path queries, the written format and the rule that keeps
// paths read from a project file inside the project folder.
#include "tests/common/whiletheloopturns.h"
#include "tests/project/projectfixture.h"

#include "project/projectformat.h"

#include <QDomDocument>
#include <QStringEncoder>

using ravo::Project;

namespace {
// A folder src with a.py and a form with a generated file below it, a breakpoint, and
// a temporary outline element.
const QByteArray sample = "<folder name=\"src\">"
                          "<pyfile name=\"a.py\" type=\"file\"><breakpoint line=\"3\"/>"
                          "<pyclass name=\"A\" type=\"temp\" filename=\"x\" line=\"000003\" open=\"1\"/></pyfile>"
                          "<uifile name=\"f.ui\" type=\"file\" container=\"1\">"
                          "<pyfile name=\"b.py\" type=\"file\" url=\"/gen/b.py\"/></uifile>"
                          "<folder name=\"sub\"><file name=\"n.txt\" type=\"file\"/></folder>"
                          "</folder>"
                          "<pyfile name=\"main.py\" type=\"file\"/>";
} // namespace

class TestProjectDocument : public QObject
{
    Q_OBJECT
    ProjectFixture f;

private Q_SLOTS:
    void initTestCase() { f.setUpOnce(); }
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void closedProjectAnswersNothing()
    {
        Project *p = f.project;
        QVERIFY(!p->isOpen());
        QVERIFY(p->projectDir().isNull());
        QVERIFY(p->attribute("name").isNull());
        QVERIFY(p->files().isEmpty());
        QVERIFY(p->nodeForPath("/").isNull());
        QCOMPARE(p->folderPaths(), QStringList({"/"}));
    }

    void pathsOfElements()
    {
        const QString file = f.loadProject(sample);
        Project *p = f.project;
        QVERIFY(p->isOpen());
        const QString dir = QFileInfo(file).absolutePath();
        QCOMPARE(p->projectDir(), dir);
        QCOMPARE(p->pathOfNode(p->projectNode()), QString("/"));
        QCOMPARE(p->urlOfNode(p->projectNode()), dir + "/");

        const QDomNode a = p->nodeForPath("/src/a.py");
        QCOMPARE(a.toElement().attribute("name"), QString("a.py"));
        QCOMPARE(p->nodeForPath("src//a.py"), a);
        QCOMPARE(p->pathOfNode(a), QString("/src/a.py"));
        QCOMPARE(p->urlOfNode(a), dir + "/src/a.py");
        QVERIFY(p->nodeForPath("/src/missing.py").isNull());
        QVERIFY(p->nodeForPath("/nothing/a.py").isNull());
        QVERIFY(p->pathOfNode(QDomNode()).isNull());

        // A generated file below a form is where its url says, and found through it.
        const QDomNode b = p->nodeForPath("/src/f.ui/b.py");
        QCOMPARE(p->urlOfNode(b), dir + "/gen/b.py");
        QCOMPARE(p->nodeForFile(dir + "/gen/b.py"), b);
        QCOMPARE(p->nodeForFile(dir + "/src/a.py"), a);
    }

    void fileAndFolderLists()
    {
        const QString file = f.loadProject(sample);
        Project *p = f.project;
        const QString dir = QFileInfo(file).absolutePath();
        QCOMPARE(p->files(), QStringList({dir + "/src/a.py", dir + "/src/f.ui", dir + "/gen/b.py",
                                          dir + "/src/sub/n.txt", dir + "/main.py"}));
        QCOMPARE(p->files("/src/sub"), QStringList({dir + "/src/sub/n.txt"}));
        QVERIFY(p->files("/nowhere").isEmpty());
        QCOMPARE(p->folderPaths(), QStringList({"/", "/src", "/src/sub"}));
    }

    // A sibling folder sharing the project folder's name as a prefix is not the project.
    void fileMatchesOnlyInsideTheProjectFolder()
    {
        const QString file = f.loadProject("<pyfile name=\"a.py\" type=\"file\"/>", "p/p.pro");
        const QString dir = QFileInfo(file).absolutePath();
        Project *p = f.project;
        QVERIFY(!p->nodeForFile(dir + "/a.py").isNull());
        QVERIFY(p->nodeForFile(dir + "a.py").isNull());
        QVERIFY(p->nodeForFile(QFileInfo(dir).path() + "/pa.py").isNull());
    }

    // The element of a file reached by another path: through a link to it, a link to
    // its folder, or an element that is itself a link (an element whose link leads
    // nowhere is passed over); never a file outside the folder.
    void sameFileByAnyPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("element");
        QTest::newRow("the element's own path") << "a.py" << "/a.py";
        QTest::newRow("a link to it") << "alias.py" << "/a.py";
        QTest::newRow("through a link to its folder") << "subling/real.py" << "/sub/link.py";
        QTest::newRow("the file an element's link leads to") << "sub/real.py" << "/sub/link.py";
        QTest::newRow("a file the project does not hold") << "other.py" << "";
        QTest::newRow("a link out of the folder") << "out.py" << "";
    }

    void sameFileByAnyPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, element);
        f.write("p/a.py", "a\n");
        f.write("p/other.py", "o\n");
        f.write("p/sub/real.py", "r\n");
        QVERIFY(QFile::link("real.py", f.path("p/sub/link.py")));
        QVERIFY(QFile::link("a.py", f.path("p/alias.py")));
        QVERIFY(QFile::link("sub", f.path("p/subling")));
        QVERIFY(QFile::link("nowhere.py", f.path("p/dangling.py")));
        f.write("outside.py", "x\n");
        QVERIFY(QFile::link(f.path("outside.py"), f.path("p/out.py")));
        f.loadProject("<pyfile name=\"a.py\" type=\"file\"/><folder name=\"sub\"><pyfile name=\"link.py\" "
                      "type=\"file\"/></folder><pyfile name=\"dangling.py\" type=\"file\"/>");
        Project *p = f.project;
        const QDomNode found = p->nodeForSameFile(p->projectDir() + '/' + path);
        QCOMPARE(found.isNull() ? QString() : p->pathOfNode(found), element);
    }

    void writtenFormat()
    {
        QDomDocument document;
        QVERIFY(document.setContent(QStringLiteral("<!DOCTYPE ravoproject><ravoproject>"
                                                   "<project open=\"1\" name=\"a &amp; &lt;b&gt; &quot;c&quot;\" "
                                                   "target=\"/m.py\" version=\"8.0\">"
                                                   "<folder open=\"0\" name=\"src\">"
                                                   "<pyfile url=\"/src/a.py\" type=\"file\" name=\"a.py\" open=\"1\">"
                                                   "<breakpoint line=\"7\"/><pyclass type=\"temp\" name=\"A\"/>"
                                                   "</pyfile><pyfile url=\"/src/b.py\" type=\"file\" name=\"b.py\">"
                                                   "<pyclass type=\"temp\" name=\"B\"/></pyfile>"
                                                   "</folder></project></ravoproject>")));
        QCOMPARE(ravo::ProjectFormat::serialize(document),
                 QByteArray("<!DOCTYPE ravoproject>\n"
                            "<ravoproject>\n"
                            "    <project version=\"8.0\" name=\"a &amp; &lt;b&gt; &quot;c&quot;\" target=\"/m.py\" "
                            "open=\"1\">\n"
                            "        <folder name=\"src\">\n"
                            "            <pyfile name=\"a.py\" type=\"file\" url=\"/src/a.py\">\n"
                            "                <breakpoint line=\"7\"/>\n"
                            "            </pyfile>\n"
                            "            <pyfile name=\"b.py\" type=\"file\" url=\"/src/b.py\"/>\n"
                            "        </folder>\n"
                            "    </project>\n"
                            "</ravoproject>\n"));
    }

    // What XML allows before the root (and before the project element) is read, and
    // the contents of an element holding text are written back as they were read,
    // without line breaks or indentation added.
    void storedFormat_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("written");
        const QByteArray open = "<ravoproject><project version=\"8.0\" name=\"p\">";
        const QByteArray close = "</project></ravoproject>";
        // The tree marks the project element open.
        const QByteArray writtenOpen = "<ravoproject>\n    <project version=\"8.0\" name=\"p\" open=\"1\">\n";
        const QByteArray writtenClose = "    </project>\n</ravoproject>\n";
        QTest::newRow("comment before the root")
            << "<!-- made by hand -->\n" + open + "<pyfile name=\"a.py\" type=\"file\"/>" + close
            << "<!DOCTYPE ravoproject>\n<!-- made by hand -->\n" + writtenOpen
                   + "        <pyfile name=\"a.py\" type=\"file\"/>\n" + writtenClose;
        QTest::newRow("declaration and instruction before the root")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?sheet x?>\n<!DOCTYPE ravoproject>\n" + open
                   + "<pyfile name=\"a.py\" type=\"file\"/>" + close
            << "<!DOCTYPE ravoproject>\n<?sheet x?>\n" + writtenOpen + "        <pyfile name=\"a.py\" type=\"file\"/>\n"
                   + writtenClose;
        QTest::newRow("comment before the project element")
            << QByteArray("<ravoproject><!-- c --><project version=\"8.0\" name=\"p\"/></ravoproject>")
            << QByteArray("<!DOCTYPE ravoproject>\n<ravoproject>\n    <!-- c -->\n"
                          "    <project version=\"8.0\" name=\"p\" open=\"1\"/>\n</ravoproject>\n");
        QTest::newRow("text of an unknown element")
            << open + "<notes>text &amp; more</notes>" + close
            << "<!DOCTYPE ravoproject>\n" + writtenOpen + "        <notes>text &amp; more</notes>\n" + writtenClose;
        QTest::newRow("text with white space and elements")
            << open + "<pyfile name=\"a.py\" type=\"file\">  a &lt; b\n <i>c</i> d\n  </pyfile>" + close
            << "<!DOCTYPE ravoproject>\n" + writtenOpen
                   + "        <pyfile name=\"a.py\" type=\"file\">  a &lt; b\n <i>c</i> d\n  </pyfile>\n" + writtenClose;
        QTest::newRow("character data")
            << open + "<notes><![CDATA[x < y]]></notes>" + close
            << "<!DOCTYPE ravoproject>\n" + writtenOpen + "        <notes><![CDATA[x < y]]></notes>\n" + writtenClose;
        QTest::newRow("blank character data between texts")
            << open + "<notes>a<![CDATA[ ]]>b</notes>" + close
            << "<!DOCTYPE ravoproject>\n" + writtenOpen + "        <notes>a<![CDATA[ ]]>b</notes>\n" + writtenClose;
    }

    void storedFormat()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, written);
        const QString path = f.write("p/p.pro", file);
        f.project->load(path);
        QCOMPARE(f.boxTexts(), QString());
        QVERIFY(f.project->isOpen());
        QVERIFY(f.project->close());
        QCOMPARE(f.read(path), written);
        // And the next save gives the same bytes.
        f.project->load(path);
        QVERIFY(f.project->close());
        QCOMPARE(f.read(path), written);
    }

    // Indentation stops growing some levels down: a project nested thousands of folders
    // deep is written about the size it was read, and reads back.
    void deepNestingIsWrittenCompactly()
    {
        const int depth = 1000;
        QByteArray body;
        for (int i = 0; i < depth; ++i)
            body += "<folder name=\"f\">";
        for (int i = 0; i < depth; ++i)
            body += "</folder>";
        QDomDocument document;
        QVERIFY(document.setContent("<ravoproject><project name=\"p\">" + body + "</project></ravoproject>"));
        const QByteArray written = ravo::ProjectFormat::serialize(document);
        QVERIFY2(written.size() < 10 * body.size(), QByteArray::number(written.size()).constData());
        QVERIFY(written.contains("\n" + QByteArray(64, ' ') + "<folder name=\"f\">\n" + QByteArray(64, ' ') + "<folder"));
        QDomDocument reread;
        QVERIFY(reread.setContent(written));
        QCOMPARE(ravo::ProjectFormat::serialize(reread), written);
    }

    // A name a project file cannot hold makes the save fail with the reason, the file
    // on disk as it was; every other name is written so that it reads back.
    void namesWrittenOrRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal");
        const auto holds = [](const char *code) {
            return " holds the character " + QString(code) + ", which a project file cannot hold.";
        };
        QTest::newRow("escape") << QString("a\x1b" "b.py") << holds("U+001B");
        QTest::newRow("start of heading") << QString("a\x01" "b.py") << holds("U+0001");
        QTest::newRow("nul") << (QString("a") + QChar(0) + "b.py") << holds("U+0000");
        QTest::newRow("U+FFFE") << (QString("a") + QChar(0xfffe) + "b.py") << holds("U+FFFE");
        QTest::newRow("U+FFFF") << (QString("a") + QChar(0xffff) + "b.py") << holds("U+FFFF");
        QTest::newRow("lone high surrogate") << (QString("a") + QChar(0xd800) + "b.py") << holds("U+D800");
        QTest::newRow("lone low surrogate") << (QString("a") + QChar(0xdc00) + "b.py") << holds("U+DC00");
        QTest::newRow("tab and line breaks") << QString("a\tb\nc\rd.py") << QString();
        QTest::newRow("delete and next line") << (QString("a\x7f") + QChar(0x85) + "b.py") << QString();
        QTest::newRow("line separator") << (QString("a") + QChar(0x2028) + "b.py") << QString();
        QTest::newRow("replacement character") << (QString("a") + QChar(0xfffd) + "b.py") << QString();
        QTest::newRow("beyond the first plane") << (QString("a") + QString::fromUcs4(U"\U0001F600") + "b.py") << QString();
        // As long as a path may be, in bytes: the reader refuses a longer one.
        QTest::newRow("4096 bytes") << QString(2048, QChar(0xe9)) << QString();
        QTest::newRow("4097 bytes") << QString(2048, QChar(0xe9)) + "a"
                                    << "The project holds a name of 4097 bytes, longer than a path can be (4096 bytes).";
    }

    void namesWrittenOrRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        const QString file = f.loadProject("<pyfile name=\"a.py\" type=\"file\"/>");
        const QByteArray before = f.read(file);
        f.project->nodeForPath("/a.py").toElement().setAttribute("name", name);
        QSignalSpy saved(f.project, &Project::saved);
        if (!refusal.isEmpty()) {
            QVERIFY(!f.project->save());
            QVERIFY2(f.boxTexts().contains(refusal), qPrintable(f.boxTexts()));
            QCOMPARE(saved.size(), 0);
            QCOMPARE(f.read(file), before);
            return;
        }
        QVERIFY(f.project->close());
        f.project->load(file);
        QCOMPARE(f.boxTexts(), QString());
        QVERIFY(!f.project->nodeForPath("/" + name).isNull());
    }

    // The reader goes over a file in pieces of 64 KiB: a character whose bytes a piece
    // ends in the middle of reads as it is, in every encoding a project file may have.
    void charactersAcrossPiecesReadWhole_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QByteArray>("mark");
        QTest::addColumn<bool>("declared");
        QTest::newRow("UTF-8") << "UTF-8" << QByteArray() << false;
        QTest::newRow("UTF-8 with its mark") << "UTF-8" << QByteArray("\xef\xbb\xbf") << false;
        QTest::newRow("UTF-16LE") << "UTF-16LE" << QByteArray("\xff\xfe") << false;
        QTest::newRow("UTF-16BE") << "UTF-16BE" << QByteArray("\xfe\xff") << false;
        QTest::newRow("Latin-1 declared") << "ISO-8859-1" << QByteArray() << true;
    }

    void charactersAcrossPiecesReadWhole()
    {
        QFETCH(QString, encoding);
        QFETCH(QByteArray, mark);
        QFETCH(bool, declared);
        const QString odd = encoding.startsWith("UTF") ? QString::fromUcs4(U"\U0001F600") : QString(QChar(0xe9));
        QStringEncoder encoder(encoding.toLatin1().constData());
        QVERIFY(encoder.isValid());
        const QString head = (declared ? "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>" : QString())
            + "<!DOCTYPE ravoproject><ravoproject><project version=\"8.0\" name=\"p\"><!--";
        const QString tail = "--><pyfile name=\"a" + odd + "b.py\" type=\"file\"/></project></ravoproject>\n";
        // The comment's blanks put the odd character's bytes across the end of the
        // first piece.
        const qsizetype before = mark.size() + QByteArray(encoder(head + "--><pyfile name=\"a")).size();
        const qsizetype unit = QByteArray(encoder(QString(" "))).size();
        const QString text = head + QString((65536 - 1 - before) / unit, ' ') + tail;
        QByteArray bytes = mark + QByteArray(encoder(text));
        const QByteArray oddBytes = encoder(odd);
        const qsizetype at = bytes.indexOf(oddBytes, 65000);
        // A character of one byte is the piece's last.
        QVERIFY2(oddBytes.size() == 1 ? at == 65535 : at < 65536 && at + oddBytes.size() > 65536,
                 qPrintable(QString::number(at)));

        QDomDocument document;
        QString reason;
        QVERIFY2(ravo::ProjectFormat::read(bytes, &document, &reason), qPrintable(reason));
        QCOMPARE(ravo::ProjectFormat::projectElement(document).firstChildElement("pyfile").attribute("name"),
                 "a" + odd + "b.py");
    }

    // Elements nest as deep as a path of one-character names can go, and no deeper.
    void nestingIsBoundedByAPathsDepth_data()
    {
        QTest::addColumn<int>("folders");
        QTest::addColumn<QString>("reason");
        // With the root and the project element: 2048 levels.
        QTest::newRow("as deep as a path") << 2046 << QString();
        QTest::newRow("one level deeper")
            << 2047 << "Line 1 nests elements more than 2048 deep, deeper than a path can be.";
    }

    void nestingIsBoundedByAPathsDepth()
    {
        QFETCH(int, folders);
        QFETCH(QString, reason);
        QByteArray bytes = "<ravoproject><project version=\"8.0\" name=\"p\">"
            + QByteArray("<folder name=\"f\">").repeated(folders) + QByteArray("</folder>").repeated(folders)
            + "</project></ravoproject>";
        QDomDocument document;
        QString why;
        QCOMPARE(ravo::ProjectFormat::read(bytes, &document, &why), reason.isEmpty());
        QCOMPARE(why, reason);
    }

    // An element holds as many attributes as the bound, and no more, counted before the
    // toolkit's reader parses the tag (it checks each attribute against all before it:
    // a hundred thousand took it a minute), in the file's encoding; what only looks like
    // attributes (in values, comments, character data, instructions, the document type)
    // is not counted.
    void attributesAreBounded_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("attributes");
        QTest::addColumn<QString>("reason");
        const QString refused = "Line %1 holds an element of more than 64 attributes, which no project file does.";
        const QString lookAlikes = "<!DOCTYPE ravoproject [\n<!-- a=1 b=2 \" ]> -->\n<!ATTLIST x y CDATA \"a=b ]>\">\n"
                                   "<?pi a=1 b=2 ?>\n]>\n<!-- c=3 '--><?pi d=4?>\n";
        QTest::newRow("as many as the bound") << "UTF-8" << QString() << 64 << QString();
        QTest::newRow("one more") << "UTF-8" << QString() << 65 << refused.arg(2);
        QTest::newRow("100,000") << "UTF-8" << QString() << 100000 << refused.arg(2);
        QTest::newRow("UTF-16, as many as the bound") << "UTF-16LE" << QString() << 64 << QString();
        QTest::newRow("UTF-16, one more") << "UTF-16LE" << QString() << 65 << refused.arg(2);
        QTest::newRow("UTF-16BE, one more") << "UTF-16BE" << QString() << 65 << refused.arg(2);
        QTest::newRow("UTF-32, one more") << "UTF-32LE" << QString() << 65 << refused.arg(2);
        QTest::newRow("after look-alikes, as many as the bound") << "UTF-8" << lookAlikes << 64 << QString();
        QTest::newRow("after look-alikes, one more") << "UTF-8" << lookAlikes << 65 << refused.arg(8);
    }

    void attributesAreBounded()
    {
        QFETCH(QString, encoding);
        QFETCH(QString, before);
        QFETCH(int, attributes);
        QFETCH(QString, reason);
        // Values holding "=", ">" and the other quote.
        QString text = before + "<ravoproject><project version=\"8.0\" name=\"p\">\n"
            + (before.isEmpty() ? "" : "<![CDATA[ e=5 <x f=6> ]]><!-- g=7 -->") + "<pyfile url=\"/a=b>'.py\"";
        for (int i = 1; i < attributes; ++i)
            text += " a" + QString::number(i) + "='x=\"'";
        text += "/></project></ravoproject>";
        QStringEncoder encoder(encoding.toLatin1().constData());
        const QByteArray bytes = encoder(text);
        QDomDocument document;
        QString why;
        QCOMPARE(ravo::ProjectFormat::read(bytes, &document, &why), reason.isEmpty());
        QCOMPARE(why, reason);
        if (reason.isEmpty())
            QCOMPARE(ravo::ProjectFormat::projectElement(document).firstChildElement().attributes().count(), attributes);
    }

    // A tag, text, CDATA, comment or instruction holding up to the bound in UTF-8 is
    // read, and one byte more is refused on the line it starts, however it falls on the
    // pieces the file is read in; a fault of the XML names its line and why.
    void piecesAreBoundAsStated_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("fill");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<QString>("reason");
        const qint64 bound = ravo::ProjectFormat::pieceBound;
        const QByteArray project = "<ravoproject>\n<project version=\"8.0\" name=\"p\">\n";
        const QByteArray end = "</project>\n</ravoproject>\n";
        const QString tooLong = "Line 3 starts a tag, text or comment longer than 1048576 bytes, which no project file "
                                "holds.";
        const struct
        {
            const char *name;
            QByteArray open;
            QByteArray close;
            qint64 around; // the bytes the kind takes besides the fill
        } kinds[] = {{"text", "<note>", "</note>", 0},
                     {"comment", "<!--", "-->", 0},
                     {"CDATA", "<![CDATA[", "]]>", 0},
                     {"instruction", "<?pi ", "?>", 2},
                     {"tag", "<note a=\"", "\"/>", 5}};
        for (const auto &kind : kinds) {
            for (const qint64 more : {0, 1}) {
                QTest::addRow("%s at the bound%s", kind.name, more ? " and one byte" : "")
                    << project + kind.open << QByteArray("a") << bound - kind.around + more << kind.close + end
                    << (more ? tooLong : QString());
            }
        }
        // Two bytes a character: the bound counts bytes, not characters.
        QTest::newRow("text of two-byte characters at the bound")
            << project + "<note>" << QByteArray("\xc3\xa9") << bound << "</note>" + end << QString();
        QTest::newRow("text of two-byte characters and one byte")
            << project + "<note>" << QByteArray("\xc3\xa9") << bound << "a</note>" + end << tooLong;
        QTest::newRow("undefined entity") << project + "<note>\n&x;" << QByteArray() << qint64(0) << "</note>" + end
                                          << "Line 4 is no well-formed XML: Entity 'x' not declared.";
        QTest::newRow("control character reference")
            << project + "<note>\n\n&#1;" << QByteArray() << qint64(0) << "</note>" + end
            << "Line 5 is no well-formed XML: Invalid character reference.";
        QTest::newRow("entity declared below a comment")
            << QByteArray("<!DOCTYPE ravoproject [\n<!-- <!ENTITY no \"\"> -->\n<!ATTLIST x y CDATA #IMPLIED>\n"
                          "<!ENTITY a \"]>\">\n]>\n")
                   + project
            << QByteArray() << qint64(0) << end << "Line 4 declares entities, which no project file does.";
    }

    void piecesAreBoundAsStated()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, fill);
        QFETCH(qint64, bytes);
        QFETCH(QByteArray, tail);
        QFETCH(QString, reason);
        const QByteArray content = head + fill.repeated(fill.isEmpty() ? 0 : bytes / fill.size()) + tail;
        QDomDocument document;
        QString why;
        QCOMPARE(ravo::ProjectFormat::read(content, &document, &why), reason.isEmpty());
        QCOMPARE(why, reason);
    }

    // The writer reads what it wrote before it replaces the file: a document it would
    // write wrongly (nodes made in memory, which the reader would never give) leaves
    // the old file as it was and says why.
    void writtenDocumentIsReadBackFirst_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        const QString broken = "The project as written does not read back: ";
        QTest::newRow("comment with two dashes") << "comment" << broken;
        QTest::newRow("character data with its end") << "cdata" << broken;
        QTest::newRow("instruction data after blanks") << "instruction"
                                                       << "The project as written reads back otherwise.";
    }

    void writtenDocumentIsReadBackFirst()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        const QString file = f.write("old.pro", "old");
        QDomDocument document;
        QVERIFY(document.setContent(ravo::ProjectFormat::skeleton("p")));
        QDomElement notes = document.createElement("notes");
        ravo::ProjectFormat::projectElement(document).appendChild(notes);
        notes.appendChild(kind == "comment" ? QDomNode(document.createComment("a -- b"))
                          : kind == "cdata" ? QDomNode(document.createCDATASection("x ]]> y"))
                                            : QDomNode(document.createProcessingInstruction("pi", "  x")));
        const ravo::ProjectFormat::Written written =
            ravo::ProjectFormat::write(file, document, ravo::FileVersion::ofPath(QFile::encodeName(file)));
        QVERIFY2(written.error.startsWith(error), qPrintable(written.error));
        QCOMPARE(f.read(file), QByteArray("old"));
    }

    // Within the running event loop the project file is parsed and written on a thread
    // of its own: the document the project holds is the one parsed in place, and so is
    // the file the close writes.
    void loadedDocumentIsTheFileParsedInPlace()
    {
        QString file;
        NbTest::whileTheLoopTurns([&] { file = f.loadProject(sample + "<file name=\"a &amp; &lt;b&gt;\" type=\"file\">  text\n</file>"); });
        QVERIFY(f.project->isOpen());
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QDomDocument inPlace;
        QVERIFY(inPlace.setContent(&in));
        in.close();
        // The tree marks what it shows open.
        ravo::ProjectFormat::projectElement(inPlace).setAttribute("open", f.project->attribute("open"));
        QCOMPARE(ravo::ProjectFormat::serialize(f.project->document()), ravo::ProjectFormat::serialize(inPlace));

        bool closed = false;
        NbTest::whileTheLoopTurns([&] { closed = f.project->close(); });
        QVERIFY(closed);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), ravo::ProjectFormat::serialize(inPlace));
    }

    // A save writes the document without what lives only in memory, and leaves it as it
    // is: the GUI thread walks none of its elements to take that out.
    void saveLeavesTheDocumentAsItIs()
    {
        const QString file = f.loadProject(sample);
        const QString before = f.project->document().toString();
        QVERIFY(before.contains("type=\"temp\"") && before.contains("open=\"1\""));
        bool saved = false;
        NbTest::whileTheLoopTurns([&] { saved = f.project->save(); });
        QVERIFY(saved);
        QCOMPARE(f.project->document().toString(), before);
        const QByteArray written = f.read(file);
        QVERIFY(!written.contains("temp"));
        QVERIFY(written.contains("<breakpoint line=\"3\"/>"));
    }

    // Elements whose path leaves the project folder are shown broken and never listed.
    void hostilePathsStayOutside_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::newRow("dot-dot name") << QByteArray("<pyfile name=\"..\" type=\"file\"/>");
        QTest::newRow("dot-dot in url") << QByteArray("<pyfile name=\"x.py\" type=\"file\" url=\"/../../etc/passwd\"/>");
        QTest::newRow("url without separator") << QByteArray("<pyfile name=\"x.py\" type=\"file\" url=\"x/a.py\"/>");
        QTest::newRow("name with separators") << QByteArray("<pyfile name=\"../../x.py\" type=\"file\"/>");
        QTest::newRow("folder dot-dot") << QByteArray("<folder name=\"..\"><pyfile name=\"x.py\" type=\"file\"/></folder>");
        QTest::newRow("link to outside") << QByteArray("<folder name=\"out\"><pyfile name=\"x.py\" type=\"file\"/></folder>");
    }

    void hostilePathsStayOutside()
    {
        QFETCH(QByteArray, element);
        QTemporaryDir outside;
        QVERIFY(QDir().mkpath(f.path("p")));
        QVERIFY(QFile::link(outside.path(), f.path("p/out")));
        f.loadProject(element + "<pyfile name=\"good.py\" type=\"file\"/>");
        Project *p = f.project;
        QVERIFY(p->isOpen());
        QCOMPARE(p->files(), QStringList({p->projectDir() + "/good.py"}));

        // The tree shows the element disabled once it paints its row; the sound one
        // stays usable.
        p->view()->expandAll();
        p->view()->resize(400, 1000);
        p->view()->grab();
        QTreeWidgetItem *projectItem = p->view()->topLevelItem(0);
        int broken = 0;
        QList<QTreeWidgetItem *> items{projectItem};
        while (!items.isEmpty()) {
            QTreeWidgetItem *item = items.takeFirst();
            for (int i = 0; i < item->childCount(); ++i)
                items.append(item->child(i));
            if (item->isDisabled()) {
                ++broken;
                QVERIFY(!item->toolTip(0).isEmpty());
            } else if (item->text(0) == "good.py") {
                QVERIFY(!p->isBroken(static_cast<ravo::DomListViewItem *>(item)->node));
            }
        }
        QVERIFY(broken >= 1);
        QVERIFY(p->safePath("/good.py") == p->projectDir() + "/good.py");
        QVERIFY(p->safePath("/../x.py").isNull());
        QVERIFY(p->safePath("/out/x.py").isNull());
    }

    // A form reached through a link: one to a form of the project is the form; one
    // that leads nowhere, or out of the project, is shown disabled, its tool tip saying
    // which of the two.
    void linksToForms_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        QTest::newRow("to a form of the project") << "form.ui" << QString();
        QTest::newRow("to nothing") << "gone.ui"
                                    << "This element's file is a link that leads nowhere: it is not opened, run, "
                                       "written or deleted.";
        QTest::newRow("out of the project") << "/etc/passwd"
                                            << "This element's path leads outside the project folder: it is not "
                                               "opened, run, written or deleted.";
    }

    void linksToForms()
    {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        QVERIFY(QDir().mkpath(f.path("p")));
        f.write("p/form.ui", "<ui/>");
        QVERIFY(QFile::link(target, f.path("p/link.ui")));
        f.loadProject("<uifile name=\"link.ui\" type=\"file\"/>");
        Project *p = f.project;
        QVERIFY(p->isOpen());
        const QDomNode link = p->nodeForPath("/link.ui");
        QCOMPARE(p->brokenReason(link), reason);
        QCOMPARE(p->files().contains(p->projectDir() + "/link.ui"), reason.isEmpty());
        p->view()->expandAll();
        p->view()->resize(400, 400);
        p->view()->grab();
        QTreeWidgetItem *item = p->view()->topLevelItem(0)->child(0);
        QCOMPARE(item->text(0), QString("link.ui"));
        QCOMPARE(item->isDisabled(), !reason.isEmpty());
        QCOMPARE(item->toolTip(0), reason);
    }
};

NB_TEST_MAIN(TestProjectDocument)
#include "tst_projectdocument.moc"
