// The "/zweditor/" options: read into the shared text editor manager, and shown,
// changed and written back by the settings dialog.

#include "editors/zweditor.h"
#include "editors/zweditor_p.h"

#include "editors/zweditorsettingsdialog.h"
#include "base/settings.h"
#include "zwwidgets/texteditor.h"
#include "zwwidgets/texteditormanager.h"

#include <QPointer>

using zwwidgets::TextEditor;
using zwwidgets::TextEditorManager;

namespace ravo {

namespace {

// One on/off option: its key and default, its box in the dialog, and how the shared
// manager takes it.
struct Option
{
    const char *key;
    bool defaultValue;
    QCheckBox *Ui_ZWEditorSettingsDialog::*box;
    void (*apply)(TextEditorManager *manager, bool on);
};

const Option options[] = {
    {"/zweditor/AutoIndent", true, &Ui_ZWEditorSettingsDialog::bAutoIndent,
     [](TextEditorManager *m, bool on) { m->autoIndent = on; }},
    {"/zweditor/BackspaceIndent", true, &Ui_ZWEditorSettingsDialog::bBackSpaceIndent,
     [](TextEditorManager *m, bool on) { m->backspaceIndent = on; }},
    {"/zweditor/SmartHome", true, &Ui_ZWEditorSettingsDialog::bSmartHome,
     [](TextEditorManager *m, bool on) { m->smartHome = on; }},
    {"/zweditor/WrapCursor", true, &Ui_ZWEditorSettingsDialog::bWrapCursor,
     [](TextEditorManager *m, bool on) { m->wrapCursor = on; }},
    {"/zweditor/ReplaceTabs", true, &Ui_ZWEditorSettingsDialog::bReplaceTabs,
     [](TextEditorManager *m, bool on) { m->keepTabs = !on; }},
    {"/zweditor/RemoveSpacer", false, &Ui_ZWEditorSettingsDialog::bRemoveSpacer,
     [](TextEditorManager *m, bool on) { m->removeSpacer = on; }},
    {"/zweditor/IndicatorMargin", true, &Ui_ZWEditorSettingsDialog::bIndicatorMargin,
     [](TextEditorManager *m, bool on) { m->setIndicatorMarginVisible(on); }},
    {"/zweditor/LineNumberMargin", true, &Ui_ZWEditorSettingsDialog::bLineNumberMargin,
     [](TextEditorManager *m, bool on) { m->setLineNumberMarginVisible(on); }},
    {"/zweditor/SelectionMargin", false, &Ui_ZWEditorSettingsDialog::bSelectionMargin,
     [](TextEditorManager *m, bool on) { m->setSelectionMarginVisible(on); }},
    {"/zweditor/VerticalSelection", false, &Ui_ZWEditorSettingsDialog::bVerticalSelection,
     [](TextEditorManager *m, bool on) { m->setVerticalSelection(on); }},
    // Written directly: only documents made afterwards start with it.
    {"/zweditor/WordWrap", true, &Ui_ZWEditorSettingsDialog::bWordWrap,
     [](TextEditorManager *m, bool on) { m->lineWrap = on; }},
    {"/zweditor/IndentationGuides", true, &Ui_ZWEditorSettingsDialog::bIndentationGuides,
     [](TextEditorManager *m, bool on) { m->indentationGuides = on; }},
};

const QString tabWidthKey = QStringLiteral("/zweditor/TabWidth");
const int defaultTabWidth = 4;
const QString fontKey = QStringLiteral("/zweditor/Font");
const QString editorDefaultFont = QStringLiteral("Luxi Mono [Zwc],11,-1,5,50,0,0,0,0,0");
const QString dialogDefaultFont = QStringLiteral("Fixed [Misc],14,-1,5,50,0,0,0,1,0");

// The documents keep their tab width within 1..16; the stored width and what the IDE
// indents generated code with stay the same.
int boundedTabWidth(int width)
{
    return qBound(1, width, 16);
}

} // namespace

void ZWEditor::applySettings()
{
    TextEditorManager *manager = sharedTextEditorManager();
    for (const Option &option : options)
        option.apply(manager, Settings::readBoolEntry(QLatin1String(option.key), option.defaultValue));
    manager->setTabWidth(Settings::readNumEntry(tabWidthKey, defaultTabWidth));
    manager->setFont(Settings::withMonospaceFallback(Settings::readFontEntry(fontKey, editorDefaultFont)));
    manager->currentLineColor = QColor(QStringLiteral("#efefff"));
    // Options read while painting show in every editor at once.
    for (TextEditor *editor : manager->editors())
        editor->update();
}

int ZWEditor::tabWidth() const
{
    return boundedTabWidth(Settings::readNumEntry(tabWidthKey, defaultTabWidth));
}

void ZWEditor::configure()
{
    // What another program changed since shows, and stays unless changed here.
    Settings::readAgain();
    QPointer<ZWEditorSettingsDialog> dialog = new ZWEditorSettingsDialog(this);
    for (const Option &option : options)
        (dialog->*option.box)->setChecked(Settings::readBoolEntry(QLatin1String(option.key), option.defaultValue));
    dialog->lTabWidth->setText(QString::number(Settings::readNumEntry(tabWidthKey, defaultTabWidth)));
    dialog->fontViewLabel->setFont(Settings::withMonospaceFallback(Settings::readFontEntry(fontKey, dialogDefaultFont)));
    QList<bool> shownBoxes;
    for (const Option &option : options)
        shownBoxes.append((dialog->*option.box)->isChecked());
    const QString shownTabWidth = dialog->lTabWidth->text();
    const QString shownFont = dialog->fontViewLabel->font().toString();

    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog)
        return;
    if (accepted) {
        // Only the fields the user changed: the others keep what the store holds.
        qsizetype shown = 0;
        for (const Option &option : options) {
            const bool checked = (dialog->*option.box)->isChecked();
            if (checked != shownBoxes.at(shown++))
                Settings::writeEntry(QLatin1String(option.key), checked);
        }
        if (dialog->lTabWidth->text() != shownTabWidth)
            Settings::writeEntry(tabWidthKey, boundedTabWidth(dialog->lTabWidth->text().toInt(nullptr, 10)));
        if (dialog->fontViewLabel->font().toString() != shownFont)
            Settings::writeEntry(fontKey, dialog->fontViewLabel->font().toString());
        // Written at once over the file as it is now; the editors take what it holds.
        Settings::readAgain();
        applySettings();
    }
    delete dialog;
}

} // namespace ravo
