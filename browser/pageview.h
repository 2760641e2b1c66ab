#pragma once

#include <QHash>
#include <QTextBrowser>

namespace ravo {

// The page view of the documentation browser. It shows only what it was handed: the
// texts registered under page names (never a file), and the pictures of the picture
// collection. A link the user activates is reported by linkClicked() with the target
// as "page#anchor" (resolved against the shown page) or as an absolute address; the
// view then follows it itself unless a new source was set while the signal was handled.
class PageView : public QTextBrowser
{
    Q_OBJECT
public:
    explicit PageView(QWidget *parent = nullptr);

    // Registers `text` as the page `name`, replacing an earlier text of that name.
    void registerText(const QString &name, const QString &text);

    // Shows the address ("page#anchor"), recording it in the history.
    void showAddress(const QString &address);
    // The address shown, "page#anchor".
    QString address() const;

    // Splitting an address at every "#", empty pieces dropped: the page is the first
    // piece, the anchor the second; either may be empty.
    static QString pageOf(const QString &address);
    static QString anchorOf(const QString &address);

    // The registered text of a page, a picture of the collection; an empty value for
    // anything else.
    QVariant loadResource(int type, const QUrl &name) override;

Q_SIGNALS:
    void linkClicked(const QString &address);
    // The shown address changed (from showAddress, a link, the history or home()).
    void addressChanged(const QString &address);

private:
    void activate(const QUrl &url);

    QHash<QString, QString> m_texts;
    int m_sourceChanges = 0;
};

} // namespace ravo
