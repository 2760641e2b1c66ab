#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <limits>
#include <map>

namespace zwwidgets {

// The distinct words ("[\w_]+") of a text, each with how often it occurs, in sorted
// order: completion finds the words of a prefix without reading the text. The lines of
// a document build one on the first request and keep it in step with each change,
// which re-counts only the words around the characters changed. Counts may go below
// zero: an index of the changes made while another thread counts the text they were
// made to, added to that count once it is done, gives the index of the text as it is.
class WordIndex
{
public:
    static bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

    void addLine(QStringView line) { count(line, 0, line.size(), 1); }
    void removeLine(QStringView line) { count(line, 0, line.size(), -1); }

    // The words of a line about to change in [column, column + length) that the change
    // can touch, taken out; put back by wordsChanged() once the line holds its new text.
    struct Span
    {
        qsizetype start = 0;
        qsizetype tail = 0; // characters after the span, which the change keeps
    };
    Span wordsChanging(QStringView line, qsizetype column, qsizetype length);
    void wordsChanged(QStringView line, Span span);

    // Adds the counts of `other`, which is left empty; budget and characters counted
    // stay those of this index.
    void add(WordIndex &&other);

    // Re-counting for changes may read this many characters more; past that (deleting
    // or undoing most of a long text) keeping the index costs more than making it anew.
    void setBudget(qsizetype characters) { m_budget = characters; }
    bool overBudget() const { return m_budget < 0; }
    // Whether changing so many characters more would leave it over its budget.
    bool outspentBy(qsizetype characters) const { return m_budget < characters; }
    // Characters counted since the index was made.
    qsizetype counted() const { return m_counted; }

    // The words starting with `prefix`, sorted.
    QStringList startingWith(const QString &prefix) const;
    bool isEmpty() const { return m_counts.empty(); }

private:
    void count(QStringView line, qsizetype from, qsizetype to, int step);
    void add(const QString &word, qsizetype step);

    std::map<QString, qsizetype> m_counts;
    qsizetype m_budget = std::numeric_limits<qsizetype>::max();
    qsizetype m_counted = 0;
};

} // namespace zwwidgets
