#include "project/deletequestion.h"

#include "base/utils.h"
#include "editors/editor.h"
#include "editors/editors.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace ravo {

namespace {

// The editor that shows the entry at `path`: a link is a name of its own, and removing
// it leaves the file it leads to and that file's editor.
Editor *editorOf(const QString &path)
{
    Editors *editors = Editors::self();
    if (!editors)
        return nullptr;
    if (!QFileInfo(path).isSymLink())
        return editors->editorFor(path);
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QList<Editor *> open = editors->editors();
    for (Editor *editor : open) {
        if (editor->fileName() == absolute)
            return editor;
    }
    return nullptr;
}

} // namespace

bool askToDelete(const QString &path, const QString &more)
{
    QString text = QCoreApplication::translate("ravo::FileManage", "Do you really want to delete file \n %1 ?\n").arg(path);
    if (const Editor *editor = editorOf(path)) {
        text += editor->isModified()
            ? QCoreApplication::translate("ravo::FileManage",
                                          "\nIt is open in an editor, with changes that are not saved: "
                                          "the editor keeps its text.\n")
            : QCoreApplication::translate("ravo::FileManage", "\nIt is open in an editor.\n");
    }
    text += more;
    return Utils::warning(QCoreApplication::translate("ravo::FileManage", "Confirmation"), text, QMessageBox::Yes,
                          QMessageBox::No | QMessageBox::Default | QMessageBox::Escape)
        == QMessageBox::Yes;
}

} // namespace ravo
