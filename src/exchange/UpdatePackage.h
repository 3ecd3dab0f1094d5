// Library update packages: a program that, run in an empty working folder,
// leaves there a folder "Update" with a code database and perhaps help files.
// It carries a CMS signature after its last byte (docs/update-package.md),
// which must chain to a certificate of the program folder's list of trusted
// publishers; with no such list every package is refused. The wizard hands
// the chosen package in; the merge of the database is the store's.
#pragma once

#include "services/AppContext.h"
#include "services/MessageRequest.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <optional>

namespace vx::exchange {

// The file of trusted publishers' certificates (PEM) in the program folder.
inline const QString kTrustedSignersFile = QStringLiteral("UpdateSigners.pem");

enum class SignatureVerdict {
    Valid,
    Unsigned, // no signature block at the end
    NoTrustedSigners, // the list is missing, unreadable or empty
    Invalid, // the signature does not verify or its signer is not trusted
};

// A signature with its certificates takes kilobytes; a block larger than this
// is not read.
inline constexpr qint64 kMaxSignatureSize = 1 << 20;
// How long a package may run before it is stopped.
inline constexpr std::chrono::milliseconds kPackageTimeLimit = std::chrono::minutes(10);

struct PackageSignature {
    // The package without its signature block, and the block's CMS (DER).
    QByteArray program;
    QByteArray cms;
};

// Where the parts of a package of size bytes lie, from its last 16 bytes;
// nothing when they are no trailer, or name a block that does not fit.
struct PackageLayout {
    qint64 programSize = 0;
    qint64 signatureSize = 0;
};
std::optional<PackageLayout> LayoutOf(qint64 size, const QByteArray& trailer);

// The program and signature of a package; nothing when it has no block.
std::optional<PackageSignature> SplitPackage(const QByteArray& package);

// The signature block for a program and its detached CMS signature.
QByteArray SignatureBlock(const QByteArray& cms);

// Checks a whole package against the PEM certificates in trustedFile. why
// receives OpenSSL's reason for a refusal. The signature must fill its block:
// bytes after it refuse the package.
SignatureVerdict VerifyPackage(const QByteArray& package, const QString& trustedFile, QString* why = nullptr);
// The same check of a program file against its signature, read in pieces.
SignatureVerdict VerifyProgramFile(
    const QString& programPath, const QByteArray& cms, const QString& trustedFile, QString* why = nullptr);

// DoVxLipUpdate: merges a package's code database into the library chosen in
// the wizard, with its backup, in one transaction. The store implements it.
class LibraryMerge {
public:
    virtual ~LibraryMerge() = default;
    // True when the merge was committed.
    virtual bool DoVxLipUpdate(const QString& packageDatabasePath) = 0;
};

struct UpdateRun {
    SignatureVerdict verdict = SignatureVerdict::Unsigned;
    bool ran = false; // the package ran and ended with 0
    bool stopped = false; // still running at the time limit
    QString helpFile; // the help file moved into the program folder, after the merge committed
    QString database; // the database handed to the merge
};

// The file part of the wizard's Finish.
class LibraryUpdate {
public:
    LibraryUpdate(services::AppContext& context, services::MessagePresenter& boxes);

    // Copies the package's program into an empty TempUpdate, verifies that
    // copy against the package's signature and runs it there without a shell,
    // for at most the time limit; hands the first database it leaves (by
    // name) to merge, and only when that merge commits replaces the help
    // file, in one step. TempUpdate is removed whatever happened.
    UpdateRun Finish(const QString& packagePath, LibraryMerge& merge);

    void SetTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }

    // TempUpdate in the program folder.
    QString WorkingFolder() const;

private:
    bool MakeWorkingFolder();
    void RemoveWorkingFolder();
    // The signature of the package at from, with its program copied to to.
    // Without one, verdict says why the package is refused, or reported is
    // set when a read or write failed and was reported.
    std::optional<QByteArray> CopyProgram(
        const QString& from, const QString& to, SignatureVerdict& verdict, bool& reported);
    void RunProgram(const QString& packagePath, const QString& copy, UpdateRun& run);
    void TakeUpdate(UpdateRun& run, LibraryMerge& merge);
    void ReplaceHelpFile(const QString& source, UpdateRun& run);
    void Refused(const QString& packagePath, SignatureVerdict verdict);
    void Stopped(const QString& packagePath);
    void Report(const QString& description, long line);

    services::AppContext& m_context;
    services::MessagePresenter& m_boxes;
    std::chrono::milliseconds m_timeLimit = kPackageTimeLimit;
};

} // namespace vx::exchange
