#pragma once

#include <QObject>

namespace ravo {

// The IDE's search commands in the Search menu and on the Search tool bar; here the
// command that opens search in files.
class SearchManager : public QObject
{
    Q_OBJECT
public:
    explicit SearchManager(QObject *parent, const char *name = nullptr);
    ~SearchManager() override;

    static SearchManager *self();

public Q_SLOTS:
    // Shows the search-in-files dialog, made on first use, and clears the message pane.
    void findInFiles();

private:
    class Private;
    Private *d;
};

} // namespace ravo
