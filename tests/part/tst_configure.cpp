// "&Configure" with its dialog and keys, and the "Select &style" menu.
#include "tests/common/applicationfontsize.h"
#include "tests/common/settingselsewhere.h"
#include "tests/common/testmain.h"

#include "base/action.h"
#include "base/settings.h"
#include "part/nbconfigdialog.h"
#include "part/nbpart.h"
#include "shell/shell.h"

#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>

using ravo::Action;
using ravo::NBPart;
using ravo::Settings;
using ravo::Shell;

namespace {
// Finds a top-level menu by its exact title, & marker included, for example "&Options". Returns
// null when no entry has that title.
QMenu *menu(Shell &shell, const QString &title)
{
    const QList<QAction *> entries = shell.menuBar()->actions();
    for (QAction *entry : entries) {
        if (entry->text() == title)
            return entry->menu();
    }
    return nullptr;
}

// These are the four keys the configure dialog writes. clearKeys removes them before each test, so
// stored() reflects only what that test wrote.
const QStringList configKeys = {"/fonts/Application", "/project/projectsDir", "/paths/python", "/paths/pyuic"};

void clearKeys()
{
    for (const QString &key : configKeys)
        Settings::removeEntry(key);
}

// Uses the ok flag of readEntry and ignores the value, so a key stored with an empty value still
// counts as present.
bool stored(const QString &key)
{
    bool ok = false;
    Settings::readEntry(key, QString(), &ok);
    return ok;
}

// Runs "&Configure", lets `edit` fill the dialog, and presses OK or Cancel.
void configure(const std::function<void(NBConfigDialog *)> &edit, bool accept)
{
    // The answer is registered before the trigger because the dialog is modal and the trigger does
    // not return until it closes. The callback runs while the dialog is open, fills it through
    // `edit`, and then clicks OK or Cancel.
    NbTest::answerNextModal([edit, accept](QWidget *modal) {
        auto *dialog = qobject_cast<NBConfigDialog *>(modal);
        QVERIFY(dialog);
        edit(dialog);
        (accept ? dialog->buttonOk : dialog->buttonCancel)->click();
    });
    Action::find(QStringLiteral("NBPart/configure"))->trigger();
}
} // namespace

