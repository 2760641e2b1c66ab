// Code generation: form subclasses, added classes and the main script.
#include "part/nbpart_p.h"

#include "base/filewriting.h"
#include "base/localwait.h"
#include "base/pathgate.h"
#include "base/pythoncoding.h"
#include "base/shellinterface.h"
#include "base/utils.h"
#include "base/wholefileread.h"
#include "editors/editors.h"
#include "part/projectclasses.h"
#include "part/pythoncode.h"
#include "part/pythonimports.h"
#include "part/pythonname.h"
#include "part/subclassingdialog.h"
#include "project/project.h"
#include "pymodel/node.h"
#include "pymodel/parser.h"
#include "pymodel/pythonparser.h"
#include "pymodel/pyqtlib.h"

#include <QDir>
#include <QMainWindow>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>

namespace ravo {

namespace {
QString withoutParentheses(QString method)
{
    if (method.endsWith(QLatin1String("()")))
        method.chop(2);
    return method;
}

QString stubs(const QString &className, const QStringList &methods, const PythonCode::Decorators &decorators)
{
    QString text;
    for (const QString &method : methods) {
        const QString name = withoutParentheses(method);
        text += NBPart::methodStub(className, name, decorators.value(name));
    }
    return text;
}

// The box for a file of the user's that could not be read, with the reason.
void reportUnreadableFile(const QString &path, const QString &reason)
{
    Utils::information(NBPart::tr("Error"),
                       Utils::richText(NBPart::tr("Can't&nbsp;open&nbsp;file:&nbsp;<b>'%1'</b>&nbsp;for&nbsp;reading."),
                                       path)
                           + FileWriteResult::richText(reason));
}

// The decorators for text that star-imports the PyQt6 modules, which binds their
// classes but not the modules' names.
PythonCode::Decorators forStarImports(PythonCode::Decorators decorators)
{
    for (QStringList &arguments : decorators) {
        for (QString &text : arguments)
            text = PythonCode::withoutModules(text);
    }
    return decorators;
}

// The decorators as they go into the file `text`, in a class on its `classLine` (at
// its end when none is given): without the modules where it star-imports QtCore and
// binds no name QtCore (the files the generators make), else as the overridden slots
// wrote them.
PythonCode::Decorators decoratorsFor(const QByteArray &text, const PythonCode::Decorators &decorators,
                                     int classLine = std::numeric_limits<int>::max())
{
    const bool starred = PythonImports::givesName(text, "PyQt6.QtCore", "*", classLine);
    return starred && !PythonImports::givesName(text, "PyQt6", "QtCore", classLine) ? forStarImports(decorators)
                                                                                     : decorators;
}

// Whether the file at `path` imports from `module` a name that the module's outline
// `first` no longer defines: a subclass file made while the form's top widget had
// another name, which fails on that import.
bool importsGoneName(const QString &path, const QString &module, const Node *first)
{
    const QList<PythonImports::Imported> names =
        PythonImports::importedFrom(PythonCode::bytesOfFile(path), module.toUtf8());
    for (const PythonImports::Imported &imported : names) {
        bool defined = imported.name == "*";
        for (const Node *node = first; node && !defined; node = node->next)
            defined = node->name.toUtf8() == imported.name;
        if (!defined)
            return true;
    }
    return false;
}

// The class `superClass` of the form's module `module` (at `path`) and the names the
// module defines at its top: its classes and functions, and the Qt modules pyuic's
// module imports.
FormClass formClassOf(const QString &path, const QString &module, const QString &superClass)
{
    FormClass form{module, superClass, {}};
    const QByteArray bytes = PythonCode::bytesOfFile(path);
    const PythonParser::Outline outline =
        PythonParser::self()->parseShared(PythonParser::editorText(QString::fromUtf8(bytes)), path);
    for (const Node *node = outline.data(); node; node = node->next)
        form.defined.insert(node->name.toUtf8());
    const QList<PythonImports::Imported> imported = PythonImports::importedFrom(bytes, "PyQt6");
    for (const PythonImports::Imported &name : imported)
        form.defined.insert(name.boundAs);
    return form;
}

QStringList plainNames(const QStringList &methods)
{
    QStringList names;
    for (const QString &method : methods)
        names.append(withoutParentheses(method));
    return names;
}

QStringList pythonFiles()
{
    Project *project = Project::self();
    QStringList files;
    if (!project || !project->isOpen())
        return files;
    const QStringList all = project->files();
    for (const QString &file : all) {
        if (file.endsWith(QLatin1String(".py")))
            files.append(file);
    }
    return files;
}

// The names of the module that code run from the project folder (where the start
// script lies) imports to reach what the file defines: the folders of the file's path
// inside the project and its name without the extension. A bare name would make a form
// in a folder unreachable, and one named like the script would have the script import
// itself. A file outside the project is taken to lie beside the script.
QStringList modulePathOf(const QString &file)
{
    QString path = QDir(Project::self()->projectDir()).relativeFilePath(file);
    if (path.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(path))
        path = QFileInfo(file).fileName();
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot > path.lastIndexOf(QLatin1Char('/')))
        path.truncate(dot);
    return path.split(QLatin1Char('/'));
}

// That module, dotted.
QString moduleOfFile(const QString &file)
{
    return file.isEmpty() ? QString() : modulePathOf(file).join(QLatin1Char('.'));
}

// Whether an import of the module of `file` reads as one: else a box names `shown` (the
// file, or the form whose module it is) and the name on its path that Python does not
// read as a name, and nothing is to be written.
bool importable(const QString &file, const QString &shown)
{
    const PythonName::Fault fault = PythonName::firstFault(modulePathOf(file), PythonName::Module);
    if (!fault)
        return true;
    Utils::information(NBPart::tr("Error"),
                       Utils::richText(NBPart::tr("The module of <b>'%1'</b> cannot be imported: <b>'%2'</b> on its "
                                                  "path is not a Python name: %3."),
                                       shown, fault.name, fault.why));
    return false;
}

// The item dialog of Add main.py, which keeps a typed class that is no Python name
// and says why.
class MainClassDialog : public QInputDialog
{
public:
    using QInputDialog::QInputDialog;

