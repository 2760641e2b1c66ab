// The editor settings dialog as the text editor's configure runs it: the form, the
// keys it shows and writes, and the options reaching every open editor at once.

#include "tests/common/settingselsewhere.h"
#include "tests/common/testmain.h"
#include "tests/editors/editorhelpers.h"
#include "tests/editors/modalanswers.h"

#include "editors/editors.h"
#include "editors/zweditor.h"
#include "base/action.h"
#include "base/settings.h"
#include "shell/shell.h"
#include "zwwidgets/linenumbermargin.h"
#include "zwwidgets/selectionmargin.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditor.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textview.h"

#include <QCheckBox>
#include <QDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

using EditorsTest::widgetOf;
using ravo::Settings;
using ravo::ZWEditor;
using zwwidgets::TextEditor;
using zwwidgets::TextEditorManager;

namespace {
// The twelve boolean option keys under /zweditor/ that the dialog can write; tests join it with
// TabWidth and Font to check which keys a dialog run stored.
const QStringList boolKeys = {"AutoIndent",      "BackspaceIndent",  "SmartHome",       "WrapCursor",
                              "ReplaceTabs",     "RemoveSpacer",     "IndicatorMargin", "LineNumberMargin",
                              "SelectionMargin", "VerticalSelection", "WordWrap",       "IndentationGuides"};

// Finds a descendant widget by object name and aborts the whole test run with qFatal when it is
// missing, so callers can dereference the result without a null check.
template<typename T>
T *child(QWidget *dialog, const char *name)
{
    T *widget = dialog->findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

// Shorthand used for every option check box in the dialog.
QCheckBox *box(QWidget *dialog, const char *name)
{
    return child<QCheckBox>(dialog, name);
}

// Reports whether the key under /zweditor/ is present at all, whatever its value, through the
// found flag that readEntry fills in; the default passed in is ignored.
bool stored(const QString &key)
{
    bool found = false;
    Settings::readEntry("/zweditor/" + key, QString(), &found);
    return found;
}
} // namespace

// Each slot creates its editors through newEditor so that cleanup can delete them, and drives the
// settings dialog through configure.
class TestEditorSettings : public QObject
{
    Q_OBJECT

    QList<ZWEditor *> made;
    // Installed once in initTestCase before any slot opens a dialog.
    ModalAnswers modal;

    // Editors are created without a parent and recorded in made; cleanup owns and deletes them
    // after each slot.
    ZWEditor *newEditor()
    {
        auto *editor = new ZWEditor(nullptr, "ZWEditor");
        made.append(editor);
        return editor;
    }

    // Runs the editor's configure and hands its dialog to `answer`, which closes it.
    void configure(ZWEditor *editor, const std::function<void(QDialog *)> &answer)
    {
        // Set by the modal handler so the test can prove configure really opened a modal dialog
        // rather than returning at once.
        bool answered = false;
        NbTest::answerNextModal([&](QWidget *modal) {
            answered = true;
            auto *dialog = qobject_cast<QDialog *>(modal);
            QVERIFY(dialog);
            answer(dialog);
            // If the answer left the dialog open, for example after a failed check, rejecting it
            // lets configure return instead of blocking the test.
            if (dialog->isVisible())
                dialog->reject();
        });
        // Precondition: no dialog may be left over from an earlier call, or the check after
        // configure would prove nothing.
        QVERIFY(!editor->findChild<QDialog *>());
        editor->configure();
        QVERIFY(answered);
        // The dialog lives for one call.
        QVERIFY(!editor->findChild<QDialog *>());
    }

    static void pressOk(QDialog *dialog) { child<QPushButton>(dialog, "buttonOk")->click(); }
    static void pressCancel(QDialog *dialog) { child<QPushButton>(dialog, "buttonCancel")->click(); }

private Q_SLOTS:
    // ModalAnswers must be installed before the first configure call opens a modal.
    void initTestCase() { modal.install(); }

    // Runs after every slot: it deletes the editors, removes the stored settings and applies
    // settings again, so the next slot starts from the defaults that defaultsAndCancel expects.
    void cleanup()
    {
        qDeleteAll(made);
        made.clear();
        Settings::self()->remove(QString());
        ZWEditor::applySettings();
    }

