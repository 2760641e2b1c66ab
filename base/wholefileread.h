#pragma once

#include "base/fileversion.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

// Reading a file whole while another program may write it. A file appended to,
// truncated, rewritten or replaced during the read gives bytes that are no version
// of it at all (a prefix cut mid-line, old bytes followed by new ones); such a read is
// told by the file's size, time and identity before and after it, and read again. A
// file that never holds still for a whole read is not read at all.
namespace ravo {

struct WholeFileRead
{
    QByteArray bytes;
    // The version the bytes are the whole of.
    FileVersion version;
    // Why the file could not be opened or read.
    QString error;
};

// Reads the regular file `path` whole (opened as ReadableFile opens it). A read that
// ends short of the size the file had when it began, or after which the open file or
// the name shows another size, time or identity, is done again, a few times at most.
// False, with `error` set and no bytes, when the file cannot be opened or read, or
// changed during every read tried.
bool readWholeFile(const QString &path, WholeFileRead *read);

// A check of a file's bytes as they are read: each piece in turn, with where it starts
// in the file (0: the start of a new read of the whole, after the file changed during
// the last); false refuses the file, and the read stops there.
using PieceCheck = std::function<bool(QByteArrayView piece, qint64 from)>;

// readWholeFile(), the bytes handed to `check` as they come: false, with `error` empty
// and no bytes, when it refused them (and the file held still meanwhile), so that a file
// refused early is neither read nor held whole.
bool readWholeFile(const QString &path, WholeFileRead *read, const PieceCheck &check);

// A seam for tests: the hook is called on the reading thread after each piece of a
// read, with the bytes read so far, and may change the file before the read goes on.
namespace FileReadPause {
using Hook = std::function<void(qint64 bytesRead)>;
void setHook(Hook hook);
} // namespace FileReadPause

} // namespace ravo
