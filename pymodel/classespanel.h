#pragma once

#include <QWidget>

namespace ravo {

// The "Classes" page of the left panel, with the dock toggle "leftDock/classes".
class ClassesPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ClassesPanel(QWidget *parent, const char *name = nullptr);
    ~ClassesPanel() override;

    // The panel made by the main window.
    static ClassesPanel *self();

public Q_SLOTS:
    void makeVisible();
};

} // namespace ravo
