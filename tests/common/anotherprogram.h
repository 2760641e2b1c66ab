#pragma once
// Another program's change of a file the IDE is writing: a line appended, the file cut
// short, or a new file renamed over it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>

namespace NbTest {

// Changes the file at `path` as `how` says ("append", "truncate", "rename"); what the
// file holds then.
inline QByteArray changeAsAnotherProgram(const QString &path, const QString &how)
{
    bool done = false;
    if (how == QLatin1String("append")) {
        QFile file(path);
        done = file.open(QIODevice::Append) && file.write("OUTSIDE APPEND\n") > 0;
    } else if (how == QLatin1String("truncate")) {
        done = QFile(path).resize(3);
    } else {
        QFile other(QFileInfo(path).dir().filePath(QStringLiteral("other.tmp")));
        done = other.open(QIODevice::WriteOnly) && other.write("OUTSIDE RENAME\n") > 0 && other.flush()
            && std::rename(QFile::encodeName(other.fileName()).constData(), QFile::encodeName(path).constData()) == 0;
    }
    QFile file(path);
    if (!done || !file.open(QIODevice::ReadOnly))
        qFatal("cannot change the file as another program");
    return file.readAll();
}

} // namespace NbTest
