#pragma once

#include "editors/editorfactory.h"
#include "editors/editors.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

class QMdiArea;
class QMenu;

namespace ravo {

class Editors::Private
{
public:
    std::vector<std::unique_ptr<EditorFactory>> factories;
    EditorFactory *currentFactory = nullptr;
    QList<Editor *> editorList;
    // The file each titled editor reads, through every symbolic link, as its name was
    // set: a file opened again by another path finds its editor.
    QHash<const Editor *, QString> realPaths;
    Editor *current = nullptr;
    // The editor whose fileLoaded() is being relayed.
    Editor *loaded = nullptr;
    QPointer<QMenu> editorsPopup;
    QString lastDir;
    // The files chosen in File > Open that are not open yet, and the next slice's turn.
    QStringList chosen;
    QTimer nextSlice;
    QMdiArea *workspace = nullptr;
    // Set while editors are taken out of the workspace: its activations then name
    // windows that are going and must not reach setCurrentEditor().
    bool deleting = false;
    // Set while the first editor is maximised: the workspace activates it then, which
    // must not take the place of the current editor.
    bool maximizing = false;
};

} // namespace ravo
