// The reading of a project file: a stream reader goes over it in pieces first and
// refuses what would make the document larger than the file, or what no project file
// holds; only then is the document built. The toolkit bounds each entity's expansion
// but not their sum: one entity of 4,000 characters used 250,000 times in a file of
// 754 KB gave a name of a billion characters.
#include "project/projectformat.h"

#include "base/pathlength.h"

#include <QDomDocument>
#include <QIODevice>
#include <QXmlStreamReader>

namespace ravo {
namespace ProjectFormat {

namespace {

// What the stream reader is given at a time.
constexpr qint64 readPiece = 64 * 1024;

// A piece of markup is refused before it ends once it spreads over this many bytes of
// the file, which bounds what the reader holds; written plainly, none within pieceBound
// takes that many (references take more bytes than the characters they stand for).
constexpr qint64 spreadBound = 4 * pieceBound;

// Each level below the project adds a name and a slash to a path: an element nested
// deeper names no file, and every walk over the document recurses once per level.
constexpr int depthBound = int(PathLength::maxBytes / 2);

const QStringList &pathAttributes()
{
    static const QStringList names = {QStringLiteral("name"), QStringLiteral("url"), QStringLiteral("target")};
    return names;
}

QString onLine(qint64 line, const QString &text)
{
    return QStringLiteral("Line %1 %2").arg(line).arg(text);
}

QString onLine(const QXmlStreamReader &reader, const QString &text)
{
    return onLine(reader.lineNumber(), text);
}

QString tooLong(qint64 line)
{
    return onLine(line, QStringLiteral("starts a tag, text or comment longer than %1 bytes, which no project file "
                                       "holds.")
                            .arg(pieceBound));
}

// The bytes `text` takes in UTF-8.
qint64 utf8Length(QStringView text)
{
    qint64 length = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A surrogate pair's four bytes, two for each half.
        length += u < 0x80 ? 1 : u < 0x800 || c.isSurrogate() ? 2 : 3;
    }
    return length;
}

// The bytes the token just read holds in UTF-8: its text, or its names and values.
qint64 tokenLength(const QXmlStreamReader &reader)
{
    switch (reader.tokenType()) {
    case QXmlStreamReader::ProcessingInstruction:
        return utf8Length(reader.processingInstructionTarget()) + utf8Length(reader.processingInstructionData());
    case QXmlStreamReader::StartElement: {
        qint64 length = utf8Length(reader.qualifiedName());
        for (const QXmlStreamAttribute &attribute : reader.attributes())
            length += utf8Length(attribute.qualifiedName()) + utf8Length(attribute.value());
        return length;
    }
    default:
        return utf8Length(reader.text());
    }
}

// The line of the first entity declaration in the document type `dtd`, which ends on
// line `last`: the first "<!ENTITY" outside comments, instructions and quoted values.
qint64 entityLine(QStringView dtd, qint64 last)
{
    qint64 line = last - dtd.count(u'\n');
    for (qsizetype at = 0; at < dtd.size(); ++at) {
        const QStringView rest = dtd.sliced(at);
        QStringView end;
        if (rest.startsWith(u"<!ENTITY"))
            return line;
        if (rest.startsWith(u"<!--"))
            end = u"-->";
        else if (rest.startsWith(u"<?"))
            end = u"?>";
        else if (rest.front() == u'"')
            end = u"\"";
        else if (rest.front() == u'\'')
            end = u"'";
        const qsizetype to = end.isEmpty() ? at : dtd.indexOf(end, at + 1);
        if (to < 0)
            break;
        line += dtd.sliced(at, to - at + 1).count(u'\n');
        at = to;
    }
    return line;
}

// Why the element just read cannot be in a project file, or empty.
QString elementFault(const QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (attribute.isDefault())
            return onLine(reader, QStringLiteral("holds an element given an attribute by the document type, which "
                                                 "no project file does."));
        const QString tooLong = overlong(attribute.qualifiedName(), attribute.value());
        if (!tooLong.isEmpty())
            return onLine(reader, QStringLiteral("holds %1.").arg(tooLong));
    }
    return QString();
}

// Goes over the file as a stream; false with `reason` set for what read() refuses, and
// with it empty for a file that is no well-formed XML.
bool vetted(QIODevice *device, QString *reason)
{
    QXmlStreamReader reader;
    // As the document is built: names with a colon are names.
    reader.setNamespaceProcessing(false);
    qint64 given = 0;
    qint64 givenAtLastToken = 0;
    // Where the token being read begins: where the last one ended.
    qint64 tokenLine = 1;
    int depth = 0;
    for (;;) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
            // Each piece of markup is read whole: it spreads over all that was given since the last.
            if (given - givenAtLastToken > spreadBound) {
                *reason = tooLong(tokenLine);
                return false;
            }
            const QByteArray piece = device->read(readPiece);
            if (piece.isEmpty())
                return false;
            given += piece.size();
            reader.addData(piece);
            continue;
        }
        if (reader.hasError()) {
            *reason = onLine(reader, QStringLiteral("is no well-formed XML: %1").arg(reader.errorString()));
            return false;
        }
        givenAtLastToken = given;
        if (tokenLength(reader) > pieceBound) {
            *reason = tooLong(tokenLine);
            return false;
        }
        tokenLine = reader.lineNumber();
        switch (token) {
        case QXmlStreamReader::DTD:
            if (!reader.entityDeclarations().isEmpty()) {
                *reason = onLine(entityLine(reader.text(), reader.lineNumber()),
                                 QStringLiteral("declares entities, which no project file does."));
                return false;
            }
            break;
        case QXmlStreamReader::StartElement:
            if (++depth > depthBound) {
                *reason = onLine(reader, QStringLiteral("nests elements more than %1 deep, deeper than a path can be.")
                                             .arg(depthBound));
                return false;
            }
            *reason = elementFault(reader);
            if (!reason->isEmpty())
                return false;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::EndDocument:
            return true;
        default:
            break;
        }
    }
}

} // namespace

QString overlong(QStringView attribute, QStringView value)
{
    // The name first: only a path attribute's value is encoded to be measured.
    if (!pathAttributes().contains(attribute) || PathLength::fits(value))
        return QString();
    return QStringLiteral("a %1 of %2 bytes, longer than a path can be (%3 bytes)")
        .arg(attribute)
        .arg(value.toUtf8().size())
        .arg(PathLength::maxBytes);
}

bool read(QIODevice *device, QDomDocument *document, QString *reason)
{
    QString why;
    const bool readable = vetted(device, &why) && device->seek(0) && bool(document->setContent(device));
    if (reason)
        *reason = why;
    return readable;
}

} // namespace ProjectFormat
} // namespace ravo
