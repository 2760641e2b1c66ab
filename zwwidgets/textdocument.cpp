#include "zwwidgets/textdocument.h"

#include "zwwidgets/documentview.h"
#include "zwwidgets/highlightpass.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textdocument_p.h"
#include "zwwidgets/textline.h"
#include "zwwidgets/textlines.h"

#include <QTextStream>

#include <limits>

namespace zwwidgets {

TextDocument::TextDocument(TextEditorManager *manager)
    : d(new Private(this, manager))
{
    d->tabWidth = qBound(1, manager->tabWidth(), 16);
    d->lineWrap = manager->lineWrap;
    clear();
    d->widthChanged = false;
}

TextDocument::~TextDocument()
{
    delete d;
}

TextEditorManager *TextDocument::manager() const
{
    return d->manager;
}

void TextDocument::attachView(DocumentView *view)
{
    d->views.append(view);
    d->currentView = view;
    d->geometryChanged();
    // Tab widths of the first view count in the line widths.
    if (d->views.size() == 1)
        d->measureAll();
}

void TextDocument::detachView(DocumentView *view)
{
    const bool wasFirst = d->firstView() == view;
    d->views.removeAll(view);
    if (d->currentView == view)
        d->currentView = nullptr;
    d->geometryChanged();
    if (wasFirst)
        d->measureAll();
}

QList<DocumentView *> TextDocument::views() const
{
    return d->views;
}

DocumentView *TextDocument::currentView() const
{
    return d->currentView;
}

void TextDocument::setCurrentView(DocumentView *view)
{
    // Its styles' fonts count in the widths.
    if (d->currentView != view)
        d->stylesChanged();
    d->currentView = view;
}

TextLine *TextDocument::line(int index) const
{
    return d->lines.at(index);
}

int TextDocument::lastLine() const
{
    return d->lines.size() - 1;
}

int TextDocument::lineLength(int index) const
{
    return d->validLine(index) ? d->lines.at(index)->length() : 0;
}

bool TextDocument::isModified() const
{
    return d->modified;
}

void TextDocument::setModifiedFlag(bool modified)
{
    d->modified = modified;
}

void TextDocument::setModified(bool modified)
{
    for (DocumentView *view : std::as_const(d->views))
        view->emitChanged(1);
    if (modified != d->modified) {
        d->modified = modified;
        for (DocumentView *view : std::as_const(d->views))
            view->emitChanged(1);
    }
    updateViews();
}

bool TextDocument::isReadOnly() const
{
    return d->readOnly;
}

void TextDocument::setReadOnly(bool readOnly)
{
    d->readOnly = readOnly;
}

int TextDocument::tabWidth() const
{
    return d->tabWidth;
}

void TextDocument::setTabWidth(int width)
{
    d->tabWidth = qBound(1, width, 16);
    for (DocumentView *view : std::as_const(d->views))
        view->setTabPixelWidth(view->spaceWidth() * d->tabWidth);
    d->measureAll();
    for (DocumentView *view : std::as_const(d->views))
        view->recreateRowPixmap();
    markAllDirty();
    updateViews();
}

bool TextDocument::wrap() const
{
    return d->lineWrap;
}

void TextDocument::setWrap(bool wrap)
{
    if (wrap == d->lineWrap)
        return;
    d->lineWrap = wrap;
    rehighlight();
    // Every view lays out anew; nothing stays stale for the next update.
    updateViews();
}

int TextDocument::wrapMode() const
{
    return d->wrapMode;
}

void TextDocument::setWrapMode(int mode)
{
    d->wrapMode = mode;
}

void TextDocument::markDirty(int line)
{
    d->dirty.unite(line);
}

void TextDocument::markDirty(int first, int last)
{
    d->dirty.unite(first, last);
}

void TextDocument::markAllDirty()
{
    d->dirty.unite(0, qMax(0, lastLine()));
}

LineRange TextDocument::dirtyRange() const
{
    return d->dirty;
}

void TextDocument::updateViews()
{
    for (DocumentView *view : std::as_const(d->views))
        view->updateView(d->widthChanged);
    d->widthChanged = false;
    d->dirty.reset();
}

void TextDocument::clear()
{
    markAllDirty();
    d->history.clear();
    d->currentActions = nullptr;
    d->pendingHighlight.reset();
    d->lines.clear();
    d->tabFreeLine = -1;
    d->widthCounts.clear();
    d->widestWidth = 0;
    insertLine(0);
    rehighlightLine(0);
    for (DocumentView *view : std::as_const(d->views))
        view->setCursorPosition(0, 0, false);
    setModified(false);
}

QStringList splitAtLineEnds(const QString &text)
{
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        parts.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    parts.append(text.mid(start));
    return parts;
}

bool TextDocument::load(QTextStream &stream)
{
    return load(stream.readAll());
}

bool TextDocument::load(QString text)
{
    clear();
    // The lines borrow their characters from the text read, which the array keeps: no
    // line costs an allocation of its own until it changes, and nothing is copied.
    d->lines.keep(text);
    const QStringView all(text);
    qsizetype count = 0;
    forEachLine(all, [&count](QStringView) { ++count; });
    // With a little room to spare, so that the first new lines typed move nothing.
    d->lines.reserve(int(qMin<qsizetype>(count + count / 16 + 16, std::numeric_limits<int>::max())));
    d->lines.remove(0);
    forEachLine(all, [this](QStringView line) { d->lines.insertBorrowed(d->lines.size(), line); });
    d->measureAll();
    rehighlight();
    updateViews();
    d->readOnly = false;
    return true;
}

bool TextDocument::save(QTextStream &stream, const QString &lineEnd, bool finalLineBreak)
{
    if (d->readOnly)
        return false;
    for (int i = 0; i < d->lines.size(); ++i) {
        if (i > 0)
            stream << lineEnd;
        stream << d->lines.at(i)->text();
    }
    if (finalLineBreak)
        stream << lineEnd;
    stream.flush();
    // A failed write must not pass for a save.
    if (stream.status() != QTextStream::Ok)
        return false;
    setModified(false);
    return true;
}

QString TextDocument::text() const
{
    // Sized first: growing by appending would hold up to twice a large text's size.
    qsizetype size = d->lines.size() - 1;
    for (int i = 0; i < d->lines.size(); ++i)
        size += d->lines.at(i)->length();
    QString result;
    result.reserve(size);
    for (int i = 0; i < d->lines.size(); ++i) {
        if (i > 0)
            result += QLatin1Char('\n');
        result += d->lines.at(i)->text();
    }
    return result;
}

void TextDocument::rehighlight()
{
    rehighlightRange(0, lastLine());
}

void TextDocument::rehighlightLine(int line)
{
    rehighlightRange(line, line);
}

// Each attached view's highlight in turn carries the context over a line. Lines past
// `last` are stale only when the context they start in changed.
//
// A long last line gets its start context only: its end context matters to no line
// until one comes after it, and working it out walks the whole line, on every keystroke
// in a file of one line of many megabytes. It is worked out when a pass starts on the
// line after it.
void TextDocument::rehighlightRange(int first, int last)
{
    first = qMax(0, first);
    if (first > lastLine())
        return;
    if (first > 0 && d->lines.at(first - 1)->endContext() == Private::DeferredContext)
        --first;
    int index = first;
    int stale = qBound(first, last, lastLine());
    rehighlightLines(
        d->lines.size(), [this](int i) { return d->lines.at(i); },
        [this, &index, &stale](int context, TextLine *line) {
            const int before = line->startContext();
            if (index == lastLine() && d->views.size() == 1
                && line->length() >= Private::LongLine) {
                // What the view's highlight sets before it walks the line.
                line->setStartContext(context);
                context = Private::DeferredContext;
            } else {
                for (DocumentView *view : std::as_const(d->views))
                    context = view->lineEndContext(context, line);
            }
            if (line->startContext() != before)
                stale = qMax(stale, index);
            ++index;
            return context;
        },
        first, last);
    d->stylesChanged();
    markDirty(first, stale);
}

void TextDocument::relayout()
{
    for (DocumentView *view : std::as_const(d->views))
        view->updateFontMetrics();
    d->measureAll();
    for (DocumentView *view : std::as_const(d->views))
        view->recreateRowPixmap();
    markAllDirty();
    updateViews();
}

void TextDocument::insertLine(int index)
{
    index = qBound(0, index, d->lines.size());
    d->geometryChanged();
    d->noteLineInserted(index);
    TextLine *line = d->lines.insert(index);
    // No context yet: the next re-highlight never takes the new line as agreeing.
    line->setStartContext(-1);
    d->measure(line);
    d->widthChanged = true;
    markDirty(index, lastLine());
}

void TextDocument::removeLine(int index)
{
    if (!d->validLine(index))
        return;
    d->geometryChanged();
    markDirty(index, lastLine());
    d->forgetWidth(d->lines.at(index));
    d->lines.remove(index);
    d->noteLineRemoved(index);
    d->widthChanged = true;
}

} // namespace zwwidgets
