#include "exchange/UpdatePackage.h"

#include "platform/basic/Path.h"
#include "platform/basic/Text.h"
#include "platform/shell/Process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <source_location>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::exchange {
namespace {

const QByteArray kMagic = QByteArrayLiteral("VXUPFSIG");
constexpr qsizetype kTrailerSize = 16; // the magic and eight hexadecimal digits

const QString kLocation = QStringLiteral("FProcessLibUpdate.cmdNext_Click");

struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct StoreFree {
    void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
struct CmsFree {
    void operator()(CMS_ContentInfo* cms) const { CMS_ContentInfo_free(cms); }
};
struct CertsFree {
    void operator()(STACK_OF(X509) * certs) const { sk_X509_pop_free(certs, X509_free); }
};

QString OpenSslReason()
{
    QString reason;
    while (const unsigned long code = ERR_get_error()) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        if (!reason.isEmpty())
            reason += QStringLiteral("; ");
        reason += QString::fromLatin1(text);
    }
    return reason;
}

// Every certificate of a PEM file; an empty stack when there is none.
std::unique_ptr<STACK_OF(X509), CertsFree> ReadCertificates(const QString& path)
{
    std::unique_ptr<STACK_OF(X509), CertsFree> certs(sk_X509_new_null());
    QFile file(path);
    if (!certs || !file.open(QIODevice::ReadOnly))
        return certs;
    const QByteArray pem = file.readAll();
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    while (X509* cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
        if (!sk_X509_push(certs.get(), cert))
            X509_free(cert);
    }
    ERR_clear_error(); // the end of the file reads as an error
    return certs;
}

bool Exists(const QString& path)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

std::optional<PackageSignature> SplitPackage(const QByteArray& package)
{
    if (package.size() < kTrailerSize)
        return std::nullopt;
    const QByteArray trailer = package.right(kTrailerSize);
    if (!trailer.startsWith(kMagic))
        return std::nullopt;
    bool ok = false;
    const qsizetype length = trailer.mid(kMagic.size()).toLongLong(&ok, 16);
    if (!ok || length <= 0 || length > package.size() - kTrailerSize)
        return std::nullopt;
    const qsizetype programSize = package.size() - kTrailerSize - length;
    return PackageSignature { package.left(programSize), package.mid(programSize, length) };
}

QByteArray SignatureBlock(const QByteArray& cms)
{
    return cms + kMagic + QByteArray::number(cms.size(), 16).toUpper().rightJustified(8, '0');
}

SignatureVerdict VerifyPackage(const QByteArray& package, const QString& trustedFile, QString* why)
{
    auto refuse = [why](SignatureVerdict verdict, const QString& reason) {
        if (why)
            *why = reason;
        return verdict;
    };
    ERR_clear_error();
    const std::optional<PackageSignature> parts = SplitPackage(package);
    if (!parts)
        return refuse(SignatureVerdict::Unsigned, QStringLiteral("The file carries no signature."));
    const auto trusted = ReadCertificates(trustedFile);
    if (sk_X509_num(trusted.get()) <= 0)
        return refuse(SignatureVerdict::NoTrustedSigners, QStringLiteral("No publisher is trusted."));

    std::unique_ptr<X509_STORE, StoreFree> store(X509_STORE_new());
    if (!store)
        return refuse(SignatureVerdict::Invalid, OpenSslReason());
    for (int i = 0; i < sk_X509_num(trusted.get()); ++i)
        X509_STORE_add_cert(store.get(), sk_X509_value(trusted.get(), i));
    // The anchors are the list itself, not a purpose of the certificate.
    X509_STORE_set_purpose(store.get(), X509_PURPOSE_ANY);

    const auto* der = reinterpret_cast<const unsigned char*>(parts->cms.constData());
    std::unique_ptr<CMS_ContentInfo, CmsFree> cms(
        d2i_CMS_ContentInfo(nullptr, &der, static_cast<long>(parts->cms.size())));
    if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed || CMS_is_detached(cms.get()) != 1)
        return refuse(
            SignatureVerdict::Invalid, QStringLiteral("The signature is not a detached CMS signature."));
    std::unique_ptr<BIO, BioFree> content(
        BIO_new_mem_buf(parts->program.constData(), static_cast<int>(parts->program.size())));
    if (CMS_verify(cms.get(), trusted.get(), store.get(), content.get(), nullptr, CMS_BINARY) != 1)
        return refuse(SignatureVerdict::Invalid, OpenSslReason());
    return refuse(SignatureVerdict::Valid, {});
}

LibraryUpdate::LibraryUpdate(services::AppContext& context, services::MessagePresenter& boxes)
    : m_context(context)
    , m_boxes(boxes)
{
}

QString LibraryUpdate::WorkingFolder() const
{
    return m_context.ProgramFolder() + QStringLiteral("TempUpdate");
}

void LibraryUpdate::Report(const QString& description, long line)
{
    m_context.ErrorReport.ProcessError(description, kLocation, line, ErrorNumber::PathFileAccessError);
}

