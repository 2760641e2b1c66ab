/*
 * Builds the browser's main form from its designer part, fixes the widths of chosen list columns,
 * sets the logo on a white label, then fills the help list and sizes the widget to at least its
 * minimum hint. languageChange() retranslates the form and rebuilds the help list from helpRows.
 * Each row gets its translated title and picture, its page in column 1 and a two-digit position in
 * column 2.
 */
#include "browser/mainwidget.h"

#include "base/utils.h"
#include "browser/listitem.h"

#include <QHeaderView>
#include <QPixmap>

namespace {

// The texts are only marked for translation here; tr() translates them each time the help list is
// built.
struct HelpRow
{
    const char *title;
    const char *picture;
    // The page's file name, stored in the row's column 1.
    const char *page;
};

// The help list: chapters of the PyQt guide, each named after its page's title, then
// the browser's own pages.
const HelpRow helpRows[] = {
    {QT_TRANSLATE_NOOP("MainWidget", "PyQt :: PyQt6: Python Bindings for Qt"), "zwinfo", QT_TRANSLATE_NOOP("MainWidget", "t1.html")},
    {QT_TRANSLATE_NOOP("MainWidget", "PyQt :: Other PyQt Goodies"), "zwinfo", QT_TRANSLATE_NOOP("MainWidget", "x95.html")},
    {QT_TRANSLATE_NOOP("MainWidget", "PyQt :: Application Deployment"), "zwinfo", QT_TRANSLATE_NOOP("MainWidget", "x145.html")},
    {QT_TRANSLATE_NOOP("MainWidget", "PyQt :: Things to be Aware Of"), "zwinfo", QT_TRANSLATE_NOOP("MainWidget", "x263.html")},
    {QT_TRANSLATE_NOOP("MainWidget", "PyQt :: Signal and Slot Support"), "zwinfo", QT_TRANSLATE_NOOP("MainWidget", "x381.html")},
    {QT_TRANSLATE_NOOP("MainWidget", "PyQt :: Static Member Functions"), "zwinfo", QT_TRANSLATE_NOOP("MainWidget", "x402.html")},
    {QT_TRANSLATE_NOOP("MainWidget", "PyQt :: Enumerated Types"), "zwinfo", QT_TRANSLATE_NOOP("MainWidget", "x409.html")},
    {QT_TRANSLATE_NOOP("MainWidget", "PyQt :: Module Reference Documentation"), "zwinfo", QT_TRANSLATE_NOOP("MainWidget", "x414.html")},
    {QT_TRANSLATE_NOOP("MainWidget", "PyQt :: The Core Modules: QtCore, QtGui and QtWidgets"), "zwinfo", QT_TRANSLATE_NOOP("MainWidget", "x424.html")},
    {QT_TRANSLATE_NOOP("MainWidget", "PyQt :: Canvas Drawing: the Graphics View"), "zwinfo", QT_TRANSLATE_NOOP("MainWidget", "x3455.html")},
    {QT_TRANSLATE_NOOP("MainWidget", "PyQt :: Text Editing Components"), "zwinfo", QT_TRANSLATE_NOOP("MainWidget", "x3540.html")},
    {QT_TRANSLATE_NOOP("MainWidget", "PyQt :: OpenGL"), "zwinfo", QT_TRANSLATE_NOOP("MainWidget", "x3631.html")},
    {QT_TRANSLATE_NOOP("MainWidget", "PyQt :: Networking: the QtNetwork Module"), "zwinfo", QT_TRANSLATE_NOOP("MainWidget", "x3662.html")},
    {QT_TRANSLATE_NOOP("MainWidget", "PyQt :: Small Screens and Touch Input"), "zwinfo", QT_TRANSLATE_NOOP("MainWidget", "x3735.html")},
    {QT_TRANSLATE_NOOP("MainWidget", "PyQt :: Databases: the QtSql Module"), "zwinfo", QT_TRANSLATE_NOOP("MainWidget", "x3835.html")},
    {QT_TRANSLATE_NOOP("MainWidget", "PyQt :: Tables"), "zwinfo", QT_TRANSLATE_NOOP("MainWidget", "x3978.html")},
    {QT_TRANSLATE_NOOP("MainWidget", "PyQt :: XML: the QtXml Module"), "zwinfo", QT_TRANSLATE_NOOP("MainWidget", "x4001.html")},
    {QT_TRANSLATE_NOOP("MainWidget", "Folian :: About"), "zwabout", QT_TRANSLATE_NOOP("MainWidget", "zwabout.html")},
    {QT_TRANSLATE_NOOP("MainWidget", "Folian :: Icons"), "zwicons", QT_TRANSLATE_NOOP("MainWidget", "zwicons.html")},
    {QT_TRANSLATE_NOOP("MainWidget", "Folian :: License"), "zwabout", QT_TRANSLATE_NOOP("MainWidget", "zwlicense.html")},
    {QT_TRANSLATE_NOOP("MainWidget", "Zarnwick :: Support"), "zwinfo", QT_TRANSLATE_NOOP("MainWidget", "zwsupport.html")},
    {QT_TRANSLATE_NOOP("MainWidget", "Zarnwick :: Products"), "zwproducts", QT_TRANSLATE_NOOP("MainWidget", "zwproducts.html")},
    {QT_TRANSLATE_NOOP("MainWidget", "Zarnwick :: Embedded"), "zwembeded", QT_TRANSLATE_NOOP("MainWidget", "zwembeded.html")},
    {QT_TRANSLATE_NOOP("MainWidget", "Zarnwick :: Bug Reports"), "zwbugs", QT_TRANSLATE_NOOP("MainWidget", "zwbugs.html")},
};

// Columns the user may not drag wider or narrower.
void fixColumns(QTreeWidget *view, std::initializer_list<int> columns)
{
    // Fixed mode stops the user and the header from resizing these columns, but setColumnWidth()
    // still changes them.
    for (int column : columns)
        view->header()->setSectionResizeMode(column, QHeaderView::Fixed);
}

} // namespace