    // Checks the dialog's class, names, geometry, grid placement, texts, shortcuts, help texts and
    // tab order, so that a change to the form shows up here.
    void theFormAsDesigned()
    {
        configure(newEditor(), [](QDialog *dialog) {
            QCOMPARE(dialog->metaObject()->className(), "ZWEditorSettingsDialog");
            QCOMPARE(dialog->objectName(), QString("ZWEditorSettingsDialog"));
            QCOMPARE(dialog->windowTitle(), QString("Configure editor..."));
            QVERIFY(dialog->isSizeGripEnabled());
            // Lower bounds only, because the size grip and the style may make the dialog larger.
            QVERIFY(dialog->width() >= 456);
            QVERIFY(dialog->height() >= 374);
            QVERIFY(dialog->width() >= dialog->minimumSizeHint().width());

            auto *grid = qobject_cast<QGridLayout *>(dialog->layout());
            QVERIFY(grid);
            QCOMPARE(grid->objectName(), QString("ZWEditorSettingsDialogLayout"));
            QCOMPARE(grid->contentsMargins(), QMargins(5, 5, 5, 5));
            QCOMPARE(grid->spacing(), 5);
            // The same group answers at rows 0 and 2 of column 0, which shows that ButtonGroup1
            // spans the whole left column, while column 1 stacks the other three groups and then
            // the buttons.
            QCOMPARE(grid->itemAtPosition(0, 0)->widget()->objectName(), QString("ButtonGroup1"));
            QCOMPARE(grid->itemAtPosition(2, 0)->widget()->objectName(), QString("ButtonGroup1"));
            QCOMPARE(grid->itemAtPosition(0, 1)->widget()->objectName(), QString("buttonGroup4"));
            QCOMPARE(grid->itemAtPosition(1, 1)->widget()->objectName(), QString("ButtonGroup2"));
            QCOMPARE(grid->itemAtPosition(2, 1)->widget()->objectName(), QString("ButtonGroup3"));
            auto *buttons = dialog->findChild<QHBoxLayout *>("Layout4");
            QVERIFY(buttons);
            // The OK/Cancel row is a nested layout in row 3, column 1, not a widget, so
            // itemAtPosition is compared through layout().
            QCOMPARE(grid->itemAtPosition(3, 1)->layout(), buttons);
            QCOMPARE(buttons->spacing(), 6);
            QCOMPARE(buttons->contentsMargins(), QMargins());

            // Every widget under its group, named as its member.
            const QList<QPair<const char *, const char *>> parents = {
                {"buttonOk", "ZWEditorSettingsDialog"},       {"buttonCancel", "ZWEditorSettingsDialog"},
                {"TextLabel1", "ButtonGroup3"},               {"lTabWidth", "ButtonGroup3"},
                {"bVerticalSelection", "ButtonGroup3"},       {"bIndicatorMargin", "ButtonGroup2"},
                {"bLineNumberMargin", "ButtonGroup2"},        {"bSelectionMargin", "ButtonGroup2"},
                {"buttonSelectFont", "buttonGroup4"},         {"fontViewLabel", "buttonGroup4"},
                {"bAutoIndent", "ButtonGroup1"},              {"bBackSpaceIndent", "ButtonGroup1"},
                {"bSmartHome", "ButtonGroup1"},               {"bRemoveSpacer", "ButtonGroup1"},
                {"bReplaceTabs", "ButtonGroup1"},             {"bWrapCursor", "ButtonGroup1"},
                {"bIndentationGuides", "ButtonGroup1"},       {"bWordWrap", "ButtonGroup1"}};
            // Each name must have the named group as its direct parent widget, not just some
            // ancestor.
            for (const auto &[name, parent] : parents)
                QCOMPARE(child<QWidget>(dialog, name)->parentWidget()->objectName(), QString(parent));
            // All four groups share the same top alignment, margins and spacing.
            for (const char *name : {"ButtonGroup1", "ButtonGroup2", "ButtonGroup3", "buttonGroup4"}) {
                QLayout *layout = child<QGroupBox>(dialog, name)->layout();
                QCOMPARE(layout->alignment(), Qt::Alignment(Qt::AlignTop));
                QCOMPARE(layout->contentsMargins(), QMargins(5, 5, 5, 5));
                QCOMPARE(layout->spacing(), 5);
            }
            QCOMPARE(child<QGroupBox>(dialog, "ButtonGroup1")->title(), QString("Edit Options"));
            QCOMPARE(child<QGroupBox>(dialog, "ButtonGroup2")->title(), QString("Margins"));
            QCOMPARE(child<QGroupBox>(dialog, "ButtonGroup3")->title(), QString("Other"));
            QCOMPARE(child<QGroupBox>(dialog, "buttonGroup4")->title(), QString("Font"));

            // Texts, accelerators and help.
            const QList<std::tuple<const char *, QString, QString>> accelerated = {
                {"buttonOk", "OK", "Return"},
                {"buttonCancel", "Cancel", "Esc"},
                {"buttonSelectFont", "&Select", "Alt+S"},
                {"bVerticalSelection", "&Vertical selection", "Alt+V"},
                {"bAutoIndent", "Automatically &indent", "Alt+I"},
                {"bBackSpaceIndent", "&Backspace key indent", "Alt+B"},
                {"bSmartHome", "Smart &home key", "Alt+H"},
                {"bRemoveSpacer", "&Remove trailing spaces", "Alt+R"},
                {"bReplaceTabs", "R&eplace tabs", "Alt+E"},
                {"bWrapCursor", "Wrap &cursor", "Alt+C"},
                {"bWordWrap", "Enable word &wrap", "Alt+W"},
                {"bIndicatorMargin", "Indicator Margin", ""},
                {"bIndentationGuides", "Indentation guides", ""}};
            // Both the text, including its ampersand, and the resulting shortcut are compared, so
            // moving an ampersand changes the expected Alt key; the last two rows expect no
            // shortcut.
            for (const auto &[name, text, keys] : accelerated) {
                auto *button = child<QAbstractButton>(dialog, name);
                QCOMPARE(button->text(), text);
                QCOMPARE(button->shortcut(), QKeySequence(keys));
            }
            QCOMPARE(child<QLabel>(dialog, "TextLabel1")->text(), QString("Tab width"));
            auto *sample = child<QLabel>(dialog, "fontViewLabel");
            QCOMPARE(sample->text(), QString("qwertyuiop\nQWERTYUIOP\n1234567890"));
            QCOMPARE(sample->alignment(), Qt::Alignment(Qt::AlignCenter));
            QCOMPARE(child<QLineEdit>(dialog, "lTabWidth")->whatsThis(),
                     QString("Length of tabulation in space symbols."));
            QCOMPARE(child<QLineEdit>(dialog, "lTabWidth")->minimumWidth(), 100);
            QCOMPARE(box(dialog, "bVerticalSelection")->whatsThis(),
                     QString("Enbale vertical selection in editor. \nIt mean that you are selecting box of text "
                             "instead\nselecting through lines."));
            QVERIFY(box(dialog, "bAutoIndent")->whatsThis().startsWith("When the <b>Automatically indent</b> is on,"));
            // Unlike the other edit options, the indentation guides box has no help text.
            QVERIFY(box(dialog, "bIndentationGuides")->whatsThis().isEmpty());

            auto *ok = child<QPushButton>(dialog, "buttonOk");
            // OK is the default button, so Return in any field accepts the dialog.
            QVERIFY(ok->isDefault());
            QVERIFY(ok->autoDefault());
            QVERIFY(child<QPushButton>(dialog, "buttonCancel")->autoDefault());

            // The tab chain; the indentation guides box stays out of it.
            const QStringList chain = {"bAutoIndent",      "bBackSpaceIndent",   "bSmartHome",       "bReplaceTabs",
                                       "bRemoveSpacer",    "bWrapCursor",        "bWordWrap",        "buttonSelectFont",
                                       "bIndicatorMargin", "bLineNumberMargin",  "bSelectionMargin", "bVerticalSelection",
                                       "lTabWidth",        "buttonOk",           "buttonCancel"};
            // The focus chain is walked from bAutoIndent one step per expected name;
            // bIndentationGuides must not appear anywhere between these fifteen widgets.
            QWidget *next = box(dialog, "bAutoIndent");
            for (const QString &name : chain) {
                QCOMPARE(next->objectName(), name);
                next = next->nextInFocusChain();
            }
        });
    }

