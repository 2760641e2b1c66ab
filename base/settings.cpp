#include "base/settings.h"

#include "base/filewriting.h"
#include "base/systemname.h"
#include "base/utils.h"

#include <QApplication>
#include <QMessageBox>
#include <QDebug>
#include <QEvent>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QStandardPaths>

namespace ravo {

namespace {
struct SettingsState
{
    Settings *instance = nullptr;
    QString keyRoot = QStringLiteral("/");
    QString applicationName = QStringLiteral("ravo");
    QString dataDir;
    // Values were set or removed since the object was made.
    bool written = false;
    // Something other than a regular file stands where the store belongs.
    bool refused = false;
    // The user heard that the store cannot be written.
    bool reported = false;
};

SettingsState &state()
{
    static SettingsState s;
    return s;
}

// The largest size a widget can have (QWIDGETSIZE_MAX).
const int maximumSize = (1 << 24) - 1;

// Why the store cannot be replaced, in the system's words: a new file beside it is
// tried. Empty when that works (a disk that filled up and has room again).
QString unwritableReason(const QString &path)
{
    ReplacingFile probe(path);
    return probe.open() ? QString() : qt_error_string(probe.error());
}

void reportUnwritable(const QString &path)
{
    qWarning().noquote() << QStringLiteral("Settings: cannot write %1").arg(path);
    if (state().reported || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    state().reported = true;
    QString text = QCoreApplication::translate("ravo::Settings", "The settings could not be written to\n%1").arg(path);
    const QString reason = unwritableReason(path);
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    Utils::warning(QCoreApplication::translate("ravo::Settings", "Warning"), text, QMessageBox::Ok, 0);
}

QString fullKey(const QString &key)
{
    return state().keyRoot + key;
}

// The stored value as text; a list (an unquoted value with commas in the file) is joined.
QString textOf(const QVariant &value)
{
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

// The store writes a string holding half a surrogate pair alone (a byte that is no
// UTF-8, as a path may keep it) as another string: such an entry is dropped, from a
// list only that entry, rather than written back as the name of another file.
void dropUnwritable(QSettings *store)
{
    const QStringList keys = store->allKeys();
    for (const QString &key : keys) {
        const QVariant value = store->value(key);
        if (value.userType() == QMetaType::QStringList) {
            QStringList entries = value.toStringList();
            if (entries.removeIf([](const QString &entry) { return !SystemName::usable(entry); }) > 0)
                store->setValue(key, entries);
        } else if (value.userType() == QMetaType::QString && !SystemName::usable(value.toString())) {
            store->remove(key);
        }
    }
}

// The sync a store makes by itself after a change (its update request) writes every
// entry too: what it cannot write goes first there as well.
class UnwritableDropped : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            dropUnwritable(static_cast<QSettings *>(watched));
        return false;
    }
};

void dropUnwritableAtEverySync(QSettings *store)
{
    store->installEventFilter(new UnwritableDropped(store));
}

bool writeValue(const QString &key, const QVariant &value)
{
    Settings *s = Settings::self();
    state().written = true;
    s->setValue(fullKey(key), value);
    return s->status() == QSettings::NoError;
}
} // namespace

// One INI file for both programs: $XDG_CONFIG_HOME/Zarnwick/nb.conf. The path is
// given in full: the organisation and application form would name it nb.ini.
static QString storePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Zarnwick/nb.conf");
}

// The store's path, or none when something other than a regular file stands there:
// reading a FIFO would block the start for good, and a device is no store. Without a
// path the settings live in memory only.
static QString usableStorePath()
{
    const QString path = storePath();
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return path;
    if (!state().refused) {
        qWarning().noquote()
            << QStringLiteral("Settings: %1 is not a regular file; the settings are neither read nor written").arg(path);
        state().refused = true;
    }
    return QString();
}

Settings::Settings()
    : QSettings(usableStorePath(), QSettings::IniFormat)
{
    state().written = false;
    dropUnwritableAtEverySync(this);
}

Settings::~Settings() = default;

Settings *Settings::self()
{
    if (!state().instance)
        state().instance = new Settings;
    return state().instance;
}

void Settings::flush()
{
    Settings *s = state().instance;
    if (!s)
        return;
    state().instance = nullptr;
    // The destructor would write too, but silently; a store that cannot be written
    // must not pass unnoticed.
    if (state().written)
        syncStore(s);
    state().written = false;
    delete s;
}

bool Settings::syncStore(QSettings *store)
{
    dropUnwritable(store);
    store->sync();
    if (store->fileName().isEmpty())
        return true;
    // A store with lines it does not understand reads as a format error that stays in
    // the status; only a store that cannot be written failed to write.
    const QSettings::Status status = store->status();
    const bool failed = status == QSettings::AccessError
        || (status == QSettings::FormatError && !QFileInfo(store->fileName()).isWritable());
    if (failed)
        reportUnwritable(store->fileName());
    return !failed;
}

QSettings *Settings::openStore()
{
    auto *store = new QSettings(self()->fileName(), QSettings::IniFormat);
    dropUnwritableAtEverySync(store);
    return store;
}

