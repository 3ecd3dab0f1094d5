// The explorer's open code databases, by database index 1 to OpenDbCount: the
// Database of each with its four table cursors (and the Search tab's result
// cursor). An index is handed out once per run; a closed one leaves an empty
// slot. Owned by the store's context; opening and closing are the store's
// procedures (OpenDatabases.h).
#pragma once

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <QString>
#include <memory>
#include <vector>

namespace vx::store {

struct OpenDatabaseSlot {
    std::unique_ptr<dao::Database> Database;
    std::unique_ptr<dao::Recordset> Categories; // opened on index "LevelCateg"
    std::unique_ptr<dao::Recordset> CodeChunks; // "CategName"
    std::unique_ptr<dao::Recordset> Attachments; // "CodeID"
    std::unique_ptr<dao::Recordset> Properties; // QmSysDb, "Name"
    std::unique_ptr<dao::Recordset> Search; // filled by the Search tab
};

class OpenDatabaseSet {
public:
    OpenDatabaseSet() = default;
    OpenDatabaseSet(const OpenDatabaseSet&) = delete;
    OpenDatabaseSet& operator=(const OpenDatabaseSet&) = delete;

    // The highest index handed out in this run; never lowered.
    int OpenDbCount() const { return static_cast<int>(m_slots.size()); }

    // Nothing for an empty slot or an index out of range.
    dao::Database* OpenDbDatabase(int index) const;
    dao::Recordset* OpenDbCategories(int index) const;
    dao::Recordset* OpenDbCodeChunks(int index) const;
    dao::Recordset* OpenDbAttachments(int index) const;
    dao::Recordset* OpenDbProperties(int index) const;
    dao::Recordset* OpenDbSearch(int index) const;
    void SetOpenDbSearch(int index, std::unique_ptr<dao::Recordset> search);

    // The indexes of the filled slots, in order.
    std::vector<int> OpenIndexes() const;

    // Takes the next index for a newly opened database.
    int Add(OpenDatabaseSlot slot);
    // The slot itself (empty or not); nothing out of range.
    OpenDatabaseSlot* Slot(int index);

    // "DB" and the index in three digits.
    static QString DatabaseKey(int index);

private:
    const OpenDatabaseSlot* Find(int index) const;
    std::vector<OpenDatabaseSlot> m_slots;
};

} // namespace vx::store
