/*
 * Shows the editor manager's open editors as rows, each with its file type's icon and one-line
 * shown name, and keeps the rows in step with the manager. The constructor connects the manager's
 * list and current-editor signals to updateList() and setCurrentEditor(). It also connects the
 * list widget's current item back through showEditor() to the manager's setCurrentEditor(). The
 * updating flag keeps selection changes made during a rebuild from being sent back as the user's
 * choice.
 */
#include "editors/editorslist.h"

#include "editors/editor.h"
#include "editors/editors.h"
#include "base/filetype.h"
#include "base/filetypemanager.h"
#include "base/shownname.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPixmap>
#include <QScopedValueRollback>

namespace ravo {

namespace {
QIcon iconFor(const QString &label)
{
    return QIcon(FileTypeManager::self()->typeForFile(label)->pixmap());
}
} // namespace

class EditorsList::Private
{
public:
    QListWidget *listBox = nullptr;
    // Set while the list is rebuilt: the list widget's own current changes then are
    // not the user's choice.
    bool updating = false;
};

EditorsListItem::EditorsListItem(QListWidget *listBox, const QIcon &icon, const QString &label, Editor *editor)
    : QListWidgetItem(icon, label, listBox)
    , editor(editor)
{
}

EditorsList::EditorsList(QWidget *parent, const char *name)
    : QWidget(parent)
    , d(new Private)
{
    setObjectName(QString::fromUtf8(name));
    d->listBox = new QListWidget(this);
    d->listBox->setLineWidth(1);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(3);
    grid->addWidget(d->listBox, 0, 0);

    Editors *editors = Editors::self();
    updateList();
    connect(editors, &Editors::listChanged, this, &EditorsList::updateList);
    connect(editors, &Editors::currentChanged, this, &EditorsList::setCurrentEditor);
    connect(this, &EditorsList::showEditor, editors, &Editors::setCurrentEditor);
    connect(d->listBox, &QListWidget::currentItemChanged, this, &EditorsList::currentChanged);
}

EditorsList::~EditorsList()
{
    delete d;
}

void EditorsList::updateList()
{
    Editors *editors = Editors::self();
    const QList<Editor *> open = editors->editors();
    // As the tab bar: editors added at the end get rows, the rows there stay.
    int kept = d->listBox->count();
    // Rows stay only if they match the open editors index by index. Any mismatch, or a row past
    // the list's end, sets kept to 0 and the whole list is rebuilt. For example, rows A,B with
    // open A,B,C keep 2 and add C, while open A,C gives 0.
    for (int row = 0; row < kept; ++row) {
        if (row >= open.size() || static_cast<EditorsListItem *>(d->listBox->item(row))->editor != open.at(row))
            kept = 0;
    }
    d->listBox->setUpdatesEnabled(false);
    {
        QScopedValueRollback<bool> guard(d->updating, true);
        if (kept == 0)
            d->listBox->clear();
        for (int row = 0; row < kept; ++row) {
            QListWidgetItem *item = d->listBox->item(row);
            const QString label = open.at(row)->label();
            const QString shown = ShownName::oneLine(label);
            // Only a changed label resets a row's text and icon, so unchanged rows are left alone.
            if (item->text() != shown) {
                item->setText(shown);
                item->setIcon(iconFor(label));
            }
        }
        for (qsizetype row = kept; row < open.size(); ++row) {
            const QString label = open.at(row)->label();
            new EditorsListItem(d->listBox, iconFor(label), ShownName::oneLine(label), open.at(row));
        }
        // This stays inside the guard, because clear() and setCurrentItem() both move the widget's
        // current item, which currentChanged() must ignore here.
        setCurrentEditor(editors->currentEditor());
    }
    d->listBox->setUpdatesEnabled(true);
    d->listBox->update();
}

void EditorsList::setCurrentEditor(Editor *editor)
{
    // An editor with no row, such as null, leaves the current row as it was.
    for (int row = 0; row < d->listBox->count(); ++row) {
        auto *item = static_cast<EditorsListItem *>(d->listBox->item(row));
        if (item->editor == editor) {
            d->listBox->setCurrentItem(item);
            return;
        }
    }
}

void EditorsList::currentChanged()
{
    if (d->updating)
        return;
    // After clear() there may be no current item, and then nothing is emitted.
    if (auto *item = static_cast<EditorsListItem *>(d->listBox->currentItem()))
        emit showEditor(item->editor);
}

} // namespace ravo
