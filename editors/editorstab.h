#pragma once

#include "zwwidgets/tabbar.h"

namespace ravo {

class Editor;

// The tab bar below the editor workspace: one tab per open editor, labelled with the
// file's name, the tab of a modified editor drawn in blue. It rebuilds itself from the
// editor manager on every change of the list and follows its current editor; making
// it is what first creates the manager.
class EditorsTab : public zwwidgets::TabBar
{
    Q_OBJECT
public:
    explicit EditorsTab(QWidget *parent = nullptr, const char *name = nullptr);
    ~EditorsTab() override;

public Q_SLOTS:
    void updateList();
    void setCurrentEditor(ravo::Editor *editor);
    void editorModified(ravo::Editor *editor, bool modified);

Q_SIGNALS:
    void showEditor(ravo::Editor *editor);

protected Q_SLOTS:
    void itemSelected(int id);
    void slotTabOrderChanged(int from, int to);

protected:
    void paintLabel(QPainter *painter, const QPalette &colorGroup, zwwidgets::Tab *tab) override;

private:
    class Private;
    Private *d;
};

} // namespace ravo
