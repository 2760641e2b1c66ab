// The PyQt class catalogue: its queries over small lists with the lists' odd lines,
// the compiled-in table and its lookup, and the lists generated from the installed
// PyQt6 as the code generators and the editors' completion use them.

#include "tests/common/testmain.h"
#include "tests/pymodel/pyqtlibfixture.h"

#include "editors/zweditor.h"
#include "pymodel/embeddedfile.h"
#include "pymodel/pyqtlib.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditor.h"

#include <QtEndian>

using ravo::PyQtLib;

namespace {
// Every fixture test shares one catalogue, built on the first call from the fixture's contents and
// hierarchy lists and kept until the program ends.
PyQtLib *fixtureCatalogue()
{
    // A function-local static is constructed once, on first use; the constructor takes the
    // contents text first and the hierarchy text second, the same order emptyLists uses.
    static PyQtLib catalogue(PyQtLibFixture::contents(), PyQtLibFixture::hierarchy());
    return &catalogue;
}

// The plain text of a compiled-in list, checked against the count in its blob.
QByteArray embeddedText(const char *name)
{
    // Stays 0 if the name is not found, so the check below rejects a missing list as well as one
    // too short to hold the length prefix.
    int size = 0;
    const unsigned char *data = ravo::findEmbeddedData(name, &size);
    // Four bytes is the big-endian length that qUncompress reads before the zlib stream; a blob of
    // 3 bytes returns empty without being inflated.
    if (!data || size < 4)
        return QByteArray();
    const QByteArray text = qUncompress(data, size);
    // An inflated text whose size differs from the stored length counts as no text, so the
    // caller's contains checks fail instead of passing on partial data.
    return text.size() == int(qFromBigEndian<quint32>(data)) ? text : QByteArray();
}
} // namespace

