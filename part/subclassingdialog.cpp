/*
 * Runs a dialog where the user names a new class and its file and picks a super class, while a
 * tree lists that class and its bases, project classes first, then classes of the PyQtLib
 * catalogue, each with its overridable methods as checkable rows. walk builds the tree recursively
 * and meanwhile notes project classes in a SlotDecorators and collects argumentless catalogue
 * slots, so that decorators() can later give each checked slot its @pyqtSlot arguments. Project
 * classes are read lazily from the open project's files plus the class file; setting either the
 * class file or the classes drops the noted decorators until the next walk. accept checks the
 * names before closing.
 */
#include "part/subclassingdialog.h"

#include "base/utils.h"
#include "part/pythonname.h"
#include "project/project.h"
#include "pymodel/node.h"
#include "pymodel/pyqtlib.h"

#include <QCompleter>
#include <QHeaderView>
#include <QSet>

namespace {
// Shared by every instance for the life of the process.
QString rememberedClass;
// Set by the first generateFileName of the process; after that rememberedClass holds the previous
// class name, even across dialog instances.
bool classRemembered = false;

const QString classPicture = QStringLiteral("16x16_contentsClass");
const QString customPicture = QStringLiteral("16x16_contentsClassCustom");

// Rows sort by their hidden key, then by name.
class FunctionItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    // Keys are "0" for the top row, "1" for a method and "2" for a base class, so under each class
    // its methods come before its base, each group ordered by name.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int byKey = QString::compare(text(1), other.text(1));
        if (byKey != 0)
            return byKey < 0;
        return QString::compare(text(0), other.text(0)) < 0;
    }
};

// Only method rows, with key "1", carry a check box.
bool isMethodRow(const QTreeWidgetItem *row)
{
    return row->text(1) == QLatin1String("1");
}
} // namespace

SubClassingDialog::SubClassingDialog(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("SubClassingDialog"));
    setModal(modal);
    // The generated widgets must exist before their texts are set and they are wired.
    setupUi(this);
    languageChange();
    // Keeps the default size unless the layout needs more.
    resize(QSize(537, 483).expandedTo(minimumSizeHint()));
    comboSuperClass->completer()->setCompletionMode(QCompleter::InlineCompletion);
    comboFileName->completer()->setCompletionMode(QCompleter::InlineCompletion);
    connect(buttonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lineClass, &QLineEdit::textChanged, this, &SubClassingDialog::acceptOk);
    // Both react to the class name: OK's enabled state and the suggested file name.
    connect(lineClass, &QLineEdit::textChanged, this, &SubClassingDialog::generateFileName);
    // The file box's text counts for OK as well, typed or picked.
    connect(comboFileName, &QComboBox::editTextChanged, this, &SubClassingDialog::acceptOk);
    // Picking a super class rebuilds the whole tree.
    connect(comboSuperClass, &QComboBox::activated, this, qOverload<>(&SubClassingDialog::createContents));
    init();
}

SubClassingDialog::~SubClassingDialog() = default;

void SubClassingDialog::init()
{
    listViewFunctions->header()->hide();
    listViewFunctions->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    listViewFunctions->setColumnWidth(1, 0);
    // Column 1 holds the hidden sort key; sorting on it, with FunctionItem breaking ties by name,
    // orders each level.
    listViewFunctions->setColumnHidden(1, true);
    listViewFunctions->setSortingEnabled(true);
    listViewFunctions->sortByColumn(1, Qt::AscendingOrder);
}

QTreeWidgetItem *SubClassingDialog::addRow(QTreeWidgetItem *row, const QString &name, const char *key,
                                           const QString &picture)
{
    // A null row makes a top-level row.
    auto *item = row ? new FunctionItem(row, {name, QString::fromLatin1(key)})
                     : new FunctionItem(listViewFunctions, {name, QString::fromLatin1(key)});
    if (!picture.isEmpty())
        item->setIcon(0, QIcon(*Utils::icon(picture)));
    return item;
}

void SubClassingDialog::createContents()
{
    // walk only adds, so everything the previous walk collected is cleared first: the rows, the
    // argumentless slots and the noted classes.
    listViewFunctions->clear();
    m_argumentlessSlots.clear();
    m_slotDecorators.clear();
    const QString name = comboSuperClass->currentText();
    QTreeWidgetItem *top = addRow(nullptr, name, "0", customPicture);
    // The walk starts at the class file, so a super class defined there wins over one of the same
    // name elsewhere.
    walk(top, name, projectClasses(), m_classFile);
    top->setExpanded(true);
}

