// The general configuration and the widget style.
#include "part/nbpart_p.h"

#include "base/action.h"
#include "base/settings.h"
#include "base/shellinterface.h"
#include "base/startup.h"
#include "part/nbconfigdialog.h"
#include "project/projectsfolder.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QStyleFactory>

namespace ravo {

namespace {
// The toolkit's own style key: in the settings store, outside the key root.
const QString styleKey = QStringLiteral("/qt/style");
} // namespace

void NBPart::configure()
{
    // What another program changed since shows, and stays unless changed here.
    Settings::readAgain();
    NBConfigDialog dialog(ShellInterface::self()->widget());
    dialog.optionsListBox->setCurrentRow(0);
    const QFont shownFont = Startup::applicationFont();
    dialog.setAppFont(shownFont);
    dialog.lineNBProjects->setText(ProjectsFolder::path());
    dialog.linePython->setText(pythonPath());
    dialog.linePyuic->setText(pyuicPath());
    const QStringList shown = {dialog.lineNBProjects->text(), dialog.linePython->text(), dialog.linePyuic->text()};
    if (dialog.exec() != QDialog::Accepted)
        return;

    // Only the fields the user changed: the others keep what the store holds.
    QFont font;
    if (dialog.appFont(&font) && font.toString() != shownFont.toString()) {
        // The main window was given the font of its start as its own, which the
        // application's font does not reach: it takes the new one too.
        QApplication::setFont(font);
        if (QWidget *window = ShellInterface::self() ? ShellInterface::self()->widget() : nullptr)
            window->setFont(font);
        Startup::storeApplicationFont(font);
    }
    if (dialog.lineNBProjects->text() != shown.at(0))
        ProjectsFolder::setPath(dialog.lineNBProjects->text());
    if (dialog.linePython->text() != shown.at(1))
        setPythonPath(dialog.linePython->text());
    if (dialog.linePyuic->text() != shown.at(2))
        setPyuicPath(dialog.linePyuic->text());
    // Written at once over the file as it is now, and read again.
    Settings::readAgain();
}

void NBPart::createStyleMenu()
{
    if (!d->styleMenu) {
        d->styleMenu = new QMenu(tr("Select &style"));
        connect(d->styleMenu, &QMenu::triggered, this, [this](QAction *entry) { setStyle(entry->data().toInt()); });

        d->styleNames = QStyleFactory::keys();
        d->styleNames.sort(Qt::CaseSensitive);

        const QString stored = Settings::self()->value(styleKey).toString();
        if (stored.isEmpty())
            QApplication::setStyle(QStringLiteral("Windows"));
        for (int index = 0; index < d->styleNames.size(); ++index) {
            QAction *entry = d->styleMenu->addAction(d->styleNames.at(index));
            entry->setCheckable(true);
            entry->setData(index);
            if (d->styleNames.at(index) == stored)
                setStyle(index);
        }
    }

    Action *configure = Action::find(QStringLiteral("NBPart/configure"));
    QMenu *menu = configure && !configure->popups.isEmpty() ? configure->popups.last().data() : nullptr;
    if (!menu)
        return;
    const QList<QAction *> entries = menu->actions();
    const int position = int(entries.indexOf(configure));
    menu->insertMenu(entries.value(position + 1), d->styleMenu);
}

void NBPart::setStyle(int index)
{
    const QList<QAction *> entries = d->styleMenu->actions();
    for (QAction *entry : entries) {
        const int entryIndex = entry->data().toInt();
        const bool chosen = entryIndex == index;
        if (chosen) {
            const QString name = d->styleNames.at(entryIndex);
            Settings::self()->setValue(styleKey, name);
            Settings::self()->sync();
            QApplication::setStyle(name);
        }
        entry->setChecked(chosen);
    }
}

} // namespace ravo
