// Page loading, links and the history of the browser's main window.
#include "browser/shell.h"

#include "base/utils.h"
#include "browser/embeddedfile.h"
#include "browser/mainwidget.h"
#include "browser/pageview.h"
#include "browser/shell_p.h"

#include <QProcess>
#include <QScrollBar>

namespace ravo {

namespace {
// The addresses handed to an outside web browser; nothing else leaves the program.
bool isOutsideAddress(const QString &address)
{
    for (const char *scheme : {"http:", "https:", "mailto:"}) {
        if (address.startsWith(QLatin1String(scheme)))
            return true;
    }
    return false;
}
} // namespace

void Shell::load(const QString &address)
{
    PageView *view = d->form->browser;
    const QString page = PageView::pageOf(address);
    const QString anchor = PageView::anchorOf(address);
    int size = 0;
    const unsigned char *data = findEmbeddedData(page.toLatin1().constData(), size);

    if (!anchor.isEmpty() && page == d->lastPage) {
        // Within the page shown: a link is followed by the view itself; a list row
        // asks for the anchor.
        d->lastSource = address;
        if (d->anchorRequest) {
            d->anchorRequest = false;
            view->scrollToAnchor(anchor);
        }
        return;
    }
    if (!data && isOutsideAddress(address)) {
        // Keeps the view on the page shown, so it does not follow the link itself.
        view->showAddress(d->lastPage);
        startOutsideBrowser(address);
        return;
    }

    const QByteArray text = data ? qUncompress(data, size) : QByteArray();
    view->registerText(page, QString::fromLatin1(text));
    view->showAddress(address);
    if (!anchor.isEmpty())
        view->scrollToAnchor(anchor);
    d->lastSource = address;
    d->lastPage = page;
}

void Shell::startOutsideBrowser(const QString &address)
{
    const QProcessEnvironment environment = Utils::childProcessEnvironment();
    // The desktop's opener first: it knows the user's web browser.
    for (const char *program : {"xdg-open", "konqueror", "netscape", "mozilla", "opera"}) {
        // Detached, so the web browser outlives this program; the address is its one
        // argument and no shell sees it.
        QProcess process;
        process.setProgram(QString::fromLatin1(program));
        process.setArguments({address});
        process.setProcessEnvironment(environment);
        process.setStandardInputFile(QProcess::nullDevice());
        if (process.startDetached())
            return;
    }
    Utils::warning(QStringLiteral("Folian"), tr("Failed to execute a browser."), QString());
}

void Shell::linkLoad(const QString &address)
{
    if (!d->lastPage.isEmpty())
        d->scrollMemory.insert(d->lastPage, d->form->browser->verticalScrollBar()->value());
    load(address);
}

void Shell::sourceChanged(const QString &address)
{
    d->form->captionLabel->setText(d->form->browser->documentTitle());
    d->lastSource = address;
    d->lastPage = PageView::pageOf(address);
}

namespace {
void restoreScroll(PageView *view, const QHash<QString, int> &memory)
{
    const auto found = memory.constFind(PageView::pageOf(view->address()));
    if (found != memory.constEnd())
        view->verticalScrollBar()->setValue(*found);
}
} // namespace

void Shell::forward()
{
    d->form->browser->forward();
    restoreScroll(d->form->browser, d->scrollMemory);
}

void Shell::backward()
{
    d->form->browser->backward();
    restoreScroll(d->form->browser, d->scrollMemory);
}

} // namespace ravo
