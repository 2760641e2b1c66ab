#pragma once
// The main window over a chosen interpreter, with its debug manager, and helpers to
// open files, set breakpoints and read the editors' marked lines.

#include "tests/debugger/managerfixture.h"

#include "base/action.h"
#include "debugger/nbdebugmanager.h"
#include "debugger/nbframestack.h"
#include "debugger/nbvariablelist.h"
#include "debugger/nbwatch.h"
#include "editors/editor.h"
#include "editors/editors.h"
#include "project/project.h"
#include "shell/shell.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditor.h"
#include "zwwidgets/textview.h"
#include "zwwidgets/textline.h"

#include <QFile>

struct DebugFixture
{
    ManagerFixture fixture;
    ravo::Shell *shell = nullptr;
    ravo::NBDebugManager *debug = nullptr;

    // Builds the main window over `python` and waits for its debugger to connect.
    void start(const QString &python)
    {
        fixture.start(python, {}, [this] {
            shell = new ravo::Shell(nullptr, "ravo::Shell");
            return ravo::NBPythonManager::self();
        });
        shell->show();
        debug = ravo::NBDebugManager::self();
        QTRY_COMPARE_WITH_TIMEOUT(fixture.record.running, QList<bool>{true}, 20000);
        fixture.record.clear();
    }

    void tearDown()
    {
        delete shell;
        shell = nullptr;
        fixture.manager = nullptr;
    }

    QString write(const QString &name, const QByteArray &text) { return fixture.write(name, text); }

    // Writes `folder`/demo.pro, a project of the one file main.py, its target, and opens
    // it; false when it did not open.
    bool openProject(const QString &folder)
    {
        const QString file = write(folder + QStringLiteral("/demo.pro"),
                                   "<!DOCTYPE ravoproject>\n<ravoproject>\n    <project version=\"8.0\" name=\"demo\" "
                                   "target=\"/main.py\">\n        <pyfile name=\"main.py\" type=\"file\"/>\n    "
                                   "</project>\n</ravoproject>\n");
        ravo::Project::self()->load(file);
        return ravo::Project::self()->isOpen();
    }

    static ravo::Editor *current() { return ravo::Editors::self()->currentEditor(); }

    // Opens `path` and toggles a breakpoint on each of `lines` (from 0).
    ravo::Editor *open(const QString &path, const QList<int> &lines = {})
    {
        ravo::Editors::self()->open(path);
        ravo::Editor *editor = current();
        for (int line : lines) {
            editor->setCursorPosition(line, 0);
            editor->toggleBreakpoint();
        }
        return editor;
    }

    static ravo::Editor *editorOf(const QString &path)
    {
        const QList<ravo::Editor *> editors = ravo::Editors::self()->editors();
        for (ravo::Editor *editor : editors) {
            if (editor->fileName() == path)
                return editor;
        }
        return nullptr;
    }

    // The lines of `editor` drawn on a background of their own, with that colour.
    static QList<QPair<int, QColor>> markedLines(ravo::Editor *editor)
    {
        QList<QPair<int, QColor>> lines;
        zwwidgets::TextDocument *document = editor->findChild<zwwidgets::TextEditor *>()->document();
        for (int i = 0; i <= document->lastLine(); ++i) {
            if (document->line(i)->backgroundColor().isValid())
                lines.append({i, document->line(i)->backgroundColor()});
        }
        return lines;
    }

    // The lines of `editor` whose marker margin shows a picture.
    static QList<int> markerLines(ravo::Editor *editor)
    {
        QList<int> lines;
        zwwidgets::TextDocument *document = editor->findChild<zwwidgets::TextEditor *>()->document();
        for (int i = 0; i <= document->lastLine(); ++i) {
            if (document->line(i)->indicator())
                lines.append(i);
        }
        return lines;
    }

    // Waits for the stop after a command: the commands are enabled again.
    bool stopped() const
    {
        return QTest::qWaitFor([this] { return debug->isDebugging() && !frameRows().isEmpty()
                                               && ravo::Action::find(QStringLiteral("NBDebug/singleStep"))->isEnabled(); },
                               20000);
    }

    // One edit as the user makes it: "@L,C" puts the cursor on line L (from 0) at
    // column C ("$" for the line's end), "'text'" types the text, "undo" and "redo"
    // are the commands, anything else is a key ("Return", "Shift+Down"). False for a
    // step of none of these forms.
    static bool editStep(ravo::Editor *editor, const QString &step)
    {
        zwwidgets::TextView *view = editor->findChild<zwwidgets::TextEditor *>()->view();
        if (step.startsWith(QLatin1Char('@'))) {
            const QStringList place = step.mid(1).split(QLatin1Char(','));
            const int line = place.at(0).toInt();
            const int column =
                place.at(1) == QLatin1String("$") ? int(editor->textLine(line).size()) : place.at(1).toInt();
            editor->setCursorPosition(line, column);
        } else if (step.startsWith(QLatin1Char('\''))) {
            QTest::keyClicks(view, step.mid(1, step.size() - 2));
        } else if (step == QLatin1String("undo")) {
            editor->undo();
        } else if (step == QLatin1String("redo")) {
            editor->redo();
        } else {
            const QKeySequence sequence = QKeySequence::fromString(step);
            if (sequence.isEmpty())
                return false;
            QTest::keyClick(view, sequence[0].key(), sequence[0].keyboardModifiers());
        }
        return true;
    }

    static int markedLineCount()
    {
        int count = 0;
        const QList<ravo::Editor *> editors = ravo::Editors::self()->editors();
        for (ravo::Editor *editor : editors)
            count += int(markedLines(editor).size());
        return count;
    }

    QStringList frameRows() const
    {
        QStringList rows;
        for (int i = 0; i < debug->frameStack()->count(); ++i)
            rows << debug->frameStack()->item(i)->text();
        return rows;
    }

    static QStringList rows(ravo::NBVariableList *list)
    {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(0) + QLatin1Char('=') + list->topLevelItem(i)->text(1);
        return texts;
    }
};
