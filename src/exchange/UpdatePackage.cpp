/*
 * Checks a signed update package, runs its program and takes over what that leaves behind. A
 * package is the program, a detached CMS signature and a 16-byte trailer giving the signature's
 * length. LibraryUpdate::Finish drives the order: make a private working folder, copy the program
 * bytes there, verify that copy against the listed certificates, run it, merge the database it
 * produced, replace the help file, and remove the folder. Each step depends on the one before, and
 * UpdateRun carries the results out. The free functions offer the same split and check for a
 * package held in memory.
 */
#include "exchange/UpdatePackage.h"

#include "platform/basic/Path.h"
#include "platform/basic/Text.h"
#include "platform/shell/Process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <source_location>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vx::exchange {
namespace {

// Marks the start of the trailer, which is the last 16 bytes of the file: program, signature,
// magic, length.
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
// Frees the certificates along with the stack, so a certificate pushed onto it must not be freed
// elsewhere.
struct CertsFree {
    void operator()(STACK_OF(X509) * certs) const { sk_X509_pop_free(certs, X509_free); }
};

// Empties OpenSSL's error queue, oldest entry first, joined by "; ". A second call for the same
// failure would give an empty text.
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
    // The stack may be null here; sk_X509_num then gives -1, which is why the caller tests for <=
    // 0.
    if (!certs || !file.open(QIODevice::ReadOnly))
        return certs;
    const QByteArray pem = file.readAll();
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    // Reading ends at the first block that gives no certificate, be it the end of the file or a
    // damaged entry; those read before it are kept. A successful push hands the certificate to the
    // stack, a failed one leaves it to be freed here.
    while (X509* cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
        if (!sk_X509_push(certs.get(), cert))
            X509_free(cert);
    }
    ERR_clear_error(); // the end of the file reads as an error
    return certs;
}

// Uses lstat, so a link whose target is gone still counts as existing and gets removed.
bool Exists(const QString& path)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// Pieces in which a package is read and copied: memory stays bounded however
// large the package.
constexpr qint64 kPiece = 1 << 20;

