#pragma once
// A browser main window on a fresh settings store, and the widgets the tests reach by
// object name.

#include "base/settings.h"
#include "base/utils.h"
#include "browser/pageview.h"
#include "browser/shell.h"

#include <QFile>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QLineEdit>
#include <QTreeWidget>
#include <memory>
#include <sys/fsuid.h>
#include <unistd.h>

namespace BrowserTest {

inline QString storeFile()
{
    return ravo::Settings::self()->fileName();
}

// Forgets every stored value, so the next window starts as on a first start.
inline void clearStore()
{
    ravo::Settings::self()->clear();
    ravo::Settings::self()->sync();
    QFile::remove(storeFile());
}

// The browser's keys as they reach the store, read as another program reads it.
inline QVariant stored(const QString &key)
{
    const std::unique_ptr<ravo::SettingsStore> store(ravo::Settings::openStore());
    return store->value(key);
}

template <typename T>
T *child(ravo::Shell *shell, const char *name)
{
    return shell->findChild<T *>(QString::fromLatin1(name));
}

inline ravo::PageView *view(ravo::Shell *shell)
{
    return child<ravo::PageView>(shell, "browser");
}

inline QString caption(ravo::Shell *shell)
{
    return child<QLabel>(shell, "captionLabel")->text();
}

// Activates a link of the shown page as a click on it does.
inline void clickLink(ravo::Shell *shell, const QString &href)
{
    emit view(shell)->anchorClicked(QUrl(href));
}

// While it lives, root works as the user nobody for file access (the file system user
// id of this thread); other users stay themselves.
struct FileUserNobody
{
    FileUserNobody()
    {
        if (geteuid() == 0)
            setfsuid(65534);
    }
    ~FileUserNobody()
    {
        if (geteuid() == 0)
            setfsuid(0);
    }
};

// Answers every message box with its first button and keeps what each showed.
inline void answerBoxes(QList<Utils::MessageBoxRequest> *boxes)
{
    Utils::setMessageBoxHandler([boxes](const Utils::MessageBoxRequest &request) {
        boxes->append(request);
        return 0;
    });
}

inline std::unique_ptr<ravo::Shell> makeShell(bool shown = true)
{
    auto shell = std::make_unique<ravo::Shell>(nullptr, "doc::Marlith");
    if (shown)
        shell->show();
    return shell;
}

} // namespace BrowserTest
