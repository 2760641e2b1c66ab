/*
 * Drives a browser main window through its left-panel lists, bookmarks, search, fonts, zoom, panel
 * toggle and printing. Each test starts from an emptied settings store, with message boxes and the
 * print dialog set back to their default handlers. Lists are read as the plain texts of their
 * top-level rows, and clicks arrive as emitted itemClicked signals. Each modal dialog is answered
 * through NbTest::answerNextModal, which is set up before the call that opens it. Printed pages go
 * to PDF files in a temporary folder and are counted in the raw file or read with pdfinfo and
 * pdftotext. Kept values are checked by opening the store separately once the window is gone.
 */
#include "browserfixture.h"
#include "browser/browseraction.h"
#include "tests/common/testmain.h"

#include <QCheckBox>
#include <QDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QtTest>

using namespace BrowserTest;

// The lists of the browser's left panel, its bookmarks, search in the page, the fonts,
// zoom, printing and the left panel itself.
class TestBrowserLists : public QObject
{
    Q_OBJECT

    static QStringList visibleRows(QTreeWidget *view)
    {
        // Only top-level rows are read, and rows that are hidden are left out, so the result is
        // what the filter lets the user see.
        QStringList rows;
        for (int row = 0; row < view->topLevelItemCount(); ++row) {
            if (!view->topLevelItem(row)->isHidden())
                rows.append(view->topLevelItem(row)->text(0));
        }
        return rows;
    }

    static QStringList column(QTreeWidget *view, int column)
    {
        QStringList texts;
        for (int row = 0; row < view->topLevelItemCount(); ++row)
            texts.append(view->topLevelItem(row)->text(column));
        return texts;
    }

    static QTreeWidgetItem *row(QTreeWidget *view, const QString &text)
    {
        const QList<QTreeWidgetItem *> found = view->findItems(text, Qt::MatchExactly);
        // value(0) returns null when nothing matches, so an unknown text gives a null item rather
        // than an out-of-range access.
        return found.value(0);
    }

    static int pdfPages(const QString &file)
    {
        QFile pdf(file);
        if (!pdf.open(QIODevice::ReadOnly))
            return -1;
        // Counts page objects in the raw file: "/Type /Page" followed by any character other than
        // 's', which leaves out the "/Pages" tree nodes. Returns -1 when the file cannot be
        // opened.
        return int(QString::fromLatin1(pdf.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
    }

    // What pdfinfo and pdftotext read in a PDF file.
    static QString poppler(const QString &tool, const QStringList &arguments)
    {
        QProcess process;
        process.start(tool, arguments);
        // A tool that runs past 30 seconds or exits with a non-zero code gives a text naming the
        // tool and its error output instead of its normal output.
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            return QStringLiteral("%1 failed: %2").arg(tool, QString::fromLocal8Bit(process.readAllStandardError()));
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    static int pdfInfoPages(const QString &file)
    {
        // Takes the number from the "Pages:" line, matching line by line; a failure text has no
        // such line, so the result is -1.
        const QRegularExpressionMatch pages =
            QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption)
                .match(poppler(QStringLiteral("pdfinfo"), {file}));
        return pages.hasMatch() ? pages.captured(1).toInt() : -1;
    }

    static QString pdfText(const QString &file, int sheet)
    {
        const QString number = QString::number(sheet);
        // -f and -l both get the same number, so exactly one sheet is extracted, with its layout
        // kept; "-" sends the text to standard output.
        return poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), number,
                                                     QStringLiteral("-l"), number, file, QStringLiteral("-")});
    }

