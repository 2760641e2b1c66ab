#pragma once

#include <QPlainTextEdit>
#include <QStringList>

class QColor;
class QFont;

namespace ravo {

class NBPythonManager;

// The interactive Python console: the "Python console" page of the bottom panel, with
// the dock toggle "bottomDock/pythonConsole". It shows what the interpreter says and
// keeps one input line at the end of its text, which Return hands to the interpreter.
// The input line on screen is always the one that is sent: typing and pastes go into
// it wherever the caret was clicked, and output that arrives while a statement is
// half typed is shown above it. Up and Down browse the statements sent before. It
// keeps the last 10,000 lines, with a line above them that says how many earlier ones
// are not kept, each output line to its start as the message pane shows it
// (LongLine); output that comes fast is appended in pieces, one per short interval.
class NBPythonConsole : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit NBPythonConsole(QWidget *parent, const char *name = nullptr);
    ~NBPythonConsole() override;

    // The console the main window made, or null; never makes one.
    static NBPythonConsole *self();

    // Shows the text in `font` and `colour`.
    void setFontAndColor(const QFont &font, const QColor &colour);

public Q_SLOTS:
    // Output of the interpreter, prompts included.
    void write(const QString &text);
    void makeVisible();
    // Clears the text down to a fresh prompt and the statement being typed.
    void clearText();

Q_SIGNALS:
    void hidden();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Tab is typed, never a move of the focus.
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private Q_SLOTS:
    void init(bool running);
    // Appends the output that waited.
    void flushOutput();

private:
    // Removes the lines over the limit, oldest first, laying none of them out, and says
    // at the top how many have gone, with `alreadyCut` lines of the output that never
    // came in.
    void dropOldestLines(qint64 alreadyCut);
    void typeText(const QString &text);
    void sendInput();
    void recall();
    void removeInputCharacter(int position);
    // Puts the caret at the input position and scrolls it into view.
    void showInputCaret();

    // The statement being typed; null until something was typed or sent.
    QString inputLine;
    QStringList history;
    // The entry last recalled; -1 when not browsing, the history's size past the newest.
    int historyPosition = -1;
    NBPythonManager *manager = nullptr;
    // The caret's offset inside the input line.
    int inputPosition = 0;
    // Where the input line begins in the text; it always runs to the text's end.
    int inputStart = 0;

    class Private;
    Private *d;
};

} // namespace ravo
