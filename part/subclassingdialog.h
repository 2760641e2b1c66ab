#pragma once

#include "ui_subclassingdialog.h"

#include <QDialog>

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

public Q_SLOTS:
    virtual void init();
    virtual void createContents();
    virtual void createContents(QTreeWidgetItem *row, const QString &className);
    virtual void acceptOk();
    virtual void generateFileName();

protected Q_SLOTS:
    virtual void languageChange();

private:
    QTreeWidgetItem *addRow(QTreeWidgetItem *row, const QString &name, const char *key, const QString &picture);
    // True when `name` names `row` or a row above it: a base named so would start a loop.
    static bool onPath(const QTreeWidgetItem *row, const QString &name);
};
