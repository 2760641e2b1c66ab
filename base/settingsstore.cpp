#include "base/settingsstore.h"

#include "base/fileaccess.h"
#include "base/filewriting.h"
#include "base/pathgate.h"
#include "base/systemname.h"
#include "base/wholefileread.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace ravo {

namespace {

using StoreValues = QMap<QString, QVariant>;

// A change kept until it is written.
struct StoreChange
{
    enum Kind { Set, Remove, Merge };
    Kind kind = Set;
    QString key;
    QVariant value;
    QStringList keys; // of a merge
    SettingsStore::ListMerge merge;
};

// How often a write reads the file again when another program changed it meanwhile.
constexpr int storeWriteAttempts = 5;

// QSettings' form of a key: no slash at either end, none doubled.
QString storeKey(const QString &key)
{
    return key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

QStringList storeKeys(const QStringList &keys)
{
    QStringList normal;
    for (const QString &key : keys)
        normal.append(storeKey(key));
    return normal;
}

void applyChange(StoreValues &values, const StoreChange &change)
{
    switch (change.kind) {
    case StoreChange::Set:
        values.insert(change.key, change.value);
        break;
    case StoreChange::Remove:
        values.removeIf([&change](StoreValues::iterator entry) {
            return change.key.isEmpty() || entry.key() == change.key
                || entry.key().startsWith(change.key + QLatin1Char('/'));
        });
        break;
    case StoreChange::Merge: {
        QList<QStringList> stored;
        for (const QString &key : change.keys)
            stored.append(values.value(key).toStringList());
        const QList<QStringList> merged = change.merge(stored);
        for (qsizetype i = 0; i < change.keys.size(); ++i) {
            // An empty list is no key at all, rather than QSettings' "@Invalid()".
            if (merged.value(i).isEmpty())
                values.remove(change.keys.at(i));
            else
                values.insert(change.keys.at(i), merged.at(i));
        }
        break;
    }
    }
}

// A string holding half a surrogate pair alone (a byte that is no UTF-8, as a path may
// keep it) would be written as another string: such an entry is dropped, from a list
// only that entry (with its fellows in lists that go in step), rather than written back
// as the name of another file.
void dropUnwritable(StoreValues &values, const QList<QStringList> &inStep)
{
    const auto usable = [](const QString &text) { return SystemName::usable(text); };
    for (const QStringList &group : inStep) {
        QList<qsizetype> dropped;
        for (const QString &key : group) {
            const QStringList entries = values.value(key).toStringList();
            for (qsizetype i = 0; i < entries.size(); ++i) {
                if (!usable(entries.at(i)) && !dropped.contains(i))
                    dropped.append(i);
            }
        }
        std::sort(dropped.rbegin(), dropped.rend());
        for (const QString &key : group) {
            const auto entry = values.find(key);
            if (dropped.isEmpty() || entry == values.end())
                continue;
            QStringList entries = entry.value().toStringList();
            for (qsizetype i : std::as_const(dropped)) {
                if (i < entries.size())
                    entries.removeAt(i);
            }
            entry.value() = entries;
        }
    }
    for (auto entry = values.begin(); entry != values.end();) {
        const QVariant &value = entry.value();
        if (value.userType() == QMetaType::QStringList) {
            QStringList entries = value.toStringList();
            if (entries.removeIf([&usable](const QString &text) { return !usable(text); }) > 0)
                entry.value() = entries;
        } else if (value.userType() == QMetaType::QString && !usable(value.toString())) {
            entry = values.erase(entry);
            continue;
        }
        ++entry;
    }
}

// QSettings reads and writes its INI form only through a file: a private one, gone at
// once. So the shared file is parsed from the very bytes whose version a write
// compares, and written only by the checked writer.
QString scratchTemplate()
{
    // In memory where the system has such a folder: QSettings syncs its file to the disk.
    static const QString folder =
        QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return folder + QStringLiteral("/nb-settings-XXXXXX");
}

bool parseIni(const QByteArray &bytes, StoreValues *values, QString *error)
{
    QTemporaryFile scratch(scratchTemplate());
    if (!scratch.open() || scratch.write(bytes) != bytes.size() || !scratch.flush()) {
        *error = scratch.errorString();
        return false;
    }
    scratch.close();
    values->clear();
    QSettings ini(scratch.fileName(), QSettings::IniFormat);
    // allKeys() parses every section: a single key is looked up only in the section
    // nearest before it by name, so "[nb/../z]", sorting between "nb" and
    // "nb/recent", hid the keys of "[nb]".
    const QStringList keys = ini.allKeys();
    for (const QString &key : keys)
        values->insert(key, ini.value(key));
    return true;
}

bool formatIni(const StoreValues &values, QByteArray *bytes, QString *error)
{
    QTemporaryFile scratch(scratchTemplate());
    if (!scratch.open()) {
        *error = scratch.errorString();
        return false;
    }
    scratch.close();
    {
        QSettings ini(scratch.fileName(), QSettings::IniFormat);
        for (auto entry = values.cbegin(); entry != values.cend(); ++entry)
            ini.setValue(entry.key(), entry.value());
        ini.sync();
        if (ini.status() == QSettings::AccessError) {
            *error = QCoreApplication::translate("ravo::SettingsStore", "No file could be made in %1.")
                         .arg(QFileInfo(scratch.fileName()).path());
            return false;
        }
    }
    WholeFileRead read;
    if (!readWholeFile(scratch.fileName(), &read)) {
        *error = read.error;
        return false;
    }
    *bytes = read.bytes;
    return true;
}

// The store's file as one read found it: nothing, or its bytes and their version.
struct StoreFile
{
    bool exists = false;
    bool regular = true;
    QByteArray bytes;
    FileVersion version;
};

bool readStoreFile(const QString &path, StoreFile *file, QString *error)
{
    const QByteArray name = PathGate::nameOf(path);
    struct stat info;
    const bool found = !name.isEmpty() && ::stat(name.constData(), &info) == 0;
    if (!found && !name.isEmpty() && errno == ENOENT)
        return true;
    file->exists = true;
    file->regular = !found || S_ISREG(info.st_mode);
    WholeFileRead read;
    if (!readWholeFile(path, &read)) {
        *error = read.error;
        return false;
    }
    file->bytes = read.bytes;
    file->version = read.version;
    return true;
}

// Writes `bytes` over the version read, or as a new file where there was none;
// fileChangedMeanwhile when another program changed or made it since.
FileWriteResult writeStoreFile(const QString &path, const QByteArray &bytes, const StoreFile &read)
{
    if (read.exists)
        return writeFileBytes(path, bytes, read.version);
    FileWriteResult result;
    result.error = PathGate::makeFolders(QFileInfo(path).path());
    if (result.error)
        return result;
    ReplacingFile file(path);
    file.setNoReplace();
    if (file.open() && file.write(bytes))
        file.commit();
    result.error = file.error() == EEXIST ? fileChangedMeanwhile : file.error();
    return result;
}

// Said once while it lasts: a program reads the store anew at every flush.
bool &notRegularSaid()
{
    static bool said = false;
    return said;
}

void warnNotRegular(const QString &path)
{
    if (notRegularSaid())
        return;
    notRegularSaid() = true;
    qWarning().noquote()
        << QStringLiteral("Settings: %1 is not a regular file; the settings are neither read nor written").arg(path);
}

} // namespace

class SettingsStore::Private
{
public:
    QString path;
    InStepLists inStep;
    // The file as last read, with the changes not yet written on top.
    StoreValues values;
    QList<StoreChange> changes;
    // A sync was tried since the last change.
    bool tried = false;
    bool syncPosted = false;
    QString failure;

