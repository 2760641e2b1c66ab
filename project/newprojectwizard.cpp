/*
 * Sets up the new-project form and keeps its proposals in step with the name. Typing a name
 * proposes a folder under the projects folder and a ".pro" file name. The chosen list entry sets
 * projectType, and OK is enabled only while all three fields hold text. autoDirectory and
 * autoFileName hold the last proposals, so a field the user has changed can be told apart and left
 * alone.
 */
#include "project/newprojectwizard.h"

#include "base/utils.h"
#include "project/projectsfolder.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QPixmap>
#include <QTimer>

NewProjectWizard::NewProjectWizard(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("NewProjectWizard"));
    setModal(modal);
    setupUi(this);
    languageChange();
    // The designed minimums suit a small font: with a big one the fields and the "..."
    // button ask for room for their text, so that the size the dialog grows to holds it.
    selectDirectoryButton->setMinimumWidth(
        qMax(selectDirectoryButton->minimumWidth(), selectDirectoryButton->sizeHint().width()));
    // Each field asks for room for about 16 average characters of its font.
    for (QLineEdit *field : {lineName, lineDirectory, lineFileName})
        field->setMinimumWidth(field->fontMetrics().averageCharWidth() * 16);
    // The dialog opens at 550 by 425 unless the layout needs more.
    resize(QSize(550, 425).expandedTo(minimumSizeHint()));

    connect(lineName, &QLineEdit::textChanged, this, &NewProjectWizard::projectNameChanged);
    for (QLineEdit *field : {lineName, lineDirectory, lineFileName})
        connect(field, &QLineEdit::textChanged, this, &NewProjectWizard::textChanged);
    connect(typesListView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { selectProjectType(item); });
    connect(selectDirectoryButton, &QToolButton::clicked, this, &NewProjectWizard::chooseDirectory);

    // The hidden second column holds "0" to "3", so the entries keep their order whatever the
    // translated names are.
    typesListView->setSortingEnabled(true);
    typesListView->sortByColumn(1, Qt::AscendingOrder);
    typesListView->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    typesListView->setColumnWidth(1, 0);
    typesListView->setColumnHidden(1, true);
    typesListView->header()->hide();
    static const struct
    {
        const char *text;
        const char *sort;
        const char *picture;
    } types[] = {
        {QT_TR_NOOP("Empty"), "0", "48x48_empty"},
        {QT_TR_NOOP("Console App"), "1", "48x48_console"},
        {QT_TR_NOOP("Qt Dialog App"), "2", "48x48_dialog_bot"},
        {QT_TR_NOOP("Qt Application"), "3", "48x48_sdi"},
    };
    for (const auto &type : types) {
        auto *item = new QTreeWidgetItem(typesListView, {tr(type.text), QString::fromLatin1(type.sort)});
        item->setIcon(0, QIcon(*Utils::icon(QString::fromLatin1(type.picture))));
    }
    // After sorting, the last entry is "Qt Application", which matches the "sdi" type set below.
    QTreeWidgetItem *last = typesListView->topLevelItem(typesListView->topLevelItemCount() - 1);
    typesListView->setCurrentItem(last);
    last->setSelected(true);
    projectType = QStringLiteral("sdi");

    layoutTimer = new QTimer(this);
    connect(layoutTimer, &QTimer::timeout, this, &NewProjectWizard::timeout);
    // Repeats every 100 ms, so the first column keeps the viewport's width after resizes.
    layoutTimer->start(100);
    autoFileName = QString();
    autoDirectory = QString();
}

NewProjectWizard::~NewProjectWizard() = default;

void NewProjectWizard::projectNameChanged()
{
    // The directory follows the name only while it still holds the last proposal. Both proposals
    // start empty, so an empty field counts as untouched.
    const bool automaticDirectory = lineDirectory->text() == autoDirectory;
    // Once the file name differs from the last proposal, neither field is changed.
    if (!autoFileName.isEmpty() && lineFileName->text() != autoFileName) {
        autoFileName = lineName->text();
        return;
    }

    const QString projects = ravo::ProjectsFolder::path();

    // Example: "My App" becomes "my_app", giving the projects path followed by "my_app/" as the
    // folder and "my_app.pro" as the file.
    QString adjusted = lineName->text().toLower();
    for (QChar &c : adjusted) {
        if (c.isSpace())
            c = QLatin1Char('_');
    }
    const QString directory = projects + adjusted + QLatin1Char('/');
    if (automaticDirectory)
        lineDirectory->setText(directory);
    autoDirectory = directory;
    autoFileName = adjusted + QLatin1String(".pro");
    lineFileName->setText(autoFileName);
}

void NewProjectWizard::textChanged()
{
    buttonOk->setEnabled(!lineName->text().isEmpty() && !lineDirectory->text().isEmpty()
                         && !lineFileName->text().isEmpty());
}

void NewProjectWizard::selectProjectType(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString text = item->text(0);
    // Compared with the translated names the list shows. "Empty" and "Console App" both give
    // "console".
    if (text == tr("Qt Dialog App"))
        projectType = QStringLiteral("dialog_bot");
    else if (text == tr("Console App") || text == tr("Empty"))
        projectType = QStringLiteral("console");
    else if (text == tr("Qt Application"))
        projectType = QStringLiteral("sdi");
}

void NewProjectWizard::timeout()
{
    // Fills the first column to the viewport's width while the sort column stays hidden at width
    // zero.
    typesListView->setColumnWidth(0, typesListView->viewport()->width());
}

void NewProjectWizard::languageChange()
{
    retranslateUi(this);
    pixmapLabel1->setPixmap(*Utils::icon(QStringLiteral("about_left")));
}

void NewProjectWizard::chooseDirectory()
{
    // A cancelled dialog returns empty and leaves the field as it was. A chosen folder gets a
    // trailing slash, like the proposals do.
    const QString chosen = QFileDialog::getExistingDirectory(this, tr("Project directory"), lineDirectory->text());
    if (!chosen.isEmpty())
        lineDirectory->setText(chosen.endsWith(QLatin1Char('/')) ? chosen : chosen + QLatin1Char('/'));
}