// A file descriptor closed with its scope.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }
    // Closes it now; false when the close reports a lost write.
    bool Close()
    {
        // The member is cleared before the close, so the destructor cannot close the same number
        // again after the system has given it to another file.
        const int fd = std::exchange(m_fd, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Runs step(done) until size bytes are done, where step moves what it can
// and returns how much (-1 with errno, or 0 at an early end of file).
template <class Step> bool Whole(qint64 size, Step&& step)
{
    // Goes on after a partial transfer: for 10 bytes, a step that returns 4 is followed by step(4)
    // for the other 6. An interrupted call is repeated, and a size of 0 succeeds without any step.
    for (qint64 done = 0; done < size;) {
        const ssize_t n = step(done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Reads exactly size bytes at offset; false on a short read.
bool ReadAt(int fd, char* buffer, qint64 size, qint64 offset)
{
    // pread leaves the file position alone, so CopyProgram can read the trailer first, then the
    // signature, then the program.
    return Whole(size, [&](qint64 done) {
        return ::pread(fd, buffer + done, static_cast<size_t>(size - done), offset + done);
    });
}

// Writes at the current position, which CopyProgram also moves with lseek to leave holes.
bool WriteAll(int fd, const char* buffer, qint64 size)
{
    return Whole(
        size, [&](qint64 done) { return ::write(fd, buffer + done, static_cast<size_t>(size - done)); });
}

bool AllZero(const char* buffer, qint64 size)
{
    // Compares the buffer with itself shifted by one byte: if the first byte is 0 and every byte
    // equals the one before it, all are 0. For a size of 1 the comparison covers no bytes and the
    // first test decides.
    return size > 0 && buffer[0] == 0 && std::memcmp(buffer, buffer + 1, static_cast<size_t>(size - 1)) == 0;
}

// The check itself, over content read from a BIO in OpenSSL's own pieces.
SignatureVerdict VerifyContent(
    BIO* content, const QByteArray& signature, const QString& trustedFile, QString* why)
{
    // Serves the good verdict too: Valid passes an empty reason, which clears whatever the
    // caller's string held.
    auto refuse = [why](SignatureVerdict verdict, const QString& reason) {
        if (why)
            *why = reason;
        return verdict;
    };
    const auto trusted = ReadCertificates(trustedFile);
    if (sk_X509_num(trusted.get()) <= 0)
        return refuse(SignatureVerdict::NoTrustedSigners, QStringLiteral("No publisher is trusted."));
    if (!content)
        return refuse(SignatureVerdict::Invalid, OpenSslReason());

    std::unique_ptr<X509_STORE, StoreFree> store(X509_STORE_new());
    if (!store)
        return refuse(SignatureVerdict::Invalid, OpenSslReason());
    // The store takes its own reference to each certificate, so the stack and the store can both
    // free theirs.
    for (int i = 0; i < sk_X509_num(trusted.get()); ++i)
        X509_STORE_add_cert(store.get(), sk_X509_value(trusted.get(), i));
    // The anchors are the list itself, not a purpose of the certificate.
    X509_STORE_set_purpose(store.get(), X509_PURPOSE_ANY);

    const auto* start = reinterpret_cast<const unsigned char*>(signature.constData());
    // d2i_CMS_ContentInfo moves this pointer past what it parsed; start stays put so that the two
    // can be compared below.
    const unsigned char* der = start;
    std::unique_ptr<CMS_ContentInfo, CmsFree> cms(
        d2i_CMS_ContentInfo(nullptr, &der, static_cast<long>(signature.size())));
    // Detached means that the signature does not hold the signed data itself; the data comes from
    // the content BIO, here the program bytes.
    if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed || CMS_is_detached(cms.get()) != 1)
        return refuse(
            SignatureVerdict::Invalid, QStringLiteral("The signature is not a detached CMS signature."));
    // Whatever follows the signature in its block is covered by nothing.
    if (der != start + signature.size())
        return refuse(SignatureVerdict::Invalid,
            QStringLiteral("The signature block holds bytes after the signature."));
    // The list is passed twice: as certificates among which the signer may be found when the
    // signature does not carry its own, and as the store in which the signer's chain must end.
    // CMS_BINARY takes the content byte for byte; otherwise line ends would be converted as in
    // mail text and the digest of a program would not match.
    if (CMS_verify(cms.get(), trusted.get(), store.get(), content, nullptr, CMS_BINARY) != 1)
        return refuse(SignatureVerdict::Invalid, OpenSslReason());
    return refuse(SignatureVerdict::Valid, {});
}

} // namespace

// Plain arithmetic on the size and the last 16 bytes, so packages in memory and on disk share it.
// With a size of 1000 and a trailer ending in "00000100", the signature has 256 bytes and the
// program 1000 - 16 - 256 = 728.
std::optional<PackageLayout> LayoutOf(qint64 size, const QByteArray& trailer)
{
    if (size < kTrailerSize || trailer.size() != kTrailerSize || !trailer.startsWith(kMagic))
        return std::nullopt;
    // Eight hexadecimal digits exactly: no sign, blank or prefix. Publishers
    // write upper case; lower case was always read as well.
    qint64 length = 0;
    // Each digit's place in the table is its value: "0000012C" runs through 1, 18 and 300. Eight
    // digits reach at most 4294967295, which a qint64 holds without overflow.
    for (const char digit : trailer.mid(kMagic.size())) {
        const auto value = QByteArrayLiteral("0123456789ABCDEF")
                               .indexOf(static_cast<char>(std::toupper(static_cast<unsigned char>(digit))));
        if (digit == 0 || value < 0)
            return std::nullopt;
        length = length * 16 + value;
    }
    // A signature that fills everything before the trailer passes and leaves a program of 0 bytes;
    // a length of 0 or one beyond the file does not.
    if (length <= 0 || length > size - kTrailerSize)
        return std::nullopt;
    return PackageLayout { size - kTrailerSize - length, length };
}

std::optional<PackageSignature> SplitPackage(const QByteArray& package)
{
    // right() gives the whole array when it is shorter than 16 bytes, and LayoutOf then refuses it
    // by its size.
    const std::optional<PackageLayout> layout = LayoutOf(package.size(), package.right(kTrailerSize));
    if (!layout)
        return std::nullopt;
    return PackageSignature { package.left(layout->programSize),
        package.mid(layout->programSize, layout->signatureSize) };
}

// The counterpart of SplitPackage: appended to a program, it makes a package. A signature of 300
// bytes gets the length "0000012C".
QByteArray SignatureBlock(const QByteArray& cms)
{
    return cms + kMagic + QByteArray::number(cms.size(), 16).toUpper().rightJustified(8, '0');
}

SignatureVerdict VerifyPackage(const QByteArray& package, const QString& trustedFile, QString* why)
{
    // Errors left by earlier OpenSSL calls would otherwise turn up in the reason given for this
    // package.
    ERR_clear_error();
    const std::optional<PackageSignature> parts = SplitPackage(package);
    if (!parts) {
        if (why)
            *why = QStringLiteral("The file carries no signature.");
        return SignatureVerdict::Unsigned;
    }
    // A memory buffer of OpenSSL's takes an int length.
    std::unique_ptr<BIO, BioFree> content(parts->program.size() <= std::numeric_limits<int>::max()
            ? BIO_new_mem_buf(parts->program.constData(), static_cast<int>(parts->program.size()))
            : nullptr);
    // A null content, from a program too large for the buffer or a failed allocation, comes back
    // as Invalid.
    return VerifyContent(content.get(), parts->cms, trustedFile, why);
}

// Checks a program already on disk against a signature held apart from it. The file is read
// through a BIO, so its size is not bound by the int limit of VerifyPackage. A file that cannot be
// opened gives Invalid with OpenSSL's reason.
SignatureVerdict VerifyProgramFile(
    const QString& programPath, const QByteArray& cms, const QString& trustedFile, QString* why)
{
    ERR_clear_error();
    std::unique_ptr<BIO, BioFree> content(BIO_new_file(QFile::encodeName(programPath).constData(), "rb"));
    return VerifyContent(content.get(), cms, trustedFile, why);
}

LibraryUpdate::LibraryUpdate(services::AppContext& context, services::MessagePresenter& boxes)
    : m_context(context)
    , m_boxes(boxes)
{
}

QString LibraryUpdate::WorkingFolder() const
{
    // Joined without a separator, as are the other paths built on ProgramFolder(), which must
    // therefore end in one.
    return m_context.ProgramFolder() + QStringLiteral("TempUpdate");
}

// The caller passes its own line, so the report points to the step that failed and not to this
// helper.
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
    RemoveWorkingFolder();
    struct stat info { };
    // mkdir fails if anything is still there, so a folder that could not be removed is refused and
    // not reused. The lstat then confirms a real directory, owned by this user and closed to group
    // and others.
    if (::mkdir(name.constData(), 0700) != 0 || ::lstat(name.constData(), &info) != 0
        || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
        Report(QStringLiteral("The folder '%1' could not be made empty and private.").arg(folder),
            static_cast<long>(std::source_location::current().line()));
        return false;
    }
    // Others who may write the program folder could swap the folder itself.
    struct stat parent { };
    // The parent must belong to this user, and may be writable by group or others only with the
    // sticky bit, which keeps them from renaming entries they do not own. Mode 0755 passes, 0775
    // does not.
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

void LibraryUpdate::RemoveWorkingFolder()
{
    const QString folder = WorkingFolder();
    if (!Exists(folder))
        return;
    struct stat info { };
    // lstat again, so a link in the folder's place is itself removed and the folder it points to
    // keeps its contents.
    if (::lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode))
        QDir(folder).removeRecursively();
    else
        QFile::remove(folder);
}

// Copies the program part of the package and returns its signature, still unchecked: Finish must
// verify the copy before it runs. With no return value, verdict says why, and reported tells
// Finish whether a message has already been given, so that the user does not get two.
std::optional<QByteArray> LibraryUpdate::CopyProgram(
    const QString& from, const QString& to, SignatureVerdict& verdict, bool& reported)
{
    verdict = SignatureVerdict::Invalid;
    reported = false;
    // The default argument is evaluated where failed is called, so each report carries the line of
    // its own failure.
    auto failed
        = [&](const QString& description, std::source_location where = std::source_location::current()) {
              Report(description, static_cast<long>(where.line()));
              reported = true;
              return std::nullopt;
          };
    // Not blocking in open: a pipe or a device in the package's place is refused below.
    Descriptor source(::open(QFile::encodeName(from).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info { };
    // fstat asks about the descriptor already open, so the check and all later reads concern the
    // same file even if the path is replaced meanwhile.
    if (source.Get() < 0 || ::fstat(source.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return failed(QStringLiteral("The file '%1' could not be read as an update package.").arg(from));
    const qint64 size = info.st_size;
    QByteArray trailer(kTrailerSize, Qt::Uninitialized);
    const bool hasTrailer
        = size >= kTrailerSize && ReadAt(source.Get(), trailer.data(), kTrailerSize, size - kTrailerSize);
    const std::optional<PackageLayout> layout = hasTrailer ? LayoutOf(size, trailer) : std::nullopt;
    if (!layout) {
        verdict = SignatureVerdict::Unsigned;
        return std::nullopt;
    }
    // Tested before the buffer is allocated, since the length comes from the file and could ask
    // for up to 4 GiB. Nothing is reported here, so Finish shows its refusal with the verdict
    // Invalid.
    if (layout->signatureSize > kMaxSignatureSize)
        return std::nullopt;
    QByteArray cms(layout->signatureSize, Qt::Uninitialized);
    if (!ReadAt(source.Get(), cms.data(), cms.size(), layout->programSize))
        return failed(QStringLiteral("The file '%1' could not be read: %2")
                          .arg(from, QString::fromLocal8Bit(std::strerror(errno))));

    // Only the signed bytes are copied, so only they can run.
    Descriptor target(::open(
        QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700));
    // Between 1 byte, for an empty program, and 1 MiB. A program of 2.5 MiB is copied in pieces of
    // 1, 1 and 0.5 MiB.
    QByteArray piece(static_cast<qsizetype>(std::min(kPiece, std::max<qint64>(layout->programSize, 1))),
        Qt::Uninitialized);
    bool ok = target.Get() >= 0;
    for (qint64 done = 0; ok && done < layout->programSize;) {
        const qint64 n = std::min<qint64>(piece.size(), layout->programSize - done);
        if (!ReadAt(source.Get(), piece.data(), n, done))
            return failed(QStringLiteral("The file '%1' could not be read: %2")
                              .arg(from, QString::fromLocal8Bit(std::strerror(errno))));
        // A run of zeros stays a hole, as it most likely was in the package.
        ok = AllZero(piece.constData(), n) ? ::lseek(target.Get(), n, SEEK_CUR) >= 0
                                           : WriteAll(target.Get(), piece.constData(), n);
        done += n;
    }
    // Seeking past the end does not lengthen a file. If the last piece of a 3 MiB program is all
    // zeros, the copy would end at 2 MiB and fail the signature check without this.
    ok = ok && ::ftruncate(target.Get(), layout->programSize) == 0;
    // Close stands first so that it runs even after an error. It must come before the program is
    // started, since Linux refuses to execute a file that is open for writing.
    ok = target.Close() && ok;
    if (!ok)
        return failed(QStringLiteral("The package could not be copied to '%1': %2")
                          .arg(to, QString::fromLocal8Bit(std::strerror(errno))));
    return cms;
}

// The box for every verdict but Valid. A missing list of publishers gets its own text, because the
// cause then lies in the program folder and not in the package.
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

void LibraryUpdate::Stopped(const QString& packagePath)
{
    services::MessageRequest request;
    request.caption = QStringLiteral("Update status");
    request.title = QStringLiteral("The update package was stopped.");
    // Whole minutes, rounded down: a limit of 150 seconds is told as 2 minutes, while one of 45
    // seconds gives 0 and is told in seconds.
    const qint64 minutes = std::chrono::duration_cast<std::chrono::minutes>(m_timeLimit).count();
    request.text = QStringLiteral("The update package '") + packagePath
        + (minutes >= 1 ? QStringLiteral("' was still running after %1 minutes.").arg(minutes)
                        : QStringLiteral("' was still running after %1 seconds.")
                              .arg(std::chrono::duration_cast<std::chrono::seconds>(m_timeLimit).count()))
        + QStringLiteral("\r\n\r\n")
        + QStringLiteral("It was stopped, and nothing was taken from it: the library and its help file are "
                         "as they were.");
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
    // Set after the rename has succeeded, so a name here means that the new help file is in place.
    run.helpFile = target;
}

// Runs the verified copy with the working folder as its current directory, where TakeUpdate later
// looks for the results. The messages name the package the user chose, not the copy. A run counts
// as ran when it started, ended within the time limit and returned 0; each other outcome gets one
// message.
void LibraryUpdate::RunProgram(const QString& packagePath, const QString& copy, UpdateRun& run)
{
    const shell::ProcessOutcome outcome = shell::RunProgram(copy, {}, WorkingFolder(), m_timeLimit);
    run.stopped = outcome.stopped;
    run.ran = outcome.started && !outcome.stopped && outcome.exitCode == 0;
    if (!outcome.started)
        Report(QStringLiteral("The update package '%1' could not be started.").arg(packagePath),
            static_cast<long>(std::source_location::current().line()));
    else if (outcome.stopped)
        Stopped(packagePath);
    else if (outcome.exitCode != 0)
        Report(QStringLiteral("The update package '%1' ended with code %2; nothing was taken from it.")
                   .arg(packagePath)
                   .arg(outcome.exitCode),
            static_cast<long>(std::source_location::current().line()));
}

void LibraryUpdate::TakeUpdate(UpdateRun& run, LibraryMerge& merge)
{
    const std::optional<QString> update = FindPath(QStringLiteral("Update"), WorkingFolder());
    // A program that ended well but left no Update folder changes nothing, and this is not
    // reported.
    if (!update || !QFileInfo(*update).isDir())
        return;
    const QDir dir(*update);
    // Both lists are sorted by name and the first entry of each is taken: of a.vxb and b.vxb,
    // a.vxb is merged and the other is left.
    const QStringList helps = dir.entryList({ QStringLiteral("*.chm") }, QDir::Files, QDir::Name);
    const QStringList databases = dir.entryList({ QStringLiteral("*.vxb") }, QDir::Files, QDir::Name);
    // The help file belongs to the library's new rows: it comes only with a
    // merge that committed (or alone, from a package with no database).
    bool committed = true;
    if (!databases.isEmpty()) {
        // Filled in before the merge, so it names the database that was found even when the merge
        // fails.
        run.database = dir.filePath(databases.first());
        // Set back to false before the guarded call, so a merge that ends in an error keeps the
        // old help file in place.
        committed = false;
        services::Guarded(&m_context.ErrorReport, QStringLiteral("FProcessLibUpdate.DoVxLipUpdate"),
            [&] { committed = merge.DoVxLipUpdate(run.database); });
    }
    if (committed && !helps.isEmpty())
        ReplaceHelpFile(dir.filePath(helps.first()), run);
}

// The whole update, from package to merged library. The returned UpdateRun tells how far it got:
// the verdict, whether the program ran or was stopped, and the database and help file taken.
UpdateRun LibraryUpdate::Finish(const QString& packagePath, LibraryMerge& merge)
{
    UpdateRun run;
    // Removed on every way out, an exception included.
    const std::unique_ptr<LibraryUpdate, void (*)(LibraryUpdate*)> cleanup(
        this, [](LibraryUpdate* update) { update->RemoveWorkingFolder(); });
    // The cleanup is already armed, so a working folder that was made and then refused because of
    // its parent is removed too.
    if (!MakeWorkingFolder())
        return run;
    // The copy goes by the package's name without its ending: "Forms.exe.upf" becomes "Forms.exe".
    // A package called just ".upf" leaves nothing and is copied as "Package".
    QString copyName = FileNameOf(packagePath);
    if (copyName.endsWith(QStringLiteral(".upf"), Qt::CaseInsensitive))
        copyName.chop(4);
    if (copyName.isEmpty() || copyName == u"." || copyName == u"..")
        copyName = QStringLiteral("Package");
    const QString copy = WorkingFolder() + u'/' + copyName;
    bool reported = false;
    const std::optional<QByteArray> cms = CopyProgram(packagePath, copy, run.verdict, reported);
    // Verifies the copy and not the package, so the bytes checked are those in the file that will
    // run. The result replaces the Invalid that CopyProgram set at its start.
    if (cms)
        run.verdict = VerifyProgramFile(copy, *cms, m_context.ProgramFolder() + kTrustedSignersFile);
    if (run.verdict == SignatureVerdict::Valid)
        RunProgram(packagePath, copy, run);
    else if (!reported)
        Refused(packagePath, run.verdict);
    QFile::remove(copy);
    // Nothing is taken from a program that failed, was stopped or was not started, even if it had
    // already written an Update folder.
    if (run.ran)
        TakeUpdate(run, merge);
    return run;
}

} // namespace vx::exchange
