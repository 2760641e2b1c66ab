/*
 * Exercises TextEditor together with its TextDocument, TextEditorManager and TextView. For every
 * slot, init() creates a fresh manager and an editor registered with it, and cleanup() deletes the
 * editor before the manager. Most checks call the editor's public methods and then read back the
 * document's lines, its undo history size or the codes carried by the changed signal. Completion
 * is tested in two forms: the in-place cycle of completeWordNext/Prev and the popup list, which is
 * found by its object name. This includes a long text whose words arrive later through wordsReady.
 * Tests that show the widget wait for it to be exposed before sending keys or clicks.
 */
#include "tests/common/testmain.h"

#include "zwwidgets/indicatormargin.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditor.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textline.h"
#include "zwwidgets/textview.h"

#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace zwwidgets;

// The editor widget around its view: notifications, clipboard, completion, indentation,
// indicator pictures, HTML and printing. Files and search have their own tests.
class TestTextEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lifecycle();
    void documentSharedByTwoEditors();
    void changedCodes();
    void focusActivates();
    void clipboard();
    void pastingNothingIsNoEdit();
    void completionCycle_data();
    void completionCycle();
    void completionWithCatalogueWords();
    void cursorMoveStartsNewCycle();
    void completionNeedsTwoCandidates();
    void popupCompletion();
    void popupClosesWhenNothingMatches();
    void popupEscape();
    void popupClick();
    void completionOfALongTextWaitsForItsWords_data();
    void completionOfALongTextWaitsForItsWords();
    void indentation();
    void lineIndicator();
    void htmlText();
    void printToPdf();

private:
    // Returns the popup list that completeWord() opened, null when none.
    QListWidget *popup() const;
    // Sends each character as its own key click and looks the popup up again for each one, because
    // a keystroke can close it; toLatin1 limits the text to Latin-1 characters.
    void typeInPopup(const QString &text);

    // Created in init() and deleted in cleanup() after the editor, so the editor never outlives
    // its manager.
    TextEditorManager *manager = nullptr;
    TextEditor *editor = nullptr;
};

void TestTextEditor::init()
{
    manager = new TextEditorManager;
    // The editor is created with its own new document; registerEditor makes both of them known to
    // the manager, which lifecycle checks through editors() and documents().
    editor = new TextEditor(new TextDocument(manager), nullptr, QStringLiteral("editor"));
    manager->registerEditor(editor, editor->document());
    editor->resize(500, 300);
}

void TestTextEditor::cleanup()
{
    // Deleting the editor also takes its document with it when it is the last editor. editor may
    // already be null (lifecycle sets it so), and deleting null does nothing.
    delete editor;
    delete manager;
}

QListWidget *TestTextEditor::popup() const
{
    // findChild searches all descendants and returns null once the popup has been deleted; the
    // QTRY_VERIFY(!popup()) checks rely on that.
    return editor->findChild<QListWidget *>(QStringLiteral("completionPopup"));
}

void TestTextEditor::typeInPopup(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(popup(), c.toLatin1());
}

void TestTextEditor::lifecycle()
{
    QCOMPARE(editor->objectName(), QStringLiteral("editor"));
    QCOMPARE(editor->manager(), manager);
    QCOMPARE(editor->view()->parentWidget(), editor);
    QCOMPARE(editor->focusProxy(), editor->view());
    QCOMPARE(editor->frameStyle(), int(QFrame::Panel | QFrame::Sunken));
    QCOMPARE(editor->document()->currentView(), editor->view());
    QCOMPARE(editor->textCodec(), QStringConverter::Utf8);
    QCOMPARE(manager->editors(), QList<TextEditor *>{editor});

    // The document goes with its last editor.
    QPointer<TextDocument> document = editor->document();
    delete editor;
    // Nulled so cleanup() does not delete the editor a second time.
    editor = nullptr;
    // A QPointer becomes null when its object is deleted, which shows the document went with its
    // editor.
    QVERIFY(document.isNull());
    QVERIFY(manager->editors().isEmpty());
    QVERIFY(manager->documents().isEmpty());
}

