/*
 * Finds, inspects, moves, copies, reads and writes files for callers that want a plain answer
 * instead of an exception. The free functions do the disk work; the CFile members run it inside
 * Guarded, having first set their result to the failure answer, so a step that throws leaves that
 * answer in place. Names of existing entries go through FindPath or FindFirst, names of targets
 * through ResolvePath, since a target need not exist yet. The class keeps no state but the error
 * sink, so its calls need no order.
 */
#include "services/CFile.h"

#include "platform/basic/Path.h"
#include "platform/basic/SaveFile.h"
#include "platform/basic/Text.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

namespace vx::services {
namespace {

[[noreturn]] void Fail(long number, const char* description)
{
    throw Error(number, QString::fromLatin1(description));
}

bool IsPattern(const QString& name)
{
    const QString leaf = FileNameOf(name);
    return leaf.contains(u'*') || leaf.contains(u'?');
}

} // namespace

std::optional<QFileInfo> FindFirst(const QString& name)
{
    if (name.isEmpty())
        return std::nullopt;
    if (!IsPattern(name)) {
        const auto found = FindPath(name);
        return found ? std::optional<QFileInfo>(QFileInfo(*found)) : std::nullopt;
    }
    const QString folderPart = FolderOf(name);
    // A bare pattern such as "*.txt" has no folder part and searches the current folder.
    const auto folder = FindPath(folderPart.isEmpty() ? QStringLiteral(".") : folderPart);
    if (!folder)
        return std::nullopt;
    QString pattern = FileNameOf(name);
    // "*.*" matches every name on Windows, dotted or not.
    if (pattern == QStringLiteral("*.*"))
        pattern = QStringLiteral("*");
    QDir dir(*folder);
    dir.setNameFilters({ pattern });
    // Hidden entries count as matches but "." and ".." do not, so "*" in an empty folder finds
    // nothing. Without QDir::CaseSensitive the name filter ignores letter case.
    dir.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // The order decides which match is the first: with b.txt and A.txt present, "*.txt" answers
    // A.txt.
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    const QFileInfoList entries = dir.entryInfoList();
    return entries.isEmpty() ? std::nullopt : std::optional<QFileInfo>(entries.first());
}

// Only two bits can come out: a folder its owner may not write gives 16 + 1 = 17, a writable file
// gives 0.
long AttributesOf(const QFileInfo& entry)
{
    long attributes = 0;
    if (entry.isDir())
        attributes |= FileAttributes::Directory;
    // The owner's write bit, not access(): root may write everything, yet a
    // file can still be marked read-only.
    if (!(entry.permissions() & QFileDevice::WriteOwner))
        attributes |= FileAttributes::ReadOnly;
    return attributes;
}

bool MoveEntry(const QString& from, const QString& to, bool replace)
{
    const auto source = FindPath(from);
    if (!source || to.isEmpty())
        return false;
    const QString target = ResolvePath(to);
    // exists() follows links and is false for a dangling one; isSymLink() catches that case,
    // because the name is taken all the same.
    if (QFileInfo(target).exists() || QFileInfo(target).isSymLink()) {
        // Even with replace a folder is not overwritten, nor a file moved onto itself: the swap
        // below would end by removing the only copy.
        if (!replace || QFileInfo(target).isDir() || SameFile(*source, target))
            return false;
        if (QFileInfo(*source).isDir())
            return false;
        // Copy first, then swap: a failed move leaves the old target intact.
        const QString staged = target + QStringLiteral(".vxmove");
        // QFile::copy refuses an existing target, so a leftover staged file would block the move.
        QFile::remove(staged);
        if (!QFile::copy(*source, staged))
            return false;
        // The staged copy lies beside the target, where rename() can replace the target in one
        // step. QFile::rename would refuse, since the target exists.
        if (::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData()) != 0) {
            QFile::remove(staged);
            return false;
        }
        return QFile::remove(*source);
    }
    if (QFileInfo(*source).isDir())
        return QDir().rename(*source, target);
    // QFile::rename copies across file systems when it must.
    return QFile::rename(*source, target);
}

bool CopyFile(const QString& from, const QString& to)
{
    const auto source = FindPath(from);
    if (!source || !QFileInfo(*source).isFile() || to.isEmpty())
        return false;
    const QString target = ResolvePath(to);
    // A file copied onto itself already has the wanted content, so this succeeds without opening
    // anything.
    if (SameFile(*source, target))
        return true;
    QFile input(*source);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    // QSaveFile gathers the data apart and puts it under the target's name on commit(), so a copy
    // that breaks off leaves an existing target as it was.
    QSaveFile output(target);
    if (!OpenSaveFile(output))
        return false;
    while (!input.atEnd()) {
        const QByteArray block = input.read(1 << 16);
        // atEnd() was false, so an empty block means a read error, not the end. An empty source
        // skips the loop and commits an empty target.
        if (block.isEmpty() || output.write(block) != block.size()) {
            output.cancelWriting();
            return false;
        }
    }
    return output.commit();
}

