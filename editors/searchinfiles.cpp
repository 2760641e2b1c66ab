#include "editors/searchinfiles.h"

#include "editors/filesearcher.h"
#include "editors/linematcher.h"
#include "editors/searchinfilesentries.h"
#include "editors/searchinfilesjob.h"
#include "base/pathgate.h"
#include "base/settings.h"
#include "base/systemname.h"
#include "base/utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QShortcutEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>

using ravo::Settings;

namespace {
const QString dirsKey = QStringLiteral("/SearchInFiles/Dirs");
const QString lastDirKey = QStringLiteral("/SearchInFiles/Last Dir");
const QString patternsKey = QStringLiteral("/SearchInFiles/Patterns");
const QString lastPatternKey = QStringLiteral("/SearchInFiles/Last Pattern");
const QString searchStringsKey = QStringLiteral("/SearchInFiles/SearchStrings");

// How often the label follows the search.
const qint64 labelInterval = 100; // ms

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

// A button's shortcut clicks it at once: Qt's own press plays a 100 ms animation
// first, which the user waits out before the search starts.
class ClickAtOnce : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Shortcut || static_cast<QShortcutEvent *>(event)->isAmbiguous())
            return false;
        static_cast<QAbstractButton *>(watched)->click();
        return true;
    }
};

} // namespace

class SearchInFiles::Private
{
public:
    explicit Private(SearchInFiles *q)
        : q(q)
    {
    }

    ravo::SearchOptions options() const;
    void showProcessing(const QString &path);
    void count(const ravo::MessageEntries &entries);
    QString summary() const;
    void deliver();
    void stop();

    SearchInFiles *q;
    // The search running and the loop that waits for it; null between searches.
    ravo::SearchInFilesJob *job = nullptr;
    QEventLoop *loop = nullptr;
    QElapsedTimer sinceLabel;
    // A search is on its way out after a stop; a press then starts nothing.
    bool walking = false;
    // What the search handed on so far: each file's entries start with its header.
    qint64 matches = 0;
    qint64 files = 0;
    QString lastFile;
};

void SearchInFiles::Private::count(const ravo::MessageEntries &entries)
{
    for (const ravo::MessageEntry &entry : entries) {
        if (files == 0 || entry.file != lastFile) {
            ++files;
            lastFile = entry.file;
        } else if (!ravo::SearchInFilesEntries::isGaveUp(entry.text, entry.line)) {
            ++matches;
        }
    }
}

// The row after the results: the pane keeps only the last of them, so it says how
// many there were.
QString SearchInFiles::Private::summary() const
{
    const QLocale locale;
    const QString found = (matches == 1 ? tr("1 match") : tr("%1 matches").arg(locale.toString(matches)))
        + (files == 1 ? tr(" in 1 file") : tr(" in %1 files").arg(locale.toString(files)));
    return q->stopRequested ? tr("Search stopped: %1 found so far.").arg(found) : tr("Search done: %1.").arg(found);
}

ravo::SearchOptions SearchInFiles::Private::options() const
{
    ravo::SearchOptions options;
    options.text = q->comboSearch->currentText();
    options.caseSensitivity = q->checkCaseSensetive->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    options.regularExpression = q->checkRegExp->isChecked();
    options.wholeWord = q->checkWholeWord->isChecked();
    return options;
}

// The file being searched, on one line and cut in the middle to the label's width: a
// long path neither widens the dialog nor loses its file name.
void SearchInFiles::Private::showProcessing(const QString &path)
{
    QLabel *label = q->labelProcessing;
    // A framed label keeps half an "x" of room before its text.
    const QFontMetrics metrics = label->fontMetrics();
    const int room = label->contentsRect().width() - 2 * label->margin() - metrics.horizontalAdvance(QLatin1Char('x'));
    label->setText(metrics.elidedText(ravo::ShownName::oneLine(ravo::SystemName::shownPath(path)), Qt::ElideMiddle, room));
}

// Hands the entries due to the pane in one batch; the IDE handles its events (a press
// on Stop among them) before the next.
void SearchInFiles::Private::deliver()
{
    // After a stop nothing more reaches the pane: a stopped job may still hold entries
    // of the files after the one it was in.
    if (!job || q->stopRequested)
        return;
    ravo::MessageEntries entries = job->takeEntries();
    if (!entries.isEmpty()) {
        count(entries);
        Q_EMIT q->newEntries(entries);
        if (q->stopRequested || !job)
            return;
        job->release(std::move(entries));
    }
    // The label shows where the search is, now and then: each new text lays the dialog out.
    if (!sinceLabel.isValid() || sinceLabel.elapsed() >= labelInterval) {
        showProcessing(job->currentFile());
        sinceLabel.start();
    }
    if (job->isFinished())
        loop->quit();
}