void TestTextEditor::documentSharedByTwoEditors()
{
    // second has no parent and is not registered with the manager, so the test deletes it itself;
    // afterwards the document must still serve the first editor.
    auto *second = new TextEditor(editor->document());
    editor->setText(QStringLiteral("shared"));
    QCOMPARE(second->text(), QStringLiteral("shared"));
    QPointer<TextDocument> document = editor->document();
    delete second;
    QVERIFY(!document.isNull());
    QCOMPARE(editor->text(), QStringLiteral("shared"));
}

void TestTextEditor::changedCodes()
{
    QSignalSpy changed(editor, &TextEditor::changed);
    // codes() gathers the first argument of every changed emission since its last call and then
    // empties the spy, so each check sees only the codes caused by the step just before it.
    const auto codes = [&changed]() {
        QList<int> list;
        for (const QVariantList &arguments : std::as_const(changed))
            list.append(arguments.at(0).toInt());
        changed.clear();
        return list;
    };

    editor->setModified(true);
    QCOMPARE(codes(), QList<int>{1});
    editor->setModified(false);

    // Clearing the modified flag also emits; that code is dropped here so it does not mix with the
    // setText codes.
    changed.clear();
    editor->setText(QStringLiteral("one\ntwo"));
    QList<int> list = codes();
    QVERIFY(list.contains(1)); // clearing and the first edit
    QVERIFY(list.contains(2)); // the insertion's group closed with a cursor move

    // A plain cursor move reports code 0 and, unlike the end of an insertion, no code 2.
    editor->moveCursor(0, 1);
    list = codes();
    QVERIFY(list.contains(0));
    QVERIFY(!list.contains(2));
    QCOMPARE(editor->cursorLine(), 0);
    QCOMPARE(editor->cursorColumn(), 1);

    // With the third argument true, the cursor moves from (0, 1) to (1, 2) and drags a selection
    // over "ne\ntw" of "one\ntwo". That reports code 3 and counts as a user selection, while
    // hasSelection() stays false.
    editor->view()->setCursorPosition(1, 2, true);
    QVERIFY(codes().contains(3));
    QVERIFY(editor->hasUserSelection());
    QVERIFY(editor->hasAnySelection());
    QVERIFY(!editor->hasSelection());
    QCOMPARE(editor->selectedText(), QStringLiteral("ne\ntw"));

    editor->undo();
    QVERIFY(codes().contains(2));
    QVERIFY(editor->isRedoAvailable());
    editor->redo();
    QVERIFY(codes().contains(2));
    QVERIFY(editor->isUndoAvailable());

    // emitChanged passes any code through as given, here 7, which codes() reads back alone.
    editor->emitChanged(7);
    QCOMPARE(codes(), QList<int>{7});
}

void TestTextEditor::focusActivates()
{
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    // The window has to be active for setFocus to give real focus; clearing the focus first makes
    // the next setFocus a real change, which the manager reports once through activate with this
    // editor.
    editor->activateWindow();
    editor->view()->clearFocus();
    QSignalSpy activate(manager, &TextEditorManager::activate);
    editor->view()->setFocus();
    QTRY_VERIFY(editor->view()->hasFocus());
    QCOMPARE(activate.count(), 1);
    QCOMPARE(activate.at(0).at(0).value<TextEditor *>(), editor);
}

