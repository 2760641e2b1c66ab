// The tab bar and the list of open editors follow the editor manager.

#include "tests/common/testmain.h"
#include "tests/editors/editorsfixture.h"

#include "editors/editorslist.h"
#include "editors/editorstab.h"
#include "base/action.h"
#include "base/filetype.h"
#include "base/filetypemanager.h"
#include "shell/shell.h"

#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QMdiArea>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>

using ravo::Action;
using ravo::Editor;
using ravo::Editors;
using ravo::EditorsList;
using ravo::EditorsTab;
using ravo::Shell;

namespace {
// Paints one tab label the way the bar does, to see its colour.
class TabProbe : public EditorsTab
{
public:
    using EditorsTab::EditorsTab;

    // True when the label of the tab carries the blue of a modified editor.
    bool isBlue(int id)
    {
        // The label is painted onto an opaque white image with the Active colour group, so a
        // strongly blue pixel can only come from the label and the result does not depend on
        // whether the window has focus.
        QImage image(200, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QPalette colors = palette();
        colors.setCurrentColorGroup(QPalette::Active);
        paintLabel(&painter, colors, tab(id));
        painter.end();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Only near-pure blue passes: (0, 0, 255) does, while black text (0, 0, 0) or a
                // blue edge blended with the white background, such as (120, 120, 255), fails the
                // red and green limits.
                if (pixel.blue() > 150 && pixel.red() < 60 && pixel.green() < 60)
                    return true;
            }
        }
        // No pixel qualified: the label is painted in another colour or is empty.
        return false;
    }

    QStringList labels() const
    {
        QStringList texts;
        // Walks the tabs in the bar's order; nextTab returns -1 after the last one.
        for (int id = firstTab(); id != -1; id = nextTab(id))
            texts.append(tabLabel(id));
        return texts;
    }

    QList<int> ids() const
    {
        QList<int> all;
        // Same walk as labels(), so ids()[i] is the id of labels()[i]; the tests expect these to
        // run 0, 1, 2, … after a close.
        for (int id = firstTab(); id != -1; id = nextTab(id))
            all.append(id);
        return all;
    }
};

QListWidget *listBox(EditorsList *list)
{
    // Takes the first QListWidget found among the children, the widget whose rows mirror the open
    // editors.
    return list->findChild<QListWidget *>();
}

// A tab label or menu entry as it reads: an "&" makes the next character a mnemonic,
// "&&" shows one "&".
QString readLabel(const QString &label)
{
    QString seen;
    for (qsizetype i = 0; i < label.size(); ++i) {
        // The bounds check keeps a trailing lone "&" as itself: "R&&D" reads "R&D", "&a" reads
        // "a", and "a&" stays "a&".
        if (label.at(i) == QLatin1Char('&') && i + 1 < label.size())
            ++i;
        seen.append(label.at(i));
    }
    return seen;
}

QStringList listEntries(EditorsList *list)
{
    QStringList texts;
    // Rows are read top to bottom, so the order matches the manager's order when the list follows
    // it.
    for (int row = 0; row < listBox(list)->count(); ++row)
        texts.append(listBox(list)->item(row)->text());
    return texts;
}
} // namespace

// EditorsFixture supplies shell, editors, dir, fake() and the setUp/tearDown steps used
// unqualified below.
class TestEditorsTab : public QObject, private EditorsFixture
{
    Q_OBJECT

    TabProbe *tabs = nullptr;
    // Both widgets are made anew in init() for each test and parented to the shell, so every test
    // starts with fresh views.
    EditorsList *list = nullptr;

    QString makeFile(const QString &name)
    {
        // A name may carry subdirectories, as "one/same.txt" does, so the parent folders are made
        // first; the file itself is left empty.
        const QString path = dir->filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // A fixture file that cannot be written stops the whole run rather than one test.
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write a fixture");
        return path;
    }

    Editor *openFile(const QString &name)
    {
        editors->open(makeFile(name));
        // Relies on open() making the opened editor current.
        return editors->currentEditor();
    }

private Q_SLOTS:
    void initTestCase() { setUpOnce(); }

    void init()
    {
        setUp();
        // Created after setUp() so they start from the editor state the fixture makes.
        tabs = new TabProbe(shell);
        list = new EditorsList(shell);
    }

    void cleanup() { tearDown(); }