    bool failed(const QString &reason)
    {
        failure = reason;
        return false;
    }

    // Shown at once, written by a sync the store asks for itself after the change.
    void keep(SettingsStore *store, const StoreChange &change)
    {
        applyChange(values, change);
        changes.append(change);
        tried = false;
        if (!syncPosted) {
            syncPosted = true;
            QCoreApplication::postEvent(store, new QEvent(QEvent::UpdateRequest));
        }
    }
};

SettingsStore::SettingsStore(const QString &path, InStepLists inStep)
    : d(new Private)
{
    d->path = path;
    d->inStep = std::move(inStep);
    sync();
}

SettingsStore::~SettingsStore()
{
    if (!d->changes.isEmpty() && !d->tried)
        sync();
    delete d;
}

QString SettingsStore::fileName() const
{
    return d->path;
}

bool SettingsStore::contains(const QString &key) const
{
    return d->values.contains(storeKey(key));
}

QVariant SettingsStore::value(const QString &key, const QVariant &def) const
{
    return d->values.value(storeKey(key), def);
}

QStringList SettingsStore::allKeys() const
{
    return d->values.keys();
}

void SettingsStore::setValue(const QString &key, const QVariant &value)
{
    StoreChange change;
    change.key = storeKey(key);
    change.value = value;
    // Only the last value of a key is written; an earlier one changes no other key.
    d->changes.removeIf([&change](const StoreChange &earlier) {
        return earlier.kind == StoreChange::Set && earlier.key == change.key;
    });
    d->keep(this, change);
}

void SettingsStore::remove(const QString &key)
{
    StoreChange change;
    change.kind = StoreChange::Remove;
    change.key = storeKey(key);
    d->keep(this, change);
}

void SettingsStore::clear()
{
    remove(QString());
}

void SettingsStore::mergeLists(const QStringList &keys, const ListMerge &merge)
{
    StoreChange change;
    change.kind = StoreChange::Merge;
    change.keys = storeKeys(keys);
    change.merge = merge;
    d->keep(this, change);
}

bool SettingsStore::hasChanges() const
{
    return !d->changes.isEmpty();
}

bool SettingsStore::sync()
{
    d->tried = true;
    d->failure.clear();
    for (int attempt = 0; attempt < storeWriteAttempts; ++attempt) {
        StoreFile file;
        QString error;
        if (!readStoreFile(d->path, &file, &error)) {
            if (!file.regular)
                warnNotRegular(d->path);
            else
                qWarning().noquote() << QStringLiteral("Settings: cannot read %1: %2").arg(d->path, error);
            return d->failed(error);
        }
        notRegularSaid() = false;
        StoreValues values;
        if (!parseIni(file.bytes, &values, &error))
            return d->failed(error);
        if (d->changes.isEmpty()) {
            d->values = values;
            return true;
        }
        // The owner's protection is kept, also from those who could replace the file.
        if (file.exists && FileAccess::isWriteProtected(d->path))
            return d->failed(PathGate::reason(EACCES));
        for (const StoreChange &change : std::as_const(d->changes))
            applyChange(values, change);
        QList<QStringList> inStep;
        if (d->inStep) {
            for (const QStringList &group : d->inStep())
                inStep.append(storeKeys(group));
        }
        dropUnwritable(values, inStep);
        QByteArray bytes;
        if (!formatIni(values, &bytes, &error))
            return d->failed(error);
        const FileWriteResult written = writeStoreFile(d->path, bytes, file);
        if (written.error == fileChangedMeanwhile)
            continue;
        if (!written.ok())
            return d->failed(written.message());
        d->values = values;
        d->changes.clear();
        return true;
    }
    return d->failed(QCoreApplication::translate("ravo::SettingsStore", "It kept changing while it was written."));
}

QString SettingsStore::failure() const
{
    return d->failure;
}

bool SettingsStore::event(QEvent *event)
{
    if (event->type() != QEvent::UpdateRequest)
        return QObject::event(event);
    d->syncPosted = false;
    // Quietly: a file that cannot be written is said when the program flushes.
    if (!d->changes.isEmpty())
        sync();
    return true;
}

} // namespace ravo
