#pragma once
// File names, arguments and watch names that must reach the interpreter as they are:
// each would end the command's line, close its string or be changed on the way if the
// protocol did not escape it.

#include <QString>
#include <QTest>

namespace HostileNames {

// Rows of a column "name". A lone surrogate half cannot name a file, so the tests on
// files leave it out.
inline void addRows(bool withLoneSurrogate)
{
    QTest::addColumn<QString>("name");
    QTest::newRow("line feed") << QStringLiteral("a\n__import__('sys').stdout.write('INJECTED')#.py");
    QTest::newRow("carriage return") << QStringLiteral("a\rprint('INJECTED').py");
    QTest::newRow("tab and escape") << QStringLiteral("a\tb\x1b[31m.py");
    QTest::newRow("both quotes") << QStringLiteral("it's \"x\".py");
    QTest::newRow("backslashes") << QStringLiteral("a\\n\\\\b.py");
    QTest::newRow("trailing backslash") << QStringLiteral("ab\\");
    QTest::newRow("non-ASCII") << QStringLiteral("été €😀.py");
    QTest::newRow("line separators") << QStringLiteral("a\u2028b\u2029c\u0085.py");
    if (withLoneSurrogate)
        QTest::newRow("lone surrogate") << QStringLiteral("a") + QChar(0xdc80) + QStringLiteral("b");
}

} // namespace HostileNames