void SearchInFiles::Private::stop()
{
    if (job)
        job->stop();
    if (loop)
        loop->quit();
}

SearchInFiles::SearchInFiles(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , d(new Private(this))
{
    setObjectName(name ? QString::fromUtf8(name) : QStringLiteral("SearchInFiles"));
    setModal(modal);
    setupUi(this);
    // The label takes the width the dialog has and shows its text as it is.
    labelProcessing->setTextFormat(Qt::PlainText);
    labelProcessing->setSizePolicy(QSizePolicy::Ignored, labelProcessing->sizePolicy().verticalPolicy());
    GroupBox1Layout->setAlignment(GroupBox1InnerLayout, Qt::AlignTop);
    buttonDirectory->setIcon(QIcon(*Utils::icon(QStringLiteral("16x16_FolderOpen"))));
    resize(size().expandedTo(minimumSizeHint()));

    connect(checkSearchInProject, &QCheckBox::toggled, comboDirectory, &QWidget::setDisabled);
    connect(checkSearchInProject, &QCheckBox::toggled, buttonDirectory, &QWidget::setDisabled);
    connect(comboSearch, &QComboBox::editTextChanged, this, &SearchInFiles::searchStringChanged);
    connect(buttonCancel, &QPushButton::clicked, this, &SearchInFiles::cancelPressed);
    connect(buttonSearch, &QPushButton::clicked, this, &SearchInFiles::searchPressed);
    buttonSearch->installEventFilter(new ClickAtOnce(buttonSearch));
    connect(buttonDirectory, &QToolButton::clicked, this, &SearchInFiles::selectDirectory);
    init();
}

SearchInFiles::~SearchInFiles()
{
    // A dialog deleted during its search (its window closed) ends the search and the
    // loop that waits for it.
    d->stop();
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
    d->stop();
    reject();
}

void SearchInFiles::processFile(const QString &path)
{
    if (stopRequested)
        return;
    d->showProcessing(path);
    ravo::FileSearcher searcher(d->options());
    const std::atomic<bool> neverStopped{false};
    ravo::MessageEntries entries;
    searcher.search(
        path,
        [&entries, &path](QString &&text, int line) {
            entries.append({std::move(text), line, path});
            return true;
        },
        neverStopped);
    Q_EMIT newEntries(entries);
}

// The folder is walked and its files searched on threads of their own (see
// SearchInFilesJob); this waits for the entries, handing them on, while the IDE goes on.
void SearchInFiles::processDirectory(const QString &path)
{
    if (stopRequested || d->job)
        return;
    ravo::SearchInFilesJob job(path, comboPattern->currentText(), d->options());
    QEventLoop loop;
    d->job = &job;
    d->loop = &loop;
    d->sinceLabel.invalidate();
    connect(&job, &ravo::SearchInFilesJob::entriesReady, this, [this]() { d->deliver(); });
    job.start();
    const QPointer<SearchInFiles> alive(this);
    loop.exec();
    if (!alive)
        return;
    d->job = nullptr;
    d->loop = nullptr;
}

void SearchInFiles::searchPressed()
{
    if (searching) {
        stopRequested = true;
        searching = false;
        d->stop();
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
        ravo::LineMatcher matcher;
        matcher.setText(comboSearch->currentText(),
                        checkCaseSensetive->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive);
        matcher.setRegularExpression(true);
        const QString error = matcher.regularExpressionError();
        if (!error.isEmpty()) {
            buttonSearch->setText(tr("Search"));
            Utils::warning(tr("warning"),
                           tr("The regular expression\n%1\nis not valid: %2.").arg(Utils::quoted(comboSearch->currentText()), error),
                           QMessageBox::Ok, 0);
            return;
        }
    }

    labelProcessing->setText(QString());
    stopRequested = false;
    searching = true;
    d->walking = true;
    // Found files are named by absolute paths, like every path a message shows.
    const QString root = QFileInfo(folder).absoluteFilePath();
    const QPointer<SearchInFiles> alive(this);
    d->matches = 0;
    d->files = 0;
    // A folder the system cannot be given by this name (a link to a name that is no
    // UTF-8, a look-alike of one) would give no rows: the gate's box says why.
    if (ravo::PathGate::checked(root)) {
        if (QFileInfo(root).isDir()) {
            processDirectory(root);
            if (alive)
                Q_EMIT searched(d->summary());
        } else
            Utils::warning(tr("warning"), tr("The directory \n%1\n dosn't exist.").arg(root), QMessageBox::Ok, 0);
    }
    if (!alive)
        return;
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
    if (!folder.isEmpty() && ravo::PathGate::checked(folder))
        comboDirectory->setEditText(folder);
}

void SearchInFiles::languageChange()
{
    retranslateUi(this);
}
