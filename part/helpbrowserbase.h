#pragma once

#include "ui_helpbrowserbase.h"

#include <QDialog>

// The help window: a title and a rich-text browser showing one installed help page.
// The integration part keeps one and shows it again for every help command, at its
// last size and position.
class HelpBrowserBase : public QDialog, public Ui::HelpBrowserBase
{
    Q_OBJECT
public:
    explicit HelpBrowserBase(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                             Qt::WindowFlags flags = {});
    ~HelpBrowserBase() override;

    void setVisible(bool visible) override;

protected Q_SLOTS:
    virtual void languageChange();

private:
    // Where the window was when it was last hidden; invalid before.
    QRect m_lastGeometry;
};
