#pragma once

#include "zwwidgets/highlightoptions.h"

#include <QList>

#include <memory>

namespace zwwidgets {

struct HighlightData;
class TextHighlight;

// Every available highlight definition by name: the files in the "global" and "local"
// folders below the highlight folder, then the built-ins. Built once, never rebuilt.
//
// The walk order is fixed: entries fall into 17 buckets by a hash of their name,
// walked in bucket order, and within a bucket the entry added last comes first. So
// among definitions sharing a wildcard (the five SQL ones) a file always gets the
// same one. Two entries may share a name; a lookup finds the one added last.
class HighlightRegistry
{
public:
    explicit HighlightRegistry(const HighlightOptions &options);
    ~HighlightRegistry();
    HighlightRegistry(const HighlightRegistry &) = delete;
    HighlightRegistry &operator=(const HighlightRegistry &) = delete;

    // The process-wide registry, built on the first call from the options given then.
    static HighlightRegistry *instance(const HighlightOptions &options);

    const HighlightOptions &options() const;
    // Every entry, in walk order.
    QList<const HighlightData *> entries() const;
    // The entry of that name added last, null when none.
    const HighlightData *find(const QString &name) const;
    // The first entry in walk order whose wildcards match the bare file name, else the
    // "NoHighlight" entry.
    const HighlightData *entryForFile(const QString &fileName) const;

    // The compiled definition of entryForFile(). Each entry is compiled once and shared
    // by every view of its language: a compiled definition never changes, its texts are
    // read once per process, and the views keep their fonts apart.
    std::shared_ptr<const TextHighlight> highlightForFile(const QString &fileName) const;
    // The compiled definition of the entry of that name, else of "NoHighlight".
    std::shared_ptr<const TextHighlight> highlightByName(const QString &name) const;

private:
    class Private;
    Private *d;
};

} // namespace zwwidgets
