// One run of VxJetReader, owned by the JetFile call that started it. It hands
// out the child's standard output byte by byte as asked, and turns an early
// end, a crash, an exit or a silent child into an Error that says which.
// The child is killed and reaped when the object goes, whatever happened.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <sys/types.h>

namespace vx::dao::jet {

class JetReaderProcess {
public:
    // Throws when the program is missing or cannot be started.
    JetReaderProcess(const QString& program, const QStringList& arguments,
                     std::chrono::milliseconds idleTimeout, QString subject);
    ~JetReaderProcess();

    JetReaderProcess(const JetReaderProcess&) = delete;
    JetReaderProcess& operator=(const JetReaderProcess&) = delete;

    // Exactly size bytes, or throws CannotRead.
    void Read(char* destination, qsizetype size);

    // A stream that made no sense: throws CannotRead naming what was wrong,
    // and what the child said on its error output, if anything.
    [[noreturn]] void Garbage(const QString& what);

    // The child has said all: waits for it to end and throws when there is
    // more output or it did not end well.
    void Finish();

private:
    [[noreturn]] void Stopped(const QString& why);
    bool Fill();
    void DrainErrors();
    QString ChildState(bool wait);
    void Kill();

    QString m_subject;
    std::chrono::milliseconds m_idleTimeout;
    pid_t m_pid = -1;
    int m_output = -1;
    int m_errors = -1;
    QByteArray m_buffer;
    qsizetype m_position = 0;
    QByteArray m_errorText;
    QString m_lastState;
};

} // namespace vx::dao::jet
