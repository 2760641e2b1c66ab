#include "editors/linematcher.h"

namespace ravo {

namespace {
bool isWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_';
}
} // namespace

void LineMatcher::setText(const QString &text, Qt::CaseSensitivity caseSensitivity)
{
    if (text == m_text && caseSensitivity == m_case)
        return;
    m_text = text;
    m_case = caseSensitivity;
    m_expressionReady = false;
}

void LineMatcher::setRegularExpression(bool on)
{
    m_regularExpression = on;
}

void LineMatcher::setWholeWord(bool on)
{
    m_wholeWord = on;
}

QList<LineMatcher::Match> LineMatcher::matches(QStringView line) const
{
    QList<Match> found;
    if (m_regularExpression) {
        if (!m_expressionReady) {
            QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
            if (m_case == Qt::CaseInsensitive)
                options |= QRegularExpression::CaseInsensitiveOption;
            m_expression = QRegularExpression(m_text, options);
            m_expressionReady = true;
        }
        if (!m_expression.isValid())
            return found;
        qsizetype from = 0;
        for (;;) {
            const QRegularExpressionMatch match = m_expression.match(line, from);
            if (!match.hasMatch() || match.capturedLength() == 0)
                break;
            found.append({match.capturedStart(), match.capturedLength()});
            from = match.capturedEnd();
        }
        return found;
    }

    if (m_text.isEmpty())
        return found;
    for (qsizetype at = line.indexOf(m_text, 0, m_case); at >= 0; at = line.indexOf(m_text, at, m_case)) {
        const Match match{at, m_text.size()};
        if (!m_wholeWord || isWholeWord(line, match))
            found.append(match);
        at += match.length;
    }
    return found;
}

qsizetype LineMatcher::nextCandidate(QStringView text, qsizetype from) const
{
    if (m_regularExpression)
        return from < text.size() ? from : -1;
    if (m_text.isEmpty())
        return -1;
    return text.indexOf(m_text, from, m_case);
}

bool LineMatcher::isWholeWord(QStringView line, const Match &match) const
{
    const qsizetype end = match.position + match.length;
    if (match.position > 0 && isWordCharacter(line.at(match.position - 1)))
        return false;
    return end >= line.size() || !isWordCharacter(line.at(end));
}

} // namespace ravo
