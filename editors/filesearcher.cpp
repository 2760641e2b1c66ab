#include "editors/filesearcher.h"

#include "editors/searchinfilesentries.h"
#include "editors/textblockreader.h"
#include "zwwidgets/textlines.h"
#include "base/pathgate.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace ravo {

namespace {
bool isAscii(QByteArrayView bytes)
{
    return std::none_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; });
}

// The longest of `runs`.
QString longest(const QStringList &runs)
{
    QString best;
    for (const QString &run : runs) {
        if (run.size() > best.size())
            best = run;
    }
    return best;
}

// The runs of plain ASCII characters of `text`.
QStringList asciiRuns(const QString &text)
{
    QStringList runs{QString()};
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            runs.last() += c;
        else
            runs.append(QString());
    }
    return runs;
}

// Where the character class starting at `from` ("[" at `from`) ends, past its "]";
// -1 when it does not end.
qsizetype classEnd(const QString &pattern, qsizetype from)
{
    qsizetype at = from + 1;
    if (at < pattern.size() && pattern.at(at) == u'^')
        ++at;
    if (at < pattern.size() && pattern.at(at) == u']')
        ++at;
    while (at < pattern.size()) {
        const QChar c = pattern.at(at);
        if (c == u'\\') {
            at += 2;
        } else if (c == u'[' && at + 1 < pattern.size() && pattern.at(at + 1) == u':') {
            const qsizetype close = pattern.indexOf(QLatin1String(":]"), at + 2);
            if (close < 0)
                return -1;
            at = close + 2;
        } else if (c == u']') {
            return at + 1;
        } else {
            ++at;
        }
    }
    return -1;
}

// The runs of plain characters that every match of the regular expression `pattern`
// holds in that order, read conservatively: anything not understood gives no runs.
// Groups, classes, escapes of letters and digits and any quantified atom break a run;
// an alternation at the top, inline options and verbs give nothing at all.
QStringList requiredRuns(const QString &pattern)
{
    if (pattern.contains(QLatin1String("\\Q")) || pattern.contains(QLatin1String("(*")))
        return {};
    QStringList runs{QString()};
    bool lastIsLiteral = false; // the last character of the run is the last atom
    const auto breakRun = [&]() {
        if (!runs.last().isEmpty())
            runs.append(QString());
        lastIsLiteral = false;
    };
    qsizetype at = 0;
    while (at < pattern.size()) {
        const QChar c = pattern.at(at);
        switch (c.unicode()) {
        case u'|':
        case u')':
            return {};
        case u'*':
        case u'+':
        case u'?':
        case u'{': {
            // The atom before may occur any number of times, none included.
            if (lastIsLiteral)
                runs.last().chop(1);
            breakRun();
            const qsizetype close = c == u'{' ? pattern.indexOf(u'}', at) : -1;
            const bool counts = close > at
                && std::all_of(pattern.begin() + at + 1, pattern.begin() + close,
                               [](QChar q) { return q.isDigit() || q == u',' || q == u' '; });
            at = counts ? close + 1 : at + 1;
            break;
        }
        case u'(': {
            if (at + 2 < pattern.size() && pattern.at(at + 1) == u'?'
                && !QStringLiteral(":=!<>").contains(pattern.at(at + 2)))
                return {}; // inline options change how the rest reads
            breakRun();
            int depth = 0;
            while (at < pattern.size()) {
                const QChar g = pattern.at(at);
                if (g == u'\\') {
                    at += 2;
                    continue;
                }
                if (g == u'[') {
                    at = classEnd(pattern, at);
                    if (at < 0)
                        return {};
                    continue;
                }
                if (g == u'(' && at + 2 < pattern.size() && pattern.at(at + 1) == u'?'
                    && !QStringLiteral(":=!<>").contains(pattern.at(at + 2)))
                    return {};
                if (g == u'(')
                    ++depth;
                else if (g == u')' && --depth == 0)
                    break;
                ++at;
            }
            if (at >= pattern.size())
                return {};
            ++at;
            break;
        }
        case u'[':
            breakRun();
            at = classEnd(pattern, at);
            if (at < 0)
                return {};
            break;
        case u'\\': {
            if (at + 1 >= pattern.size())
                return {};
            const QChar escaped = pattern.at(at + 1);
            const char16_t u = escaped.unicode();
            const bool asciiPunctuation = u < 0x80 && !((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z')
                                                        || (u >= u'A' && u <= u'Z'));
            if (asciiPunctuation) {
                runs.last() += escaped;
                lastIsLiteral = true;
            } else if (u < 0x80 && QByteArrayView("dDwWsSbBhHvVRXAzZGKntrfea").contains(char(u))) {
                breakRun(); // a class, an assertion or a control character, two characters long
            } else {
                return {}; // escapes that run on (numbers, names, properties)
            }
            at += 2;
            break;
        }
        case u'.':
        case u'^':
        case u'$':
            breakRun();
            ++at;
            break;
        default:
            if (c.unicode() < 0x80 && c.unicode() >= 0x20) {
                runs.last() += c;
                lastIsLiteral = true;
            } else {
                breakRun();
            }
            ++at;
        }
    }
    return runs;
}

qsizetype lineEnds(const char *from, const char *to)
{
    qsizetype count = 0;
#ifdef __SSE2__
    const __m128i lineEnd = _mm_set1_epi8('\n');
    for (; to - from >= 16; from += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
        count += __builtin_popcount(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lineEnd))));
    }
