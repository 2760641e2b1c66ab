#pragma once

#include <QObject>
#include <QProcess>
#include <QStringDecoder>
#include <QStringList>

namespace ravo {

// The output state of one child process: a UTF-8 decoder per stream, so a character
// split between two reads arrives whole, and the start of a standard-error line that
// may still become an "NBKEYWORD:" request. A request counts only as a whole line; it
// is handed back and never shown, every other line is shown as it arrives. Lives as a
// child of its process.
class ChildStreams : public QObject
{
    Q_OBJECT
public:
    explicit ChildStreams(QObject *process);

    // The stream's state for `process`, made on first use.
    static ChildStreams *of(QObject *process);

    // A name for one stream of this process, never the name of a stream of another.
    QString name(QProcess::ProcessChannel channel) const;

    // The text to show for a block of standard output.
    QString standardOutput(const QByteArray &block);
    // The text to show for a block of standard error; the complete request lines it
    // ends go to `requests`.
    QString standardError(const QByteArray &block, QStringList *requests);
    // The end of the stream ends the last line: what is held back is shown now, or is
    // a request.
    QString finishError(QStringList *requests);

    // The file path a request line asks to add to the project ("NBKEYWORD:save:PATH"),
    // or an empty string for a request that asks nothing usable.
    static QString savedPath(const QString &requestLine);
    static bool isRequest(const QString &line);

private:
    const quint64 m_serial;
    QStringDecoder m_out;
    QStringDecoder m_err;
    // The unfinished start of a standard-error line that may be a request.
    QString m_pending;
    bool m_errAtLineStart = true;
};

} // namespace ravo
