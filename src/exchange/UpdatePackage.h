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

namespace vx::exchange {

// The file of trusted publishers' certificates (PEM) in the program folder.
inline const QString kTrustedSignersFile = QStringLiteral("UpdateSigners.pem");

enum class SignatureVerdict {
    Valid,
    Unsigned, // no signature block at the end
    NoTrustedSigners, // the list is missing, unreadable or empty
    Invalid, // the signature does not verify or its signer is not trusted
};

struct PackageSignature {
    // The package without its signature block, and the block's CMS (DER).
    QByteArray program;
    QByteArray cms;
};

// The program and signature of a package; nothing when it has no block.
std::optional<PackageSignature> SplitPackage(const QByteArray& package);

// The signature block for a program and its detached CMS signature.
QByteArray SignatureBlock(const QByteArray& cms);

// Checks a whole package against the PEM certificates in trustedFile. why
// receives OpenSSL's reason for a refusal.
SignatureVerdict VerifyPackage(const QByteArray& package, const QString& trustedFile, QString* why = nullptr);

// DoVxLipUpdate: merges a package's code database into the library chosen in
// the wizard, with its backup, in one transaction. The store implements it.
class LibraryMerge {
public:
    virtual ~LibraryMerge() = default;
    virtual void DoVxLipUpdate(const QString& packageDatabasePath) = 0;
};

struct UpdateRun {
    SignatureVerdict verdict = SignatureVerdict::Unsigned;
    bool ran = false; // the package ran and ended with 0
    QString helpFile; // the help file moved into the program folder
    QString database; // the database handed to the merge
};

// The file part of the wizard's Finish.
class LibraryUpdate {
public:
    LibraryUpdate(services::AppContext& context, services::MessagePresenter& boxes);

    // Verifies a private copy of the package in an empty TempUpdate, runs that
    // same copy there without a shell, replaces the help file it leaves in one
    // step, hands the first database (by name) to merge, and removes
    // TempUpdate whatever happened.
    UpdateRun Finish(const QString& packagePath, LibraryMerge& merge);

    // TempUpdate in the program folder.
    QString WorkingFolder() const;

private:
    bool MakeWorkingFolder();
    bool CopyPackage(const QString& from, const QString& to);
    void ReplaceHelpFile(const QString& source, UpdateRun& run);
    void Refused(const QString& packagePath, SignatureVerdict verdict);
    void Report(const QString& description, long line);

    services::AppContext& m_context;
    services::MessagePresenter& m_boxes;
};

} // namespace vx::exchange