private Q_SLOTS:
    void init()
    {
        // Runs before every test, so no window sees bookmarks, fonts or handlers left behind by an
        // earlier test.
        clearStore();
        Utils::setMessageBoxHandler({});
        ravo::Shell::setPrintDialogHandler({});
    }

    void indexListsClassPagesFirst()
    {
        // The window is built but not shown; the lists are already filled once construction ends.
        auto shell = makeShell(false);
        auto *index = child<QTreeWidget>(shell.get(), "indexView");
        // Class rows come first, then member rows with their class in brackets; in this data both
        // groups are alphabetical.
        QCOMPARE(column(index, 0), (QStringList{"QApplication", "QPushButton", "QWidget", "exec (QApplication)",
                                                "setText (QPushButton)", "show (QWidget)"}));
        // Column 1 holds the link that a row opens; a member row points at an anchor in its class
        // page and has an icon.
        QCOMPARE(index->topLevelItem(4)->text(1), QStringLiteral("qpushbutton.html#setText"));
        QVERIFY(!index->topLevelItem(4)->icon(0).isNull());
        // The member list shows the first class's members; the page is the start page.
        QCOMPARE(column(child<QTreeWidget>(shell.get(), "membersView"), 0), QStringList{"exec()"});
        QCOMPARE(view(shell.get())->address(), QStringLiteral("index.html"));
    }

    void indexFilterShowsAndSelects_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("opened");
        // opened is the address after Return; with no matching row, Return leaves the start page
        // in place.
        QTest::newRow("prefix") << "qpush" << QStringList{"QPushButton", "setText (QPushButton)"}
                                << "qpushbutton.html";
        QTest::newRow("case") << "QWIDGET" << QStringList{"QWidget", "show (QWidget)"} << "qwidget.html";
        QTest::newRow("inside") << "text" << QStringList{"setText (QPushButton)"} << "qpushbutton.html#setText";
        QTest::newRow("empty") << ""
                               << QStringList{"QApplication", "QPushButton", "QWidget", "exec (QApplication)",
                                              "setText (QPushButton)", "show (QWidget)"}
                               << "qapplication.html";
        QTest::newRow("none") << "zzz" << QStringList{} << "index.html";
    }

    void indexFilterShowsAndSelects()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        QFETCH(QString, opened);
        auto shell = makeShell();
        auto *index = child<QTreeWidget>(shell.get(), "indexView");
        auto *filter = child<QLineEdit>(shell.get(), "indexLineEdit");
        // Setting another text first makes the next call a real change even when the test text is
        // empty, so the filter runs for every row.
        filter->setText(QStringLiteral("x"));
        filter->setText(text);
        QCOMPARE(visibleRows(index), shown);
        const QList<QTreeWidgetItem *> selected = index->selectedItems();
        // The first visible row becomes selected; when nothing matches, no row is.
        QCOMPARE(selected.size(), shown.isEmpty() ? 0 : 1);
        if (!shown.isEmpty())
            QCOMPARE(selected.at(0)->text(0), shown.at(0));
        // Return opens the link of the selected row: for "prefix" that is the class page, the
        // first row, not the member's anchor.
        QTest::keyClick(filter, Qt::Key_Return);
        QCOMPARE(view(shell.get())->address(), opened);
    }

    void classesFillTheMemberListAndMembersOpenAnchors()
    {
        auto shell = makeShell();
        // The window has to be exposed so that the view is laid out and the scroll position checks
        // below can see it move.
        QVERIFY(QTest::qWaitForWindowExposed(shell.get()));
        auto *classes = child<QTreeWidget>(shell.get(), "classesView");
        auto *members = child<QTreeWidget>(shell.get(), "membersView");
        QCOMPARE(column(classes, 0), (QStringList{"QApplication", "QArray", "QPushButton", "QWidget"}));

        emit classes->itemClicked(row(classes, QStringLiteral("QWidget")), 0);
        QCOMPARE(view(shell.get())->address(), QStringLiteral("qwidget.html"));
        QCOMPARE(column(members, 0), (QStringList{"show()", "winId"}));
        QVERIFY(row(members, QStringLiteral("winId"))->icon(0).isNull());
        QVERIFY(!row(members, QStringLiteral("show()"))->icon(0).isNull());

        // A member of the page shown: the view scrolls to its anchor, the source stays.
        emit members->itemClicked(row(members, QStringLiteral("show()")), 0);
        QCOMPARE(view(shell.get())->address(), QStringLiteral("qwidget.html"));
        QVERIFY(view(shell.get())->verticalScrollBar()->value() > 0);
        // A member of another page opens it at the anchor.
        shell->load(QStringLiteral("index.html"));
        // After loading another page the member list still holds QWidget's members, so show()
        // reopens qwidget.html at its anchor.
        emit members->itemClicked(row(members, QStringLiteral("show()")), 0);
        QCOMPARE(view(shell.get())->address(), QStringLiteral("qwidget.html#show"));
        QVERIFY(view(shell.get())->verticalScrollBar()->value() > 0);
        // Clicking a member leaves the classes list whole.
        QCOMPARE(column(classes, 0).size(), 4);

        // A class without members opens its page and empties the member list.
        emit classes->itemClicked(row(classes, QStringLiteral("QArray")), 0);
        QCOMPARE(members->topLevelItemCount(), 0);
        // Other lists leave the member list alone.
        emit classes->itemClicked(row(classes, QStringLiteral("QPushButton")), 0);
        auto *index = child<QTreeWidget>(shell.get(), "indexView");
        emit index->itemClicked(row(index, QStringLiteral("QWidget")), 0);
        // The classes click on QPushButton refilled the member list; the later index click opens
        // QWidget but keeps QPushButton's one member.
        QCOMPARE(column(members, 0), QStringList{"setText( const QString &text )"});
    }

    void bookmarksAreKeptInTheirOrderAcrossARestart()
    {
        {
            auto shell = makeShell();
            QVERIFY(QTest::qWaitForWindowExposed(shell.get()));
            auto *bookmarks = child<QTreeWidget>(shell.get(), "bookmarksView");
            shell->load(QStringLiteral("qwidget.html"));
            shell->addBookmark();
            // Adding a bookmark switches the left tabs to the one at index 2, which holds the
            // bookmarks list.
            QCOMPARE(child<QTabWidget>(shell.get(), "leftTabs")->currentIndex(), 2);
            QCOMPARE(column(bookmarks, 0), QStringList{"QWidget Class Reference"});
            QCOMPARE(column(bookmarks, 1), QStringList{"qwidget.html"});

            shell->load(QStringLiteral("qpushbutton.html#setText"));
            shell->addBookmark();
            // A label is the page title, plus the anchor when there is one; the newer entry sorts
            // before the older one.
            QCOMPARE(column(bookmarks, 0), (QStringList{"QPushButton Class Reference #setText", "QWidget Class Reference"}));

            // Relabel to b and a, add c: the list keeps them by caption.
            bookmarks->setCurrentItem(row(bookmarks, QStringLiteral("QWidget Class Reference")));
            // The answer is set up before renameBookmark, which opens the input dialog for the
            // current row.
            NbTest::answerNextModal([](QWidget *modal) {
                auto *input = qobject_cast<QInputDialog *>(modal);
                QVERIFY(input);
                QCOMPARE(input->labelText(), QStringLiteral("Enter new Label:"));
                QCOMPARE(input->windowTitle(), QStringLiteral("Folian"));
                input->setTextValue(QStringLiteral("b"));
                input->accept();
            });
            shell->renameBookmark();
            bookmarks->setCurrentItem(row(bookmarks, QStringLiteral("QPushButton Class Reference #setText")));
            NbTest::answerNextModal([](QWidget *modal) {
                auto *input = qobject_cast<QInputDialog *>(modal);
                input->setTextValue(QStringLiteral("a"));
                input->accept();
            });
            shell->renameBookmark();
            // A cancelled rename changes nothing.
            NbTest::answerNextModal([](QWidget *modal) {
                auto *input = qobject_cast<QInputDialog *>(modal);
                input->setTextValue(QStringLiteral("zzz"));
                input->reject();
            });
            shell->renameBookmark();
            shell->load(QStringLiteral("qapplication.html"));
            shell->addBookmark();
            bookmarks->setCurrentItem(row(bookmarks, QStringLiteral("QApplication Class Reference")));
            NbTest::answerNextModal([](QWidget *modal) {
                qobject_cast<QInputDialog *>(modal)->setTextValue(QStringLiteral("c"));
                qobject_cast<QInputDialog *>(modal)->accept();
            });
            shell->renameBookmark();
            // The start page is bookmarked and then deleted as the current row, so deleting
            // removes only that row and leaves the three renamed ones.
            shell->load(QStringLiteral("index.html"));
            shell->addBookmark();
            bookmarks->setCurrentItem(row(bookmarks, QStringLiteral("Folian Start")));
            shell->deleteBookmark();
            // After renaming, the rows re-sort by their new labels, and each URL moves with its
            // label.
            QCOMPARE(column(bookmarks, 0), (QStringList{"a", "b", "c"}));
            QCOMPARE(column(bookmarks, 1),
                     (QStringList{"qpushbutton.html#setText", "qwidget.html", "qapplication.html"}));

            // A bookmark opens its page.
            emit bookmarks->itemClicked(row(bookmarks, QStringLiteral("b")), 0);
            QCOMPARE(view(shell.get())->address(), QStringLiteral("qwidget.html"));
        }
        // The names go to the store in list order.
        QCOMPARE(stored(QStringLiteral("folian/bookmarks/names")).toStringList(), (QStringList{"a", "b", "c"}));
        auto shell = makeShell(false);
        auto *bookmarks = child<QTreeWidget>(shell.get(), "bookmarksView");
        QCOMPARE(column(bookmarks, 0), (QStringList{"a", "b", "c"}));
        QCOMPARE(column(bookmarks, 1), (QStringList{"qpushbutton.html#setText", "qwidget.html", "qapplication.html"}));
    }

    void unequalBookmarkListsFollowTheNames()
    {
        {
            const std::unique_ptr<ravo::SettingsStore> store(ravo::Settings::openStore());
            // There are two names but only one URL.
            store->setValue(QStringLiteral("folian/bookmarks/names"), QStringList{"one", "two"});
            store->setValue(QStringLiteral("folian/bookmarks/urls"), QStringList{"qwidget.html"});
        }
        auto shell = makeShell(false);
        auto *bookmarks = child<QTreeWidget>(shell.get(), "bookmarksView");
        // The list follows the names: the second row gets an empty link instead of being dropped.
        QCOMPARE(column(bookmarks, 1), (QStringList{"qwidget.html", ""}));
    }

    void searchFindsNextWrapsAndWarns()
    {
        auto shell = makeShell();
        shell->load(QStringLiteral("qpushbutton.html"));
        QList<Utils::MessageBoxRequest> boxes;
        // Each box is recorded and answered with button 0, without being shown.
        answerBoxes(&boxes);
        NbTest::answerNextModal([](QWidget *modal) {
            QCOMPARE(modal->objectName(), QStringLiteral("SearchDialog"));
            QCOMPARE(modal->windowTitle(), QStringLiteral("Search Dialog"));
            modal->findChild<QLineEdit *>(QStringLiteral("lineSearch"))->setText(QStringLiteral("button text"));
            modal->findChild<QCheckBox *>(QStringLiteral("checkCaseSensitive"))->setChecked(true);
            qobject_cast<QDialog *>(modal)->accept();
        });
        shell->search();
        ravo::PageView *page = view(shell.get());
        QList<int> starts{page->textCursor().selectionStart()};
        QCOMPARE(page->textCursor().selectedText(), QStringLiteral("button text"));
        shell->searchNext();
        starts.append(page->textCursor().selectionStart());
        shell->searchNext();
        starts.append(page->textCursor().selectionStart());
        // Each find must start later than the one before it, and none of the first three may warn.
        QVERIFY(starts.at(0) < starts.at(1) && starts.at(1) < starts.at(2));
        QVERIFY(boxes.isEmpty());

        // The fourth find has nothing further to match: one warning box appears, and the next find
        // starts again from the top, at the first match.
        shell->searchNext();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.at(0).caption, QStringLiteral("Folian"));
        QCOMPARE(boxes.at(0).text, QStringLiteral("No match found for button text"));
        QCOMPARE(boxes.at(0).kind, Utils::MessageBoxRequest::Warning);
        // From the top again.
        shell->searchNext();
        QCOMPARE(page->textCursor().selectionStart(), starts.at(0));

        // A cancelled search changes nothing and shows nothing.
        NbTest::answerNextModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
        // The cancelled dialog is answered by reject.
        shell->search();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(page->textCursor().selectionStart(), starts.at(0));
    }

    // An empty text finds nothing and says so, F3 before any search (the dialog made,
    // not shown) as a search accepted with no text; the page's selection stays.
    void emptyTextFindsNothingAndSaysSo()
    {
        auto shell = makeShell();
        shell->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shell.get()));
        QList<Utils::MessageBoxRequest> boxes;
        answerBoxes(&boxes);
        // F3 before any search creates the search dialog without showing it and searches for its
        // empty text, which gives the first warning. The accepted empty search then gives the
        // second.
        QTest::keyClick(shell.get(), Qt::Key_F3);
        QVERIFY(shell->findChild<QDialog *>(QStringLiteral("SearchDialog")));
        QVERIFY(!shell->findChild<QDialog *>(QStringLiteral("SearchDialog"))->isVisible());
        NbTest::answerNextModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->accept(); });
        shell->search();
        QCOMPARE(boxes.size(), 2);
        for (const Utils::MessageBoxRequest &box : std::as_const(boxes)) {
            QCOMPARE(box.caption, QStringLiteral("Folian"));
            QCOMPARE(box.text, QStringLiteral("No match found for "));
            QCOMPARE(box.kind, Utils::MessageBoxRequest::Warning);
        }
        // No match means no selection, since the freshly shown page had none.
        QVERIFY(!view(shell.get())->textCursor().hasSelection());
    }

    // The dialog opens with its text field focused every time, also after a check box
    // took the focus through its Alt key: typed text goes into the field.
    void searchDialogFocusesItsTextEveryTime()
    {
        auto shell = makeShell();
        shell->load(QStringLiteral("qpushbutton.html"));
        QList<Utils::MessageBoxRequest> boxes;
        answerBoxes(&boxes);
        QStringList focused;
        NbTest::answerNextModal([&](QWidget *modal) {
            // The test waits until the dialog is the active window, because only then does it have
            // a focus widget to read.
            QTRY_VERIFY(modal->isActiveWindow());
            focused << modal->focusWidget()->objectName();
            auto *caseSensitive = modal->findChild<QCheckBox *>(QStringLiteral("checkCaseSensitive"));
            // Alt+A checks the case box and moves the focus to it, as the next two checks require.
            QTest::keyClick(modal, Qt::Key_A, Qt::AltModifier);
            QTRY_VERIFY(caseSensitive->isChecked());
            focused << modal->focusWidget()->objectName();
            modal->findChild<QLineEdit *>(QStringLiteral("lineSearch"))->setText(QStringLiteral("button"));
            qobject_cast<QDialog *>(modal)->accept();
        });
        shell->search();
        NbTest::answerNextModal([&](QWidget *modal) {
            QTRY_VERIFY(modal->isActiveWindow());
            focused << modal->focusWidget()->objectName();
            // The text is typed into whatever widget has the focus, so it reaches the field only
            // if reopening the dialog focused the field again.
            QTest::keyClicks(modal->focusWidget(), QStringLiteral("button text"));
            qobject_cast<QDialog *>(modal)->accept();
        });
        shell->search();
        QCOMPARE(focused, QStringList({"lineSearch", "checkCaseSensitive", "lineSearch"}));
        QVERIFY(boxes.isEmpty());
        QCOMPARE(view(shell.get())->textCursor().selectedText(), QStringLiteral("button text"));
    }

    // A long search text is cut in the box, so that the box and its button stay on
    // the screen: at 80 characters, a surrogate pair never split by the cut, and a
    // word too wide for the box shortened with an ellipsis rather than clipped.
    void noMatchBoxCutsALongText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown"); // null: one word that fits the box, ending in an ellipsis
        // 40 copies of "word " make 200 characters; left(80) is 16 whole words, ending in a space.
        const QString words = QString(QStringLiteral("word ")).repeated(40);
        QTest::newRow("at the limit") << words.left(80) << words.left(80);
        // A 200-character text shows its first 79 characters plus an ellipsis: 80 in all.
        QTest::newRow("words") << words << words.left(79) + QChar(0x2026);
        const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80");
        // The pair takes positions 78 and 79, so a cut after 79 would split it; the expected text
        // cuts at 78 instead and adds the ellipsis.
        QTest::newRow("pair at the cut") << words.left(78) + pair + words << words.left(78) + QChar(0x2026);
        // Neither of the last two rows has a space to cut at: 6000 letters, and 70 wide letters
        // under the length limit that can still be too wide for the box. The null shown value
        // sends both to the width checks.
        QTest::newRow("one long word") << QString(6000, QLatin1Char('q')) << QString();
        QTest::newRow("one word of 70") << QString(70, QLatin1Char('W')) << QString();
    }

    void noMatchBoxCutsALongText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        auto shell = makeShell();
        shell->load(QStringLiteral("qpushbutton.html"));
        QList<Utils::MessageBoxRequest> boxes;
        answerBoxes(&boxes);
        NbTest::answerNextModal([typed](QWidget *modal) {
            modal->findChild<QLineEdit *>(QStringLiteral("lineSearch"))->setText(typed);
            qobject_cast<QDialog *>(modal)->accept();
        });
        shell->search();
        QCOMPARE(boxes.size(), 1);
        const QString prefix = QStringLiteral("No match found for ");
        QVERIFY(boxes.at(0).text.startsWith(prefix));
        const QString quoted = boxes.at(0).text.mid(prefix.size());
        if (!shown.isNull()) {
            QCOMPARE(quoted, shown);
            return;
        }
        // A single word has to come back as a prefix of the typed text plus an ellipsis, longer
        // than 10 characters, and no wider in the message box font than Utils::widestWordInBox().
        QVERIFY2(quoted.endsWith(QChar(0x2026)) && typed.startsWith(quoted.chopped(1)), qPrintable(quoted));
        QVERIFY(quoted.size() > 10);
        QVERIFY(QFontMetrics(QApplication::font("QMessageBox")).horizontalAdvance(quoted) <= Utils::widestWordInBox());
    }

    void zoomStopsAtOnePoint()
    {
        auto shell = makeShell(false);
        QFont font = view(shell.get())->font();
        font.setPointSize(2);
        view(shell.get())->setFont(font);
        // Two steps down from 2 points would reach 0; the second step stays at 1, and one step up
        // brings the size back to 2.
        shell->zoomOut();
        shell->zoomOut();
        QCOMPARE(view(shell.get())->font().pointSize(), 1);
        shell->zoomIn();
        QCOMPARE(view(shell.get())->font().pointSize(), 2);
    }

    void fixedFontIsQuotedAndStoredAtOnce()
    {
        {
            const std::unique_ptr<ravo::SettingsStore> store(ravo::Settings::openStore());
            // The stored family holds a double quote and a closing brace; the sheet must carry it
            // escaped inside double quotes, so it stays one family name and does not end the rule.
            store->setValue(QStringLiteral("folian/font/fixed"), QStringLiteral("Evil\"; } a { color: red"));
        }
        auto shell = makeShell(false);
        const QString sheet = view(shell.get())->document()->defaultStyleSheet();
        QVERIFY2(sheet.contains(QStringLiteral("font-family: \"Evil\\\"; } a { color: red\", monospace;")),
                 qPrintable(sheet));

        shell->load(QStringLiteral("qwidget.html"));
        NbTest::answerNextModal([](QWidget *modal) {
            auto *dialog = qobject_cast<QFontDialog *>(modal);
            dialog->setCurrentFont(QFont(QStringLiteral("DejaVu Sans Mono"), 20));
            dialog->accept();
        });
        shell->fixedFontSelect();
        // Accepting reloads the view at the start page and writes the family to the store at once;
        // the stored value is the family alone, without the size.
        QCOMPARE(view(shell.get())->address(), QStringLiteral("index.html"));
        QCOMPARE(stored(QStringLiteral("folian/font/fixed")).toString(), QStringLiteral("DejaVu Sans Mono"));
        QVERIFY(view(shell.get())->document()->defaultStyleSheet().contains(
            QStringLiteral("pre, code, tt { font-family: \"DejaVu Sans Mono\", monospace; }")));

        // Cancelled: the page stays and nothing is written.
        shell->load(QStringLiteral("qwidget.html"));
        NbTest::answerNextModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
        shell->fixedFontSelect();
        QCOMPARE(view(shell.get())->address(), QStringLiteral("qwidget.html"));
    }

    // The font dialog starts from the family the page shows, not from another default.
    void fixedFontDialogStartsFromTheShownFamily()
    {
        auto shell = makeShell(false);
        // First the sheet is checked to name the family the dialog is then expected to start from.
        QVERIFY(view(shell.get())->document()->defaultStyleSheet().contains(QStringLiteral("font-family: \"Unifont\"")));
        QString started;
        NbTest::answerNextModal([&started](QWidget *modal) {
            started = qobject_cast<QFontDialog *>(modal)->currentFont().family();
            qobject_cast<QDialog *>(modal)->reject();
        });
        shell->fixedFontSelect();
        QCOMPARE(started, QStringLiteral("Unifont"));
    }

    void panelHidesAndShows()
    {
        auto shell = makeShell();
        auto *tabs = child<QTabWidget>(shell.get(), "leftTabs");
        // panel() hides the left tabs when they are shown.
        shell->panel();
        QVERIFY(tabs->isHidden());
        // Adding a bookmark turns the hidden panel to its bookmarks without showing it.
        shell->addBookmark();
        QVERIFY(tabs->isHidden());
        QCOMPARE(tabs->currentIndex(), 2);
        // The action found by its path shows the panel again, just as a second panel() call would.
        ravo::BrowserAction::find(QStringLiteral("Shell/Panel"))->trigger();
        QVERIFY(!tabs->isHidden());
    }

    void printingGivesTheSheetsTheTextNeeds_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QPageSize::PageSizeId>("paper");
        QTest::newRow("long page, A4") << "qwidget.html" << QPageSize::A4;
        QTest::newRow("long page, A6") << "qwidget.html" << QPageSize::A6;
        QTest::newRow("short page") << "qapplication.html" << QPageSize::A4;
    }

    void printingGivesTheSheetsTheTextNeeds()
    {
        QFETCH(QString, page);
        QFETCH(QPageSize::PageSizeId, paper);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("page.pdf"));
        QRectF body;
        ravo::Shell::setPrintDialogHandler([&](QPrintDialog *dialog) {
            QPrinter *printer = dialog->printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(file);
            printer->setPageSize(QPageSize(paper));
            const int x = printer->logicalDpiX();
            const int y = printer->logicalDpiY();
            // The handler receives the dialog and is not shown: it sets PDF output and the paper
            // and keeps a body that leaves one logical inch on each side. Returning true counts as
            // accepting the dialog.
            body = QRectF(x, y, printer->width() - 2 * x, printer->height() - 2 * y);
            return true;
        });
        auto shell = makeShell(false);
        shell->load(page);
        // Zooming in before printing checks that the printout does not follow the view's zoom: the
        // expected count below lays the page out in the application font.
        shell->zoomIn();
        shell->print();

        // The text laid out in the application font, body-high pages.
        QTextDocument document;
        document.setDefaultFont(QApplication::font());
        document.setHtml(view(shell.get())->loadResource(QTextDocument::HtmlResource, QUrl(page)).toString());
        document.setPageSize(body.size());
        // The printed sheet count must equal the pages of the same HTML laid out at body height.
        QCOMPARE(pdfPages(file), document.pageCount());
        if (page == QLatin1String("qapplication.html"))
            QCOMPARE(pdfPages(file), 1);
        else
            QVERIFY(pdfPages(file) > 1);
    }

    // The dialog offers the sheets the page takes on its paper, and a range chosen in it
    // prints exactly those sheets, numbered as in the whole print: pdfinfo counts the
    // sheets, and pdftotext reads each as the same sheet of the whole print.
    void printedRangeIsTheChosenSheets_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("middle") << 2 << 3;
        QTest::newRow("first") << 1 << 1;
        // -1 and 0 stand for the last two sheets and are resolved once the whole print's count is
        // known.
        QTest::newRow("last two") << -1 << 0;
    }

    void printedRangeIsTheChosenSheets()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QTemporaryDir folder;
        const QString whole = folder.filePath(QStringLiteral("whole.pdf"));
        const QString range = folder.filePath(QStringLiteral("range.pdf"));
        int lowest = 0;
        int offered = 0;
        // A first sheet of 0 leaves the dialog's default range, so every sheet is printed; each
        // call also records the range the dialog offered.
        const auto printTo = [&](const QString &file, int first, int last) {
            ravo::Shell::setPrintDialogHandler([&, first, last](QPrintDialog *dialog) {
                lowest = dialog->minPage();
                offered = dialog->maxPage();
                QPrinter *printer = dialog->printer();
                printer->setOutputFormat(QPrinter::PdfFormat);
                printer->setOutputFileName(file);
                if (first > 0) {
                    printer->setPrintRange(QPrinter::PageRange);
                    printer->setFromTo(first, last);
                }
                return true;
            });
        };
        auto shell = makeShell(false);
        shell->load(QStringLiteral("qwidget.html"));
        printTo(whole, 0, 0);
        shell->print();
        const int sheets = pdfInfoPages(whole);
        // At least four sheets keep the "middle" and "last two" rows apart from the first sheet.
        QVERIFY2(sheets >= 4, qPrintable(QString::number(sheets)));
        QCOMPARE(lowest, 1);
        QCOMPARE(offered, sheets);
        if (from < 0) {
            // For example, with 5 sheets the range becomes 4 to 5.
            from = sheets - 1;
            to = sheets;
        }
        printTo(range, from, to);
        shell->print();
        QCOMPARE(pdfInfoPages(range), to - from + 1);
        for (int sheet = from; sheet <= to; ++sheet) {
            // Sheet n of the whole print is sheet n - from + 1 of the range file; for from 2,
            // sheet 3 is the second page. Its text must end in n and match the whole print's sheet
            // n.
            const QString text = pdfText(range, sheet - from + 1);
            QVERIFY(text.trimmed().endsWith(QString::number(sheet)));
            QCOMPARE(text, pdfText(whole, sheet));
        }
    }

    void printingCancelledOrOnATinySheetEnds()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("page.pdf"));
        // Returning false counts as a cancelled dialog, so no file may be written.
        ravo::Shell::setPrintDialogHandler([](QPrintDialog *) { return false; });
        auto shell = makeShell(false);
        // The short page: on the tiny sheet it needs several sheets all the same.
        shell->load(QStringLiteral("qapplication.html"));
        shell->print();
        QVERIFY(!QFile::exists(file));
        ravo::Shell::setPrintDialogHandler([&](QPrintDialog *dialog) {
            QPrinter *printer = dialog->printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(file);
            // A 1.5-inch square sheet leaves only a small body, so even the short page needs more
            // than one sheet.
            printer->setPageSize(QPageSize(QSizeF(1.5, 1.5), QPageSize::Inch));
            return true;
        });
        shell->print();
        QVERIFY(pdfPages(file) > 1);
    }

    void sheetCount_data()
    {
        QTest::addColumn<qreal>("text");
        QTest::addColumn<qreal>("body");
        QTest::addColumn<int>("sheets");
        // An empty text still takes one sheet, a text equal to the body fits on one, and 250 over
        // a body of 100 rounds up to 3.
        QTest::newRow("empty") << 0.0 << 100.0 << 1;
        QTest::newRow("short") << 50.0 << 100.0 << 1;
        QTest::newRow("exactly one") << 100.0 << 100.0 << 1;
        // Past one body by less than a margin: the rest goes on a second sheet.
        QTest::newRow("just over") << 130.0 << 100.0 << 2;
        QTest::newRow("three") << 250.0 << 100.0 << 3;
    }

    void sheetCount()
    {
        QFETCH(qreal, text);
        QFETCH(qreal, body);
        QFETCH(int, sheets);
        QCOMPARE(ravo::Shell::sheetsNeeded(text, body), sheets);
    }
};

NB_TEST_MAIN(TestBrowserLists)
#include "tst_browserlists.moc"
