#include "editors/searchinfiles.h"

#include "editors/linematcher.h"
#include "editors/namefilter.h"
#include "editors/searchinfilesentries.h"
#include "editors/textblockreader.h"
#include "base/settings.h"
#include "base/utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QSet>

#include <algorithm>

using ravo::Settings;

namespace {
const QString dirsKey = QStringLiteral("/SearchInFiles/Dirs");
const QString lastDirKey = QStringLiteral("/SearchInFiles/Last Dir");
const QString patternsKey = QStringLiteral("/SearchInFiles/Patterns");
const QString lastPatternKey = QStringLiteral("/SearchInFiles/Last Pattern");
const QString searchStringsKey = QStringLiteral("/SearchInFiles/SearchStrings");

// How long the search goes on inside one file before the IDE handles its events.
const qint64 eventInterval = 50; // ms

// `current` first, then the combo box's items in order, each once.
QStringList history(const QString &current, const QComboBox *combo)
{
    QStringList list{current};
    for (int i = 0; i < combo->count(); ++i) {
        const QString item = combo->itemText(i);
        if (!list.contains(item))
            list.append(item);
    }
    return list;
}

// Entry names in case-sensitive character order.
QStringList sortedEntries(const QDir &dir, QDir::Filters filters)
{
    QStringList names = dir.entryList(filters, QDir::Unsorted);
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

class SearchInFiles::Private
{
public:
    ravo::LineMatcher matcher;
    ravo::NameFilter nameFilter;
    // The real paths of the folders walked by this search: each is walked once, so
    // that symbolic links cannot lead the walk round in a loop.
    QSet<QString> walkedFolders;
    // A search is on its way out after a stop; a press then starts nothing.
    bool walking = false;
};

SearchInFiles::SearchInFiles(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , d(new Private)
{
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("SearchInFiles"));
    setModal(modal);
    setupUi(this);
    GroupBox1Layout->setAlignment(GroupBox1InnerLayout, Qt::AlignTop);
    buttonDirectory->setIcon(QIcon(*Utils::icon(QStringLiteral("16x16_FolderOpen"))));
    resize(size().expandedTo(minimumSizeHint()));

    connect(checkSearchInProject, &QCheckBox::toggled, comboDirectory, &QWidget::setDisabled);
    connect(checkSearchInProject, &QCheckBox::toggled, buttonDirectory, &QWidget::setDisabled);
    connect(comboSearch, &QComboBox::editTextChanged, this, &SearchInFiles::searchStringChanged);
    connect(buttonCancel, &QPushButton::clicked, this, &SearchInFiles::cancelPressed);
    connect(buttonSearch, &QPushButton::clicked, this, &SearchInFiles::searchPressed);
    connect(buttonDirectory, &QToolButton::clicked, this, &SearchInFiles::selectDirectory);
    init();
}

SearchInFiles::~SearchInFiles()
{
    delete d;
}

void SearchInFiles::init()
{
    searching = false;
    checkSearchInProject->hide();
    comboReplace->hide();
    replaceLabel->hide();
    searchStringChanged();

    comboDirectory->clear();
    comboDirectory->addItems(Settings::readListEntry(dirsKey));
    comboDirectory->setEditText(Settings::readEntry(lastDirKey, QDir::currentPath()));
    comboPattern->clear();
    comboPattern->addItems(Settings::readListEntry(patternsKey));
    comboPattern->setEditText(Settings::readEntry(lastPatternKey));
    comboSearch->clear();
    comboSearch->addItems(Settings::readListEntry(searchStringsKey));
    comboSearch->setInsertPolicy(QComboBox::InsertAtTop);
}

void SearchInFiles::cancelPressed()
{
    stopRequested = true;
    reject();
}

void SearchInFiles::processFile(const QString &path)
{
    QCoreApplication::processEvents();
    if (stopRequested)
        return;
    d->matcher.setText(comboSearch->currentText(),
                       checkCaseSensetive->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive);
    labelProcessing->setText(path);

    ravo::TextBlockReader reader;
    if (!reader.open(path))
        return;

    // A large file does not hold up the IDE: it handles its events every now and then.
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    const auto stopped = [this, &sinceEvents]() {
        if (sinceEvents.elapsed() >= eventInterval) {
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
        return stopRequested;
    };

    bool headerDone = false;
    int lineNumber = 0;
    QString block;
    while (reader.readBlock(&block)) {
        const QStringView text(block);
        qsizetype from = 0;
        while (from < text.size()) {
            d->matcher.setRegularExpression(checkRegExp->isChecked());
            d->matcher.setWholeWord(checkWholeWord->isChecked());
            // Lines in which nothing can match are only counted.
            const qsizetype candidate = d->matcher.nextCandidate(text, from);
            if (candidate < 0) {
                lineNumber += text.sliced(from).count(u'\n');
                break;
            }
            const qsizetype lineStart = candidate == from ? from : text.lastIndexOf(u'\n', candidate - 1) + 1;
            lineNumber += text.sliced(from, lineStart - from).count(u'\n') + 1;
            const qsizetype lineEnd = text.indexOf(u'\n', lineStart);
            const QStringView line = text.sliced(lineStart, lineEnd - lineStart);

            ravo::LineMatcher::Match match;
            for (qsizetype at = 0; d->matcher.next(line, at, &match); at = match.position + match.length) {
                if (!headerDone) {
                    Q_EMIT newEntry(ravo::SearchInFilesEntries::header(path), 1, path);
                    headerDone = true;
                }
                Q_EMIT newEntry(ravo::SearchInFilesEntries::match(lineNumber, line, match.position, match.length),
                                lineNumber, path);
                // A long line with many matches does not hold up a stop.
                if (stopped())
                    return;
                d->matcher.setRegularExpression(checkRegExp->isChecked());
                d->matcher.setWholeWord(checkWholeWord->isChecked());
            }
            from = lineEnd + 1;
            if (stopped())
                return;
        }
        if (stopped())
            return;
    }
}

void SearchInFiles::processDirectory(const QString &path)
{
    const QString realPath = QFileInfo(path).canonicalFilePath();
    if (realPath.isEmpty() || d->walkedFolders.contains(realPath))
        return;
    d->walkedFolders.insert(realPath);

    const QDir dir(path);
    if (!dir.isReadable())
        return;

    const QString pattern = comboPattern->currentText().isEmpty() ? QStringLiteral("*") : comboPattern->currentText();
    if (d->nameFilter.patterns() != pattern)
        d->nameFilter = ravo::NameFilter(pattern);
    // Plain files only: no FIFOs, sockets or devices (QDir::System), no hidden entries.
    const QStringList files = sortedEntries(dir, QDir::Files);
    for (const QString &file : files) {
        if (!d->nameFilter.matches(file))
            continue;
        processFile(dir.filePath(file));
        if (stopRequested)
            return;
    }

    const QStringList folders = sortedEntries(dir, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &folder : folders) {
        processDirectory(dir.filePath(folder));
        if (stopRequested)
            return;
    }
}

void SearchInFiles::searchPressed()
{
    if (searching) {
        stopRequested = true;
        searching = false;
        return;
    }
    if (d->walking)
        return;
    buttonSearch->setText(tr("Stop"));

    const QString folder = comboDirectory->currentText();
    const QString pattern = comboPattern->currentText();
    Settings::writeEntry(lastDirKey, folder);
    Settings::writeEntry(lastPatternKey, pattern);
    Settings::writeEntry(dirsKey, history(folder, comboDirectory));
    Settings::writeEntry(patternsKey, history(pattern, comboPattern));
    Settings::writeEntry(searchStringsKey, history(comboSearch->currentText(), comboSearch));

    // An expression that does not compile would find nothing and say nothing.
    if (checkRegExp->isChecked()) {
        d->matcher.setText(comboSearch->currentText(),
                           checkCaseSensetive->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive);
        d->matcher.setRegularExpression(true);
        const QString error = d->matcher.regularExpressionError();
        if (!error.isEmpty()) {
            buttonSearch->setText(tr("Search"));
            Utils::warning(tr("warning"),
                           tr("The regular expression\n%1\nis not valid: %2.").arg(comboSearch->currentText(), error),
                           QMessageBox::Ok, 0);
            return;
        }
    }

    labelProcessing->setText(QString());
    stopRequested = false;
    searching = true;
    d->walking = true;
    d->walkedFolders.clear();
    // Found files are named by absolute paths, like every path a message shows.
    const QString root = QFileInfo(folder).absoluteFilePath();
    if (QFileInfo(root).isDir())
        processDirectory(root);
    else
        Utils::warning(tr("warning"), tr("The directory \n%1\n dosn't exist.").arg(root), QMessageBox::Ok, 0);
    d->walking = false;
    searching = false;
    buttonSearch->setText(tr("Search"));
    accept();
}

void SearchInFiles::searchStringChanged()
{
    buttonSearch->setEnabled(!comboSearch->currentText().isEmpty());
}

void SearchInFiles::selectDirectory()
{
    const QString folder =
        QFileDialog::getExistingDirectory(this, QString(), comboDirectory->currentText(), QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty())
        comboDirectory->setEditText(folder);
}

void SearchInFiles::languageChange()
{
    retranslateUi(this);
}
