// The context pass over a long line: the marks it leaves and moves with the line's edits.
// A line of Python past two marks (the input's text, its lines joined and repeated, at
// the line's start and where the marks fall, blanks between) is edited again and again,
// the edits read from the input: before, at, between and after the marks, now and then
// passed in another start context. After the input's passes, the end context must be
// the one a fresh walk finds, and every mark the line keeps must be a place where a fresh
// walk over the same text comes in the same state. Checked once per input, so that the
// target runs through thousands of inputs in the time the fuzz script gives it: a mark
// kept where it no longer holds stays until an edit takes it, and sends the passes that
// go on from it astray.
//
// The input is the text, optionally followed by a NUL and the edits, four bytes each:
// where (before, at or between the marks, past the last one, at the end), a column
// offset, how many characters go, and what comes in (255: no edit, but a pass in the
// next start context). Without edits of its own the input's hash makes them.
#include "fuzz/fuzzsupport.h"

#include "zwwidgets/highlightoptions.h"
#include "zwwidgets/textline.h"
#include "zwwidgets/texthighlight.h"

#include <iterator>
#include <vector>

using zwwidgets::TextHighlight;
using zwwidgets::TextLine;

namespace {

// The marked line holds more than two marks, so that edits fall before, between and
// after them.
constexpr int markedLine = 2 * TextHighlight::MarkSpacing + 4096;
constexpr int maxEdits = 10;
// No context of the Python definition is numbered so: a walk that ends there stopped at
// a mark.
constexpr int stoppedAtMark = 99;

const TextHighlight &python()
{
    static const TextHighlight highlight(QStringLiteral("python"), zwwidgets::HighlightOptions());
    return highlight;
}

// Each place of the text: the line's start and a little before where the first two
// marks fall.
constexpr int pieceLength = 2048;
constexpr int piecePlaces[] = {0, TextHighlight::MarkSpacing - pieceLength / 2,
                               2 * TextHighlight::MarkSpacing - pieceLength / 2};

// The text (its lines joined) repeated to a piece at each of its places, blanks between:
// the marks fall inside the text, and a walk costs what the text holds, not the line's
// length (the blanks are one step in any context).
QString markedText(const QString &text)
{
    QString piece = QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (piece.isEmpty())
        piece = QStringLiteral(" ");
    piece = piece.repeated(pieceLength / int(piece.size()) + 1);
    piece.truncate(pieceLength);
    QString line(markedLine, QLatin1Char(' '));
    for (const int at : piecePlaces)
        line.replace(at, pieceLength, piece);
    return line;
}

QString describe(const TextLine::ContextMark &mark)
{
    return QStringLiteral("column %1, context %2, switches %3, rule %4")
        .arg(mark.position)
        .arg(mark.context)
        .arg(mark.idleSwitches)
        .arg(mark.rule);
}

// Whether a fresh walk over `text` in `context` comes to `mark`: its walk from the
// line's start stops there when it finds itself at the mark's place in the mark's state
// (between two steps, or inside the mark's string in quotes).
bool walkComesTo(const QString &text, int context, quint64 owner, const TextLine::ContextMark &mark)
{
    TextLine fresh(text);
    TextLine::ContextMarks *marks = fresh.makeContextMarks();
    marks->owner = owner;
    marks->startContext = context;
    marks->changed = true;
    marks->endContext = stoppedAtMark;
    marks->marks.push_back(mark);
    return python().lineEndContext(context, &fresh) == stoppedAtMark;
}

// After the passes: the end context a fresh walk finds, and each mark the line keeps
// where a fresh walk comes to it.
void checkLine(TextLine &line, int context)
{
    const int endContext = python().lineEndContext(context, &line);
    const QString text = line.text().toString();
    TextLine whole(text);
    const int fresh = python().lineEndContext(context, &whole);
    if (endContext != fresh)
        FuzzSupport::fail("the last pass", QStringLiteral("end context %1").arg(fresh),
                          QStringLiteral("end context %1").arg(endContext));
    const TextLine::ContextMarks *kept = line.contextMarks();
    if (!kept)
        return;
    int before = -1;
    for (const TextLine::ContextMark &mark : kept->marks) {
        if (mark.position <= before)
            FuzzSupport::fail("the last pass", QStringLiteral("marks in order"), describe(mark));
        if (!walkComesTo(text, context, kept->owner, mark))
            FuzzSupport::fail("the last pass", QStringLiteral("a fresh walk coming to a kept mark"),
                              describe(mark));
        before = mark.position;
    }
}

// What an edit puts in: the characters that open, close and escape strings, or a piece
// of the text.
QString piece(uchar what, const QString &text)
{
    static const char *const pieces[] = {"\"", "'", "\"\"\"", "'''", "#", "\\", "\\\"", "x = 1; ", "", " "};
    constexpr int count = int(std::size(pieces));
    if (what < count * 16)
        return QString::fromLatin1(pieces[what % count]);
    return text.mid(what % 61, what % 7);
}

// The column an edit goes to: `where` picks the line's start, a mark or the line's end,
// and how to go from there; `offset` how far.
int columnOf(const TextLine &line, uchar where, uchar offset)
{
    std::vector<int> at{0};
    if (const TextLine::ContextMarks *marks = line.contextMarks()) {
        for (const TextLine::ContextMark &mark : marks->marks)
            at.push_back(mark.position);
    }
    at.push_back(line.length());
    const int from = at[size_t(where / 5) % at.size()];
    switch (where % 5) {
    case 0: // at it or just around it
        return from + offset % 5 - 2;
    case 1: // a little after
        return from + offset;
    case 2: // well after
        return from + offset * 256;
    case 3: // before
        return from - 1 - offset * 16;
    default:
        return line.length() - offset % 8;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::startApplication();
    python();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype nul = input.indexOf('\0');
    const QString text = QString::fromUtf8(nul < 0 ? input : input.left(nul));
    QByteArray edits = nul < 0 ? QByteArray() : input.mid(nul + 1);
    if (edits.isEmpty()) {
        quint64 hash = qHashBits(data, size);
        for (int i = 0; i < 4 * maxEdits; ++i, hash = hash * 6364136223846793005ULL + 1442695040888963407ULL)
            edits += char(hash >> 56);
    }
    int context = uchar(edits.at(0)) % 5; // plain, inside a triple-quoted string, or a continued one
    TextLine line(markedText(text));
    python().lineEndContext(context, &line);
    for (qsizetype at = 0; at + 4 <= edits.size() && at / 4 < maxEdits; at += 4) {
        const uchar where = uchar(edits.at(at));
        const uchar offset = uchar(edits.at(at + 1));
        const uchar removed = uchar(edits.at(at + 2));
        const uchar what = uchar(edits.at(at + 3));
        if (what == 255) {
            context = (context + 1) % 5;
            python().lineEndContext(context, &line);
            continue;
        }
        const int column = qBound(0, columnOf(line, where, offset), line.length());
        line.replace(column, removed % 4, piece(what, text));
        python().lineEndContext(context, &line);
    }
    checkLine(line, context);
    return 0;
}
