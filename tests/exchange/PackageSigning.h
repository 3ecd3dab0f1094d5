// A publisher of the test's own, made with the openssl program: a key and a
// certificate, and update packages signed with them. No key is kept in the
// repository.
#pragma once

#include <QByteArray>
#include <QString>

namespace vx::test {

struct Publisher {
    QString key;
    QString certificate;
};

// A new self-signed publisher; its files lie in folder.
Publisher MakePublisher(const QString& folder, const QString& name);

// The detached signature (DER) of the program file at path; folder holds the
// scratch files.
QByteArray SignFile(const QString& path, const Publisher& publisher, const QString& folder);

// The program with its signature block appended, as a package carries it;
// folder holds the scratch files.
QByteArray Sign(const QByteArray& program, const Publisher& publisher, const QString& folder);

} // namespace vx::test
