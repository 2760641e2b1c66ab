/*
 * Exercises TextEditorManager as the settings holder shared by editors and documents. It checks
 * the option values a new manager starts with and the highlight directory read from QTDIR. It
 * checks that tab width, fonts, line wrap and display options set on the manager reach registered
 * documents and their views, and that the editor and document registry drops objects once they are
 * deleted. It also checks that completion words pile up per key and that the printer setup
 * dialog's answer is returned while the page margins stay as they were. Every slot builds its own
 * manager, so no state passes from one test to the next.
 */
#include "tests/common/fonts.h"
#include "tests/common/testmain.h"
#include "tests/zwwidgets/documenttestview.h"

#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditor.h"
#include "zwwidgets/texteditormanager.h"

#include <QDialog>
#include <QPrinter>
#include <QSignalSpy>
#include <QWidget>

using namespace zwwidgets;

class TestEditorManager : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void highlightDirFromQtdir();
    void tabWidthReachesDocuments();
    void fixedPitchFont();
    void proportionalFont();
    void completionWordsAppend();
    void registryForgetsDestroyedObjects();
    void displayOptionsReachViews();
    void printerSetup();
};

// Pins every default a fresh manager has; the font checks fix the variant layout: variant 1 is
// italic only, variant 2 is bold only, and variant 3 is both bold and italic.
void TestEditorManager::defaults()
{
    TextEditorManager manager;
    QVERIFY(!manager.wrapCursor);
    QVERIFY(!manager.keepTabs);
    QVERIFY(!manager.verticalSelection);
    QVERIFY(!manager.overwriteMode);
    QVERIFY(manager.autoIndent);
    QVERIFY(!manager.removeSpacer);
    QVERIFY(manager.backspaceIndent);
    QVERIFY(manager.smartHome);
    QVERIFY(!manager.lineWrap);
    QVERIFY(manager.indentationGuides);
    QVERIFY(manager.indicatorMarginVisible && manager.selectionMarginVisible && manager.lineNumberMarginVisible);
    QCOMPARE(manager.pageMargins, QRect(30, 30, 30, 30));
    QCOMPARE(manager.backgroundColor, QColor(Qt::white));
    QCOMPARE(manager.selectionColor, QColor("#d0d0d0"));
    QCOMPARE(manager.foundColor, QColor("#a0a0a0"));
    // The current-line colour starts unset, as an invalid QColor, rather than with a default
    // colour.
    QVERIFY(!manager.currentLineColor.isValid());
    QVERIFY(manager.printer);
    QCOMPARE(manager.tabWidth(), 8);
    QVERIFY(manager.font(2).bold() && manager.font(3).bold() && !manager.font(1).bold());
    QVERIFY(manager.font(1).italic() && manager.font(3).italic() && !manager.font(2).italic());
}

void TestEditorManager::highlightDirFromQtdir()
{
    // QTDIR is returned as it stands; unsetting it afterwards keeps the environment change from
    // reaching later tests and gives the empty-string case.
    qputenv("QTDIR", "/opt/highlights");
    QCOMPARE(TextEditorManager().highlightDir(), QStringLiteral("/opt/highlights"));
    qunsetenv("QTDIR");
    QCOMPARE(TextEditorManager().highlightDir(), QString());
}

void TestEditorManager::tabWidthReachesDocuments()
{
    TextEditorManager manager;
    // The editor owns a separate document, so that only the document passed to registerEditor
    // counts as registered.
    TextEditor editor(new TextDocument(&manager));
    TextDocument registered(&manager);
    TextDocument unregistered(&manager);
    manager.registerEditor(&editor, &registered);
    // The manager keeps a width of 0, but the documents built from it report 1. The unregistered
    // document keeps the 8 it read when it was built, and a document made now reads 1, so only
    // registered documents follow later changes.
    manager.setTabWidth(0);
    QCOMPARE(manager.tabWidth(), 0);
    QCOMPARE(registered.tabWidth(), 1);
    QCOMPARE(unregistered.tabWidth(), 8);
    QCOMPARE(TextDocument(&manager).tabWidth(), 1);
    manager.setTabWidth(4);
    QCOMPARE(registered.tabWidth(), 4);
}

void TestEditorManager::fixedPitchFont()
{
    TextEditorManager manager;
    TextEditor editor(new TextDocument(&manager));
    TextDocument document(&manager);
    DocumentTestView view(&document);
    manager.registerEditor(&editor, &document);
    // One setFont call must produce exactly one font update in the view of the registered
    // document.
    manager.setFont(NbTest::fixedPitchFont());
    QCOMPARE(view.fontUpdates, 1);
    // With a fixed-pitch font, every character in each of the four variants measures as wide as
    // 'W'. For example, if 'W' is 7 pixels wide, both 'i' and "abc" are expected at 7 and 21
    // pixels.
    for (int variant = 0; variant < 4; ++variant) {
        const int w = manager.fontMetrics(variant).horizontalAdvance(QLatin1Char('W'));
        QCOMPARE(manager.charWidth(variant, QLatin1Char('i')), w);
        QCOMPARE(manager.textWidth(variant, QStringLiteral("abc")), 3 * w);
    }
    QCOMPARE(manager.baseFont().family(), NbTest::fixedPitchFont().family());
}

