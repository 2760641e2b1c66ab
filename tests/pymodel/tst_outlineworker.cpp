// The current file's outline parsed on a thread from a snapshot of its lines: the
// result equals a direct parse, an unchanged text is not parsed again, and the result
// for an older text never arrives after a newer text was asked for.
#include "tests/common/testmain.h"
#include "tests/pymodel/outlinedump.h"

#include "pymodel/outlineworker.h"
#include "pymodel/pythonparser.h"

#include <QSignalSpy>

using ravo::OutlineWorker;
using ravo::Parser;
using ravo::PythonParser;

namespace {

Parser::LineSource linesOf(const QString &text)
{
    return [text](const Parser::LineReader &read) { Parser::readLines(text, read); };
}

// Classes with methods, one nested class each, enough of them to take the thread a while.
QString classSource(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("class C%1(Base):\n    def m%1(self):\n        pass\n"
                               "    class Inner:\n        async def run(self, x):\n            return x\n\n")
                    .arg(i);
    return text;
}

// What the worker reports, in order.
struct Results
{
    explicit Results(OutlineWorker &worker)
    {
        QObject::connect(&worker, &OutlineWorker::parsed,
                         [this](const QString &fileName, const PythonParser::Outline &tree) {
                             names.append(fileName);
                             trees.append(tree);
                         });
    }
    QStringList names;
    QList<PythonParser::Outline> trees;
};

} // namespace

class TestOutlineWorker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void outlineEqualsADirectParse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << QString();
        QTest::newRow("nested, tabs, no line end")
            << QStringLiteral("import os\nclass A(B, C):\n\tdef f(self):\n\t\tdef g():\n\t\t\tpass\n"
                              "    async def h(self): pass\ndef top(x):\n  return x");
        QTest::newRow("many classes") << classSource(300);
    }

    void outlineEqualsADirectParse()
    {
        QFETCH(QString, text);
        PythonParser parser(nullptr);
        OutlineWorker worker;
        Results results(worker);
        worker.parse(linesOf(text), QStringLiteral("a.py"));
        QTRY_VERIFY_WITH_TIMEOUT(!worker.isRunning(), 20000);
        QCOMPARE(results.names, QStringList{QStringLiteral("a.py")});
        QCOMPARE(parser.stored(QStringLiteral("a.py")), results.trees.first());
        const PythonParser::Outline direct = parser.parseShared(text, QStringLiteral("direct.py"));
        QCOMPARE(dumpOutline(results.trees.first().data(), text), dumpOutline(direct.data(), text));
    }

    // Asked again for the same text, the worker gives the outline it stored before and
    // announces nothing; so it does when the parser took another text for the name in
    // between (the text is then parsed after all).
    void unchangedTextIsNotParsedAgain_data()
    {
        QTest::addColumn<bool>("otherTextStored");
        QTest::newRow("unchanged") << false;
        QTest::newRow("another text stored meanwhile") << true;
    }

    void unchangedTextIsNotParsedAgain()
    {
        QFETCH(bool, otherTextStored);
        PythonParser parser(nullptr);
        OutlineWorker worker;
        Results results(worker);
        const QString text = classSource(3);
        worker.parse(linesOf(text), QStringLiteral("a.py"));
        QTRY_VERIFY_WITH_TIMEOUT(!worker.isRunning(), 20000);
        QSignalSpy reparsed(&parser, &PythonParser::reparsed);
        worker.parse(linesOf(text), QStringLiteral("a.py"));
        if (otherTextStored)
            parser.parseShared(QStringLiteral("class Other:\n    pass\n"), QStringLiteral("a.py"));
        QTRY_VERIFY_WITH_TIMEOUT(!worker.isRunning(), 20000);
        QCOMPARE(results.trees.size(), 2);
        QCOMPARE(dumpOutline(results.trees.last().data(), text), dumpOutline(results.trees.first().data(), text));
        QCOMPARE(results.trees.last() == results.trees.first(), !otherTextStored);
        QCOMPARE(reparsed.count(), otherTextStored ? 2 : 0);
        QCOMPARE(parser.stored(QStringLiteral("a.py")), results.trees.last());
    }

    // A long text is being parsed when two newer ones are asked for: only the newest
    // one's outline arrives, and the older ones never reach the parser's cache.
    void olderResultNeverArrivesAfterANewerRequest_data()
    {
        QTest::addColumn<QString>("newerName");
        QTest::newRow("same file") << "a.py";
        QTest::newRow("another file") << "b.py";
    }

    void olderResultNeverArrivesAfterANewerRequest()
    {
        QFETCH(QString, newerName);
        PythonParser parser(nullptr);
        OutlineWorker worker;
        Results results(worker);
        const QString newest = QStringLiteral("class Newest:\n    def m(self):\n        pass\n");
        worker.parse(linesOf(classSource(20000)), QStringLiteral("a.py"));
        worker.parse(linesOf(QStringLiteral("class Newer:\n    pass\n")), newerName);
        worker.parse(linesOf(newest), newerName);
        QTRY_VERIFY_WITH_TIMEOUT(!worker.isRunning(), 20000);
        QCOMPARE(results.names, QStringList{newerName});
        QCOMPARE(dumpOutline(results.trees.first().data(), newest), QStringLiteral("class Newest @0\n  def m @1\n"));
        QCOMPARE(parser.stored(newerName), results.trees.first());
        if (newerName != QLatin1String("a.py"))
            QVERIFY(!parser.stored(QStringLiteral("a.py")));
    }

    void destroyedWhileParsing()
    {
        PythonParser parser(nullptr);
        auto *worker = new OutlineWorker;
        Results results(*worker);
        worker->parse(linesOf(classSource(20000)), QStringLiteral("a.py"));
        delete worker;
        QCoreApplication::processEvents();
        QVERIFY(results.trees.isEmpty());
    }
};

NB_TEST_MAIN(TestOutlineWorker)
#include "tst_outlineworker.moc"
