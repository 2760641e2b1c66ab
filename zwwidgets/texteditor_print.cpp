// The text as HTML, and printing it page by page.

#include "zwwidgets/texteditor.h"

#include "zwwidgets/textdocument.h"
#include "zwwidgets/texteditor_p.h"
#include "zwwidgets/texteditormanager.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextDocument>

namespace zwwidgets {

namespace {

// Lays the HTML out in body-high pages at the body width, where the body is the page
// less the margins (given in points), and draws each page's slice with its number
// below the body at the right.
void printPages(QPrinter *printer, const QString &html, const QFont &font, const QRect &margins)
{
    QPainter painter;
    if (!painter.begin(printer))
        return;
    const double dpiX = printer->logicalDpiX() / 72.0;
    const double dpiY = printer->logicalDpiY() / 72.0;
    const int left = qRound(margins.x() * dpiX);
    const int top = qRound(margins.y() * dpiY);
    const QRect body(left, top, printer->width() - left - qRound(margins.width() * dpiX),
                     printer->height() - top - qRound(margins.height() * dpiY));

    QTextDocument text;
    text.documentLayout()->setPaintDevice(printer);
    text.setDefaultFont(font);
    text.setHtml(html);
    text.setPageSize(body.size());

    painter.setFont(font);
    const int numberHeight = painter.fontMetrics().height();
    const int pages = text.pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            printer->newPage();
        const QRectF slice(0, page * body.height(), body.width(), body.height());
        painter.save();
        painter.translate(body.left(), body.top() - slice.top());
        painter.setClipRect(slice);
        text.drawContents(&painter, slice);
        painter.restore();
        painter.drawText(QRect(body.left(), body.bottom() + 1, body.width(), numberHeight),
                         Qt::AlignRight | Qt::AlignTop, QString::number(page + 1));
    }
    painter.end();
}

} // namespace

QString TextEditor::htmlText(int first, int last) const
{
    const int lastLine = d->document->lastLine();
    if (last < 0 || last > lastLine)
        last = lastLine;
    // Leading white space, after an optional opening tag, is kept as non-breaking spaces.
    static const QRegularExpression leading(QStringLiteral("^(?:<[^>]*>)?(\\s*)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    QString html = QStringLiteral("<pre>\n");
    for (int i = qMax(0, first); i <= last; ++i) {
        QString line = d->document->lineAsHtml(i);
        const QRegularExpressionMatch m = leading.match(line);
        const int length = int(m.capturedLength(1));
        if (length > 0)
            line.replace(m.capturedStart(1), length, QStringLiteral("&nbsp;").repeated(length));
        html += line + QLatin1Char('\n');
    }
    html += QLatin1String("</pre>");
    return html;
}

void TextEditor::print()
{
    if (!d->manager->printerSetup())
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    printPages(d->manager->printer, htmlText(0, -1), d->manager->baseFont(), d->manager->pageMargins);
    QGuiApplication::restoreOverrideCursor();
}

} // namespace zwwidgets