void TestEditorManager::proportionalFont()
{
    TextEditorManager manager;
    // The checks below only mean something if this font's glyphs differ in width.
    NB_REQUIRE_FONT(NbTest::proportionalFont());
    manager.setFont(NbTest::proportionalFont());
    // With a proportional font, each width comes straight from the variant's own metrics, so 'W'
    // must come out wider than 'i'.
    for (int variant = 0; variant < 4; ++variant) {
        const QFontMetrics &m = manager.fontMetrics(variant);
        QCOMPARE(manager.charWidth(variant, QLatin1Char('i')), m.horizontalAdvance(QLatin1Char('i')));
        QCOMPARE(manager.textWidth(variant, QStringLiteral("Wiki")), m.horizontalAdvance(QStringLiteral("Wiki")));
    }
    QVERIFY(manager.charWidth(0, QLatin1Char('W')) > manager.charWidth(0, QLatin1Char('i')));
}

void TestEditorManager::completionWordsAppend()
{
    TextEditorManager manager;
    // A second call with key 2 appends to that key's list rather than replacing it; the keys come
    // back in ascending order, as a QMap orders them.
    manager.addCompletionWords({"QWidget", "QLabel"}, 2);
    manager.addCompletionWords({"setText"}, 5);
    manager.addCompletionWords({"QFrame"}, 2);
    const QMap<int, QStringList> words = manager.completionWords();
    QCOMPARE(words.keys(), (QList<int>{2, 5}));
    QCOMPARE(words.value(2), (QStringList{"QWidget", "QLabel", "QFrame"}));
}

void TestEditorManager::registryForgetsDestroyedObjects()
{
    TextEditorManager manager;
    auto *editor = new TextEditor(new TextDocument(&manager));
    auto *document = new TextDocument(&manager);
    auto *other = new TextEditor(new TextDocument(&manager));
    // Registering an editor with a null document counts the editor but adds no document, which
    // gives 2 editors and 1 document.
    manager.registerEditor(editor, document);
    manager.registerEditor(other, nullptr);
    QCOMPARE(manager.editors().size(), 2);
    QCOMPARE(manager.documents().size(), 1);
    // Deleting an object is enough to take it out of the registry; no unregister call is made.
    delete editor;
    QCOMPARE(manager.editors(), (QList<TextEditor *>{other}));
    delete document;
    QVERIFY(manager.documents().isEmpty());
    manager.setTabWidth(3); // reaches no deleted document
    delete other;
    QVERIFY(manager.editors().isEmpty());
}

void TestEditorManager::displayOptionsReachViews()
{
    TextEditorManager manager;
    TextEditor editor(new TextDocument(&manager));
    TextDocument document(&manager);
    DocumentTestView view(&document);
    manager.registerEditor(&editor, &document);
    loadText(&document, QStringLiteral("a\nb\nc"));

    // The counter is reset so that only updates caused by the next setter are counted.
    view.viewUpdates = 0;
    manager.setVerticalSelection(true);
    QVERIFY(manager.verticalSelection);
    QCOMPARE(view.viewUpdates, 1);
    QCOMPARE(view.lastDirty.first, 0);
    QCOMPARE(view.lastDirty.last, 2);

    // Each margin setter must trigger its own margin update, so three calls give three updates.
    manager.setIndicatorMarginVisible(false);
    manager.setLineNumberMarginVisible(false);
    manager.setSelectionMarginVisible(false);
    QCOMPARE(view.marginUpdates, 3);
    QVERIFY(!manager.indicatorMarginVisible && !manager.lineNumberMarginVisible && !manager.selectionMarginVisible);

    // Line wrap reaches the registered document and is also picked up by a document built
    // afterwards.
    manager.setLineWrap(true);
    QVERIFY(document.wrap());
    QVERIFY(TextDocument(&manager).wrap());

    QSignalSpy overwrite(&manager, &TextEditorManager::overwriteModeChanged);
    manager.setOverwriteMode(true);
    QVERIFY(manager.overwriteMode);
    QCOMPARE(overwrite.count(), 1);

    QSignalSpy activate(&manager, &TextEditorManager::activate);
    // emitActivate re-emits the editor as the activate signal's only argument.
    manager.emitActivate(&editor);
    QCOMPARE(activate.count(), 1);
    QCOMPARE(qvariant_cast<QObject *>(activate.at(0).at(0)), &editor);

    view.viewUpdates = 0;
    manager.setPageMargins(QRect(10, 20, 30, 40));
    QCOMPARE(manager.pageMargins, QRect(10, 20, 30, 40));
    QCOMPARE(view.viewUpdates, 1);
}

void TestEditorManager::printerSetup()
{
    TextEditorManager manager;
    // The margins are written straight into the field, so the test can confirm that printerSetup
    // leaves them alone whether the dialog is rejected or accepted.
    manager.pageMargins = QRect(5, 6, 7, 8);
    // The queued callback answers the modal dialog that printerSetup opens next; a reject must
    // return false and an accept must return true.
    NbTest::answerNextModal([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
    QVERIFY(!manager.printerSetup());
    NbTest::answerNextModal([](QWidget *dialog) { static_cast<QDialog *>(dialog)->accept(); });
    QVERIFY(manager.printerSetup());
    QCOMPARE(manager.pageMargins, QRect(5, 6, 7, 8));
}

NB_TEST_MAIN(TestEditorManager)
#include "tst_editormanager.moc"