#endif
    return count + std::count(from, to, '\n');
}

// Where in `needle` to look first: its byte that is least common in source text, so that
// memchr stops seldom. Bytes missing from the list are rarer than all in it.
qsizetype rarestByte(const QByteArray &needle)
{
    static const QByteArrayView common(" etaoinsrlcdhupmf_g.,()=\nybw:'\"-xvk0[]1TSE2A#RNCIDOLPFM\t");
    qsizetype rarest = 0;
    qsizetype rarestRank = -1;
    for (qsizetype at = 0; at < needle.size(); ++at) {
        const qsizetype found = common.indexOf(needle.at(at));
        const qsizetype rank = found < 0 ? common.size() : found;
        if (rank > rarestRank) {
            rarest = at;
            rarestRank = rank;
        }
    }
    return rarest;
}
} // namespace

FileSearcher::FileSearcher(const SearchOptions &options)
{
    m_matcher.setText(options.text, options.caseSensitivity);
    m_matcher.setRegularExpression(options.regularExpression);
    m_matcher.setWholeWord(options.wholeWord);
    if (options.regularExpression && !m_matcher.regularExpressionError().isEmpty())
        return;
    // Only ASCII is looked for in the bytes: an ASCII character reads as itself in UTF-8
    // and in Latin-1, and no other byte sequence reads as it.
    const QString required = longest(options.regularExpression ? requiredRuns(options.text) : asciiRuns(options.text));
    m_required = required.toLatin1();
    m_foldCase = options.caseSensitivity == Qt::CaseInsensitive;
    if (m_foldCase)
        m_required = m_required.toLower();
    m_rarest = rarestByte(m_required);
}

// A line's bytes (without its line end) as the search reads them: UTF-8, or Latin-1
// where they are not valid UTF-8, so that every byte shows; a byte order mark at the
// start of the file left out. Valid until the next call.
QStringView FileSearcher::decoded(QByteArrayView line, bool startsFile)
{
    if (startsFile && line.startsWith("\xEF\xBB\xBF"))
        line = line.sliced(3);
    if (!line.isValidUtf8()) {
        m_line = QString::fromLatin1(line);
        return m_line;
    }
    // No more characters than bytes.
    m_line.resize(line.size());
    const QChar *end = m_decoder.appendToBuffer(m_line.data(), line);
    return QStringView(m_line.constData(), end - m_line.constData());
}

// The first place of the required text in `haystack` at or after `from`, -1 when none.
qsizetype FileSearcher::findRequired(const char *haystack, qsizetype size, qsizetype from) const
{
    const qsizetype length = m_required.size();
    if (from > size - length)
        return -1;
    const char rare = m_required.at(m_rarest);
    const char *at = haystack + from + m_rarest;
    const char *end = haystack + size - length + m_rarest + 1; // past the last place for `rare`
    while (at < end) {
        at = static_cast<const char *>(std::memchr(at, rare, size_t(end - at)));
        if (!at)
            return -1;
        const char *start = at - m_rarest;
        if (std::memcmp(start, m_required.constData(), size_t(length)) == 0)
            return start - haystack;
        ++at;
    }
    return -1;
}

