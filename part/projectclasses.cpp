/*
 * Indexes the top-level definitions of the project's Python files so that names resolve as Python
 * would bind them. Each file that parses is kept alive as an outline, and every node in it gets a
 * position in m_definitions, listed by name in m_byName. find drives baseClass, which both
 * isWidget and mainClass use to follow a class line's bases through the project. isWidget walks
 * those bases until it meets a catalogue widget, and caches each verdict in the caller's map.
 * mainClass picks a pyuic form class and then descends through its subclasses.
 */
#include "part/projectclasses.h"

#include "part/pythoncode.h"
#include "pymodel/node.h"

#include <QSet>

#include <algorithm>

namespace ravo {

ProjectClasses::ProjectClasses(const QStringList &files)
{
    for (const QString &file : files) {
        if (!file.endsWith(QLatin1String(".py")))
            continue;
        const PythonParser::Outline outline = PythonParser::self()->parseFileShared(file);
        if (!outline)
            continue;
        m_outlines.append(outline);
        // Nodes are chained through next, and indices are appended in file order, so each m_byName
        // list stays ascending; find relies on that order.
        for (const Node *node = outline.data(); node; node = node->next) {
            m_byName[node->name].append(int(m_definitions.size()));
            m_definitions.append({node, file});
        }
    }
}

ProjectClasses::Definition ProjectClasses::find(const QString &name, const QString &file, int before) const
{
    const QList<int> found = m_byName.value(name);
    // Walking from the back, the first match is the last definition of `file` above `before`; a
    // negative `before` accepts any line.
    for (auto index = found.crbegin(); index != found.crend(); ++index) {
        const Definition &definition = m_definitions.at(*index);
        if (definition.file == file && (before < 0 || definition.node->line < before))
            return definition;
    }
    // The fallback is the first definition in file order. Every stored file ends with ".py", so an
    // empty `file` never matches and always lands here.
    return found.isEmpty() ? Definition() : m_definitions.at(found.first());
}

QList<ProjectClasses::Definition> ProjectClasses::classes() const
{
    QList<Definition> found;
    for (const Definition &definition : m_definitions) {
        if (definition.node->kind == Node::Class)
            found.append(definition);
    }
    return found;
}

QStringList ProjectClasses::baseNames(const QString &bases)
{
    QStringList names;
    const QStringList parts = bases.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString name = part.trimmed();
        // For "QtWidgets.QDialog, metaclass=M" this keeps only "QtWidgets.QDialog".
        if (!name.isEmpty() && !name.contains(QLatin1Char('=')))
            names.append(name);
    }
    return names;
}

ProjectClasses::Definition ProjectClasses::baseClass(const QString &base, const Definition &definition) const
{
    // A same-named function found above the class line gives no node, so the base counts as coming
    // from elsewhere.
    const Definition found = find(base.section(QLatin1Char('.'), -1), definition.file, definition.node->line);
    return found.node && found.node->kind == Node::Class ? found : Definition();
}

QList<ProjectClasses::Definition> ProjectClasses::widgets(const QStringList &catalogueWidgets) const
{
    QList<Definition> found;
    QHash<const Node *, bool> known;
    for (const Definition &definition : m_definitions) {
        if (definition.node->kind == Node::Class && isWidget(definition, catalogueWidgets, known))
            found.append(definition);
    }
    return found;
}

bool ProjectClasses::isWidget(const Definition &definition, const QStringList &catalogueWidgets,
                              QHash<const Node *, bool> &known) const
{
    // Walked without recursion, as a file may hold a long chain of classes; each class
    // is settled once, so that a chain costs its length.
    QHash<const Node *, const Node *> reachedFrom{{definition.node, nullptr}};
    QList<Definition> pending{definition};
    while (!pending.isEmpty()) {
        const Definition current = pending.takeLast();
        const QStringList bases = baseNames(current.node->bases);
        for (const QString &base : bases) {
            const Definition project = baseClass(base, current);
            bool widget = false;
            if (!project.node) {
                // The catalogue must be sorted ascending for binary_search to work.
                widget = std::binary_search(catalogueWidgets.cbegin(), catalogueWidgets.cend(),
                                            base.section(QLatin1Char('.'), -1));
            } else if (const auto settled = known.constFind(project.node); settled != known.cend()) {
                widget = settled.value();
            } else if (!reachedFrom.contains(project.node)) {
                reachedFrom.insert(project.node, current.node);
                pending.append(project);
            }
            if (widget) {
                // Every class on the way here derives from it.
                for (const Node *node = current.node; node; node = reachedFrom.value(node))
                    known.insert(node, true);
                return true;
            }
        }
    }
    // No widget was reached, so every class walked is recorded as false, and later calls stop at
    // these classes.
    for (auto it = reachedFrom.cbegin(); it != reachedFrom.cend(); ++it)
        known.insert(it.key(), false);
    return false;
}

ProjectClasses::Definition ProjectClasses::mainClass(const QList<Definition> &candidates) const
{
    const Definition *form = nullptr;
    QHash<QString, bool> pyuicModules;
    for (const Definition &candidate : candidates) {
        // The result is cached per file, so each file's start is read once.
        auto known = pyuicModules.constFind(candidate.file);
        if (known == pyuicModules.cend())
            known = pyuicModules.insert(candidate.file, PythonCode::isPyuicModuleFile(candidate.file));
        if (known.value()) {
            form = &candidate;
            break;
        }
    }
    if (!form)
        return candidates.value(0);

    // The classes deriving from the form class, one step further each round; the
    // first candidate of the last round derives furthest.
    QHash<const Node *, QList<Definition>> derived;
    for (const Definition &definition : m_definitions) {
        if (definition.node->kind != Node::Class)
            continue;
        const QStringList bases = baseNames(definition.node->bases);
        for (const QString &base : bases) {
            if (const Node *project = baseClass(base, definition).node)
                derived[project].append(definition);
        }
    }
    QSet<const Node *> offered;
    for (const Definition &candidate : candidates)
        offered.insert(candidate.node);
    Definition furthest = *form;
    // Recording classes already seen ends the walk even when bases form a cycle.
    QSet<const Node *> seen{form->node};
    QList<Definition> round{*form};
    while (!round.isEmpty()) {
        QList<Definition> next;
        for (const Definition &definition : std::as_const(round)) {
            const QList<Definition> children = derived.value(definition.node);
            for (const Definition &child : children) {
                if (!seen.contains(child.node)) {
                    seen.insert(child.node);
                    next.append(child);
                }
            }
        }
        for (const Definition &definition : std::as_const(next)) {
            // Each round that holds an offered class overwrites `furthest`. With class Dlg(Form1)
            // and class Main(Dlg), both offered, the rounds are {Dlg} and then {Main}, so Main
            // wins.
            if (offered.contains(definition.node)) {
                furthest = definition;
                break;
            }
        }
        round = next;
    }
    return furthest;
}

} // namespace ravo
