/*
 * Builds the about box from its designer form, puts the two program pictures into its labels and
 * sizes the dialog so that its wrapped text fits; languageChange retranslates the form's texts.
 */
#include "part/nbabout.h"

#include "base/utils.h"

#include <QLayout>
#include <QPixmap>

NBAbout::NBAbout(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("NBAbout"));
    setModal(modal);
    setupUi(this);
    textLabel1->setPixmap(*Utils::icon(QStringLiteral("about_left")));
    pixmapLabel2->setPixmap(*Utils::icon(QStringLiteral("about_top")));
    // The dialog first grows to at least its layout's minimum size hint; the next step then adds
    // the height that wrapping needs.
    resize(size().expandedTo(minimumSizeHint()));
    // The minimum size leaves out what wrapped text needs at this width.
    resize(width(), qMax(height(), layout()->totalHeightForWidth(width())));
}

NBAbout::~NBAbout() = default;

void NBAbout::languageChange()
{
    retranslateUi(this);
}
