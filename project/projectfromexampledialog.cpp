/*
 * Fills a list with the installed examples and lets the user name the folder a new project is made
 * in. init() makes one entry per folder below examplesDir(), titled by the first line of the text
 * file named after that folder; folders without that file are left out. acceptOk() enables OK only
 * while the folder line is not empty, and selectFolder() replaces the line with a chosen folder.
 */
#include "project/projectfromexampledialog.h"

#include "base/installpaths.h"
#include "project/projectsfolder.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>

ExampleListBoxItem::ExampleListBoxItem(QListWidget *box, const QString &title, const QString &dir)
    : QListWidgetItem(title, box)
    , dir(dir)
{
}

ProjectFromExampleDialog::ProjectFromExampleDialog(QWidget *parent, const char *name, bool modal,
                                                   Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("ProjectFromExampleDialog"));
    setModal(modal);
    setupUi(this);
    languageChange();
    // expandedTo keeps the larger of each dimension, so the dialog never starts smaller than its
    // layout needs.
    resize(QSize(408, 442).expandedTo(minimumSizeHint()));
    connect(buttonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lineFolder, &QLineEdit::textChanged, this, &ProjectFromExampleDialog::acceptOk);
    connect(toolSelectFolder, &QToolButton::clicked, this, &ProjectFromExampleDialog::selectFolder);
    init();
}

ProjectFromExampleDialog::~ProjectFromExampleDialog() = default;

QString ProjectFromExampleDialog::examplesDir()
{
    return ravo::InstallPaths::dataDir() + QStringLiteral("examples/");
}

void ProjectFromExampleDialog::init()
{
    const QString root = examplesDir();
    const QStringList folders =
        QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &folder : folders) {
        // For a folder "hello", the title is read from "hello/hello.txt" below the examples
        // folder.
        QFile description(root + folder + QLatin1Char('/') + folder + QStringLiteral(".txt"));
        if (!description.open(QIODevice::ReadOnly))
            continue;
        QString title = QString::fromUtf8(description.readLine());
        // readLine keeps the line break, so a title ending in "\r\n" loses both characters.
        while (title.endsWith(QLatin1Char('\n')) || title.endsWith(QLatin1Char('\r')))
            title.chop(1);
        new ExampleListBoxItem(listBoxExamples, title, folder);
    }
    // Selecting the first example gives the caller a current item even if the user never clicks
    // one.
    if (listBoxExamples->count() > 0)
        listBoxExamples->setCurrentRow(0);

    lineFolder->setText(ravo::ProjectsFolder::path() + QStringLiteral("myproject/"));
}

void ProjectFromExampleDialog::acceptOk()
{
    buttonOk->setEnabled(!lineFolder->text().isEmpty());
}

void ProjectFromExampleDialog::selectFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Select parent directory for project"),
                                                             QDir::homePath(), QFileDialog::ShowDirsOnly);
    // A cancelled folder dialog returns an empty string, which would otherwise clear the line and
    // disable OK.
    if (!folder.isEmpty())
        lineFolder->setText(folder);
}

void ProjectFromExampleDialog::languageChange()
{
    retranslateUi(this);
}
