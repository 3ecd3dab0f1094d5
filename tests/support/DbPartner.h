// The test's end of vx_dbpartner: another process that opens a database and
// holds or changes it on command, so that tests meet real locks between
// processes. Killing it ends its locks as a crash would.
#pragma once

#include <QProcess>
#include <QString>

namespace vx::test {

class DbPartner {
public:
    DbPartner(); // starts the program and waits until it is ready
    // The same as the user `runAs`, through runuser: the file modes of a
    // shared folder then hold for it, as they do not for the superuser.
    explicit DbPartner(const QString& runAs);
    ~DbPartner(); // kills it
    DbPartner(const DbPartner&) = delete;
    DbPartner& operator=(const DbPartner&) = delete;

    // Sends one command and returns its answer ("ok ..." or "error N ...");
    // fails the test when no answer comes.
    QString Send(const QString& command);
    // Sends a command that must succeed; the value after "ok".
    QString Expect(const QString& command);

    void Kill();

private:
    QProcess m_process;
};

} // namespace vx::test