QString Settings::keyRoot()
{
    return state().keyRoot;
}

void Settings::setKeyRoot(const QString &root)
{
    state().keyRoot = root;
}

QString Settings::dataDir()
{
    return state().dataDir;
}

void Settings::setDataDir(const QString &dir)
{
    const QString separator = QDir::separator();
    state().dataDir = dir.endsWith(separator) ? dir : dir + separator;
}

QString Settings::applicationName()
{
    return state().applicationName;
}

void Settings::setApplicationName(const QString &name)
{
    state().applicationName = name;
}

QStringList Settings::readListEntry(const QString &key, bool *ok)
{
    const QString full = fullKey(key);
    Settings *s = self();
    const bool found = s->contains(full);
    if (ok)
        *ok = found;
    return found ? s->value(full).toStringList() : QStringList();
}

QStringList Settings::readListEntry(const QString &key, QChar separator, bool *ok)
{
    bool found = false;
    const QString text = readEntry(key, QString(), &found);
    if (ok)
        *ok = found;
    return found ? text.split(separator, Qt::SkipEmptyParts) : QStringList();
}

QString Settings::readEntry(const QString &key, const QString &def, bool *ok)
{
    const QString full = fullKey(key);
    Settings *s = self();
    const bool found = s->contains(full);
    if (ok)
        *ok = found;
    return found ? textOf(s->value(full)) : def;
}

int Settings::readNumEntry(const QString &key, int def, bool *ok)
{
    bool found = false;
    const QString text = readEntry(key, QString(), &found);
    bool converted = false;
    const int value = found ? text.trimmed().toInt(&converted) : 0;
    if (ok)
        *ok = converted;
    return converted ? value : def;
}

double Settings::readDoubleEntry(const QString &key, double def, bool *ok)
{
    bool found = false;
    const QString text = readEntry(key, QString(), &found);
    bool converted = false;
    const double value = found ? text.trimmed().toDouble(&converted) : 0;
    if (ok)
        *ok = converted;
    return converted ? value : def;
}

bool Settings::readBoolEntry(const QString &key, bool def, bool *ok)
{
    bool found = false;
    const QString text = readEntry(key, QString(), &found).trimmed().toLower();
    bool converted = true;
    bool value = def;
    if (!found)
        converted = false;
    else if (text == QLatin1String("true") || text == QLatin1String("1"))
        value = true;
    else if (text == QLatin1String("false") || text == QLatin1String("0"))
        value = false;
    else
        converted = false;
    if (ok)
        *ok = converted;
    return converted ? value : def;
}

QFont Settings::readFontEntry(const QString &key, const QString &def)
{
    QFont font;
    // A value that does not parse leaves whatever the parser made of it.
    font.fromString(readEntry(key, def));
    return boundedFont(font);
}

QFont Settings::boundedFont(QFont font)
{
    // A huge font takes gigabytes for its glyphs; a tiny one cannot be read.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(qBound(minimumFontSize, font.pointSizeF(), maximumFontSize));
    else if (font.pixelSize() > 0)
        font.setPixelSize(qBound(int(minimumFontSize), font.pixelSize(), int(maximumFontSize)));
    return font;
}

QFont Settings::withMonospaceFallback(QFont font)
{
    font.setFamilies({font.family(), QStringLiteral("monospace")});
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

bool Settings::writeEntry(const QString &key, bool value)
{
    return writeValue(key, value);
}

bool Settings::writeEntry(const QString &key, int value)
{
    return writeValue(key, value);
}

bool Settings::writeEntry(const QString &key, double value)
{
    return writeValue(key, value);
}

bool Settings::writeEntry(const QString &key, const QString &value)
{
    return writeValue(key, value);
}

bool Settings::writeEntry(const QString &key, const char *value)
{
    return writeValue(key, QString::fromUtf8(value));
}

bool Settings::writeEntry(const QString &key, const QStringList &value)
{
    return writeValue(key, value);
}

QList<int> Settings::readSizes(const QString &key, const QString &defaults)
{
    bool found = false;
    QStringList entries = readListEntry(key, &found);
    if (!found)
        entries = defaults.split(QLatin1Char(','));
    // A splitter adds the sizes up in an int: each is kept to what a widget can be.
    QList<int> sizes;
    for (const QString &entry : std::as_const(entries))
        sizes.append(qBound(0, entry.toInt(), maximumSize));
    return sizes;
}

bool Settings::writeSizes(const QString &key, const QList<int> &sizes)
{
    QStringList entries;
    for (int size : sizes)
        entries.append(QString::number(size));
    return writeEntry(key, entries);
}

bool Settings::writeEntry(const QString &key, const QStringList &value, QChar separator)
{
    return writeValue(key, value.join(separator));
}

bool Settings::removeEntry(const QString &key)
{
    Settings *s = self();
    state().written = true;
    s->remove(fullKey(key));
    return s->status() == QSettings::NoError;
}

} // namespace ravo
