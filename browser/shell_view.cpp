// How the page is presented and printed: zoom, the page font, the fixed-pitch family,
// the window's own font, printing and the left panel.
#include "browser/shell.h"

#include "browser/mainwidget.h"
#include "browser/pageview.h"
#include "browser/shell_p.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontDialog>
#include <QPageRanges>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

#include <cmath>
#include <utility>

namespace ravo {

namespace {

Shell::PrintDialogHandler &printDialogHandler()
{
    static Shell::PrintDialogHandler handler;
    return handler;
}

// A style-sheet family list for the text: each comma-separated part quoted, so a font
// name can add no rule of its own, then the generic "monospace", which code falls back
// to where none of them is installed.
QString quotedFamilies(const QString &text)
{
    QStringList families;
    for (QString part : text.split(QLatin1Char(','))) {
        part.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
        part.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        families.append(QLatin1Char('"') + part.trimmed() + QLatin1Char('"'));
    }
    families.append(QStringLiteral("monospace"));
    return families.join(QStringLiteral(", "));
}

} // namespace

void Shell::setFixedFamily(const QString &family)
{
    d->fixedFamilyRule = QStringLiteral("pre, code, tt { font-family: %1; }").arg(quotedFamilies(family));
    // Links are not underlined on screen.
    d->form->browser->document()->setDefaultStyleSheet(d->fixedFamilyRule
                                                       + QStringLiteral(" a { text-decoration: none; }"));
}

void Shell::zoomIn()
{
    QFont font = d->form->browser->font();
    font.setPointSize(font.pointSize() + 1);
    d->form->browser->setFont(font);
}

void Shell::zoomOut()
{
    QFont font = d->form->browser->font();
    if (font.pointSize() > 1)
        font.setPointSize(font.pointSize() - 1);
    d->form->browser->setFont(font);
}

void Shell::fontSelect()
{
    bool accepted = false;
    const QFont font = QFontDialog::getFont(&accepted, d->form->browser->font(), this);
    if (accepted)
        d->form->browser->setFont(font);
}

void Shell::fixedFontSelect()
{
    QFont start = QApplication::font();
    start.setFamily(storedFixedFamily().section(QLatin1Char(','), 0, 0).trimmed());
    bool accepted = false;
    const QFont font = QFontDialog::getFont(&accepted, start, this);
    if (!accepted)
        return;
    const QString family = font.family();
    setFixedFamily(family);
    load(QStringLiteral("index.html"));
    // The same page shown again is laid out anew under the new style sheet.
    d->form->browser->reload();
    storeFixedFamily(family);
}

void Shell::options()
{
    bool accepted = false;
    const QFont font = QFontDialog::getFont(&accepted, this->font(), this);
    if (accepted)
        setFont(font);
}

void Shell::panel()
{
    d->panelShown = !d->panelShown;
    d->form->leftTabs->setVisible(d->panelShown);
}

void Shell::setPrintDialogHandler(PrintDialogHandler handler)
{
    printDialogHandler() = std::move(handler);
}

int Shell::sheetsNeeded(qreal textHeight, qreal bodyHeight)
{
    if (bodyHeight <= 0)
        return 1;
    return qMax(1, int(std::ceil(textHeight / bodyHeight - 1e-9)));
}

void Shell::print()
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setFullPage(true);
    // The dialog offers the sheets the page takes on the printer's present paper.
    QTextDocument document;
    const QRectF body = printBody(&printer);
    layOutForPrint(&document, body.size());
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, sheetsNeeded(document.documentLayout()->documentSize().height(), body.height()));
    const PrintDialogHandler &handler = printDialogHandler();
    if (!(handler ? handler(&dialog) : dialog.exec() == QDialog::Accepted))
        return;
    printPage(&printer);
}

QRectF Shell::printBody(QPrinter *printer)
{
    const int width = printer->width();
    const int height = printer->height();
    // One-inch margins, made smaller on a sheet too small for them, so every sheet
    // keeps a body to print on.
    const int marginX = qMin(printer->logicalDpiX(), width / 4);
    const int marginY = qMin(printer->logicalDpiY(), height / 4);
    return QRectF(marginX, marginY, width - 2 * marginX, height - 2 * marginY);
}

void Shell::layOutForPrint(QTextDocument *document, const QSizeF &body)
{
    PageView *view = d->form->browser;
    document->setDefaultFont(QApplication::font());
    document->setDefaultStyleSheet(d->fixedFamilyRule
                                   + QStringLiteral(" a { color: blue; text-decoration: underline; }"));
    // Pictures of the page resolve through the view, as on screen.
    const QString page = PageView::pageOf(view->address());
    document->setMetaInformation(QTextDocument::DocumentUrl, page);
    document->setHtml(view->loadResource(QTextDocument::HtmlResource, QUrl(page)).toString());
    for (const QTextFormat &format : document->allFormats()) {
        if (!format.isImageFormat())
            continue;
        const QUrl name(format.toImageFormat().name());
        document->addResource(QTextDocument::ImageResource, name,
                              view->loadResource(QTextDocument::ImageResource, name));
    }
    // A page height of the body's: no line is cut between two sheets.
    document->setPageSize(body);
}

void Shell::printPage(QPrinter *printer)
{
    QPainter painter;
    if (!painter.begin(printer))
        return;
    // Laid out anew: the paper may have changed in the dialog.
    const QRectF body = printBody(printer);
    QTextDocument document;
    layOutForPrint(&document, body.size());
    const qreal textHeight = document.documentLayout()->documentSize().height();
    const int sheets = sheetsNeeded(textHeight, body.height());
    // The sheets chosen in the dialog, or all of them.
    const QPageRanges chosen =
        printer->printRange() == QPrinter::PageRange ? printer->pageRanges() : QPageRanges();
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    bool first = true;
    for (int sheet = 1; sheet <= sheets; ++sheet) {
        if (!chosen.isEmpty() && !chosen.contains(sheet))
            continue;
        if (!std::exchange(first, false))
            printer->newPage();
        const qreal top = (sheet - 1) * body.height();
        painter.save();
        painter.translate(body.left(), body.top() - top);
        context.clip = QRectF(0, top, body.width(), body.height());
        painter.setClipRect(context.clip);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        painter.setFont(QApplication::font());
        const QFontMetrics metrics(painter.font(), printer);
        const QString number = QString::number(sheet);
        painter.drawText(QPointF(body.right() - metrics.horizontalAdvance(number),
                                 body.bottom() + 5 + metrics.ascent()),
                         number);
    }
    painter.end();
}

} // namespace ravo
