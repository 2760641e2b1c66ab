/*
 * Supplies the built-in highlight definitions: a fixed list of keys, a lookup that maps a listed
 * key to the resource ":/highlight/<key>.xml" and returns its bytes without copying them, and a
 * fallback definition for keys that find nothing. Found texts are cached per key for the life of
 * the process.
 */
#include "zwwidgets/highlightbuiltins.h"

#include <QHash>
#include <QResource>

namespace zwwidgets {

const char defaultHighlightText[] =
    "<!DOCTYPE Highlight>\n"
    "<Highlight name=\"NoHighlight\" wildcards=\"\">\n"
    "  <Items>\n"
    "    <Text color=\"#000000\"/>\n"
    "  </Items>\n"
    "  <Break>\n"
    "    <normal>\n"
    "      <citem regexp=\"$\" mode=\"until\"/>\n"
    "    </normal>\n"
    "  </Break>\n"
    "  <Contents>\n"
    "    <normal>\n"
    "      <citem item=\"Text\" regexp=\"$\" mode=\"until\"/>\n"
    "    </normal>\n"
    "  </Contents>\n"
    "</Highlight>\n";

const QStringList &builtinHighlightKeys()
{
    static const QStringList keys = {
        QStringLiteral("cfm"),    QStringLiteral("cpp"),   QStringLiteral("db2"),
        QStringLiteral("dtml"),   QStringLiteral("html"),  QStringLiteral("java"),
        QStringLiteral("jsp"),    QStringLiteral("mysql"), QStringLiteral("perl"),
        QStringLiteral("pgsql"),  QStringLiteral("php"),   QStringLiteral("plsql"),
        QStringLiteral("python"), QStringLiteral("ruby"),  QStringLiteral("sql"),
        QStringLiteral("tex"),    QStringLiteral("xml"),   QStringLiteral("nohighlight"),
    };
    return keys;
}

QByteArray builtinHighlight(const char *key)
{
    // Only successful lookups are stored, so an unknown key repeats the list check on every call.
    static QHash<QByteArray, QByteArray> cache;
    const QByteArray name(key);
    const auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return *found;
    // Only listed keys reach the resource lookup.
    if (!builtinHighlightKeys().contains(QString::fromLatin1(name)))
        return QByteArray();
    // The texts are stored uncompressed, so the array can refer to them in place.
    const QResource resource(QStringLiteral(":/highlight/%1.xml").arg(QString::fromLatin1(name)));
    // fromRawData points into the resource data, so a compressed resource would hand out undecoded
    // bytes; it gives null instead.
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return QByteArray();
    const QByteArray text = QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                                    resource.size());
    cache.insert(name, text);
    return text;
}

} // namespace zwwidgets
