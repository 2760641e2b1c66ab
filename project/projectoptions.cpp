/*
 * Shows a dialog of the project's options; its target button asks the current project to pick a
 * target, then shows the project's "target" attribute.
 */
#include "project/projectoptions.h"

#include "project/project.h"

ProjectOptions::ProjectOptions(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("ProjectOptions"));
    setModal(modal);
    setupUi(this);
    languageChange();
    resize(QSize(346, 120).expandedTo(minimumSizeHint()));
    connect(toolSelectTarget, &QToolButton::clicked, this, &ProjectOptions::selectTarget);
}

ProjectOptions::~ProjectOptions() = default;

void ProjectOptions::selectTarget()
{
    ravo::Project *project = ravo::Project::self();
    // Without a current project the target line is left as it is.
    if (!project)
        return;
    Q_EMIT project->targetSelectionRequested();
    // The attribute is read only after the signal is emitted.
    eTarget->setText(project->attribute(QStringLiteral("target")));
}

void ProjectOptions::languageChange()
{
    retranslateUi(this);
}
