#pragma once
// Another program on the settings file, as a second IDE beside this one or the browser
// is: a store object of its own, which reads the file when it is made and writes it at
// once.

#include "base/settings.h"

#include <QTest>

#include <memory>

namespace NbTest {

// Sets `key` (below the key root) as another program does, and writes the file.
inline bool storeElsewhere(const QString &key, const QVariant &value)
{
    const std::unique_ptr<ravo::SettingsStore> other(ravo::Settings::openStore());
    other->setValue(ravo::Settings::keyRoot() + key, value);
    return other->sync();
}

// The value of `key` (below the key root) in the file now, as another program reads it;
// none when the file holds no such key.
inline QVariant storedElsewhere(const QString &key)
{
    const std::unique_ptr<ravo::SettingsStore> other(ravo::Settings::openStore());
    return other->value(ravo::Settings::keyRoot() + key);
}

} // namespace NbTest
