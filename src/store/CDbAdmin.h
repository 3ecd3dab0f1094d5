// The exclusive test, and a repair or compact of one file that is not open,
// as a reusable component that raises its errors to its caller (source: the
// program's name and ".CDbAdmin").
#pragma once

#include <QString>

namespace vx::store {

class CDbAdmin {
public:
    static constexpr long ErrorFileNotFound = 15001;
    static constexpr long ErrorNoExclusiveAccess = 15002;
    static constexpr long ErrorComponentFailure = 15003;

    // Whether nobody has the file open now; a missing file raises "File not found".
    bool CanOpenDbExclusively(const QString& fileName);

    // Each needs the file to itself. With createBackup a copy FileName.bak is
    // made first and deleted after success; when the engine fails, the
    // backup is put back and the result is False.
    bool RepairDatabase(const QString& fileName, bool createBackup);
    bool CompactDatabase(const QString& fileName, const QString& password, bool createBackup);

private:
    void RequireFile(const QString& fileName);
    [[noreturn]] void Raise(long offset, const QString& description);
};

} // namespace vx::store
