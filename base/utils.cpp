/*
 * Helpers shared by the program's windows: pictures from the compiled collection kept in one
 * cache, message boxes and file dialogs, names shortened or made breakable for those boxes, a
 * child process's environment, and a window's stored place checked against the screens. Every box
 * goes through ask() and every file dialog through askFile(). Each uses the handler set with
 * setMessageBoxHandler() or setFileDialogHandler() when that handler holds one, and the real
 * dialog otherwise. ask() counts the boxes waiting, which boxShown() reports, and askFile() drops
 * each picked path that SystemName::checkedPick() refuses.
 */
#include "base/utils.h"

#include "base/installpaths.h"
#include "base/mainwindowhook.h"
#include "base/pathgate.h"
#include "base/systemname.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <QWidget>

#include <algorithm>
#include <unistd.h> // environ
#include <unordered_map>

// The picture collection is compiled apart; referring to its initialiser links it
// into every program that asks for a picture.
static void initPictures()
{
    // A flag of its own, so the collection is registered once even when pixmapCache() builds a
    // cache again after the post routine deleted the first.
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(pictures);
        done = true;
    }
}

namespace Utils {

namespace {

// Node-based, so a pixmap keeps its address while others are added. It goes with the
// application object, before the toolkit's pixmap machinery does.
using PixmapCache = std::unordered_map<QString, QPixmap>;

PixmapCache *pixmapCache()
{
    // Made on first use. The post routine deletes it when the application object goes and clears
    // the pointer, so a later call builds a new, empty cache rather than using a freed one.
    static PixmapCache *cache = nullptr;
    if (!cache) {
        initPictures();
        cache = new PixmapCache;
        qAddPostRoutine([] {
            delete cache;
            cache = nullptr;
        });
    }
    return cache;
}

MessageBoxHandler &messageBoxHandler()
{
    // Empty until setMessageBoxHandler(); ask() shows the real box whenever this tests false.
    static MessageBoxHandler handler;
    return handler;
}

FileDialogHandler &fileDialogHandler()
{
    // The same for file dialogs: askFile() shows the real dialog whenever this tests false.
    static FileDialogHandler handler;
    return handler;
}

QMessageBox::Icon boxIcon(MessageBoxRequest::Kind kind)
{
    switch (kind) {
    case MessageBoxRequest::Warning:
        return QMessageBox::Warning;
    case MessageBoxRequest::Critical:
        return QMessageBox::Critical;
    case MessageBoxRequest::Information:
        // Information leaves the switch for the shared return, which also answers any value that
        // no case names.
        break;
    }
    return QMessageBox::Information;
}

// The real box: buttons in order, default and escape by index; the answer is the
// pressed button's index, or its code for the code form.
int showMessageBox(const MessageBoxRequest &request)
{
    QMessageBox box(boxIcon(request.kind), request.caption, QString(), QMessageBox::NoButton,
                    ravo::mainWindowInstance());
    // Left to itself the box takes a text whose first line looks like markup for rich
    // text: a name holding "<b>" would show in bold.
    box.setTextFormat(request.textFormat);
    box.setText(request.text);
    // One list for both forms: text buttons first, then standard buttons, so defaultButton and
    // escapeButton are indexes into it.
    QList<QAbstractButton *> buttons;
    for (const QString &text : request.buttonTexts)
        buttons.append(box.addButton(text, QMessageBox::AcceptRole));
    for (int code : request.buttonCodes)
        buttons.append(box.addButton(QMessageBox::StandardButton(code)));
    // An index outside the list, -1 included, leaves the box its own default or escape button.
    if (request.defaultButton >= 0 && request.defaultButton < buttons.size())
        box.setDefaultButton(qobject_cast<QPushButton *>(buttons.at(request.defaultButton)));
    if (request.escapeButton >= 0 && request.escapeButton < buttons.size())
        box.setEscapeButton(buttons.at(request.escapeButton));
    box.exec();
    // indexOf() gives -1 when the box closes with no listed button pressed, and that -1 is
    // returned in either form.
    const int index = int(buttons.indexOf(box.clickedButton()));
    if (index < 0 || request.buttonCodes.isEmpty())
        return index;
    // Code form: the index picks the code. For example, codes {Yes, No} with No pressed give index
    // 1 and return QMessageBox::No.
    return request.buttonCodes.at(index);
}

// The boxes waiting for their answers.
int &boxesShown()
{
    static int shown = 0;
    return shown;
}

int ask(const MessageBoxRequest &request)
{
    // Raised for as long as the box waits for its answer, from the handler or the user, and put
    // back when ask() returns, so nested boxes each count.
    const QScopedValueRollback<int> shown(boxesShown(), boxesShown() + 1);
    const MessageBoxHandler &handler = messageBoxHandler();
    return handler ? handler(request) : showMessageBox(request);
}

// Precondition: `texts` holds at least one entry, since constFirst() is read. Empty texts are
// dropped, and an empty first text puts "OK" in front. For example, {"", "", ""} gives ["OK"],
// while {"Save", "", "Cancel"} gives ["Save", "Cancel"], so the index of a text after an empty one
// moves down by one.
int textBox(MessageBoxRequest::Kind kind, const QString &caption, const QString &text, Qt::TextFormat format,
            const QStringList &texts, int defaultButton, int escapeButton)
{
    MessageBoxRequest request;
    request.kind = kind;
    request.caption = caption;
    request.text = text;
    request.textFormat = format;
    for (const QString &buttonText : texts) {
        if (!buttonText.isEmpty())
            request.buttonTexts.append(buttonText);
    }
    if (texts.constFirst().isEmpty())
        request.buttonTexts.prepend(QMessageBox::tr("OK"));
    request.defaultButton = defaultButton;
    request.escapeButton = escapeButton;
    return ask(request);
}

// The real dialog. The save dialog leaves the question about an existing file to its
// caller, who may still change the name.
FileDialogAnswer showFileDialog(const FileDialogRequest &request)
{
    QFileDialog dialog(ravo::mainWindowInstance(), request.caption, request.folder, request.filter);
    if (request.kind == FileDialogRequest::OpenFiles) {
        dialog.setFileMode(QFileDialog::ExistingFiles);
    } else if (request.kind == FileDialogRequest::OpenFile) {
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    FileDialogAnswer answer;
    // A cancelled dialog leaves both files and selectedFilter empty.
    if (dialog.exec() == QDialog::Accepted) {
        answer.files = dialog.selectedFiles();
        answer.selectedFilter = dialog.selectedNameFilter();
    }
    return answer;
}

FileDialogAnswer askFile(const FileDialogRequest &request)
{
    const FileDialogHandler &handler = fileDialogHandler();
    FileDialogAnswer answer = handler ? handler(request) : showFileDialog(request);
    // The dialog lists a name that is no UTF-8 under its look-alike's path.
    answer.files.removeIf([](const QString &file) { return !ravo::SystemName::checkedPick(file); });
    return answer;
}

} // namespace

// Each name is loaded once. A picture that fails to load stays in the cache as a null pixmap, so
// its absence is logged the first time only and later calls return that same pixmap.
QPixmap *icon(const QString &name)
{
    PixmapCache *cache = pixmapCache();
    auto found = cache->find(name);
    if (found != cache->end())
        return &found->second;
    QPixmap &pixmap = (*cache)[name];
    const QString file = name + QStringLiteral(".png");
    if (!pixmap.load(QStringLiteral(":/pictures/") + file))
        qDebug().noquote() << QStringLiteral("Utils::icon: ") + file + QStringLiteral(" not found");
    return &pixmap;
}

// Keeps at most `limit` characters, the last being an ellipsis: "abcdefgh" with limit 5 gives
// "abcd…". A cut falling after a high surrogate drops that too, giving one character fewer. The
// words of the result are then shortened to the box's width.
QString quoted(const QString &text, int limit)
{
    QString shown = text;
    if (shown.size() > limit) {
        int cut = limit - 1;
        // Never half a surrogate pair.
        if (cut > 0 && shown.at(cut - 1).isHighSurrogate())
            --cut;
        shown = shown.left(cut) + QChar(0x2026);
    }
    // A message box breaks its text at blanks only and clips a longer run of letters
    // mid-letter at its edge; each such run is shortened with an ellipsis to the width
    // the box always has room for.
    const QFontMetrics metrics(QApplication::font("QMessageBox"));
    const int widest = widestWordInBox();
    // After a replacement, `end` is set to the end of the elided word, so the walk goes on after
    // it in the changed text.
    for (qsizetype start = 0; start < shown.size();) {
        while (start < shown.size() && shown.at(start).isSpace())
            ++start;
        qsizetype end = start;
        while (end < shown.size() && !shown.at(end).isSpace())
            ++end;
        const QString word = shown.mid(start, end - start);
        if (metrics.horizontalAdvance(word) > widest) {
            const QString elided = metrics.elidedText(word, Qt::ElideRight, widest);
            shown.replace(start, end - start, elided);
            end = start + elided.size();
        }
        start = end;
    }
    return shown;
}

// A name that fits the box's width comes back as it is. Otherwise blanks are kept, and each run of
// non-space characters wider than the box gets a zero width space after every piece reaching a
// quarter of that width, where the box may wrap it. For example, with widest 400 a break follows
// the grapheme that brings the piece to 100 pixels or more.
QString breakable(const QString &name)
{
    const QFontMetrics metrics(QApplication::font("QMessageBox"));
    const int widest = widestWordInBox();
    if (metrics.horizontalAdvance(name) <= widest)
        return name;
    QString shown;
    for (qsizetype i = 0; i < name.size();) {
        if (name.at(i).isSpace()) {
            shown += name.at(i++);
            continue;
        }
        qsizetype end = i;
        while (end < name.size() && !name.at(end).isSpace())
            ++end;
        const QString run = name.mid(i, end - i);
        i = end;
        if (metrics.horizontalAdvance(run) <= widest) {
            shown += run;
            continue;
        }
        // In whole characters as the user sees them: a letter with its marks, a pair.
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, run);
        int piece = 0;
        // toNextBoundary() gives -1 once past the end, which is not greater than `from`, so the
        // loop stops.
        for (qsizetype from = 0, to = characters.toNextBoundary(); to > from; from = to, to = characters.toNextBoundary()) {
            const QString character = run.mid(from, to - from);
            shown += character;
            piece += metrics.horizontalAdvance(character);
            // No break after the run's last character: the blank or the end that follows already
            // allows one.
            if (piece >= widest / 4 && to < run.size()) {
                shown += QChar(0x200B);
                piece = 0;
            }
        }
    }
    return shown;
}

int widestWordInBox()
{
    // Half the screen and at most 500 pixels: a message box's width before it wraps,
    // which leaves room for its icon below its widest limit on any screen.
    const QScreen *screen = QGuiApplication::primaryScreen();
    // For example, a screen 1920 pixels wide gives min(960, 500) = 500, and one 800 wide gives
    // 400; with no primary screen the result is 400.
    return screen ? qMin(screen->availableGeometry().width() / 2, 500) : 400;
}

int information(const QString &caption, const QString &text)
{
    // One empty text yields a single OK button, default index 0, and escape -1, which leaves the
    // box its own escape button.
    return textBox(MessageBoxRequest::Information, caption, text, Qt::PlainText, {QString()}, 0, -1);
}

int information(const QString &caption, const RichText &text)
{
    return textBox(MessageBoxRequest::Information, caption, text.html, Qt::RichText, {QString()}, 0, -1);
}

int information(const QString &caption, const QString &text, const QString &button0Text,
                const QString &button1Text, const QString &button2Text, int defaultButton, int escapeButton)
{
    return textBox(MessageBoxRequest::Information, caption, text, Qt::PlainText,
                   {button0Text, button1Text, button2Text}, defaultButton, escapeButton);
}

// Old style codes: a standard button with the Default and Escape flags or'd in. NoButton slots are
// skipped, and each flag records the index its button gets among those kept. For example, (Yes |
// Default, No | Escape, 0) gives codes {Yes, No}, default 0 and escape 1; the answer is the code
// of the button pressed, or -1.
int warning(const QString &caption, const QString &text, int button0, int button1, int button2)
{
    MessageBoxRequest request;
    request.kind = MessageBoxRequest::Warning;
    request.caption = caption;
    request.text = text;
    for (int code : {button0, button1, button2}) {
        const int plain = code & QMessageBox::ButtonMask;
        if (plain == QMessageBox::NoButton)
            continue;
        if (code & QMessageBox::Default)
            request.defaultButton = int(request.buttonCodes.size());
        if (code & QMessageBox::Escape)
            request.escapeButton = int(request.buttonCodes.size());
        request.buttonCodes.append(plain);
    }
    return ask(request);
}

int warning(const QString &caption, const QString &text, const QString &button0Text,
            const QString &button1Text, const QString &button2Text, int defaultButton, int escapeButton)
{
    return textBox(MessageBoxRequest::Warning, caption, text, Qt::PlainText, {button0Text, button1Text, button2Text},
                   defaultButton, escapeButton);
}

int warning(const QString &caption, const RichText &text, const QString &button0Text,
            const QString &button1Text, const QString &button2Text, int defaultButton, int escapeButton)
{
    return textBox(MessageBoxRequest::Warning, caption, text.html, Qt::RichText,
                   {button0Text, button1Text, button2Text}, defaultButton, escapeButton);
}

int critical(const QString &caption, const RichText &text)
{
    return textBox(MessageBoxRequest::Critical, caption, text.html, Qt::RichText, {QString()}, 0, -1);
}

int critical(const QString &caption, const QString &text, const QString &button0Text,
             const QString &button1Text, const QString &button2Text, int defaultButton, int escapeButton)
{
    return textBox(MessageBoxRequest::Critical, caption, text, Qt::PlainText, {button0Text, button1Text, button2Text},
                   defaultButton, escapeButton);
}

void setMessageBoxHandler(MessageBoxHandler handler)
{
    messageBoxHandler() = std::move(handler);
}

bool boxShown()
{
    // True while any ask() waits, nested ones included.
    return boxesShown() > 0;
}

QStringList getOpenFileNames(const QString &filter, const QString &folder, const QString &caption)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::OpenFiles;
    request.caption = caption;
    request.folder = folder;
    request.filter = filter;
    return askFile(request).files;
}

