// Replace All through the Replace dialog in a file of 1,000,000 lines with 200,000
// matches (FREEZE_LINES and FREEZE_MATCHES change them), each replacement its own undo
// step; then one undo. The editor wraps words (the setting's default) and has the focus
// back as the dialog goes, as a user meets it. With FREEZE_BLOCK set, the run replaces
// in a block selection of the first 30 columns of every line.
#include "bench/freeze/freezecase.h"

#include "editors/editor.h"
#include "editors/editors.h"
#include "editors/replacedialog.h"
#include "editors/searchmanager.h"
#include "editors/zweditor_p.h"
#include "shell/shell.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textview.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

namespace {

int fromEnvironment(const char *name, int fallback)
{
    const int value = qEnvironmentVariableIntValue(name);
    return value > 0 ? value : fallback;
}

const FreezeCase replaceAll("replaceall", [](FreezeRun &run) {
    const int lines = fromEnvironment("FREEZE_LINES", 1000000);
    const int matches = fromEnvironment("FREEZE_MATCHES", 200000);
    const QString path = run.folder.filePath(QStringLiteral("replace.py"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        const int every = qMax(1, lines / matches);
        for (int i = 0; i < lines; ++i)
            file.write(i % every == 0 && i / every < matches ? "    value = foo(item, 42)  # a line\n"
                                                               : "    value = bar(item, 42)  # a line\n");
    }
    ravo::Editors *editors = ravo::Editors::self();
    editors->open(path);
    ravo::Editor *editor = editors->currentEditor();
    auto *view = editor->findChild<zwwidgets::TextView *>();
    const bool block = qEnvironmentVariableIsSet("FREEZE_BLOCK");
    if (block) {
        ravo::sharedTextEditorManager()->setVerticalSelection(true);
        view->setSelection(QPoint(0, 0), QPoint(30, lines - 1));
    }
    const QString label = QStringLiteral("%1 lines: Replace All of %2 matches%3")
                              .arg(lines)
                              .arg(matches)
                              .arg(block ? QStringLiteral(" in a block") : QString());
    run.measure(label, [&](const FreezeRun::Done &done) {
        // The focus comes back as the run starts, at the first match it marks.
        QObject::connect(
            view, &zwwidgets::TextView::changed, view,
            [&run, view] {
                QApplication::setActiveWindow(&run.shell);
                view->setFocus();
            },
            Qt::SingleShotConnection);
        QTimer::singleShot(0, [block] {
            auto *form = qobject_cast<ReplaceDialog *>(QApplication::activeModalWidget());
            if (!form)
                qFatal("no Replace dialog");
            form->findString->setEditText(QStringLiteral("foo"));
            form->replaceString->setEditText(QStringLiteral("foobar"));
            form->replaceAll->setChecked(true);
            form->fromCursor->setChecked(false);
            form->inSelection->setChecked(block);
            form->buttonOk->click();
        });
        ravo::SearchManager::self()->replace();
        std::printf("%-14s the view %s the focus, word wrap %s\n", "replaceall", view->hasFocus() ? "with" : "without",
                    editor->getWrap() ? "on" : "off");
        done();
    });
    const QString text = editor->text();
    std::printf("%-14s replaced: %lld \"foobar\", %lld \"foo(\" left\n", "replaceall",
                qlonglong(text.count(QLatin1String("foobar("))), qlonglong(text.count(QLatin1String(" foo("))));
    run.measure(QStringLiteral("%1 lines: undo the last replacement").arg(lines), [&](const FreezeRun::Done &done) {
        editors->undo();
        done();
    });
    editors->closeAllUnasked();
});

} // namespace
