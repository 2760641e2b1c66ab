/*
 * A dialog for starting a new form. It lists one entry per .txt file in the data directory's
 * templates folder, with the file's first line as the caption and a .png of the same base name as
 * the picture. It widens the grid so captions fit, and enables OK only while a file name is typed
 * and a template is current. On accept it refuses a name that PythonName finds at fault as a
 * module. formFileOf takes the text between a caption's first '[' and last ']'.
 */
#include "part/newformdialog.h"

#include "base/installpaths.h"
#include "base/systemname.h"
#include "base/utils.h"
#include "part/pythonname.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

NewFormDialog::NewFormDialog(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // A null name falls back to "NewFormDialog" as the object name.
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("NewFormDialog"));
    setModal(modal);
    setupUi(this);
    languageChange();
    connect(buttonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lineFileName, &QLineEdit::textChanged, this, &NewFormDialog::acceptOk);
    connect(templatesIconView, &QListWidget::itemSelectionChanged, this, &NewFormDialog::acceptOk);
    connect(templatesIconView, &QListWidget::currentItemChanged, this, &NewFormDialog::acceptOk);
    connect(toolBrowse, &QToolButton::clicked, this, &NewFormDialog::changeDir);
    init();
}

NewFormDialog::~NewFormDialog() = default;

QString NewFormDialog::templatesDir()
{
    return ravo::InstallPaths::dataDir() + QStringLiteral("templates/");
}

QString NewFormDialog::formFileOf(const QString &caption)
{
    const qsizetype open = caption.indexOf(QLatin1Char('['));
    const qsizetype close = caption.lastIndexOf(QLatin1Char(']'));
    // With no '[', or no ']' after it, the caption is returned whole; "Dialog [dialog.ui]" gives
    // "dialog.ui".
    if (open < 0 || close <= open)
        return caption;
    return caption.mid(open + 1, close - open - 1);
}

void NewFormDialog::init()
{
    templatesIconView->setResizeMode(QListView::Adjust);
    const QString folder = templatesDir();
    const QStringList captions =
        QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &entry : captions) {
        // chopped(4) drops ".txt", so "dialog.txt" looks for "dialog.png"; a missing picture gives
        // a null pixmap and an empty icon.
        const QString base = entry.chopped(4);
        const QPixmap picture(folder + base + QStringLiteral(".png"));
        QString caption;
        QFile file(folder + entry);
        // A caption file that cannot be opened still adds an item, with an empty caption.
        if (file.open(QIODevice::ReadOnly)) {
            caption = QString::fromUtf8(file.readLine());
            while (caption.endsWith(QLatin1Char('\n')) || caption.endsWith(QLatin1Char('\r')))
                caption.chop(1);
        }
        new QListWidgetItem(QIcon(picture), caption, templatesIconView);
    }
    fitGrid();
}

// The cells hold each caption whole, wrapped under its picture: the designed cell suits a
// small font, and with a big one the captions would be cut alike ("Dialog ..." twice).
void NewFormDialog::fitGrid()
{
    const QFontMetrics metrics = templatesIconView->fontMetrics();
    const int padding = 4 * templatesIconView->spacing() + 12;
    QSize grid = templatesIconView->gridSize();
    for (int i = 0; i < templatesIconView->count(); ++i) {
        const QStringList words = templatesIconView->item(i)->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &word : words)
            grid.setWidth(qMax(grid.width(), metrics.horizontalAdvance(word) + padding));
    }
    int text = 0;
    for (int i = 0; i < templatesIconView->count(); ++i) {
        // The height of 1 << 20 leaves the wrapped text room to be measured uncut.
        const QRect wrapped = metrics.boundingRect(QRect(0, 0, grid.width() - padding, 1 << 20),
                                                   Qt::TextWordWrap | Qt::AlignHCenter,
                                                   templatesIconView->item(i)->text());
        text = qMax(text, wrapped.height());
    }
    // The cell is tall enough for the icon and the tallest wrapped caption, and never shorter than
    // the designed grid.
    grid.setHeight(qMax(grid.height(), templatesIconView->iconSize().height() + text + padding));
    templatesIconView->setGridSize(grid);
}

void NewFormDialog::acceptOk()
{
    buttonOk->setEnabled(!lineFileName->text().isEmpty() && templatesIconView->currentItem());
}

void NewFormDialog::changeDir()
{
    const QFileInfo typed(lineFileName->text());
    QString folder = QFileDialog::getExistingDirectory(this, QString(), typed.path(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty() || !ravo::SystemName::checkedPick(folder))
        return;
    // The slash lets the typed file name be joined; "/home/u/forms" and "a.ui" become
    // "/home/u/forms/a.ui".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    lineFileName->setText(folder + typed.fileName());
}

void NewFormDialog::setInProject()
{
    // Inside a project the browse button is hidden, and accept checks the whole typed path.
    m_inProject = true;
    toolBrowse->hide();
}

void NewFormDialog::accept()
{
    const QString typed = lineFileName->text();
    // New Form takes a path anywhere: only the form's own name is a module's there.
    const QString imported = m_inProject ? typed : QFileInfo(typed).fileName();
    const PythonName::Fault fault =
        PythonName::firstFault(PythonName::modulePath(imported, QStringLiteral(".ui")), PythonName::Module);
    if (fault) {
        Utils::information(tr("Error"), PythonName::refusal(fault));
        return;
    }
    QDialog::accept();
}

void NewFormDialog::languageChange()
{
    retranslateUi(this);
}