MainWidget::MainWidget(QWidget *parent, const char *name, Qt::WindowFlags fl)
    : QWidget(parent, fl)
{
    setupUi(this);
    if (name)
        setObjectName(QString::fromUtf8(name));
    // Members fix two columns and classes three; the index, bookmarks and help list leave column 0
    // to other resizing.
    fixColumns(membersView, {0, 1});
    fixColumns(classesView, {0, 1, 2});
    fixColumns(indexView, {1, 2});
    fixColumns(bookmarksView, {1, 2});
    fixColumns(aboutView, {1, 2});

    QPalette white = logoLabel->palette();
    white.setColor(QPalette::Window, QColor(255, 255, 255));
    logoLabel->setPalette(white);
    logoLabel->setPixmap(*Utils::icon(QStringLiteral("logo")));

    // Called here so the help list exists before the first show; a later language change rebuilds
    // it the same way.
    languageChange();
    // The designed size is raised only where the minimum hint is larger: a hint of 700x500 gives
    // 700x619.
    resize(QSize(685, 619).expandedTo(minimumSizeHint()));
}

void MainWidget::languageChange()
{
    retranslateUi(this);
    // Without clear() each call would append a second copy of the list.
    aboutView->clear();
    int number = 0;
    for (const HelpRow &row : helpRows) {
        auto *item = new ravo::ListItem(aboutView);
        item->setText(0, tr(row.title));
        item->setIcon(0, QIcon(*Utils::icon(QString::fromLatin1(row.picture))));
        // The page name goes through tr() too, so a translation may point a row at another page.
        item->setText(1, tr(row.page));
        // Numbers rows from 1, padded to two digits: the 3rd row gets "03", the 24th "24". Padding
        // keeps "10" after "09" when the list sorts on this column by character code.
        item->setText(2, tr(qPrintable(QString::number(++number).rightJustified(2, QLatin1Char('0')))));
    }
}
