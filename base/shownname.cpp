#include "base/shownname.h"

namespace ravo::ShownName {

namespace {
// Whether rich text would fold some of the name's blanks: a run of them, or a line
// break or tab, which it shows as one blank.
bool foldsBlanks(const QString &name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c == QLatin1Char(' ') ? i > 0 && name.at(i - 1) == QLatin1Char(' ') : c.isSpace() && c != QChar::Nbsp)
            return true;
    }
    return false;
}
} // namespace

QString inRichText(const QString &name)
{
    const QString escaped = name.toHtmlEscaped();
    if (!foldsBlanks(name))
        return escaped;
    return QStringLiteral("<span style=\"white-space:pre-wrap\">") + escaped + QStringLiteral("</span>");
}

QString oneLine(const QString &name)
{
    QString shown = name;
    for (QChar &c : shown) {
        const char16_t code = c.unicode();
        if (code < 0x20)
            c = QChar(char16_t(0x2400 + code));
        else if (code == 0x7f)
            c = QChar(char16_t(0x2421));
        else if (code == 0x85 || code == 0x2028 || code == 0x2029)
            c = QChar(char16_t(0x2424));
    }
    return shown;
}

QString inMenu(const QString &name)
{
    return oneLine(name).replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString inCaption(const QString &name)
{
    return oneLine(name).replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
}

} // namespace ravo::ShownName
