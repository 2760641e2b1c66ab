/*
 * Fills the target list once, at construction, sorted by name in ascending order and shown
 * relative to the project folder. OK follows whether a row is current.
 */
#include "project/selecttargetdialog.h"

#include "project/project.h"

#include <QHeaderView>

SelectTargetDialog::SelectTargetDialog(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("SelectTargetDialog"));
    setModal(modal);
    setupUi(this);
    languageChange();
    resize(QSize(274, 342).expandedTo(minimumSizeHint()));
    // Both signals re-check the current item, so the button follows whichever of the two changes.
    connect(targetListView, &QTreeWidget::currentItemChanged, this, &SelectTargetDialog::enableOk);
    connect(targetListView, &QTreeWidget::itemSelectionChanged, this, &SelectTargetDialog::enableOk);
    init();
}

SelectTargetDialog::~SelectTargetDialog() = default;

void SelectTargetDialog::init()
{
    targetListView->header()->hide();
    targetListView->setSortingEnabled(true);
    targetListView->sortByColumn(0, Qt::AscendingOrder);
    ravo::Project *project = ravo::Project::self();
    // With no project, or a closed one, the list stays empty and no row can become current.
    if (!project || !project->isOpen())
        return;
    // files() lists only files inside the project folder, so each begins with it.
    const qsizetype cut = project->projectDir().size() + 1;
    const QStringList files = project->files();
    for (const QString &file : files) {
        // mid(cut) drops the folder and its separator: with a project folder "/work/demo" of 10
        // characters, cut is 11 and "/work/demo/src/run.py" becomes "src/run.py".
        const QString relative = file.mid(cut);
        if (relative.endsWith(QLatin1String(".py")))
            new QTreeWidgetItem(targetListView, {relative});
    }
}

void SelectTargetDialog::enableOk()
{
    buttonOk->setEnabled(targetListView->currentItem() != nullptr);
}

void SelectTargetDialog::languageChange()
{
    retranslateUi(this);
}