    void accept() override
    {
        const PythonName::Fault fault = PythonName::firstFault({textValue()}, PythonName::Name);
        if (fault) {
            Utils::information(NBPart::tr("Error"), PythonName::refusal(fault));
            return;
        }
        if (PythonCode::mainClassHidesUsedName(textValue())) {
            Utils::information(NBPart::tr("Error"), PythonName::hidingRefusal(textValue()));
            return;
        }
        QInputDialog::accept();
    }
};

// The box of a generator that leaves the file at `path` unchanged for `coding`, the
// coding Python reads it in: its bytes are not text the generators read in that coding
// as Python does, or (`adding`) the text to add has characters the coding cannot hold.
void refuseCoding(const QString &path, const PythonCoding &coding, bool adding)
{
    QString why;
    switch (coding.kind()) {
    case PythonCoding::Unknown:
        why = NBPart::tr("its coding line declares <b>'%2'</b>, in which Python does not read it.");
        break;
    case PythonCoding::Utf8:
    case PythonCoding::SingleByte:
    case PythonCoding::Converted:
        if (adding) {
            why = NBPart::tr("its coding line declares <b>'%2'</b>, which cannot hold every character of the text "
                             "to add.");
        } else if (coding.kind() == PythonCoding::Converted) {
            why = NBPart::tr("its bytes are not text that the code generators read in <b>'%2'</b> as Python does.");
        } else {
            why = NBPart::tr("its bytes are not text in <b>'%2'</b>, the coding Python reads it in.");
        }
        break;
    case PythonCoding::AsciiOnly:
        why = adding ? NBPart::tr("its coding line declares <b>'%2'</b>, in which the code generators write only "
                                  "ASCII text.")
                     : NBPart::tr("its coding line declares <b>'%2'</b>, in which the code generators read only "
                                  "ASCII text.");
        break;
    default:
        why = NBPart::tr("its coding line declares <b>'%2'</b>, which the code generators cannot read or write.");
        break;
    }
    Utils::information(NBPart::tr("Error"),
                       Utils::richText(NBPart::tr("<b>'%1'</b> is left unchanged: ") + why, path, coding.name()));
}

// The text of the user's file at `path` as UTF-8, which the generators work on, and the
// version of the file it is; false after a box when it could not be read whole (a read
// cut short, or of a file that kept changing meanwhile, is never written back as the
// whole file), or Python would not read it as text.
bool readUserText(const QString &path, QByteArray *text, FileVersion *version)
{
    WholeFileRead read;
    if (!readWholeFile(path, &read)) {
        reportUnreadableFile(path, read.error);
        return false;
    }
    *version = read.version;
    if (PythonCoding::fileAsUtf8(read.bytes, text))
        return true;
    refuseCoding(path, PythonCoding::ofFile(read.bytes), false);
    return false;
}

// The user's text `old` with generated `text` after it, in its line ends, and the
// decorator's import where the file's imports are when stubs need it.
QByteArray appended(const QByteArray &old, const QString &text)
{
    const QByteArray added = text.toUtf8();
    const QByteArray contents = old + PythonCode::withLineEndsOf(old, added);
    return added.contains("@pyqtSlot") ? PythonCode::withSlotImport(contents) : contents;
}

// The file of the first of `classes` named `className`, or an empty text.
QString fileOfClass(const QList<ProjectClasses::Definition> &classes, const QString &className)
{
    for (const ProjectClasses::Definition &definition : classes) {
        if (definition.node->name == className)
            return definition.file;
    }
    return QString();
}
// Removes the folders that madeFolders() (below) made from `first` on to `path`, where
// nothing was written: only empty ones go.
void removeFolders(const QString &path, const QString &first)
{
    if (first.isEmpty())
        return;
    for (QString folder = path; folder.size() >= first.size(); folder = QFileInfo(folder).path())
        PathGate::removeFolder(folder);
}

// Makes the folder `path` with those missing on its way: the first folder it made,
// empty when none was missing; null, after a box, when one cannot be made (a file
// stands in the way).
QString madeFolders(const QString &path)
{
    QString first = QStringLiteral("");
    for (QString up = path; !QFileInfo(up).isDir() && QFileInfo(up).path() != up; up = QFileInfo(up).path())
        first = up;
    if (!first.isEmpty() && !Utils::mkdirPath(path)) {
        removeFolders(path, first);
        Utils::information(NBPart::tr("Error"),
                           Utils::richText(NBPart::tr("Can't&nbsp;create&nbsp;directory&nbsp;<b>'%1'</b>."), path));
        return QString();
    }
    return first;
}

} // namespace