bool CFile::FileExists(const QString& fileName)
{
    bool exists = false;
    Guarded(m_errors, QStringLiteral("CFile.FileExists"), [&] { exists = FindFirst(fileName).has_value(); });
    return exists;
}

bool CFile::GetFileAttributes(const QString& fileName, long attributes)
{
    bool result = false;
    Guarded(m_errors, QStringLiteral("CFile.GetFileAttributes"), [&] {
        const auto entry = FindFirst(fileName);
        // All the bits asked for must be set: asking for 17 on a writable folder gives 16 & 17 =
        // 16, hence False. Asking for 0 is True for whatever is found.
        result = entry && (AttributesOf(*entry) & attributes) == attributes;
    });
    return result;
}

long CFile::GetFileSize(const QString& fileName)
{
    long size = -1;
    Guarded(m_errors, QStringLiteral("CFile.GetFileSize"), [&] {
        const auto entry = FindFirst(fileName);
        if (!entry)
            return;
        // The answer must fit a signed 32-bit number: 2147483647 bytes are still reported, one
        // more raises Overflow and size stays -1.
        if (entry->size() > 0x7FFFFFFF)
            Fail(ErrorNumber::Overflow, "Overflow");
        size = static_cast<long>(entry->size());
    });
    return size;
}

long CFile::IsFileReadOnly(const QString& fileName)
{
    long result = -1;
    Guarded(m_errors, QStringLiteral("CFile.IsFileReadOnly"), [&] {
        if (const auto entry = FindFirst(fileName))
            result = (AttributesOf(*entry) & FileAttributes::ReadOnly) ? 1 : 0;
    });
    return result;
}

bool CFile::Move(const QString& existingFileName, const QString& newFileName)
{
    bool moved = false;
    Guarded(m_errors, QStringLiteral("CFile.Move"),
        [&] { moved = MoveEntry(existingFileName.trimmed(), newFileName.trimmed(), false); });
    return moved;
}

bool CFile::MoveAndReplace(const QString& existingFileName, const QString& newFileName)
{
    bool moved = false;
    Guarded(m_errors, QStringLiteral("CFile.MoveAndReplace"),
        [&] { moved = MoveEntry(existingFileName.trimmed(), newFileName.trimmed(), true); });
    return moved;
}

bool CFile::Copy(const QString& existingFileName, const QString& newFileName)
{
    bool copied = false;
    Guarded(m_errors, QStringLiteral("CFile.Copy"),
        [&] { copied = CopyFile(existingFileName.trimmed(), newFileName.trimmed()); });
    return copied;
}

bool CFile::Delete(const QString& existingFileName)
{
    bool deleted = false;
    Guarded(m_errors, QStringLiteral("CFile.Delete"), [&] {
        // The name does not go through FindFirst, so a pattern is not expanded into a file to
        // delete; folders are refused.
        const auto found = FindPath(existingFileName.trimmed());
        deleted = found && QFileInfo(*found).isFile() && QFile::remove(*found);
    });
    return deleted;
}

QString CFile::ReadTextFileInString(const QString& fileName)
{
    QString text;
    Guarded(m_errors, QStringLiteral("CFile.ReadTextFileInString"), [&] {
        const auto found = FindPath(fileName);
        QFile file(found.value_or(fileName));
        // A missing file and one that cannot be opened end in the same error. The test of found
        // comes first, so the fallback name given to QFile is not opened.
        if (!found || !file.open(QIODevice::ReadOnly))
            Fail(ErrorNumber::FileNotFound, "File not found");
        text = FromCp1252(file.readAll());
    });
    return text;
}

void CFile::WriteFromString(const QString& fileName, const QString& contents)
{
    Guarded(m_errors, QStringLiteral("CFile.WriteFromString"), [&] {
        QFile file(ResolvePath(fileName));
        // The file may be new, hence ResolvePath above. Truncate drops the old content, so a
        // shorter text leaves no tail of a longer one.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            Fail(ErrorNumber::PathFileAccessError, "Path/File access error");
        const QByteArray bytes = ToCp1252(contents);
        if (file.write(bytes) != bytes.size())
            Fail(ErrorNumber::PathFileAccessError, "Path/File access error");
    });
}

} // namespace vx::services
