/*
 * Sets up the settings form and its font picker; the chosen font is kept only as fontViewLabel's
 * font.
 */
#include "editors/zweditorsettingsdialog.h"

#include <QFontDialog>

ZWEditorSettingsDialog::ZWEditorSettingsDialog(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    if (name)
        setObjectName(QString::fromUtf8(name));
    setModal(modal);
    // Builds the widgets, sets their texts, connections and tab order.
    setupUi(this);
    // Holds each group's contents at its top when the dialog is taller than needed.
    for (QWidget *group : {ButtonGroup1, ButtonGroup2, ButtonGroup3, buttonGroup4})
        group->layout()->setAlignment(Qt::AlignTop);
    resize(size().expandedTo(minimumSizeHint()));
}

ZWEditorSettingsDialog::~ZWEditorSettingsDialog() = default;

void ZWEditorSettingsDialog::selectFont()
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, fontViewLabel->font(), this);
    // Cancelling leaves the label's font, and so the chosen font, as it was.
    if (ok)
        fontViewLabel->setFont(font);
}

void ZWEditorSettingsDialog::languageChange()
{
    retranslateUi(this);
}
