#include "zwwidgets/highlightdocument.h"

#include "zwwidgets/highlightbuiltins.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace zwwidgets {

QString highlightFilePath(const QString &fileName, const QString &directory)
{
    // Without a highlight folder there are no definition files (not the root folder's),
    // and a definition is a file in the folders, never a path leading elsewhere.
    if (directory.isEmpty() || fileName.isEmpty() || fileName.contains(QLatin1Char('/'))
        || fileName == QLatin1String("..") || fileName == QLatin1String("."))
        return QString();
    const QString local = directory + QLatin1String("/local/") + fileName;
    const QString global = directory + QLatin1String("/global/") + fileName;
    const QFileInfo localInfo(local);
    if (!localInfo.exists())
        return global;
    const QFileInfo globalInfo(global);
    if (globalInfo.exists() && localInfo.lastModified() <= globalInfo.lastModified())
        return global;
    return local;
}

bool parseHighlight(QDomDocument *document, const QByteArray &text, const QString &origin)
{
    QString message;
    int line = 0;
    int column = 0;
    if (document->setContent(text, &message, &line, &column))
        return true;
    qWarning("Highlight definition %s is not well-formed XML (line %d, column %d): %s",
             qPrintable(origin), line, column, qPrintable(message));
    return false;
}

QDomDocument highlightDocument(const QString &key, const QString &directory)
{
    // Keyed by folder and key, so registries over different folders never share a text.
    static QHash<QString, QDomDocument> cache;
    const QString cacheKey = directory + QLatin1Char('\n') + key;
    const auto found = cache.constFind(cacheKey);
    if (found != cache.constEnd())
        return *found;

    // A file that does not parse is ignored like a missing one.
    QDomDocument document;
    const QString path = highlightFilePath(key, directory);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)
        || !parseHighlight(&document, file.readAll(), path)) {
        const QByteArray builtin = builtinHighlight(key.toLatin1().constData());
        parseHighlight(&document, builtin.isNull() ? QByteArray(defaultHighlightText) : builtin,
                       key);
    }
    cache.insert(cacheKey, document);
    return document;
}

} // namespace zwwidgets