QString getOpenFileName(const QString &filter, const QString &folder, const QString &caption)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::OpenFile;
    request.caption = caption;
    request.folder = folder;
    request.filter = filter;
    // The first path picked, or empty on a cancel or a refusal.
    return askFile(request).files.value(0);
}

QString getSaveFileName(const QString &folder, const QString &filter, const QString &caption,
                        QString *selectedFilter)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::SaveFile;
    request.caption = caption;
    request.folder = folder;
    request.filter = filter;
    const FileDialogAnswer answer = askFile(request);
    const QString name = answer.files.value(0);
    // The filter is passed on only together with a name, so a cancel or a refusal clears it.
    if (selectedFilter)
        *selectedFilter = name.isEmpty() ? QString() : answer.selectedFilter;
    return name;
}

void setFileDialogHandler(FileDialogHandler handler)
{
    fileDialogHandler() = std::move(handler);
}

bool mkdirPath(const QString &path)
{
    // False for an empty path without trying. Otherwise native separators are turned into '/', and
    // the folders count as made only when PathGate::makeFolders() returns 0.
    return !path.isEmpty() && ravo::PathGate::makeFolders(QDir::fromNativeSeparators(path)) == 0;
}

// Returns this process's environment, each entry decoded in the local 8-bit encoding, with the
// program's own lib folder taken out of LD_LIBRARY_PATH. Folders are compared after cleaning, so
// "/opt/x/lib/" matches a prefix of "/opt/x". Empty parts are dropped too, and a variable left
// with no folder is dropped whole. For example, LD_LIBRARY_PATH=/opt/x/lib:/usr/lib gives
// LD_LIBRARY_PATH=/usr/lib.
QStringList childEnvironment()
{
    static const QString name = QStringLiteral("LD_LIBRARY_PATH=");
    const QString ownLibs = QDir::cleanPath(ravo::InstallPaths::prefix() + QStringLiteral("/lib"));
    QStringList entries;
    for (char **entry = environ; entry && *entry; ++entry) {
        const QString text = QString::fromLocal8Bit(*entry);
        if (!text.startsWith(name)) {
            entries.append(text);
            continue;
        }
        QStringList folders = text.mid(name.size()).split(QLatin1Char(':'), Qt::SkipEmptyParts);
        folders.removeIf([&ownLibs](const QString &folder) { return QDir::cleanPath(folder) == ownLibs; });
        if (!folders.isEmpty())
            entries.append(name + folders.join(QLatin1Char(':')));
    }
    return entries;
}

