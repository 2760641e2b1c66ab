#pragma once

#include "base/systemname.h"

#include <QObject>
#include <QProcess>
#include <QStringList>

namespace ravo {

// The output state of one child process: a decoder per stream (SystemName::OutputDecoder:
// a character split between two reads arrives whole, and a path in a traceback line
// keeps the bytes of a name that is no UTF-8, so the pane refuses it rather than open
// the file whose name holds U+FFFD), and the start of a standard-error line that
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
    SystemName::OutputDecoder m_out;
    SystemName::OutputDecoder m_err;
    // The unfinished start of a standard-error line that may be a request.
    QString m_pending;
    bool m_errAtLineStart = true;
};

} // namespace ravo
