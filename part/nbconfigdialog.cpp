#include "part/nbconfigdialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFontDialog>

NBConfigDialog::NBConfigDialog(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("NBConfigDialog"));
    setModal(modal);
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}

NBConfigDialog::~NBConfigDialog() = default;

QString NBConfigDialog::choose(QFileDialog *dialog)
{
    const bool chosen = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
    const QString path = chosen ? dialog->selectedFiles().constFirst() : QString();
    delete dialog;
    return path;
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
    const QFont font = QFontDialog::getFont(&ok, QFont(), this);
    if (ok)
        lineAppFont->setText(font.toString());
}

void NBConfigDialog::languageChange()
{
    retranslateUi(this);
}
