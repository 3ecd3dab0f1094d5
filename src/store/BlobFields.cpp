/*
 * Copies whole files into and out of binary database fields, piece by piece. Both groups of entry
 * points share the same helpers: OpenSource fixes the length, StorePieces appends, and WritePieces
 * reads back by offset. The helpers throw on the first problem, and the entry points turn that
 * into False. Progress goes through a step callback, which may be empty. The length to read back
 * comes from the row's FileSize or DataSize, or from the size of the field itself.
 */
#include "store/BlobFields.h"

#include "platform/basic/SaveFile.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Recordset.h"
#include "services/ErrorSink.h"
#include "store/StoreContext.h"

#include <QFile>
#include <algorithm>
#include <cmath>

namespace vx::store {
namespace {

// Fixes the length that the whole copy then goes by: bytes added to the file later are not read,
// while a file that shrinks fails in ReadPiece. A file of exactly MaxFieldBytes still passes.
void OpenSource(QFile& file, qint64& length)
{
    const QString path = file.fileName();
    if (!file.open(QIODevice::ReadOnly))
        throw Error(ErrorNumber::FileNotFound,
            QStringLiteral("The file '%1' could not be read: %2.").arg(path, file.errorString()));
    length = file.size();
    if (length > dao::MaxFieldBytes)
        throw Error(dao::DaoError::FieldTooSmall,
            QStringLiteral("The file '%1' is larger than the database can hold (%2 bytes at most).")
                .arg(path)
                .arg(dao::MaxFieldBytes));
}

// QFile::read can give fewer bytes than asked at the file's end or on a read error; a short piece
// therefore throws before it reaches the field. A length of 0 gives an empty piece and passes.
QByteArray ReadPiece(QFile& file, qint64 length)
{
    QByteArray piece = file.read(length);
    if (piece.size() != length)
        throw Error(ErrorNumber::PathFileAccessError,
            QStringLiteral("The file '%1' could not be read to its end.").arg(file.fileName()));
    return piece;
}

// Stores the file in the field: the remainder piece first, then the full
// pieces in file order. step runs after each append with the bytes so far.
void StorePieces(dao::Recordset& rs, const QString& field, QFile& file, qint64 length,
    const std::function<void(qint64 done, bool fullPiece)>& step)
{
    // The field is emptied first, because AppendChunk adds to what it holds and an edited row may
    // hold an older file.
    rs.SetValue(field, Variant(QByteArray()));
    // A file of 40000 bytes gives a remainder of 7232 and two full pieces, so step gets 7232,
    // 23616 and 40000. When the length is a multiple of kBlobPiece, an empty piece is appended and
    // step still runs once for it.
    const qint64 remainder = length % kBlobPiece;
    rs.AppendChunk(field, ReadPiece(file, remainder));
    if (step)
        step(remainder, false);
    qint64 done = remainder;
    for (qint64 i = 0; i < length / kBlobPiece; ++i) {
        rs.AppendChunk(field, ReadPiece(file, kBlobPiece));
        done += kBlobPiece;
        if (step)
            step(done, true);
    }
}

// Writes the first length bytes of the field, the full pieces first and the
// remainder last, into a new file that takes the target's name at the end.
void WritePieces(const dao::Recordset& rs, const QString& field, const QString& path, qint64 length,
    const std::function<void(qint64 done, bool fullPiece)>& step)
{
    ReplacingFile file(path);
    if (!file.Open())
        throw Error(ErrorNumber::PathFileAccessError,
            QStringLiteral("The file '%1' could not be written: %2.").arg(path, file.ErrorString()));
    const auto write = [&](qint64 offset, qint64 size) {
        const QByteArray piece = size > 0 ? rs.GetChunk(field, offset, size) : QByteArray();
        // The length asked for can exceed what the field holds; the short chunk then throws here,
        // before Commit, and the target is not replaced.
        if (piece.size() != size)
            throw Error(dao::DaoError::Corrupt,
                QStringLiteral("The field %1 holds fewer bytes than the file's size.").arg(field));
        if (!file.Write(piece))
            throw Error(ErrorNumber::PathFileAccessError,
                QStringLiteral("The file '%1' could not be written: %2.").arg(path, file.ErrorString()));
    };
    // 40000 bytes are read as 16384 from 0, 16384 from 16384 and 7232 from 32768. The pieces are
    // cut elsewhere than in StorePieces, which does not matter because the field is one run of
    // bytes.
    const qint64 full = length / kBlobPiece;
    for (qint64 i = 0; i < full; ++i) {
        write(i * kBlobPiece, kBlobPiece);
        if (step)
            step((i + 1) * kBlobPiece, true);
    }
    write(full * kBlobPiece, length % kBlobPiece);
    if (step)
        step(length, false);
    if (!file.Commit())
        throw Error(ErrorNumber::PathFileAccessError,
            QStringLiteral("The file '%1' could not be written: %2.").arg(path, file.ErrorString()));
}

} // namespace

namespace mDatabaseSupport {

bool InsertFileInRecordset(StoreContext& context, dao::Recordset& recordset, const QString& fieldName,
    const QString& path, qint64& fileSize)
{
    StoreHost& host = context.Host;
    services::mGlobals::Progress& progress = context.App.Progress;
    // Set only once the progress has started, so a file that cannot be opened leaves the progress
    // and the status text alone.
    bool started = false;
    const bool stored = context.Guarded(QStringLiteral("mDatabaseSupport.InsertFileInRecordset"), [&] {
        qint64 length = 0;
        QFile file(path);
        OpenSource(file, length);
        // One step for each full piece and one for the remainder, which counts even when it is
        // empty: 40000 / 16384 + 1 = 3.
        progress.StartProgress(static_cast<int>(length / kBlobPiece + 1));
        started = true;
        host.SetStatusText(QStringLiteral("Attaching ") + path + QStringLiteral("..."));
        StorePieces(recordset, fieldName, file, length, [&](qint64, bool fullPiece) {
            progress.SetValue(std::min(progress.Value() + 1, progress.Max()));
            if (fullPiece)
                context.DoEvents();
        });
        // Reached only after the last piece, so a failure leaves the caller's value as it was.
        fileSize = length;
    });
    if (started) {
        progress.SetValue(0);
        if (stored)
            host.SetStatusText(QStringLiteral("Attaching ") + path + QStringLiteral(" - done."));
        else
            host.SetStatusText(QString());
        progress.StopProgress(false);
    }
    return stored;
}

bool GetFileFromRecordset(StoreContext& context, dao::Recordset& attachments, qint32 attachmentId,
    const QString& fieldName, const QString& path)
{
    StoreHost& host = context.Host;
    services::mGlobals::Progress& progress = context.App.Progress;
    // Kept apart from the result of Guarded: a missing row ends the work normally, with written
    // true and found false, while a failing Seek gives written false and is not logged as a
    // missing attachment.
    bool found = false;
    bool started = false;
    const bool written = context.Guarded(QStringLiteral("mDatabaseSupport.GetFileFromRecordset"), [&] {
        attachments.SetIndex(QStringLiteral("PrimaryKey"));
        found = attachments.Seek(QStringLiteral("="), { Variant(attachmentId) });
        if (!found)
            return;
        const qint64 length = attachments.Value(QStringLiteral("FileSize")).ToDouble();
        progress.StartProgress(static_cast<int>(length / kBlobPiece + 1));
        started = true;
        host.SetStatusText(QStringLiteral("Saving ") + path + QStringLiteral("..."));
        WritePieces(attachments, fieldName, path, length, [&](qint64, bool fullPiece) {
            progress.SetValue(std::min(progress.Value() + 1, progress.Max()));
            if (fullPiece)
                context.DoEvents();
        });
    });
    if (written && !found) {
        context.App.ErrorReport.DbgWriteToLog(QStringLiteral("Could not find attachment ID:")
            + services::mSupport::NumberWithSign(attachmentId));
        return false;
    }
    if (started) {
        host.SetStatusText(
            written ? QStringLiteral("Saving ") + path + QStringLiteral(" - done.") : QString());
        progress.StopProgress(false);
    }
    return written;
}

bool InsertFileInRecordsetEx(
    StoreContext& context, dao::Recordset& recordset, const QString& fieldName, const QString& path)
{
    return context.Guarded(QStringLiteral("mDatabaseSupport.InsertFileInRecordsetEx"), [&] {
        qint64 length = 0;
        QFile file(path);
        OpenSource(file, length);
        StorePieces(recordset, fieldName, file, length, {});
        recordset.SetValue(QStringLiteral("DataSize"), Variant(static_cast<double>(length)));
    });
}

bool GetFileFromRecordsetEx(
    StoreContext& context, dao::Recordset& recordset, const QString& fieldName, const QString& path)
{
    return context.Guarded(QStringLiteral("mDatabaseSupport.GetFileFromRecordsetEx"), [&] {
        const qint64 length = recordset.Value(QStringLiteral("DataSize")).ToDouble();
        WritePieces(recordset, fieldName, path, length, {});
    });
}

} // namespace mDatabaseSupport

CDbBlobField::CDbBlobField(services::ErrorSink* errors)
    : m_errors(errors)
{
}

// For 40000 bytes, 7232 done gives 18.08 and so 18, and 23616 gives 59. Without RaisePercent or a
// PercentDone to call, nothing is worked out.
void CDbBlobField::Raise(qint64 done, qint64 total)
{
    if (!RaisePercent || !PercentDone)
        return;
    // An empty file is all done at once.
    const double percent
        = total > 0 ? std::nearbyint(static_cast<double>(done) * 100.0 / static_cast<double>(total)) : 100.0;
    PercentDone(static_cast<int>(std::clamp(percent, 0.0, 100.0)));
}

bool CDbBlobField::InsertFileInRecordset(dao::Recordset& rs, const QString& sField, const QString& sFileName)
{
    try {
        qint64 length = 0;
        QFile file(sFileName);
        OpenSource(file, length);
        StorePieces(rs, sField, file, length, [&](qint64 done, bool) { Raise(done, length); });
        return true;
    } catch (...) {
        return false;
    }
}

bool CDbBlobField::GetFileFromRecordset(dao::Recordset& rs, const QString& sField, const QString& sFileName)
{
    return services::Guarded(m_errors, QStringLiteral("CDbBlobField.GetFileFromRecordset"), [&] {
        const qint64 length = rs.FieldSize(sField);
        // The remainder raises nothing here; the closing 100 comes after WritePieces has returned,
        // when the target is in place. A field of 32768 bytes raises 50, 100 and again 100.
        WritePieces(rs, sField, sFileName, length, [&](qint64 done, bool fullPiece) {
            if (fullPiece)
                Raise(done, length);
        });
        Raise(length, length);
    });
}

} // namespace vx::store
