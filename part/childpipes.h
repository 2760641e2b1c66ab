#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>

class QSocketNotifier;

namespace ravo {

// The standard output and standard error of a program the part starts, through pipes
// of its own instead of the process object's: they are read until every process that
// holds them has closed them (the end of file), not until the program ends, so that
// what a child it forked and left running writes later still shows, and its writes do
// not fail. Made by attach() before the start, as a child of the process object;
// closing them (deleting it) is what ends the reading.
class ChildPipes : public QObject
{
    Q_OBJECT
public:
    // Makes the pipes and has `process` give their writing ends to its program as
    // descriptors 1 and 2; null, with the system's reason in `reason`, when no pipe can
    // be made.
    static ChildPipes *attach(QProcess *process, QString *reason);
    // The pipes of `process`, or null.
    static ChildPipes *of(const QObject *process);
    ~ChildPipes() override;

    // Closes the IDE's copies of the writing ends once the program has been started (or
    // refused): only the programs then hold them, and the last of them to close them
    // ends the reading.
    void started();

    // What has come on one stream since the last call.
    QByteArray readAll(QProcess::ProcessChannel channel);
    // Whether both streams have ended.
    bool atEnd() const;

Q_SIGNALS:
    void readyReadStandardOutput();
    void readyReadStandardError();
    // The stream has ended: nothing holds its writing end any more. Comes after the
    // last of its output was announced.
    void closed(QProcess::ProcessChannel channel);

private:
    struct Stream
    {
        int readEnd = -1;
        int writeEnd = -1;
        QSocketNotifier *notifier = nullptr;
        QByteArray read;
    };

    explicit ChildPipes(QProcess *process);
    void readFrom(QProcess::ProcessChannel channel);
    static void closeEnd(int &fd);

    Stream m_streams[2];
};

} // namespace ravo
