/*
 * Keeps one list of recent paths, with names in step when `named`, and records what this program
 * added, removed and moved. mergedOver() lays those changes over whatever the store holds at write
 * time. Stored lists pass through kept() both in read() and in mergedOver(). When named, m_names
 * holds one name per path at the same index, and removeAt() keeps them in step.
 */
#include "base/recentlist.h"

#include "base/movedpath.h"
#include "base/pathlength.h"
#include "base/systemname.h"

#include <QFileInfo>

namespace ravo {

namespace {
// The name a path is listed under when it has none, or none that fits.
QString nameOfFile(const QString &path)
{
    return QFileInfo(path).completeBaseName();
}
} // namespace

RecentList::RecentList(bool named)
    : m_named(named)
{
}

void RecentList::read(const QList<QStringList> &stored)
{
    const RecentList list = kept(stored);
    m_paths = list.m_paths;
    m_names = list.m_names;
}

void RecentList::add(const QString &path, const QString &name)
{
    // Removing first keeps the path listed once; remove() also marks it removed, which the last
    // line undoes.
    remove(path);
    m_paths.prepend(path);
    if (m_named)
        m_names.prepend(PathLength::fits(name) ? name : nameOfFile(path));
    m_added.insert(path);
    m_removed.remove(path);
}

void RecentList::remove(const QString &path)
{
    // Recorded even when the path is not listed, so that a stored copy from another program is
    // dropped at the merge.
    m_added.remove(path);
    m_removed.insert(path);
    const qsizetype at = m_paths.indexOf(path);
    if (at >= 0)
        removeAt(at);
}

void RecentList::followMove(const QString &from, const QString &to)
{
    // Kept so that mergedOver() can replay the move on the stored list, which may hold entries
    // this list lacks.
    m_moves.append({from, to});
    moveEntries(from, to);
    // What this program put in or took out is where it moved to.
    for (QSet<QString> *paths : {&m_added, &m_removed}) {
        QSet<QString> moved;
        for (const QString &path : std::as_const(*paths)) {
            const QString after = MovedPath::after(path, from, to);
            moved.insert(after.isNull() || !PathLength::fits(after) ? path : after);
        }
        *paths = moved;
    }
}

void RecentList::moveEntries(const QString &from, const QString &to)
{
    for (qsizetype i = 0; i < m_paths.size(); ++i) {
        const QString moved = MovedPath::after(m_paths.at(i), from, to);
        if (moved.isNull() || !PathLength::fits(moved))
            continue;
        const qsizetype other = m_paths.indexOf(moved);
        // Of two entries meeting at one place, the earlier, more recent one stays. For [b/x, a/x]
        // and the move a to b, at i = 1 the moved a/x meets b/x at 0 and is dropped, and `i--`
        // revisits the index. For [a/x, b/x], b/x at 1 goes instead.
        if (other >= 0 && other < i) {
            removeAt(i--);
            continue;
        }
        if (other > i)
            removeAt(other);
        m_paths[i] = moved;
    }
}

void RecentList::removeAt(qsizetype i)
{
    m_paths.removeAt(i);
    if (m_named)
        m_names.removeAt(i);
}

QList<QStringList> RecentList::mergedOver(const QList<QStringList> &stored) const
{
    RecentList merged(m_named);
    QSet<QString> taken;
    const auto take = [&](const RecentList &list, qsizetype i) {
        const QString &path = list.m_paths.at(i);
        // Skips a path already taken, a named one SystemName::usable rejects, and anything once
        // keptEntries are taken.
        if (taken.contains(path) || (m_named && !SystemName::usable(path)) || merged.m_paths.size() == keptEntries)
            return;
        taken.insert(path);
        merged.m_paths.append(path);
        if (m_named)
            merged.m_names.append(list.m_names.at(i));
    };
    for (qsizetype i = 0; i < m_paths.size(); ++i) {
        if (m_added.contains(m_paths.at(i)))
            take(*this, i);
    }
    RecentList others = kept(stored);
    for (const auto &[from, to] : m_moves)
        others.moveEntries(from, to);
    for (qsizetype i = 0; i < others.m_paths.size(); ++i) {
        const QString &path = others.m_paths.at(i);
        // With this program having added c and removed b over a stored [a, b, c, d], the merge is
        // [c, a, d].
        if (!m_added.contains(path) && !m_removed.contains(path))
            take(others, i);
    }
    return m_named ? QList<QStringList>{merged.m_paths, merged.m_names} : QList<QStringList>{merged.m_paths};
}

RecentList RecentList::kept(const QList<QStringList> &stored) const
{
    RecentList list(m_named);
    // Names beyond the paths are cut; missing ones are filled from the file names.
    list.m_paths = stored.value(0).mid(0, keptEntries);
    if (m_named) {
        list.m_names = stored.value(1).mid(0, list.m_paths.size());
        while (list.m_names.size() < list.m_paths.size())
            list.m_names.append(nameOfFile(list.m_paths.at(list.m_names.size())));
    }
    // Walks backwards so that removeAt() shifts only entries already checked.
    for (qsizetype i = list.m_paths.size() - 1; i >= 0; --i) {
        if (!PathLength::fits(list.m_paths.at(i))) {
            list.m_paths.removeAt(i);
            if (m_named)
                list.m_names.removeAt(i);
        } else if (m_named && !PathLength::fits(list.m_names.at(i))) {
            list.m_names[i] = nameOfFile(list.m_paths.at(i));
        }
    }
    return list;
}

} // namespace ravo
