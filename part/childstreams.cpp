/*
 * Decodes a child's two output streams and splits its standard error into shown text and whole
 * "NBKEYWORD:" request lines. standardError holds back, in m_pending, a line start that may still
 * become a request, and m_errAtLineStart records whether the next text begins a line; finishError
 * must be called at the stream's end to release what is held.
 */
#include "part/childstreams.h"

namespace ravo {

namespace {
const QString requestPrefix = QStringLiteral("NBKEYWORD:");

// A request names a path; a longer line is shown, so that a program writing one
// endless line costs no more than its size.
constexpr qsizetype maxRequestLength = 65536;

// Whether an unfinished line could still turn out to be a request.
bool mayBecomeRequest(const QString &start)
{
    // True for "NBK" (a prefix of the marker) or a marked line up to 65536 characters; anything
    // else is shown at once.
    return requestPrefix.startsWith(start) || (start.startsWith(requestPrefix) && start.size() <= maxRequestLength);
}

quint64 nextSerial()
{
    // Shared by every object, so the first made gets 1 and no two share a serial.
    static quint64 serial = 0;
    return ++serial;
}
} // namespace

ChildStreams::ChildStreams(QObject *process)
    : QObject(process)
    , m_serial(nextSerial())
{
}

ChildStreams *ChildStreams::of(QObject *process)
{
    if (auto *found = process->findChild<ChildStreams *>(QString(), Qt::FindDirectChildrenOnly))
        return found;
    return new ChildStreams(process);
}

QString ChildStreams::name(QProcess::ProcessChannel channel) const
{
    return QString::number(m_serial) + (channel == QProcess::StandardOutput ? QLatin1String(":out") : QLatin1String(":err"));
}

QString ChildStreams::standardOutput(const QByteArray &block)
{
    return m_out.decode(block);
}

QString ChildStreams::standardError(const QByteArray &block, QStringList *requests)
{
    // The held-back start is joined to the new block, so a request split across two reads is
    // judged whole.
    const QString text = m_pending + m_err.decode(block);
    m_pending.clear();

    QString shown;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), pos);
        if (end < 0) {
            const QString rest = text.mid(pos);
            // Text shown mid-line clears m_errAtLineStart, so its continuation never counts as a
            // request.
            if (m_errAtLineStart && mayBecomeRequest(rest)) {
                m_pending = rest;
            } else {
                shown += rest;
                m_errAtLineStart = false;
            }
            break;
        }
        const QString line = text.mid(pos, end - pos);
        // "abc\nNBKEYWORD:save:/x\nNBK" shows "abc\n", hands back the request and holds "NBK".
        if (m_errAtLineStart && isRequest(line))
            requests->append(line);
        else
            shown += line + QLatin1Char('\n');
        m_errAtLineStart = true;
        pos = end + 1;
    }
    return shown;
}

QString ChildStreams::finishError(QStringList *requests)
{
    const QString rest = m_pending;
    m_pending.clear();
    if (isRequest(rest)) {
        requests->append(rest);
        return QString();
    }
    return rest;
}

bool ChildStreams::isRequest(const QString &line)
{
    return line.startsWith(requestPrefix);
}

QString ChildStreams::savedPath(const QString &requestLine)
{
    if (!isRequest(requestLine))
        return QString();
    // "NBKEYWORD:save:/p" gives "NBKEYWORD", "save", "/p"; a path holding ':' keeps only the part
    // before its first colon.
    const QStringList fields = requestLine.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (fields.size() < 3 || fields.at(1) != QLatin1String("save"))
        return QString();
    return fields.at(2).trimmed();
}

} // namespace ravo
