#pragma once
// A main window with its project and a temporary folder, made anew for every test,
// with the message boxes and file dialogs answered from `modal`.

#include "tests/common/testmain.h"
#include "tests/editors/modalanswers.h"

#include "project/domlistview.h"
#include "project/project.h"
#include "base/settings.h"
#include "shell/shell.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

struct ProjectFixture
{
    ravo::Shell *shell = nullptr;
    ravo::Project *project = nullptr;
    QTemporaryDir *dir = nullptr;
    ModalAnswers modal;

    void setUpOnce() { modal.install(); }

    void setUp()
    {
        modal.clear();
        dir = new QTemporaryDir;
        shell = new ravo::Shell(nullptr, "ravo::Shell");
        project = ravo::Project::self();
        // The tests look at the request; no form designer is started.
        QObject::disconnect(project, &ravo::Project::runDesignerRequested, nullptr, nullptr);
    }

    void tearDown()
    {
        delete shell;
        delete dir;
        ravo::Settings::self()->clear();
        ravo::Settings::flush();
    }

    QString path(const QString &relative) const { return dir->filePath(relative); }

    // Writes `text` to the file `relative` below the temporary folder, making folders.
    QString write(const QString &relative, const QByteArray &text) const
    {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
            qFatal("cannot write the fixture %s", qPrintable(file));
        return file;
    }

    static QByteArray read(const QString &file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    // Writes a project file holding `body` inside its project element and loads it.
    QString loadProject(const QByteArray &body, const QString &relative = QStringLiteral("p/p.pro"))
    {
        const QString file = write(relative, "<!DOCTYPE ravoproject>\n<ravoproject>\n<project version=\"8.0\" name=\"p\">"
                                                 + body + "</project>\n</ravoproject>\n");
        project->load(file);
        return file;
    }

    QString boxTexts() const
    {
        QStringList texts;
        for (const auto &box : modal.boxes)
            texts.append(box.caption + QLatin1Char('|') + box.text);
        return texts.join(QLatin1Char('\n'));
    }
};
