/*
 * Answers catalogue queries by scanning two decompressed text lists held in memory, one line per
 * class. A hierarchy line holds a class name, then "=", then its bases separated by commas. A
 * contents line holds a head before its first "@", whose second "="-field is the class name, then
 * members separated by ";;"; each member is a list of fields separated by "==". Every query walks
 * the lines with forEachLine and stops early once it has its answer.
 */
#include "pymodel/pyqtlib.h"

#include "pymodel/embeddedfile.h"

#include <QByteArray>
#include <QSet>
#include <QTextStream>

namespace ravo {

namespace {
const char contentsName[] = "pyqtlib/contents.lst";
const char hierarchyName[] = "pyqtlib/hierarchy.lst";

// The decompressed text of an embedded list; empty (with Qt's warning) when it is missing.
QByteArray embeddedText(const char *name)
{
    int size = 0;
    const unsigned char *data = findEmbeddedData(name, &size);
    return qUncompress(data, size);
}

// Calls `lineFn` with each line of `text` until it returns false.
template<typename LineFn>
void forEachLine(const QByteArray &text, LineFn lineFn)
{
    QTextStream stream(text);
    while (!stream.atEnd()) {
        if (!lineFn(stream.readLine()))
            return;
    }
}

// A hierarchy line: the class name, then its bases (root first).
QString hierarchyClass(const QString &line)
{
    // The line "B=R,A" gives "B"; a line with no "=" gives the whole line.
    return line.split(QLatin1Char('='), Qt::SkipEmptyParts).value(0);
}

QStringList hierarchyBases(const QString &line)
{
    const QStringList pieces = line.split(QLatin1Char('='), Qt::SkipEmptyParts);
    // The line "B=R,A" gives ["R", "A"]; with no "=", or nothing after it, the result is an empty
    // list.
    return pieces.value(1).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// A contents line: the class name of its head, then its members' field lists.
QString contentsClass(const QString &line)
{
    // The head ends at the first "@", or at the line's end when there is none. Its second
    // "="-field is the name, so "x=C@..." gives "C", and a head with one field gives an empty
    // name.
    return line.section(QLatin1Char('@'), 0, 0).split(QLatin1Char('='), Qt::SkipEmptyParts).value(1);
}

QStringList contentsMembers(const QString &line)
{
    const int at = line.indexOf(QLatin1Char('@'));
    if (at < 0)
        return QStringList();
    QString members = line.mid(at + 1);
    // A trailing ";" would otherwise stay on the last member after the split on ";;": "a;;b;"
    // would give "b;".
    if (members.endsWith(QLatin1Char(';')))
        members.chop(1);
    return members.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
}

// A member's name: its signature (field 2) up to the first "(".
QString memberName(const QStringList &fields)
{
    return fields.value(1).section(QLatin1Char('('), 0, 0);
}

// Calls `memberFn` with the fields of each member of the first contents line of
// `className`, in list order, until it returns false.
template<typename MemberFn>
void forEachMember(const QByteArray &contents, const QString &className, MemberFn memberFn)
{
    forEachLine(contents, [&](const QString &line) {
        if (contentsClass(line) != className)
            return true;
        for (const QString &member : contentsMembers(line)) {
            if (!memberFn(member.split(QStringLiteral("=="))))
                break;
        }
        // Only the first line of the class is read: returning false stops the walk.
        return false;
    });
}

// The names of the members of `className` that `pick` takes, given their fields, in
// list order.
template<typename PickFn>
QStringList membersOf(const QByteArray &contents, const QString &className, PickFn pick)
{
    QStringList names;
    forEachMember(contents, className, [&](const QStringList &fields) {
        if (pick(fields))
            names.append(memberName(fields));
        return true;
    });
    return names;
}

QStringList classesWith(const QByteArray &hierarchy, const QString &mention)
{
    QStringList names;
    forEachLine(hierarchy, [&](const QString &line) {
        // A plain substring test over the whole line: it matches where the text appears in the
        // class name or among the bases. An empty mention takes every line.
        if (mention.isEmpty() || line.contains(mention))
            names.append(hierarchyClass(line));
        return true;
    });
    names.sort();
    return names;
}
} // namespace

class PyQtLib::Private
{
public:
    QByteArray contents;
    QByteArray hierarchy;
};

PyQtLib::PyQtLib()
    : d(new Private)
{
    d->contents = embeddedText(contentsName);
    d->hierarchy = embeddedText(hierarchyName);
}

PyQtLib::PyQtLib(const QByteArray &contents, const QByteArray &hierarchy)
    : d(new Private)
{
    d->contents = contents;
    d->hierarchy = hierarchy;
}

PyQtLib::~PyQtLib()
{
    delete d;
}

PyQtLib *PyQtLib::self()
{
    // A function-local static, made once on the first call; the language guards its initialisation
    // even across threads.
    static PyQtLib *catalogue = new PyQtLib;
    return catalogue;
}

QStringList PyQtLib::classes() const
{
    return classesWith(d->hierarchy, QString());
}

QStringList PyQtLib::objectClasses() const
{
    return classesWith(d->hierarchy, QStringLiteral("QObject"));
}

QStringList PyQtLib::widgetClasses() const
{
    return classesWith(d->hierarchy, QStringLiteral("QWidget"));
}

QStringList PyQtLib::allMethods() const
{
    QStringList names;
    QSet<QString> seen;
    forEachLine(d->contents, [&](const QString &line) {
        for (const QString &member : contentsMembers(line)) {
            const QString name = memberName(member.split(QStringLiteral("==")));
            // The set keeps only the first of each name, so a member that many classes share is
            // listed once before the sort.
            if (!name.isEmpty() && !seen.contains(name)) {
                seen.insert(name);
                names.append(name);
            }
        }
        return true;
    });
    names.sort();
    return names;
}

QString PyQtLib::baseClass(const QString &className) const
{
    QString base;
    forEachLine(d->hierarchy, [&](const QString &line) {
        // Only the first line of the class counts. Its bases run root first, so the last one is
        // the direct base: "B=R,A" gives "A".
        if (hierarchyClass(line) != className)
            return true;
        const QStringList bases = hierarchyBases(line);
        if (!bases.isEmpty())
            base = bases.last();
        return false;
    });
    return base;
}

QStringList PyQtLib::bases(const QString &className) const
{
    QStringList result;
    forEachLine(d->hierarchy, [&](const QString &line) {
        // Every line of the class adds its bases, unlike baseClass(), which stops at the first
        // line.
        if (hierarchyClass(line) == className)
            result += hierarchyBases(line);
        return true;
    });
    return result;
}

QStringList PyQtLib::virtualMethods(const QString &className) const
{
    return membersOf(d->contents, className, [](const QStringList &fields) {
        return fields.value(3) == QLatin1String("1");
    });
}

QStringList PyQtLib::argumentlessSlots(const QString &className) const
{
    // A slot's kind ends in "S"; its signature's parentheses hold nothing.
    return membersOf(d->contents, className, [](const QStringList &fields) {
        // For example, the signature "f()" leaves ")" after its first "(", so it is taken;
        // "f(int)" leaves "int)", so it is not.
        return fields.value(0).endsWith(QLatin1Char('S'))
            && fields.value(1).section(QLatin1Char('('), 1).startsWith(QLatin1Char(')'));
    });
}

QString PyQtLib::signalParameters(const QString &className, const QString &signal) const
{
    // The list is walked from its end, so the class itself is searched first, then its bases from
    // the direct one up to the root.
    QStringList classes = bases(className);
    classes.append(className);
    for (auto it = classes.crbegin(); it != classes.crend(); ++it) {
        QString parameters;
        bool found = false;
        forEachMember(d->contents, *it, [&](const QStringList &fields) {
            // Kind "+s" marks a signal. found is reset for each member, and it stays true only
            // once the walk has stopped on a match.
            found = fields.value(0) == QLatin1String("+s") && memberName(fields) == signal;
            if (found) {
                const QString signature = fields.value(1);
                const qsizetype open = signature.indexOf(QLatin1Char('('));
                // Takes the text between the first "(" and the last ")": "s(checked: bool =
                // False)" gives "checked: bool = False".
                parameters = signature.mid(open + 1, signature.lastIndexOf(QLatin1Char(')')) - open - 1).trimmed();
            }
            return !found;
        });
        if (found)
            return parameters;
    }
    return QString();
}

} // namespace ravo
