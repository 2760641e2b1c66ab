#pragma once

#include <QString>

namespace ravo {

// The question before the IDE deletes a file or a link (the file explorer's Delete, the
// project tree's "Delete the file"): it names the entry and says when an editor shows
// it, and whether that editor holds changes not saved, which it keeps. `more` adds
// lines before the end. True for "Yes".
bool askToDelete(const QString &path, const QString &more = QString());

} // namespace ravo