void TestTextEditor::clipboard()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The clipboard is seeded with a known text so that a cut or copy that did nothing shows as
    // "unchanged" rather than as an empty clipboard.
    clipboard->setText(QStringLiteral("unchanged"));
    editor->setText(QStringLiteral("alpha beta gamma"));
    editor->moveCursor(0, 0);

    // Nothing selected: cut and copy do nothing.
    editor->cut();
    editor->copy();
    QCOMPARE(clipboard->text(), QStringLiteral("unchanged"));
    QCOMPARE(editor->text(), QStringLiteral("alpha beta gamma"));

    // find() leaves the match "beta" selected; copy then puts it both on the clipboard and in the
    // manager's lastCopiedText().
    editor->find(QStringLiteral("beta"), true, false, false, false, false);
    editor->copy();
    QCOMPARE(clipboard->text(), QStringLiteral("beta"));
    QCOMPARE(manager->lastCopiedText(), QStringLiteral("beta"));
    editor->cut();
    // Cutting "beta" leaves the spaces on both sides of it, hence two spaces between the remaining
    // words.
    QCOMPARE(editor->text(), QStringLiteral("alpha  gamma"));

    // Paste replaces the selection.
    editor->view()->setCursorPosition(0, 0, false);
    // Columns 0 to 5 cover "alpha". Pasting "beta" over it gives "beta  gamma" and leaves the
    // cursor right after the pasted text, at column 4.
    editor->view()->setCursorPosition(0, 5, true);
    editor->paste();
    QCOMPARE(editor->text(), QStringLiteral("beta  gamma"));
    QCOMPARE(editor->cursorColumn(), 4);

    // Delete takes the selection, or else the character at the cursor.
    editor->del();
    QCOMPARE(editor->text(), QStringLiteral("beta gamma"));
    editor->view()->setCursorPosition(0, 5, false);
    // Columns 5 to 10 cover "gamma" in "beta gamma", so del leaves "beta ".
    editor->view()->setCursorPosition(0, 10, true);
    editor->del();
    QCOMPARE(editor->text(), QStringLiteral("beta "));

    // Without a selection clipboard the last copied text is pasted.
    QVERIFY(!clipboard->supportsSelection());
    manager->setLastCopiedText(QStringLiteral("delta"));
    editor->pasteSelection();
    QCOMPARE(editor->text(), QStringLiteral("beta delta"));
}

// An empty clipboard gives no undo step and leaves the modified flag as it was.
void TestTextEditor::pastingNothingIsNoEdit()
{
    editor->setText(QStringLiteral("alpha"));
    editor->setModified(false);
    editor->moveCursor(0, 2);
    // The number of undo groups before the pastes; a paste that inserts nothing must not add one.
    const int history = editor->document()->historySize();
    // Both sources are emptied: paste reads the system clipboard, and pasteSelection, without a
    // selection clipboard, reads the manager's last copied text.
    QGuiApplication::clipboard()->clear();
    manager->setLastCopiedText(QString());

    editor->paste();
    editor->pasteSelection();
    QCOMPARE(editor->text(), QStringLiteral("alpha"));
    QCOMPARE(editor->document()->historySize(), history);
    QVERIFY(!editor->isModified());

    // With a selection the paste still takes it away.
    editor->view()->setCursorPosition(0, 0, false);
    editor->view()->setCursorPosition(0, 2, true);
    editor->paste();
    // Pasting nothing over the selected "al" still deletes it, leaving "pha", and marks the text
    // modified.
    QCOMPARE(editor->text(), QStringLiteral("pha"));
    QVERIFY(editor->isModified());
}

void TestTextEditor::completionCycle_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QStringList>("words");
    // Each list holds the words put in place by four calls from the prefix "pri". The candidates
    // "pri", "print", "private" are walked forward or backward and wrap around, so the fourth step
    // repeats the first.
    QTest::newRow("next") << true << QStringList{"print", "private", "pri", "print"};
    QTest::newRow("previous") << false << QStringList{"private", "print", "pri", "private"};
}

void TestTextEditor::completionCycle()
{
    QFETCH(bool, forward);
    QFETCH(QStringList, words);

    editor->setText(QStringLiteral("private = 1\nprint(x)\nx = pri + 2"));
    editor->moveCursor(2, 7);
    // An empty argument takes the word before the cursor as prefix and gives the document's
    // matching words sorted, the typed word included.
    QCOMPARE(editor->completionCandidates(QString()), (QStringList{"pri", "print", "private"}));
    const int groups = editor->document()->historySize();
    for (const QString &word : words) {
        forward ? editor->completeWordNext() : editor->completeWordPrev();
        QCOMPARE(editor->document()->line(2)->text(), QStringLiteral("x = %1 + 2").arg(word));
        // The word starts at column 4, so after each replacement the cursor sits right after it,
        // e.g. column 9 after "print".
        QCOMPARE(editor->cursorColumn(), 4 + int(word.length()));
    }
    // Each replacement is one undo step.
    QCOMPARE(editor->document()->historySize(), groups + int(words.size()));
    editor->undo();
    // One undo brings back the word before the last one: "private" in the forward row, "print" in
    // the backward row.
    QCOMPARE(editor->document()->line(2)->text(), QStringLiteral("x = %1 + 2").arg(words.at(words.size() - 2)));
}

