#pragma once

#include <QEventLoop>

namespace ravo {

// A wait on the GUI thread that goes on handling events, as a modal box does, until one
// of the signals it ends on comes or its time limit passes. The caller checks first
// whether the wait is needed at all: a signal that came before exec() is not seen.
class LocalWait
{
public:
    explicit LocalWait(int limitMs);

    template<typename Sender, typename Signal>
    void endOn(const Sender *sender, Signal signal)
    {
        QObject::connect(sender, signal, &m_loop, &QEventLoop::quit);
    }
    // Ends the wait when `signal` comes and `done()` then holds. The connection goes
    // with the wait.
    template<typename Sender, typename Signal, typename Done>
    void endOn(const Sender *sender, Signal signal, Done done)
    {
        QObject::connect(sender, signal, &m_loop, [this, done] {
            if (done())
                m_loop.quit();
        });
    }

    void exec();

private:
    QEventLoop m_loop;
    int m_limit;
};

} // namespace ravo
