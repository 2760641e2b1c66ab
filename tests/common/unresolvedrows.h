#pragma once

#include <QStringList>
#include <QtGlobal>

namespace NbTest {

// While it lives, collects the reports of command rows whose slot their receiver lacks
// (CommandTable::resolves), so a test can fail on any with the row named.
class UnresolvedRows
{
public:
    UnresolvedRows()
    {
        reported().clear();
        m_before = qInstallMessageHandler(collect);
    }
    ~UnresolvedRows() { qInstallMessageHandler(m_before); }
    UnresolvedRows(const UnresolvedRows &) = delete;
    UnresolvedRows &operator=(const UnresolvedRows &) = delete;

    QString reports() const { return reported().join(QLatin1Char('\n')); }
    bool isEmpty() const { return reported().isEmpty(); }

private:
    static QStringList &reported()
    {
        static QStringList list;
        return list;
    }
    static void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (message.contains(QLatin1String("has no slot")))
            reported().append(message);
        m_before(type, context, message);
    }
    static inline QtMessageHandler m_before = nullptr;
};

} // namespace NbTest
