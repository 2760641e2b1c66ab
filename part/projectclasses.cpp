#include "part/projectclasses.h"

#include "part/pythoncode.h"
#include "pymodel/node.h"

#include <QFile>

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
        for (const Node *node = outline.data(); node; node = node->next) {
            m_byName[node->name].append(int(m_definitions.size()));
            m_definitions.append({node, file});
        }
    }
}

ProjectClasses::Definition ProjectClasses::find(const QString &name, const QString &file) const
{
    const QList<int> found = m_byName.value(name);
    for (int index : found) {
        if (m_definitions.at(index).file == file)
            return m_definitions.at(index);
    }
    return found.isEmpty() ? Definition() : m_definitions.at(found.first());
}

QList<ProjectClasses::Definition> ProjectClasses::classes() const
{
    QList<Definition> classes;
    for (const Definition &definition : m_definitions) {
        if (definition.node->kind == Node::Class)
            classes.append(definition);
    }
    return classes;
}

QStringList ProjectClasses::baseNames(const QString &bases)
{
    QStringList names;
    const QStringList parts = bases.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString name = part.trimmed();
        if (!name.isEmpty() && !name.contains(QLatin1Char('=')))
            names.append(name);
    }
    return names;
}

ProjectClasses::Definition ProjectClasses::baseClass(const QString &base, const Definition &definition) const
{
    const Definition found = find(base.section(QLatin1Char('.'), -1), definition.file);
    return found.node && found.node->kind == Node::Class ? found : Definition();
}

bool ProjectClasses::derivesFromWidget(const Definition &definition, const QStringList &widgets,
                                       QList<const Node *> &seen) const
{
    seen.append(definition.node);
    const QStringList bases = baseNames(definition.node->bases);
    for (const QString &base : bases) {
        const Definition project = baseClass(base, definition);
        if (project.node) {
            if (!seen.contains(project.node) && derivesFromWidget(project, widgets, seen))
                return true;
            continue;
        }
        if (std::binary_search(widgets.cbegin(), widgets.cend(), base.section(QLatin1Char('.'), -1)))
            return true;
    }
    return false;
}

bool ProjectClasses::isWidget(const Definition &definition, const QStringList &widgets) const
{
    QList<const Node *> seen;
    return definition.node && derivesFromWidget(definition, widgets, seen);
}

int ProjectClasses::stepsUp(const Definition &definition, const Node *ancestor, QList<const Node *> &seen) const
{
    if (definition.node == ancestor)
        return 0;
    seen.append(definition.node);
    const QStringList bases = baseNames(definition.node->bases);
    for (const QString &base : bases) {
        const Definition project = baseClass(base, definition);
        if (!project.node || seen.contains(project.node))
            continue;
        const int steps = stepsUp(project, ancestor, seen);
        if (steps >= 0)
            return steps + 1;
    }
    return -1;
}

ProjectClasses::Definition ProjectClasses::mainClass(const QList<Definition> &candidates) const
{
    const Definition *form = nullptr;
    QHash<QString, bool> pyuicModules;
    for (const Definition &candidate : candidates) {
        auto known = pyuicModules.constFind(candidate.file);
        if (known == pyuicModules.cend()) {
            QFile file(candidate.file);
            const bool pyuic = file.open(QIODevice::ReadOnly) && PythonCode::isPyuicModule(file.read(4096));
            known = pyuicModules.insert(candidate.file, pyuic);
        }
        if (known.value()) {
            form = &candidate;
            break;
        }
    }
    if (!form)
        return candidates.value(0);
    Definition chosen = *form;
    int furthest = 0;
    for (const Definition &candidate : candidates) {
        QList<const Node *> seen;
        const int steps = stepsUp(candidate, form->node, seen);
        if (steps > furthest) {
            furthest = steps;
            chosen = candidate;
        }
    }
    return chosen;
}

} // namespace ravo