    // With no keys stored the dialog shows its defaults; Cancel writes nothing.
    void defaultsAndCancel()
    {
        ZWEditor *editor = newEditor();
        TextEditorManager *manager = widgetOf(editor)->manager();
        // Captured before the dialog opens so the font can be checked as untouched after Cancel.
        const QFont font = manager->baseFont();
        configure(editor, [](QDialog *dialog) {
            for (const char *name : {"bAutoIndent", "bBackSpaceIndent", "bSmartHome", "bReplaceTabs", "bWrapCursor",
                                     "bWordWrap", "bIndentationGuides", "bIndicatorMargin", "bLineNumberMargin"})
                QVERIFY2(box(dialog, name)->isChecked(), name);
            for (const char *name : {"bRemoveSpacer", "bSelectionMargin", "bVerticalSelection"})
                QVERIFY2(!box(dialog, name)->isChecked(), name);
            QCOMPARE(child<QLineEdit>(dialog, "lTabWidth")->text(), QString("4"));
            const QFont sample = child<QLabel>(dialog, "fontViewLabel")->font();
            // The sample label starts with the default editor font, which is shown here as family
            // and point size.
            QCOMPARE(sample.family(), QString("Fixed [Misc]"));
            QCOMPARE(sample.pointSize(), 14);

            // Changes made to the form before Cancel must reach neither the stored settings nor
            // the manager.
            box(dialog, "bAutoIndent")->setChecked(false);
            box(dialog, "bSelectionMargin")->setChecked(true);
            child<QLineEdit>(dialog, "lTabWidth")->setText("8");
            child<QLabel>(dialog, "fontViewLabel")->setFont(QFont("Courier", 20));
            pressCancel(dialog);
        });
        // After Cancel none of the fourteen keys exists, and the manager still has its default
        // indent, margin, tab width and font.
        for (const QString &key : boolKeys + QStringList{"TabWidth", "Font"})
            QVERIFY2(!stored(key), qPrintable(key));
        QVERIFY(manager->autoIndent);
        QVERIFY(!manager->selectionMarginVisible);
        QCOMPARE(widgetOf(editor)->document()->tabWidth(), 4);
        QCOMPARE(manager->baseFont(), font);
    }

