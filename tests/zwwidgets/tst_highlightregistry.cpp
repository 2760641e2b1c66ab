/*
 * Tests the highlight registry: wildcard matching, which built-in definition a file name picks,
 * lookup by name, and definition files in a temporary folder's "local" and "global" subfolders. It
 * covers files that join or replace built-ins, the choice between the two folders by modification
 * time, files that are skipped, and shared compiled highlights. HighlightFolder writes the files
 * with chosen modification times. definition() builds a minimal definition whose single style
 * carries a marker name, and firstStyle reads that name back, so a test can tell which file's text
 * was compiled. Each test builds its own registry except processRegistry, which checks the
 * process-wide instance.
 */
#include "tests/common/testmain.h"

#include "zwwidgets/highlightdata.h"
#include "zwwidgets/highlightdocument.h"
#include "zwwidgets/highlightformat.h"
#include "zwwidgets/highlightregistry.h"
#include "zwwidgets/texthighlight.h"
#include "zwwidgets/wildcard.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

using namespace zwwidgets;

namespace {

// Builds one definition: name and wildcards as attributes, one item whose tag is the style name
// with a fixed colour, and one "until" rule on "$" using that item; e.g. definition("Mine",
// "*.mine", "Local") should compile to a highlight whose format 0 is named "Local".
QByteArray definition(const QString &name, const QString &wildcards, const QString &style)
{
    return QStringLiteral("<!DOCTYPE Highlight><Highlight name=\"%1\" wildcards=\"%2\">"
                          "<Items><%3 color=\"#102030\"/></Items>"
                          "<Contents><a><r item=\"%3\" regexp=\"$\" mode=\"until\"/></a></Contents>"
                          "</Highlight>")
        .arg(name, wildcards, style)
        .toUtf8();
}

// A highlight folder with its "local" and "global" folders, each file given as
// "folder/name" with its text.
class HighlightFolder
{
public:
    // Returns false when the text cannot be written whole or the time cannot be set; an invalid
    // `modified` leaves the file's time as the write left it.
    bool write(const QString &path, const QByteArray &text,
               const QDateTime &modified = QDateTime())
    {
        const QString full = m_dir.filePath(path);
        // Creates "local" or "global" the first time a file goes into it.
        QDir().mkpath(QFileInfo(full).path());
        QFile file(full);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return false;
        // Closing flushes the buffered text first, so no later write to the file can move the time
        // set below.
        file.close();
        if (modified.isValid()) {
            // ReadWrite rather than WriteOnly, because opening WriteOnly truncates the text just
            // written; setFileTime needs an open file.
            if (!file.open(QIODevice::ReadWrite)
                || !file.setFileTime(modified, QFileDevice::FileModificationTime))
                return false;
        }
        return true;
    }
    QString path() const { return m_dir.path(); }
    // Brace-initialises the options with the temporary folder as the highlight folder, the field
    // processRegistry reads as highlightDir.
    HighlightOptions options() const { return {m_dir.path()}; }

private:
    // Removed with all its files when the HighlightFolder is destroyed, so each test starts from
    // an empty folder.
    QTemporaryDir m_dir;
};

// The name of the first style: each test definition names its one style after itself.
QString firstStyle(const TextHighlight *highlight)
{
    // A null highlight and a highlight without a format 0 both give an empty name, so the
    // comparison fails instead of dereferencing null.
    const HighlightFormat *format = highlight ? highlight->format(0) : nullptr;
    return format ? format->name : QString();
}

} // namespace

