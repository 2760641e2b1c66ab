/*
 * Makes ZWEditor widgets named "ZWEditor", each a child of the given parent.
 */
#include "editors/zweditorfactory.h"

#include "editors/zweditor.h"

namespace ravo {

QString ZWEditorFactory::name() const
{
    return QStringLiteral("ZWEditor");
}

Editor *ZWEditorFactory::create(QWidget *parent)
{
    return new ZWEditor(parent, "ZWEditor");
}

} // namespace ravo
