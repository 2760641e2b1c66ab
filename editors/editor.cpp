#include "editors/editor.h"

#include "base/readablefile.h"
#include "base/utils.h"

#include <QCloseEvent>
#include <QFile>
#include <QPixmap>

namespace ravo {

class Editor::Private
{
public:
    // Handed to setMarker() by address: it lives exactly as long as the editor.
    QPixmap breakpointPixmap;
    QList<int> breakpointLines;
};

Editor::Editor(QWidget *parent, const char *name)
    : QWidget(parent)
    , d(new Private)
{
    setObjectName(QString::fromUtf8(name));
    d->breakpointPixmap = *Utils::icon(QStringLiteral("16x16_Breakpoint"));
}

Editor::~Editor()
{
    delete d;
}

void Editor::fileMoved(const QString &path, const MovedPath::CopiedVersion *)
{
    setFileName(path);
}

QString Editor::label() const
{
    const QString path = fileName();
    if (path.isEmpty())
        return QStringLiteral("Untitled");
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

void Editor::toggleBreakpoint()
{
    const int line = cursorLine();
    if (d->breakpointLines.contains(line)) {
        d->breakpointLines.removeAll(line);
        clearMarker(line);
    } else {
        d->breakpointLines.append(line);
        setMarker(line, &d->breakpointPixmap);
    }
}

void Editor::setBreakpoint(int line)
{
    if (d->breakpointLines.contains(line))
        return;
    d->breakpointLines.append(line);
    setMarker(line, &d->breakpointPixmap);
}

void Editor::clearBreakpoints()
{
    for (int line : std::as_const(d->breakpointLines))
        clearMarker(line);
    d->breakpointLines.clear();
}

QList<int> Editor::breakpoints() const
{
    return d->breakpointLines;
}

void Editor::followLines(int first, int oldEnd, int newEnd)
{
    const int moved = newEnd - oldEnd;
    QList<int> lines;
    lines.reserve(d->breakpointLines.size());
    // The markers among the new lines take the place in the list of the first breakpoint
    // among the replaced ones, in line order, or come last when none stood there (an
    // undo that gives back the lines it took gives back their markers).
    bool read = false;
    const auto readMarkers = [&] {
        read = true;
        for (int marked = first; marked < newEnd; ++marked) {
            if (marker(marked) == &d->breakpointPixmap)
                lines.append(marked);
        }
    };
    for (int line : std::as_const(d->breakpointLines)) {
        if (line < first)
            lines.append(line);
        else if (line >= oldEnd)
            lines.append(line + moved);
        else if (!read)
            readMarkers();
    }
    if (!read)
        readMarkers();
    d->breakpointLines = lines;
}

void Editor::closeEvent(QCloseEvent *event)
{
    event->ignore();
    emit closing();
}

bool Editor::checkReadable(const QString &path)
{
    // The reason follows the path. A FIFO or a device is never opened: one with no
    // writer would hold the window.
    QString reason;
    QFile file;
    if (ReadableFile::open(&file, path, &reason))
        return true;
    reportUnreadable(path, reason);
    return false;
}

void Editor::reportUnreadable(const QString &path, const QString &reason)
{
    Utils::critical(QStringLiteral("Error"),
                    QStringLiteral("Can not open file\n") + path + QStringLiteral("\n")
                        + (reason.isEmpty() ? QString() : reason + QStringLiteral("\n")),
                    QStringLiteral("Ok"));
}

} // namespace ravo
