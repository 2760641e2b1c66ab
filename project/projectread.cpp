// The reading of a project file: a stream reader goes over it in pieces first and
// refuses what would make the document larger than the file, or what no project file
// holds; only then is the document built. The toolkit bounds each entity's expansion
// but not their sum: one entity of 4,000 characters used 250,000 times in a file of
// 754 KB gave a name of a billion characters.
#include "project/projectformat.h"

#include "project/attributecount.h"

#include "base/pathlength.h"
#include "base/wholefileread.h"

#include <QDomDocument>
#include <QXmlStreamReader>

#include <memory>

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

// Goes over a project file's bytes as a stream as they come, a piece at a time, and
// refuses what read() refuses.
class Vetting
{
public:
    Vetting()
    {
        // As the document is built: names with a colon are names.
        m_reader.setNamespaceProcessing(false);
    }

    // Takes the next bytes of the file; false once the file is refused, with `reason`
    // set, or found to be no well-formed XML, with it empty.
    bool add(QByteArrayView bytes)
    {
        for (qsizetype at = 0; at < bytes.size(); at += readPiece) {
            const QByteArrayView piece = bytes.sliced(at, qMin(readPiece, bytes.size() - at));
            // Counted before the reader parses a tag of them.
            if (!m_attributes.add(piece)) {
                reason = onLine(m_attributes.refusedLine(),
                                QStringLiteral("holds an element of more than %1 attributes, which no project file "
                                               "does.")
                                    .arg(attributeBound));
                return false;
            }
            m_given += piece.size();
            m_reader.addData(piece.toByteArray());
            if (!walk())
                return false;
        }
        return true;
    }

    // True when the bytes given are the whole of a file that passed.
    bool passed() const { return m_ended; }
    qint64 given() const { return m_given; }

    QString reason;

private:
    // Reads the tokens the bytes given hold; false on a refusal or an error.
    bool walk()
    {
        while (!m_ended) {
            const QXmlStreamReader::TokenType token = m_reader.readNext();
            if (m_reader.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
                // Each piece of markup is read whole: it spreads over all that was given
                // since the last.
                if (m_given - m_givenAtLastToken > spreadBound) {
                    reason = tooLong(m_tokenLine);
                    return false;
                }
                return true;
            }
            if (m_reader.hasError()) {
                reason = onLine(m_reader, QStringLiteral("is no well-formed XML: %1").arg(m_reader.errorString()));
                return false;
            }
            m_givenAtLastToken = m_given;
            if (tokenLength(m_reader) > pieceBound) {
                reason = tooLong(m_tokenLine);
                return false;
            }
            m_tokenLine = m_reader.lineNumber();
            reason = tokenFault(token);
            if (!reason.isEmpty())
                return false;
            m_ended = token == QXmlStreamReader::EndDocument;
        }
        return true;
    }

    // Why the token just read cannot be in a project file, or empty.
    QString tokenFault(QXmlStreamReader::TokenType token)
    {
        switch (token) {
        case QXmlStreamReader::DTD:
            if (!m_reader.entityDeclarations().isEmpty())
                return onLine(entityLine(m_reader.text(), m_reader.lineNumber()),
                              QStringLiteral("declares entities, which no project file does."));
            return QString();
        case QXmlStreamReader::StartElement:
            if (++m_depth > depthBound)
                return onLine(m_reader, QStringLiteral("nests elements more than %1 deep, deeper than a path can be.")
                                            .arg(depthBound));
            return elementFault(m_reader);
        case QXmlStreamReader::EndElement:
            --m_depth;
            return QString();
        default:
            return QString();
        }
    }

    QXmlStreamReader m_reader;
    AttributeCount m_attributes{attributeBound};
    qint64 m_given = 0;
    qint64 m_givenAtLastToken = 0;
    // Where the token being read begins: where the last one ended.
    qint64 m_tokenLine = 1;
    int m_depth = 0;
    bool m_ended = false;
};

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

bool read(const QByteArray &bytes, QDomDocument *document, QString *reason)
{
    Vetting vetting;
    const bool readable = vetting.add(bytes) && vetting.passed() && bool(document->setContent(bytes));
    if (reason)
        *reason = vetting.reason;
    return readable;
}

Read readFile(const QString &path)
{
    Read read;
    auto vetting = std::make_unique<Vetting>();
    WholeFileRead whole;
    const bool wholeRead = readWholeFile(path, &whole, [&vetting](QByteArrayView piece, qint64 from) {
        // The file changed during the last read, which begins again.
        if (from == 0 && vetting->given() > 0)
            vetting = std::make_unique<Vetting>();
        return vetting->add(piece);
    });
    if (!wholeRead && !whole.error.isEmpty()) {
        read.unreadable = whole.error;
        return read;
    }
    read.fault = vetting->reason;
    read.ok = wholeRead && vetting->passed() && bool(read.document.setContent(whole.bytes));
    read.version = whole.version;
    return read;
}

} // namespace ProjectFormat
} // namespace ravo
