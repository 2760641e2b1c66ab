// The catalogue's lists: a contents list and a hierarchy list (the input, cut at its
// first NUL) asked every question the editors and the code generators ask. Then the
// round trip: classes made of the input's fields, written as the catalogue tool writes
// its lists, must read back as written.
#include "fuzz/fuzzsupport.h"

#include "pymodel/pyqtlib.h"

#include <QSet>

#include <algorithm>

namespace {
struct Member
{
    QString kind;
    QString signature;
    QString link;
    bool overridable = false;
};

struct Class
{
    QString kind;
    QString name;
    QString page;
    QStringList ancestors;
    QList<Member> members;
};

// Names of the hierarchy list: fields of its heads, without its own separators.
QString nextName(FuzzSupport::ListFields &fields)
{
    QString name = fields.next(u"=");
    while (name.contains(QLatin1Char(',')))
        name = fields.next(u"=");
    return name;
}

// Every query reads its list afresh, and each class is asked about: a dozen classes
// keep a run quick.
constexpr int mostClasses = 12;

// Classes of distinct names, each with a few ancestors and members.
QList<Class> readClasses(FuzzSupport::ListFields &fields)
{
    QList<Class> classes;
    QSet<QString> names;
    while (!fields.atEnd() && classes.size() < mostClasses) {
        Class c;
        c.kind = fields.next(u"=");
        c.name = nextName(fields);
        c.page = fields.next(u"=");
        if (c.page.isNull())
            break;
        if (names.contains(c.name))
            continue;
        names.insert(c.name);
        for (int i = 0; i < c.kind.size() % 4; ++i) {
            const QString ancestor = nextName(fields);
            if (!ancestor.isNull())
                c.ancestors.append(ancestor);
        }
        for (int i = 0; i < c.page.size() % 5; ++i) {
            Member m;
            m.signature = fields.next(u"==");
            m.link = fields.next(u"==");
            if (m.link.isNull())
                break;
            // A member's kind may be empty.
            m.kind = m.signature.size() % 3 ? fields.next(u"==") : QString();
            m.overridable = m.link.size() % 2;
            c.members.append(m);
        }
        classes.append(c);
    }
    std::sort(classes.begin(), classes.end(),
              [](const Class &a, const Class &b) { return a.name < b.name; });
    return classes;
}

// The lists as the catalogue tool writes them.
QByteArray contentsList(const QList<Class> &classes)
{
    QString text;
    for (const Class &c : classes) {
        QStringList members;
        for (const Member &m : c.members)
            members.append(QStringList{m.kind, m.signature, m.link, QString(QLatin1Char(m.overridable ? '1' : '0'))}.join(u"=="));
        text += QStringList{c.kind, c.name, c.page}.join(QLatin1Char('=')) + QLatin1Char('@');
        if (!members.isEmpty())
            text += members.join(u";;") + QLatin1Char(';');
        text += QLatin1Char('\n');
    }
    return text.toLatin1();
}

QByteArray hierarchyList(const QList<Class> &classes)
{
    QString text;
    for (const Class &c : classes)
        text += c.name + QLatin1Char('=') + c.ancestors.join(QLatin1Char(',')) + QLatin1Char('\n');
    return text.toLatin1();
}

void checkRoundTrip(const QByteArray &input)
{
    FuzzSupport::ListFields fields(input);
    const QList<Class> classes = readClasses(fields);
    const ravo::PyQtLib lib(contentsList(classes), hierarchyList(classes));

    QStringList names;
    QStringList objects;
    QSet<QString> methodSet;
    for (const Class &c : classes) {
        names.append(c.name);
        if (c.name.contains(u"QObject") || c.ancestors.join(QLatin1Char(',')).contains(u"QObject"))
            objects.append(c.name);
        QStringList overridable;
        for (const Member &m : c.members) {
            const QString name = m.signature.section(QLatin1Char('('), 0, 0);
            if (!name.isEmpty())
                methodSet.insert(name);
            if (m.overridable)
                overridable.append(name);
        }
        FuzzSupport::expectEqual("bases", c.ancestors, lib.bases(c.name));
        FuzzSupport::expectEqual("base class", {c.ancestors.value(c.ancestors.size() - 1)},
                                 {lib.baseClass(c.name)});
        FuzzSupport::expectEqual("methods to override", overridable, lib.virtualMethods(c.name));
    }
    FuzzSupport::expectEqual("classes", names, lib.classes());
    FuzzSupport::expectEqual("QObject classes", objects, lib.objectClasses());
    QStringList methods = methodSet.values();
    methods.sort();
    FuzzSupport::expectEqual("all methods", methods, lib.allMethods());
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype nul = input.indexOf('\0');
    const ravo::PyQtLib lib(nul < 0 ? input : input.left(nul), nul < 0 ? QByteArray() : input.mid(nul + 1));
    lib.objectClasses();
    lib.widgetClasses();
    lib.allMethods();
    QStringList names = lib.classes().mid(0, 4);
    names << QStringLiteral("QWidget") << QString();
    for (const QString &name : std::as_const(names)) {
        lib.baseClass(name);
        lib.bases(name);
        lib.virtualMethods(name);
    }
    checkRoundTrip(input);
    return 0;
}
