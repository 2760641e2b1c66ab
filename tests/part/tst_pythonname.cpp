// What the code generators take for a Python name, judged by Debian's python3: a name
// is one that a class statement binds as that name; a module's name is one that a file
// of that name is imported by.
#include "tests/common/python.h"
#include "tests/common/testmain.h"

#include "part/pythonname.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTest>

#include <algorithm>

namespace {
const QString python = QStringLiteral("/usr/bin/python3");

// For each name, whether a class statement binds it as that name, and whether a file
// of that name (put alone in a folder of the path) is imported by it.
const char *const judge = R"(
import importlib, json, os, sys, tempfile
names = json.load(sys.stdin)
verdicts = []
with tempfile.TemporaryDirectory() as top:
    for i, name in enumerate(names):
        space = {}
        try:
            exec('class %s: pass' % name, space)
            is_name = name in space
        except SyntaxError:
            is_name = False
        imported = False
        if is_name:
            folder = os.path.join(top, str(i))
            os.mkdir(folder)
            with open(os.path.join(folder, name + '.py'), 'w', encoding='utf-8') as module:
                module.write('found = %d\n' % i)
            sys.path.insert(0, folder)
            importlib.invalidate_caches()
            try:
                space = {}
                exec('import %s as m\nfound = m.found' % name, space)
                imported = space['found'] == i
            except (ImportError, SyntaxError):
                pass
            sys.path.remove(folder)
        verdicts.append([is_name, imported])
print(json.dumps(verdicts))
)";

// The runs of code points that a class statement binds as they are, alone and after a
// letter; a character that is no identifier's fails to parse, so only identifiers are
// parsed, a share of them at a time.
const char *const characters = R"(
import ast, json
def bound(names):
    names = [name for name in names if name.isidentifier()]
    found = set()
    for i in range(0, len(names), 4096):
        share = names[i:i + 4096]
        tree = ast.parse(''.join('class %s: pass\n' % name for name in share))
        found.update(name for name, statement in zip(share, tree.body) if statement.name == name)
    return found
def runs(found, make):
    runs, first = [], None
    for code in range(0x110001):
        if code <= 0x10FFFF and make(chr(code)) in found:
            if first is None:
                first = code
        elif first is not None:
            runs.append([first, code - 1])
            first = None
    return runs
alone = lambda c: c
after = lambda c: 'x' + c
codes = [chr(code) for code in range(0x110000)]
print(json.dumps([runs(bound(map(alone, codes)), alone), runs(bound(map(after, codes)), after)]))
)";

QJsonDocument runPython(const char *script, const QByteArray &input = QByteArray())
{
    QProcess process;
    process.start(python, {QStringLiteral("-c"), QString::fromUtf8(script)});
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qWarning("%s", process.readAllStandardError().constData());
    return QJsonDocument::fromJson(process.readAllStandardOutput());
}

using Runs = QList<std::pair<uint, uint>>;

Runs runsOf(const QJsonArray &array)
{
    Runs runs;
    for (const QJsonValue &run : array)
        runs.append({uint(run[0].toInt()), uint(run[1].toInt())});
    return runs;
}

bool inRuns(const Runs &runs, uint code)
{
    const auto after = std::upper_bound(runs.cbegin(), runs.cend(), code,
                                        [](uint c, const std::pair<uint, uint> &run) { return c < run.first; });
    return after != runs.cbegin() && code <= (after - 1)->second;
}
} // namespace

