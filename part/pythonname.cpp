/*
 * Checks whether a string can stand as a Python name and, when it cannot, gives the reason as the
 * end of a translated sentence. `flaw` tests each code point against the start and continue range
 * tables, then rejects keywords, "__debug__" and names that NFKC normalization changes, and for
 * form classes any non-ASCII character; the first failing check gives the reason. `firstFault`
 * applies `flaw` to a list, and `refusal` and `hidingRefusal` turn a reason or a class name into
 * the rich text of a refusal box. `modulePath` splits a file path into the names it is imported
 * by.
 */
#include "part/pythonname.h"

#include "part/pythonnametables.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace PythonName {

namespace {
using PythonNameTables::CodeRange;

// Every reason goes through the "PythonName" translation context.
QString translated(const char *text)
{
    return QCoreApplication::translate("PythonName", text);
}

// The ranges must be sorted and disjoint: `lower_bound` finds the first range whose last code is
// not below `code`, and `code` is inside only if that range also starts at or before it. With
// ranges 65–90 and 97–122, code 95 lands on 97–122, which starts after 95, so it is not in them.
bool inRanges(const CodeRange *ranges, std::size_t count, char32_t code)
{
    const CodeRange *end = ranges + count;
    const CodeRange *range =
        std::lower_bound(ranges, end, code, [](const CodeRange &r, char32_t c) { return r.last < c; });
    return range != end && range->first <= code;
}

// Whether the name of these characters is a keyword; all of them are short ASCII words.
bool isKeyword(const QList<uint> &codes)
{
    // Sixteen zeroed bytes hold at most fifteen characters plus the terminator; a longer name, or
    // one with a non-ASCII character, cannot match a keyword.
    char word[16] = {};
    if (codes.size() >= qsizetype(sizeof word))
        return false;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        if (codes.at(i) > 0x7f)
            return false;
        word[i] = char(codes.at(i));
    }
    // The table is sorted by character code, which is the order `strcmp` compares in, so a binary
    // search finds an exact match.
    const char *const *end = PythonNameTables::keywords + PythonNameTables::keywordCount;
    const char *const *found = std::lower_bound(PythonNameTables::keywords, end, word,
                                                [](const char *a, const char *b) { return std::strcmp(a, b) < 0; });
    return found != end && std::strcmp(*found, word) == 0;
}

// Why the character `code` cannot stand where it stands (first or later in a name).
QString characterFlaw(char32_t code, bool first)
{
    // A space is named in words before the range tests; otherwise it would fall into the blank
    // case below and be shown only by its code.
    if (code == U' ')
        return translated("it holds a space");
    const bool goesOn = inRanges(PythonNameTables::continueRanges, PythonNameTables::continueRangeCount, code);
    // A digit may go on a name but not start it, so it gets its own reason instead of the generic
    // "starts with".
    if (first && goesOn && QChar::isDigit(code))
        return translated("it starts with a digit");
    // The code in upper-case hex, padded to four digits: a tab (9) gives "0009".
    const QString hex = QString::number(uint(code), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    // Blanks and unprintable characters are named by their code, as they show as nothing.
    if (!QChar::isPrint(code) || QChar::isSpace(code))
        return translated("it holds the character U+%1").arg(hex);
    const QString shown = QStringView(QChar::fromUcs4(code)).toString();
    // A character that may go on a name but not start it is reported as the start; any other one
    // as held.
    if (first && goesOn)
        return translated("it starts with \u201c%1\u201d").arg(shown);
    return translated("it holds \u201c%1\u201d").arg(shown);
}
} // namespace

QString flaw(const QString &name, Kind kind)
{
    if (name.isEmpty())
        return translated("it is empty");
    // Code points, not UTF-16 units, so a character outside the BMP is tested once, as a whole.
    const QList<uint> codes = name.toUcs4();
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const char32_t code = codes.at(i);
        const bool allowed = i == 0
            ? inRanges(PythonNameTables::startRanges, PythonNameTables::startRangeCount, code)
            : inRanges(PythonNameTables::continueRanges, PythonNameTables::continueRangeCount, code);
        if (!allowed)
            return characterFlaw(code, i == 0);
    }
    // The keyword test comes after the character tests, so it only sees names made of valid
    // characters.
    if (isKeyword(codes))
        return translated("it is a keyword of Python");
    // Python refuses to bind this one name anywhere: a class, an import, an attribute.
    if (name == QLatin1String("__debug__"))
        return translated("Python lets nothing be bound to it");
    // Python reads every name in its NFKC form: "ﬁle" (U+FB01) binds "file", and is
    // imported as "file".
    const QString read = name.normalized(QString::NormalizationForm_KC);
    if (read != name)
        return translated("Python reads it as \u201c%1\u201d").arg(read);
    if (kind == FormClass) {
        // Only the first non-ASCII character is named in the reason.
        const auto wide = std::find_if(codes.cbegin(), codes.cend(), [](uint code) { return code > 0x7f; });
        if (wide != codes.cend()) {
            const char32_t code = *wide;
            return translated("it holds \u201c%1\u201d, and the module pyuic writes hands Qt the form's class in ASCII")
                .arg(QStringView(QChar::fromUcs4(code)).toString());
        }
    }
    return QString();
}

Fault firstFault(const QStringList &names, Kind kind)
{
    for (const QString &name : names) {
        const QString why = flaw(name, kind);
        if (!why.isEmpty())
            return {name, why};
    }
    return {};
}

QStringList modulePath(const QString &path, const QString &suffix)
{
    // "./a//b.py" with ".py" splits into ".", "a", "", "b.py"; the last part loses its suffix
    // before the "." and empty folders are dropped, giving "a" and "b".
    QStringList names = path.split(QLatin1Char('/'));
    QString last = names.takeLast();
    if (last.endsWith(suffix))
        last.chop(suffix.size());
    names.removeAll(QString());
    names.removeAll(QStringLiteral("."));
    names.append(last);
    return names;
}

Utils::RichText refusal(const Fault &fault)
{
    return Utils::richText(translated("<b>'%1'</b> is not a Python name: %2."), fault.name, fault.why);
}

Utils::RichText hidingRefusal(const QString &className)
{
    return Utils::richText(translated("<b>'%1'</b> cannot be the class's name: the code written for it uses "
                                      "<b>'%1'</b>, and would get the class instead."),
                           className);
}

} // namespace PythonName