void TestTextEditor::completionWithCatalogueWords()
{
    // Catalogue words join the document's words. "QPrinterInfo", added with 5, is left out for the
    // three-character prefix "QPr" but found for the longer "QPrinterI"; "QPixmap" never matches.
    manager->addCompletionWords({"QPrinter", "QPixmap"}, 2);
    manager->addCompletionWords({"QPrinterInfo"}, 5);
    editor->setText(QStringLiteral("QPr"));
    QCOMPARE(editor->completionCandidates(QString()), (QStringList{"QPr", "QPrinter"}));
    QCOMPARE(editor->completionCandidates(QStringLiteral("QPrinterI")), (QStringList{"QPrinterInfo"}));
    // Going backward from "QPr" wraps to the last candidate, "QPrinter".
    editor->completeWordPrev();
    QCOMPARE(editor->text(), QStringLiteral("QPrinter"));
}

void TestTextEditor::cursorMoveStartsNewCycle()
{
    editor->setText(QStringLiteral("alpha also al\nbeta best be"));
    editor->moveCursor(0, 13);
    editor->completeWordNext();
    QCOMPARE(editor->document()->line(0)->text(), QStringLiteral("alpha also alpha"));
    // A new list for "be" ("be", "best", "beta"), not the next entry of the old one.
    editor->moveCursor(1, 12);
    editor->completeWordNext();
    QCOMPARE(editor->document()->line(1)->text(), QStringLiteral("beta best best"));
    editor->completeWordNext();
    QCOMPARE(editor->document()->line(1)->text(), QStringLiteral("beta best beta"));
}

void TestTextEditor::completionNeedsTwoCandidates()
{
    editor->setText(QStringLiteral("unique "));
    // Column 6 is the end of "unique", whose only candidate is itself, so neither direction edits
    // the text or adds an undo group.
    editor->moveCursor(0, 6);
    const int groups = editor->document()->historySize();
    editor->completeWordNext();
    editor->completeWordPrev();
    QCOMPARE(editor->text(), QStringLiteral("unique "));
    QCOMPARE(editor->document()->historySize(), groups);
}

void TestTextEditor::popupCompletion()
{
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    editor->setText(QStringLiteral("print private pride proxy\np"));
    editor->completeWord();
    QVERIFY(popup());
    // The popup always opens at a fixed 100 by 100 size.
    QCOMPARE(popup()->size(), QSize(100, 100));
    // The document's words with the prefix, the typed one included, sorted.
    QCOMPARE(popup()->count(), 5);
    // Sorted, the five entries are "p", "pride", "print", "private" and "proxy", so "p" comes
    // first and "pride" second.
    QCOMPARE(popup()->item(0)->text(), QStringLiteral("p"));
    QCOMPARE(popup()->item(1)->text(), QStringLiteral("pride"));

    // Typing narrows the list and edits the text; deleting widens it again.
    typeInPopup(QStringLiteral("ri"));
    QCOMPARE(editor->document()->line(1)->text(), QStringLiteral("pri"));
    QCOMPARE(popup()->count(), 3);
    typeInPopup(QStringLiteral("n"));
    QCOMPARE(popup()->count(), 1);
    QTest::keyClick(popup(), Qt::Key_Backspace);
    QCOMPARE(popup()->count(), 3);
    // Down makes "print" the current item. Return writes it over the typed word, puts the cursor
    // at its end (column 5) and closes the popup.
    QTest::keyClick(popup(), Qt::Key_Down);
    QCOMPARE(popup()->currentItem()->text(), QStringLiteral("print"));
    QTest::keyClick(popup(), Qt::Key_Return);
    QCOMPARE(editor->document()->line(1)->text(), QStringLiteral("print"));
    QCOMPARE(editor->cursorColumn(), 5);
    QTRY_VERIFY(!popup());
}

