// Whole files in binary fields, in pieces of 16384 bytes so that no file is
// held in memory: attachments with the main window's progress and status
// texts (mDatabaseSupport), designer companions without (CDbBlobField).
// Storing fills the field of the caller's added or edited row, which the
// caller updates; reading writes the target anew, replacing it only once every
// byte is written.
#pragma once

#include <QString>
#include <functional>

namespace vx::dao {
class Recordset;
}
namespace vx::services {
class ErrorSink;
}

namespace vx::store {

class StoreContext;

inline constexpr qint64 kBlobPiece = 16384;

namespace mDatabaseSupport {

// Stores the file in the named field and gives its length. A failure stops
// at once, is reported once and gives False; the caller then cancels the row.
bool InsertFileInRecordset(StoreContext& context, dao::Recordset& recordset, const QString& fieldName,
    const QString& path, qint64& fileSize);
// Seeks the attachment by "PrimaryKey" and writes its first FileSize bytes to
// path. False when it is not there (logged) or a step failed (reported).
bool GetFileFromRecordset(StoreContext& context, dao::Recordset& attachments, qint32 attachmentId,
    const QString& fieldName, const QString& path);

// The same without progress, keeping the length in a field "DataSize".
bool InsertFileInRecordsetEx(
    StoreContext& context, dao::Recordset& recordset, const QString& fieldName, const QString& path);
bool GetFileFromRecordsetEx(
    StoreContext& context, dao::Recordset& recordset, const QString& fieldName, const QString& path);

} // namespace mDatabaseSupport

class CDbBlobField {
public:
    // Failures of reading go to errors; storing reports nothing and answers False.
    explicit CDbBlobField(services::ErrorSink* errors = nullptr);

    bool RaisePercent = false;
    // Raised with 0 to 100 while RaisePercent is True.
    std::function<void(int percent)> PercentDone;

    bool InsertFileInRecordset(dao::Recordset& rs, const QString& sField, const QString& sFileName);
    // Writes all bytes of the field; false when a step failed.
    bool GetFileFromRecordset(dao::Recordset& rs, const QString& sField, const QString& sFileName);

private:
    void Raise(qint64 done, qint64 total);
    services::ErrorSink* m_errors;
};

} // namespace vx::store
