#pragma once
// Stand-ins for the programs the integration part starts: shell scripts that append a
// record of each run (folder, arguments, LD_LIBRARY_PATH) to the file named by
// $NB_RECORD and then do what the test asks.

#include "tests/common/testmain.h"
#include "tests/project/openproject.h"

#include "base/messageitem.h"
#include "base/messageoutput.h"
#include "part/childpipes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace PartTest {

// Writes `text` to `file`, making its folders.
inline void writeFile(const QString &file, const QByteArray &text)
{
    QVERIFY2(NbTest::writeFile(file, text), qPrintable(file));
}

// The bytes of `file`; "<missing>" when it cannot be read, so a comparison says why.
inline QByteArray readFile(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
}

inline void writeScript(const QString &path, const QString &tail = QString())
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // One write per run, so runs going at once do not mix their records.
    file.write("#!/bin/sh\n"
               "r=\"run\ncwd=$PWD\"; for a in \"$@\"; do r=\"$r\narg=$a\"; done\n"
               "printf '%s\\nld=%s\\n' \"$r\" \"${LD_LIBRARY_PATH-unset}\" >> \"$NB_RECORD\"\n");
    file.write(tail.toUtf8());
    file.close();
    QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser));
}

// The runs recorded in `path`, each as its lines after "run".
inline QList<QStringList> records(const QString &path)
{
    QFile file(path);
    QList<QStringList> runs;
    if (!file.open(QIODevice::ReadOnly))
        return runs;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (line == QLatin1String("run"))
            runs.append(QStringList());
        else if (!runs.isEmpty())
            runs.last().append(line);
    }
    // The interpreter behind the console shares the interpreter path and starts when it
    // likes; only the part's own runs count here.
    runs.erase(std::remove_if(runs.begin(), runs.end(),
                              [](const QStringList &run) {
                                  return std::any_of(run.cbegin(), run.cend(), [](const QString &line) {
                                      return line.endsWith(QLatin1String("/NBDebugger.py"));
                                  });
                              }),
               runs.end());
    return runs;
}

// Waits for every child process of `part` and lets their last output through: it comes
// through pipes of the part's own, read until every writer has closed them.
inline void waitForChildren(QObject *part)
{
    const QList<QProcess *> children = part->findChildren<QProcess *>();
    QList<QPointer<ravo::ChildPipes>> pipes;
    for (QProcess *child : children) {
        if (child->state() != QProcess::NotRunning)
            QVERIFY(child->waitForFinished(20000));
        pipes.append(ravo::ChildPipes::of(child));
    }
    for (const QPointer<ravo::ChildPipes> &read : std::as_const(pipes))
        QTRY_VERIFY_WITH_TIMEOUT(!read || read->atEnd(), 20000);
}

// The raw lines of the message pane, colour markup included.
inline QStringList paneLines()
{
    QStringList lines;
    ravo::MessageOutput *pane = ravo::MessageOutput::self();
    for (int row = 0; row < pane->count(); ++row)
        lines.append(pane->item(row)->data(ravo::MessageItem::RawTextRole).toString());
    return lines;
}

// Whether the pane says that `program` could not start, giving a reason.
inline bool saysFailedStart(const QString &program)
{
    ravo::MessageOutput *pane = ravo::MessageOutput::self();
    const QString start = QStringLiteral("Can't run '") + program + QStringLiteral("': ");
    for (int row = 0; row < pane->count(); ++row) {
        const QString shown = pane->item(row)->text();
        if (shown.startsWith(start) && shown.size() > start.size())
            return true;
    }
    return false;
}

// The pane's lines as "colour text": the last colour tag of the line and its text
// without tags, so the test does not depend on how the output was cut into blocks.
inline QStringList colouredLines()
{
    static const QRegularExpression tag(QStringLiteral("#color\\{([^}]*)\\}"));
    QStringList lines;
    for (const QString &raw : paneLines()) {
        QString colour;
        for (const QRegularExpressionMatch &match : tag.globalMatch(raw))
            colour = match.captured(1);
        lines.append(colour + QLatin1Char(' ') + QString(raw).remove(tag));
    }
    return lines;
}

} // namespace PartTest
