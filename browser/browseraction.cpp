#include "browser/browseraction.h"

#include "browser/shell.h"

#include <QHash>
#include <QMenu>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>

namespace ravo {

namespace {
// Keys are case-sensitive; the newest command under a key is the one found. The
// actions belong to the main window.
QHash<QString, QPointer<BrowserAction>> &registry()
{
    static QHash<QString, QPointer<BrowserAction>> actions;
    return actions;
}
} // namespace

BrowserAction::BrowserAction(const QString &text, const QString &menuText, const QKeySequence &accel,
                             QObject *parent, const char *name)
    : QAction(parent)
{
    setObjectName(QString::fromUtf8(name));
    setText(menuText);
    setIconText(text);
    setToolTip(text);
    setShortcut(accel);
}

BrowserAction *BrowserAction::create(const QString &text, const char *name, const QKeySequence &accel,
                                     QObject *receiver, const char *slot)
{
    static const QRegularExpression mnemonicsAndDots(QStringLiteral("[\\&\\.]"));
    QString plain = text;
    plain.replace(mnemonicsAndDots, QString());
    Shell *window = Shell::self();
    auto *action = new BrowserAction(plain, text, accel, window, name);
    if (QByteArray(slot).contains("bool")) {
        action->setCheckable(true);
        connect(action, SIGNAL(toggled(bool)), receiver, slot);
    } else {
        connect(action, SIGNAL(triggered()), receiver, slot);
    }
    // A shortcut works only while its action sits on a visible widget: the main
    // window is one, whatever bar or menu holds the command.
    if (window)
        window->addAction(action);
    registry().insert(QString::fromUtf8(name), action);
    return action;
}

BrowserAction *BrowserAction::find(const QString &name)
{
    return registry().value(name).data();
}

void BrowserAction::addTo(QToolBar *bar)
{
    bar->addAction(this);
    if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(this)))
        m_toolButton = button;
}

void BrowserAction::addTo(QMenu *menu)
{
    menu->addAction(this);
}

QToolButton *BrowserAction::toolButton() const
{
    return m_toolButton.data();
}

void BrowserAction::showTextLabel()
{
    if (m_toolButton)
        m_toolButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

} // namespace ravo
