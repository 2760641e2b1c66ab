#pragma once

#include "editors/editorfactory.h"

namespace ravo {

// Makes the IDE's text editors, ZWEditor, under the name "ZWEditor".
class ZWEditorFactory : public EditorFactory
{
public:
    QString name() const override;
    Editor *create(QWidget *parent) override;
};

} // namespace ravo
