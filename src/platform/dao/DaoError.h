// The engine's error numbers as callers test them, and the texts that go with
// them. Every failure of the database layer is a vx::Error with one of these.
#pragma once

#include "platform/basic/Error.h"
#include "platform/dao/DaoExport.h"

namespace vx::dao {

namespace DaoError {
inline constexpr long UpdateWithoutEdit = 3020; // Update or CancelUpdate without AddNew or Edit
inline constexpr long NoCurrentRecord = 3021;
inline constexpr long DuplicateKey = 3022;
inline constexpr long FileNotFound = 3024; // couldn't find file
inline constexpr long DiskFull = 3026;
inline constexpr long ReadOnly = 3027;
inline constexpr long NoTransaction = 3034;
inline constexpr long DiskError = 3043;
inline constexpr long FileInUse = 3045; // the file is held exclusively elsewhere
inline constexpr long Corrupt = 3049;
inline constexpr long IndexNullKey = 3058;
inline constexpr long NoCurrentIndex = 3019;
inline constexpr long TableExists = 3010;
inline constexpr long CannotOpen = 3051;
inline constexpr long TableNotFound = 3078;
inline constexpr long FieldNotUpdatable = 3164;
inline constexpr long FieldTooSmall = 3163; // also a binary over the engine's limit
inline constexpr long RecordDeleted = 3167;
inline constexpr long LockedByOtherUser = 3186;
inline constexpr long DatabaseExists = 3204;
inline constexpr long InvalidBookmark = 3159;
inline constexpr long NotSupported = 3251;
inline constexpr long TableLocked = 3262;
inline constexpr long ItemNotFound = 3265;
inline constexpr long RequiredIsNull = 3314;
inline constexpr long ZeroLengthString = 3315;
inline constexpr long UnrecognizedFormat = 3343;
inline constexpr long ObjectClosed = 3420;
inline constexpr long EngineError = 3000;
inline constexpr long InvalidArgument = 3001;
inline constexpr long NotAnIndex = 3800;
} // namespace DaoError

// The largest binary or text a field takes: the engine's own limit.
inline constexpr qint64 MaxFieldBytes = 1'000'000'000;

// The one text of error 3186, as the save prompts quote it.
VX_DAO_EXPORT QString LockedText();
// Error 3186 as a read meets it: another process holds the whole file while
// it writes. The file is busy, not broken; the same read works once it is done.
VX_DAO_EXPORT QString ReadLockedText(const QString& path);
VX_DAO_EXPORT bool IsReadKeptOut(long number, const QString& description);
// A write the file refused for the user's reasons, not the program's: a lock
// of another user, a file this user may not change, a full disk. The run that
// met one stops there: every further write would meet it too.
VX_DAO_EXPORT bool IsWriteRefused(long number);

[[noreturn]] VX_DAO_EXPORT void Fail(
    long number, const QString& description, const QString& source = QStringLiteral("DAO.Database"));

} // namespace vx::dao
