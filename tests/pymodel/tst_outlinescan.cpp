// The all-files scan of the class browser: outlines read on a thread, unchanged files
// neither read nor parsed again, and the change reported only when there is one.
#include "tests/common/testmain.h"

#include "pymodel/node.h"
#include "pymodel/outlinescan.h"
#include "pymodel/pythonparser.h"

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using ravo::OutlineScan;
using ravo::PythonParser;

namespace {
void write(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(text), text.size());
}

// Runs one scan to its end; the change it reported.
bool scan(OutlineScan &scanner, const QStringList &paths)
{
    QSignalSpy finished(&scanner, &OutlineScan::finished);
    scanner.start(paths);
    if (!finished.wait(10000))
        qFatal("the scan did not end");
    return finished.first().first().toBool();
}

QStringList names(const OutlineScan &scanner)
{
    QStringList out;
    for (const PythonParser::Outline &outline : scanner.outlines())
        out.append(outline->name);
    return out;
}
} // namespace

class TestOutlineScan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unchangedFilesCostNothing()
    {
        PythonParser parser(nullptr);
        QSignalSpy reparsed(&parser, &PythonParser::reparsed);
        QTemporaryDir dir;
        const QString a = dir.filePath("a.py");
        const QString b = dir.filePath("b.py");
        const QString empty = dir.filePath("empty.py");
        write(a, "class A:\n    pass\n");
        write(b, "def b():\n    pass\n");
        write(empty, "x = 1\n");
        OutlineScan scanner;
        // A file without definitions and a missing one have no outline.
        const QStringList paths{a, dir.filePath("missing.py"), empty, b};
        QVERIFY(scan(scanner, paths));
        QCOMPARE(scanner.files(), QStringList({a, b}));
        QCOMPARE(names(scanner), QStringList({"A", "b"}));
        QCOMPARE(parser.stored(a), scanner.outlines().first());
        const int announced = int(reparsed.size());

        // Nothing changed: nothing is read, parsed or announced, and the outlines stay.
        const QList<PythonParser::Outline> before = scanner.outlines();
        QVERIFY(!scan(scanner, paths));
        QCOMPARE(scanner.outlines(), before);
        QCOMPARE(int(reparsed.size()), announced);

        // Touched but the same text: read again, the outline kept.
        {
            QFile touched(a);
            QVERIFY(touched.open(QIODevice::Append));
            QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        }
        QVERIFY(!scan(scanner, paths));
        QCOMPARE(scanner.outlines(), before);

        // One file changed: its outline only is new.
        write(b, "def b2():\n    pass\n");
        QVERIFY(scan(scanner, paths));
        QCOMPARE(names(scanner), QStringList({"A", "b2"}));
        QCOMPARE(scanner.outlines().first(), before.first());
        QCOMPARE(parser.stored(b), scanner.outlines().last());

        // A file dropped from the list, then everything forgotten.
        QVERIFY(scan(scanner, {b}));
        QCOMPARE(names(scanner), QStringList({"b2"}));
        scanner.forget();
        QVERIFY(scanner.files().isEmpty());
        QVERIFY(scan(scanner, {b}));
        QCOMPARE(names(scanner), QStringList({"b2"}));
    }

    // A scan still running when its owner goes is stopped, not left behind.
    void destroyedWhileRunning()
    {
        PythonParser parser(nullptr);
        QTemporaryDir dir;
        QStringList paths;
        for (int i = 0; i < 300; ++i) {
            paths.append(dir.filePath(QString("f%1.py").arg(i)));
            write(paths.last(), QByteArray("class C:\n    def m(self):\n        pass\n").repeated(50));
        }
        auto *scanner = new OutlineScan;
        scanner->start(paths);
        QVERIFY(scanner->isRunning());
        delete scanner;
    }
};

NB_TEST_MAIN(TestOutlineScan)
#include "tst_outlinescan.moc"
