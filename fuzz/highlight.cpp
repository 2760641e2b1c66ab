// Highlight definitions: a definition file parsed and compiled as the editors do, then
// used to colour text. The input is the definition, optionally followed by a NUL and
// the text to colour. Each line coloured in two goes (as far as shown, then the rest)
// must come out as coloured at once. The start of the last line also makes a long
// line, edited three times: the context it ends in, found from the marks the passes
// before left, must be the one a fresh pass over the same text finds.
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

// The context pass over a long line leaves a mark every 65,536 characters at least: the
// long line holds more than two, so that edits fall before, between and after them.
constexpr int markSpacing = 1 << 16;
constexpr int longLine = 2 * markSpacing + 4096;

void checkEndContext(const zwwidgets::TextHighlight &highlight, int context, zwwidgets::TextLine *line)
{
    const int incremental = highlight.lineEndContext(context, line);
    zwwidgets::TextLine fresh(line->text());
    const int expected = highlight.lineEndContext(context, &fresh);
    if (incremental != expected)
        FuzzSupport::fail("end context of a long line after an edit", QString::number(expected),
                          QString::number(incremental));
}

// The start of `last` at the start, at each mark's place and at the end, blanks between.
QString longText(const QString &last)
{
    QString text(longLine, QLatin1Char(' '));
    for (const int at : {0, markSpacing - 32, 2 * markSpacing - 32, longLine - 64})
        text.replace(at, last.size(), last);
    return text;
}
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
    QDomDocument definition;
    if (!zwwidgets::parseHighlight(&definition, nul < 0 ? input : input.left(nul), QStringLiteral("fuzz")))
        return 0;
    const zwwidgets::TextHighlight highlight(definition, QStringLiteral("fuzz"));
    highlight.name();

    const QStringList lines =
        (nul < 0 ? sample : QString::fromUtf8(input.mid(nul + 1))).split(QLatin1Char('\n'));
    int context = 0;
    for (const QString &text : lines) {
        zwwidgets::TextLine line(text);
        zwwidgets::TextLine atOnce(text);
        highlight.lineEndContext(context, &atOnce);
        highlight.highlightLine(&atOnce);
        context = highlight.lineEndContext(context, &line);
        highlight.highlightLine(&line, int(text.size() / 2));
        highlight.highlightLine(&line, int(text.size()));
        if (line.attributes() != atOnce.attributes())
            FuzzSupport::fail("styles coloured in two goes", QString::fromLatin1(atOnce.attributes().toHex()),
                              QString::fromLatin1(line.attributes().toHex()));
        for (int i = 0; i < line.length(); ++i)
            highlight.format(line.attribute(i));
    }

    // The last line's start, then blanks: long, but read in few steps by most rules.
    const QString last = lines.constLast().left(64);
    zwwidgets::TextLine line(longText(last));
    highlight.lineEndContext(context, &line);
    // Where the edits fall and what they write follow from the input. Each edit's walk
    // leaves the marks the next one walks from; one fresh pass (the costly part: a
    // definition may step one character at a time) checks where the last one ends.
    const uint seed = qHashBits(data, size);
    line.replace(int(seed % markSpacing), 1, QStringLiteral("\"'"));
    highlight.lineEndContext(context, &line);
    line.replace(markSpacing + int(seed % 4096), int(seed % 3), last.left(int(seed % 16)));
    highlight.lineEndContext(context, &line);
    line.replace(2 * markSpacing + int(seed % 2048), 0, last.right(8) + QLatin1Char('"'));
    checkEndContext(highlight, context, &line);
    highlight.highlightLine(&line, 200);
    return 0;
}
