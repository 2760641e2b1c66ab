#pragma once

#include "part/projectclasses.h"
#include "part/pythoncode.h"
#include "part/slotdecorators.h"
#include "ui_subclassingdialog.h"

#include <QDialog>

#include <optional>

// Asks for a new class: its name, its super class (a class of the project or of the
// PyQt catalogue), its file and the methods to reimplement. The method list shows the
// super class with its overridable methods (checkable rows) and, below them, its base
// classes with theirs, down to the root. The form-subclass and add-class commands
// fill the boxes and read the answers.
class SubClassingDialog : public QDialog, public Ui::SubClassingDialog
{
    Q_OBJECT
public:
    explicit SubClassingDialog(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                               Qt::WindowFlags flags = {});
    ~SubClassingDialog() override;

    // Texts of the checked method rows below `row` (the top level for null), depth first
    // in the list's order; duplicates stay.
    QStringList checkedMethods(QTreeWidgetItem *row = nullptr) const;
    // The file whose class of the super class's name the list shows, before a class of
    // that name in another file: Inherit gives the form's module, as another form may
    // name its top widget the same.
    void setClassFile(const QString &file);
    // The classes the list walks, read once per dialog: those given here (until a class
    // file is set), else those of the project's Python files and the class file, read
    // on the first walk.
    void setProjectClasses(const ravo::ProjectClasses &classes);
    // The decorators of the stubs of the checked methods: those SlotDecorators gives a
    // slot connected by name, and @pyqtSlot() for a slot without arguments of the PyQt
    // classes in the list (QDialog's accept()), as a stub standing in for one must take
    // none from a signal either. Read from the files when asked.
    PythonCode::Decorators decorators() const;

    // Accepts Python names (the class, the super class, the file and its folders, which
    // the class is imported through) and a class that hides no name its code uses, else
    // says which is not and why, and stays with what was typed.
    void accept() override;

public Q_SLOTS:
    virtual void init();
    virtual void createContents();
    virtual void createContents(QTreeWidgetItem *row, const QString &className);
    virtual void acceptOk();
    virtual void generateFileName();

protected Q_SLOTS:
    virtual void languageChange();

private:
    // The classes given, else those of the project's Python files and of the class
    // file, read on the first call.
    const ravo::ProjectClasses &projectClasses();
    // Fills the rows under `row` for `className`, a project class looked for in `file` first.
    void walk(QTreeWidgetItem *row, const QString &className, const ravo::ProjectClasses &classes,
              const QString &file);
    QTreeWidgetItem *addRow(QTreeWidgetItem *row, const QString &name, const char *key, const QString &picture);
    // True when `name` names `row` or a row above it: a base named so would start a loop.
    static bool onPath(const QTreeWidgetItem *row, const QString &name);

    QString m_classFile;
    std::optional<ravo::ProjectClasses> m_classes;
    QStringList m_argumentlessSlots;
    ravo::SlotDecorators m_slotDecorators;
};