void SubClassingDialog::setClassFile(const QString &file)
{
    m_classFile = file;
    // The classes noted live in the classes read.
    m_slotDecorators.clear();
    // Dropping the classes makes projectClasses read them again, now including the new file.
    m_classes.reset();
}

PythonCode::Decorators SubClassingDialog::decorators() const
{
    PythonCode::Decorators decorators;
    const QStringList methods = checkedMethods();
    // Taken by value because "()" is chopped from each row text to get the method name.
    for (QString method : methods) {
        method.chop(2); // "()"
        // Slots connected by name take their arguments from the noted classes; other argumentless
        // catalogue slots get a single empty text, meaning @pyqtSlot(); any other method gets no
        // entry.
        if (PythonCode::isAutoConnectedSlot(method))
            decorators.insert(method, m_slotDecorators.argumentsOf(method));
        else if (m_argumentlessSlots.contains(method))
            decorators.insert(method, {QString()});
    }
    return decorators;
}

void SubClassingDialog::setProjectClasses(const ravo::ProjectClasses &classes)
{
    m_slotDecorators.clear();
    // Classes given this way are kept until setClassFile resets them.
    m_classes = classes;
}

const ravo::ProjectClasses &SubClassingDialog::projectClasses()
{
    // Built on first use from the open project's files, or from none when no project is open, plus
    // the class file when the project lacks it.
    if (!m_classes) {
        ravo::Project *project = ravo::Project::self();
        QStringList files = project && project->isOpen() ? project->files() : QStringList();
        if (!m_classFile.isEmpty() && !files.contains(m_classFile))
            files.append(m_classFile);
        m_classes.emplace(files);
    }
    return *m_classes;
}

bool SubClassingDialog::onPath(const QTreeWidgetItem *row, const QString &name)
{
    // Checks `row` and each parent up to the top, so a base already on the path is not expanded
    // again, which stops classes that derive from each other from recursing forever.
    for (; row; row = row->parent()) {
        if (row->text(0) == name)
            return true;
    }
    return false;
}

void SubClassingDialog::createContents(QTreeWidgetItem *row, const QString &className)
{
    // No file is given, so the first Python file defining the name is used.
    walk(row, className, projectClasses(), QString());
}

void SubClassingDialog::walk(QTreeWidgetItem *row, const QString &className, const ravo::ProjectClasses &classes,
                             const QString &file)
{
    // Per call, so a method is listed once under each class but may appear again under a base.
    QSet<QString> added;
    auto addMethod = [&](const QString &method) {
        const QString text = method + QStringLiteral("()");
        if (added.contains(text))
            return;
        added.insert(text);
        QTreeWidgetItem *item = addRow(row, text, "1", QString());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    };

    // Project classes first: the one of `file`, else the first Python file defining the
    // name at its top level. Its bases are looked for in its own file first.
    const ravo::ProjectClasses::Definition found = classes.find(className, file);
    if (const ravo::Node *node = found.node) {
        // Noted in walk order, super class first and then down its bases, the order SlotDecorators
        // relies on.
        m_slotDecorators.addClass(found);
        const QString base = node->attribute(QStringLiteral("parent"));
        // The "parent" attribute names the base, which is looked for in this class's file first.
        if (!base.isEmpty() && !onPath(row, base))
            walk(addRow(row, base, "2", customPicture), base, classes, found.file);
        for (const ravo::Node *child = node->firstChild; child; child = child->next) {
            if (child->name != QLatin1String("__init__"))
                addMethod(child->name);
        }
        return;
    }

    const ravo::PyQtLib *lib = ravo::PyQtLib::self();
    const QStringList catalogue = lib->classes();
    // Modules of PyQt6 name their bases with the module: "QtWidgets.QDialog".
    if (!catalogue.contains(className) && className.startsWith(QLatin1String("Qt"))
        && className.count(QLatin1Char('.')) == 1 && catalogue.contains(className.section(QLatin1Char('.'), 1))) {
        walk(row, className.section(QLatin1Char('.'), 1), classes, QString());
        return;
    }
    if (!catalogue.contains(className)) {
        // A class known to neither source gets the plain icon and no methods or bases.
        row->setIcon(0, QIcon(*Utils::icon(classPicture)));
        return;
    }
    // The class itself is appended, so QWidget and QObject get their own icons too.
    const QStringList ancestry = lib->bases(className) << className;
    if (ancestry.contains(QLatin1String("QWidget")))
        row->setIcon(0, QIcon(*Utils::icon(QStringLiteral("16x16_contentsClassQWidget"))));
    else if (ancestry.contains(QLatin1String("QObject")))
        row->setIcon(0, QIcon(*Utils::icon(QStringLiteral("16x16_contentsClassQObject"))));
    else
        row->setIcon(0, QIcon(*Utils::icon(classPicture)));
    const QStringList methods = lib->virtualMethods(className);
    for (const QString &method : methods)
        addMethod(method);
    const QStringList plainSlots = lib->argumentlessSlots(className);
    for (const QString &slot : plainSlots) {
        // Collected across every catalogue class of the walk, without duplicates.
        if (!m_argumentlessSlots.contains(slot))
            m_argumentlessSlots.append(slot);
    }
    const QString base = lib->baseClass(className);
    if (!base.isEmpty() && !onPath(row, base))
        walk(addRow(row, base, "2", QString()), base, classes, QString());
}