QString NBPart::indentString(int n)
{
    Editors *editors = Editors::self();
    const QString unit = editors && editors->replaceTabs() ? QString(editors->tabWidth(), QLatin1Char(' '))
                                                           : QStringLiteral("\t");
    return n > 0 ? unit.repeated(n) : QString();
}

QString NBPart::methodStub(const QString &className, const QString &method, const QStringList &slotArguments)
{
    return PythonCode::methodStub(indentString(1), className, method, slotArguments);
}

QDomNode folderElementOf(const QDomNode &node)
{
    Project *project = Project::self();
    QDomNode folder = node;
    while (!folder.isNull() && folder != project->projectNode()
           && folder.toElement().tagName() != QLatin1String("folder"))
        folder = folder.parentNode();
    return folder.isNull() ? project->projectNode() : folder;
}

QDomNode formElementAgain(const QString &projectFile, const QString &formPath)
{
    Project *project = Project::self();
    if (!project || !project->isOpen() || project->projectFile() != projectFile)
        return QDomNode();
    return project->nodeForPath(formPath);
}

void addBelowForm(const QString &file, const QDomNode &formNode)
{
    Project *project = Project::self();
    if (!project || formNode.isNull())
        return;
    // A file the project holds elsewhere (a start script that pyuic was allowed to
    // write over) keeps its one element where the user put it.
    const QDomNode held = project->nodeForFile(file);
    if (!held.isNull() && held.parentNode() != formNode)
        return;
    // The file lies in the form's folder on disk; its element goes below the form's.
    const QString formPath = project->pathOfNode(formNode);
    project->addFiles({file}, project->pathOfNode(formNode.parentNode()), formNode);
    QDomElement element = project->nodeForPath(formPath + QLatin1Char('/') + QFileInfo(file).fileName()).toElement();
    if (!element.isNull())
        element.setAttribute(QStringLiteral("url"), file.mid(project->projectDir().size()));
}

