#include "tests/common/fonts.h"
#include "tests/common/testmain.h"

#include "zwwidgets/editorcursor.h"
#include "zwwidgets/indicatormargin.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textline.h"
#include "zwwidgets/textview.h"

#include <QFrame>
#include <QPainter>
#include <QTextStream>

using namespace zwwidgets;

namespace {

const char *const pythonText = R"(#!/usr/bin/env python3
"""A small PyQt window: a list of names and a button that adds one."""

import sys
from PyQt6.QtWidgets import QApplication, QListWidget, QPushButton, QVBoxLayout, QWidget


class NameList(QWidget):
    """Shows the names typed so far."""

    def __init__(self, parent=None):
        super().__init__(parent)
        self.names = []
        layout = QVBoxLayout(self)
        self.list = QListWidget(self)
        layout.addWidget(self.list)
        button = QPushButton("&Add", self)
        button.clicked.connect(self.add)
        layout.addWidget(button)

    def add(self):
        name = 'Name %d' % (len(self.names) + 1)
        if name not in self.names:
            self.names.append(name)
            self.list.addItem(name)
        return len(self.names)


if __name__ == "__main__":
    app = QApplication(sys.argv)
    window = NameList()
    window.show()
    sys.exit(app.exec())
)";

// A red disc like the IDE's breakpoint marker.
QPixmap marker()
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(200, 30, 30));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(1, 1, 10, 10);
    return pixmap;
}

} // namespace

// An editor on a real X server, painted as the user sees it: the current line in the
// current-line colour, other lines in the background colour, a marker in the margin.
class TestViewColours : public QObject
{
    Q_OBJECT

private slots:
    void colours()
    {
        TextEditorManager manager;
        QFont font = NbTest::fixedPitchFont();
        font.setPointSize(10);
        manager.setFont(font);
        manager.currentLineColor = QColor(QStringLiteral("#efefff"));
        TextDocument document(&manager);
        QFrame editor;
        editor.setFrameStyle(QFrame::Panel | QFrame::Sunken);
        auto *view = new TextView(&document, &editor);
        QString text = QString::fromUtf8(pythonText);
        QTextStream stream(&text, QIODevice::ReadOnly);
        document.load(stream);
        view->setHighlightingForFile(QStringLiteral("namelist.py"));
        const QPixmap breakpoint = marker();
        document.line(22)->setIndicator(&breakpoint);

        editor.resize(760, 520);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.activateWindow();
        view->setFocus();
        // A selection over two lines, and the cursor on the line below it.
        view->setCursorPosition(13, 8, false);
        view->setCursorPosition(15, 30, true);
        view->holdSelection();
        view->setCursorPosition(22, 12, false);
        view->setFoundSelection(23, 12, 4);
        view->updateView(false);

        // Right of the text of line 22 (the cursor's) and of line 19, in view pixels.
        const int x = view->width() * 3 / 4;
        const auto middleOf = [view](int line) {
            return view->pointAt(0, line).y() - view->yOffset() + view->lineHeight() / 2;
        };
        const auto pixel = [&editor](QWidget *widget, int px, int py) {
            return editor.grab().toImage().pixelColor(widget->mapTo(&editor, QPoint(px, py)));
        };
        QTRY_COMPARE(pixel(view, x, middleOf(22)), manager.currentLineColor);
        QCOMPARE(pixel(view, x, middleOf(19)), manager.backgroundColor);

        // The marker of line 22 in the indicator margin: a red pixel on its row.
        IndicatorMargin *margin = view->indicatorMargin();
        const QImage shot = editor.grab().toImage();
        const int y = view->mapTo(&editor, QPoint(0, middleOf(22))).y();
        bool red = false;
        for (int px = 0; px < margin->width() && !red; ++px) {
            const QColor c = shot.pixelColor(margin->mapTo(&editor, QPoint(px, 0)).x(), y);
            red = c.red() > 150 && c.green() < 80 && c.blue() < 80;
        }
        QVERIFY2(red, "no marker beside line 22");
        delete view;
    }
};

NB_TEST_MAIN(TestViewColours)
#include "tst_viewcolours_xvfb.moc"
