// Replace All through the Replace dialog in a file of 1,000,000 lines with 200,000
// matches (FREEZE_LINES and FREEZE_MATCHES change them), each replacement its own undo
// step; then one undo. The editor wraps words (the setting's default) and has the focus
// back as the dialog goes, as a user meets it.
#include "bench/freeze/freezecase.h"

#include "editors/editor.h"
#include "editors/editors.h"
#include "editors/replacedialog.h"
#include "editors/searchmanager.h"
#include "shell/shell.h"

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
    const QString label = QStringLiteral("%1 lines: Replace All of %2 matches").arg(lines).arg(matches);
    run.measure(label, [&](const FreezeRun::Done &done) {
        QTimer::singleShot(0, [&run, editor] {
            auto *form = qobject_cast<ReplaceDialog *>(QApplication::activeModalWidget());
            if (!form)
                qFatal("no Replace dialog");
            form->findString->setEditText(QStringLiteral("foo"));
            form->replaceString->setEditText(QStringLiteral("foobar"));
            form->replaceAll->setChecked(true);
            form->fromCursor->setChecked(false);
            // As a window manager gives it: the run takes it in among the events it
            // lets through.
            QObject::connect(
                form, &QDialog::accepted, form,
                [&run, editor] {
                    QTimer::singleShot(0, editor, [&run, editor] {
                        QApplication::setActiveWindow(&run.shell);
                        editor->setFocus();
                    });
                },
                Qt::SingleShotConnection);
            form->buttonOk->click();
        });
        ravo::SearchManager::self()->replace();
        std::printf("%-14s the view %s the focus, word wrap %s\n", "replaceall", editor->isAncestorOf(QApplication::focusWidget()) ? "with" : "without",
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
