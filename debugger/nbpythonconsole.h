#pragma once

#include <QPlainTextEdit>

namespace ravo {

// The interactive Python console: the "Python console" page of the bottom panel, with
// the dock toggle "bottomDock/pythonConsole".
class NBPythonConsole : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit NBPythonConsole(QWidget *parent, const char *name = nullptr);
    ~NBPythonConsole() override;

    // The console; made with the main window as parent when none exists.
    static NBPythonConsole *self();

public Q_SLOTS:
    void makeVisible();
};

} // namespace ravo