QStringList NBPart::projectClassNames() const
{
    QStringList names;
    const QList<ProjectClasses::Definition> classes = ProjectClasses(pythonFiles()).classes();
    for (const ProjectClasses::Definition &definition : classes)
        names.append(definition.node->name);
    return names;
}

QStringList NBPart::projectFormList() const
{
    QStringList entries;
    const QList<ProjectClasses::Definition> classes = ProjectClasses(pythonFiles()).classes();
    for (const ProjectClasses::Definition &definition : classes)
        entries.append(definition.node->name + QLatin1Char(';') + definition.file);
    return entries;
}

bool NBPart::writeGenerated(const QString &path, const QByteArray &text, const FileVersion &read)
{
    // Every write of Python text: in the coding the file declares, or none.
    QByteArray bytes;
    if (!PythonCoding::utf8AsFile(text, &bytes)) {
        refuseCoding(path, PythonCoding::ofFile(text), true);
        return false;
    }
    const FileWriteResult written = read.isNull() ? writeNewFile(path, bytes) : writeFileBytes(path, bytes, read);
    if (!written.ok()) {
        Utils::information(tr("Error"),
                           Utils::richText(tr("Can't&nbsp;open&nbsp;file:&nbsp;<b>'%1'</b>&nbsp;for&nbsp;writing."), path)
                               + FileWriteResult::richText(written.message()));
        return false;
    }
    reloadEditorOf(path);
    return true;
}

