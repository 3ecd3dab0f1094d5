/*
 * Works on one file whose name is stored first and used by the later calls. Each operation starts
 * with RequireName, so a call before Init or SetPathFileName raises NotInitialized. The disk work
 * then runs inside Member, which lets the class's own errors out unchanged and folds others into
 * ComponentFailure. The name is looked up again on each call, so an answer reflects the disk at
 * that moment. The three name-part members only cut the stored string and do not touch the disk.
 */
#include "services/CFileEx.h"

#include "platform/basic/Error.h"
#include "platform/basic/Path.h"
#include "platform/basic/Text.h"
#include "services/CFile.h"
#include "services/ErrorSink.h"

#include <QFile>

namespace vx::services {
namespace {

const QString kSource = QStringLiteral("CFile");

// The texts stand in the order of the CFileErrors numbers: 17423 - 17421 = 2 picks "File not
// found". A new number needs its text at the same place, and only numbers from that range may be
// passed.
[[noreturn]] void Raise(long offset)
{
    static const char* const texts[] = {
        "Object not properly initialized. Set the PathFileName property to a non-empty value first",
        "Invalid file name",
        "File not found",
        "File copy failed",
        "File move failed",
        "File delete failed",
        "CFile component failure",
    };
    throw Error(ObjectError(offset), QString::fromLatin1(texts[offset - CFileErrors::NotInitialized]),
        ComponentSource(kSource));
}

// The class's own errors go through; anything else becomes 17427.
template <class Step> auto Member(Step&& step) -> decltype(step())
{
    try {
        return step();
    } catch (const Error& error) {
        // The source, not the number, tells the class's own errors from those of the helpers, so
        // Raise must keep setting it.
        if (error.Source() == ComponentSource(kSource))
            throw;
        Raise(CFileErrors::ComponentFailure);
    } catch (...) {
        Raise(CFileErrors::ComponentFailure);
    }
}

// Gives -1 when there is no separator, so callers add 1 and get 0: the whole string is then the
// name and the folder is "".
qsizetype LastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
}

} // namespace

void CFileEx::Init(const QString& pathFileName)
{
    SetPathFileName(pathFileName);
}

void CFileEx::SetPathFileName(const QString& pathFileName)
{
    // The check comes before the assignment, so a refused empty name leaves the former one in
    // force.
    if (pathFileName.isEmpty())
        Raise(CFileErrors::InvalidFileName);
    m_pathFileName = pathFileName;
}

void CFileEx::RequireName() const
{
    if (m_pathFileName.isEmpty())
        Raise(CFileErrors::NotInitialized);
}

// Accepts files only: a folder raises FileNotFound here, although Exists and Attributes, which use
// FindFirst, accept folders and patterns.
QString CFileEx::Found() const
{
    const auto found = FindPath(m_pathFileName);
    if (!found || !QFileInfo(*found).isFile())
        Raise(CFileErrors::FileNotFound);
    return *found;
}

QString CFileEx::FileName() const
{
    RequireName();
    // For "C:\Data\Lib.backup.vxb" the last separator is at 7, so leaf is "Lib.backup.vxb"; its
    // last dot at 10 leaves "Lib.backup". A name such as ".profile" gives "" here and "profile" as
    // extension.
    const QString leaf = m_pathFileName.mid(LastSeparator(m_pathFileName) + 1);
    const qsizetype dot = leaf.lastIndexOf(u'.');
    return dot < 0 ? leaf : leaf.left(dot);
}

QString CFileEx::FileExt() const
{
    RequireName();
    // Only a dot of the file's own name: a dotted folder is no extension.
    const QString leaf = m_pathFileName.mid(LastSeparator(m_pathFileName) + 1);
    const qsizetype dot = leaf.lastIndexOf(u'.');
    return dot < 0 ? QString() : leaf.mid(dot + 1);
}

QString CFileEx::FilePath() const
{
    RequireName();
    return m_pathFileName.left(LastSeparator(m_pathFileName) + 1);
}

bool CFileEx::Exists() const
{
    RequireName();
    return Member([&] { return FindFirst(m_pathFileName).has_value(); });
}

long CFileEx::Size() const
{
    RequireName();
    return Member([&] {
        const QFileInfo info(Found());
        // Sizes above 2147483647 do not fit the signed 32-bit answer. The Overflow thrown here
        // reaches the caller as ComponentFailure, as do the other errors thrown without the
        // class's source.
        if (info.size() > 0x7FFFFFFF)
            throw Error(ErrorNumber::Overflow, QStringLiteral("Overflow"));
        return static_cast<long>(info.size());
    });
}

