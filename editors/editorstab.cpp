#include "editors/editorstab.h"

#include "editors/editor.h"
#include "editors/editors.h"
#include "base/shownname.h"

#include <QHash>
#include <QPalette>
#include <QScopedValueRollback>

#include <algorithm>

namespace ravo {

namespace {
// The mark of a modified editor's tab; the tab bar keeps exactly this colour on tabs
// that are not current.
const QColor modifiedColor(0, 0, 200);
} // namespace

class EditorsTab::Private
{
public:
    QList<Editor *> openEditors;
    QHash<int, Editor *> tabEditors;
    QHash<Editor *, int> editorTabs;
    bool updating = false;
    bool reordering = false;
    QList<zwwidgets::Tab *> modifiedTabs;
};

EditorsTab::EditorsTab(QWidget *parent, const char *name)
    : zwwidgets::TabBar(parent, QString::fromUtf8(name))
    , d(new Private)
{
    setOptions(BoldCurrent | Flat);
    setAllowDragging(false);
    Editors *editors = Editors::self();
    updateList();

    connect(this, &TabBar::currentChanged, this, &EditorsTab::itemSelected);
    connect(editors, &Editors::listChanged, this, &EditorsTab::updateList);
    connect(editors, &Editors::currentChanged, this, &EditorsTab::setCurrentEditor);
    connect(this, &EditorsTab::showEditor, editors, &Editors::setCurrentEditor);
    // The bar asks to close only its current tab, which is the current editor's.
    connect(this, &TabBar::closeTab, editors, qOverload<>(&Editors::close));
    connect(this, &TabBar::changeTabsOrder, this, &EditorsTab::slotTabOrderChanged);
    connect(editors, &Editors::editorModified, this, &EditorsTab::editorModified);
}

EditorsTab::~EditorsTab()
{
    delete d;
}

void EditorsTab::updateList()
{
    if (d->reordering)
        return;
    Editors *editors = Editors::self();
    const QList<Editor *> open = editors->editors();
    // Files opening add editors at the end: those get tabs, the others keep theirs and
    // change at most a label. Making the bar anew for every file made opening many at
    // once cost the cube of their number.
    const bool appended = open.size() >= d->openEditors.size()
        && std::equal(d->openEditors.cbegin(), d->openEditors.cend(), open.cbegin());

    setUpdatesEnabled(false);
    {
        QScopedValueRollback<bool> guard(d->updating, true);
        if (!appended) {
            d->openEditors.clear();
            d->tabEditors.clear();
            d->editorTabs.clear();
            d->modifiedTabs.clear();
            clear();
        }
        for (Editor *editor : std::as_const(d->openEditors)) {
            const int id = d->editorTabs.value(editor);
            const QString label = ShownName::inMenu(editor->label());
            if (tabLabel(id) != label)
                setTabLabel(id, label);
            editorModified(editor, editor->isModified());
        }
        for (qsizetype i = d->openEditors.size(); i < open.size(); ++i) {
            Editor *editor = open.at(i);
            const int id = addTab(ShownName::inMenu(editor->label()));
            d->tabEditors.insert(id, editor);
            d->editorTabs.insert(editor, id);
            editorModified(editor, editor->isModified());
        }
        d->openEditors = open;
        if (!appended)
            setCurrentTab(firstTab());
    }
    // While the manager closes its current editor it announces the list before it
    // names the next current one: then there is no tab for it and the first stays.
    const auto currentTab = d->editorTabs.constFind(editors->currentEditor());
    if (currentTab != d->editorTabs.cend())
        setCurrentTab(currentTab.value());
    setUpdatesEnabled(true);
    update();
}

void EditorsTab::setCurrentEditor(Editor *editor)
{
    const auto found = d->editorTabs.constFind(editor);
    if (found != d->editorTabs.cend())
        setCurrentTab(found.value());
}

void EditorsTab::editorModified(Editor *editor, bool modified)
{
    const auto found = d->editorTabs.constFind(editor);
    zwwidgets::Tab *record = found != d->editorTabs.cend() ? tab(found.value()) : nullptr;
    if (!record)
        return;
    if (d->modifiedTabs.contains(record) == modified)
        return;
    if (modified)
        d->modifiedTabs.append(record);
    else
        d->modifiedTabs.removeAll(record);
    update();
}

void EditorsTab::itemSelected(int id)
{
    if (d->updating)
        return;
    if (Editor *editor = d->tabEditors.value(id))
        emit showEditor(editor);
}

void EditorsTab::slotTabOrderChanged(int from, int to)
{
    Editor *first = d->tabEditors.value(from);
    Editor *second = d->tabEditors.value(to);
    if (!first || !second)
        return;
    d->tabEditors.insert(from, second);
    d->tabEditors.insert(to, first);
    d->editorTabs.insert(second, from);
    d->editorTabs.insert(first, to);
    QScopedValueRollback<bool> guard(d->reordering, true);
    Editors::self()->changeEditorsOrder(first, second);
}

void EditorsTab::paintLabel(QPainter *painter, const QPalette &colorGroup, zwwidgets::Tab *tab)
{
    QPalette colors = colorGroup;
    if (d->modifiedTabs.contains(tab))
        colors.setColor(colors.currentColorGroup(), QPalette::WindowText, modifiedColor);
    TabBar::paintLabel(painter, colors, tab);
}

} // namespace ravo