QProcessEnvironment childProcessEnvironment()
{
    QProcessEnvironment environment;
    for (const QString &entry : childEnvironment()) {
        // Split at the first '=', so a value may hold more; an entry with none, or one starting
        // with '=', is left out.
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (equals > 0)
            environment.insert(entry.left(equals), entry.mid(equals + 1));
    }
    return environment;
}

namespace {
// The screen the rectangle overlaps most, null when it overlaps none.
const QScreen *screenMostUnder(const QRect &rect)
{
    // Overlaps are measured in 64 bits; a tie keeps the earlier screen, and a zero overlap leaves
    // none.
    const QScreen *best = nullptr;
    qint64 bestArea = 0;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        const QRect common = screen->geometry().intersected(rect);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best;
}

// The rectangle moved onto `area`, shrunk where it is larger.
QRect movedInside(QRect rect, const QRect &area)
{
    // Shrinks first so the bounds below stay in order. For example, with the area running from x 0
    // to 1919 and a rectangle of width 400 at x 1800, x is bounded to 1919 - 400 + 1 = 1520.
    rect.setSize(rect.size().boundedTo(area.size()));
    rect.moveLeft(qBound(area.left(), rect.left(), area.right() - rect.width() + 1));
    rect.moveTop(qBound(area.top(), rect.top(), area.bottom() - rect.height() + 1));
    return rect;
}
} // namespace

