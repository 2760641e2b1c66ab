#pragma once
// A text view on its own document inside a plain editor widget, shown at a fixed
// size with a fixed-pitch font, as the editor widget would hold it.

#include "tests/common/fonts.h"

#include "zwwidgets/editorcursor.h"
#include "zwwidgets/textboundaries.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textline.h"
#include "zwwidgets/textview.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QSignalSpy>
#include <QTest>
#include <QTextStream>

#include <memory>

struct ViewFixture
{
    explicit ViewFixture(const QString &text, QSize size = QSize(500, 300))
    {
        QFont font = NbTest::fixedPitchFont();
        font.setPointSize(10);
        manager.setFont(font);
        document = std::make_unique<zwwidgets::TextDocument>(&manager);
        view = new zwwidgets::TextView(document.get(), &editor);
        load(text);
        editor.resize(size);
        editor.show();
        if (!QTest::qWaitForWindowExposed(&editor))
            qWarning("The editor widget was not exposed");
        QCoreApplication::processEvents();
    }
    ~ViewFixture()
    {
        delete view;
    }

    void load(const QString &text)
    {
        QString copy = text;
        QTextStream stream(&copy, QIODevice::ReadOnly);
        document->load(stream);
    }
    zwwidgets::EditorCursor *cursor() const { return view->cursor(); }
    QPoint position() const { return view->cursorPosition(); }
    QString text() const { return document->text(); }
    QString lineText(int line) const { return document->line(line)->text().toString(); }
    int lh() const { return view->lineHeight(); }
    // The view pixel of a text position (its character's left edge, mid-row).
    QPoint pixel(int column, int line)
    {
        view->layoutRows();
        const QPoint p = view->pointAt(column, line);
        return QPoint(p.x() - view->xOffset() + 2, p.y() - view->yOffset() + lh() / 2);
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(view, Qt::Key(key), modifiers);
    }

    zwwidgets::TextEditorManager manager;
    std::unique_ptr<zwwidgets::TextDocument> document;
    QWidget editor;
    zwwidgets::TextView *view = nullptr;
};

// Sends a mouse event to a widget at a view pixel, with the buttons held after it.
inline void mouseAt(QWidget *widget, QEvent::Type type, QPoint pixel, Qt::MouseButton button,
                    Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, pixel, widget->mapToGlobal(pixel), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

// Collects the area of the paint events a widget receives.
class PaintRecorder : public QObject
{
public:
    explicit PaintRecorder(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
    QRegion painted;
};

// `count` lines from `pattern` with the line's index for %1.
inline QString numberedLines(int count, const QString &pattern = QStringLiteral("line %1"))
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << pattern.arg(i);
    return lines.join(QLatin1Char('\n'));
}

// The share of the plain pixels of `area` (those in the background's or the selection's
// colour, give or take the rounding of the pixmap's format) in the selection's colour:
// the glyphs drawn over either count for neither.
inline double selectedShare(const QImage &image, const QRect &area, const QColor &colour,
                            const QColor &background = Qt::white)
{
    const auto near = [](const QColor &a, const QColor &b) {
        return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
    };
    int selected = 0;
    int plain = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            selected += near(c, colour);
            plain += near(c, colour) || near(c, background);
        }
    }
    return plain == 0 ? 0.0 : double(selected) / plain;
}

// The characters of lines `first` to `last` that the view paints in the selection's
// colour, those of a line in order, the lines joined by line ends.
inline QString shownSelection(ViewFixture &f, int first, int last)
{
    const QImage shown = f.view->grab().toImage();
    QStringList lines;
    for (int line = first; line <= last; ++line) {
        const QString text = f.lineText(line);
        QString selected;
        for (int i = 0; i < text.size();) {
            const int next = zwwidgets::TextBoundaries::next(text, i);
            const QPoint left = f.pixel(i, line);
            const QRect cell(left.x(), left.y() - f.lh() / 2, f.pixel(next, line).x() - left.x(), f.lh());
            if (selectedShare(shown, cell, f.manager.selectionColor) > 0.5)
                selected += text.mid(i, next - i);
            i = next;
        }
        lines << selected;
    }
    return lines.join(QLatin1Char('\n'));
}