NBPart::Merge NBPart::mergeStubs(const QString &path, QByteArray old, const FileVersion &read,
                                 const QString &className, const QStringList &methods,
                                 const QHash<QString, QStringList> &decorators, const FormClass *form)
{
    // The classes are found in the bytes the stubs go into: a second read could find
    // the file changed meanwhile, the class on another line.
    PythonParser::Outline existing =
        PythonParser::self()->parseShared(PythonParser::editorText(QString::fromUtf8(old)), path);
    // The last definition of the name is the one Python binds it to.
    const auto definitionIn = [&className](const PythonParser::Outline &outline) {
        const Node *found = nullptr;
        for (const Node *top = outline.data(); top; top = top->next) {
            if (top->name == className)
                found = top;
        }
        return found;
    };
    const Node *node = definitionIn(existing);
    if (!node)
        return Merge::NoClass;
    // The base and imports are changed in the bytes read, and the stubs go into those.
    SubclassBase::Change change;
    bool rebase = false;
    if (form && node->kind == Node::Class) {
        change = SubclassBase::rebased(old, node->line, form->module.toUtf8(), form->superClass.toUtf8(),
                                       form->defined);
        if (!change.lines.isEmpty() && (rebase = askToRebase(path, className, *form, change))) {
            old = change.text;
            existing = PythonParser::self()->parseShared(PythonParser::editorText(QString::fromUtf8(old)), path);
            node = definitionIn(existing);
            if (!node)
                return Merge::Failed;
        }
    }
    // Lines kept are said once the file is as it stays, by the class's line then: the
    // decorator's import may yet go in above it.
    const auto sayKept = [&](int line) {
        if (!change.lines.isEmpty() && !rebase)
            sayRebased(path, className, *form, change, false, line);
    };
    // Stubs go only into a class body; a function of that name is left alone.
    if (node->kind != Node::Class) {
        Utils::information(tr("Error"),
                           Utils::richText(tr("Can't&nbsp;find&nbsp;class&nbsp;<b>'%1'</b>&nbsp;in&nbsp;file:&nbsp;"
                                              "<b>'%2'</b>.&nbsp;The&nbsp;file&nbsp;is&nbsp;left&nbsp;unchanged."),
                                           className, path));
        return Merge::Failed;
    }
    QStringList missing;
    for (const QString &method : methods) {
        bool defined = false;
        for (const Node *child = node->firstChild; child && !defined; child = child->next)
            defined = child->name + QStringLiteral("()") == method;
        if (!defined)
            missing.append(method);
    }
    // A run that adds no stub leaves the file as it is, byte for byte, but for the
    // lines the user had changed.
    const int classLine = node->line;
    if (missing.isEmpty() && !rebase) {
        sayKept(classLine);
        return Merge::Merged;
    }
    if (missing.isEmpty()) {
        if (!writeGenerated(path, old, read))
            return Merge::Failed;
        sayRebased(path, className, *form, change, true, classLine);
        return Merge::Merged;
    }
    const QString added = stubs(className, missing, decoratorsFor(old, decorators, node->line));
    const QByteArray indented =
        PythonCode::indentedAsClassBody(old, classLine, added.toUtf8(), indentString(1).toUtf8());
    QByteArray changed = PythonCode::insertAtEndOfClass(old, classLine, indented);
    if (changed.isNull()) {
        sayKept(classLine);
        // Plain blanks, so that the box can break the sentence into lines.
        Utils::information(tr("Error"),
                           Utils::richText(tr("Can't add methods to class <b>'%1'</b> in file <b>'%2'</b>: its body "
                                              "stands on its class line. Put the body on a line of its own below it. "
                                              "The file is left unchanged."),
                                           className, path));
        return Merge::Failed;
    }
    // The decorator's import, when it goes in, is a line above the class.
    int lineNow = classLine;
    if (added.contains(QLatin1String("@pyqtSlot"))) {
        const qsizetype size = changed.size();
        changed = PythonCode::withSlotImport(changed, classLine);
        lineNow += changed.size() != size;
    }
    if (!writeGenerated(path, changed, read)) {
        sayKept(classLine);
        return Merge::Failed;
    }
    if (rebase)
        sayRebased(path, className, *form, change, true, lineNow);
    sayKept(lineNow);
    return Merge::Merged;
}

