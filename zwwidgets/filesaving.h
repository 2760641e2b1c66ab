#pragma once

#include <QByteArray>
#include <QString>

namespace zwwidgets {

// Replaces the content of the file at `path` (a symbolic link: its target) by `bytes`,
// so that a failed write never leaves a half-written file and the file keeps what
// makes it the user's: its owner, group and mode, as far as this process may set them.
//
// The new text goes to a temporary file beside it that replaces the file once complete
// (QSaveFile). When the folder does not let us create that temporary file but the file
// itself is writable, the file is rewritten in place: its old content is kept in
// memory and written back when the new text does not fit.
//
// False when the file does not hold `bytes` at the end; it then holds what it held.
bool saveFileBytes(const QString &path, const QByteArray &bytes);

} // namespace zwwidgets
