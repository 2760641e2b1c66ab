#pragma once

#include "part/nbpart.h"

#include "editors/editor.h"
#include "part/subclassbase.h"

#include <QDomNode>
#include <QPointer>
#include <QProcess>
#include <QSet>

class HelpBrowserBase;
class QMenu;

namespace ravo {

// Adds a file generated beside a form (the module pyuic writes, a subclass) to the
// project below the form's element, with its real place in "url".
void addBelowForm(const QString &file, const QDomNode &formNode);

// The element of a form found again after a wait: null when the project that held it
// was closed (or another one opened) or the element was removed meanwhile.
QDomNode formElementAgain(const QString &projectFile, const QString &formPath);

// The element of the folder that `node` stands for: the project's or a folder's is its
// own, a file's (a form, a module, a class of its outline) is the folder holding it;
// the project's for none.
QDomNode folderElementOf(const QDomNode &node);

// Where the lines of `before` went in `after` (LineMatch::follow), worked out off the GUI
// thread: a reload moves breakpoints and the cursor by it.
QList<int> followLines(const Editor::LineSource &before, const Editor::LineSource &after);
// The line that `line` became by `moved`, or the place where it stood: the line that the
// first line after it kept became; -1 past the last one kept.
int placeOf(const QList<int> &moved, int line);

// The class of the form's module that Inherit's subclass is to derive from: the module's
// dotted name, the class, and the names the module defines at its top.
struct FormClass
{
    QString module;
    QString superClass;
    QSet<QByteArray> defined;
};

// Asks whether to change the lines of `change` in the subclass file `path`, whose class
// `className` is to derive from `form`'s class; true for "Change".
bool askToRebase(const QString &path, const QString &className, const FormClass &form,
                 const SubclassBase::Change &change);
// Says in the message pane what became of those lines: changed (the class stands on the
// 0-based `line` of the file then), or left as they were.
void sayRebased(const QString &path, const QString &className, const FormClass &form,
                const SubclassBase::Change &change, bool changed, int line);

// Asks whether to write over an existing file; "Cancel", which keeps it, is the
// default answer, so Return never destroys a file. True for "Rewrite".
bool askRewrite(const QString &text);

class NBPart::Private
{
public:
    ~Private();

    // The last pyuic started; its "finished" property tells whether it ended.
    QPointer<QProcess> pyuic;
    // Made on first use with the main window as parent, which keeps it.
    QPointer<HelpBrowserBase> helpWindow;
    QStringList styleNames;
    QMenu *styleMenu = nullptr;
    // The project path of the item whose outline was built last.
    QString outlineFile;
    // The folder of the last form made by New Form.
    QString formFolder;
    // The texts being reloaded, as they were, and their breakpoints then.
    struct Reload
    {
        QPointer<Editor> editor;
        Editor::LineSource before;
        QList<int> breakpoints;
    };
    QList<Reload> reloads;
};

} // namespace ravo