    // Another program (the IDE beside this one) turns an option on while the dialog is
    // open. OK writes only what was changed here, over the file as it is then: the other
    // program's option stays, on disk and, read again, in the editors here; OK alone
    // writes nothing.
    void okWritesOnlyItsChangesOverAnotherPrograms_data()
    {
        // An empty tabWidth means the row leaves the field untouched and presses OK with no change
        // of its own.
        QTest::addColumn<QString>("tabWidth");
        QTest::newRow("a change of its own") << "6";
        QTest::newRow("no change") << "";
    }
    void okWritesOnlyItsChangesOverAnotherPrograms()
    {
        QFETCH(QString, tabWidth);
        ZWEditor *editor = newEditor();
        TextEditorManager *manager = widgetOf(editor)->manager();
        configure(editor, [&tabWidth](QDialog *dialog) {
            QVERIFY(!box(dialog, "bSelectionMargin")->isChecked());
            // Written under the open dialog while its box still shows unchecked, so OK must not
            // overwrite this key with the stale value the form shows.
            QVERIFY(NbTest::storeElsewhere("/zweditor/SelectionMargin", true));
            if (!tabWidth.isEmpty())
                child<QLineEdit>(dialog, "lTabWidth")->setText(tabWidth);
            pressOk(dialog);
        });
        // Settings are flushed before the stored file is read directly through storedElsewhere.
        Settings::flush();
        QCOMPARE(NbTest::storedElsewhere("/zweditor/SelectionMargin").toString(), QString("true"));
        // TabWidth is written only when the row changed it: the row with "6" stores "6", while the
        // "no change" row finds no key, which converts to the empty string in its column.
        QCOMPARE(NbTest::storedElsewhere("/zweditor/TabWidth").toString(), tabWidth);
        for (const QString &key : boolKeys + QStringList{"Font"}) {
            if (key != "SelectionMargin")
                QVERIFY2(!NbTest::storedElsewhere("/zweditor/" + key).isValid(), qPrintable(key));
        }
        // On OK the settings are read again, so the other program's option now shows in this
        // editor's manager too.
        QVERIFY(manager->selectionMarginVisible);
        // Without a change the document keeps the default width of 4.
        QCOMPARE(widgetOf(editor)->document()->tabWidth(), tabWidth.isEmpty() ? 4 : tabWidth.toInt());
        // The font family and the current line colour stay at their defaults, because OK did not
        // write the Font key.
        QCOMPARE(manager->baseFont().family(), QString("Luxi Mono [Zwc]"));
        QCOMPARE(manager->currentLineColor, QColor("#efefff"));
    }

