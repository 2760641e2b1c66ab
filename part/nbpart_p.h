#pragma once

#include "part/nbpart.h"

#include <QPointer>
#include <QProcess>

class HelpBrowserBase;
class QMenu;

namespace ravo {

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
};

} // namespace ravo
