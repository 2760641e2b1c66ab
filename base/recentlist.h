#pragma once

#include <QList>
#include <QSet>
#include <QStringList>

#include <utility>

namespace ravo {

// One list of recent paths as one program keeps it, most recent first (the recent
// projects with a name each), and what this program did to it. Two programs side by
// side each keep one: a program writes its list as its own changes over the list
// stored when it writes, so that the entries the other one stored meanwhile stay.
class RecentList
{
public:
    // The number of entries the store keeps.
    static constexpr int keptEntries = 10;

    // `named`: each path has a name (a project's).
    explicit RecentList(bool named);

    // Takes the lists as the store holds them (see kept()).
    void read(const QList<QStringList> &stored);

    QStringList paths() const { return m_paths; }
    QStringList names() const { return m_names; }

    // Puts the path at the front, once; a name longer than a path gives way to the name
    // of its file.
    void add(const QString &path, const QString &name = QString());
    void remove(const QString &path);
    // The entries at and below `from` take their places below `to` (MovedPath::after);
    // an entry already naming the new place stays once, at the better of its two places.
    // The stored lists follow the move when this program writes its list.
    void followMove(const QString &from, const QString &to);

    // The lists to store over `stored`, the lists stored now: the paths this program
    // added, in its order, then the stored ones it did not add or remove, each once, at
    // most the kept number. A project whose path is no UTF-8 is left out here, with its
    // name: the store would drop both at its write, one short of the kept number.
    QList<QStringList> mergedOver(const QList<QStringList> &stored) const;

private:
    // The kept entries of lists as the store holds them, which may be edited: a name
    // without a path goes, a path without one is named after its file, and what is
    // longer than a path, which names no file, is dropped (a name that long gives way to
    // the file's).
    RecentList kept(const QList<QStringList> &stored) const;
    // Entry `i` taken out of the paths and the names.
    void removeAt(qsizetype i);
    // One move of followMove(), on these entries.
    void moveEntries(const QString &from, const QString &to);

    bool m_named;
    QStringList m_paths;
    QStringList m_names;
    QSet<QString> m_added;
    QSet<QString> m_removed;
    QList<std::pair<QString, QString>> m_moves;
};

} // namespace ravo
