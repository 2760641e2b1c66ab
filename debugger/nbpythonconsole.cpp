#include "debugger/nbpythonconsole.h"

#include "base/action.h"
#include "base/commandtable.h"
#include "base/dockpages.h"
#include "base/longline.h"
#include "base/singleton.h"
#include "base/utils.h"
#include "debugger/nbpythonmanager.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QSpacerItem>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>

namespace ravo {

namespace {

const QString pageKey = QStringLiteral("bottomDock/pythonConsole");

// The console keeps this many lines and drops the oldest, saying how many went in a
// line above them: a program that prints without end must not fill the memory or slow
// every later append. The message pane keeps 500.
const int maxLines = 10000;

// Output that comes faster than this is appended in one piece per interval, so that a
// program printing without end costs one layout per interval, not one per read.
const int outputInterval = 50;

// The end of `text` that holds its last `lines` line breaks at most.
QStringView lastLines(const QString &text, int lines)
{
    qsizetype at = text.size();
    for (int count = 0; count <= lines; ++count) {
        at = at > 0 ? text.lastIndexOf(QLatin1Char('\n'), at - 1) : -1;
        if (at < 0)
            return text;
    }
    return QStringView(text).mid(at + 1);
}

// Empties `text` without making a null string non-null: a console that has never had
// input still knows it.
void emptyKeepingNull(QString &text)
{
    if (!text.isNull())
        text = QLatin1String("");
}

} // namespace

class NBPythonConsole::Private
{
public:
    QToolButton *clearButton = nullptr;
    // Output waiting for the interval to end, its long lines cut as they came.
    QString pendingOutput;
    QTimer outputTimer;
    LongLine::Stream outputLines;
    // The lines dropped since the text was last cleared; while there are any, the
    // first line of the text says how many.
    qint64 droppedLines = 0;
};

NBPythonConsole::NBPythonConsole(QWidget *parent, const char *name)
    : QPlainTextEdit(parent)
    , d(new Private)
{
    setObjectName(QString::fromUtf8(name));
    Singleton<NBPythonConsole>::set(this);

    setLineWidth(1);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setUndoRedoEnabled(false);
    // The lines kept and the line that says how many went.
    setMaximumBlockCount(maxLines + 1);
    // The widget itself never edits: every change of the text is the console's own,
    // so drags, middle clicks and the widget's shortcuts cannot split the input line
    // on screen from the one that is sent.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setWindowTitle(tr("Python Interpreter"));
    setWhatsThis(tr("<b>The Python Interpreter</b><p>This is simply the Python interpreter running in a window. The "
                    "interpreter is the one that is used to run the program being debugged. This means that you can "
                    "execute any Python command while the program being debugged is running.</p><p>You can use the "
                    "cursor keys while entering commands. There is also a history of commands that can be recalled "
                    "using the up and down cursor keys.</p>"));

    d->outputTimer.setSingleShot(true);
    d->outputTimer.setInterval(outputInterval);
    connect(&d->outputTimer, &QTimer::timeout, this, &NBPythonConsole::flushOutput);

    init(true);
    historyPosition = -1;

    manager = NBPythonManager::self();
    connect(manager, qOverload<bool>(&NBPythonManager::remoteRunning), this, &NBPythonConsole::init);
    connect(manager, &NBPythonManager::clientOutput, this, &NBPythonConsole::write);

    setWindowIcon(QIcon(*Utils::icon(QStringLiteral("16x16_PythonConsole"))));

    // The clear button floats over the bottom right corner of the text.
    d->clearButton = new QToolButton(this);
    d->clearButton->setIcon(QIcon(*Utils::icon(QStringLiteral("32x32_Clean"))));
    d->clearButton->setAutoRaise(true);
    QPalette buttonPalette = d->clearButton->palette();
    buttonPalette.setColor(QPalette::Button, palette().color(QPalette::Base));
    d->clearButton->setPalette(buttonPalette);
    d->clearButton->setAutoFillBackground(true);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->clearButton, 1, 1);
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
    layout->addItem(new QSpacerItem(16, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 2);
    layout->addItem(new QSpacerItem(0, 1, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 1);
    connect(d->clearButton, &QToolButton::clicked, this, &NBPythonConsole::clearText);

    Action *toggle = makeCommand({QT_TR_NOOP("Python console"), "bottomDock/pythonConsole", {}, "16x16_PythonConsole",
                                  SLOT(makeVisible()), {}},
                                 this);
    DockPages::add(DockPages::Bottom, toggle, this);
}

NBPythonConsole::~NBPythonConsole()
{
    Singleton<NBPythonConsole>::release(this);
    delete d;
}

NBPythonConsole *NBPythonConsole::self()
{
    return Singleton<NBPythonConsole>::instance();
}

void NBPythonConsole::setFontAndColor(const QFont &font, const QColor &colour)
{
    setFont(font);
    QPalette changed = palette();
    changed.setColor(QPalette::Text, colour);
    setPalette(changed);
}

void NBPythonConsole::write(const QString &text)
{
    d->pendingOutput += d->outputLines.shown(text);
    if (d->outputTimer.isActive())
        return;
    flushOutput();
    d->outputTimer.start();
}

void NBPythonConsole::flushOutput()
{
    if (d->pendingOutput.isEmpty())
        return;
    // Lines the limit would drop at once are never laid out.
    const QStringView kept = lastLines(d->pendingOutput, maxLines);
    const qint64 cut = QStringView(d->pendingOutput).first(d->pendingOutput.size() - kept.size()).count(u'\n');
    const QString text = kept.toString();
    d->pendingOutput.clear();
    QTextCursor cursor(document());
    // One edit: the lines over the limit go before the document would drop them
    // itself, which lays out (shapes) every line it drops.
    cursor.beginEditBlock();
    // After the characters typed so far: output shows in the order it comes.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    dropOldestLines(cut);
    if (!inputLine.isEmpty()) {
        // The statement being typed goes on after the output, whole, as a shell
        // redraws its input line.
        if (!text.endsWith(QLatin1Char('\n')) && !text.endsWith(QLatin1String(">>> "))
            && !text.endsWith(QLatin1String("... ")))
            cursor.insertText(QStringLiteral("\n"));
        inputStart = cursor.position();
        cursor.insertText(inputLine);
    } else {
        inputStart = cursor.position();
    }
    cursor.endEditBlock();
    showInputCaret();
}

void NBPythonConsole::dropOldestLines(qint64 alreadyCut)
{
    // The notice is no line of the output.
    const int first = d->droppedLines > 0 ? 1 : 0;
    const int over = std::max(document()->blockCount() - first - maxLines, 0);
    if (over == 0 && alreadyCut == 0)
        return;
    QTextCursor notice(document());
    notice.setPosition(document()->findBlockByNumber(first + over).position(), QTextCursor::KeepAnchor);
    d->droppedLines += alreadyCut + over;
    const QString figure = QLocale(QLocale::English).toString(d->droppedLines);
    notice.insertText((d->droppedLines == 1 ? tr("\u2026 %1 earlier line is not kept")
                                            : tr("\u2026 %1 earlier lines are not kept"))
                          .arg(figure)
                      + QLatin1Char('\n'));
}

void NBPythonConsole::makeVisible()
{
    DockPages::raise(DockPages::Bottom, pageKey, this);
}

void NBPythonConsole::clearText()
{
    flushOutput();
    clear();
    d->droppedLines = 0;
    inputStart = 0;
    QTextCursor cursor(document());
    cursor.insertText(QStringLiteral(">>> "));
    inputStart = cursor.position();
    cursor.insertText(inputLine);
    showInputCaret();
}

void NBPythonConsole::init(bool)
{
    flushOutput();
    emptyKeepingNull(inputLine);
    inputPosition = 0;
    // What was typed stays on screen as text; a new input line begins after it.
    inputStart = document()->characterCount() - 1;
    showInputCaret();
}

void NBPythonConsole::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const QString text = event->text();
    const bool editingKey =
        key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Delete || key == Qt::Key_Backspace;
    if (!text.isEmpty() && !editingKey && (text.at(0).unicode() == 0 || text.at(0).unicode() >= 32)) {
        typeText(text);
        event->accept();
        return;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
        event->ignore();
        return;
    }
    switch (key) {
    case Qt::Key_Tab:
        typeText(text.isEmpty() ? QStringLiteral("\t") : text);
        break;
    case Qt::Key_Backspace:
        if (inputPosition > 0) {
            --inputPosition;
            removeInputCharacter(inputPosition);
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        sendInput();
        break;
    case Qt::Key_Delete:
        if (inputPosition < inputLine.size())
            removeInputCharacter(inputPosition);
        break;
    case Qt::Key_Home:
        inputPosition = 0;
        break;
    case Qt::Key_End:
        inputPosition = int(inputLine.size());
        break;
    case Qt::Key_Left:
        if (inputPosition > 0)
            --inputPosition;
        break;
    case Qt::Key_Right:
        if (inputPosition < inputLine.size())
            ++inputPosition;
        break;
    case Qt::Key_Up:
        if (historyPosition < 0)
            historyPosition = int(history.size());
        if (historyPosition > 0) {
            --historyPosition;
            recall();
        }
        break;
    case Qt::Key_Down:
        if (historyPosition >= 0 && historyPosition < history.size()) {
            ++historyPosition;
            recall();
        }
        break;
    default:
        event->ignore();
        return;
    }
    showInputCaret();
    event->accept();
}

bool NBPythonConsole::focusNextPrevChild(bool)
{
    return false;
}

void NBPythonConsole::closeEvent(QCloseEvent *event)
{
    emit hidden();
    event->accept();
}

void NBPythonConsole::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty())
        typeText(event->commitString());
    event->accept();
}

