#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Opening a file for reading without ever waiting on it. A FIFO without a writer, and
// some devices, hold open() until something happens at the other end: a window that
// opened one would freeze. Only regular files (links to them followed) are opened; the
// type is looked at before the open, and the open itself does not block, for an entry
// replaced by something else in between.
namespace ravo::ReadableFile {

// A descriptor open for reading on the regular file `path`, or -1 with the reason (the
// system's words, or that it is no regular file) in `reason` when given; with `size`,
// the file's size as the open descriptor has it.
int openDescriptor(const QString &path, QString *reason = nullptr, qint64 *size = nullptr);

// The same for a name as the system gave it, which need not be UTF-8.
int openDescriptor(const QByteArray &name, QString *reason = nullptr, qint64 *size = nullptr);

// The same, opened into `file` (which closes the descriptor).
bool open(QFile *file, const QString &path, QString *reason = nullptr);

} // namespace ravo::ReadableFile
