#pragma once

#include "browser/shell.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class MainWidget;
class QMenu;
class QTimer;
class QToolButton;
class SearchDialog;

namespace ravo {

class SettingsStore;

// The lines of a list document of the document table; none when the table lacks it.
QStringList embeddedListLines(const char *name);

// The main window's record. The widgets are the form's; the settings object is the
// window's own, used with the browser's keys as they stand (no key root).
class Shell::Private
{
public:
    MainWidget *form = nullptr;
    QTimer *layoutTimer = nullptr;
    QString lastSource;
    QString lastPage;
    SettingsStore *settings = nullptr;
    // The page font as the window showed it first: only a font the user chose is
    // written back, over one another browser may have stored meanwhile.
    QString shownPageFont;
    QMenu *bookmarkMenu = nullptr;
    bool anchorRequest = false;
    QHash<QString, int> scrollMemory;
    // The style-sheet rule giving "pre", "code" and "tt" the fixed-pitch family.
    QString fixedFamilyRule;

    // Search in page: the dialog, made on first use, and where the next search starts.
    SearchDialog *searchDialog = nullptr;
    int searchParagraph = 0;
    int searchIndex = 0;

    // The tool buttons that show a text beside their icon where the bar has room, and
    // the bar width they were last fitted to.
    QList<QToolButton *> labelledButtons;
    int fittedWidth = -1;

    // The left panel is shown at every start.
    bool panelShown = true;
};

} // namespace ravo
