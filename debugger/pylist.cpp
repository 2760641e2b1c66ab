#include "debugger/pylist.h"

namespace ravo {

QString pyListString(const QStringList &items)
{
    QString text = QStringLiteral("[");
    bool first = true;
    for (const QString &item : items) {
        if (!first)
            text += QStringLiteral(", ");
        first = false;
        const bool doubleQuoted = item.contains(QLatin1Char('\'')) && !item.contains(QLatin1Char('"'));
        const QChar quote = doubleQuoted ? QLatin1Char('"') : QLatin1Char('\'');
        text += quote;
        for (const QChar c : item) {
            if (c == QLatin1Char('\\') || c == quote)
                text += QLatin1Char('\\');
            text += c;
        }
        text += quote;
    }
    text += QLatin1Char(']');
    return text;
}

QStringList parsePyList(const QString &text)
{
    enum State { Start, Between, DoubleQuoted, SingleQuoted, Escape, Bare };
    QStringList items;
    QString current;
    State state = Start;
    State escaped = Start; // the quoted state an escape returns to
    for (const QChar c : text) {
        switch (state) {
        case Start:
            if (c == QLatin1Char('['))
                state = Between;
            else if (!c.isSpace())
                return items;
            break;
        case Between:
            if (c == QLatin1Char(']'))
                return items;
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                current = QLatin1String("");
                state = c == QLatin1Char('"') ? DoubleQuoted : SingleQuoted;
            } else if (!c.isSpace() && c != QLatin1Char(',')) {
                current = c;
                state = Bare;
            }
            break;
        case DoubleQuoted:
        case SingleQuoted: {
            const QChar quote = state == DoubleQuoted ? QLatin1Char('"') : QLatin1Char('\'');
            if (c == quote) {
                items.append(current);
                state = Between;
            } else if (c == QLatin1Char('\\')) {
                escaped = state;
                state = Escape;
            } else {
                current += c;
            }
            break;
        }
        case Escape:
            if (c != QLatin1Char('"') && c != QLatin1Char('\'') && c != QLatin1Char('\\'))
                current += QLatin1Char('\\');
            current += c;
            state = escaped;
            break;
        case Bare:
            if (c == QLatin1Char(']')) {
                items.append(current);
                return items;
            }
            if (c.isSpace() || c == QLatin1Char(',')) {
                items.append(current);
                state = Between;
            } else {
                current += c;
            }
            break;
        }
    }
    if (state != Between)
        items.append(current);
    return items;
}

QStringList splitArguments(const QString &text)
{
    enum State { Between, DoubleQuoted, SingleQuoted, Bare };
    QStringList words;
    QString current;
    State state = Between;
    for (const QChar c : text) {
        switch (state) {
        case Between:
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                current = QLatin1String("");
                state = c == QLatin1Char('"') ? DoubleQuoted : SingleQuoted;
            } else if (!c.isSpace()) {
                current = c;
                state = Bare;
            }
            break;
        case DoubleQuoted:
        case SingleQuoted:
            if (c == (state == DoubleQuoted ? QLatin1Char('"') : QLatin1Char('\''))) {
                words.append(current);
                state = Between;
            } else {
                current += c;
            }
            break;
        case Bare:
            if (c.isSpace()) {
                words.append(current);
                state = Between;
            } else {
                current += c;
            }
            break;
        }
    }
    if (state != Between)
        words.append(current);
    return words;
}

} // namespace ravo