// The fixture tests check parsing rules on small hand-made lists; the generated tests check
// PyQtLib::self() against real PyQt class names.
class TestPyQtLib : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void classLists_data()
    {
        // Each row names the query to run, so one test function covers all three class lists.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        // Sorted by character code; a class listed twice appears twice.
        QTest::newRow("classes") << "classes"
                                 << QStringList{"QBitArray", "QChar", "QDialog", "QDomText", "QIODevice", "QObject",
                                                "QPicture", "QTwice", "QTwice", "QWidget", "QWidgetItem", "Qt"};
        // QObject is listed with its own objects: a class counts as an object class even when it
        // is the root of the chain.
        QTest::newRow("objectClasses, QObject itself included")
            << "objectClasses" << QStringList{"QDialog", "QObject", "QWidget"};
        // The fixture gives QWidgetItem the base "QLayoutItem  ", which reaches no QWidget, so its
        // place in this list cannot come from its base chain.
        QTest::newRow("widgetClasses, QWidgetItem by its own name")
            << "widgetClasses" << QStringList{"QDialog", "QWidget", "QWidgetItem"};
    }

    void classLists()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        PyQtLib *lib = fixtureCatalogue();
        // Any query other than the first two falls through to widgetClasses.
        const QStringList found = query == "classes"         ? lib->classes()
                                  : query == "objectClasses" ? lib->objectClasses()
                                                             : lib->widgetClasses();
        QCOMPARE(found, expected);
    }

    // baseClass gives the direct base and bases gives the whole chain, root first; for QDialog the
    // chain is Qt, QObject, QWidget, and the direct base is its last entry.
    void baseQueries_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("baseClass");
        QTest::addColumn<QStringList>("bases");
        QTest::newRow("chain, root first") << "QDialog" << "QWidget" << QStringList{"Qt", "QObject", "QWidget"};
        QTest::newRow("no base") << "QChar" << QString() << QStringList();
        // A line ending in a stray "=" still yields its base.
        QTest::newRow("stray trailing =") << "QPicture" << "QPaintDevice" << QStringList{"QPaintDevice"};
        QTest::newRow("base named like its class") << "QIODevice" << "QIODevice" << QStringList{"QIODevice"};
        // The trailing blanks are kept in the returned base rather than trimmed.
        QTest::newRow("base with its blanks") << "QWidgetItem" << "QLayoutItem  " << QStringList{"QLayoutItem  "};
        // For a class on two lines, baseClass takes only the first line's base, while bases
        // gathers the bases of every line.
        QTest::newRow("listed twice: first line's base, all lines' bases")
            << "QTwice" << "QFirst" << QStringList{"QFirst", "QSecond", "QThird"};
        QTest::newRow("unknown class") << "QNothing" << QString() << QStringList();
        // Class names are matched case-sensitively.
        QTest::newRow("case differs") << "qdialog" << QString() << QStringList();
        QTest::newRow("contents-only class") << "QArray" << QString() << QStringList();
    }

    void baseQueries()
    {
        QFETCH(QString, className);
        QFETCH(QString, baseClass);
        QFETCH(QStringList, bases);
        PyQtLib *lib = fixtureCatalogue();
        const QString base = lib->baseClass(className);
        QCOMPARE(base, baseClass);
        // QCOMPARE treats a null and an empty QString as equal, so nullness is compared separately
        // to prove that unknown classes give a null base.
        QCOMPARE(base.isNull(), baseClass.isNull());
        QCOMPARE(lib->bases(className), bases);
    }

    // A blank-padded base matches no class, so a walk of it ends there.
    void paddedBaseMatchesNoClass()
    {
        // The padded name is missing from classes(), so looking it up again finds no further base
        // and a walk along baseClass stops here.
        PyQtLib *lib = fixtureCatalogue();
        QVERIFY(!lib->classes().contains(lib->baseClass("QWidgetItem")));
        QVERIFY(lib->bases(lib->baseClass("QWidgetItem")).isEmpty());
    }

    void virtualMethods_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QStringList>("expected");
        // QWidget's expected list repeats paintEvent: duplicates within the first line are kept,
        // and members from a second line of the same class are ignored.
        QTest::newRow("first line only, duplicates kept, last member's flag before the closing ;")
            << "QWidget" << QStringList{"paintEvent", "paintEvent", "close"};
        QTest::newRow("static last member") << "QBitArray" << QStringList{"fromBits"};
        QTest::newRow("trailing separators") << "QDialog" << QStringList{"accept"};
        QTest::newRow("class without members") << "QArray" << QStringList();
        // A module's function line, here QtCore, yields no virtual methods.
        QTest::newRow("module functions") << "QtCore" << QStringList();
        QTest::newRow("hierarchy-only class") << "QChar" << QStringList();
        QTest::newRow("case differs") << "qwidget" << QStringList();
        QTest::newRow("unknown") << "QNothing" << QStringList();
    }

    void virtualMethods()
    {
        QFETCH(QString, className);
        QFETCH(QStringList, expected);
        QCOMPARE(fixtureCatalogue()->virtualMethods(className), expected);
    }

    // Every member's name once, sorted: constructors, bare names, an empty kind,
    // module functions, and a second line of the same class.
    void allMethods()
    {
        // Sorted by character code, so upper-case names such as PYQT_VERSION and RttiValues come
        // before every lower-case one; each name appears once even when several classes declare
        // it.
        QCOMPARE(fixtureCatalogue()->allMethods(),
                 (QStringList{"PYQT_VERSION", "QBitArray", "RttiValues", "accept", "close", "fromBits", "len",
                              "paintEvent", "qVersion", "setBit", "shadowed", "show", "windowTitleChanged"}));
    }

    // Missing lists read as empty texts: every query answers empty, nothing fails.
    void emptyLists()
    {
        // Empty texts stand for lists that could not be read; every query must return an empty
        // answer and nothing may throw.
        PyQtLib lib{QByteArray(), QByteArray()};
        QVERIFY(lib.classes().isEmpty());
        QVERIFY(lib.objectClasses().isEmpty());
        QVERIFY(lib.widgetClasses().isEmpty());
        QVERIFY(lib.allMethods().isEmpty());
        // isNull is checked rather than isEmpty, matching the unknown-class case in baseQueries.
        QVERIFY(lib.baseClass("QWidget").isNull());
        QVERIFY(lib.bases("QWidget").isEmpty());
        QVERIFY(lib.virtualMethods("QWidget").isEmpty());
    }

    void lookup_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("contents") << QByteArray("pyqtlib/contents.lst") << true;
        QTest::newRow("hierarchy, the last record") << QByteArray("pyqtlib/hierarchy.lst") << true;
        QTest::newRow("case differs") << QByteArray("pyqtlib/Contents.lst") << false;
        QTest::newRow("without its folder") << QByteArray("contents.lst") << false;
        // An empty name must not match any record, including the last one.
        QTest::newRow("empty name") << QByteArray("") << false;
        QTest::newRow("unknown") << QByteArray("pyqtlib/index.lst") << false;
    }

    void lookup()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, found);
        // Set to -1 so the test can tell that a miss actually writes 0 rather than leaving the
        // variable untouched.
        int size = -1;
        const unsigned char *data = ravo::findEmbeddedData(name.constData(), &size);
        QCOMPARE(data != nullptr, found);
        QCOMPARE(size > 0, found);
        if (!found)
            QCOMPARE(size, 0);
    }

    void nullNameIsNotFound()
    {
        int size = -1;
        // A null name is answered like an unknown one: null data and a size of 0.
        QVERIFY(!ravo::findEmbeddedData(nullptr, &size));
        QCOMPARE(size, 0);
    }

    // Stored as the length, big-endian, then a zlib stream that inflates to exactly
    // that many bytes of ASCII lines, each ended, none empty.
    void storedForm()
    {
        for (const char *name : {"pyqtlib/contents.lst", "pyqtlib/hierarchy.lst"}) {
            int size = 0;
            const unsigned char *data = ravo::findEmbeddedData(name, &size);
            QVERIFY(data);
            // Byte 4 is the first byte after the length prefix; 0x78 is the standard first byte of
            // a zlib header for deflate with a 32K window.
            QCOMPARE(data[4], (unsigned char)0x78);
            const QByteArray text = qUncompress(data, size);
            // The length prefix must equal the inflated size exactly, the same rule embeddedText
            // relies on.
            QCOMPARE(quint32(text.size()), qFromBigEndian<quint32>(data));
            // Together with the two checks below this means lines end in a newline, none is empty,
            // and the text does not start with a blank line.
            QVERIFY(text.endsWith('\n'));
            QVERIFY(!text.contains("\n\n"));
            QVERIFY(!text.startsWith('\n'));
            for (char c : text)
                QVERIFY2(c == '\n' || (c >= ' ' && c <= '~'), name);
        }
        // The hierarchy's classes are all in the contents.
        const QByteArray contents = embeddedText("pyqtlib/contents.lst");
        // Each class name must appear framed by "=" in the contents text; if embeddedText returned
        // empty, every name here would fail.
        for (const QString &name : PyQtLib::self()->classes())
            QVERIFY2(contents.contains(("=" + name + "=").toLatin1()), qPrintable(name));
    }

    void generatedBases()
    {
        PyQtLib *lib = PyQtLib::self();
        QCOMPARE(lib->baseClass("QWidget"), QString("QObject"));
        // A class with two bases lists both, root first, and baseClass gives the last one, as
        // QDialog's chain also shows.
        QCOMPARE(lib->bases("QWidget"), (QStringList{"QPaintDevice", "QObject"}));
        QCOMPARE(lib->baseClass("QDialog"), QString("QWidget"));
        QCOMPARE(lib->bases("QDialog"), (QStringList{"QPaintDevice", "QObject", "QWidget"}));
        QVERIFY(lib->baseClass("QObject").isNull());
        QVERIFY(lib->bases("QPoint").isEmpty());
        QCOMPARE(lib->baseClass("QStyleOptionButton"), QString("QStyleOption"));

        // The walk a subclassing dialog makes, guarded against a class naming itself.
        QStringList chain;
        QString walked = "QPushButton";
        // Stops at a null base or at a name already walked, so a class naming itself, like
        // QIODevice in the fixture, cannot loop forever.
        while (!walked.isEmpty() && !chain.contains(walked)) {
            chain.append(walked);
            walked = lib->baseClass(walked);
        }
        QCOMPARE(chain, (QStringList{"QPushButton", "QAbstractButton", "QWidget", "QObject"}));
        // The last entry of bases matches the direct base that the walk took.
        QCOMPARE(lib->bases("QPushButton").last(), QString("QAbstractButton"));
    }

    void generatedClasses()
    {
        PyQtLib *lib = PyQtLib::self();
        const QStringList classes = lib->classes();
        QStringList sorted = classes;
        sorted.sort();
        // classes() must already be in the order QStringList::sort gives.
        QCOMPARE(classes, sorted);
        // One of each module asked for.
        for (const char *name : {"QObject", "QColor", "QWidget", "QTcpSocket", "QDomDocument", "QSqlQuery",
                                 "QPrinter", "QSvgRenderer", "Qt", "QTextEdit.ExtraSelection"})
            QVERIFY2(classes.contains(name), name);
        QVERIFY(!classes.contains("QtCore"));  // a module's functions are no class

        // Object classes include non-widgets such as QTimer but not value types like QPoint.
        const QStringList objects = lib->objectClasses();
        QVERIFY(objects.contains("QObject"));
        QVERIFY(objects.contains("QTimer"));
        QVERIFY(objects.contains("QPushButton"));
        QVERIFY(!objects.contains("QPoint"));

        const QStringList widgets = lib->widgetClasses();
        for (const char *name : {"QWidget", "QDialog", "QPushButton", "QMainWindow"})
            QVERIFY2(widgets.contains(name), name);
        // widgetClasses leaves out QObject and other non-widget object classes.
        QVERIFY(!widgets.contains("QObject"));
        QVERIFY(!widgets.contains("QTimer"));
    }

    void generatedVirtualMethods()
    {
        PyQtLib *lib = PyQtLib::self();
        const QStringList widget = lib->virtualMethods("QWidget");
        for (const char *name : {"paintEvent", "event", "mousePressEvent", "keyPressEvent", "resizeEvent",
                                 "closeEvent", "sizeHint", "setVisible", "devType"})
            QVERIFY2(widget.contains(name), name);
        // Ordinary methods and signals declared on QWidget do not count as virtual.
        for (const char *name : {"show", "setWindowTitle", "update", "windowTitleChanged"})
            QVERIFY2(!widget.contains(name), name);
        const QStringList dialog = lib->virtualMethods("QDialog");
        for (const char *name : {"accept", "reject", "done", "exec", "closeEvent"})
            QVERIFY2(dialog.contains(name), name);
        QVERIFY(lib->virtualMethods("QObject").contains("eventFilter"));
        QVERIFY(lib->virtualMethods("QPoint").isEmpty());
    }

    // Slots taking no argument, of the class's own line: a signal with arguments
    // connected to one hands it none.
    void generatedArgumentlessSlots()
    {
        PyQtLib *lib = PyQtLib::self();
        // Only slots declared on QDialog's own line are included, so the inherited show() is
        // absent.
        const QStringList dialog = lib->argumentlessSlots("QDialog");
        for (const char *name : {"accept", "reject", "open"})
            QVERIFY2(dialog.contains(name), name);
        // done(int) takes one, exec() is no slot, accepted() a signal, show() QWidget's.
        for (const char *name : {"done", "exec", "accepted", "show"})
            QVERIFY2(!dialog.contains(name), name);
        QVERIFY(lib->argumentlessSlots("QWidget").contains("close"));
        QVERIFY(lib->argumentlessSlots("QNothing").isEmpty());
    }

    // A signal's parameters, of the class or of the nearest base declaring it; a slot
    // or an unknown name has none.
    void generatedSignalParameters_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<bool>("known");
        // Columns: the class, the signal name, the expected parameter text, and whether the name
        // is known as a signal.
        QTest::newRow("own") << "QSpinBox" << "valueChanged" << "int" << true;
        QTest::newRow("a base's, with a default") << "QPushButton" << "clicked" << "checked: bool = False" << true;
        // QListWidget's clicked comes from its nearest declaring base and carries an index, not
        // QPushButton's checked flag.
        QTest::newRow("the nearest base's") << "QListWidget" << "clicked" << "index: QModelIndex" << true;
        QTest::newRow("a named parameter") << "QDialog" << "finished" << "result: int" << true;
        // A known signal without arguments gives an empty but non-null string; a slot or an
        // unknown class gives null.
        QTest::newRow("no arguments") << "QAbstractButton" << "pressed" << "" << true;
        QTest::newRow("a slot") << "QDialog" << "accept" << "" << false;
        QTest::newRow("unknown class") << "QNothing" << "clicked" << "" << false;
    }
    void generatedSignalParameters()
    {
        QFETCH(QString, className);
        QFETCH(QString, signal);
        QFETCH(QString, parameters);
        QFETCH(bool, known);
        const QString found = PyQtLib::self()->signalParameters(className, signal);
        // Nullness is compared on its own, because QCOMPARE cannot tell a null string from an
        // empty one.
        QCOMPARE(!found.isNull(), known);
        QCOMPARE(found, parameters);
    }

    void generatedMemberNames()
    {
        const QStringList names = PyQtLib::self()->allMethods();
        QStringList sorted = names;
        sorted.sort();
        QCOMPARE(names, sorted);
        // A set of the names with the same size as the list shows that no name is repeated.
        QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), names.size());
        for (const char *name : {"paintEvent", "setWindowTitle", "clicked", "QPushButton", "exec", "qVersion",
                                 "pyqtSlot", "AlignCenter", "raise_"})
            QVERIFY2(names.contains(name), name);
    }

    // The first editor feeds the catalogue's class and member names to the shared
    // completion, so typing a prefix offers them.
    void completionOffersCatalogueNames()
    {
        // The parent owns the editor and deletes it at the end of the test.
        QWidget parent;
        auto *editor = new ravo::ZWEditor(&parent);
        zwwidgets::TextDocument *document = editor->findChild<zwwidgets::TextEditor *>()->document();
        // The candidates come from the catalogue, not from the document's text, which holds none
        // of these names.
        QVERIFY(document->completionCandidates("QPushB").contains("QPushButton"));
        QVERIFY(document->completionCandidates("paintEv").contains("paintEvent"));
        QVERIFY(document->completionCandidates("setWindowTit").contains("setWindowTitle"));
    }
};

NB_TEST_MAIN(TestPyQtLib)
#include "tst_pyqtlib.moc"
