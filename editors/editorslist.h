#pragma once

#include <QListWidgetItem>
#include <QWidget>

namespace ravo {

class Editor;

// The list of open editors, each with the icon of its file type, for the class
// browser's panel. It rebuilds itself from the editor manager on every change of the
// list and follows its current editor.
class EditorsList : public QWidget
{
    Q_OBJECT
public:
    explicit EditorsList(QWidget *parent = nullptr, const char *name = nullptr);
    ~EditorsList() override;

public Q_SLOTS:
    void updateList();
    void setCurrentEditor(ravo::Editor *editor);

Q_SIGNALS:
    void showEditor(ravo::Editor *editor);

private Q_SLOTS:
    void currentChanged();

private:
    class Private;
    Private *d;
};

// One entry of the list: the editor it stands for, which it does not own.
class EditorsListItem : public QListWidgetItem
{
public:
    EditorsListItem(QListWidget *listBox, const QIcon &icon, const QString &label, Editor *editor);

    Editor *editor;
};

} // namespace ravo