void FileSearcher::search(const QString &path, const Sink &sink, const std::atomic<bool> &stop)
{
    search(path, PathGate::nameOf(path), sink, stop);
}

void FileSearcher::search(const QString &path, const QByteArray &name, const Sink &sink,
                          const std::atomic<bool> &stop)
{
    if (!m_reader.open(name))
        return;
    bool headerDone = false;
    // The file's header goes before its first entry.
    const auto add = [&](QString &&text, int line) {
        if (!headerDone) {
            if (!sink(SearchInFilesEntries::header(path), 1))
                return false;
            headerDone = true;
        }
        return sink(std::move(text), line);
    };
    int lineNumber = 0; // of the last line counted
    // Matches the line `lineNumber`; false once the search is to end.
    const auto matchLine = [&](QByteArrayView lineBytes, bool startsFile) {
        const QStringView line = decoded(lineBytes, startsFile);
        LineMatcher::Match match;
        for (qsizetype at = 0; m_matcher.next(line, at, &match); at = match.position + match.length) {
            if (!add(SearchInFilesEntries::match(lineNumber, line, match.position, match.length), lineNumber))
                return false;
            // A long line with many matches does not hold up a stop.
            if (stop.load(std::memory_order_relaxed))
                return false;
        }
        // A line the engine gave up on is named, never taken for one without a match.
        return !m_matcher.gaveUp()
            || (add(SearchInFilesEntries::gaveUp(lineNumber), lineNumber) && !stop.load(std::memory_order_relaxed));
    };
    bool firstBlock = true;
    QByteArray &block = m_block;
    while (m_reader.readBlock(&block)) {
        if (stop.load(std::memory_order_relaxed))
            return;
        const char *bytes = block.constData();
        const qsizetype size = block.size();
        // Without case, letters outside ASCII may fold onto ASCII ones: such a block has
        // each of its lines matched.
        bool everyLine = m_required.isEmpty();
        const char *haystack = bytes;
        if (!everyLine && m_foldCase) {
            if (isAscii(block)) {
                m_folded = block.toLower();
                haystack = m_folded.constData();
            } else {
                everyLine = true;
            }
        }
        // The lines are the editor's, as Python counts them: a "\r" ends one too. A block
        // holding none is cut at "\n" alone, as forEachEndedLine() cuts it, and only the
        // lines holding the required text are looked at.
        if (std::memchr(bytes, '\r', size_t(size))) {
            bool ended = false;
            zwwidgets::forEachEndedLine(QByteArrayView(block), [&](QByteArrayView lineBytes, zwwidgets::TextLine::End) {
                ++lineNumber;
                if (ended)
                    return;
                const qsizetype at = lineBytes.data() - bytes;
                if (everyLine || findRequired(haystack + at, lineBytes.size(), 0) >= 0)
                    ended = !matchLine(lineBytes, firstBlock && at == 0);
            });
            if (ended)
                return;
            firstBlock = false;
            continue;
        }
        qsizetype from = 0;
        qsizetype counted = 0; // line ends before here are counted
        while (from < size) {
            qsizetype candidate = from;
            if (!everyLine) {
                candidate = findRequired(haystack, size, from);
                if (candidate < 0)
                    break;
            }
            const char *lineStart = bytes + from;
            if (candidate > from) {
                if (const void *previousEnd = ::memrchr(bytes + from, '\n', size_t(candidate - from)))
                    lineStart = static_cast<const char *>(previousEnd) + 1;
            }
            lineNumber += int(lineEnds(bytes + counted, lineStart)) + 1;
            const char *lineEnd = static_cast<const char *>(std::memchr(lineStart, '\n', size_t(bytes + size - lineStart)));
            counted = lineEnd - bytes + 1;
            from = counted;
            if (!matchLine(QByteArrayView(lineStart, lineEnd - lineStart), firstBlock && lineStart == bytes))
                return;
        }
        lineNumber += int(lineEnds(bytes + counted, bytes + size));
        firstBlock = false;
    }
}

} // namespace ravo
