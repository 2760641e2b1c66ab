#pragma once

#include "base/settingsstore.h"

#include <QStringList>

class QFont;

namespace ravo {

// The one door to the settings store: a single process-wide store object, a key root
// in front of every key, typed readers with a default at each call and typed writers.
// Pending values reach the disk when the object is flushed, or when the store syncs by
// itself after a change; each write reads the file again first and writes only what
// this program changed (SettingsStore).
class Settings : public SettingsStore
{
public:
    static Settings *self();
    static void flush();

    static QString keyRoot();
    static void setKeyRoot(const QString &root);
    static QString dataDir();
    static void setDataDir(const QString &dir);
    static QString applicationName();
    static void setApplicationName(const QString &name);

    static QStringList readListEntry(const QString &key, bool *ok = nullptr);
    static QStringList readListEntry(const QString &key, QChar separator, bool *ok = nullptr);
    static QString readEntry(const QString &key, const QString &def = QString(), bool *ok = nullptr);
    static int readNumEntry(const QString &key, int def = 0, bool *ok = nullptr);
    static double readDoubleEntry(const QString &key, double def = 0, bool *ok = nullptr);
    static bool readBoolEntry(const QString &key, bool def = false, bool *ok = nullptr);
    // A font in QFont::toString() form, its size kept within the sizes below.
    static QFont readFontEntry(const QString &key, const QString &def);
    // The font with its size kept within the sizes below.
    static QFont boundedFont(QFont font);
    // The font with the generic "monospace" after its family, for code: a family that
    // is not installed then falls back to a fixed pitch, not a proportional font.
    static QFont withMonospaceFallback(QFont font);
    static constexpr double minimumFontSize = 4;
    static constexpr double maximumFontSize = 96;

    static bool writeEntry(const QString &key, bool value);
    static bool writeEntry(const QString &key, int value);
    static bool writeEntry(const QString &key, double value);
    static bool writeEntry(const QString &key, const QString &value);
    static bool writeEntry(const QString &key, const char *value);
    static bool writeEntry(const QString &key, const QStringList &value);
    static bool writeEntry(const QString &key, const QStringList &value, QChar separator);
    static bool removeEntry(const QString &key);
    // The lists under `keys` as `merge` makes them from the lists stored when they are
    // written (SettingsStore::mergeLists).
    static void mergeListEntries(const QStringList &keys, const ListMerge &merge);
    // Reads the store again, for what another program wrote since (writing what this
    // one changed first); quietly.
    static void readAgain();

    // Splitter sizes stored as a list of decimal strings; `defaults` is such a list
    // joined with "," for an absent key. An entry that is no number reads as 0; each is
    // kept between 0 and the largest size of a widget.
    static QList<int> readSizes(const QString &key, const QString &defaults);
    static bool writeSizes(const QString &key, const QList<int> &sizes);

    // Writes the pending values of `store` (this one or another on the same file) and
    // tells the user when that failed, with the reason: once, until a write succeeds
    // again. False when the values did not reach the disk.
    static bool syncStore(SettingsStore *store);
    // Another object on the store's file, for a program that keeps its own (folian).
    static SettingsStore *openStore();

private:
    Settings();
    ~Settings() override;
};

} // namespace ravo
