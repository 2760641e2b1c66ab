#include "zwwidgets/textdocument.h"

#include "zwwidgets/documentview.h"
#include "zwwidgets/highlightpass.h"
#include "zwwidgets/texteditormanager.h"
#include "zwwidgets/textdocument_p.h"
#include "zwwidgets/textline.h"
#include "zwwidgets/textsnapshot.h"

#include <QTextStream>

#include <limits>

namespace zwwidgets {

TextDocument::TextDocument(TextEditorManager *manager)
    : d(new Private(this, manager))
{
    d->wordIndex = std::make_unique<DocumentWords>(d->lines);
    connect(d->wordIndex.get(), &DocumentWords::ready, this, &TextDocument::wordsReady);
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
    // Every view lays out anew, its scroll bars too (wrapped, nothing scrolls sideways);
    // nothing stays stale for the next update.
    d->widthChanged = true;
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
    d->replaced = {};
    rehighlightLine(0);
    for (DocumentView *view : std::as_const(d->views))
        view->setCursorPosition(0, 0, false);
    setModified(false);
}

QStringList splitAtLineEnds(const QString &text)
{
    QStringList parts;
    const QStringView rest =
        forEachEndedLine(text, [&parts](QStringView line, TextLine::End) { parts.append(line.toString()); });
    parts.append(rest.toString());
    return parts;
}

bool TextDocument::endsWithLineEnd(QStringView text)
{
    return text.endsWith(u'\n') || text.endsWith(u'\r');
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
    // With a little room to spare, so that the first new lines typed move nothing. The
    // count is right for texts of one kind of line end; one of mixed ends grows the array.
    const qsizetype count = qMax(all.count(u'\n'), all.count(u'\r')) + 1;
    d->lines.reserve(int(qMin<qsizetype>(count + count / 16 + 16, std::numeric_limits<int>::max())));
    d->lines.remove(0);
    const QStringView rest = forEachEndedLine(all, [this](QStringView line, TextLine::End end) {
        d->lines.insertBorrowed(d->lines.size(), line)->setEnd(end);
    });
    // A final line end makes no extra empty line. A last line without one ends as the
    // line before it, should a line come after it.
    if (!rest.isEmpty() || d->lines.size() == 0) {
        TextLine *last = d->lines.insertBorrowed(d->lines.size(), rest);
        if (d->lines.size() > 1)
            last->setEnd(d->lines.at(d->lines.size() - 2)->end());
    }
    d->measureAll();
    rehighlight();
    updateViews();
    d->readOnly = false;
    return true;
}

bool TextDocument::save(QTextStream &stream, bool finalLineBreak)
{
    if (d->readOnly)
        return false;
    // One write: a write per line costs the stream more than the characters.
    stream << d->joinLines(true, finalLineBreak);
    stream.flush();
    // A failed write must not pass for a save.
    if (stream.status() != QTextStream::Ok)
        return false;
    setModified(false);
    return true;
}

std::shared_ptr<const TextSnapshot> TextDocument::snapshot() const
{
    // While the last snapshot is still held (the outline parser keeps the one it read),
    // the new one is made from it: the lines an edit left alone are not walked again.
    const std::shared_ptr<const TextSnapshot> previous = d->lastSnapshot.lock();
    const auto taken = previous && previous->canPrecede(d->lines)
                           ? std::make_shared<const TextSnapshot>(d->lines, *previous, d->lines.changedSinceMark())
                           : std::make_shared<const TextSnapshot>(d->lines);
    d->lines.markUnchanged();
    d->lastSnapshot = taken;
    return taken;
}

quint64 TextDocument::textRevision() const
{
    return d->lines.revision();
}

QString TextDocument::text() const
{
    return d->joinLines(false, false);
}

QString TextDocument::Private::joinLines(bool ownEnds, bool finalLineBreak) const
{
    static constexpr QStringView ends[] = {u"\n", u"\r\n", u"\r"};
    const int last = lines.size() - 1;
    const auto endOf = [&](int i) {
        return i < last || finalLineBreak ? (ownEnds ? ends[int(lines.at(i)->end())] : ends[0]) : QStringView();
    };
    // Sized first: growing by appending would hold up to twice a large text's size.
    qsizetype size = 0;
    for (int i = 0; i <= last; ++i)
        size += lines.at(i)->length() + endOf(i).size();
    QString result;
    result.reserve(size);
    for (int i = 0; i <= last; ++i) {
        result += lines.at(i)->text();
        result += endOf(i);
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
    d->putLine(index, {});
    markDirty(index, lastLine());
}

TextLine *TextDocument::Private::putLine(int index, QStringView text, bool borrowed)
{
    geometryChanged();
    noteLineInserted(index);
    // A new line ends as the line before it, or at the top as the first line.
    const TextLine::End end = lines.size() > 0 ? lines.at(qMax(0, index - 1))->end() : TextLine::End::Lf;
    TextLine *line = borrowed ? lines.insertBorrowed(index, text) : lines.insert(index, text);
    line->setEnd(end);
    // No context yet: the next re-highlight never takes the new line as agreeing.
    line->setStartContext(-1);
    measure(line);
    widthChanged = true;
    return line;
}

void TextDocument::removeLine(int index)
{
    if (!d->validLine(index))
        return;
    markDirty(index, lastLine());
    d->dropLine(index);
}

void TextDocument::Private::dropLine(int index)
{
    geometryChanged();
    forgetWidth(lines.at(index));
    lines.remove(index);
    noteLineRemoved(index);
    widthChanged = true;
}

} // namespace zwwidgets
