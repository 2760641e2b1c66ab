/*
 * Collects highlight definitions from the two definition folders and the built-ins into owned
 * records, indexed by 17 name-hashed buckets, and compiles each on first request. The constructor
 * passes every key through registerKey, which parses the document and drops one without a name;
 * insert keeps ownership in records and links the entry into its bucket. Lookups by name or file
 * name walk those buckets, and compiled caches one shared TextHighlight per record pointer, null
 * included.
 */
#include "zwwidgets/highlightregistry.h"

#include "zwwidgets/highlightbuiltins.h"
#include "zwwidgets/highlightdata.h"
#include "zwwidgets/highlightdocument.h"
#include "zwwidgets/texthighlight.h"
#include "zwwidgets/wildcard.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QHash>

#include <memory>

namespace zwwidgets {

namespace {

constexpr int BucketCount = 17;
const QString noHighlightName = QStringLiteral("NoHighlight");

// A fixed string hash (no per-process seed), so the walk order is the same in every run.
int bucketOf(const QString &name)
{
    // Each character adds only its low byte; bits reaching the top nibble are folded into bits 4
    // to 7 and cleared, so h stays below 2^28. For "A", h is 0x41, and 65 % 17 gives bucket 14.
    uint h = 0;
    for (const QChar c : name) {
        h = (h << 4) + (c.unicode() & 0xff);
        const uint g = h & 0xf0000000;
        if (g)
            h ^= g >> 24;
        h &= ~g;
    }
    return int(h % BucketCount);
}

// The definition file names of one folder below the highlight folder.
QStringList definitionFiles(const QString &directory, const char *folder)
{
    if (directory.isEmpty())
        return QStringList();
    const QDir dir(directory + QLatin1Char('/') + QLatin1String(folder));
    if (!dir.exists())
        return QStringList();
    return dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

} // namespace

class HighlightRegistry::Private
{
public:
    explicit Private(const HighlightOptions &options) : options(options) {}

    void registerKey(const QString &key);
    void insert(HighlightData *data);
    std::shared_ptr<const TextHighlight> compiled(const HighlightData *data);

    const HighlightOptions options;
    std::vector<std::unique_ptr<HighlightData>> records;
    QList<HighlightData *> buckets[BucketCount];
    QHash<const HighlightData *, std::shared_ptr<const TextHighlight>> compiledEntries;
};

void HighlightRegistry::Private::registerKey(const QString &key)
{
    QDomDocument document;
    QString dataKey = key;
    // A '+' key names a built-in, parsed from embedded data; the stored key drops the '+'.
    if (key.startsWith(QLatin1Char('+'))) {
        dataKey = key.mid(1);
        parseHighlight(&document, builtinHighlight(dataKey.toLatin1().constData()), dataKey);
    } else {
        QFile file(highlightFilePath(key, options.highlightDir));
        if (!file.open(QIODevice::ReadOnly)
            || !parseHighlight(&document, file.readAll(), file.fileName()))
            return;
    }
    const QDomElement root = document.documentElement();
    QString name = root.attribute(QStringLiteral("name"));
    if (name.isEmpty())
        return;
    // Built-ins get " (emb)" appended, except NoHighlight, so their names differ from those of
    // file entries.
    if (key.startsWith(QLatin1Char('+'))) {
        if (name != noHighlightName)
            name += QLatin1String(" (emb)");
    } else if (name == noHighlightName) {
        return; // the built-in "NoHighlight" cannot be replaced
    }
    insert(new HighlightData{name, dataKey, root.attribute(QStringLiteral("wildcards"))});
}

void HighlightRegistry::Private::insert(HighlightData *data)
{
    records.emplace_back(data);
    // Prepending puts the entry added last at the front of its bucket, which is the one find()
    // returns; records owns it, buckets only point to it.
    buckets[bucketOf(data->name)].prepend(data);
}

std::shared_ptr<const TextHighlight> HighlightRegistry::Private::compiled(const HighlightData *data)
{
    // Found or default-inserted by pointer; a null record is a key of its own and compiles the
    // "nohighlight" key.
    std::shared_ptr<const TextHighlight> &highlight = compiledEntries[data];
    if (!highlight)
        highlight = std::make_shared<const TextHighlight>(data ? data->key : QStringLiteral("nohighlight"), options);
    return highlight;
}

HighlightRegistry::HighlightRegistry(const HighlightOptions &options)
    : d(new Private(options))
{
    // Global file names come first, then local ones, then built-ins with a '+' prefix; a local
    // entry sharing a global entry's name is added later and so found first.
    QStringList keys = definitionFiles(options.highlightDir, "global");
    keys += definitionFiles(options.highlightDir, "local");
    for (const QString &key : builtinHighlightKeys())
        keys.append(QLatin1Char('+') + key);
    // A file in both folders is registered once (its newer copy is read).
    keys.removeDuplicates();
    for (const QString &key : std::as_const(keys))
        d->registerKey(key);
}

HighlightRegistry::~HighlightRegistry()
{
    delete d;
}

HighlightRegistry *HighlightRegistry::instance(const HighlightOptions &options)
{
    // The options count only on the first call; later calls get the same registry whatever they
    // pass.
    static const std::unique_ptr<HighlightRegistry> registry(new HighlightRegistry(options));
    return registry.get();
}

const HighlightOptions &HighlightRegistry::options() const
{
    return d->options;
}

QList<const HighlightData *> HighlightRegistry::entries() const
{
    QList<const HighlightData *> list;
    // Buckets are walked from 0 to 16, each from its front, giving the order entryForFile relies
    // on.
    for (const QList<HighlightData *> &bucket : d->buckets) {
        for (const HighlightData *data : bucket)
            list.append(data);
    }
    return list;
}

const HighlightData *HighlightRegistry::find(const QString &name) const
{
    for (const HighlightData *data : d->buckets[bucketOf(name)]) {
        if (data->name == name)
            return data;
    }
    return nullptr;
}

const HighlightData *HighlightRegistry::entryForFile(const QString &fileName) const
{
    const QList<const HighlightData *> list = entries();
    for (const HighlightData *data : list) {
        if (matchWildcards(data->wildcards, fileName))
            return data;
    }
    // Null only when no entry is named NoHighlight; compiled() accepts a null record.
    return find(noHighlightName);
}

std::shared_ptr<const TextHighlight> HighlightRegistry::highlightForFile(const QString &fileName) const
{
    return d->compiled(entryForFile(fileName));
}

std::shared_ptr<const TextHighlight> HighlightRegistry::highlightByName(const QString &name) const
{
    // An empty name skips the lookup and falls straight to NoHighlight.
    const HighlightData *data = name.isEmpty() ? nullptr : find(name);
    return d->compiled(data ? data : find(noHighlightName));
}

} // namespace zwwidgets
