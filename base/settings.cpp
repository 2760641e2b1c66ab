#include "base/settings.h"

#include "base/utils.h"

#include <QApplication>
#include <QMessageBox>
#include <QDebug>
#include <QDir>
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
    // The user heard that the store cannot be written, and no write succeeded since.
    bool reported = false;
};

SettingsState &state()
{
    static SettingsState s;
    return s;
}

// The largest size a widget can have (QWIDGETSIZE_MAX).
const int maximumSize = (1 << 24) - 1;

void reportUnwritable(const QString &path, const QString &reason)
{
    qWarning().noquote() << QStringLiteral("Settings: cannot write %1: %2").arg(path, reason);
    if (state().reported || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    state().reported = true;
    QString text = QCoreApplication::translate("ravo::Settings", "The settings could not be written to\n%1").arg(path);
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

// The lists of the file whose entries go in step, in both programs: a recent project's
// path and name, a bookmark's name and page (the browser's keys have no root).
QList<QStringList> inStepLists()
{
    return {{fullKey(QStringLiteral("/project/recent")), fullKey(QStringLiteral("/project/recentNames"))},
            {QStringLiteral("/folian/bookmarks/names"), QStringLiteral("/folian/bookmarks/urls")}};
}

bool writeValue(const QString &key, const QVariant &value)
{
    Settings *s = Settings::self();
    s->setValue(fullKey(key), value);
    return s->failure().isEmpty();
}
} // namespace

// One INI file for both programs: $XDG_CONFIG_HOME/Zarnwick/nb.conf. The path is
// given in full: the organisation and application form would name it nb.ini.
static QString storePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Zarnwick/nb.conf");
}

Settings::Settings()
    : SettingsStore(storePath(), inStepLists)
{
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
    if (s->hasChanges())
        syncStore(s);
    delete s;
}

bool Settings::syncStore(SettingsStore *store)
{
    if (store->sync()) {
        state().reported = false;
        return true;
    }
    reportUnwritable(store->fileName(), store->failure());
    return false;
}

SettingsStore *Settings::openStore()
{
    return new SettingsStore(self()->fileName(), inStepLists);
}

void Settings::mergeListEntries(const QStringList &keys, const ListMerge &merge)
{
    QStringList full;
    for (const QString &key : keys)
        full.append(fullKey(key));
    self()->mergeLists(full, merge);
}

void Settings::readAgain()
{
    self()->sync();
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
    s->remove(fullKey(key));
    return s->failure().isEmpty();
}

} // namespace ravo
