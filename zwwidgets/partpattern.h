#pragma once

#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringView>

namespace zwwidgets {

// A regular expression matched within part of a line, for searches in a selection: it
// reads the whole line, so that anchors, \b and look-arounds see the characters around
// the part, but a match lies within it (a match running past the part's end gives way
// to the one the pattern finds within it, as the pattern would backtrack to it). The
// engine is asked for that with the pattern followed by a look-ahead for as many
// characters as follow the part, and for a match that is not empty at its start with
// one for a place other than the start; those variants are compiled as needed.
class PartPattern
{
public:
    explicit PartPattern(const QRegularExpression &pattern);

    struct Match
    {
        int start = -1;
        int length = 0;
        // The engine took more steps than it allows: whether the line matches is not known.
        bool gaveUp = false;

        bool found() const { return start >= 0; }
    };
    // The first match in `line` that starts at or after `from` and ends by `to` (-1 for
    // the line's end); no empty one at `from` unless `emptyAtFrom`.
    Match match(QStringView line, int from, int to, bool emptyAtFrom) const;

private:
    // The first match from `from` (only one starting there with `anchored`), not empty
    // at `from` with `notEmpty`, that leaves at least `after` characters after it.
    Match first(QStringView line, int from, qsizetype after, bool notEmpty, bool anchored) const;
    // The pattern that finds such matches; an invalid one where it cannot be written.
    const QRegularExpression &variant(qsizetype after, bool notEmpty) const;

    QRegularExpression m_pattern;
    // The options that must open a pattern ("(*CRLF)"), and the rest of it.
    QString m_head;
    QString m_body;
    mutable QHash<QPair<qsizetype, bool>, QRegularExpression> m_variants;
};

} // namespace zwwidgets
