/*
 * Checks the browser's embedded document table directly. initTestCase inflates every stored .html
 * page once and keeps its anchors (from name and id attributes), its href links and its title in
 * pages; later tests check the table's order and compression, the fields of the list files, and
 * that every address in the lists and every link in the pages resolves through fault against that
 * map. plain is the one way from a table entry to its bytes: findEmbeddedData looks the name up
 * and qUncompress inflates the data, while listLines reads the lists the way the browser does. The
 * last tests build the real MainWidget and check its help rows against the page titles.
 */
#include "browser/embeddedfile.h"
#include "browser/mainwidget.h"
#include "tests/common/testmain.h"

#include <QByteArray>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <QtEndian>
#include <QtTest>

// The browser's real document table (nb_documents): the pages and lists generated from
// PyQt6 and the pages we write, read the way the browser reads them.
class TestDocuments : public QObject
{
    Q_OBJECT

    struct Page
    {
        // Unescaped values of name and id attributes, which an address may name after "#".
        QSet<QString> anchors;
        // Unescaped href values, in the order they stand on the page.
        QStringList links;
        // Text of the first <title>, empty when the page has none.
        QString title;
    };

    // Keyed by the table's entry name, .html entries only, and filled once in initTestCase.
    QHash<QString, Page> pages;

    static QByteArray plain(const char *name)
    {
        // Set by findEmbeddedData; qUncompress reads the four-byte big-endian length at the start
        // of the data, which everyDocumentInflatesToItsCount checks.
        int size = 0;
        const unsigned char *data = findEmbeddedData(name, size);
        return qUncompress(data, size);
    }

    // The lines of a list as the browser reads them: a text stream over the plain bytes.
    static QStringList listLines(const char *name)
    {
        const QByteArray bytes = plain(name);
        // A QTextStream decodes as UTF-8 by default in Qt 6, and readLine drops the line ends.
        QTextStream stream(bytes);
        QStringList lines;
        while (!stream.atEnd())
            lines.append(stream.readLine());
        return lines;
    }

    static QString unescape(QString text)
    {
        // &amp; is replaced last, so that "&amp;lt;" becomes "&lt;" and not "<".
        return text.replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&#x27;"), QLatin1String("'"))
            .replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
    }

    // Empty when the address names a stored page and, after "#", an anchor of it.
    QString fault(const QString &address) const
    {
        // Web and mail addresses point outside the table and are not checked.
        for (const char *outside : {"http:", "https:", "ftp:", "mailto:"}) {
            if (address.startsWith(QLatin1String(outside)))
                return QString();
        }
        const QString page = address.section(QLatin1Char('#'), 0, 0);
        // Everything after the first "#"; an address without "#" gets an empty anchor and is
        // checked as a page only.
        const QString anchor = address.section(QLatin1Char('#'), 1);
        auto found = pages.constFind(page);
        if (found == pages.constEnd())
            return address + QLatin1String(": no such page");
        if (!anchor.isEmpty() && !found->anchors.contains(anchor))
            return address + QLatin1String(": no such anchor");
        return QString();
    }

    static const QStringList &kindCodes()
    {
        // The kinds allowed in the third field of index.lst and the first field of a contents.lst
        // member.
        static const QStringList codes{"C", "O", "W", "+f", "+F", "-f", "+S", "-S", "+s", "+v", "+R"};
        return codes;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Takes name only when it is the first attribute right after "<a".
        static const QRegularExpression anchor(QStringLiteral("<a name=\"([^\"]*)\""));
        // \b keeps words that merely end in id or href, such as pid=, from matching.
        static const QRegularExpression id(QStringLiteral("\\bid=\"([^\"]*)\""));
        static const QRegularExpression href(QStringLiteral("\\bhref=\"([^\"]*)\""));
        static const QRegularExpression title(QStringLiteral("<title>([^<]*)</title>"));
        // The table ends at the entry whose data is null.
        for (const EmbeddedFile *record = embeddedFiles; record->data; ++record) {
            const QString name = QString::fromLatin1(record->name);
            if (!name.endsWith(QLatin1String(".html")))
                continue;
            // Pages are read as Latin-1, matching the charset that every page must declare.
            const QString text = QString::fromLatin1(plain(record->name));
            Page &page = pages[name];
            for (const QRegularExpression *expression : {&anchor, &id}) {
                for (const QRegularExpressionMatch &match : expression->globalMatch(text))
                    page.anchors.insert(unescape(match.captured(1)));
            }
            for (const QRegularExpressionMatch &match : href.globalMatch(text))
                page.links.append(unescape(match.captured(1)));
            // Only the first title counts.
            page.title = title.match(text).captured(1);
        }
        // More than a thousand pages, so the loops of the later tests cannot pass over an empty
        // table.
        QVERIFY(pages.size() > 1000);
    }

