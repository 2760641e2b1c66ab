#pragma once

#include "part/nbpart.h"

#include <QDomNode>
#include <QPointer>
#include <QProcess>

class HelpBrowserBase;
class QMenu;

namespace ravo {

// Adds a file generated beside a form (the module pyuic writes, a subclass) to the
// project below the form's element, with its real place in "url".
void addBelowForm(const QString &file, const QDomNode &formNode);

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
};

} // namespace ravo
