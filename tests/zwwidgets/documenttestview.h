#pragma once
// A stand-in for the text view in document tests: it keeps a cursor and two
// selections, strips trailing blanks of a line the cursor leaves as the real view does
// with removeSpacer, and highlights with one rule: each """ toggles between context 0
// (code, style 0) and 1 (string, style 1). It records what the document asks of it.

#include "zwwidgets/documentview.h"
#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textline.h"

#include <QList>
#include <QTextStream>

class DocumentTestView : public zwwidgets::DocumentView
{
public:
    explicit DocumentTestView(zwwidgets::TextDocument *document)
        : document(document)
    {
        tabPixels = spaceWidth() * document->tabWidth();
        document->attachView(this);
    }
    ~DocumentTestView() override { document->detachView(this); }

    QPoint cursorPosition() const override { return cursor; }
    void setCursorPosition(int line, int column, bool select) override
    {
        if (select) {
            if (selectionRect.topLeft() == selectionRect.bottomRight())
                anchor = cursor;
            setSelection(anchor, QPoint(column, line));
        } else {
            selectionRect = found = QRect(QPoint(), QPoint());
        }
        const int left = cursor.y();
        cursor = QPoint(column, line);
        if (line != left && document->manager()->removeSpacer)
            document->removeTrailingSpace(left);
    }
    QRect selection() const override { return selectionRect; }
    bool blockSelection() const override { return document->manager()->verticalSelection; }
    QRect foundSelection() const override { return found; }

    // Stores the two positions in document order, as the view does.
    void setSelection(QPoint from, QPoint to)
    {
        if (to.y() < from.y() || (to.y() == from.y() && to.x() < from.x()))
            std::swap(from, to);
        selectionRect = QRect(from, to);
    }
    void setFound(int line, int column, int length)
    {
        found = QRect(QPoint(column, line), QPoint(column + length, line));
    }

    int spaceWidth() const override { return 8; }
    int tabPixelWidth() const override { return tabPixels; }
    void setTabPixelWidth(int width) override { tabPixels = width; }
    int lineHeight() const override { return 16; }
    void updateFontMetrics() override { ++fontUpdates; }
    void recreateRowPixmap() override {}
    void updateMarginVisibility() override { ++marginUpdates; }
    void updateView(bool) override
    {
        ++viewUpdates;
        lastDirty = document->dirtyRange();
    }

    int lineEndContext(int context, zwwidgets::TextLine *line) override
    {
        ++contextCalls;
        line->setStartContext(context);
        return context ^ (int(line->text().count(QLatin1String("\"\"\""))) & 1);
    }
    void highlightLine(zwwidgets::TextLine *line) override
    {
        int style = line->startContext();
        const QStringView text = line->text();
        for (int i = 0; i < text.length(); ++i) {
            line->setAttributes(style, i, i + 1);
            if (text.mid(i, 3) == QLatin1String("\"\"\"")) {
                line->setAttributes(style, i, i + 3);
                i += 2;
                style ^= 1;
            }
        }
        line->setAttributesValid();
    }
    int styleFontVariant(int style) const override { return style == 1 ? stringVariant : 0; }
    QColor styleColor(int style) const override { return style == 1 ? QColor(Qt::red) : QColor(Qt::black); }
    void emitChanged(int code) override { changes.append(code); }

    zwwidgets::TextDocument *document;
    QPoint cursor;
    QPoint anchor;
    QRect selectionRect{QPoint(), QPoint()};
    QRect found{QPoint(), QPoint()};
    int tabPixels = 64;
    int stringVariant = 3;
    int fontUpdates = 0;
    int marginUpdates = 0;
    int viewUpdates = 0;
    int contextCalls = 0;
    zwwidgets::LineRange lastDirty;
    QList<int> changes;
};

// Loads text into a document through a stream, as opening a file does.
inline void loadText(zwwidgets::TextDocument *document, const QString &text)
{
    QString copy = text;
    QTextStream stream(&copy, QIODevice::ReadOnly);
    document->load(stream);
}
