#pragma once
// Small helpers the editor tests share.

#include "editors/zweditor.h"
#include "zwwidgets/texteditor.h"

#include <QFile>
#include <QString>

namespace EditorsTest {

// The text of `path` as UTF-8; "<none>" when it cannot be read, so a comparison says why.
inline QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<none>");
}

// The text widget of the library's editor.
inline zwwidgets::TextEditor *widgetOf(ravo::ZWEditor *editor)
{
    return editor->findChild<zwwidgets::TextEditor *>();
}

} // namespace EditorsTest