long CFileEx::Attributes() const
{
    RequireName();
    return Member([&] {
        const auto entry = FindFirst(m_pathFileName);
        if (!entry)
            Raise(CFileErrors::FileNotFound);
        return AttributesOf(*entry);
    });
}

bool CFileEx::ReadOnly() const
{
    // Goes through Attributes, so a missing entry raises FileNotFound instead of answering False.
    return (Attributes() & FileAttributes::ReadOnly) != 0;
}

QString CFileEx::ShortFileName() const
{
    RequireName();
    return Member([&] { return Found(); });
}

QString CFileEx::Contents() const
{
    RequireName();
    return Member([&] {
        QFile file(Found());
        if (!file.open(QIODevice::ReadOnly))
            throw Error(ErrorNumber::PermissionDenied, QStringLiteral("Permission denied"));
        QString text = FromCp1252(file.readAll());
        // CR LF is tested first, or its LF alone would go and leave a stray CR. Only one line end
        // is cut: "a" followed by two of them keeps the first.
        if (text.endsWith(QStringLiteral("\r\n")))
            text.chop(2);
        else if (text.endsWith(u'\n') || text.endsWith(u'\r'))
            text.chop(1);
        return text;
    });
}

void CFileEx::SetContents(const QString& text)
{
    RequireName();
    Member([&] {
        // The file may not exist yet, so the name is resolved, not searched with Found. "abc" is
        // stored as five bytes with CR LF, and Contents gives "abc" back.
        QFile file(ResolvePath(m_pathFileName));
        const QByteArray bytes = ToCp1252(text + QStringLiteral("\r\n"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            throw Error(ErrorNumber::PathFileAccessError, QStringLiteral("Path/File access error"));
    });
}

void CFileEx::Copy(const QString& newFileName) const
{
    RequireName();
    Member([&] {
        const QString target = newFileName.trimmed();
        if (target.isEmpty())
            Raise(CFileErrors::InvalidFileName);
        // An existing target is replaced, and copying the file onto itself counts as success,
        // since CopyFile answers true for it.
        if (!CopyFile(Found(), target))
            Raise(CFileErrors::CopyFailed);
    });
}

void CFileEx::Move(const QString& newFileName) const
{
    RequireName();
    Member([&] {
        const QString target = newFileName.trimmed();
        if (target.isEmpty())
            Raise(CFileErrors::InvalidFileName);
        // With replace false an existing target is kept and ends in MoveFailed.
        if (!MoveEntry(Found(), target, false))
            Raise(CFileErrors::MoveFailed);
    });
}

void CFileEx::Delete() const
{
    RequireName();
    Member([&] {
        const auto found = FindPath(m_pathFileName.trimmed());
        // The two steps keep the errors apart: FileNotFound when no such file is there,
        // DeleteFailed when it is there but cannot be removed.
        if (!found || !QFileInfo(*found).isFile())
            Raise(CFileErrors::FileNotFound);
        if (!QFile::remove(*found))
            Raise(CFileErrors::DeleteFailed);
    });
}

bool CFileEx::IdenticalWith(const QString& referenceFileName) const
{
    RequireName();
    return Member([&] {
        if (referenceFileName.isEmpty())
            Raise(CFileErrors::InvalidFileName);
        const QString own = Found();
        const auto reference = FindPath(referenceFileName);
        if (!reference || !QFileInfo(*reference).isFile())
            Raise(CFileErrors::FileNotFound);
        // One file reached by two names is settled here without reading it.
        if (SameFile(own, *reference))
            return true;
        QFile a(own);
        QFile b(*reference);
        if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
            throw Error(ErrorNumber::PermissionDenied, QStringLiteral("Permission denied"));
        // The loop below stops at the end of the first file, so sizes must agree first: a file of
        // 16384 bytes would otherwise equal one of 16385 that begins with the same bytes. Two
        // empty files skip the loop and are identical.
        if (a.size() != b.size())
            return false;
        constexpr qint64 block = 16384;
        while (!a.atEnd()) {
            const QByteArray left = a.read(block);
            if (left != b.read(block))
                return false;
        }
        return true;
    });
}

} // namespace vx::services
