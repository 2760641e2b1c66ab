#pragma once

#include <QSettings>
#include <QStringList>

class QFont;

namespace ravo {

// The one door to the settings store: a single process-wide QSettings object, a key
// root in front of every key, typed readers with a default at each call and typed
// writers. Pending values reach the disk when the object is deleted (flush()), or
// when the store syncs by itself after a change.
class Settings : public QSettings
{
    Q_OBJECT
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

    // Splitter sizes stored as a list of decimal strings; `defaults` is such a list
    // joined with "," for an absent key. An entry that is no number reads as 0; each is
    // kept between 0 and the largest size of a widget.
    static QList<int> readSizes(const QString &key, const QString &defaults);
    static bool writeSizes(const QString &key, const QList<int> &sizes);

    // Writes the pending values of `store` (this one or another on the same file) and
    // tells the user, once in a process, when that failed; the status also keeps
    // errors of reading, so a store that was read badly but written well passes.
    // False when the values did not reach the disk.
    static bool syncStore(QSettings *store);
    // Another object on the store's file, for a program that keeps its own (folian);
    // its syncs, the ones it makes by itself after a change too, drop what the store
    // cannot write, as this one's do.
    static QSettings *openStore();

private:
    Settings();
    ~Settings() override;
};

} // namespace ravo
