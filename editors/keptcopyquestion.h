#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace ravo {

// The question a save over a file that a crashed save left incomplete asks first: the
// file's last whole version is kept in the cache, and stays unless the user says to
// remove it. The editors' save asks it; after the write, the copies are kept for good
// or removed as the user answered.
class KeptCopyQuestion
{
    Q_DECLARE_TR_FUNCTIONS(ravo::KeptCopyQuestion)

public:
    explicit KeptCopyQuestion(const QString &path);

    // False when the user chose not to save; true at once when no copy is kept.
    bool askToSave();
    // The save asked about went well; a copy that could not be kept for good is named
    // in a box.
    void saved();

private:
    QString m_path;
    QStringList m_copies;
    bool m_remove = false;
};

} // namespace ravo
