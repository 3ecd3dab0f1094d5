/*
 * Runs the openssl program to make a throwaway publisher and to sign update packages with it.
 * MakePublisher comes first, because SignFile reads the key and certificate files it leaves in the
 * folder; Sign writes the program out, has SignFile sign it and appends the result as a block. The
 * folder is joined to file names as it stands, so it must end with a separator. A failed openssl
 * run marks the current test as failed and gives empty bytes from the signing functions.
 */
#include "PackageSigning.h"

#include "TestEnvironment.h"
#include "exchange/UpdatePackage.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace vx::test {
namespace {

bool RunOpenSsl(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("openssl"), arguments);
    // The wait also fails when openssl could not be started. The exit status is looked at before
    // the exit code, which means something only after a normal exit.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        ADD_FAILURE() << "openssl " << arguments.join(u' ').toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

} // namespace

Publisher MakePublisher(const QString& folder, const QString& name)
{
    Publisher publisher { folder + name + QStringLiteral(".key"), folder + name + QStringLiteral(".pem") };
    // With -nodes the key is stored without a passphrase, so openssl does not stop to ask for one.
    // The paths are returned even if this run fails.
    RunOpenSsl({ QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
        QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), publisher.key,
        QStringLiteral("-out"), publisher.certificate, QStringLiteral("-subj"), QStringLiteral("/CN=") + name,
        QStringLiteral("-days"), QStringLiteral("2") });
    return publisher;
}

QByteArray SignFile(const QString& path, const Publisher& publisher, const QString& folder)
{
    const QString signature = folder + QStringLiteral("program.p7s");
    // With -binary the bytes are signed as they are, without converting line ends. The content is
    // not put into the signature, as -nodetach is not given. A second call with the same folder
    // overwrites program.p7s.
    if (!RunOpenSsl({ QStringLiteral("cms"), QStringLiteral("-sign"), QStringLiteral("-binary"),
            QStringLiteral("-in"), path, QStringLiteral("-signer"), publisher.certificate,
            QStringLiteral("-inkey"), publisher.key, QStringLiteral("-outform"), QStringLiteral("DER"),
            QStringLiteral("-out"), signature }))
        return {};
    return ReadFile(signature);
}

QByteArray Sign(const QByteArray& program, const Publisher& publisher, const QString& folder)
{
    WriteFile(folder + QStringLiteral("program"), program);
    const QByteArray cms = SignFile(folder + QStringLiteral("program"), publisher, folder);
    if (cms.isEmpty())
        return {};
    // The signature covers the program alone, not the block that follows it.
    return program + exchange::SignatureBlock(cms);
}

} // namespace vx::test
