#pragma once
// The code generators driven as the user drives them: the project tree's item made
// current, the command run, its dialog answered.

#include "tests/common/testmain.h"

#include "part/nbpart.h"
#include "part/subclassingdialog.h"
#include "project/domlistview.h"
#include "project/project.h"

#include <QInputDialog>
#include <QTest>

#include <functional>

namespace CodegenTest {

// Makes the tree item of the element at `projectPath` current, opening the branches
// on the way.
inline void select(const QString &projectPath)
{
    ravo::DomListView *view = ravo::Project::self()->view();
    const QDomNode node = ravo::Project::self()->nodeForPath(projectPath);
    QList<QTreeWidgetItem *> items{view->topLevelItem(0)};
    while (!items.isEmpty()) {
        auto *item = static_cast<ravo::DomListViewItem *>(items.takeFirst());
        if (item->node == node) {
            view->setCurrentItem(item);
            return;
        }
        // A closed branch makes its items when it opens.
        view->setOpen(item, true);
        for (int i = 0; i < item->childCount(); ++i)
            items.append(item->child(i));
    }
    QFAIL(qPrintable("no tree item for " + projectPath));
}

// Checks the first method row of each of `methods` ("accept()") in the dialog's list.
inline void check(SubClassingDialog *dialog, const QStringList &methods)
{
    for (const QString &method : methods) {
        const QList<QTreeWidgetItem *> rows =
            dialog->listViewFunctions->findItems(method, Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY2(!rows.isEmpty(), qPrintable("no row " + method));
        rows.first()->setCheckState(0, Qt::Checked);
    }
}

// Accepts the dialog; one that refuses what it was given is cancelled, and the test fails.
inline void acceptOrFail(SubClassingDialog *dialog)
{
    dialog->accept();
    if (dialog->isVisible()) {
        dialog->reject();
        QFAIL(qPrintable("the dialog refused " + dialog->lineClass->text() + " in "
                         + dialog->comboFileName->currentText()));
    }
}

// Runs Inherit on the form at `form`; `answer` fills the dialog, which is then accepted.
inline void inherit(const QString &form, std::function<void(SubClassingDialog *)> answer)
{
    select(form);
    NbTest::answerNextModal([answer](QWidget *modal) {
        auto *dialog = qobject_cast<SubClassingDialog *>(modal);
        QVERIFY(dialog);
        answer(dialog);
        acceptOrFail(dialog);
    });
    ravo::NBPart::self()->openUiSubClass();
}

// Runs Add Class on the element at `projectPath` for the class `name` over `super` in
// `file`, with `methods` checked.
inline void addClass(const QString &projectPath, const QString &name, const QString &file, const QString &super,
                     const QStringList &methods = {})
{
    select(projectPath);
    NbTest::answerNextModal([=](QWidget *modal) {
        auto *dialog = qobject_cast<SubClassingDialog *>(modal);
        QVERIFY(dialog);
        dialog->comboSuperClass->setCurrentText(super);
        dialog->createContents();
        dialog->lineClass->setText(name);
        dialog->comboFileName->setEditText(file);
        check(dialog, methods);
        QVERIFY(dialog->buttonOk->isEnabled());
        acceptOrFail(dialog);
    });
    ravo::NBPart::self()->addClass();
}

// Runs Add main.py; `answer` sees the item dialog, which is then accepted.
inline void addMainpy(std::function<void(QInputDialog *)> answer)
{
    NbTest::answerNextModal([answer](QWidget *modal) {
        auto *ask = qobject_cast<QInputDialog *>(modal);
        QVERIFY(ask);
        QCOMPARE(ask->windowTitle(), QString("Add main.py"));
        QCOMPARE(ask->labelText(), QString("Select Main Form:"));
        answer(ask);
        ask->accept();
    });
    ravo::NBPart::self()->addMainpy();
}

} // namespace CodegenTest
