#include "zwwidgets/wordindex.h"

namespace zwwidgets {

void WordIndex::count(QStringView line, qsizetype from, qsizetype to, int step)
{
    m_budget -= to - from;
    m_counted += to - from;
    qsizetype j = from;
    while (j < to) {
        if (!isWordChar(line.at(j))) {
            ++j;
            continue;
        }
        const qsizetype start = j;
        while (j < to && isWordChar(line.at(j)))
            ++j;
        add(line.mid(start, j - start).toString(), step);
    }
}

void WordIndex::add(const QString &word, qsizetype step)
{
    const auto found = m_counts.try_emplace(word, 0).first;
    found->second += step;
    if (found->second == 0)
        m_counts.erase(found);
}

void WordIndex::add(WordIndex &&other)
{
    // The fewer words are looked up in the longer list.
    if (other.m_counts.size() > m_counts.size())
        std::swap(m_counts, other.m_counts);
    for (const auto &[word, count] : other.m_counts)
        add(word, count);
    other.m_counts.clear();
}

WordIndex::Span WordIndex::wordsChanging(QStringView line, qsizetype column, qsizetype length)
{
    // From the start of the word the change begins in to the end of the one it ends in:
    // the characters outside stay, and so do the words made of them alone.
    qsizetype start = qBound<qsizetype>(0, column, line.size());
    while (start > 0 && isWordChar(line.at(start - 1)))
        --start;
    qsizetype end = qBound<qsizetype>(start, column + qMax<qsizetype>(0, length), line.size());
    while (end < line.size() && isWordChar(line.at(end)))
        ++end;
    count(line, start, end, -1);
    return Span{start, line.size() - end};
}

void WordIndex::wordsChanged(QStringView line, Span span)
{
    count(line, qMin(span.start, line.size()), qMax(span.start, line.size() - span.tail), 1);
}

QStringList WordIndex::startingWith(const QString &prefix) const
{
    QStringList words;
    for (auto it = m_counts.lower_bound(prefix); it != m_counts.end() && it->first.startsWith(prefix); ++it)
        words.append(it->first);
    return words;
}

} // namespace zwwidgets
