#include "debugger/nbvariablelist.h"

#include "debugger/nbpythonmanager.h"

#include <QStringList>

namespace ravo {

namespace {

const int dictionaryCode = 11;
const int instanceCode = 15;
// The row that stands for the members of a large value not shown yet: its value is
// their number, and opening it asks for the next part at its own path.
const int moreCode = 0;

// Names of the interpreter's own that the top level of a list leaves out.
bool isInterpreterName(const QString &name)
{
    static const QStringList prefixes = {QStringLiteral("IO_"), QStringLiteral("PYQT_"), QStringLiteral("QT_"),
                                         QStringLiteral("QCOORD_")};
    for (const QString &prefix : prefixes) {
        if (name.startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace

NBVariableItem::NBVariableItem(NBVariableList *list, NBPropertyItem *after, const NBPyVariable &variable,
                               NBPropertyItem *parent)
    : NBPropertyItem(list, after, parent, variable.name)
    , variableList(list)
    , code(variable.typeCode)
{
    setNoEditor(true);
    if (code == moreCode) {
        setText(0, QStringLiteral("\u2026"));
        setValueText(NBVariableList::tr("%1 more: open this row to show them").arg(variable.value));
    } else {
        setValueText(variable.value);
    }
}

NBVariableItem::~NBVariableItem() = default;

bool NBVariableItem::hasChildItems() const
{
    return code == dictionaryCode || code == instanceCode || code == moreCode;
}

void NBVariableItem::fillChildItems()
{
    QStringList names;
    for (NBPropertyItem *row = this; row; row = row->parentProperty())
        names.prepend(row->name());
    itemPath = names.join(QLatin1Char('.'));
    NBPythonManager::self()->remoteVariables(variableList->frame(), variableList->scope(), code != dictionaryCode,
                                             itemPath);
}

void NBVariableItem::setValueText(const QString &text)
{
    setItemValue(QVariant(text));
    setText(propertyList()->valueColumn(), text);
}

NBVariableList::NBVariableList(NBPyVariable::PyScope scope, QWidget *parent, const char *name)
    : NBPropertyList(parent, name)
    , listScope(scope)
{
    setHeaderLabels({scope == NBPyVariable::Globals ? tr("Globals") : tr("Locals"), tr("Value")});
    setLineWidth(1);
}

void NBVariableList::refresh(int frame)
{
    listFrame = frame;
    NBPythonManager::self()->remoteVariables(frame, listScope, true, QString());
}

void NBVariableList::fill(bool hideLocals, const QString &name, const QList<NBPyVariable> &variables)
{
    if (!name.isEmpty()) {
        NBVariableItem *found = nullptr;
        for (int row = 0; row < topLevelItemCount() && !found; ++row) {
            auto *item = static_cast<NBVariableItem *>(topLevelItem(row));
            if (item->path() == name)
                found = item;
        }
        // A row closed since it asked has no place for the members any more, and one
        // reopened since gets them from its own, later request.
        if (!found || !found->isOpen() || found->childCount() > 0)
            return;
        // The next part of a large value takes the place of the row that stood for it.
        const bool nextPart = found->typeCode() == moreCode;
        NBPropertyItem *parent = nextPart ? found->parentProperty() : found;
        NBPropertyItem *after = found;
        for (const NBPyVariable &variable : variables) {
            auto *item = new NBVariableItem(this, after, variable, parent);
            if (parent)
                parent->addChild(item);
            after = item;
        }
        if (nextPart) {
            if (parent)
                parent->removeChild(found);
            delete found;
        }
        return;
    }

    if (listScope == NBPyVariable::Locals) {
        if (hideLocals) {
            hide();
            return;
        }
        show();
    }
    clear();
    NBPropertyItem *after = nullptr;
    for (const NBPyVariable &variable : variables) {
        if (!isInterpreterName(variable.name))
            after = new NBVariableItem(this, after, variable, nullptr);
    }
}

} // namespace ravo