    void startsWithOneUntitledTab()
    {
        QCOMPARE(tabs->labels(), QStringList{"Untitled"});
        QCOMPARE(tabs->currentTab(), 0);
        QVERIFY(!tabs->isBlue(0));
        QCOMPARE(listEntries(list), QStringList{"Untitled"});
        QCOMPARE(listBox(list)->currentRow(), 0);

        // The main window's own bar, below the workspace with tabs opening upwards.
        QList<EditorsTab *> bars = shell->findChildren<EditorsTab *>();
        // Removing the probe leaves only the bars the main window made itself.
        bars.removeOne(tabs);
        QCOMPARE(bars.size(), 1);
        EditorsTab *own = bars.first();
        QVERIFY(shell->workspace()->parentWidget()->isAncestorOf(own));
        QCOMPARE(own->orientation(), int(zwwidgets::TabBar::Below));
        QCOMPARE(own->options(), 12u);
    }

    void openedFilesGetTabsAndTypedEntries()
    {
        openFile("a.py");
        openFile("one/same.txt");
        openFile("two/same.txt");
        // Files of the same name in different folders both show the bare file name.
        QCOMPARE(tabs->labels(), QStringList({"a.py", "same.txt", "same.txt"}));
        QCOMPARE(tabs->currentTab(), 2);
        QCOMPARE(listEntries(list), QStringList({"a.py", "same.txt", "same.txt"}));
        QCOMPARE(listBox(list)->currentRow(), 2);

        const QImage python =
            ravo::FileTypeManager::self()->find("python")->pixmap().toImage();
        const QImage shown = listBox(list)->item(0)->icon().pixmap(python.size()).toImage();
        // Both images are converted to one format so only pixels are compared, not how each was
        // stored.
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32), python.convertToFormat(QImage::Format_ARGB32));
        // The cast holds only because each row of this list is an EditorsListItem carrying its
        // editor.
        auto *item = static_cast<ravo::EditorsListItem *>(listBox(list)->item(1));
        QCOMPARE(item->editor, editors->editors().at(1));
    }

    // Opening a file adds its tab and row and leaves those there be: making them all
    // anew for every file opened made opening many at once cost the cube of their number.
    void openingKeepsTheTabsAndRowsThere()
    {
        openFile("a.py");
        // A marker that a rebuild would lose: remaking the tabs drops this icon, and removing the
        // row invalidates the persistent index.
        tabs->setTabIconSet(0, QIcon(QPixmap(8, 8)));
        const QPersistentModelIndex firstRow = listBox(list)->model()->index(0, 0);
        openFile("b.py");
        openFile("c.py");
        QCOMPARE(tabs->labels(), QStringList({"a.py", "b.py", "c.py"}));
        QCOMPARE(listEntries(list), QStringList({"a.py", "b.py", "c.py"}));
        QVERIFY(!tabs->tabIconSet(0).isNull());
        QVERIFY(firstRow.isValid());
        QCOMPARE(firstRow.row(), 0);
        QCOMPARE(tabs->currentTab(), 2);
        QCOMPARE(listBox(list)->currentRow(), 2);
    }

    void modifiedEditorsAreBlue()
    {
        FakeEditor *first = fake(openFile("a.py"));
        FakeEditor *second = fake(openFile("b.py"));
        // Setting text marks the fake editor modified, which colours its tab.
        first->setText("typed");
        QVERIFY(tabs->isBlue(0));
        QVERIFY(!tabs->isBlue(1));
        second->setText("typed");
        QVERIFY(tabs->isBlue(1));

        // A save turns it back; a rebuild keeps the mark of an editor still modified.
        editors->save();
        QVERIFY(!tabs->isBlue(1));
        // After the save second is unmodified, so closing it asks nothing and succeeds.
        QVERIFY(editors->close(second));
        QCOMPARE(tabs->labels(), QStringList{"a.py"});
        // The tabs were rebuilt on the close, yet first keeps its blue because it is still
        // modified.
        QVERIFY(tabs->isBlue(0));
    }

    void closingRenumbersTheTabsInTheManagersOrder()
    {
        openFile("a.py");
        Editor *b = openFile("b.py");
        openFile("c.py");
        openFile("d.py");
        QVERIFY(editors->close(b));
        QCOMPARE(tabs->labels(), QStringList({"a.py", "c.py", "d.py"}));
        // Ids are renumbered without a gap where b's tab was.
        QCOMPARE(tabs->ids(), QList<int>({0, 1, 2}));
        QCOMPARE(tabs->currentTab(), 0);
        QCOMPARE(listEntries(list), QStringList({"a.py", "c.py", "d.py"}));
        QCOMPARE(listBox(list)->currentRow(), 0);
    }

    void choosingATabOrAnEntryMakesTheEditorCurrent()
    {
        Editor *a = openFile("a.py");
        Editor *b = openFile("b.py");
        // The spy starts after the opens, so only the two switches below are counted.
        QSignalSpy changed(editors, &Editors::currentChanged);
        tabs->setCurrentTab(0);
        QCOMPARE(editors->currentEditor(), a);
        QCOMPARE(listBox(list)->currentRow(), 0);

        listBox(list)->setCurrentRow(1);
        QCOMPARE(editors->currentEditor(), b);
        QCOMPARE(tabs->currentTab(), 1);
        // One signal from the tab switch and one from the row switch; the mirrored selection in
        // the other widget adds none.
        QCOMPARE(changed.count(), 2);

        // Choosing the current editor's tab again changes nothing.
        tabs->setCurrentTab(1);
        // The tab is already current, so no signal follows.
        QCOMPARE(changed.count(), 2);
    }

    void rebuildsNeverChangeTheCurrentEditor()
    {
        openFile("a.py");
        Editor *b = openFile("b.py");
        openFile("c.py");
        editors->setCurrentEditor(b);
        QSignalSpy changed(editors, &Editors::currentChanged);
        // Rebuilds are forced on both widgets; each must keep its selection in step with the
        // current editor without touching it.
        tabs->updateList();
        list->updateList();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(editors->currentEditor(), b);
        QCOMPARE(tabs->currentTab(), 1);
        QCOMPARE(listBox(list)->currentRow(), 1);
    }

    // A name shows as it is: an "&" as itself and no mnemonic, a control character (a
    // line break, a tab) as its symbol, "[*]" as itself; in the tab, the list of
    // editors, the menu of open editors and the main window's caption.
    void namesShowAsTheyAre_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("seen");
        QTest::newRow("ampersand") << "R&D.py" << "R&D.py";
        QTest::newRow("entity") << "&amp;.py" << "&amp;.py";
        // Control characters are expected as their Unicode Control Pictures symbols, U+240A for a
        // line feed, U+2409 for a tab and U+240D for a carriage return.
        QTest::newRow("line break") << "line\nbreak.py" << "line\u240abreak.py";
        QTest::newRow("tab and return") << "tab\tand\rreturn.py" << "tab\u2409and\u240dreturn.py";
        QTest::newRow("modified mark") << "a[*].py" << "a[*].py";
    }

    void namesShowAsTheyAre()
    {
        QFETCH(QString, name);
        QFETCH(QString, seen);
        // The window must be shown for the maximization and its title to be observed.
        shell->show();
        QVERIFY(QTest::qWaitForWindowExposed(shell));
        Editor *editor = openFile(name);

        // The raw label may hold escaped "&"; readLabel reads it as shown, and the mnemonic check
        // confirms no single "&" is left.
        const QString label = tabs->labels().constLast();
        QCOMPARE(readLabel(label), seen);
        QVERIFY(QKeySequence::mnemonic(label).isEmpty());
        QCOMPARE(listEntries(list).constLast(), seen);

        QMenu *open = Action::find(QStringLiteral("Editors/toEditor"))->toolButtons.value(0)->menu();
        // Emitting aboutToShow fills the menu without opening it; its entries show the full path.
        Q_EMIT open->aboutToShow();
        QCOMPARE(readLabel(open->actions().constLast()->text()), dir->filePath(seen));

        // The editor is maximized from the event loop, so the test waits for it.
        QTRY_VERIFY(editor->parentWidget()->isMaximized());
        const QString caption = shell->windowHandle()->title();
        QVERIFY2(caption.endsWith(" - [" + seen + "]"), qPrintable(caption));
    }

    void reorderingFollowsTheManager()
    {
        Editor *a = openFile("a.py");
        Editor *b = openFile("b.py");
        // Swaps a and b in the manager, and the tab, the list and the current tab all follow it.
        editors->changeEditorsOrder(a, b);
        QCOMPARE(tabs->labels(), QStringList({"b.py", "a.py"}));
        QCOMPARE(listEntries(list), QStringList({"b.py", "a.py"}));
        QCOMPARE(tabs->currentTab(), 0);

        // A swap asked by the bar reaches the manager without rebuilding the bar.
        QSignalSpy listChanged(editors, &Editors::listChanged);
        // The bar's own signal reaches the manager once; the bar keeps its labels, while the list
        // shows the manager's new order.
        emit tabs->changeTabsOrder(0, 1);
        QCOMPARE(listChanged.count(), 1);
        QCOMPARE(editors->editors(), QList<Editor *>({a, b}));
        QCOMPARE(tabs->labels(), QStringList({"b.py", "a.py"}));
        QCOMPARE(listEntries(list), QStringList({"a.py", "b.py"}));
        // Tab 0 now stands for a in the manager's order, so choosing it makes a current.
        tabs->setCurrentTab(0);
        QCOMPARE(editors->currentEditor(), a);
    }
};

NB_TEST_MAIN(TestEditorsTab)
#include "tst_editorstab.moc"
