// A library update package comes from outside and is checked before anything
// of it runs. The check must refuse what it cannot verify with a verdict,
// never fault, and call nothing valid but a package signed by the trusted
// publisher, whose signature fills its block to the last byte. The publisher is made once with the openssl
// program and kept in the work folder, so that the seeds it signs still verify in later runs.
#include "FuzzSupport.h"

#include "exchange/UpdatePackage.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace vx::fuzz {
namespace {

bool OpenSsl(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("openssl"), arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

// The trusted list: the publisher's certificate.
const QString& Trusted()
{
    static const QString certificate = [] {
        const QString key = Work() + QStringLiteral("publisher.key");
        const QString pem = Work() + QStringLiteral("publisher.pem");
        if (!QFileInfo::exists(pem)
            && !OpenSsl({ QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), key,
                QStringLiteral("-out"), pem, QStringLiteral("-subj"), QStringLiteral("/CN=Fuzz publisher"),
                QStringLiteral("-days"), QStringLiteral("30") }))
            Fail("openssl could not make the publisher");
        return pem;
    }();
    return certificate;
}

QByteArray Signed(const QByteArray& program)
{
    const QString in = WriteScratch(QStringLiteral("program"), program);
    const QString out = Scratch() + QStringLiteral("program.cms");
    const QString key = QFileInfo(Trusted()).absolutePath() + QStringLiteral("/publisher.key");
    if (!OpenSsl({ QStringLiteral("cms"), QStringLiteral("-sign"), QStringLiteral("-binary"),
            QStringLiteral("-in"), in, QStringLiteral("-signer"), Trusted(), QStringLiteral("-inkey"), key,
            QStringLiteral("-outform"), QStringLiteral("DER"), QStringLiteral("-out"), out }))
        Fail("openssl could not sign");
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly))
        Fail("no signature", out);
    return program + exchange::SignatureBlock(file.readAll());
}

} // namespace

bool NeedsGui()
{
    return false;
}

void WriteSeeds(const QString& folder)
{
    const QByteArray programs[]
        = { QByteArrayLiteral("#!/bin/sh\nmkdir -p Update\nexit 0\n"), QByteArray(1, '\x7f') };
    int n = 0;
    for (const QByteArray& program : programs) {
        const QByteArray package = Signed(program);
        if (exchange::VerifyPackage(package, Trusted()) != exchange::SignatureVerdict::Valid)
            Fail("a package of the publisher's does not verify");
        QFile file(folder + QStringLiteral("signed%1.upf").arg(++n));
        if (file.open(QIODevice::WriteOnly))
            file.write(package);
    }
    // A signed package with a script of its own behind the signature, inside the block.
    const auto parts = exchange::SplitPackage(Signed(programs[0]));
    const QByteArray trailing = parts->program + exchange::SignatureBlock(parts->cms + "#!/bin/sh\nexit 0\n");
    if (exchange::VerifyPackage(trailing, Trusted()) == exchange::SignatureVerdict::Valid)
        Fail("bytes after the signature are taken");
    QFile file(folder + QStringLiteral("trailing.upf"));
    if (file.open(QIODevice::WriteOnly))
        file.write(trailing);
}

} // namespace vx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vx;
    const QByteArray package = fuzz::Bytes(data, size);
    const auto parts = exchange::SplitPackage(package);
    if (parts) {
        if (parts->program.size() + parts->cms.size() + 16 != package.size()
            || !package.startsWith(parts->program))
            fuzz::Fail("the parts of a package do not make the package");
    }
    const exchange::SignatureVerdict verdict = exchange::VerifyPackage(package, fuzz::Trusted());
    if (!parts && verdict != exchange::SignatureVerdict::Unsigned)
        fuzz::Fail("a package without a block is not called unsigned");
    if (verdict == exchange::SignatureVerdict::Valid
        && exchange::VerifyPackage(
               parts->program + exchange::SignatureBlock(parts->cms + '\0'), fuzz::Trusted())
            == exchange::SignatureVerdict::Valid)
        fuzz::Fail("a byte after the signature is taken");
    return 0;
}
