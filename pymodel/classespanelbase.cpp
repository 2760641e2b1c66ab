/*
 * Builds the class browser form from its generated layout, grown to at least its size hint, and
 * retranslates it on demand.
 */
#include "pymodel/classespanelbase.h"

ClassesPanelBase::ClassesPanelBase(QWidget *parent, const char *name)
    : QWidget(parent)
{
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("ClassesPanelBase"));
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
}

ClassesPanelBase::~ClassesPanelBase() = default;

void ClassesPanelBase::languageChange()
{
    retranslateUi(this);
}
