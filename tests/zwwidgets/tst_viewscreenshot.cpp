/*
 * Renders a sample Python script in a text view and saves it as a screenshot, showing
 * highlighting, a breakpoint marker, the current-line colour, a held selection and a found-text
 * mark. The manager carries the font and colours, the document is built on the manager, and the
 * view is built on the document inside a sunken frame. Text is loaded through a read-only text
 * stream before highlighting and the marker are set. The cursor, selection and focus are set only
 * after the frame is exposed, then the frame is grabbed.
 */
#include "tests/common/screenshot.h"
#include "tests/common/testmain.h"

#include "zwwidgets/editorcursor.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textline.h"
#include "zwwidgets/textview.h"

#include <QFontDatabase>
#include <QFrame>
#include <QPainter>
#include <QTextStream>

using namespace zwwidgets;

namespace {

// A raw string literal, so the quotes and backslash-free lines of the script reach the document as
// written, each newline starting a new document line.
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
    // The disc is 10 pixels wide at offset 1 in a 12-pixel transparent pixmap, leaving a one-pixel
    // margin for the antialiased edge; outside the disc the pixmap stays transparent.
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

class TestViewScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void screenshot()
    {
        // Skips the test where no display is available, since it needs a shown window.
        NB_SKIP_WITHOUT_DISPLAY();

        TextEditorManager manager;
        // The font is set on the manager before the document and view exist, so their layout
        // starts from the fixed-pitch, 10-point font.
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(10);
        manager.setFont(font);
        manager.currentLineColor = QColor(QStringLiteral("#efefff"));
        TextDocument document(&manager);
        QFrame editor;
        editor.setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The view is a child of the frame.
        auto *view = new TextView(&document, &editor);
        QString text = QString::fromUtf8(pythonText);
        QTextStream stream(&text, QIODevice::ReadOnly);
        document.load(stream);
        view->setHighlightingForFile(QStringLiteral("namelist.py"));
        const QPixmap breakpoint = marker();
        // The line keeps the address of the local pixmap.
        document.line(22)->setIndicator(&breakpoint);

        editor.resize(760, 520);
        editor.show();
        // Focus and cursor calls wait until the frame is on screen; if it never is, QVERIFY ends
        // the test here.
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.activateWindow();
        view->setFocus();
        // A selection over two lines, and the cursor on the line below it.
        view->setCursorPosition(13, 8, false);
        view->setCursorPosition(15, 30, true);
        // Holding the selection lets the plain cursor move below keep the two-line selection
        // painted.
        view->holdSelection();
        view->setCursorPosition(22, 12, false);
        view->setFoundSelection(23, 12, 4);
        // Forces a repaint, and the short wait lets it reach the screen before the grab.
        view->updateView(false);
        QTest::qWait(100);

        // The test fails if the image cannot be saved.
        QVERIFY(NbTest::saveScreenshot(&editor, QStringLiteral("textview.png")));
        // Deleting the view here, before the locals are destroyed, ends it while the document and
        // the marker pixmap it paints from still exist.
        delete view;
    }
};

// The moc output is included because the Q_OBJECT class is declared in this source file.
NB_TEST_MAIN(TestViewScreenshot)
#include "tst_viewscreenshot.moc"
