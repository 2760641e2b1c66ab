#pragma once
// Fonts that tests measure or paint with, named rather than asked of the machine (whose
// "monospace" depends on which families it has): they come from fonts-dejavu-core and
// fonts-unifont, which scripts/deps installs.

#include <QFont>
#include <QFontInfo>
#include <QTest>

namespace NbTest {

inline QFont fixedPitchFont()
{
    return QFont(QStringLiteral("DejaVu Sans Mono"));
}

inline QFont proportionalFont()
{
    return QFont(QStringLiteral("DejaVu Sans"));
}

// A fixed pitch whose CJK characters take two cells, and emoji two or more.
inline QFont unifont()
{
    return QFont(QStringLiteral("Unifont"), 12);
}

// Whether the machine has the family `font` names, rather than a stand-in.
inline bool installed(const QFont &font)
{
    return QFontInfo(font).family() == font.family();
}

} // namespace NbTest

// Fails the test when the family `font` names is missing.
#define NB_REQUIRE_FONT(font)                                                                                 \
    QVERIFY2(NbTest::installed(font),                                                                         \
             qPrintable((font).family() + QStringLiteral(" is missing (scripts/deps installs it)")))
