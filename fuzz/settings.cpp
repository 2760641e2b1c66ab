// Settings values: the input is the settings store (an INI file), read through every
// typed reader, key by key; then a value and a list written back, which must read the
// same after the store is written and read again.
#include "fuzz/fuzzsupport.h"

#include "base/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>

namespace {
QString storePath;

void readAll(const QString &key)
{
    using ravo::Settings;
    Settings::readEntry(key);
    Settings::readListEntry(key);
    Settings::readListEntry(key, QLatin1Char(';'));
    Settings::readNumEntry(key, 7);
    Settings::readDoubleEntry(key, 7);
    Settings::readBoolEntry(key, true);
    Settings::readSizes(key, QStringLiteral("100,200"));
    const QFont font = Settings::readFontEntry(key, QStringLiteral("Sans Serif,10"));
    QFontMetrics(font).horizontalAdvance(QStringLiteral("Wx"));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::startApplication();
    storePath = ravo::Settings::self()->fileName();
    QDir().mkpath(QFileInfo(storePath).path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using ravo::Settings;
    Settings::flush();
    QFile store(storePath);
    if (!store.open(QIODevice::WriteOnly) || store.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        return 0;
    store.close();

    const QStringList keys = Settings::self()->allKeys().mid(0, 32);
    for (const QString &key : keys)
        readAll(key);
    readAll(QStringLiteral("absent"));

    // Whatever was read as a value is written back under new keys.
    const QString value = keys.isEmpty() ? QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size))
                                         : Settings::readEntry(keys.constFirst());
    QStringList items;
    for (const QString &item : value.split(QLatin1Char('\n'))) {
        if (!item.isEmpty() && !item.contains(QLatin1Char(';')))
            items.append(item);
    }
    Settings::writeEntry(QStringLiteral("fuzz/value"), value);
    Settings::writeEntry(QStringLiteral("fuzz/list"), items, QLatin1Char(';'));
    Settings::flush();
    const QString valueBack = Settings::readEntry(QStringLiteral("fuzz/value"));
    if (valueBack != value)
        FuzzSupport::fail("a value written reads back otherwise", value, valueBack);
    const QStringList itemsBack = Settings::readListEntry(QStringLiteral("fuzz/list"), QLatin1Char(';'));
    if (itemsBack != items)
        FuzzSupport::fail("a list written reads back otherwise", items.join(QLatin1Char('|')), itemsBack.join(QLatin1Char('|')));
    return 0;
}