void NBPart::openUiSubClass()
{
    Project *project = Project::self();
    if (!project || !project->isOpen())
        return;
    const QString form = project->currentUrl();
    if (form.isEmpty())
        return;
    const QString projectFile = project->projectFile();
    const QString formPath = project->pathOfNode(project->currentNode());
    const QString base = form.endsWith(QLatin1String(".ui")) ? form.chopped(3) : form;
    const QString module = base + QStringLiteral(".py");
    const QString folder = base.left(base.lastIndexOf(QLatin1Char('/')) + 1);
    QString proposed = QFileInfo(base + QStringLiteral("impl.py")).fileName();

    // The subclass imports the form's module through the form's folders.
    if (!importable(module, form))
        return;
    // A module of the user's own that they keep leaves nothing to inherit from.
    if (!runPyuic(form, formPath))
        return;
    if (!isPyuicFinished()) {
        // pyuic is ended at its time limit, which ends the wait; the second after it is
        // for its end to be seen.
        LocalWait wait(pyuicTimeLimit() + 1000);
        QProcess *pyuic = d->pyuic;
        wait.endOn(pyuic, &QProcess::finished);
        wait.endOn(pyuic, &QObject::destroyed);
        // A converter that failed to start is finished too.
        wait.endOn(pyuic, &QProcess::errorOccurred, [this] { return isPyuicFinished(); });
        wait.exec();
    }
    // The window stayed live meanwhile: the form may be gone.
    if (formElementAgain(projectFile, formPath).isNull())
        return;

    auto *dialog = new SubClassingDialog(ShellInterface::self()->widget());
    dialog->setClassFile(module);
    const PythonParser::Outline outline = PythonParser::self()->parseFileShared(module);
    if (outline) {
        for (const Node *node = outline.data(); node; node = node->next) {
            if (node->kind == Node::Class)
                dialog->comboSuperClass->addItem(QIcon(*Utils::icon(QStringLiteral("16x16_contentsClassCustom"))),
                                                 node->name);
        }
        dialog->comboSuperClass->setEditable(false);
        dialog->lineClass->setText(dialog->comboSuperClass->currentText() + QStringLiteral("Impl"));
        dialog->buttonOk->setEnabled(true);
        // The file made while the top widget had another name imports that name: the
        // class goes to a file named like it.
        if (importsGoneName(folder + proposed, moduleOfFile(module), outline.data()))
            proposed = dialog->lineClass->text().toLower() + QStringLiteral(".py");
        dialog->comboFileName->setEditText(proposed);
        dialog->createContents();
        if (QTreeWidgetItem *top = dialog->listViewFunctions->topLevelItem(0)) {
            for (int i = 0; i < top->childCount(); ++i) {
                QTreeWidgetItem *row = top->child(i);
                const QString text = row->text(0);
                if (row->text(1) == QLatin1String("1") && text != QLatin1String("languageChange()")
                    && text != QLatin1String("__tr()"))
                    row->setCheckState(0, Qt::Checked);
            }
        }
    } else {
        dialog->comboSuperClass->setEditable(true);
    }
    if (dialog->exec() != QDialog::Accepted) {
        delete dialog;
        return;
    }
    const QString target = folder + dialog->comboFileName->currentText();
    const QString className = dialog->lineClass->text();
    const QString superClass = dialog->comboSuperClass->currentText();
    const QStringList methods = dialog->checkedMethods();
    const PythonCode::Decorators decorators = dialog->decorators();
    delete dialog;
    const QDomNode formNode = formElementAgain(projectFile, formPath);
    if (formNode.isNull() || !saveEditorOf(target, tr("Inherit writes into it")))
        return;

    // The file is read once: the stubs, the class appended and its import come from
    // what the write replaces.
    const bool exists = QFileInfo::exists(target);
    const QString superModule = moduleOfFile(module);
    QByteArray old;
    FileVersion version;
    if (exists) {
        if (!readUserText(target, &old, &version))
            return;
        const FormClass formClass = formClassOf(module, superModule, superClass);
        const Merge merge = mergeStubs(target, old, version, className, methods, decorators, &formClass);
        if (merge == Merge::Merged)
            addBelowForm(target, formNode);
        if (merge != Merge::NoClass)
            return;
    }
    // A file importing the super class already is not given the import again.
    const bool imported = exists && PythonImports::givesName(old, superModule.toUtf8(), superClass.toUtf8());
    const QString text = PythonCode::subclassText(indentString(1), !exists, className, superClass,
                                                  imported ? QString() : superModule, plainNames(methods),
                                                  forStarImports(decorators));
    if (writeGenerated(target, exists ? appended(old, text) : text.toUtf8(), version))
        addBelowForm(target, formNode);
}

