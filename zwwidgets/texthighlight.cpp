#include "zwwidgets/texthighlight.h"

#include "zwwidgets/highlightdocument.h"
#include "zwwidgets/highlightformat.h"
#include "zwwidgets/highlightitem.h"
#include "zwwidgets/textline.h"

#include <QDomDocument>
#include <QDomElement>
#include <QHash>

#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace zwwidgets {

namespace {

using HighlightRules = std::vector<std::unique_ptr<HighlightItem>>;

// The entries of one section ("Items", "Break" or "Contents") by position, and the
// position that a name refers to: the first entry of that tag name, 0 when none.
class Section
{
public:
    Section(const QDomElement &root, const QString &tagName, const QString &definition)
    {
        const QDomElement section = root.firstChildElement(tagName);
        for (QDomElement e = section.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            if (entries.size() == TextHighlight::MaxEntries) {
                qWarning("Highlight definition %s: entries of \"%s\" past the %dth are ignored",
                         qPrintable(definition), qPrintable(tagName), TextHighlight::MaxEntries);
                break;
            }
            if (!positions.contains(e.tagName()))
                positions.insert(e.tagName(), int(entries.size()));
            entries.append(e);
        }
    }

    int position(const QString &name) const { return positions.value(name, 0); }

    QList<QDomElement> entries;

private:
    QHash<QString, int> positions;
};

bool hasWord(const QString &mode, const char *word)
{
    return mode.contains(QLatin1String(word));
}

// The text itself when it is valid UTF-16, else a copy in `storage` with every lone
// surrogate replaced: the rules match without checking their subject, and a copy of
// the same length keeps every position.
// Whether the text holds a surrogate code unit; four units at a time, as lines may hold
// millions of characters and most hold no surrogate at all.
bool hasSurrogate(QStringView text)
{
    const char16_t *units = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 v;
        std::memcpy(&v, units + i, sizeof v);
        // A lane is zero where the unit is a surrogate.
        const quint64 y = (v & 0xf800f800f800f800ULL) ^ 0xd800d800d800d800ULL;
        if ((y - 0x0001000100010001ULL) & ~y & 0x8000800080008000ULL)
            return true;
    }
    for (; i < n; ++i) {
        if ((units[i] & 0xf800) == 0xd800)
            return true;
    }
    return false;
}

QStringView validUtf16(QStringView text, QString *storage)
{
    if (!hasSurrogate(text) || text.isValidUtf16())
        return text;
    *storage = text.toString();
    QChar *c = storage->data();
    const qsizetype n = storage->size();
    for (qsizetype i = 0; i < n; ++i) {
        if (c[i].isHighSurrogate() && i + 1 < n && c[i + 1].isLowSurrogate())
            ++i;
        else if (c[i].isSurrogate())
            c[i] = QChar::ReplacementCharacter;
    }
    return *storage;
}

// Colouring goes this far past where it was asked to stop when it cuts a run short.
constexpr int RunCutSlack = 4096;

// Whether a walk resumed at the start of `rest` in the context of `rules` comes to rule
// k: none of the rules before it matches there or switches the context.
bool reachesRule(const HighlightRules &rules, size_t k, QStringView rest)
{
    for (size_t j = 0; j < k; ++j) {
        const HighlightItem &earlier = *rules[j];
        if (earlier.emptyContext >= 0
            || (earlier.mayStartWith(rest.front()) && earlier.match(rest) > 0))
            return false;
    }
    return true;
}

// The match of rule k of `rules` at `pos`. Colouring (`upTo` short of the line's end)
// may cut it short past `upTo` where the rule covers a run (a string's body, a long
// word): such a run may reach to the end of a line of millions of characters of which
// only the first columns are shown. The walk resumed at the cut gives what the whole
// match gives when the run goes on past the cut and the walk there comes to the rule
// again; *cut tells whether it was cut.
inline int matchAt(const HighlightRules &rules, size_t k, QStringView text, int pos, int upTo,
                   bool *cut)
{
    *cut = false;
    const HighlightItem &rule = *rules[k];
    const int length = int(text.size());
    // Colouring a whole line, the common case, asks nothing more of the rule.
    if (upTo >= length - RunCutSlack || pos >= length - RunCutSlack || !rule.coversRun())
        return rule.match(text.mid(pos));
    int end = qMax(pos, upTo) + RunCutSlack;
    // A cut never parts a surrogate pair.
    if (text.at(end).isLowSurrogate())
        ++end;
    const int n = rule.match(text.sliced(pos, end - pos));
    // A run that ends before the cut is the whole match.
    if (n < end - pos || end >= length)
        return n;
    if (rule.match(text.sliced(end, qMin(2, length - end))) > 0
        && reachesRule(rules, k, text.sliced(end))) {
        *cut = true;
        return n;
    }
    return rule.match(text.mid(pos));
}

