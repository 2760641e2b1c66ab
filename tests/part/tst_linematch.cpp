// Where the lines of a text went in a later version: common lines keep their own, a
// line changed in place keeps its place, a line taken out has none; and a change too
// large to search is matched by place between the common start and end.
#include "tests/common/testmain.h"

#include "part/linematch.h"

#include <QtTest>

using namespace ravo;

namespace {
// One letter a line: "abc" is three lines.
QList<size_t> keys(const QString &lines)
{
    QList<size_t> list;
    for (QChar letter : lines)
        list.append(LineMatch::key(QStringView(&letter, 1)));
    return list;
}
} // namespace

class TestLineMatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void follow_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QList<int>>("lines");
        QTest::newRow("same") << "abcd" << "abcd" << QList<int>{0, 1, 2, 3};
        QTest::newRow("empty before") << "" << "ab" << QList<int>{};
        QTest::newRow("all taken out") << "ab" << "" << QList<int>{-1, -1};
        QTest::newRow("put in above") << "abcd" << "xyabcd" << QList<int>{2, 3, 4, 5};
        QTest::newRow("put in between") << "abcd" << "abxcd" << QList<int>{0, 1, 3, 4};
        QTest::newRow("put in below") << "abcd" << "abcdx" << QList<int>{0, 1, 2, 3};
        QTest::newRow("taken out above") << "abcd" << "cd" << QList<int>{-1, -1, 0, 1};
        QTest::newRow("changed in place") << "abcd" << "abXd" << QList<int>{0, 1, 2, 3};
        QTest::newRow("two changed into one") << "abcde" << "aXde" << QList<int>{0, 1, -1, 2, 3};
        QTest::newRow("one changed into two") << "abcd" << "aXYcd" << QList<int>{0, 1, 3, 4};
        // Blank lines and repeated ones: the most lines in common, in order.
        QTest::newRow("repeated lines") << "a_b_c" << "_a_b_c" << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("moved down") << "abcdef" << "bcdaef" << QList<int>{-1, 0, 1, 2, 4, 5};
        QTest::newRow("edits at both ends") << "abcdefgh" << "XabcdefgY" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
        QTest::newRow("edits spread") << "abcdefgh" << "aXcdeYgZh" << QList<int>{0, 1, 2, 3, 4, 5, 6, 8};
    }
    void follow()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QList<int>, lines);
        QCOMPARE(LineMatch::follow(keys(before), keys(after)), lines);
    }

    // Thousands of changes between the common start and end: the search gives up
    // within its limit, and the lines there go by place; the common start and end keep
    // their own.
    void aChangeTooLargeGoesByPlace()
    {
        QList<size_t> before{1};
        QList<size_t> after{1};
        const int changed = 3000;
        for (int i = 0; i < changed; ++i) {
            before.append(size_t(100 + 2 * i));
            after.append(size_t(101 + 2 * i));
        }
        before.append(2);
        after.append(size_t(7));
        after.append(2);
        const QList<int> lines = LineMatch::follow(before, after);
        QCOMPARE(lines.size(), before.size());
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(lines.at(i), i < lines.size() - 1 ? i : i + 1);
    }
};

NB_TEST_MAIN(TestLineMatch)
#include "tst_linematch.moc"