    // The options reach every open editor at once; word wrap waits for new documents.
    void changesReachEveryOpenEditor()
    {
        // Both editors are shown and exposed, so the margin visibility checks below refer to real,
        // laid out views.
        ZWEditor *first = newEditor();
        ZWEditor *second = newEditor();
        for (ZWEditor *editor : {first, second}) {
            editor->resize(300, 200);
            editor->show();
            QVERIFY(QTest::qWaitForWindowExposed(editor));
            // Word wrap is on by default in both editors before the dialog runs.
            QVERIFY(editor->getWrap());
        }
        configure(first, [](QDialog *dialog) {
            child<QLineEdit>(dialog, "lTabWidth")->setText("8");
            box(dialog, "bLineNumberMargin")->setChecked(false);
            box(dialog, "bSelectionMargin")->setChecked(true);
            box(dialog, "bReplaceTabs")->setChecked(false);
            box(dialog, "bWordWrap")->setChecked(false);
            box(dialog, "bVerticalSelection")->setChecked(true);
            pressOk(dialog);
        });
        // The changed options are stored as numbers and booleans; readBoolEntry is given a default
        // of true so that a missing key would fail the check.
        QCOMPARE(Settings::readNumEntry("/zweditor/TabWidth"), 8);
        QVERIFY(!Settings::readBoolEntry("/zweditor/LineNumberMargin", true));
        QVERIFY(!Settings::readBoolEntry("/zweditor/WordWrap", true));
        // Editing through the first editor's dialog must change the second editor too, in its
        // document, view margins and manager.
        for (ZWEditor *editor : {first, second}) {
            TextEditor *widget = widgetOf(editor);
            QCOMPARE(widget->document()->tabWidth(), 8);
            QCOMPARE(editor->tabWidth(), 8);
            QVERIFY(!editor->replaceTabs());
            QVERIFY(widget->view()->lineNumberMargin()->isHidden());
            QVERIFY(!widget->view()->selectionMargin()->isHidden());
            QVERIFY(widget->manager()->verticalSelection);
            // Both already open editors still wrap, because the WordWrap setting applies only to
            // editors created afterwards, as the next line shows.
            QVERIFY(editor->getWrap());
        }
        QVERIFY(!newEditor()->getWrap());

        // The next dialog starts from what was stored.
        configure(second, [](QDialog *dialog) {
            QCOMPARE(child<QLineEdit>(dialog, "lTabWidth")->text(), QString("8"));
            QVERIFY(!box(dialog, "bLineNumberMargin")->isChecked());
            QVERIFY(box(dialog, "bSelectionMargin")->isChecked());
            QVERIFY(!box(dialog, "bWordWrap")->isChecked());
            pressCancel(dialog);
        });
    }

    // The documents use a tab width of 1..16; the stored key and what the editor reports
    // for generated code agree with them.
    void tabWidthIsKeptWithinRange_data()
    {
        // Worked cases for the 1..16 range: "12" stays 12, "abc" and "0" both give 1, and "99" is
        // reduced to 16.
        QTest::addColumn<QString>("entered");
        QTest::addColumn<int>("stored");
        QTest::newRow("number") << "12" << 12;
        QTest::newRow("not a number") << "abc" << 1;
        QTest::newRow("zero") << "0" << 1;
        QTest::newRow("too wide") << "99" << 16;
    }