// The words of a long text are counted off the GUI thread: the request returns at once
// and goes on once they are ready, typed on meanwhile, unless the cursor left the word
// (the popup) or moved (the cycle).
void TestTextEditor::completionOfALongTextWaitsForItsWords_data()
{
    QTest::addColumn<bool>("cycle");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("expectedLine");
    QTest::addColumn<QStringList>("shown"); // in the popup
    QTest::newRow("popup") << false << "" << "pri" << QStringList{"pri", "print", "private"};
    QTest::newRow("popup, typed on in the word") << false << "v" << "priv" << QStringList{"priv", "private"};
    QTest::newRow("popup, cursor left the word") << false << " " << "pri " << QStringList();
    // Left alone, the cycle puts the first candidate after "pri", "print", in place. The popup
    // rows instead leave the line as typed and only list the sorted matches.
    QTest::newRow("cycle") << true << "" << "print" << QStringList();
    QTest::newRow("cycle, cursor moved") << true << " " << "pri " << QStringList();
}

void TestTextEditor::completionOfALongTextWaitsForItsWords()
{
    QFETCH(bool, cycle);
    QFETCH(QString, meanwhile);
    QFETCH(QString, expectedLine);
    QFETCH(QStringList, shown);
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    editor->setText(QStringLiteral("print(private, common_words)\n").repeated(30000) + QStringLiteral("pri"));
    editor->moveCursor(30000, 3);
    QSignalSpy ready(editor->document(), &TextDocument::wordsReady);
    cycle ? editor->completeWordNext() : editor->completeWord();
    // Right after the request there is no popup yet and the line is unchanged, which shows the
    // request did not wait for the words.
    QVERIFY(!popup());
    QCOMPARE(editor->document()->line(30000)->text(), QStringLiteral("pri"));
    // The text typed in the meantime goes straight into the document after "pri", before the words
    // arrive.
    editor->document()->insertText(meanwhile, 30000, 3);
    // The long timeout leaves room for counting the words of the whole 30000-line text.
    QTRY_VERIFY_WITH_TIMEOUT(ready.count() > 0, 20000);
    QCOMPARE(editor->document()->line(30000)->text(), expectedLine);
    QStringList entries;
    // With no popup open the loop does not run, and the list stays empty, as the rows without
    // shown words expect.
    for (int i = 0; popup() && i < popup()->count(); ++i)
        entries.append(popup()->item(i)->text());
    QCOMPARE(entries, shown);
}

void TestTextEditor::popupClosesWhenNothingMatches()
{
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    editor->setText(QStringLiteral("alpha beta\nal"));
    editor->completeWord();
    QVERIFY(popup());
    // After "al", typing "x" leaves no candidate: the character stays in the line while the popup
    // closes.
    typeInPopup(QStringLiteral("x"));
    QCOMPARE(editor->document()->line(1)->text(), QStringLiteral("alx"));
    QTRY_VERIFY(!popup());

    // A text without words opens no popup.
    editor->setText(QStringLiteral("+ -"));
    editor->completeWord();
    QVERIFY(!popup());
}

void TestTextEditor::popupEscape()
{
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    editor->setText(QStringLiteral("alpha beta\nal"));
    editor->completeWord();
    QVERIFY(popup());
    QTest::keyClick(popup(), Qt::Key_Escape);
    QTRY_VERIFY(!popup());
    QCOMPARE(editor->document()->line(1)->text(), QStringLiteral("al"));

    // A press outside closes a popup by hiding it.
    editor->completeWord();
    QVERIFY(popup());
    popup()->hide();
    QTRY_VERIFY(!popup());
    QCOMPARE(editor->document()->line(1)->text(), QStringLiteral("al"));
}

void TestTextEditor::popupClick()
{
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    editor->setText(QStringLiteral("alpha also\nx = al"));
    editor->completeWord();
    QVERIFY(popup());
    // The entries sort as "al", "alpha", "also", so index 2 is "also"; the click lands at the
    // centre of its rectangle in viewport coordinates.
    const QRect item = popup()->visualItemRect(popup()->item(2));
    QTest::mouseClick(popup()->viewport(), Qt::LeftButton, {}, item.center());
    QCOMPARE(editor->document()->line(1)->text(), QStringLiteral("x = also"));
    QTRY_VERIFY(!popup());
}

