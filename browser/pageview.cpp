#include "browser/pageview.h"

#include "base/utils.h"

#include <QImage>
#include <QPixmap>

namespace ravo {

namespace {
QString addressOf(const QUrl &url)
{
    if (!url.scheme().isEmpty() && url.scheme() != QLatin1String("file"))
        return url.toString();
    QString address = url.path().section(QLatin1Char('/'), -1);
    if (url.hasFragment())
        address += QLatin1Char('#') + url.fragment();
    return address;
}
} // namespace

PageView::PageView(QWidget *parent)
    : QTextBrowser(parent)
{
    // Links go through activate(), which reports them before the view follows them.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &PageView::activate);
    connect(this, &QTextBrowser::sourceChanged, this, [this](const QUrl &url) {
        ++m_sourceChanges;
        emit addressChanged(addressOf(url));
    });
}

void PageView::registerText(const QString &name, const QString &text)
{
    m_texts.insert(name, text);
}

void PageView::showAddress(const QString &address)
{
    setSource(QUrl(address), QTextDocument::HtmlResource);
}

QString PageView::address() const
{
    return addressOf(source());
}

QString PageView::pageOf(const QString &address)
{
    return address.split(QLatin1Char('#'), Qt::SkipEmptyParts).value(0);
}

QString PageView::anchorOf(const QString &address)
{
    return address.split(QLatin1Char('#'), Qt::SkipEmptyParts).value(1);
}

QVariant PageView::loadResource(int type, const QUrl &name)
{
    // Every answer is a value, empty where nothing is stored: the document reads a
    // resource from the disk when its view gives none.
    const QString file = name.path().section(QLatin1Char('/'), -1);
    if (type == QTextDocument::HtmlResource)
        return m_texts.value(file, QString());
    if (type == QTextDocument::ImageResource) {
        // Pages name pictures of the collection with their extension.
        QString picture = file;
        if (picture.endsWith(QLatin1String(".png")))
            picture.chop(4);
        if (!picture.isEmpty()) {
            const QPixmap pixmap = *Utils::icon(picture);
            if (!pixmap.isNull())
                return pixmap;
        }
        return QImage();
    }
    return QString();
}

void PageView::activate(const QUrl &url)
{
    QUrl target = url;
    if (target.scheme().isEmpty() && target.path().isEmpty())
        target.setPath(pageOf(address()));
    const QString link = addressOf(target);
    const int before = m_sourceChanges;
    emit linkClicked(link);
    if (m_sourceChanges == before)
        showAddress(link);
}

} // namespace ravo
