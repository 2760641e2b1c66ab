// The text view on a long and a short generated Python file: one typed character with
// the repaint it causes, painting one screen, and paging down through the whole file;
// opening, typing and saving a 20 MB single-line file and a 1,000,000-line file.
// Instruction counts are repeatable on a shared machine:
//   bench_view -callgrind            (under valgrind's callgrind)
//   bench_view                       (wall time)

#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditor.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <memory>

using namespace zwwidgets;

namespace {

QString pythonSource(int lines)
{
    const QStringList block = {
        QStringLiteral("class Widget%1(QWidget):"),
        QStringLiteral("    \"\"\"A generated widget, number %1."),
        QStringLiteral("    It shows nothing in particular.\"\"\""),
        QString(),
        QStringLiteral("    def __init__(self, parent=None):"),
        QStringLiteral("        super().__init__(parent)"),
        QStringLiteral("        self.value = %1  # a comment"),
        QStringLiteral("        if self.value > 10:"),
        QStringLiteral("            self.setWindowTitle('widget %1')"),
        QString(),
    };
    QStringList out;
    for (int i = 0; i < lines; ++i)
        out << QString(block.at(i % block.size())).replace(QLatin1String("%1"), QString::number(i / 10));
    return out.join(QLatin1Char('\n'));
}

// An editor widget holding a view on a loaded, highlighted document.
struct Editor
{
    explicit Editor(int lines) : Editor(pythonSource(lines)) {}
    explicit Editor(QString text)
    {
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(10);
        manager.setFont(font);
        manager.currentLineColor = QColor(QStringLiteral("#efefff"));
        document = std::make_unique<TextDocument>(&manager);
        view = new TextView(document.get(), &widget);
        QTextStream stream(&text, QIODevice::ReadOnly);
        document->load(stream);
        view->setHighlightingForFile(QStringLiteral("bench.py"));
        widget.resize(800, 600);
        widget.show();
        if (!QTest::qWaitForWindowExposed(&widget))
            qWarning("The editor was not shown");
        QCoreApplication::processEvents();
    }
    ~Editor() { delete view; }

    TextEditorManager manager;
    std::unique_ptr<TextDocument> document;
    QWidget widget;
    TextView *view = nullptr;
};

} // namespace

class BenchView : public QObject
{
    Q_OBJECT

private slots:
    void typing_data() { sizes(); }
    void typing()
    {
        QFETCH(int, lines);
        Editor editor(lines);
        editor.view->setCursorPosition(lines / 2, 8, false);
        QCoreApplication::processEvents();
        QBENCHMARK {
            QTest::keyClick(editor.view, Qt::Key_X);
            QCoreApplication::processEvents();
        }
    }

    void paintScreen_data() { sizes(); }
    void paintScreen()
    {
        QFETCH(int, lines);
        Editor editor(lines);
        editor.view->centerLine(lines / 2, 0);
        QCoreApplication::processEvents();
        QBENCHMARK {
            editor.view->repaint();
        }
    }

    void pageDown_data() { sizes(); }
    void pageDown()
    {
        QFETCH(int, lines);
        Editor editor(lines);
        QBENCHMARK {
            editor.view->setCursorPosition(0, 0, false);
            QCoreApplication::processEvents();
            while (editor.view->cursorPosition().y() < editor.document->lastLine()) {
                QTest::keyClick(editor.view, Qt::Key_PageDown);
                QCoreApplication::processEvents();
            }
        }
    }