// Tests the configure dialog's defaults, what OK and Cancel write, how fonts are applied, and the
// style submenu that follows "&Configure" in the Options menu.
class TestConfigure : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and each data row, so every one of them starts with none of
    // the four keys stored.
    void init() { clearKeys(); }

    // The projects field is edited and then cancelled, so the check below proves that Cancel drops
    // a pending change as well as writing no defaults.
    void dialogShowsTheDefaultsAndCancelWritesNothing()
    {
        Shell shell;
        QStringList shown;
        QString page;
        configure(
            [&](NBConfigDialog *dialog) {
                QCOMPARE(dialog->objectName(), QString("NBConfigDialog"));
                QCOMPARE(dialog->windowTitle(), QString("Configure..."));
                // Records which page of the options list is current when the dialog opens.
                page = dialog->optionsListBox->currentItem()->text();
                shown = {dialog->lineAppFont->text(), dialog->lineNBProjects->text(), dialog->linePython->text(),
                         dialog->linePyuic->text()};
                dialog->lineNBProjects->setText("/elsewhere");
            },
            false);
        QCOMPARE(page, QString("General"));
        // The defaults the programs start with.
        QCOMPARE(shown, QStringList({"Unifont, 14",
                                     NbTest::homeDir() + "/projects/",
                                     "/usr/bin/python", "/usr/bin/pyuic"}));
        for (const QString &key : configKeys)
            QVERIFY2(!stored(key), qPrintable(key));
    }

    // The stored projects folder always ends in exactly one slash. "/home/u/work" becomes
    // "/home/u/work/", an existing slash is not doubled, and an empty field becomes "/".
    void okWritesTheKeys_data()
    {
        QTest::addColumn<QString>("projects");
        QTest::addColumn<QString>("storedProjects");
        QTest::newRow("no trailing slash") << "/home/u/work" << "/home/u/work/";
        QTest::newRow("trailing slash") << "/home/u/work/" << "/home/u/work/";
        QTest::newRow("empty is the root") << "" << "/";
    }

    void okWritesTheKeys()
    {
        QFETCH(QString, projects);
        QFETCH(QString, storedProjects);
        Shell shell;
        configure(
            [&](NBConfigDialog *dialog) {
                dialog->lineNBProjects->setText(projects);
                dialog->linePython->setText("/opt/py/bin/python3");
                // Clearing the pyuic field stores an empty value rather than removing the key.
                // That is why stored() is true below while a read with the default "unset" returns
                // an empty string.
                dialog->linePyuic->clear();
            },
            true);
        QCOMPARE(Settings::readEntry("/project/projectsDir"), storedProjects);
        QCOMPARE(Settings::readEntry("/paths/python"), QString("/opt/py/bin/python3"));
        QVERIFY(stored("/paths/pyuic"));
        QCOMPARE(Settings::readEntry("/paths/pyuic", "unset"), QString());
        // pythonPath must return the new interpreter right after OK, without a restart.
        QCOMPARE(NBPart::pythonPath(), QString("/opt/py/bin/python3"));
    }

    // "Sans,not,a,font" does not parse as a font description, so OK must leave the application
    // font and all four keys untouched.
    void fontIsAppliedOnlyWhenItParses()
    {
        Shell shell;
        const QFont before = QApplication::font();
        configure([](NBConfigDialog *dialog) { dialog->lineAppFont->setText("Sans,not,a,font"); }, true);
        QCOMPARE(QApplication::font(), before);
        // Nor is anything else, which the user did not change.
        for (const QString &key : configKeys)
            QVERIFY2(!stored(key), qPrintable(key));

        // The open main window, given the font of its start as the program does, and
        // its children take the new font at once.
        shell.setFont(before);
        // The wanted font is the current one three points larger, for example 10 becoming 13. It
        // is typed in its toString form so that it parses.
        QFont wanted(before);
        wanted.setPointSize(before.pointSize() + 3);
        configure([&](NBConfigDialog *dialog) { dialog->lineAppFont->setText(wanted.toString()); }, true);
        QCOMPARE(QApplication::font().pointSize(), wanted.pointSize());
        QCOMPARE(shell.font().pointSize(), wanted.pointSize());
        QCOMPARE(shell.menuBar()->font().pointSize(), wanted.pointSize());
        // The stored value is the description of the font actually applied, not the typed text.
        QCOMPARE(Settings::readEntry("/fonts/Application"), QApplication::font().toString());
        // Restores the starting font so later tests do not begin with the enlarged one.
        QApplication::setFont(before);
    }

    // With a big application font the list of pages shows "General" whole.
    void listFitsABigFont()
    {
        const NbTest::ApplicationFontSize big(24);
        NBConfigDialog dialog;
        dialog.show();
        // Waits until the dialog is exposed so the list's layout and geometry are final before
        // anything is measured.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QListWidget *list = dialog.optionsListBox;
        const QRect entry = list->visualItemRect(list->item(0));
        QVERIFY(entry.width() >= list->fontMetrics().horizontalAdvance(QStringLiteral("General")));
        // Trimming one pixel from the right and bottom lets the entry touch the viewport's last
        // column and row and still count as inside it.
        QVERIFY(list->viewport()->rect().contains(entry.adjusted(0, 0, -1, -1)));
    }

    // The field reads "family, size"; the description behind it keeps the rest: OK
    // alone leaves the stored one as it is, and a font chosen with "..." keeps its
    // weight and style, also of the family and size shown.
    void fontShowsFamilyAndSizeAndKeepsTheRest()
    {
        Shell shell;
        const QFont before = QApplication::font();
        QFont bold(QStringLiteral("Unifont"), 17);
        bold.setBold(true);
        bold.setItalic(true);
        // A bold italic Unifont 17 is stored before the dialog opens. The field shows only
        // "Unifont, 17", and OK with no edit must not apply it or rewrite it.
        Settings::writeEntry("/fonts/Application", bold.toString());
        QString shown;
        configure([&](NBConfigDialog *dialog) { shown = dialog->lineAppFont->text(); }, true);
        QCOMPARE(shown, QString("Unifont, 17"));
        QCOMPARE(QApplication::font(), before);
        QCOMPARE(Settings::readEntry("/fonts/Application"), bold.toString());

        QFont chosen(QStringLiteral("Unifont"), 17);
        chosen.setBold(true);
        // setAppFont replaces the whole description. The result is therefore bold but no longer
        // italic, and it is stored as the chosen font's toString.
        configure([&](NBConfigDialog *dialog) { dialog->setAppFont(chosen); }, true);
        QCOMPARE(QApplication::font().family(), QString("Unifont"));
        QVERIFY(QApplication::font().bold());
        QVERIFY(!QApplication::font().italic());
        QCOMPARE(Settings::readEntry("/fonts/Application"), chosen.toString());

        // Typing a new "family, size" replaces the description, so the bold of the previous font
        // is dropped.
        configure([](NBConfigDialog *dialog) { dialog->lineAppFont->setText("Serif, 21"); }, true);
        QCOMPARE(QApplication::font().family(), QString("Serif"));
        QCOMPARE(QApplication::font().pointSize(), 21);
        QVERIFY(!QApplication::font().bold());
        QApplication::setFont(before);
    }

    // Another program (the IDE beside this one) sets the interpreter while the dialog is
    // open. OK writes only what was changed here, over the file as it is then: the other
    // program's interpreter stays, and this one reads it again; OK alone writes nothing.
    void okWritesOnlyItsChangesOverAnotherPrograms_data()
    {
        QTest::addColumn<QString>("pyuic");
        QTest::newRow("a change of its own") << "/opt/bin/pyuic";
        // An empty pyuic means the dialog gets no edit of its own, so OK must write nothing.
        QTest::newRow("no change") << "";
    }
    void okWritesOnlyItsChangesOverAnotherPrograms()
    {
        QFETCH(QString, pyuic);
        Shell shell;
        configure(
            [&pyuic](NBConfigDialog *dialog) {
                QCOMPARE(dialog->linePython->text(), QString("/usr/bin/python"));
                // The interpreter is written from outside while the dialog still shows
                // "/usr/bin/python". The field is left unchanged, so OK must not write it back
                // over the new value.
                QVERIFY(NbTest::storeElsewhere("/paths/python", QString("/opt/bin/python3")));
                if (!pyuic.isEmpty())
                    dialog->linePyuic->setText(pyuic);
            },
            true);
        QCOMPARE(NBPart::pythonPath(), QString("/opt/bin/python3"));
        // Flushes this program's writes to the file before it is read from outside.
        Settings::flush();
        QCOMPARE(NbTest::storedElsewhere("/paths/python").toString(), QString("/opt/bin/python3"));
        // For the "no change" row the key is absent, and toString of the invalid value is empty.
        // That makes the compare with "" hold exactly when nothing was written.
        QCOMPARE(NbTest::storedElsewhere("/paths/pyuic").toString(), pyuic);
        for (const char *key : {"/fonts/Application", "/project/projectsDir"})
            QVERIFY2(!NbTest::storedElsewhere(QString::fromLatin1(key)).isValid(), key);
    }

    void styleMenuStandsBelowConfigureAndAppliesTheStyle()
    {
        // Removing the kept style makes the shell start with its default style, which the next
        // line checks.
        Settings::self()->remove("qt/style");
        Shell shell;
        // With no style kept the program starts in the Windows style.
        QCOMPARE(QApplication::style()->name().toLower(), QString("windows"));

        QMenu *options = menu(shell, "&Options");
        QVERIFY(options);
        const QList<QAction *> entries = options->actions();
        const int at = int(entries.indexOf(Action::find("NBPart/configure")));
        QVERIFY(at >= 0);
        // The entry directly after "&Configure" in the Options menu must carry the style submenu.
        QMenu *styles = entries.value(at + 1)->menu();
        QVERIFY(styles);
        QCOMPARE(styles->title(), QString("Select &style"));

        // The submenu lists every style of QStyleFactory in sorted order, and none of its entries
        // is checked before a choice is made.
        QStringList keys = QStyleFactory::keys();
        keys.sort();
        QStringList texts;
        for (const QAction *entry : styles->actions()) {
            texts.append(entry->text());
            QVERIFY(!entry->isChecked());
        }
        QCOMPARE(texts, keys);

        const int fusion = int(keys.indexOf("Fusion"));
        QVERIFY(fusion >= 0);
        // The Fusion entry is found by its index in the sorted keys. Triggering it applies the
        // style, keeps "Fusion" under "qt/style", and checks that entry alone.
        styles->actions().at(fusion)->trigger();
        QCOMPARE(QApplication::style()->name().toLower(), QString("fusion"));
        QCOMPARE(Settings::self()->value("qt/style").toString(), QString("Fusion"));
        for (int i = 0; i < keys.size(); ++i)
            QCOMPARE(styles->actions().at(i)->isChecked(), i == fusion);
    }

    void keptStyleIsAppliedAndMarkedAtTheNextStart()
    {
        // The kept style differs from the current one, so building the Shell must switch to the
        // kept style and check its entry.
        Settings::self()->setValue("qt/style", "Fusion");
        QApplication::setStyle("Windows");
        Shell shell;
        QCOMPARE(QApplication::style()->name().toLower(), QString("fusion"));
        QMenu *styles = menu(shell, "&Options")->actions().value(
            int(menu(shell, "&Options")->actions().indexOf(Action::find("NBPart/configure"))) + 1)->menu();
        QVERIFY(styles);
        for (const QAction *entry : styles->actions())
            QCOMPARE(entry->isChecked(), entry->text() == "Fusion");
    }

    void unknownKeptStyleMarksNothing()
    {
        // An unknown kept name leaves the current Fusion style in place and checks no entry, even
        // Fusion's. The checks follow the kept name, not the current style.
        Settings::self()->setValue("qt/style", "NoSuchStyle");
        QApplication::setStyle("Fusion");
        Shell shell;
        QCOMPARE(QApplication::style()->name().toLower(), QString("fusion"));
        QMenu *options = menu(shell, "&Options");
        QMenu *styles = options->actions().value(int(options->actions().indexOf(Action::find("NBPart/configure"))) + 1)->menu();
        for (const QAction *entry : styles->actions())
            QVERIFY(!entry->isChecked());
    }
};

NB_TEST_MAIN(TestConfigure)
#include "tst_configure.moc"