bool LibraryUpdate::MakeWorkingFolder()
{
    const QString folder = WorkingFolder();
    const QByteArray name = QFile::encodeName(folder);
    // Whatever an earlier run left there would be merged as if this package
    // had made it.
    struct stat info { };
    if (::lstat(name.constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            QDir(folder).removeRecursively();
        else
            ::unlink(name.constData());
    }
    if (::mkdir(name.constData(), 0700) != 0 || ::lstat(name.constData(), &info) != 0
        || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
        Report(QStringLiteral("The folder '%1' could not be made empty and private.").arg(folder),
            static_cast<long>(std::source_location::current().line()));
        return false;
    }
    // Others who may write the program folder could swap the folder itself.
    struct stat parent { };
    if (::stat(QFile::encodeName(m_context.ProgramFolder()).constData(), &parent) != 0
        || ((parent.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (parent.st_mode & S_ISVTX) == 0)
        || parent.st_uid != ::geteuid()) {
        Report(QStringLiteral(
                   "The program folder '%1' may be written by other users; no update package is run from it.")
                   .arg(m_context.ProgramFolder()),
            static_cast<long>(std::source_location::current().line()));
        return false;
    }
    return true;
}

bool LibraryUpdate::CopyPackage(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        Report(QStringLiteral("The file '%1' could not be read: %2").arg(from, source.errorString()),
            static_cast<long>(std::source_location::current().line()));
        return false;
    }
    const QByteArray bytes = source.readAll();
    const int fd = ::open(
        QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
    bool ok = fd >= 0;
    qsizetype written = 0;
    while (ok && written < bytes.size()) {
        const ssize_t n
            = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        written += ok ? n : 0;
    }
    if (fd >= 0)
        ok = (::close(fd) == 0) && ok;
    if (!ok)
        Report(QStringLiteral("The package could not be copied to '%1'.").arg(to),
            static_cast<long>(std::source_location::current().line()));
    return ok;
}

void LibraryUpdate::Refused(const QString& packagePath, SignatureVerdict verdict)
{
    services::MessageRequest request;
    request.caption = QStringLiteral("Update status");
    request.title = QStringLiteral("The update package could not be verified.");
    if (verdict == SignatureVerdict::NoTrustedSigners) {
        request.text = QStringLiteral("No trusted publisher is listed in '") + m_context.ProgramFolder()
            + kTrustedSignersFile + QStringLiteral("', so no update package can be verified.")
            + QStringLiteral("\r\n\r\n") + QStringLiteral("The package was not run and nothing was changed.");
    } else {
        request.text = QStringLiteral("The file '") + packagePath
            + QStringLiteral("' does not carry a valid signature of a trusted publisher.")
            + QStringLiteral("\r\n\r\n") + QStringLiteral("The package was not run and nothing was changed.");
    }
    request.imageType = services::ImageTypes::Critical;
    request.button2 = QStringLiteral("&Close");
    m_boxes.ShowMessage(request);
}

void LibraryUpdate::ReplaceHelpFile(const QString& source, UpdateRun& run)
{
    const QString name = FileNameOf(source);
    // The help file in place, in whatever letter case, keeps its name, which
    // the library's rows refer to.
    const QString target
        = FindPath(name, m_context.ProgramFolder()).value_or(m_context.ProgramFolder() + name);
    // Same file system: the rename replaces the old file in one step, so it is
    // never missing.
    if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0) {
        Report(QStringLiteral("The help file '%1' could not replace '%2': %3")
                   .arg(source, target, QString::fromLocal8Bit(std::strerror(errno))),
            static_cast<long>(std::source_location::current().line()));
        return;
    }
    run.helpFile = target;
}

UpdateRun LibraryUpdate::Finish(const QString& packagePath, LibraryMerge& merge)
{
    UpdateRun run;
    const QString folder = WorkingFolder();
    if (MakeWorkingFolder()) {
        QString copyName = FileNameOf(packagePath);
        if (copyName.endsWith(QStringLiteral(".upf"), Qt::CaseInsensitive))
            copyName.chop(4);
        if (copyName.isEmpty() || copyName == u"." || copyName == u"..")
            copyName = QStringLiteral("Package");
        const QString copy = folder + u'/' + copyName;
        if (CopyPackage(packagePath, copy)) {
            QFile copied(copy);
            QString why;
            run.verdict = copied.open(QIODevice::ReadOnly)
                ? VerifyPackage(copied.readAll(), m_context.ProgramFolder() + kTrustedSignersFile, &why)
                : SignatureVerdict::Invalid;
            copied.close();
            if (run.verdict != SignatureVerdict::Valid) {
                Refused(packagePath, run.verdict);
            } else {
                const shell::ProcessOutcome outcome = shell::StartProgram(copy, {}, folder, true);
                run.ran = outcome.started && outcome.exitCode == 0;
                if (!outcome.started)
                    Report(QStringLiteral("The update package '%1' could not be started.").arg(packagePath),
                        static_cast<long>(std::source_location::current().line()));
                else if (outcome.exitCode != 0)
                    Report(QStringLiteral(
                               "The update package '%1' ended with code %2; nothing was taken from it.")
                               .arg(packagePath)
                               .arg(outcome.exitCode),
                        static_cast<long>(std::source_location::current().line()));
            }
            QFile::remove(copy);
        }
        if (run.ran) {
            const std::optional<QString> update = FindPath(QStringLiteral("Update"), folder);
            if (update && QFileInfo(*update).isDir()) {
                const QDir dir(*update);
                const QStringList helps = dir.entryList({ QStringLiteral("*.chm") }, QDir::Files, QDir::Name);
                if (!helps.isEmpty())
                    ReplaceHelpFile(dir.filePath(helps.first()), run);
                const QStringList databases
                    = dir.entryList({ QStringLiteral("*.vxb") }, QDir::Files, QDir::Name);
                if (!databases.isEmpty()) {
                    run.database = dir.filePath(databases.first());
                    services::Guarded(&m_context.ErrorReport,
                        QStringLiteral("FProcessLibUpdate.DoVxLipUpdate"),
                        [&] { merge.DoVxLipUpdate(run.database); });
                }
            }
        }
    }
    if (Exists(folder)) {
        struct stat info { };
        if (::lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode))
            QDir(folder).removeRecursively();
        else
            QFile::remove(folder);
    }
    return run;
}

} // namespace vx::exchange
