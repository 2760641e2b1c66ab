/*
 * Finds a search text or a regular expression in one line at a time, one match per call to next.
 * Changing the text or the case marks the compiled expression stale. expression() rebuilds it on
 * its next use and clears the remembered line, whose UTF-16 check later matches in it skip.
 */
#include "editors/linematcher.h"

namespace ravo {

namespace {
// Only ASCII letters, digits and the underscore count, so an accented letter next to a match still
// lets it pass as a whole word.
bool isWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_';
}
} // namespace

void LineMatcher::setText(const QString &text, Qt::CaseSensitivity caseSensitivity)
{
    // The same text and case keep the compiled expression and the checked line.
    if (text == m_text && caseSensitivity == m_case)
        return;
    m_text = text;
    m_case = caseSensitivity;
    m_expressionReady = false;
}

void LineMatcher::setRegularExpression(bool on)
{
    // Switching modes forgets the checked line, so the next expression match checks its line
    // again.
    if (on != m_regularExpression)
        m_checkedLine = QStringView();
    m_regularExpression = on;
}

void LineMatcher::setWholeWord(bool on)
{
    m_wholeWord = on;
}

bool LineMatcher::next(QStringView line, qsizetype from, Match *match) const
{
    m_gaveUp = false;
    if (m_regularExpression) {
        const QRegularExpression &expression = this->expression();
        if (!expression.isValid() || from > line.size())
            return false;
        // A line is checked at its first search, from its start.
        const bool checked =
            from > 0 && line.data() == m_checkedLine.data() && line.size() == m_checkedLine.size();
        const QRegularExpressionMatch found =
            expression.match(line, from, QRegularExpression::NormalMatch,
                             checked ? QRegularExpression::DontCheckSubjectStringMatchOption
                                     : QRegularExpression::NoMatchOption);
        // A valid expression's match is invalid only where the engine hit its limit.
        m_gaveUp = !found.isValid();
        // The first empty match ends the line.
        if (!found.hasMatch() || found.capturedLength() == 0)
            return false;
        m_checkedLine = line;
        *match = {found.capturedStart(), found.capturedLength()};
        return true;
    }

    if (m_text.isEmpty())
        return false;
    // The search resumes after the whole rejected candidate. With whole word on, "ab" in "abab ab"
    // is found at 0 but rejected because "a" follows it. It is found at 2 but rejected because "b"
    // precedes it. It is finally accepted at 5.
    for (qsizetype at = line.indexOf(m_text, from, m_case); at >= 0; at = line.indexOf(m_text, at + m_text.size(), m_case)) {
        const Match candidate{at, m_text.size()};
        if (!m_wholeWord || isWholeWord(line, candidate)) {
            *match = candidate;
            return true;
        }
    }
    return false;
}

QString LineMatcher::regularExpressionError() const
{
    const QRegularExpression &expression = this->expression();
    if (expression.isValid())
        return QString();
    return QStringLiteral("%1 (at character %2)")
        .arg(expression.errorString())
        .arg(expression.patternErrorOffset() + 1);
}

const QRegularExpression &LineMatcher::expression() const
{
    if (!m_expressionReady) {
        QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
        if (m_case == Qt::CaseInsensitive)
            options |= QRegularExpression::CaseInsensitiveOption;
        m_expression = QRegularExpression(m_text, options);
        m_expressionReady = true;
        m_checkedLine = QStringView();
    }
    return m_expression;
}

bool LineMatcher::isWholeWord(QStringView line, const Match &match) const
{
    const qsizetype end = match.position + match.length;
    if (match.position > 0 && isWordCharacter(line.at(match.position - 1)))
        return false;
    return end >= line.size() || !isWordCharacter(line.at(end));
}

} // namespace ravo