void placeWindow(QWidget *window, int x, int y, int width, int height, Placement placement)
{
    // A size larger than the screens takes memory for a window nobody sees; the far
    // edge of a window near the ends of int overflows.
    const QScreen *primary = QGuiApplication::primaryScreen();
    const QRect area = primary ? primary->availableVirtualGeometry() : QRect(0, 0, 900, 700);
    // For example, a stored width of 5 becomes 100, and one of 100000 becomes the virtual
    // desktop's width; qMax keeps the upper bound at 100 on a desktop narrower than that.
    width = qBound(100, width, qMax(100, area.width()));
    height = qBound(100, height, qMax(100, area.height()));

    const QList<QScreen *> screens = QGuiApplication::screens();
    // On screen when the rectangle overlaps some screen at all, each edge reckoned in 64 bits.
    const bool onScreen = std::any_of(screens.cbegin(), screens.cend(), [&](const QScreen *screen) {
        const QRect g = screen->geometry();
        return qint64(x) < qint64(g.left()) + g.width() && qint64(x) + width > g.left()
            && qint64(y) < qint64(g.top()) + g.height() && qint64(y) + height > g.top();
    });
    // The rectangle is made from the stored position only when it is on a screen,
    // so its far edge cannot overflow.
    const QPoint fallback = primary ? primary->availableGeometry().topLeft() + QPoint(50, 50) : QPoint();
    const QRect placedAt = onScreen ? QRect(x, y, width, height) : QRect(fallback, QSize(width, height));
    // The screen holding most of the window gives the area for Whole; a fallback place uses the
    // primary screen.
    const QScreen *under = onScreen ? screenMostUnder(placedAt) : primary;
    QRect placed = placedAt;
    // Any other placement keeps the rectangle as it is, even partly off its screen.
    if (placement == Placement::Whole && under)
        placed = movedInside(placed, under->availableGeometry());
    // With no primary screen and a place on no screen, the window is only resized.
    if (onScreen || primary)
        window->move(placed.topLeft());
    window->resize(placed.size());
}

} // namespace Utils
