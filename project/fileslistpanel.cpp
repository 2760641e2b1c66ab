/*
 * Ties the directory line to the one-folder list. The list reports each folder it reads through
 * newDir, and the line takes it. A typed path that names an existing folder goes to the list as
 * the user types, and Return first turns the text into an absolute path. refusedDir holds a folder
 * the list would not enter, so that typing on inside it does not ask again; Return clears it. The
 * line follows the list only once addArgs has made the newDir connection.
 */
#include "project/fileslistpanel.h"

#include "project/filepaths.h"
#include "ui_fileslistpanel.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>

namespace {

using ravo::FilePaths::withSlash;

// A closed folder with an arrow pointing up.
const char *const upFolderXpm[] = {
    "16 16 4 1",
    "  c None",
    ". c #000000",
    "+ c #FFFF99",
    "@ c #CCCC66",
    "                ",
    "       .        ",
    "      ...       ",
    "     .....      ",
    "       .        ",
    "  .... .        ",
    " .++++..        ",
    " .+++++........ ",
    " .+@@@@@@@@@@@. ",
    " .+@@@@@@@@@@@. ",
    " .+@@@@@@@@@@@. ",
    " .+@@@@@@@@@@@. ",
    " .+@@@@@@@@@@@. ",
    " .+@@@@@@@@@@@. ",
    " .............. ",
    "                "};

// An open folder.
const char *const openFolderXpm[] = {
    "16 16 9 1",
    "  c None",
    ". c #000000",
    "+ c #FFFF99",
    "@ c #CCCC66",
    "# c #999933",
    "$ c #FFFFFF",
    "% c #666600",
    "& c #DDDD88",
    "* c #333300",
    "                ",
    "                ",
    "  ....          ",
    " .++++.         ",
    " .+$$$+.......  ",
    " .+&&&&&&&&&@.  ",
    " .+&......... . ",
    " .+&.++++++++@.*",
    " .+.++@@@@@@@%. ",
    " .+.+@@@@@@@@.  ",
    " ..+@@@@@@@@#.  ",
    " ..+@@@@@@@@%.  ",
    " .+@@@@@@@@#.   ",
    " .###########.  ",
    " .............  ",
    "                "};

// Only backslashes become "/"; no separator is added, so the text compares with the list's folder
// exactly as that folder is given.
QString slashes(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

// A typed path as the list takes it.
QString tidy(const QString &text)
{
    // For example, "C:\x//y" becomes "C:/x//y", then "C:/x/y" once the loop has joined the doubled
    // separators, and "C:/x/y/" after withSlash.
    QString dir = slashes(text);
    while (dir.contains(QLatin1String("//")))
        dir.replace(QLatin1String("//"), QLatin1String("/"));
    return withSlash(dir);
}

} // namespace

FilesListPanel::FilesListPanel(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , ui(new Ui::FilesListPanel)
{
    // With no name given, the object is named after the class.
    setObjectName(QString::fromUtf8(name ? name : "FilesListPanel"));
    ui->setupUi(this);
    upButton = ui->upButton;
    TextLabel1 = ui->TextLabel1;
    dirLine = ui->dirLine;
    TextLabel2 = ui->TextLabel2;
    chooseButton = ui->chooseButton;
    filesListView = ui->filesListView;
    dirLine->setFrame(true);
    upButton->setIcon(QPixmap(upFolderXpm));
    chooseButton->setIcon(QPixmap(openFolderXpm));
    // Sets the texts and the up button's tool tip.
    languageChange();
    // Starts at 454 by 487, or larger in either direction if the layout's minimum asks for it.
    resize(QSize(454, 487).expandedTo(minimumSizeHint()));
    connect(upButton, &QPushButton::clicked, this, &FilesListPanel::up);
    connect(chooseButton, &QPushButton::clicked, this, &FilesListPanel::choose);
    connect(dirLine, &QLineEdit::returnPressed, this, &FilesListPanel::dirTextPressed);
    connect(dirLine, &QLineEdit::textChanged, this, &FilesListPanel::dirTextChanged);
}

FilesListPanel::~FilesListPanel()
{
    delete ui;
}

void FilesListPanel::addArgs(QString dir, QStringList filters)
{
    // A second addArgs does not connect newDir twice, which would set the line twice for each
    // folder.
    connect(filesListView, &ravo::FilesListView::newDir, this, &FilesListPanel::newDir, Qt::UniqueConnection);
    // The filters are handed on, but setDir does not use them.
    filesListView->setDir(dir, filters);
}

void FilesListPanel::up()
{
    // For "/a/b/" the list goes to "/a/"; the root stays "/".
    filesListView->setDir(ravo::FilesListView::parentDir(filesListView->dir()));
}

void FilesListPanel::choose()
{
    filesListView->slotChangeDir();
}

// For example, typed text "/home//u" tidies to "/home/u/", which equals the folder "/home/u/", so
// the line is left untouched.
void FilesListPanel::newDir(QString dir)
{
    // Text the user is typing that names this folder already stays as typed, so no
    // separator appears under the cursor.
    if (tidy(dirLine->text()) != slashes(dir))
        dirLine->setText(slashes(dir));
}

void FilesListPanel::dirTextChanged(const QString &text)
{
    const QString dir = tidy(text);
    // The list moves only for a tidied path that differs from its folder, was not refused last and
    // is an existing folder, so "/tm" does nothing until "/tmp" is complete.
    if (dir == filesListView->dir() || dir == refusedDir || !QFileInfo(dir).isDir())
        return;
    filesListView->setDir(dir);
    // A refused setDir leaves dir() as it was, so the path is remembered; a successful one stores
    // exactly the tidied text, and the memory is cleared.
    refusedDir = filesListView->dir() == dir ? QString() : dir;
}

void FilesListPanel::dirTextPressed()
{
    // The raw text is used, so QFileInfo resolves a relative path against the process's current
    // directory.
    const QFileInfo info(dirLine->text());
    if (!info.isDir())
        return;
    // Return asks again for a folder refused while it was typed.
    refusedDir.clear();
    const QString dir = withSlash(info.absoluteFilePath());
    // setText emits textChanged and so reaches dirTextChanged; when the text is already equal no
    // signal comes, so the call is made directly.
    if (dirLine->text() != dir)
        dirLine->setText(dir);
    else
        dirTextChanged(dir);
}

void FilesListPanel::languageChange()
{
    ui->retranslateUi(this);
    upButton->setToolTip(tr("Up one folder"));
}