// Whether `at`, inside the body of a string in quotes, lies between two of its
// characters or escapes: after a character that is neither a backslash (which may
// start an escape) nor the first half of a surrogate pair.
bool betweenEscapes(QStringView text, int at)
{
    const QChar before = text.at(at - 1);
    return before != QLatin1Char('\\') && !before.isHighSurrogate();
}

// The context pass over a long line: the marks it leaves, how far its steps read, and
// the marks of the walk before after the changes, where it may find itself in the
// state that walk was in and so stop: from there on, the walk is what it was.
struct MarkWalk
{
    // Whether the walk stops at this state between two steps; leaves a mark there when
    // the last one is far enough behind.
    bool reached(int position, int context, int idleSwitches)
    {
        while (next < candidates.size() && candidates[next].position < position)
            ++next;
        if (next < candidates.size() && candidates[next].position == position
            && candidates[next].rule < 0 && candidates[next].context == context
            && candidates[next].idleSwitches == idleSwitches) {
            synced = true;
            return true;
        }
        if (position >= lastMark + TextHighlight::MarkSpacing)
            leave({position, reach, qint16(context), qint16(idleSwitches)});
        return false;
    }

    void leave(const TextLine::ContextMark &mark)
    {
        marks.push_back(mark);
        lastMark = mark.position;
        reach = 0;
    }

    // The match of rule k of `context` at `pos` when the rule is a string in quotes,
    // which may run for millions of characters: marks inside it, and a stop at the
    // next mark of the walk before inside such a string when this one runs on to it.
    // -1 (not a match) with `synced` set at such a stop.
    int quotedMatch(const HighlightItem &rule, int k, int context, QStringView text, int pos,
                    qsizetype *matchReach)
    {
        const HighlightSimplePattern *quoted = rule.quotedString();
        // A mark at `pos` itself stays for the step's start: a rule before this one may
        // have brought the walk there, and the next step starts from it.
        while (next < candidates.size() && candidates[next].position < pos)
            ++next;
        if (next < candidates.size() && candidates[next].rule == k
            && candidates[next].context == context) {
            const int at = candidates[next].position;
            if (quoted->runsThrough(text.sliced(pos, at - pos), 1) && betweenEscapes(text, at)) {
                reach = qMax(reach, at);
                synced = true;
                return -1;
            }
        }
        const int n = rule.match(text.mid(pos), matchReach);
        // Marks go only where a later walk can tell it is there: the string, as the
        // simple form reads it, runs on to the mark. What keeps it from reading further
        // (an escape the engine decides) keeps it from every place after. `runs`: how
        // far it is known to run, from the opening quote or a mark.
        int runs = pos;
        for (int at = qMax(lastMark + TextHighlight::MarkSpacing, pos + 1); n > 0 && at < pos + n; ++at) {
            if (!betweenEscapes(text, at))
                continue;
            if (!quoted->runsThrough(text.sliced(runs, at - runs), runs == pos ? 1 : 0))
                break;
            runs = at;
            leave({at, qMax(reach, at), qint16(context), 0, qint16(k)});
            at = lastMark + TextHighlight::MarkSpacing - 1;
        }
        return n;
    }

    std::vector<TextLine::ContextMark> marks;
    std::vector<TextLine::ContextMark> candidates;
    size_t next = 0;
    int lastMark = 0;
    int reach = 0;
    bool synced = false;
    // Set when the walk starts inside a string in quotes: the rule it is in.
    int resumeRule = -1;
};

quint64 nextHighlightId()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

} // namespace

class TextHighlight::Private
{
public:
    Private(const QDomElement &root, const QString &key);

    void compileStyles(const Section &items);
    HighlightRules compileRules(const QDomElement &entry, const Section &section,
                                const Section *items) const;
    std::unique_ptr<HighlightItem> compileRule(const QDomElement &rule) const;

    // Walks from `state` until the line ends or a context starts over at `upTo` or
    // beyond; returns where it stopped. With `marks`, a walk without colour also stops
    // where they say it may.
    TextLine::Colouring walk(const std::vector<HighlightRules> &lists, TextLine::Colouring state,
                             TextLine *line, bool colour, int upTo,
                             MarkWalk *marks = nullptr) const
    {
        // Apart, so that colouring does not pay for the marks.
        return marks ? walkWith<true>(lists, state, line, false, upTo, marks)
                     : walkWith<false>(lists, state, line, colour, upTo, nullptr);
    }
    template <bool Marked>
    TextLine::Colouring walkWith(const std::vector<HighlightRules> &lists,
                                 TextLine::Colouring state, TextLine *line, bool colour, int upTo,
                                 MarkWalk *marks) const;
    // The context a long line ends in, from its marks where they hold.
    int markedEndContext(int context, TextLine *line) const;

