#pragma once
// What a text view shows against what it should: the styles its document stores
// against a fresh highlight of the whole text, and the pixels on screen (the window's
// backing store) against a fresh paint of the view. Random interleavings of commands
// and events are checked with both after each step; a failing run is cut down to the
// steps the fault needs.

#include "zwwidgets/textdocument.h"
#include "zwwidgets/texthighlight.h"
#include "zwwidgets/textline.h"
#include "zwwidgets/textview.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <functional>

namespace NbTest {

// Every posted event delivered and every pending paint done.
inline void settle()
{
    for (int k = 0; k < 5; ++k) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The first line whose start context or stored styles differ from a fresh highlight of
// the whole text; empty when none does. Styles are compared as far as they were made.
// With `lines`, only the first so many lines are compared.
inline QString stylesFault(zwwidgets::TextDocument *document, const zwwidgets::TextHighlight *highlight,
                           int lines = -1)
{
    int context = 0;
    const int last = lines < 0 ? document->lastLine() : qMin(document->lastLine(), lines - 1);
    for (int i = 0; i <= last; ++i) {
        zwwidgets::TextLine *line = document->line(i);
        zwwidgets::TextLine fresh(line->text());
        const int end = highlight->lineEndContext(context, &fresh);
        highlight->highlightLine(&fresh);
        if (line->startContext() != context && line->length() > 0)
            return QStringLiteral("line %1 starts in context %2, not %3").arg(i).arg(line->startContext()).arg(context);
        const int made = line->attributesValid() ? line->length() : line->colouring().position;
        for (int c = 0; c < made; ++c) {
            if (line->attribute(c) != fresh.attribute(c))
                return QStringLiteral("line %1, column %2 has style %3, not %4")
                    .arg(i).arg(c).arg(line->attribute(c)).arg(fresh.attribute(c));
        }
        context = end;
    }
    return QString();
}

// Where the view's pixels on screen differ from a fresh paint of it; empty when they
// agree or the view is not shown. Only the view's visible part counts (a sibling such
// as a scroll bar may lie over it). A picture still on its way to the window system's
// screen gets a little time: only one that stays is a fault.
inline QString pixelsDiffer(QWidget *window, QWidget *view)
{
    const QImage shown = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage fresh = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origin = view->mapTo(window, QPoint(0, 0)) * window->devicePixelRatio();
    const QImage part = shown.copy(QRect(origin, fresh.size()));
    const QRegion visible = view->visibleRegion();
    int differing = 0;
    int firstY = -1;
    for (int y = 0; y < fresh.height(); ++y) {
        for (int x = 0; x < fresh.width(); ++x) {
            if (visible.contains(QPoint(x, y)) && part.pixel(x, y) != fresh.pixel(x, y)) {
                ++differing;
                if (firstY < 0)
                    firstY = y;
            }
        }
    }
    return differing == 0 ? QString()
                          : QStringLiteral("%1 pixels on screen differ from a fresh paint, the first at y %2")
                                .arg(differing).arg(firstY);
}

inline QString pixelsFault(QWidget *window, QWidget *view)
{
    if (!window->isVisible() || !view->isVisible() || view->width() < 1 || view->height() < 1)
        return QString();
    QString fault = pixelsDiffer(window, view);
    for (int wait = 0; wait < 5 && !fault.isEmpty(); ++wait) {
        QTest::qWait(50);
        settle();
        fault = pixelsDiffer(window, view);
    }
    return fault;
}

// Hides a shown window, or shows a hidden one and waits until the window system
// exposes it, so that it is painted.
inline void toggleShown(QWidget *window)
{
    window->setVisible(!window->isVisible());
    if (window->isVisible() && !QTest::qWaitForWindowExposed(window))
        qFatal("the window was not exposed");
}

// Moves the view's cursor to the place two random numbers pick: line `a`, column `b`,
// each taken modulo what there is; with `select`, selecting from where it stood.
inline void moveCursorTo(zwwidgets::TextView *view, int a, int b, bool select)
{
    const zwwidgets::TextDocument *document = view->document();
    const int line = a % (document->lastLine() + 1);
    view->setCursorPosition(line, b % (document->lineLength(line) + 1), select);
}

// One of the keys random runs type into a view: 0 Return, 1 Backspace, 2 three double
// quotes (a docstring's start or end), 3 "ab".
inline void typeKey(QWidget *view, int key)
{
    if (key == 0)
        QTest::keyClick(view, Qt::Key_Return);
    else if (key == 1)
        QTest::keyClick(view, Qt::Key_Backspace);
    else
        QTest::keyClicks(view, key == 2 ? QStringLiteral("\"\"\"") : QStringLiteral("ab"));
}

// The files random runs open, written into `folder`: Python with a docstring over lines
// and strings across lines (f0.py, f1.py), plain text (f2.txt), and Python whose first
// lines are longer than any view is wide (f3.py).
inline QStringList writeRunFiles(const QString &folder)
{
    const QStringList texts = {
        QStringLiteral("\"\"\"Doc line one.\nde\nmore text\nDoc line three. xyz\n\"\"\"\n\ndef f():\n    return 1\n"),
        QStringLiteral("x = 1\n'''a\nb\n'''\nclass A:\n    pass\n"),
        QStringLiteral("plain\ntext\n"),
        QStringLiteral("\"\"\"") + QString(300, QLatin1Char('d')) + QStringLiteral(" one\n") + QString(250, QLatin1Char('e'))
            + QStringLiteral("\nshort\n\"\"\" + 'x'\n") + QStringLiteral("def g(): return 2\n").repeated(60),
    };
    QStringList paths;
    for (int k = 0; k < texts.size(); ++k) {
        QFile file(QDir(folder).filePath(QStringLiteral("f%1.%2").arg(k).arg(k == 2 ? "txt" : "py")));
        if (!file.open(QIODevice::WriteOnly) || file.write(texts.at(k).toUtf8()) < 0)
            qFatal("cannot write a fixture");
        paths << file.fileName();
    }
    return paths;
}

// Steps of a random run: a command and its arguments.
struct Step
{
    int command = 0;
    int a = 0;
    int b = 0;
    int c = 0;
};

// Runs the steps from a fresh start and returns the first fault, with the index of the
// step after which it was found.
using StepRun = std::function<QString(const QList<Step> &steps, int *at)>;

// Performs the steps in turn and, after each one not marked with the bit `held` and
// every event since handled, asks `fault`; returns the first fault named, with *at
// the index of the step after which it was found.
inline QString firstFault(const QList<Step> &steps, int held, const std::function<void(const Step &)> &perform,
                          const std::function<QString()> &fault, int *at)
{
    for (int i = 0; i < steps.size(); ++i) {
        perform(steps.at(i));
        if (steps.at(i).c & held)
            continue;
        settle();
        *at = i;
        const QString found = fault();
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

// The steps cut down to those the fault needs: halves, quarters and so on first, then
// pairs of one command (a window hidden and shown again), then single steps.
inline QList<Step> shrinkSteps(QList<Step> steps, const StepRun &run, QString *fault)
{
    const auto tryFewer = [&](const QList<Step> &fewer) {
        int at = -1;
        const QString found = run(fewer, &at);
        if (found.isEmpty())
            return false;
        steps = fewer.mid(0, at + 1);
        *fault = found;
        return true;
    };
    for (int chunk = int(steps.size()) / 2; chunk >= 1; chunk /= 2) {
        for (int i = int(steps.size()) - chunk; i >= 0; i -= chunk) {
            QList<Step> fewer = steps;
            fewer.remove(i, chunk);
            if (tryFewer(fewer))
                i = qMin(i, int(steps.size()));
        }
    }
    for (bool shrunk = true; shrunk;) {
        shrunk = false;
        for (int i = 0; i < steps.size() && !shrunk; ++i) {
            for (int j = i + 1; j < steps.size() && !shrunk; ++j) {
                if (steps.at(i).command != steps.at(j).command)
                    continue;
                QList<Step> fewer = steps;
                fewer.removeAt(j);
                fewer.removeAt(i);
                shrunk = tryFewer(fewer);
            }
        }
        for (int i = int(steps.size()) - 1; i >= 0 && !shrunk; --i) {
            QList<Step> fewer = steps;
            fewer.removeAt(i);
            shrunk = tryFewer(fewer);
        }
    }
    return steps;
}

} // namespace NbTest
