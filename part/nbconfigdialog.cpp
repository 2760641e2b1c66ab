/*
 * The configuration form widens its option list to fit its entries and runs file dialogs for the
 * projects folder and the two tool binaries, putting a chosen path into the matching line edit.
 * Every path comes back through choose, which deletes the dialog and drops any path that
 * SystemName::checkedPick turns down. The application font lives twice, as a line of text and as
 * the QFont behind it: appFont gives the stored font while the text still reads as setAppFont
 * wrote it, and otherwise parses the text.
 */
#include "part/nbconfigdialog.h"

#include "base/systemname.h"

#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QStyle>

NBConfigDialog::NBConfigDialog(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("NBConfigDialog"));
    setModal(modal);
    setupUi(this);
    // The list keeps its fixed width, wide enough for its entries in a big font.
    const int entries = optionsListBox->sizeHintForColumn(0) + 2 * optionsListBox->frameWidth()
        + optionsListBox->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The width is the larger of the form's maximum width and what the entries need, with a frame
    // on each side and a scroll bar.
    optionsListBox->setFixedWidth(qMax(optionsListBox->maximumWidth(), entries));
    resize(size().expandedTo(minimumSizeHint()));
}

NBConfigDialog::~NBConfigDialog() = default;

QString NBConfigDialog::choose(QFileDialog *dialog)
{
    // Accepted with nothing selected counts as cancelled, and an empty path then reaches
    // checkedPick.
    const bool chosen = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
    const QString path = chosen ? dialog->selectedFiles().constFirst() : QString();
    // Each caller passes a new dialog, and it is deleted here whether or not a path was chosen.
    delete dialog;
    // The result is also empty when checkedPick rejects the path, so every caller leaves its field
    // unchanged on an empty result.
    return ravo::SystemName::checkedPick(path) ? path : QString();
}

void NBConfigDialog::selectNBProjectsFolder()
{
    auto *dialog = new QFileDialog(this, tr("Please select folder where NB projects are located..."),
                                   QDir::homePath());
    dialog->setObjectName(QStringLiteral("nbprojectsfolder"));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    const QString folder = choose(dialog);
    if (!folder.isEmpty())
        lineNBProjects->setText(folder);
}

QString NBConfigDialog::chooseBinary(const char *name, const QString &caption)
{
    auto *dialog = new QFileDialog(this, caption, QDir::rootPath(), tr("All files (*)"));
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setFileMode(QFileDialog::ExistingFile);
    return choose(dialog);
}

void NBConfigDialog::selectPythonBinary()
{
    const QString file = chooseBinary("pythonexe", tr("Please select python interpreter binary..."));
    if (!file.isEmpty())
        linePython->setText(file);
}

void NBConfigDialog::selectPyuicBinary()
{
    const QString file = chooseBinary("pyuicexe", tr("Please select pyuic binary..."));
    if (!file.isEmpty())
        linePyuic->setText(file);
}

void NBConfigDialog::selectAppFont()
{
    bool ok = false;
    // The font dialog opens on a default QFont, not on the font the field shows; a cancel leaves
    // the field as it is.
    const QFont font = QFontDialog::getFont(&ok, QFont(), this);
    if (ok)
        setAppFont(font);
}

namespace {
// "Family, size": what a user reads, and a description the font parser takes back.
QString familyAndSize(const QFont &font)
{
    const qreal points = font.pointSizeF();
    // A font sized in pixels has no point size, so its pixel size is written with "px", as in
    // "Sans, 13px"; a point size gives, for example, "Sans, 10.5".
    const QString size = points > 0 ? QString::number(points) : QString::number(font.pixelSize()) + QStringLiteral("px");
    return font.family() + QStringLiteral(", ") + size;
}
} // namespace

void NBConfigDialog::setAppFont(const QFont &font)
{
    shownFont = font;
    lineAppFont->setText(familyAndSize(font));
}

bool NBConfigDialog::appFont(QFont *font) const
{
    const QString text = lineAppFont->text();
    // Formatting shownFont the same way tells whether the user edited the text; while it is
    // unchanged, the weight, style and other properties the text does not show are kept.
    if (text == familyAndSize(shownFont)) {
        *font = shownFont;
        return true;
    }
    // A plain font: a short description sets no weight or style of its own, and none
    // is taken over from the application font.
    QFont parsed(QString(), 12);
    // On text that does not parse, *font is left untouched.
    if (!parsed.fromString(text))
        return false;
    *font = parsed;
    return true;
}

void NBConfigDialog::languageChange()
{
    retranslateUi(this);
}
