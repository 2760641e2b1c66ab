#pragma once
// How much a stretch of a test adds to the memory the process holds at its peak: the
// system's peak mark is set back to what the process holds at the start, and read at
// the end (Linux: /proc/self/clear_refs and /proc/self/status).

#include <QFile>
#include <QRegularExpression>
#include <QtGlobal>

class PeakMemory
{
public:
    PeakMemory()
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
            qFatal("cannot set back the peak of the process's memory");
        reset.close();
        m_start = kilobytes("VmRSS");
    }

    // In bytes, above what the process held at the start.
    qint64 growth() const { return (kilobytes("VmHWM") - m_start) * 1024; }

private:
    static qint64 kilobytes(const char *field)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            qFatal("cannot read the process's status");
        const QRegularExpression line(QStringLiteral("^%1:\\s*(\\d+) kB$").arg(QLatin1String(field)),
                                      QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = line.match(QString::fromLatin1(status.readAll()));
        if (!match.hasMatch())
            qFatal("no %s in the process's status", field);
        return match.captured(1).toLongLong();
    }

    qint64 m_start = 0;
};
