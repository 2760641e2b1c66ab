// Program output: the bytes of a child's standard output and error read as the IDE
// reads them (UTF-8 cut anywhere, which must read as the whole does, a byte that is no
// UTF-8 kept; "NBKEYWORD:" request lines), then each line as the
// message pane reads it: colour tags, traceback lines with their file and line, and the
// line number a pane item offers. A line built with MessageLine from literal text must
// show that text and never pass for a traceback line.
#include "fuzz/fuzzsupport.h"

#include "base/messageitem.h"
#include "base/messageline.h"
#include "base/messagemarkup.h"
#include "base/systemname.h"
#include "base/traceback.h"
#include "part/childstreams.h"

#include <QListWidget>

namespace {
QListWidget *pane = nullptr;
const QChar wordJoiner(0x2060);

void readLine(const QString &line)
{
    const QString shown = ravo::MessageMarkup::plainText(line);
    if (ravo::Traceback::isTracebackLine(shown)) {
        ravo::Traceback::file(shown);
        ravo::Traceback::line(shown);
    }
    for (const ravo::MessageMarkup::Piece &piece : ravo::MessageMarkup::parse(line))
        piece.colour.name();
    auto *item = new ravo::MessageItem(pane, line);
    item->line();
    item->appendText(line);
    item->text();

    const QString literal = ravo::MessageLine().addText(line).markup();
    const QString literalShown = ravo::MessageMarkup::plainText(literal);
    if (QString(literalShown).remove(wordJoiner) != QString(line).remove(wordJoiner))
        FuzzSupport::fail("a literal text shows otherwise", line, literalShown);
    if (ravo::Traceback::isTracebackLine(literalShown))
        FuzzSupport::fail("a literal text passes for a traceback line", line, literalShown);
    const QString tagged = ravo::MessageLine()
                               .addTag(ravo::MessageMarkup::colorTag(QStringLiteral("red")))
                               .addText(line)
                               .addTag(ravo::MessageMarkup::bgColorTag(QStringLiteral("blue")))
                               .addText(line)
                               .markup();
    if (ravo::MessageMarkup::parse(tagged).size() != 3)
        FuzzSupport::fail("literal texts between two tags make other tags", line, tagged);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::startApplication();
    pane = new QListWidget;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    // The same bytes as both streams, read in pieces of a size the first byte gives.
    const qsizetype piece = size ? data[0] % 16 + 1 : 1;
    QObject process;
    ravo::ChildStreams *streams = ravo::ChildStreams::of(&process);
    QString out;
    QString err;
    QStringList requests;
    for (qsizetype at = 0; at < input.size(); at += piece) {
        out += streams->standardOutput(input.mid(at, piece));
        err += streams->standardError(input.mid(at, piece), &requests);
    }
    err += streams->finishError(&requests);
    for (const QString &request : std::as_const(requests))
        ravo::ChildStreams::savedPath(request);
    if (out.size() > 2 * input.size() + 2 || err.size() > out.size())
        FuzzSupport::fail("the streams show more than they read", out, err);
    if (out != ravo::SystemName::OutputDecoder().decode(input))
        FuzzSupport::fail("the output read in pieces reads otherwise whole", QString::fromLatin1(input.toHex()), out);

    for (const QString &line : out.split(QLatin1Char('\n')))
        readLine(line);
    pane->clear();
    return 0;
}
