#include "tests/common/testmain.h"

#include "pymodel/node.h"
#include "pymodel/pythonparser.h"

#include <QHash>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

using ravo::Node;
using ravo::Parser;
using ravo::PythonParser;

// The outline of the files of Python's standard library against Python's own parser.
// The two may differ only where reading lines instead of Python says so: a header
// whose "(" or ":" stands on a later line does not count for the outline. Lines inside
// strings that span lines (docstrings with examples, f-strings) are text to both.
class TestOutlineOracle : public QObject
{
    Q_OBJECT

    struct Expected
    {
        QSet<QString> seen;     // "kind name line" a line reader must find
        QSet<QString> unseen;   // what it cannot find
        QSet<int> stringLines;  // lines inside strings that span lines
    };

    static QString key(const QString &kind, const QString &name, int line)
    {
        return kind + QLatin1Char(' ') + name + QLatin1Char(' ') + QString::number(line);
    }

private Q_SLOTS:
    void standardLibrary()
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        QVERIFY2(!python.isEmpty(), "no python3 on PATH (scripts/deps installs it)");
        // Every file of the library only in a soak; a spread of them otherwise.
        const int every = NbTest::loopSize(4, 16, 1);
        QProcess oracle;
        // Files whose strings hold definition lines, some at column 0 inside a class,
        // and a fixture of each kind of string, in every run.
        oracle.start(python, {NbTest::sourceDir() + QStringLiteral("/tests/pymodel/outline_oracle.py"),
                              QStringLiteral("--every"), QString::number(every), QStringLiteral("--with"),
                              QStringLiteral("typing.py"), QStringLiteral("--with"), QStringLiteral("dataclasses.py"),
                              QStringLiteral("--with"), QStringLiteral("doctest.py"), QStringLiteral("--with"),
                              NbTest::sourceDir() + QStringLiteral("/tests/pymodel/data/strings.py")});
        QVERIFY(oracle.waitForFinished(240000));
        QCOMPARE(oracle.exitCode(), 0);

        QList<QString> files;
        QList<Expected> expected;
        Expected *current = nullptr;
        const QList<QByteArray> records = oracle.readAllStandardOutput().split('\n');
        for (const QByteArray &record : records) {
            const QList<QByteArray> f = record.split('\t');
            if (f.at(0) == "F") {
                files.append(QString::fromUtf8(f.at(1)));
                expected.append(Expected());
                current = &expected.last();
            } else if (f.at(0) == "D" && current) {
                const QString k = key(QString::fromUtf8(f.at(1)), QString::fromUtf8(f.at(2)), f.at(3).toInt());
                (f.at(4) == "1" ? current->seen : current->unseen).insert(k);
            } else if (f.at(0) == "S" && current) {
                current->stringLines.insert(f.at(1).toInt());
            }
        }
        QVERIFY2(files.size() > 400 / every, "the standard library was not found");

        PythonParser parser(nullptr);
        int definitions = 0;
        QStringList unseenByLines;
        QStringList faults;
        for (int i = 0; i < files.size(); ++i) {
            const QString &path = files.at(i);
            const Expected &want = expected.at(i);
            const QString text = PythonParser::readSource(path);
            QSet<QString> found;
            QList<const Node *> stack{parser.parse(text, path)};
            while (!stack.isEmpty()) {
                const Node *node = stack.takeLast();
                if (!node)
                    continue;
                const int line = Parser::lineOfOffset(node->start, text);
                const QString k = key(node->kind == Node::Class ? QStringLiteral("class") : QStringLiteral("def"),
                                      node->name, line);
                found.insert(k);
                if (!want.seen.contains(k) && !want.unseen.contains(k))
                    faults << path + (want.stringLines.contains(line) ? QStringLiteral(": inside a string: ")
                                                                       : QStringLiteral(": only in the outline: "))
                        + k;
                stack << node->next << node->firstChild;
            }
            for (const QString &k : want.seen) {
                if (!found.contains(k))
                    faults << path + QStringLiteral(": missing: ") + k;
            }
            for (const QString &k : want.unseen) {
                if (!found.contains(k))
                    unseenByLines << path + QStringLiteral(": ") + k;
            }
            definitions += int(want.seen.size() + want.unseen.size());
        }
        qInfo("%lld files, %d definitions by Python", qlonglong(files.size()), definitions);
        qInfo("%lld async definitions or headers split over lines, found by Python only, such as:\n  %s",
              qlonglong(unseenByLines.size()), qPrintable(unseenByLines.mid(0, 5).join(QStringLiteral("\n  "))));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 30).join(QLatin1Char('\n'))));
    }
};

NB_TEST_MAIN(TestOutlineOracle)
#include "tst_outlineoracle.moc"
