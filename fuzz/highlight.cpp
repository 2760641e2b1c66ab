// Highlight definitions: a definition file parsed and compiled as the editors do, then
// used to colour text. The input is the definition, optionally followed by a NUL and
// the text to colour. Each line coloured in two goes (as far as shown, then the rest)
// must come out as coloured at once; the start of the last line also makes a long line,
// coloured as far as shown, which takes the way long lines are coloured.
// (The context pass over a long line, with its marks, has a target of its own: contextmarks.)
#include "fuzz/fuzzsupport.h"

#include "zwwidgets/highlightbuiltins.h"
#include "zwwidgets/highlightdocument.h"
#include "zwwidgets/textline.h"
#include "zwwidgets/texthighlight.h"

#include <QDomDocument>

namespace {
const QString sample = QStringLiteral(
    "# comment\nclass A(B):\n    def f(self, x=\"s\\\"q\", y='c'):\n        return 0x1F + 2.5e3 # ok\n"
    "/* block\n still */ int main() { return \"a\" 'b' <tag attr=\"v\">&amp; $var @x; }\n");

// Long enough for the way long lines are coloured.
constexpr int longLine = (1 << 14) + 100;
// The text lines a fuzzed definition colours are cut here: a pattern may read to the
// end of the line at every character, and the square of 64 KiB is too long a wait.
constexpr int shortLine = 2048;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::startApplication();
    // What is made once per process (the regular-expression engine's, Qt's colours) is
    // made here, so that the first input's time is its own.
    for (const QString &key : zwwidgets::builtinHighlightKeys()) {
        const QByteArray definition = zwwidgets::builtinHighlight(key.toLatin1().constData());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(definition.constData()), size_t(definition.size()));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype nul = input.indexOf('\0');
    const QString text = nul < 0 ? sample : QString::fromUtf8(input.mid(nul + 1));

    QDomDocument definition;
    if (!zwwidgets::parseHighlight(&definition, nul < 0 ? input : input.left(nul), QStringLiteral("fuzz")))
        return 0;
    const zwwidgets::TextHighlight highlight(definition, QStringLiteral("fuzz"));
    highlight.name();

    const QStringList lines = text.split(QLatin1Char('\n'));
    int context = 0;
    for (const QString &whole : lines) {
        const QString shown = whole.left(shortLine);
        zwwidgets::TextLine line(shown);
        zwwidgets::TextLine atOnce(shown);
        highlight.lineEndContext(context, &atOnce);
        highlight.highlightLine(&atOnce);
        context = highlight.lineEndContext(context, &line);
        highlight.highlightLine(&line, int(shown.size() / 2));
        highlight.highlightLine(&line, int(shown.size()));
        if (line.attributes() != atOnce.attributes())
            FuzzSupport::fail("styles coloured in two goes", QString::fromLatin1(atOnce.attributes().toHex()),
                              QString::fromLatin1(line.attributes().toHex()));
        for (int i = 0; i < line.length(); ++i)
            highlight.format(line.attribute(i));
    }

    // The last line's start, then blanks: coloured as far as shown, which stops inside
    // a run or cuts it. Not walked to its end: a pattern that reads to the line's end at
    // every blank (one that backtracks over them) makes that walk take seconds.
    const QString last = lines.constLast().left(64);
    zwwidgets::TextLine line(last + QString(longLine, QLatin1Char(' ')) + last);
    highlight.highlightLine(&line, 200);
    return 0;
}