class TestPythonName : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { NB_REQUIRE_PYTHON(python, "keyword, importlib"); }

    // The reason given for each name that is none, and Python's verdict on all: as a
    // name in the code, and as the name of a module file.
    void namesAsPythonReadsThem()
    {
        const QString space = "it holds a space", digit = "it starts with a digit", keyword = "it is a keyword of Python",
                      debug = "Python lets nothing be bound to it";
        const struct
        {
            QString name;
            QString asName;   // the flaw as a name; empty for none
            QString asModule; // the flaw as a module's name
        } cases[] = {
            {"Form1", "", ""},
            {"_private", "", ""},
            {"match", "", ""}, // soft keywords are names
            {"type", "", ""},
            {"\u00E9", "", ""},
            {"Gr\u00F6\u00DFe", "", ""},
            {"\u53D8\u91CF", "", ""},
            {"\u216B", "Python reads it as \u201cXII\u201d", "Python reads it as \u201cXII\u201d"}, // a letter number
            {"\u2118", "", ""}, // a start character by exception
            {"\uFB01le", "Python reads it as \u201cfile\u201d", "Python reads it as \u201cfile\u201d"},
            {"e\u0301", "Python reads it as \u201c\u00E9\u201d", "Python reads it as \u201c\u00E9\u201d"},
            {"\uFF49\uFF4D\uFF50\uFF4F\uFF52\uFF54", "Python reads it as \u201cimport\u201d",
             "Python reads it as \u201cimport\u201d"},
            {"\U0001D4B3", "Python reads it as \u201cX\u201d", "Python reads it as \u201cX\u201d"},
            {"__debug__", debug, debug},
            {"__debug", "", ""},
            {"case", "", ""},
            {"_", "", ""},
            {"my form", space, space},
            {"my forms \u00E9", space, space},
            {"my-form", "it holds \u201c-\u201d", "it holds \u201c-\u201d"},
            {"a.b", "it holds \u201c.\u201d", "it holds \u201c.\u201d"},
            {"x\u20AC", "it holds \u201c\u20AC\u201d", "it holds \u201c\u20AC\u201d"},
            {"\U0001F600", "it holds \u201c\U0001F600\u201d", "it holds \u201c\U0001F600\u201d"},
            {"1 widget", digit, digit},
            {"2Fast", digit, digit},
            {"\u0663x", digit, digit},
            {"\u00B7a", "it starts with \u201c\u00B7\u201d", "it starts with \u201c\u00B7\u201d"},
            {"tab\there", "it holds the character U+0009", "it holds the character U+0009"},
            {"no\u00A0break", "it holds the character U+00A0", "it holds the character U+00A0"},
            {"lambda", keyword, keyword},
            {"import", keyword, keyword},
            {"None", keyword, keyword},
            {"True", keyword, keyword},
            {"async", keyword, keyword},
            {"", "it is empty", "it is empty"},
        };
        QJsonArray names;
        for (const auto &c : cases)
            names.append(c.name);
        const QJsonArray verdicts = runPython(judge, QJsonDocument(names).toJson()).array();
        QCOMPARE(verdicts.size(), names.size());
        for (qsizetype i = 0; i < names.size(); ++i) {
            const auto &c = cases[i];
            const QString asName = PythonName::flaw(c.name, PythonName::Name);
            const QString asModule = PythonName::flaw(c.name, PythonName::Module);
            const QByteArray shown = c.name.toUtf8();
            QVERIFY2(asName == c.asName, shown + ": " + asName.toUtf8());
            QVERIFY2(asModule == c.asModule, shown + ": " + asModule.toUtf8());
            QVERIFY2(verdicts[i][0].toBool() == asName.isEmpty(), shown + ": Python reads it otherwise as a name");
            QVERIFY2(verdicts[i][1].toBool() == asModule.isEmpty(), shown + ": Python imports it otherwise");
        }
        // A form's class goes to Qt in ASCII.
        QCOMPARE(PythonName::flaw("Fen\u00EAtre", PythonName::FormClass),
                 "it holds \u201c\u00EA\u201d, and the module pyuic writes hands Qt the form's class in ASCII");
        QCOMPARE(PythonName::flaw("Form1", PythonName::FormClass), QString());
    }

    // Every character as the first of a name and after a letter, as a class statement
    // binds it, as a name and as a module's name (a share of them under the sanitizers,
    // with every edge of Python's runs).
    void everyCharacterAsPythonReadsIt()
    {
        const QJsonArray runs = runPython(characters).array();
        QCOMPARE(runs.size(), 2);
        const Runs starts = runsOf(runs[0].toArray()), goesOn = runsOf(runs[1].toArray());
        QVERIFY(!starts.isEmpty() && !goesOn.isEmpty());
        QList<uint> codes;
        const int stride = 0x110000 / NbTest::loopSize(0x110000, 0x110000 / 16, 0x110000);
        for (uint code = 0; code <= 0x10FFFF; code += uint(stride))
            codes.append(code);
        for (const Runs *edges : {&starts, &goesOn}) {
            for (const auto &[first, last] : *edges)
                codes << first - 1 << first << last << last + 1;
        }
        for (const uint code : std::as_const(codes)) {
            // A lone surrogate is no character of a file or a name.
            if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                continue;
            const QString alone = QStringView(QChar::fromUcs4(code)).toString();
            const bool first = inRuns(starts, code), later = inRuns(goesOn, code);
            for (const PythonName::Kind kind : {PythonName::Name, PythonName::Module}) {
                if (PythonName::flaw(alone, kind).isEmpty() != first || PythonName::flaw("x" + alone, kind).isEmpty() != later)
                    QFAIL(qPrintable(QString::number(code, 16) + " as kind " + QString::number(kind)));
            }
        }
    }
};

NB_TEST_MAIN(TestPythonName)
#include "tst_pythonname.moc"
