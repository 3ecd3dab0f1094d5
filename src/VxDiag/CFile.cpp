/*
 * Runs operations on one file whose path is kept in m_path, and raises a numbered error for a
 * failure it detects. Several methods turn the path into an existing file through ExistingPath,
 * which calls NeedPath itself. SetContents and Exists need only a path that is set, while
 * Directory and FileName work on the text alone.
 */
#include "VxDiag/CFile.h"

#include "VxDiag/DiagError.h"
#include "platform/basic/Path.h"
#include "platform/basic/SaveFile.h"
#include "platform/basic/Text.h"
#include "services/CFile.h"

#include <QFile>
#include <QSaveFile>

namespace vx::diag {
namespace {

const char kClass[] = "CFile";

[[noreturn]] void Fail(long number, const char* message)
{
    Raise(kClass, number, message);
}

// Numbered errors raised inside the step keep their number; any other exception becomes 17019.
template <class Step> auto Guard(Step&& step)
{
    return Translated(kClass, 17019, "CFile component failure", std::forward<Step>(step));
}

} // namespace

void CFile::SetPathFileName(const QString& path)
{
    if (path.isEmpty())
        Fail(17002, "Empty file name not allowed");
    m_path = path;
}

// Init takes an empty path without complaint, so the test in SetPathFileName alone does not rule
// one out.
void CFile::NeedPath() const
{
    if (m_path.isEmpty())
        Fail(17005,
            "Improper initialization - please set the PathFileName property to a non-empy value first");
}

QString CFile::ExistingPath() const
{
    NeedPath();
    const auto found = FindPath(m_path);
    if (!found)
        Fail(17001, "The file specified by PathFileName was not found");
    return *found;
}

QString CFile::ExistingParameter(const QString& name) const
{
    if (name.trimmed().isEmpty())
        Fail(17003, "Invalid file name passed as a parameter");
    const auto found = FindPath(name.trimmed());
    if (!found)
        Fail(17004, "The file passed as a parameter was not found");
    return *found;
}

bool CFile::IdenticalWith(const QString& referenceFileName) const
{
    NeedPath();
    if (referenceFileName.isEmpty())
        Fail(17003, "Invalid file name passed as a parameter");
    // Equal texts answer true without a look at the disk, even when no such file exists.
    if (referenceFileName == m_path)
        return true;
    const QString own = ExistingPath();
    const auto reference = FindPath(referenceFileName);
    if (!reference)
        Fail(17004, "The file passed as a parameter was not found");
    return Guard([&] {
        QFile a(own);
        QFile b(*reference);
        if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
            Fail(17019, "CFile component failure");
        // The loop ends with a, so the lengths must agree first: with 16384 bytes in a and the
        // same plus one more in b, it would otherwise stop after one equal block and answer true.
        if (a.size() != b.size())
            return false;
        while (!a.atEnd()) {
            if (a.read(16384) != b.read(16384))
                return false;
        }
        return true;
    });
}

void CFile::Copy(const QString& newFileName) const
{
    // The new name is checked first, so its 17003 or 17004 goes before an error about the source.
    // NeedPath then runs before the empty test to give an unset path 17005 and not 17001.
    const QString target = ExistingParameter(newFileName);
    const QString source = FindPath(m_path.trimmed()).value_or(QString());
    NeedPath();
    if (source.isEmpty())
        Fail(17001, "The file specified by PathFileName was not found");
    if (!services::CopyFile(source, target))
        Fail(17006, "File copy failed");
}

void CFile::Delete() const
{
    const QString path = ExistingPath();
    if (!QFile::remove(path))
        Fail(17007, "File delete failed");
}

bool CFile::Exists() const
{
    NeedPath();
    return Guard([&] { return services::FindFirst(m_path).has_value(); });
}

long CFile::Attributes() const
{
    const QString path = ExistingPath();
    return Guard([&] { return services::AttributesOf(QFileInfo(path)); });
}

long CFile::Size() const
{
    const QString path = ExistingPath();
    const qint64 size = QFileInfo(path).size();
    // The largest size returned is 2147483647; from 2 GiB on the call raises.
    if (size > 0x7FFFFFFF)
        Fail(17019, "CFile component failure");
    return static_cast<long>(size);
}

bool CFile::ReadOnly() const
{
    return (Attributes() & services::FileAttributes::ReadOnly) != 0;
}

void CFile::Move(const QString& newFileName) const
{
    const QString target = ExistingParameter(newFileName);
    const QString source = ExistingPath();
    // The target exists by the test above, so the move replaces it.
    if (!services::MoveEntry(source, target, true))
        Fail(17008, "File move failed");
}

QString CFile::Contents() const
{
    const QString path = ExistingPath();
    return Guard([&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            Fail(17019, "CFile component failure");
        // Read whole: files of the kernel's own give no size to read up to.
        QList<QByteArray> lines = file.readAll().split('\n');
        // A final line feed leaves an empty piece that is no line: "a\r\nb\r\n" reads as
        // "\r\na\r\nb", and an empty file gives an empty text.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        QString text;
        for (QByteArray& line : lines) {
            if (line.endsWith('\r'))
                line.chop(1);
            text += QStringLiteral("\r\n") + FromCp1252(line);
        }
        return text;
    });
}

void CFile::SetContents(const QString& text) const
{
    NeedPath();
    // ResolvePath is used and not ExistingPath, as the file may not exist yet. QSaveFile writes a
    // temporary file and puts it in place at commit; the fallback writes straight to the file
    // where the folder takes no new one.
    QSaveFile file(ResolvePath(m_path));
    file.setDirectWriteFallback(true);
    const QByteArray bytes = ToCp1252(text) + "\r\n";
    if (!OpenSaveFile(file) || file.write(bytes) != bytes.size() || !file.commit())
        Fail(17019, "CFile component failure");
}

QString CFile::ShortFileName() const
{
    return ExistingPath();
}

QString CFile::Directory() const
{
    QString folder = FolderOf(m_path);
    // A lone "/" is kept, as cutting it would leave no folder.
    if (folder.size() > 1)
        folder.chop(1);
    return folder;
}

QString CFile::FileName() const
{
    return FileNameOf(m_path);
}

} // namespace vx::diag
