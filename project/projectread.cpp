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

// Each level below the project adds a name and a slash to a path: an element nested
// deeper names no file, and every walk over the document recurses once per level.
constexpr int depthBound = int(PathLength::maxBytes / 2);

const QStringList &pathAttributes()
{
    static const QStringList names = {QStringLiteral("name"), QStringLiteral("url"), QStringLiteral("target")};
    return names;
}

QString onLine(const QXmlStreamReader &reader, const QString &text)
{
    return QStringLiteral("Line %1 %2").arg(reader.lineNumber()).arg(text);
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
    int depth = 0;
    for (;;) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
            // Each piece of markup is read whole: its length is all that was given since the last.
            if (given - givenAtLastToken > pieceBound) {
                *reason = onLine(reader, QStringLiteral("starts a tag, text or comment longer than %1 bytes, which no "
                                                        "project file holds.")
                                             .arg(pieceBound));
                return false;
            }
            const QByteArray piece = device->read(readPiece);
            if (piece.isEmpty())
                return false;
            given += piece.size();
            reader.addData(piece);
            continue;
        }
        if (reader.hasError())
            return false;
        givenAtLastToken = given;
        switch (token) {
        case QXmlStreamReader::DTD:
            if (!reader.entityDeclarations().isEmpty()) {
                *reason = onLine(reader, QStringLiteral("declares entities, which no project file does."));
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