void TestTextEditor::indentation()
{
    // With keepTabs off and a tab width of 4, indent inserts four spaces per line.
    manager->keepTabs = false;
    manager->setTabWidth(4);
    editor->setText(QStringLiteral("a\nb\nc"));
    editor->view()->setCursorPosition(0, 1, false);
    editor->view()->setCursorPosition(2, 0, true);
    QSignalSpy changed(editor, &TextEditor::changed);
    editor->indent();
    QCOMPARE(editor->text(), QStringLiteral("    a\n    b\nc"));
    QVERIFY(changed.contains(QVariantList{2}));
    editor->unindent();
    QCOMPARE(editor->text(), QStringLiteral("a\nb\nc"));
}

void TestTextEditor::lineIndicator()
{
    editor->setText(QStringLiteral("a\nb"));
    QPixmap picture(8, 8);
    editor->setLineIndicator(1, &picture);
    // The line stores the pointer it was given, which the comparison of addresses checks.
    QCOMPARE(editor->document()->line(1)->indicator(), &picture);
    QVERIFY(!editor->document()->line(0)->indicator());
    // An out-of-range line must be accepted without a crash and change no line.
    editor->setLineIndicator(5, &picture); // no such line
    editor->clearLineIndicator(1);
    QVERIFY(!editor->document()->line(1)->indicator());
}

void TestTextEditor::htmlText()
{
    editor->setText(QStringLiteral("a < b && c\n    indented\n\tx"));
    // The range (0, -1) takes every line. The result is wrapped in <pre>, with markup characters
    // escaped and leading spaces turned into &nbsp;.
    const QString html = editor->htmlText(0, -1);
    QVERIFY(html.startsWith(QLatin1String("<pre>\n")));
    QVERIFY(html.endsWith(QLatin1String("\n</pre>")));
    QVERIFY(html.contains(QLatin1String("a &lt; b &amp;&amp; c")));
    QVERIFY(!html.contains(QLatin1String("< b")));
    QVERIFY(html.contains(QRegularExpression(QStringLiteral("\n(<[^>]*>)?(&nbsp;){4}indented"))));
    // A tab becomes spaces up to the next tab stop.
    QVERIFY(html.contains(QRegularExpression(QStringLiteral("\n(<[^>]*>)?(&nbsp;){8}x"))));
    // Four line breaks: one after <pre>, two between the three lines and one before </pre>.
    QCOMPARE(html.count(QLatin1Char('\n')), 4);
    // (1, 1) gives the second line alone. (2, 99) takes only the last line, leaving just the two
    // breaks around it.
    QCOMPARE(editor->htmlText(1, 1).count(QLatin1String("indented")), 1);
    QVERIFY(!editor->htmlText(1, 1).contains(QLatin1String("&lt;")));
    QCOMPARE(editor->htmlText(2, 99).count(QLatin1Char('\n')), 2);
}

void TestTextEditor::printToPdf()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("text.pdf"));
    QStringList lines;
    // 300 lines make the output run past three pages; each line carries markup characters as well.
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("line %1 with <tags> & ampersands").arg(i);
    editor->setText(lines.join(QLatin1Char('\n')));
    // The manager's printer writes PDF into the temporary folder.
    manager->printer->setOutputFormat(QPrinter::PdfFormat);
    manager->printer->setOutputFileName(pdf);

    // A cancelled set-up prints nothing.
    NbTest::answerNextModal([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
    editor->print();
    QVERIFY(!QFile::exists(pdf));

    // The answer is set up before print() so it handles the set-up dialog that print() then opens.
    NbTest::answerNextModal([](QWidget *dialog) { static_cast<QDialog *>(dialog)->accept(); });
    editor->print();
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // Page objects are counted by their type entry, followed by either a line break or a space.
    const qsizetype pages = bytes.count("/Type /Page\n") + bytes.count("/Type /Page ");
    QVERIFY2(pages > 3, qPrintable(QString::number(pages)));
}

NB_TEST_MAIN(TestTextEditor)
#include "tst_texteditor.moc"
