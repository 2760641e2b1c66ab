/*
 * Shared helpers for the fuzz targets: startApplication makes one offscreen QApplication per
 * process, with the user's folders pointed at a temporary folder and non-fatal Qt messages
 * dropped. text decodes input, while fail and expectEqual abort the run with a readable
 * difference. ListFields cuts its input into pieces once, at construction, and next then hands
 * them out in order, keeping a cursor across calls.
 */
#include "fuzz/fuzzsupport.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace FuzzSupport {

namespace {
// Non-fatal messages are dropped; a fatal one is printed and aborts, so libFuzzer reports a crash.
void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "Qt fatal: %s\n", qPrintable(message));
        std::abort();
    }
}
} // namespace

void startApplication()
{
    // A second call returns here, so the environment is set and the application made only once.
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The settings store and every other file of the user's live in a folder of the run.
    static QTemporaryDir home;
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(name, home.path().toLocal8Bit());
    qInstallMessageHandler(quiet);
    // Static because QApplication keeps references to argc and argv for its lifetime.
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

QString text(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

void fail(const char *what, const QString &expected, const QString &found)
{
    std::fprintf(stderr, "%s\n  expected: %s\n  found:    %s\n", what, qPrintable(expected), qPrintable(found));
    std::abort();
}

void expectEqual(const char *what, const QStringList &expected, const QStringList &found)
{
    // The count too: an empty list and a list of one empty string join alike.
    const auto shown = [](const QStringList &list) {
        // The count tells {} ("0: ") from {""} ("1: ").
        return QString::number(list.size()) + QLatin1String(": ") + list.join(QLatin1Char('|'));
    };
    if (expected != found)
        fail(what, shown(expected), shown(found));
}

ListFields::ListFields(const QByteArray &input)
{
    // By hand: a regular expression allocates a large block at every match.
    qsizetype start = 0;
    // skip is 1 after a single separator and 2 after "=="; empty pieces are dropped, so "a==b;;c"
    // gives "a", "b", "c".
    const auto cut = [&](qsizetype end, qsizetype skip) {
        if (end > start)
            m_pieces.append(QString::fromLatin1(input.mid(start, end - start)));
        start = end + skip;
    };
    for (qsizetype i = 0; i < input.size(); ++i) {
        const char c = input.at(i);
        if (c == '\n' || c == '\0' || c == '@' || c == ';')
            cut(i, 1);
        else if (c == '=' && i + 1 < input.size() && input.at(i + 1) == '=')
            cut(i++, 2);
    }
    // Takes the tail after the last separator.
    cut(input.size(), 0);
}

QString ListFields::next(QStringView separator)
{
    const auto writable = [separator](const QString &field) {
        for (const QChar c : field) {
            if (c < QLatin1Char(' ') || c > QLatin1Char('~'))
                return false;
        }
        // separator must be non-empty, since its first and last characters are read.
        return !field.contains(QLatin1Char(';')) && !field.contains(QLatin1Char('@'))
            && !field.contains(separator) && !field.startsWith(separator.front())
            && !field.endsWith(separator.back());
    };
    // m_next also passes refused pieces, so none is offered twice; a null string means none are
    // left.
    while (m_next < m_pieces.size()) {
        const QString &piece = m_pieces.at(m_next++);
        if (writable(piece))
            return piece;
    }
    return QString();
}

} // namespace FuzzSupport