    void namedDocumentsAreFound_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("found");
        const char *stored[] = {
            // the start page, the lists and the reference's overviews
            "index.html", "index.lst", "contents.lst", "classes.html", "hierarchy.html", "functions.html",
            "modules.html", "qwidget.html", "qwidget-members.html", "qobject.html", "qt.html", "qtcore.html",
            // the guide and the browser's and its maker's pages of the about list
            "t1.html", "x95.html", "x145.html", "x263.html", "x381.html", "x402.html", "x409.html", "x414.html",
            "x424.html", "x3455.html", "x3540.html", "x3631.html", "x3662.html", "x3735.html", "x3835.html",
            "x3978.html", "x4001.html", "zwabout.html", "zwicons.html", "zwlicense.html", "zwsupport.html",
            "zwproducts.html", "zwembeded.html", "zwbugs.html",
            // reached from the start page
            "zarnwick.html"};
        for (const char *name : stored)
            QTest::newRow(name) << QByteArray(name) << true;
        // The lookup is exact in case.
        QTest::newRow("other case") << QByteArray("QWidget.html") << false;
        QTest::newRow("list in capitals") << QByteArray("INDEX.LST") << false;
        // An anchor is not part of a stored name, and neither is a folder.
        QTest::newRow("anchor") << QByteArray("qwidget.html#show") << false;
        QTest::newRow("folder") << QByteArray("docs/index.html") << false;
        QTest::newRow("empty") << QByteArray("") << false;
        QTest::newRow("not stored") << QByteArray("qvaluelist.html") << false;
    }

    void namedDocumentsAreFound()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, found);
        // Starts at -1 to show that findEmbeddedData sets it, to 0 when a name is missing.
        int size = -1;
        const unsigned char *data = findEmbeddedData(name.constData(), size);
        QCOMPARE(data != nullptr, found);
        QCOMPARE(size > 0, found);
        if (found)
            QVERIFY(!plain(name.constData()).isEmpty());
        else
            QCOMPARE(size, 0);
    }

    void tableHoldsPagesByNameThenTheLists()
    {
        QList<QByteArray> names;
        const EmbeddedFile *record = embeddedFiles;
        for (; record->data; ++record)
            names.append(QByteArray(record->name));
        // The closing entry has size 0 and no name as well as no data.
        QCOMPARE(record->size, 0u);
        QCOMPARE(record->name, nullptr);
        QVERIFY(names.size() > 3);
        // The three lists come last, in this order, after all the pages.
        QCOMPARE(names.takeLast(), QByteArray("versions.lst"));
        QCOMPARE(names.takeLast(), QByteArray("index.lst"));
        QCOMPARE(names.takeLast(), QByteArray("contents.lst"));
        for (qsizetype i = 0; i < names.size(); ++i) {
            QVERIFY2(names[i].endsWith(".html"), names[i].constData());
            if (i > 0)
                QVERIFY2(names[i - 1] < names[i], names[i].constData()); // byte order, no name twice
        }
    }

    void everyDocumentInflatesToItsCount()
    {
        for (const EmbeddedFile *record = embeddedFiles; record->data; ++record) {
            // More than the four-byte length and the two-byte zlib header that follows it.
            QVERIFY2(record->size > 6, record->name);
            QCOMPARE(record->data[4], 0x78);
            QCOMPARE(record->data[5], 0x9C);
            const QByteArray bytes = qUncompress(record->data, int(record->size));
            QVERIFY2(!bytes.isEmpty(), record->name);
            // The inflated size must equal the big-endian count stored in the first four bytes.
            QCOMPARE(quint32(bytes.size()), qFromBigEndian<quint32>(record->data));
        }
    }

    void pagesDeclareLatin1AndCarryATitle()
    {
        for (auto page = pages.constBegin(); page != pages.constEnd(); ++page) {
            QVERIFY2(!page->title.trimmed().isEmpty(), qPrintable(page.key()));
            const QByteArray text = plain(page.key().toLatin1().constData());
            QVERIFY2(text.contains("charset=ISO-8859-1"), qPrintable(page.key()));
            // Each page must end with "</html>" and a single newline.
            QVERIFY2(text.endsWith("</html>\n"), qPrintable(page.key()));
        }
    }

    void indexListHasItsFieldsAndClassPagesFirst()
    {
        const QStringList lines = listLines("index.lst");
        QVERIFY(lines.size() > 10000);
        bool anchored = false;
        QSet<QString> pageEntries;
        int emptyKinds = 0;
        for (const QString &line : lines) {
            // Each entry is name===address===kind, with the kind possibly empty.
            const QStringList fields = line.split(QLatin1String("==="));
            QVERIFY2(fields.size() == 3, qPrintable(line));
            QVERIFY2(!fields[0].isEmpty() && !fields[1].isEmpty(), qPrintable(line));
            QVERIFY2(fields[2].isEmpty() || kindCodes().contains(fields[2]), qPrintable(line));
            emptyKinds += fields[2].isEmpty();
            // A "#" in the address marks a member; every class page must come before the first
            // member.
            if (fields[1].contains(QLatin1Char('#'))) {
                anchored = true;
                // a member: its name, a blank and its class in parentheses
                QVERIFY2(fields[0].contains(QLatin1String(" (")) && fields[0].endsWith(QLatin1Char(')')),
                         qPrintable(line));
            } else {
                QVERIFY2(!anchored, qPrintable(QLatin1String("a class page after the members: ") + line));
                pageEntries.insert(line);
            }
        }
        // At least one entry has no kind.
        QVERIFY(emptyKinds > 0);
        QVERIFY(lines.contains(QLatin1String("QWidget===qwidget.html===W")));
        QVERIFY(lines.contains(QLatin1String("QObject===qobject.html===O")));
        QVERIFY(lines.contains(QLatin1String("QPoint===qpoint.html===C")));
        QVERIFY(lines.contains(QLatin1String("show (QWidget)===qwidget.html#show===+S")));
        QVERIFY(lines.contains(QLatin1String("clicked (QAbstractButton)===qabstractbutton.html#clicked===+s")));
        QVERIFY(lines.contains(QLatin1String("AlignLeft (Qt.AlignmentFlag)===qt.html#AlignmentFlag===+v")));
        // every class of the contents list has its entry without an anchor, with its kind
        for (const QString &line : listLines("contents.lst")) {
            const QStringList head = line.section(QLatin1Char('@'), 0, 0).split(QLatin1String("==="));
            // A contents head is kind===name===page, reordered here into index.lst's
            // name===page===kind, so W===QWidget===qwidget.html becomes
            // QWidget===qwidget.html===W.
            const QString entry = QStringList{head.value(1), head.value(2), head.value(0)}.join(QLatin1String("==="));
            QVERIFY2(pageEntries.contains(entry), qPrintable(entry));
        }
    }

    void contentsListHasItsHeadsAndMemberRecords()
    {
        const QStringList lines = listLines("contents.lst");
        QVERIFY(lines.size() > 500);
        int records = 0;
        int withoutMembers = 0;
        for (const QString &line : lines) {
            // Exactly one "@" separates the head from the member text, which may be empty.
            QCOMPARE(line.count(QLatin1Char('@')), 1);
            const QString head = line.section(QLatin1Char('@'), 0, 0);
            const QString text = line.section(QLatin1Char('@'), 1);
            const QStringList fields = head.split(QLatin1String("==="));
            QVERIFY2(fields.size() == 3, qPrintable(head));
            // Heads carry only the class kinds C, O and W.
            QVERIFY2(QStringList({"C", "O", "W"}).contains(fields[0]), qPrintable(head));
            QVERIFY2(!fields[1].isEmpty() && fields[2].endsWith(QLatin1String(".html")), qPrintable(head));
            if (text.isEmpty()) {
                ++withoutMembers;
                continue;
            }
            // Members are joined by ";;", and the whole text ends in one ";".
            QVERIFY2(text.endsWith(QLatin1Char(';')) && !text.endsWith(QLatin1String(";;")), qPrintable(head));
            const QStringList members = text.split(QLatin1String(";;"));
            for (qsizetype i = 0; i < members.size(); ++i) {
                QString member = members[i];
                if (i == members.size() - 1)
                    member.chop(1); // the closing ";" after the last flag
                const QStringList parts = member.split(QLatin1String("==="));
                // Four fields: kind, signature, address, and a flag of 0 or 1, as in the
                // paintEvent record checked below.
                QVERIFY2(parts.size() == 4, qPrintable(member));
                QVERIFY2(parts[0].isEmpty() || kindCodes().contains(parts[0]), qPrintable(member));
                QVERIFY2(!parts[1].isEmpty(), qPrintable(member));
                QVERIFY2(parts[3] == QLatin1String("0") || parts[3] == QLatin1String("1"), qPrintable(member));
                ++records;
            }
        }
        QVERIFY(records > 10000);
        QVERIFY(withoutMembers > 0);
        const QString qwidget = lines.filter(QRegularExpression(QStringLiteral("^W===QWidget===qwidget.html@"))).value(0);
        QVERIFY(qwidget.contains(QLatin1String("+S===show()===qwidget.html#show===0")));
        QVERIFY(qwidget.contains(QLatin1String("-f===paintEvent( a0: QPaintEvent )===qwidget.html#paintEvent===1")));
    }

    void everyAddressOfTheListsResolves()
    {
        QStringList faults;
        for (const QString &line : listLines("index.lst")) {
            // The address is the second field of an index entry.
            const QString problem = fault(line.split(QLatin1String("===")).value(1));
            if (!problem.isEmpty())
                faults.append(QLatin1String("index.lst: ") + problem);
        }
        for (const QString &line : listLines("contents.lst")) {
            QString text = line.section(QLatin1Char('@'), 1);
            // Drops the closing ";" so the last member's flag is clean.
            text.chop(1);
            // The head's address is its third field, and each member's address is also its third
            // field.
            QStringList addresses{line.section(QLatin1Char('@'), 0, 0).split(QLatin1String("===")).value(2)};
            for (const QString &member : text.split(QLatin1String(";;"), Qt::SkipEmptyParts))
                addresses.append(member.split(QLatin1String("===")).value(2));
            for (const QString &address : addresses) {
                const QString problem = fault(address);
                if (!problem.isEmpty())
                    faults.append(QLatin1String("contents.lst: ") + problem);
            }
        }
        // Only the first ten problems are printed.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 10).join(QLatin1Char('\n'))));
    }

    void everyLinkOfEveryPageResolves()
    {
        QStringList faults;
        int links = 0;
        for (auto page = pages.constBegin(); page != pages.constEnd(); ++page) {
            for (QString link : page->links) {
                ++links;
                // A link of "#" and an anchor alone names an anchor of the same page.
                if (link.startsWith(QLatin1Char('#')))
                    link.prepend(page.key());
                const QString problem = fault(link);
                if (!problem.isEmpty())
                    faults.append(page.key() + QLatin1String(": ") + problem);
            }
        }
        // More than a hundred thousand links, so an empty scan cannot pass.
        QVERIFY(links > 100000);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 10).join(QLatin1Char('\n'))));
    }

    // The caption names the versions the documents were generated from: the Qt this
    // program is built with and the PyQt of the same build.
    void versionsListNamesQtAndPyQt()
    {
        const QStringList lines = listLines("versions.lst");
        QCOMPARE(lines.size(), 1);
        // PyQt must be a 6.x version, and the Qt named must equal the one this program is compiled
        // with.
        const QRegularExpression form(QStringLiteral("^Qt (\\d+\\.\\d+\\.\\d+) PyQt (6\\.\\d+\\.\\d+)$"));
        const QRegularExpressionMatch match = form.match(lines.at(0));
        QVERIFY2(match.hasMatch(), qPrintable(lines.at(0)));
        QCOMPARE(match.captured(1), QStringLiteral(QT_VERSION_STR));
    }

    // Each row of the help list bears the title of the page it opens.
    void helpRowsAreNamedAfterTheirPages()
    {
        // The real form, so the rows are the ones the browser shows.
        MainWidget form(nullptr);
        QTreeWidget *rows = form.aboutView;
        // The help list has exactly 24 rows, and each names a stored page in its second column.
        QCOMPARE(rows->topLevelItemCount(), 24);
        for (int i = 0; i < rows->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = rows->topLevelItem(i);
            const QString page = row->text(1);
            QVERIFY2(pages.contains(page), qPrintable(page));
            const QString title = row->text(0);
            // Only rows titled "PyQt :: " are compared, after the eight characters of that prefix.
            if (title.startsWith(QLatin1String("PyQt :: ")))
                QCOMPARE(title.mid(8), pages.value(page).title);
        }
    }

    void aboutPagesAndStartPageLinkOnwards()
    {
        // The start page leads to the company page, the reference overviews and the guide.
        const Page &start = pages.value(QStringLiteral("index.html"));
        for (const char *target : {"zarnwick.html", "classes.html", "hierarchy.html", "functions.html",
                                   "modules.html", "t1.html", "x4001.html", "zwabout.html"})
            QVERIFY2(start.links.contains(QLatin1String(target)), target);
        // A class page has an anchor per member name and leads to its members page.
        const Page &widget = pages.value(QStringLiteral("qwidget.html"));
        for (const char *anchor : {"show", "paintEvent", "setEnabled", "customContextMenuRequested", "RenderFlag"})
            QVERIFY2(widget.anchors.contains(QLatin1String(anchor)), anchor);
        // The class page links to its members page and to its base class page.
        QVERIFY(widget.links.contains(QStringLiteral("qwidget-members.html")));
        QVERIFY(widget.links.contains(QStringLiteral("qobject.html")));
        // The members page links into the base class page at a member's anchor.
        QVERIFY(pages.value(QStringLiteral("qwidget-members.html")).links.contains(
            QStringLiteral("qobject.html#blockSignals")));
    }
};

NB_TEST_MAIN(TestDocuments)
#include "tst_documents.moc"
