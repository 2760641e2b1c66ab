// The check a project file passes before it replaces the old one: the bytes written are
// read as a stream, without building a second document (a project of tens of megabytes
// would take as long again as its load), and what they hold is compared with the
// document they were written from.
#include "project/projectformat.h"

#include <QCryptographicHash>
#include <QDomDocument>
#include <QXmlStreamReader>

#include <algorithm>

namespace ravo {
namespace ProjectFormat {

namespace {

bool onlyXmlSpace(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
    });
}

// A digest of the nodes as a reader keeps them: elements with their attributes in name
// order, texts side by side taken as one and dropped when only white space, comments
// and processing instructions.
class Digest
{
public:
    void element(QStringView name, QList<std::pair<QStringView, QStringView>> attributes)
    {
        flushText();
        std::sort(attributes.begin(), attributes.end());
        add('<', name);
        for (const auto &[key, value] : std::as_const(attributes)) {
            add('=', key);
            add('"', value);
        }
    }
    void end()
    {
        flushText();
        add('>', QStringView());
    }
    void text(QStringView text) { m_text += text; }
    void other(char kind, QStringView text)
    {
        flushText();
        add(kind, text);
    }
    QByteArray result()
    {
        flushText();
        return m_hash.result();
    }

private:
    void flushText()
    {
        if (!onlyXmlSpace(m_text))
            add('t', m_text);
        m_text.clear();
    }
    void add(char kind, QStringView text)
    {
        const qsizetype size = text.size();
        m_hash.addData(QByteArrayView(&kind, 1));
        m_hash.addData(QByteArrayView(reinterpret_cast<const char *>(&size), sizeof size));
        m_hash.addData(QByteArrayView(reinterpret_cast<const char *>(text.constData()), size * 2));
    }

    QCryptographicHash m_hash{QCryptographicHash::Sha1};
    QString m_text;
};

// The document as the writer writes it: without what lives only in memory below the
// project element, nor the declaration read from the file.
void digestNode(const QDomNode &node, const QDomNode &project, bool inProject, Digest &digest)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement()) {
            const QDomElement element = child.toElement();
            if (inProject && !keptOnDisk(element))
                continue;
            // Kept here: the views below read them.
            QStringList strings;
            const QDomNamedNodeMap map = element.attributes();
            for (int i = 0; i < map.count(); ++i) {
                const QString name = map.item(i).nodeName();
                if (!inProject || keptOnDisk(name))
                    strings << name << map.item(i).nodeValue();
            }
            QList<std::pair<QStringView, QStringView>> attributes;
            for (qsizetype i = 0; i + 1 < strings.size(); i += 2)
                attributes.append({strings.at(i), strings.at(i + 1)});
            const QString tag = element.tagName();
            digest.element(tag, attributes);
            digestNode(child, project, inProject || child == project, digest);
            digest.end();
        } else if (child.isText()) {
            // Character data too, which is written whatever it holds; a text of white
            // space alone is not written.
            const QString text = child.nodeValue();
            if (child.isCDATASection() || !onlyXmlSpace(text))
                digest.text(text);
        } else if (child.isComment()) {
            const QString text = child.nodeValue();
            digest.other('!', text);
        } else if (child.isProcessingInstruction()) {
            const QDomProcessingInstruction instruction = child.toProcessingInstruction();
            if (node.isDocument() && instruction.target().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0)
                continue;
            const QString target = instruction.target();
            const QString data = instruction.data();
            digest.other('?', target);
            digest.other('d', data);
        }
    }
}

} // namespace

QString readBackFault(const QByteArray &written, const QDomDocument &document)
{
    Digest read;
    QXmlStreamReader reader(written);
    // As the project file is read: names with a colon are names.
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            QList<std::pair<QStringView, QStringView>> attributes;
            const QXmlStreamAttributes all = reader.attributes();
            for (const QXmlStreamAttribute &attribute : all)
                attributes.append({attribute.qualifiedName(), attribute.value()});
            read.element(reader.qualifiedName(), attributes);
            break;
        }
        case QXmlStreamReader::EndElement:
            read.end();
            break;
        case QXmlStreamReader::Characters:
            read.text(reader.text());
            break;
        case QXmlStreamReader::Comment:
            read.other('!', reader.text());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            read.other('?', reader.processingInstructionTarget());
            read.other('d', reader.processingInstructionData());
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        return QStringLiteral("The project as written does not read back: %1 (line %2, column %3).")
            .arg(reader.errorString())
            .arg(reader.lineNumber())
            .arg(reader.columnNumber());
    Digest expected;
    digestNode(document, projectElement(document), false, expected);
    if (read.result() != expected.result())
        return QStringLiteral("The project as written reads back otherwise.");
    return QString();
}

} // namespace ProjectFormat
} // namespace ravo
