// A Python file of 1,000,000 lines (10,000 classes of four methods): opening it, word
// completion (the popup list and the cycle through candidates, twice each), typing, the
// save after the first edit, the class browser's periodic refresh after another, and
// deleting everything and taking it back. The steps that parse the outline end once
// the new outline is in; the first popup ends once it shows.
#include "bench/freeze/freezecase.h"
#include "bench/freeze/whenreparsed.h"

#include "editors/editor.h"
#include "editors/editors.h"
#include "pymodel/classespanel.h"
#include "pymodel/pythonparser.h"
#include "zwwidgets/texteditor.h"
#include "zwwidgets/textview.h"

#include <QFile>
#include <QListWidget>
#include <QTest>
#include <QTimer>

namespace {

QString writeBigFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    // 100 lines a class.
    for (int c = 0; c < 10000; ++c) {
        QByteArray block = QStringLiteral("class Widget%1(Base):\n").arg(c).toUtf8();
        for (int m = 0; m < 4; ++m) {
            block += QStringLiteral("    def method_%1_%2(self, value, other=None):\n").arg(m).arg(c % 97).toUtf8();
            for (int l = 0; l < 23; ++l)
                block += QStringLiteral("        result_%1 = value * %2 + len(str(other))\n").arg(l).arg(c).toUtf8();
            block += "\n";
        }
        file.write(block.left(block.size() - 1));
        file.write("\n");
    }
    return path;
}

// Calls `done` once the completion popup shows.
void whenPopupShows(QWidget *editor, const FreezeRun::Done &done)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, editor, done] {
        // The last popup, closed, may not be deleted yet.
        const auto popups = editor->findChildren<QListWidget *>(QStringLiteral("completionPopup"));
        if (std::none_of(popups.cbegin(), popups.cend(), [](const QListWidget *popup) { return popup->isVisible(); }))
            return;
        poll->deleteLater();
        done();
    });
    poll->start(2);
}

const FreezeCase bigDocument("bigdocument", [](FreezeRun &run) {
    ravo::Editors *editors = ravo::Editors::self();
    const QString path = writeBigFile(run.folder.filePath(QStringLiteral("big.py")));
    run.measure(QStringLiteral("1,000,000 lines: open the file"), [&](const FreezeRun::Done &done) {
        editors->open(path);
        done();
    });
    ravo::Editor *editor = editors->currentEditor();
    auto *text = editor->findChild<zwwidgets::TextEditor *>();
    QWidget *view = text->view();
    editor->setCursorPosition(500000, 0);
    QTest::keyClicks(view, QStringLiteral("resu"));
    for (const char *when : {"first", "second"}) {
        run.measure(QStringLiteral("1,000,000 lines: completion popup, %1").arg(QLatin1String(when)),
                    [&](const FreezeRun::Done &done) {
                        whenPopupShows(text, done);
                        text->completeWord();
                    });
        QMetaObject::invokeMethod(text, "finishCompletion");
        QCoreApplication::processEvents();
    }
    for (const char *when : {"first", "second"}) {
        run.measure(QStringLiteral("1,000,000 lines: completion cycle, %1").arg(QLatin1String(when)),
                    [&](const FreezeRun::Done &done) {
                        editors->completeWordNext();
                        done();
                    });
    }
    run.measure(QStringLiteral("1,000,000 lines: type a word"), [&](const FreezeRun::Done &done) {
        QTest::keyClicks(view, QStringLiteral(" x"));
        done();
    });
    // Typed right before the steps that parse, so that no periodic refresh parses the
    // new text first.
    const QString name = editor->fileName();
    QTest::keyClicks(view, QStringLiteral(" x"));
    run.measure(QStringLiteral("1,000,000 lines: save after the first edit"), [&](const FreezeRun::Done &done) {
        whenReparsed(name, done);
        editors->save();
    });
    QTest::keyClicks(view, QStringLiteral(" y"));
    run.measure(QStringLiteral("1,000,000 lines: outline refresh after an edit"), [&](const FreezeRun::Done &done) {
        whenReparsed(name, done);
        ravo::ClassesPanel::self()->reparse();
    });
    run.measure(QStringLiteral("1,000,000 lines: select all and Delete"), [&](const FreezeRun::Done &done) {
        editors->selectAll();
        QTest::keyClick(view, Qt::Key_Delete);
        done();
    });
    run.measure(QStringLiteral("1,000,000 lines: undo"), [&](const FreezeRun::Done &done) {
        editors->undo();
        done();
    });
    editors->save();
    editors->close();
});

} // namespace
