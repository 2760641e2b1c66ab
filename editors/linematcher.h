#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringView>

namespace ravo {

// Finds a search text or a regular expression in single lines, the way search in files
// does: every match from left to right, each search starting where the last match
// ended. A whole-word test rejects a text match with a letter, digit or underscore
// (ASCII) right before or after it. A regular expression never uses whole words, and
// its first empty match ends the line.
class LineMatcher
{
public:
    struct Match
    {
        qsizetype position = 0;
        qsizetype length = 0;
    };

    void setText(const QString &text, Qt::CaseSensitivity caseSensitivity);
    void setRegularExpression(bool on);
    void setWholeWord(bool on);

    // The first match in `line` (without its line end) that starts at or after `from`;
    // false when none is left. Called match by match, so a caller can stop in between.
    bool next(QStringView line, qsizetype from, Match *match) const;
    // The last next() gave false because the engine gave up: the regular expression took
    // more steps on the line than it allows, so whether the rest of the line matches is
    // not known.
    bool gaveUp() const { return m_gaveUp; }

    // Why the search text does not compile as a regular expression; empty when it does.
    QString regularExpressionError() const;

private:
    bool isWholeWord(QStringView line, const Match &match) const;
    const QRegularExpression &expression() const;

    QString m_text;
    Qt::CaseSensitivity m_case = Qt::CaseSensitive;
    bool m_regularExpression = false;
    bool m_wholeWord = false;
    // Made on first use for the current text and case.
    mutable QRegularExpression m_expression;
    mutable bool m_expressionReady = false;
    // The line last checked as UTF-16 by the expression: later matches in it skip the
    // check, which would otherwise cost the rest of the line at every match.
    mutable QStringView m_checkedLine;
    mutable bool m_gaveUp = false;
};

} // namespace ravo