    // Tells the marks of one definition from those of another.
    const quint64 id = nextHighlightId();
    QString name;
    QString label; // names the definition in warnings: its name, else its key
    std::vector<HighlightFormat> formats;
    std::vector<HighlightRules> breakSets;
    // The context an empty line in break set k moves to, -1 where it stays.
    std::vector<int> emptyLineContexts;
    std::vector<HighlightRules> contexts;
    // Whether a rule of the break sets moves to another context; without one every line
    // ends in the context it starts in.
    bool switchesContext = false;
    // Each kind of definition fault is reported once per compiled definition.
    mutable bool warnedStall = false;
    mutable bool warnedCycle = false;
};

TextHighlight::Private::Private(const QDomElement &root, const QString &key)
{
    name = root.attribute(QStringLiteral("name"));
    label = name.isEmpty() ? key : name;
    const Section items(root, QStringLiteral("Items"), label);
    const Section contents(root, QStringLiteral("Contents"), label);
    const Section breaks(root, QStringLiteral("Break"), label);

    compileStyles(items);
    const QString emptyLine = QStringLiteral("emptyLineContent");
    for (const QDomElement &entry : breaks.entries) {
        breakSets.push_back(compileRules(entry, breaks, nullptr));
        emptyLineContexts.push_back(entry.hasAttribute(emptyLine) ? breaks.position(entry.attribute(emptyLine)) : -1);
        switchesContext = switchesContext || emptyLineContexts.back() >= 0;
    }
    for (const HighlightRules &rules : breakSets) {
        for (const std::unique_ptr<HighlightItem> &rule : rules)
            switchesContext = switchesContext || rule->nextContext >= 0 || rule->emptyContext >= 0;
    }
    for (const QDomElement &entry : contents.entries)
        contexts.push_back(compileRules(entry, contents, &items));
}

void TextHighlight::Private::compileStyles(const Section &items)
{
    for (const QDomElement &entry : items.entries) {
        const QString style = entry.attribute(QStringLiteral("style"));
        const QString background = entry.attribute(QStringLiteral("bgcolor"));
        HighlightFormat format;
        format.name = entry.tagName();
        format.color = QColor(entry.attribute(QStringLiteral("color")));
        format.hasBackground = !background.isEmpty();
        if (format.hasBackground)
            format.background = QColor(background);
        format.fontFlags = (style.contains(QLatin1Char('b')) ? 2 : 0)
            + (style.contains(QLatin1Char('i')) ? 1 : 0);
        formats.push_back(format);
    }
}

HighlightRules TextHighlight::Private::compileRules(const QDomElement &entry,
                                                    const Section &section,
                                                    const Section *items) const
{
    HighlightRules rules;
    for (QDomElement e = entry.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        std::unique_ptr<HighlightItem> rule = compileRule(e);
        if (items)
            rule->format = items->position(e.attribute(QStringLiteral("item")));
        if (e.hasAttribute(QStringLiteral("lineEndContent")))
            rule->nextContext = section.position(e.attribute(QStringLiteral("lineEndContent")));
        if (e.hasAttribute(QStringLiteral("emptyContent")))
            rule->emptyContext = section.position(e.attribute(QStringLiteral("emptyContent")));
        rules.push_back(std::move(rule));
    }
    return rules;
}

std::unique_ptr<HighlightItem> TextHighlight::Private::compileRule(const QDomElement &rule) const
{
    const QString mode = rule.attribute(QStringLiteral("mode"));
    const bool until = hasWord(mode, "until");
    const bool include = !hasWord(mode, "exclude");
    const bool allowFull = hasWord(mode, "allowfull");
    const bool minimal = hasWord(mode, "minimal");
    const bool caseSensitive = !hasWord(mode, "noCaseSensitive");
    const QString source = rule.attribute(QStringLiteral("regexp"));
    QString pattern = source;
    // Anchored as a whole, so a pattern with alternatives cannot match further on in
    // the line; anchored in the pattern rather than at match time, which would keep the
    // regular expression engine from its compiled (JIT) form; and without the start
    // optimisations, whose look for a character the match requires would read the rest
    // of the line on every call.
    if (!until)
        pattern = QLatin1String("(*NO_START_OPT)^(?:") + source + QLatin1Char(')');

    std::unique_ptr<HighlightItem> item;
    if (rule.hasAttribute(QStringLiteral("keyword"))) {
        const QStringList words = rule.attribute(QStringLiteral("keyword"))
                                      .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const bool wordsCaseSensitive =
            rule.attribute(QStringLiteral("caseSensitive")) != QLatin1String("false");
        item = std::make_unique<HighlightKeyword>(pattern, caseSensitive, minimal, words,
                                                  wordsCaseSensitive);
    } else if (until) {
        item = std::make_unique<HighlightUntilItem>(pattern, caseSensitive, minimal, include,
                                                    allowFull);
    } else {
        item = std::make_unique<HighlightItem>(pattern, caseSensitive, minimal);
    }
    if (!until)
        item->setSimpleSource(source);
    if (!item->isValid())
        qWarning("Highlight definition %s: the pattern \"%s\" is not valid and never matches",
                 qPrintable(label), qPrintable(source));
    return item;
}