    // One keystroke in a single-line file of many megabytes, at its start and after
    // Ctrl+End, with wrap off and on; a second keystroke at the start and at the end, a
    // repaint of the view there and at the end without an edit, and a keystroke at the
    // start again after Ctrl+Home. Wall time of single steps, not repeated; after Ctrl+End
    // the cursor's row must be inside the view.
    void longLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wrap");
        const QString string =
            QStringLiteral("s = \"") + QStringLiteral("lorem ipsum ").repeated((20 << 20) / 12);
        QString list = QStringLiteral("values = [");
        for (int i = 0; list.size() < (1 << 20); ++i)
            list += QString::number(i % 1000) + QStringLiteral(", ");
        QTest::newRow("20 MB string, wrap off") << string << false;
        QTest::newRow("20 MB string, wrap on") << string << true;
        QTest::newRow("20 MB string and a line after it, wrap off")
            << string + QStringLiteral("\nx = 1") << false;
        QTest::newRow("1 MB list, wrap off") << list << false;
        QTest::newRow("1 MB list, wrap on") << list << true;
    }
    void longLine()
    {
        QFETCH(QString, text);
        QFETCH(bool, wrap);
        Editor editor(text);
        editor.document->setWrap(wrap);
        QCoreApplication::processEvents();
        const auto keystroke = [&editor](const char *where) {
            QElapsedTimer timer;
            timer.start();
            QTest::keyClick(editor.view, Qt::Key_X);
            QCoreApplication::processEvents();
            qInfo("keystroke %s: %.1f ms", where, timer.nsecsElapsed() / 1e6);
        };
        const auto repaint = [&editor](const char *where) {
            QElapsedTimer timer;
            timer.start();
            editor.view->repaint();
            qInfo("repaint %s: %.1f ms", where, timer.nsecsElapsed() / 1e6);
        };
        editor.view->setCursorPosition(0, 8, false);
        QCoreApplication::processEvents();
        keystroke("near the start");
        keystroke("near the start, again");
        repaint("near the start");
        // The cursor's row inside the view, so that what is typed there is seen.
        const auto cursorShown = [&editor] {
            const int y = editor.view->pointAt(editor.view->cursorPosition()).y() - editor.view->yOffset();
            return y >= 0 && y + editor.view->rowHeight() <= editor.view->height();
        };
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(editor.view, Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
        qInfo("Ctrl+End: %.1f ms", timer.nsecsElapsed() / 1e6);
        QVERIFY(cursorShown());
        keystroke("after Ctrl+End");
        QVERIFY(cursorShown());
        keystroke("after Ctrl+End, again");
        repaint("after Ctrl+End");
        timer.restart();
        QTest::keyClick(editor.view, Qt::Key_Home, Qt::ControlModifier);
        QCoreApplication::processEvents();
        qInfo("Ctrl+Home: %.1f ms", timer.nsecsElapsed() / 1e6);
        QVERIFY(cursorShown());
        keystroke("near the start after Ctrl+Home");
    }

    // A file opened, given one character at its start and saved, as a user does: a
    // 20 MB file of one line and a 1,000,000-line file, wrap off and on. Wall time of
    // each step once; the saved bytes must be the read ones plus that character.
    void openTypeSave_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("wrap");
        const QByteArray line = "s = \"" + QByteArray("lorem ipsum ").repeated((20 << 20) / 12) + "\"\n";
        const QByteArray lines = pythonSource(1000000).toUtf8() + '\n';
        QTest::newRow("20 MB single line, wrap off") << line << false;
        QTest::newRow("20 MB single line, wrap on") << line << true;
        QTest::newRow("1000000 lines, wrap off") << lines << false;
        QTest::newRow("1000000 lines, wrap on") << lines << true;
    }
    void openTypeSave()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, wrap);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.py"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();

        TextEditorManager manager;
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(10);
        manager.setFont(font);
        QWidget widget;
        auto *editor = new TextEditor(new TextDocument(&manager), &widget);
        editor->setWrap(wrap);
        editor->resize(800, 600);
        widget.resize(800, 600);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));

        QElapsedTimer timer;
        timer.start();
        QVERIFY(editor->open(path));
        editor->view()->setFocus();
        QCoreApplication::processEvents();
        const double opened = timer.nsecsElapsed() / 1e6;
        timer.restart();
        editor->view()->setCursorPosition(0, 0, false);
        QTest::keyClick(editor->view(), Qt::Key_X);
        QCoreApplication::processEvents();
        const double typed = timer.nsecsElapsed() / 1e6;
        timer.restart();
        QVERIFY(editor->save());
        const double saved = timer.nsecsElapsed() / 1e6;
        qInfo("open %.1f ms, one character at the start %.1f ms, save %.1f ms", opened, typed,
              saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == "x" + bytes);
    }

private:
    void sizes()
    {
        QTest::addColumn<int>("lines");
        QTest::newRow("100000 lines") << 100000;
        QTest::newRow("1000 lines") << 1000;
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchView bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_view.moc"
