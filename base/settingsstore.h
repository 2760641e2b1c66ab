#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace ravo {

// The settings file as one program sees it, and the one road by which values reach it.
// Several programs share the file (two IDEs side by side, the documentation browser),
// so a write never puts back what another one changed: values are read from the last
// version of the file read, a change is kept apart until it is written, and each write
// reads the file again just before it and puts only this program's changes on top (read
// again once more when the file changes during the write, as a save does). A file made
// read-only by its owner, and anything other than a regular file, is never written.
// Keys are QSettings' keys ("nb/recent/files"); the file is QSettings' INI format.
class SettingsStore : public QObject
{
public:
    // The groups of keys whose lists go in step (entry i of each belongs together): a
    // write drops an entry it cannot write (a string with half a surrogate pair alone,
    // which QSettings would write as another string) from every list of its group.
    using InStepLists = std::function<QList<QStringList>()>;

    explicit SettingsStore(const QString &path, InStepLists inStep = {});
    // Writes what is still to be written, as QSettings does, unless a write of it
    // was tried already.
    ~SettingsStore() override;

    QString fileName() const;
    bool contains(const QString &key) const;
    QVariant value(const QString &key, const QVariant &def = QVariant()) const;
    QStringList allKeys() const;

    // A change reaches the file at the next sync, made by itself soon after the change.
    void setValue(const QString &key, const QVariant &value);
    // The key and every key below it; the empty key is all of them.
    void remove(const QString &key);
    void clear();

    // Lists (of the same keys, in order) as this program would have them given the
    // lists stored then, which a write reads again: what another program put in them
    // meanwhile can stay.
    using ListMerge = std::function<QList<QStringList>(const QList<QStringList> &stored)>;
    void mergeLists(const QStringList &keys, const ListMerge &merge);

    bool hasChanges() const;
    // Writes the changes over the file as it is now, or only reads it again when there
    // are none. False, with the reason in failure(), when the file could not be read or
    // written; the changes are kept for the next sync then.
    bool sync();
    QString failure() const;

protected:
    bool event(QEvent *event) override;

private:
    class Private;
    Private *d;
};

} // namespace ravo