    void tabWidthIsKeptWithinRange()
    {
        QFETCH(QString, entered);
        QFETCH(int, stored);
        ZWEditor *editor = newEditor();
        configure(editor, [&entered](QDialog *dialog) {
            child<QLineEdit>(dialog, "lTabWidth")->setText(entered);
            pressOk(dialog);
        });
        // The stored key, the editor's own report and the document's tab width must all agree on
        // the clamped value.
        QCOMPARE(Settings::readNumEntry("/zweditor/TabWidth"), stored);
        QCOMPARE(editor->tabWidth(), stored);
        QCOMPARE(widgetOf(editor)->document()->tabWidth(), stored);
    }

    // The font button opens the font dialog on the sample's font; Cancel there keeps it.
    void selectFont()
    {
        ZWEditor *editor = newEditor();
        configure(editor, [](QDialog *dialog) {
            auto *sample = child<QLabel>(dialog, "fontViewLabel");
            const QFont start = sample->font();
            // The first font dialog is rejected, so the sample label keeps its font.
            NbTest::answerNextModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
            child<QPushButton>(dialog, "buttonSelectFont")->click();
            QCOMPARE(sample->font(), start);

            QFont shown;
            // The second font dialog records the font it opened on, then accepts Courier at 20
            // points.
            NbTest::answerNextModal([&shown](QWidget *modal) {
                auto *fonts = qobject_cast<QFontDialog *>(modal);
                QVERIFY(fonts);
                shown = fonts->currentFont();
                fonts->setCurrentFont(QFont("Courier", 20));
                fonts->accept();
            });
            child<QPushButton>(dialog, "buttonSelectFont")->click();
            // The font dialog opened at the sample's current point size.
            QCOMPARE(shown.pointSize(), start.pointSize());
            QCOMPARE(sample->font().pointSize(), 20);
            pressOk(dialog);
        });
        QFont font;
        // The Font key holds a string that QFont::fromString can parse back into a font.
        QVERIFY(font.fromString(Settings::readEntry("/zweditor/Font")));
        QCOMPARE(font.pointSize(), 20);
        QCOMPARE(widgetOf(editor)->manager()->baseFont().pointSize(), 20);
    }

    // The Options menu's command configures the current editor.
    void theCommandConfiguresTheCurrentEditor()
    {
        // A shell is built so that the Options menu and the current editor exist; the current
        // editor must be a ZWEditor for the command to reach its configure.
        ravo::Shell shell(nullptr, "ravo::Shell");
        ravo::Editor *current = ravo::Editors::self()->currentEditor();
        QVERIFY(qobject_cast<ZWEditor *>(current));

        QMenu *options = nullptr;
        // Menu entries are matched by text with the ampersands stripped, so moving the accelerator
        // does not break the lookup.
        for (QAction *entry : shell.menuBar()->actions()) {
            if (entry->text().remove('&') == "Options")
                options = entry->menu();
        }
        QVERIFY(options);
        ravo::Action *command = ravo::Action::find("Editors/configure");
        QVERIFY(options->actions().contains(command));
        QCOMPARE(command->text(), QString("Configure &editor"));

        QWidget *parent = nullptr;
        // Records the dialog's parent, which shows which editor the command configured, and
        // changes one option before pressing OK.
        NbTest::answerNextModal([&parent](QWidget *dialog) {
            parent = dialog->parentWidget();
            box(dialog, "bAutoIndent")->setChecked(false);
            child<QPushButton>(dialog, "buttonOk")->click();
        });
        command->trigger();
        // The dialog was parented to the current editor, and its OK stored AutoIndent as false.
        QCOMPARE(parent, current);
        QVERIFY(stored("AutoIndent"));
        QVERIFY(!Settings::readBoolEntry("/zweditor/AutoIndent", true));
        QVERIFY(modal.boxes.isEmpty());
    }
};

NB_TEST_MAIN(TestEditorSettings)

#include "tst_editorsettings.moc"
