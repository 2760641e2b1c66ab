#pragma once
// A project written for a test and opened as the IDE's project, the way the part's
// tests make theirs: a project file named after its folder's project, holding the
// given elements, and the project's files beside it.

#include "project/project.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>

namespace NbTest {

// Writes `text` to `file`, making its folders; false when that failed.
inline bool writeFile(const QString &file, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(text) == text.size();
}

// Closes the open project, writes the project file `file` (the project named after the
// file) with `elements` inside its project element and each of `files` (a path below
// the project's folder and its text), and loads it. True when the project is open.
inline bool openProject(const QString &file, const QByteArray &elements,
                        const QList<QPair<QString, QByteArray>> &files = {})
{
    ravo::Project *project = ravo::Project::self();
    // Loading the open project again would first write its document back.
    project->close();
    const QString name = QFileInfo(file).completeBaseName();
    if (!writeFile(file, "<!DOCTYPE ravoproject>\n<ravoproject>\n    <project version=\"8.0\" name=\"" + name.toUtf8()
                             + "\" >\n" + elements + "    </project>\n</ravoproject>"))
        return false;
    const QString folder = QFileInfo(file).absolutePath() + QLatin1Char('/');
    for (const auto &entry : files) {
        if (!writeFile(folder + entry.first, entry.second))
            return false;
    }
    project->load(file);
    return project->isOpen();
}

} // namespace NbTest
