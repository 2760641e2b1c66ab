// The help pages and the about box.
#include "part/nbpart_p.h"

#include "base/settings.h"
#include "base/shellinterface.h"
#include "part/helpbrowserbase.h"
#include "part/nbabout.h"

#include <QMainWindow>
#include <QUrl>

namespace ravo {

void NBPart::showHelp(const QString &title, const QString &page)
{
    // Made once, on first use, as a child of the shell's widget; later calls reuse the window and
    // only change its title and page.
    if (!d->helpWindow)
        d->helpWindow = new HelpBrowserBase(ShellInterface::self()->widget());
    d->helpWindow->titleLabel->setText(title);
    // The page is a path relative to the data directory, opened as a local file URL.
    d->helpWindow->browser->setSource(QUrl::fromLocalFile(Settings::dataDir() + page));
    d->helpWindow->show();
}

void NBPart::helpSubClassing()
{
    showHelp(tr("Subclassing"), QStringLiteral("docs/NB/subclassing.html"));
}

void NBPart::helpUsingQtDesigner()
{
    showHelp(tr("Using Qt Designer"), QStringLiteral("docs/NB/using_qt_designer.html"));
}

void NBPart::about()
{
    NBAbout dialog(ShellInterface::self()->widget());
    // Modal; the dialog lives on the stack and is destroyed when about() returns.
    dialog.exec();
}

} // namespace ravo