// Runs the rule lists over `text` starting in `context` and returns the context it
// ends in; writes the style of every character into `styled` when given.
//
// A match advances the position; its rule's next context, or the empty context of a
// rule that does not match, switches lists and starts the walk over. A match that
// does not switch lets the walk go on with the following rules at the new position.
// A walk that advances nothing skips one character (style 0), and so does a run of
// switches without a match longer than there can be contexts (a cycle): whatever the
// definition says, every line is walked in bounded time.
template <bool Marked>
TextLine::Colouring TextHighlight::Private::walkWith(const std::vector<HighlightRules> &lists,
                                                    TextLine::Colouring state, TextLine *line,
                                                    bool colour, int upTo, MarkWalk *marks) const
{
    TextLine *styled = colour ? line : nullptr;
    QString repaired;
    QStringView text = line->text();
    if (line->utf16() != TextLine::Utf16::Valid) {
        text = validUtf16(text, &repaired);
        line->setUtf16(repaired.isNull() ? TextLine::Utf16::Valid : TextLine::Utf16::Invalid);
    }
    const int length = int(text.size());
    int pos = state.position;
    int context = state.context;
    int idleSwitches = state.idleSwitches;
    // Started inside a string in quotes: its match runs on to its end, then the rules
    // after its own go on there, as when it matched.
    size_t firstRule = 0;
    if (Marked && marks->resumeRule >= 0) {
        const HighlightItem &rule = *lists[size_t(context)][size_t(marks->resumeRule)];
        qsizetype read = 0;
        const int n = rule.quotedString()->matchQuoted(text.mid(pos), 0, &read);
        if (n >= 0) {
            marks->reach = qMax(marks->reach, pos + int(read));
            pos += n;
            idleSwitches = 0;
            if (rule.nextContext >= 0)
                context = rule.nextContext;
            else
                firstRule = size_t(marks->resumeRule) + 1;
        } else {
            // Left to the regular expression engine: the walk starts over.
            *marks = MarkWalk();
            pos = 0;
            context = line->startContext();
            idleSwitches = 0;
        }
    }
    bool resumed = firstRule > 0;
    while (resumed || (pos < length && pos < upTo)) {
        if (Marked && !resumed && marks->reached(pos, context, idleSwitches))
            break;
        const HighlightRules *rules =
            context >= 0 && context < int(lists.size()) ? &lists[size_t(context)] : nullptr;
        if (!rules || rules->empty()) {
            if (styled)
                styled->setAttributes(0, pos, length);
            pos = length;
            break;
        }
        bool progressed = resumed;
        bool switched = false;
        for (size_t k = resumed ? firstRule : 0; k < rules->size(); ++k) {
            const std::unique_ptr<HighlightItem> &rule = (*rules)[k];
            // At the end of the line nothing is left to cover: only a rule's empty
            // context can still count.
            const bool skip = pos >= length || !rule->mayStartWith(text.at(pos));
            bool cut = false;
            qsizetype reach = 1;
            const int n = skip ? -1
                : styled    ? matchAt(*rules, k, text, pos, upTo, &cut)
                : Marked && rule->quotedString()
                ? marks->quotedMatch(*rule, int(k), context, text, pos, &reach)
                : rule->match(text.mid(pos), Marked ? &reach : nullptr);
            if (Marked) {
                if (marks->synced)
                    return {pos, context, idleSwitches};
                marks->reach = qMax(marks->reach, pos + int(reach));
            }
            if (n > 0) {
                if (styled)
                    styled->setAttributes(rule->format, pos, pos + n);
                pos += n;
                progressed = true;
                idleSwitches = 0;
                // Cut short past upTo: the walk stops there.
                if (cut)
                    break;
                if (rule->nextContext >= 0) {
                    context = rule->nextContext;
                    switched = true;
                    break;
                }
            } else if (rule->emptyContext >= 0) {
                context = rule->emptyContext;
                switched = true;
                ++idleSwitches;
                break;
            }
        }
        resumed = false;
        if (switched ? idleSwitches <= MaxEntries : progressed)
            continue;
        // Nothing advanced: in a break set (unlike a content context) that is a fault
        // of the definition, and so is a cycle of switches.
        if (switched && !warnedCycle) {
            warnedCycle = true;
            qWarning("Highlight definition %s: its contexts switch in a cycle without consuming "
                     "text; a character is skipped", qPrintable(label));
        } else if (!switched && !styled && !warnedStall) {
            warnedStall = true;
            qWarning("Highlight definition %s: break set %d advances nothing at some position; "
                     "a character is skipped", qPrintable(label), context);
        }
        if (styled)
            styled->setAttributes(0, pos, pos + 1);
        ++pos;
        idleSwitches = 0;
    }
    return {pos, context, idleSwitches};
}

