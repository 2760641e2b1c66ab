/*
 * Asks before a save whether to write over a file that has kept whole copies. After the save, it
 * drops those copies or keeps them for good, as the user answered. askToSave must run before
 * saved, because saved reads the copies and the choice that askToSave stored.
 */
#include "editors/keptcopyquestion.h"

#include "base/keptcopies.h"
#include "base/utils.h"

#include <QMessageBox>

namespace ravo {

KeptCopyQuestion::KeptCopyQuestion(const QString &path)
    : m_path(path)
{
}

bool KeptCopyQuestion::askToSave()
{
    m_copies = KeptCopies::onlyWholeVersions(m_path);
    if (m_copies.isEmpty())
        return true;
    // Return and Escape write nothing.
    const int answer = Utils::warning(
        tr("Warning"),
        tr("The file\n%1\nwas left incomplete by a save that did not finish.\nIts last whole version is kept in\n%2\n"
           "Would you like to save over it all the same? The kept copy stays unless you remove it.")
            .arg(m_path, m_copies.join(QLatin1Char('\n'))),
        tr("Save"), tr("Save and remove the copy"), tr("Cancel"), 2, 2);
    // Only the second button, Save and remove the copy, marks the copies to be dropped once the
    // save is done.
    m_remove = answer == 1;
    return answer == 0 || answer == 1;
}

void KeptCopyQuestion::saved()
{
    if (m_remove) {
        for (const QString &copy : std::as_const(m_copies))
            KeptCopies::drop(copy);
    } else {
        for (const KeptCopies::Unkept &unkept : KeptCopies::keepForGood(m_copies))
            Utils::warning(tr("Error"),
                           tr("The copy\n%1\ncould not be kept for good.\n%2").arg(unkept.copy, unkept.reason),
                           QMessageBox::Ok, 0);
    }
}

} // namespace ravo
