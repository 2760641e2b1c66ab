#pragma once

#include "base/shownname.h"

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

class QPixmap;
class QWidget;

// Free functions every subsystem uses: named pictures, modal message boxes parented
// on the main window, folder paths and the environment of child processes.
namespace Utils {

// The picture NAME (no extension) from the compiled-in collection. The pixmap stays
// owned by our cache: copy it at once, never delete it or keep the pointer. A missing
// name is reported once on the debug output and answered with an empty pixmap.
QPixmap *icon(const QString &name);

// A box text written in markup (the messages with "&nbsp;" and "<b>"). Every other box
// text is shown as plain text, whatever the names in it look like.
struct RichText
{
    QString html;
};

// `name` with a place to break (U+200B) in each run of it wider than a message box
// always is, at every quarter of that width: the box wraps the name where it would
// clip it, and keeps the words around it in view.
QString breakable(const QString &name);

// `format`, a message in markup, with its %1, %2... replaced by the outside strings
// `names` (paths, names, program output), each shown as it is (ShownName::inRichText)
// and breakable where it is long.
template <typename... Names>
RichText richText(const QString &format, const Names &...names)
{
    if constexpr (sizeof...(names) == 0)
        return {format};
    else
        return {format.arg(ravo::ShownName::inRichText(breakable(names))...)};
}

// More markup after a rich text: a line of FileWriteResult::richText, "<br>"...
inline RichText operator+(RichText text, const QString &html)
{
    text.html += html;
    return text;
}

// Message boxes on the main window. The two-argument boxes show one "OK"
// button. The text forms show a button per non-empty text (an empty first text gives
// "OK") and return the index of the pressed one; `defaultButton` and `escapeButton`
// are indexes, -1 for none. The code form takes QMessageBox::StandardButton codes,
// each optionally or'ed with QMessageBox::Default or QMessageBox::Escape, 0 for no
// button, and returns the code of the pressed one.
int information(const QString &caption, const QString &text);
int information(const QString &caption, const RichText &text);
int information(const QString &caption, const QString &text, const QString &button0Text,
                const QString &button1Text = QString(), const QString &button2Text = QString(),
                int defaultButton = 0, int escapeButton = -1);
int warning(const QString &caption, const QString &text, int button0, int button1, int button2 = 0);
int warning(const QString &caption, const QString &text, const QString &button0Text,
            const QString &button1Text = QString(), const QString &button2Text = QString(),
            int defaultButton = 0, int escapeButton = -1);
int warning(const QString &caption, const RichText &text, const QString &button0Text,
            const QString &button1Text = QString(), const QString &button2Text = QString(),
            int defaultButton = 0, int escapeButton = -1);
int critical(const QString &caption, const RichText &text);
int critical(const QString &caption, const QString &text, const QString &button0Text,
             const QString &button1Text = QString(), const QString &button2Text = QString(),
             int defaultButton = 0, int escapeButton = -1);

// A user's text as a message box quotes it: at most `limit` characters, a longer one
// cut and marked with an ellipsis, so that the box stays within the screen; a word
// wider than widestWordInBox() pixels in the box's font is shortened the same way.
QString quoted(const QString &text, int limit = 80);
int widestWordInBox();

// Everything a message box shows, handed to the modal-answer seam.
struct MessageBoxRequest
{
    enum Kind { Information, Warning, Critical };
    Kind kind = Information;
    QString caption;
    QString text;
    // Qt::RichText for a RichText, Qt::PlainText for every other text.
    Qt::TextFormat textFormat = Qt::PlainText;
    // The text form fills `buttonTexts`, the code form `buttonCodes` (plain
    // StandardButton codes, flags removed); the other list stays empty.
    QStringList buttonTexts;
    QList<int> buttonCodes;
    int defaultButton = -1; // index into the buttons, -1 for none
    int escapeButton = -1;  // index into the buttons, -1 for none
};

// The answer of a box: the index of the pressed button for the text forms, its code
// for the code form, -1 when the box was closed without one.
using MessageBoxHandler = std::function<int(const MessageBoxRequest &)>;

// Replaces the real boxes, so tests answer them without showing anything; an empty
// handler brings the real boxes back.
void setMessageBoxHandler(MessageBoxHandler handler);

// True while a message box waits for its answer (timers still run meanwhile): a
// question of one's own waits for it, so that one question shows at a time.
bool boxShown();

// File dialogs on the main window, answered through the same kind of seam. The open
// dialog picks any number of existing files; the save dialog takes any name and asks
// nothing about existing files itself (its caller does). Both give nothing when
// cancelled; `selectedFilter` receives the filter the name was chosen under.
QStringList getOpenFileNames(const QString &filter, const QString &folder, const QString &caption);
// One existing file; empty when cancelled.
QString getOpenFileName(const QString &filter, const QString &folder, const QString &caption);
QString getSaveFileName(const QString &folder, const QString &filter, const QString &caption,
                        QString *selectedFilter = nullptr);

// Everything a file dialog shows, handed to the seam.
struct FileDialogRequest
{
    enum Kind { OpenFiles, SaveFile, OpenFile };
    Kind kind = OpenFiles;
    QString caption;
    QString folder;
    QString filter; // filters separated by ";;"
};

// The files chosen (none when the dialog was cancelled) and the filter chosen with them.
struct FileDialogAnswer
{
    QStringList files;
    QString selectedFilter;
};

using FileDialogHandler = std::function<FileDialogAnswer(const FileDialogRequest &)>;

// Replaces the real dialogs, as setMessageBoxHandler does the boxes.
void setFileDialogHandler(FileDialogHandler handler);

// Creates every missing folder of `path` (absolute, or relative to the current
// folder); true when every folder of the path exists at the end.
bool mkdirPath(const QString &path);

// Moves and resizes a top-level window to a geometry read from the settings, which are
// input like any other: the size is kept between 100 and the screens' available area,
// and a window that would touch no screen (a position near the ends of int included)
// goes onto the primary screen. `Whole` moves it further, until all of it lies on
// the screen it overlaps most.
enum class Placement { Touching, Whole };
void placeWindow(QWidget *window, int x, int y, int width, int height, Placement placement = Placement::Touching);

// The environment for the Python interpreter, pyuic and the debugger: the process
// environment in its order, "NAME=value" entries, with the IDE's own library folder
// taken out of LD_LIBRARY_PATH (and the variable left out when nothing remains).
QStringList childEnvironment();
// The same, ready for QProcess::setProcessEnvironment.
QProcessEnvironment childProcessEnvironment();

} // namespace Utils