class TestHighlightRegistry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Rows show the rules: matching is case sensitive and covers the whole name, "*" may match "/"
    // and nothing, "?" matches exactly one character, "[!...]" negates a set, an unclosed "[" and
    // regular-expression characters are literal, and patterns are split on ";" and blanks.
    void wildcards_data()
    {
        QTest::addColumn<QString>("patterns");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("matches");
        QTest::newRow("suffix") << "*.py" << "main.py" << true;
        QTest::newRow("case") << "*.py" << "main.PY" << false;
        QTest::newRow("whole name") << "*.py" << "main.pyc" << false;
        QTest::newRow("star crosses slash") << "*.py" << "dir/main.py" << true;
        QTest::newRow("empty star") << "*.py" << ".py" << true;
        QTest::newRow("question") << "?.c" << "a.c" << true;
        QTest::newRow("question one") << "?.c" << "ab.c" << false;
        QTest::newRow("set") << "[ab].c" << "b.c" << true;
        QTest::newRow("negated set") << "[!ab].c" << "b.c" << false;
        QTest::newRow("negated set other") << "[!ab].c" << "c.c" << true;
        QTest::newRow("unclosed bracket") << "[a.c" << "[a.c" << true;
        QTest::newRow("special chars") << "a+b(1).c" << "a+b(1).c" << true;
        QTest::newRow("dot is literal") << "a.c" << "abc" << false;
        // A NUL is a character like any other, even before a digit.
        QTest::newRow("nul before digit") << QStringLiteral("*x") + QChar(0) + QStringLiteral("0")
                                          << QStringLiteral("ax") + QChar(0) + QStringLiteral("0") << true;
        // The pattern ends in "0" after the NUL but the name stops at the NUL, so no match: the
        // NUL and "0" are not read together as one escape.
        QTest::newRow("nul before digit is no octal")
            << QStringLiteral("*x") + QChar(0) + QStringLiteral("0") << QStringLiteral("ax") + QChar(0) << false;
        // A character beyond the first 65,536 is one, not two halves apart.
        const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
        QTest::newRow("character beyond the BMP") << QStringLiteral("a") + emoji + QStringLiteral("?.c")
                                                  << QStringLiteral("a") + emoji + QStringLiteral("x.c") << true;
        QTest::newRow("question for a character beyond the BMP") << "a?.c" << QStringLiteral("a") + emoji + QStringLiteral(".c")
                                                                 << true;
        QTest::newRow("set of characters beyond the BMP") << QStringLiteral("[x") + emoji + QStringLiteral("]")
                                                          << emoji << true;
        // The trailing ";" leaves an empty pattern after it, which must not match by itself.
        QTest::newRow("semicolons") << "*.html; *.htm;" << "x.htm" << true;
        QTest::newRow("blanks") << "*.java *.JAVA" << "X.JAVA" << true;
        QTest::newRow("blanks other case") << "*.java *.JAVA" << "X.Java" << false;
        // An empty list, or one made only of separators, matches no name.
        QTest::newRow("empty") << "" << "x" << false;
        QTest::newRow("only separators") << " ; ;" << "x" << false;
    }

    void wildcards()
    {
        QFETCH(QString, patterns);
        QFETCH(QString, fileName);
        QFETCH(bool, matches);
        QCOMPARE(matchWildcards(patterns, fileName), matches);
    }

    // Names match only patterns written in their own case, so "X.H" and "x.JAVA" find definitions
    // while "x.PY" and "x.Java" fall back to "NoHighlight", as do "README" and the backup name.
    void builtinChoice_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("name");
        QTest::newRow("python") << "main.py" << "Python (emb)";
        QTest::newRow("header") << "x.h" << "C++ (emb)";
        QTest::newRow("upper header") << "X.H" << "C++ (emb)";
        QTest::newRow("readme") << "README" << "NoHighlight";
        QTest::newRow("upper py") << "x.PY" << "NoHighlight";
        QTest::newRow("upper java") << "x.JAVA" << "Java (emb)";
        QTest::newRow("mixed java") << "x.Java" << "NoHighlight";
        QTest::newRow("htm") << "index.htm" << "HTML (emb)";
        QTest::newRow("inc") << "page.inc" << "PHP (emb)";
        QTest::newRow("ui") << "form.ui" << "XML (emb)";
        QTest::newRow("rb") << "a.rb" << "Ruby (emb)";
        QTest::newRow("tex") << "a.tex" << "TeX (emb)";
        QTest::newRow("backup") << "main.py~" << "NoHighlight";
        // Five definitions claim "*.sql": the walk order always picks the same one.
        QTest::newRow("sql") << "query.sql" << "PL/SQL (emb)";
    }

    void builtinChoice()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, name);
        // Default options name no folder, so only the built-ins are loaded.
        const HighlightRegistry registry{HighlightOptions()};
        const HighlightData *data = registry.entryForFile(fileName);
        QVERIFY(data);
        QCOMPARE(data->name, name);
        // Every row, "NoHighlight" included, must also compile to a highlight with at least one
        // format.
        const std::shared_ptr<const TextHighlight> highlight = registry.highlightForFile(fileName);
        QVERIFY(highlight && highlight->format(0));
    }

    void builtinEntries()
    {
        const HighlightRegistry registry{HighlightOptions()};
        const QList<const HighlightData *> entries = registry.entries();
        // Eighteen built-ins with no folder; the file tests expect 19 when a file adds an entry.
        QCOMPARE(entries.size(), 18);
        const HighlightData *plain = registry.find(QStringLiteral("NoHighlight"));
        QVERIFY(plain);
        // The key is the lower-case name that an overriding file must use as its file name, as
        // fileOverridesBuiltin does with "python"; the empty wildcards leave this entry only as
        // the fallback.
        QCOMPARE(plain->key, QStringLiteral("nohighlight"));
        QCOMPARE(plain->wildcards, QString());
        const HighlightData *python = registry.find(QStringLiteral("Python (emb)"));
        QVERIFY(python);
        QCOMPARE(python->key, QStringLiteral("python"));
        QCOMPARE(python->wildcards, QStringLiteral("*.py"));
        // find compares the full name, so "Python" without " (emb)" finds no built-in.
        QVERIFY(!registry.find(QStringLiteral("Python")));

        // A second registry walks its entries in the same order.
        const HighlightRegistry again{HighlightOptions()};
        QStringList first;
        QStringList second;
        for (const HighlightData *data : entries)
            first << data->name;
        for (const HighlightData *data : again.entries())
            second << data->name;
        // A fixed order lets entryForFile settle ties, such as the five "*.sql" claimants, the
        // same way in every registry.
        QCOMPARE(second, first);
    }

    // Unknown and empty names still give a highlight whose first style is "Text", the same as the
    // Python built-in's.
    void byName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("style");
        QTest::newRow("built-in") << "Python (emb)" << "Text";
        QTest::newRow("bare name") << "Python" << "Text";
        QTest::newRow("empty") << "" << "Text";
    }

    void byName()
    {
        QFETCH(QString, name);
        QFETCH(QString, style);
        const HighlightRegistry registry{HighlightOptions()};
        const std::shared_ptr<const TextHighlight> highlight = registry.highlightByName(name);
        QCOMPARE(firstStyle(highlight.get()), style);
        // Only the Python definition has a second style.
        QCOMPARE(highlight->format(1) != nullptr, name == QLatin1String("Python (emb)"));
    }

    // A definition file naming itself "Python" is an entry of its own beside the
    // built-in; the name "Python" now finds it.
    void fileBesideBuiltin()
    {
        // The file's name "Python" differs from the built-in's "Python (emb)", and its file name
        // "mine.xml" is no built-in key, so it is added rather than replacing anything.
        HighlightFolder folder;
        QVERIFY(folder.write(QStringLiteral("global/mine.xml"),
                             definition(QStringLiteral("Python"), QStringLiteral("*.py"),
                                        QStringLiteral("Mine"))));
        const HighlightRegistry registry(folder.options());
        // 18 built-ins plus the file; its key is its file name.
        QCOMPARE(registry.entries().size(), 19);
        const HighlightData *mine = registry.find(QStringLiteral("Python"));
        QVERIFY(mine);
        QCOMPARE(mine->key, QStringLiteral("mine.xml"));
        const std::shared_ptr<const TextHighlight> byName = registry.highlightByName(QStringLiteral("Python"));
        QCOMPARE(firstStyle(byName.get()), QStringLiteral("Mine"));
        // Both entries claim "*.py", so the test only needs the choice to be one of them and the
        // same in a second registry.
        const QString chosen = registry.entryForFile(QStringLiteral("main.py"))->name;
        QVERIFY(chosen == QLatin1String("Python") || chosen == QLatin1String("Python (emb)"));
        const HighlightRegistry again(folder.options());
        QCOMPARE(again.entryForFile(QStringLiteral("main.py"))->name, chosen);
    }

    // A file with a built-in's key replaces that built-in's text, local over global.
    void fileOverridesBuiltin()
    {
        // Files named "python" carry the Python built-in's key, so they replace its text instead
        // of adding an entry.
        HighlightFolder folder;
        const QDateTime now = QDateTime::currentDateTime();
        QVERIFY(folder.write(QStringLiteral("global/python"),
                             definition(QStringLiteral("Python"), QStringLiteral("*.py"),
                                        QStringLiteral("Global")),
                             now.addSecs(-60)));
        QVERIFY(folder.write(QStringLiteral("local/python"),
                             definition(QStringLiteral("Python"), QStringLiteral("*.py"),
                                        QStringLiteral("Local")),
                             now));
        const HighlightRegistry registry(folder.options());
        // Both compared highlights show "Local": choosing by file and asking for the built-in by
        // name both reach the local file's text.
        QCOMPARE(registry.entries().size(), 19); // the file once, and the built-in entry
        const std::shared_ptr<const TextHighlight> forFile = registry.highlightForFile(QStringLiteral("x.py"));
        QCOMPARE(firstStyle(forFile.get()), QStringLiteral("Local"));
        const std::shared_ptr<const TextHighlight> builtin = registry.highlightByName(QStringLiteral("Python (emb)"));
        QCOMPARE(firstStyle(builtin.get()), QStringLiteral("Local"));
    }

    // Ages in seconds before now, -1 for no file: local wins only when it exists and is strictly
    // newer, e.g. 10 against 20; at equal ages or with neither file the path is in "global".
    void folderChoice_data()
    {
        QTest::addColumn<int>("localAge");  // seconds before now; -1: no file
        QTest::addColumn<int>("globalAge");
        QTest::addColumn<QString>("folder");
        QTest::newRow("neither") << -1 << -1 << "global";
        QTest::newRow("only global") << -1 << 10 << "global";
        QTest::newRow("only local") << 10 << -1 << "local";
        QTest::newRow("local newer") << 10 << 20 << "local";
        QTest::newRow("same time") << 10 << 10 << "global";
        QTest::newRow("local older") << 20 << 10 << "global";
    }

    void folderChoice()
    {
        QFETCH(int, localAge);
        QFETCH(int, globalAge);
        QFETCH(QString, folder);
        HighlightFolder dir;
        const QDateTime now = QDateTime::currentDateTime();
        const QByteArray local = definition(QStringLiteral("Mine"), QStringLiteral("*.mine"),
                                            QStringLiteral("Local"));
        const QByteArray global = definition(QStringLiteral("Mine"), QStringLiteral("*.mine"),
                                             QStringLiteral("Global"));
        if (localAge >= 0)
            QVERIFY(dir.write(QStringLiteral("local/mine"), local, now.addSecs(-localAge)));
        if (globalAge >= 0)
            QVERIFY(dir.write(QStringLiteral("global/mine"), global, now.addSecs(-globalAge)));
        // highlightFilePath names the chosen folder's file even when neither file exists, giving
        // the global path.
        QCOMPARE(highlightFilePath(QStringLiteral("mine"), dir.path()),
                 dir.path() + QLatin1Char('/') + folder + QStringLiteral("/mine"));
        const HighlightRegistry registry(dir.options());
        const HighlightData *mine = registry.find(QStringLiteral("Mine"));
        // An entry exists exactly when at least one of the two files was written.
        QCOMPARE(mine != nullptr, localAge >= 0 || globalAge >= 0);
        if (mine) {
            const std::shared_ptr<const TextHighlight> highlight = registry.highlightForFile(QStringLiteral("a.mine"));
            QCOMPARE(firstStyle(highlight.get()), folder == QLatin1String("local")
                                                       ? QStringLiteral("Local")
                                                       : QStringLiteral("Global"));
        }
    }

    void noFolders()
    {
        // With no highlight folder there is no path, and a name that climbs out with ".." gives no
        // path either.
        QCOMPARE(highlightFilePath(QStringLiteral("python"), QString()), QString());
        QCOMPARE(highlightFilePath(QStringLiteral("../python"), QStringLiteral("/tmp")), QString());
        QCOMPARE(highlightFilePath(QStringLiteral(".."), QStringLiteral("/tmp")), QString());
        // A folder that does not exist leaves just the 18 built-ins.
        const HighlightRegistry registry{HighlightOptions{QStringLiteral("/no/such/folder")}};
        QCOMPARE(registry.entries().size(), 18);
    }

    // Files that cannot be used are left out (with a warning where they are broken);
    // none can replace "NoHighlight".
    void unusableFiles()
    {
        // Skipped here: broken XML and non-XML (each with a warning), a definition without a name,
        // one named "NoHighlight", a folder ending in ".xml" and a hidden dot file. The count
        // stays at 18.
        HighlightFolder folder;
        QVERIFY(folder.write(QStringLiteral("global/broken.xml"), "<Highlight name=\"B\"><Items>"));
        QVERIFY(folder.write(QStringLiteral("global/nameless.xml"),
                             definition(QString(), QStringLiteral("*.x"), QStringLiteral("N"))));
        QVERIFY(folder.write(QStringLiteral("local/plain.xml"),
                             definition(QStringLiteral("NoHighlight"), QStringLiteral("*"),
                                        QStringLiteral("Fake"))));
        // "cpp" is a built-in key, so this text is tried in place of the C++ built-in.
        QVERIFY(folder.write(QStringLiteral("local/cpp"), "not xml at all"));
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("local/subfolder.xml")));
        QVERIFY(folder.write(QStringLiteral("local/.hidden"),
                             definition(QStringLiteral("Hidden"), QStringLiteral("*.x"),
                                        QStringLiteral("H"))));
        // Expected warnings must be registered before the constructor reads the files; a
        // registered message that never comes fails the test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("broken.xml is not well-formed")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("local/cpp is not well-formed")));
        const HighlightRegistry registry(folder.options());
        QCOMPARE(registry.entries().size(), 18);
        QVERIFY(!registry.find(QStringLiteral("B")));
        QVERIFY(!registry.find(QStringLiteral("Hidden")));
        QCOMPARE(registry.find(QStringLiteral("NoHighlight"))->key, QStringLiteral("nohighlight"));
        QCOMPARE(registry.entryForFile(QStringLiteral("anything"))->name,
                 QStringLiteral("NoHighlight"));

        // The broken "cpp" file is passed over for the built-in text.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("local/cpp is not well-formed")));
        const std::shared_ptr<const TextHighlight> cpp = registry.highlightForFile(QStringLiteral("a.cpp"));
        QCOMPARE(firstStyle(cpp.get()), QStringLiteral("Text"));
        // Format 3 named "QtClass" shows that the built-in C++ text was compiled in place of the
        // file.
        QVERIFY(cpp->format(3));
        QCOMPARE(cpp->format(3)->name, QStringLiteral("QtClass"));
    }

    // Every view of one language shares one compiled definition: compiling it per
    // editor was a fifth of opening a small file.
    void compiledOnce_data()
    {
        // Requests are written "file:" or "name:" followed by the argument; an unknown name and an
        // unmatched file name both come out as the same shared highlight.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("shared");
        QTest::newRow("two Python files") << "file:a.py" << "file:b.py" << true;
        QTest::newRow("by file and by name") << "file:a.py" << "name:Python (emb)" << true;
        QTest::newRow("unknown name and plain file") << "name:no such" << "file:notes" << true;
        QTest::newRow("two languages") << "file:a.py" << "file:a.cpp" << false;
    }

    void compiledOnce()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, shared);
        const HighlightRegistry registry{HighlightOptions()};
        // section(':', 1) takes the field after the first colon, which holds the whole argument as
        // long as it contains no colon.
        const auto request = [&registry](const QString &what) {
            const QString rest = what.section(QLatin1Char(':'), 1);
            return what.startsWith(QLatin1String("file:")) ? registry.highlightForFile(rest)
                                                           : registry.highlightByName(rest);
        };
        const std::shared_ptr<const TextHighlight> one = request(first);
        const std::shared_ptr<const TextHighlight> two = request(second);
        QVERIFY(one && two);
        // Pointer equality: one shared compiled object, not two equal copies.
        QCOMPARE(one == two, shared);
    }

    void processRegistry()
    {
        // instance returns one process-wide registry; the second call's "/elsewhere" is not
        // applied, and the registry keeps the empty folder it was made with.
        HighlightRegistry *registry = HighlightRegistry::instance(HighlightOptions());
        QVERIFY(registry);
        QCOMPARE(HighlightRegistry::instance(HighlightOptions{QStringLiteral("/elsewhere")}),
                 registry);
        QCOMPARE(registry->options().highlightDir, QString());
    }
};

NB_TEST_MAIN(TestHighlightRegistry)
#include "tst_highlightregistry.moc"
