// Highlight definitions: a definition file parsed and compiled as the editors do, then
// used to colour text. The input is the definition, optionally followed by a NUL and
// the text to colour; the start of its last line also makes a long line, coloured
// before and after an edit, which takes the way long lines are walked.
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

// Long enough for the way long lines are walked.
constexpr int longLine = (1 << 14) + 100;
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
        context = highlight.lineEndContext(context, &line);
        highlight.highlightLine(&line, int(text.size() / 2));
        highlight.highlightLine(&line);
        for (int i = 0; i < line.length(); ++i)
            highlight.format(line.attribute(i));
    }

    // The last line's start, then blanks: long, but read in few steps by most rules.
    const QString last = lines.constLast().left(64);
    zwwidgets::TextLine line(last + QString(longLine, QLatin1Char(' ')) + last);
    highlight.lineEndContext(0, &line);
    line.replace(line.length() / 2, 1, QStringLiteral("\"'"));
    highlight.lineEndContext(0, &line);
    highlight.highlightLine(&line, 200);
    return 0;
}