void NBPythonConsole::insertFromMimeData(const QMimeData *source)
{
    // A paste is typed: each line but the last is sent as if Return ended it.
    const QStringList lines = source->text().split(QLatin1Char('\n'));
    for (int index = 0; index < lines.size(); ++index) {
        if (index > 0)
            sendInput();
        QString line = lines.at(index);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.isEmpty())
            typeText(line);
    }
    showInputCaret();
}

void NBPythonConsole::contextMenuEvent(QContextMenuEvent *event)
{
    // Only what keeps the input whole: copy, paste into the input, select all.
    QMenu menu(this);
    QAction *copyEntry = menu.addAction(tr("&Copy"), this, &QPlainTextEdit::copy);
    copyEntry->setEnabled(textCursor().hasSelection());
    QAction *pasteEntry = menu.addAction(tr("&Paste"), this, [this]() {
        if (const QMimeData *data = QGuiApplication::clipboard()->mimeData())
            insertFromMimeData(data);
    });
    pasteEntry->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    menu.addSeparator();
    menu.addAction(tr("Select All"), this, &QPlainTextEdit::selectAll);
    menu.exec(event->globalPos());
}

void NBPythonConsole::typeText(const QString &text)
{
    if (inputLine.isNull())
        inputLine = QLatin1String("");
    inputLine.insert(inputPosition, text);
    QTextCursor cursor(document());
    cursor.setPosition(inputStart + inputPosition);
    cursor.insertText(text);
    inputPosition += int(text.size());
    showInputCaret();
}

void NBPythonConsole::sendInput()
{
    // What the interpreter said before stands above the statement.
    flushOutput();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\n"));
    d->outputLines.startLine();
    if (!inputLine.isNull()) {
        history.append(inputLine);
        historyPosition = -1;
    }
    const QString statement = inputLine;
    emptyKeepingNull(inputLine);
    inputPosition = 0;
    inputStart = cursor.position();
    manager->remoteStatement(statement);
    showInputCaret();
}

void NBPythonConsole::recall()
{
    const QString entry = history.value(historyPosition);
    QTextCursor cursor(document());
    cursor.setPosition(inputStart);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    emptyKeepingNull(inputLine);
    inputPosition = 0;
    typeText(entry);
}

void NBPythonConsole::removeInputCharacter(int position)
{
    inputLine.remove(position, 1);
    QTextCursor cursor(document());
    cursor.setPosition(inputStart + position);
    cursor.deleteChar();
}

void NBPythonConsole::showInputCaret()
{
    QTextCursor cursor(document());
    cursor.setPosition(inputStart + inputPosition);
    setTextCursor(cursor);
    ensureCursorVisible();
}

} // namespace ravo