QStringList SubClassingDialog::checkedMethods(QTreeWidgetItem *row) const
{
    QStringList methods;
    // A null row stands for the whole tree, starting from its top-level rows.
    const int count = row ? row->childCount() : listViewFunctions->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *child = row ? row->child(i) : listViewFunctions->topLevelItem(i);
        if (isMethodRow(child)) {
            if (child->checkState(0) == Qt::Checked)
                methods.append(child->text(0));
        } else if (child->childCount() > 0) {
            methods += checkedMethods(child);
        }
    }
    return methods;
}

void SubClassingDialog::accept()
{
    PythonName::Fault fault = PythonName::firstFault({lineClass->text()}, PythonName::Name);
    const QString superClass = comboSuperClass->currentText();
    // A base may be reached through its module ("QtWidgets.QDialog"), but not when it
    // is imported by its name from the class file (Inherit's form module).
    if (!fault && !superClass.isEmpty()) {
        // Without a class file, "QtWidgets.QDialog" is checked part by part; with one, the whole
        // text must be a single name, so a dotted super class is refused.
        const QStringList names = m_classFile.isEmpty() ? superClass.split(QLatin1Char('.')) : QStringList{superClass};
        fault = PythonName::firstFault(names, PythonName::Name);
    }
    if (!fault) {
        // The file name becomes a module path, and each of its parts must be a valid module name.
        fault = PythonName::firstFault(PythonName::modulePath(comboFileName->currentText(), QStringLiteral(".py")),
                                       PythonName::Module);
    }
    // Any refusal shows a message and leaves the dialog open.
    if (fault) {
        Utils::information(tr("Error"), PythonName::refusal(fault));
        return;
    }
    // A class name that would hide a name the code uses is refused as well.
    if (PythonCode::classHidesUsedName(lineClass->text(), superClass)) {
        Utils::information(tr("Error"), PythonName::hidingRefusal(lineClass->text()));
        return;
    }
    QDialog::accept();
}

void SubClassingDialog::acceptOk()
{
    // OK needs both a class name and a file name.
    buttonOk->setEnabled(!lineClass->text().isEmpty() && !comboFileName->currentText().isEmpty());
}

void SubClassingDialog::generateFileName()
{
    const QString name = lineClass->text();
    // The first call remembers the new name, so a file box already holding it still counts as
    // generated.
    if (!classRemembered) {
        rememberedClass = name;
        classRemembered = true;
    }
    const QString file = comboFileName->currentText();
    // The file follows the class only while it still holds the generated name or is empty:
    // "dlg.py" for class "Dlg" becomes "dlgx.py" when the class becomes "Dlgx", while a typed
    // "main.py" stays.
    if (file == rememberedClass.toLower() + QStringLiteral(".py") || file.isEmpty() || name.isEmpty())
        comboFileName->setEditText(name.toLower() + QStringLiteral(".py"));
    rememberedClass = name;
}

void SubClassingDialog::languageChange()
{
    retranslateUi(this);
}