TextHighlight::TextHighlight(const QString &key, const HighlightOptions &options)
    : d(new Private(highlightDocument(key, options.highlightDir).documentElement(), key))
{
}

TextHighlight::TextHighlight(const QDomDocument &definition, const QString &key)
    : d(new Private(definition.documentElement(), key))
{
}

TextHighlight::~TextHighlight()
{
    delete d;
}

int TextHighlight::lineEndContext(int context, TextLine *line) const
{
    line->setStartContext(context);
    // Nothing to walk (the text of a file opened without highlighting, however large).
    if (!d->switchesContext) {
        line->dropContextMarks();
        return context;
    }
    if (line->length() >= MarkedLine)
        return d->markedEndContext(context, line);
    line->dropContextMarks();
    if (line->length() == 0) {
        const bool named = context >= 0 && context < int(d->emptyLineContexts.size())
            && d->emptyLineContexts[size_t(context)] >= 0;
        return named ? d->emptyLineContexts[size_t(context)] : context;
    }
    return d->walk(d->breakSets, {0, context, 0}, line, false, std::numeric_limits<int>::max())
        .context;
}

// The walk goes on from the last mark before what changed since the walk before, in the
// same start context and definition, and stops where it comes to a mark after the
// changes in that mark's state: what the steps from there read moved unchanged.
int TextHighlight::Private::markedEndContext(int context, TextLine *line) const
{
    TextLine::ContextMarks *before = line->contextMarks();
    const bool holds = before && before->owner == id && before->startContext == context;
    if (holds && !before->changed)
        return before->endContext;
    MarkWalk marks;
    TextLine::Colouring from{0, context, 0};
    if (holds) {
        for (const TextLine::ContextMark &mark : before->marks) {
            if (mark.position < before->changedFrom) {
                marks.marks.push_back(mark);
                from = {mark.position, mark.context, mark.idleSwitches};
                marks.resumeRule = mark.rule;
            } else {
                marks.candidates.push_back(mark);
            }
        }
    }
    marks.lastMark = from.position;
    const int end =
        walk(breakSets, from, line, false, std::numeric_limits<int>::max(), &marks).context;
    TextLine::ContextMarks *after = line->makeContextMarks();
    if (marks.synced) {
        // The mark come to closes the steps walked since the last one.
        TextLine::ContextMark reached = marks.candidates[marks.next];
        reached.reach = marks.reach;
        marks.marks.push_back(reached);
        marks.marks.insert(marks.marks.end(), marks.candidates.begin() + qsizetype(marks.next) + 1,
                           marks.candidates.end());
    } else {
        after->endContext = end;
    }
    after->owner = id;
    after->startContext = context;
    after->changed = false;
    after->marks = std::move(marks.marks);
    return after->endContext;
}

void TextHighlight::highlightLine(TextLine *line) const
{
    // Coloured already: colour it anew, as the caller asks.
    if (line->attributesValid())
        line->setColouring({0, line->startContext(), 0});
    highlightLine(line, std::numeric_limits<int>::max());
}

void TextHighlight::highlightLine(TextLine *line, int upTo) const
{
    if (line->attributesValid())
        return;
    const TextLine::Colouring reached =
        d->walk(d->contexts, line->colouring(), line, true, upTo);
    line->setColouring(reached);
    if (reached.position >= line->length())
        line->setAttributesValid();
}

QString TextHighlight::name() const
{
    return d->name;
}

const HighlightFormat *TextHighlight::format(int style) const
{
    return style >= 0 && style < int(d->formats.size()) ? &d->formats[size_t(style)] : nullptr;
}

} // namespace zwwidgets