void NBPart::addClass()
{
    Project *project = Project::self();
    if (!project || !project->isOpen())
        return;
    auto *dialog = new SubClassingDialog(ShellInterface::self()->widget());
    const PyQtLib *lib = PyQtLib::self();
    const QStringList all = lib->classes();
    QStringList widgets = lib->widgetClasses();
    const QStringList objects = lib->objectClasses();
    QStringList plain;
    QStringList objectOnly;
    for (const QString &name : all) {
        if (!widgets.contains(name) && !objects.contains(name))
            plain.append(name);
    }
    for (const QString &name : objects) {
        if (!widgets.contains(name))
            objectOnly.append(name);
    }
    // The project's classes are read once: for the super class box, the dialog's walk
    // and the super class's module.
    const ProjectClasses classes(pythonFiles());
    dialog->setProjectClasses(classes);
    const QList<ProjectClasses::Definition> projectClasses = classes.classes();
    QStringList projectNames;
    for (const ProjectClasses::Definition &definition : projectClasses)
        projectNames.append(definition.node->name);
    for (QStringList *list : {&projectNames, &widgets, &objectOnly, &plain})
        std::sort(list->begin(), list->end());

    // The class goes into the folder the current element stands for: a file's (a
    // form's, a module's) is the folder holding it; with no current item, the project's.
    const QString element = project->pathOfNode(folderElementOf(project->currentNode()));
    QString prefix = project->projectDir() + element;
    if (!prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    dialog->comboFileName->addItem(QString());
    const QStringList files = project->files(element);
    for (const QString &file : files) {
        if (file.startsWith(prefix) && file.endsWith(QLatin1String(".py")))
            dialog->comboFileName->addItem(file.mid(prefix.size()));
    }
    dialog->comboFileName->setCurrentIndex(0);

    const struct
    {
        const QStringList &names;
        const char *picture;
    } sections[] = {{projectNames, "16x16_contentsClassCustom"},
                    {widgets, "16x16_contentsClassQWidget"},
                    {objectOnly, "16x16_contentsClassQObject"},
                    {plain, "16x16_contentsClass"}};
    for (const auto &section : sections) {
        const QIcon icon(*Utils::icon(QString::fromLatin1(section.picture)));
        for (const QString &name : section.names)
            dialog->comboSuperClass->addItem(icon, name);
    }
    if (projectNames.isEmpty())
        dialog->comboSuperClass->setCurrentIndex(dialog->comboSuperClass->findText(QStringLiteral("QWidget")));
    else
        dialog->comboSuperClass->setCurrentIndex(0);
    dialog->createContents();

    if (dialog->exec() != QDialog::Accepted) {
        delete dialog;
        return;
    }
    const QString className = dialog->lineClass->text();
    const QString name = dialog->comboFileName->currentText();
    const QString superClass = dialog->comboSuperClass->currentText();
    const QStringList methods = dialog->checkedMethods();
    const PythonCode::Decorators decorators = dialog->decorators();
    delete dialog;

    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const QString dest = slash < 0 ? element : QDir::cleanPath(element + QLatin1Char('/') + name.left(slash));
    const QString target = QDir::cleanPath(project->projectDir() + QLatin1Char('/') + dest) + QLatin1Char('/')
        + name.mid(slash + 1);
    // A project class as base is imported from the file that defines it, unless that is
    // the file the new class goes to or the file imports it already.
    const QString superFile = fileOfClass(projectClasses, superClass);
    QString superModule = superFile.isEmpty() || QFileInfo(superFile) == QFileInfo(target)
        ? QString()
        : moduleOfFile(superFile);
    if ((!superModule.isEmpty() && !importable(superFile, superFile))
        || !saveEditorOf(target, tr("Add Class writes into it")))
        return;
    // The file is read once: the stubs, the import and the decorators come from what
    // the write replaces.
    const bool exists = QFileInfo::exists(target);
    QByteArray old;
    FileVersion version;
    // A class the file holds already gets only the stubs it lacks: a second class of
    // its name would hide the first, and the user's code in it.
    if (exists) {
        if (!readUserText(target, &old, &version))
            return;
        const Merge merge = mergeStubs(target, old, version, className, methods, decorators);
        if (merge == Merge::Merged)
            project->addFiles({target}, dest, QDomNode());
        if (merge != Merge::NoClass)
            return;
    }
    if (exists && PythonImports::givesName(old, superModule.toUtf8(), superClass.toUtf8()))
        superModule.clear();
    // A new file star-imports the PyQt6 modules.
    const QString text = PythonCode::addedClassText(indentString(1), !exists, className, superClass, superModule,
                                                    plainNames(methods),
                                                    exists ? decoratorsFor(old, decorators) : forStarImports(decorators));
    // The project lists the file once it is written; folders made for a file that could
    // not be written go again.
    const QString folder = QFileInfo(target).absolutePath();
    const QString made = madeFolders(folder);
    if (made.isNull())
        return;
    if (!writeGenerated(target, exists ? appended(old, text) : text.toUtf8(), version)) {
        removeFolders(folder, made);
        return;
    }
    project->addFiles({target}, dest, QDomNode());
}

void NBPart::addMainpy()
{
    Project *project = Project::self();
    if (!project || !project->isOpen())
        return;
    // Only a widget can be shown: the list leaves out the forms' Ui_ classes and
    // other plain objects, and offers the class holding the user's code first.
    const ProjectClasses classes(pythonFiles());
    const QList<ProjectClasses::Definition> shown = classes.widgets(PyQtLib::self()->widgetClasses());
    QStringList names;
    for (const ProjectClasses::Definition &definition : shown)
        names.append(definition.node->name);
    const ProjectClasses::Definition preselected = classes.mainClass(shown);
    MainClassDialog ask(ShellInterface::self()->widget());
    ask.setObjectName(QStringLiteral("NBPart::addMainpy"));
    ask.setWindowTitle(tr("Add main.py"));
    ask.setLabelText(tr("Select Main Form:"));
    ask.setComboBoxItems(names);
    ask.setComboBoxEditable(true);
    ask.setTextValue(preselected.node ? preselected.node->name : QString());
    if (ask.exec() != QDialog::Accepted)
        return;
    const QString chosen = ask.textValue();
    const ProjectClasses::Definition found = classes.find(chosen, preselected.file);
    QString file = found.node && found.node->kind == Node::Class ? found.file : QString();
    if (file.isEmpty() && !shown.isEmpty())
        file = shown.first().file;
    if (!file.isEmpty() && !importable(file, file))
        return;
    const QString module = moduleOfFile(file);

    const QString target = project->projectDir() + QStringLiteral("/main.py");
    // A class or form module named "main" at the top is the script's own place: the
    // script would replace it and then import itself.
    const QString formModule = project->projectDir() + QStringLiteral("/main.ui");
    if ((!file.isEmpty() && QFileInfo(file) == QFileInfo(target)) || project->files().contains(formModule)) {
        // Plain blanks, so that the box can break the sentence into lines.
        Utils::critical(tr("Error"), Utils::richText(tr("<b>'%1'</b> is the module of your main form: a start "
                                                        "script there would replace it. Rename the form or move "
                                                        "it into a folder."),
                                                     target));
        return;
    }
    // An existing start script is the user's work: it is replaced only when they say so,
    // and only as it was when they did; where none was, none is replaced.
    if (!saveEditorOf(target, tr("Add main.py writes over it")))
        return;
    const FileVersion asked = FileVersion::ofPath(PathGate::nameOf(target));
    if (!asked.isNull() && !askRewrite(tr("File: %1\nalready exist.").arg(target)))
        return;
    if (writeGenerated(target, PythonCode::mainScript(chosen, module).toUtf8(), asked))
        project->addFiles({target}, project->pathOfNode(project->projectNode()), QDomNode());
}

} // namespace ravo
