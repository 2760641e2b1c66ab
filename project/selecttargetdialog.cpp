#include "project/selecttargetdialog.h"

#include "project/project.h"

SelectTargetDialog::SelectTargetDialog(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("SelectTargetDialog"));
    setModal(modal);
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
    init();
}

SelectTargetDialog::~SelectTargetDialog() = default;

void SelectTargetDialog::init()
{
    targetListView->header()->hide();
    ravo::Project *project = ravo::Project::self();
    if (!project)
        return;
    const qsizetype prefix = project->projectDir().size() + 1;
    const QStringList files = project->files();
    for (const QString &file : files) {
        const QString relative = file.mid(prefix);
        if (relative.endsWith(QLatin1String(".py")))
            new QTreeWidgetItem(targetListView, {relative});
    }
    targetListView->setSortingEnabled(true);
    targetListView->sortByColumn(0, Qt::AscendingOrder);
}

void SelectTargetDialog::enableOk()
{
    buttonOk->setEnabled(targetListView->currentItem() != nullptr);
}

void SelectTargetDialog::languageChange()
{
    retranslateUi(this);
}
