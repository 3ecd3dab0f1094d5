#include "store/OpenDatabaseSet.h"

#include "services/NodeKeys.h"

namespace vx::store {

const OpenDatabaseSlot* OpenDatabaseSet::Find(int index) const
{
    if (index < 1 || index > OpenDbCount())
        return nullptr;
    const OpenDatabaseSlot& slot = m_slots[static_cast<std::size_t>(index - 1)];
    return slot.Database ? &slot : nullptr;
}

dao::Database* OpenDatabaseSet::OpenDbDatabase(int index) const
{
    const OpenDatabaseSlot* slot = Find(index);
    return slot ? slot->Database.get() : nullptr;
}

dao::Recordset* OpenDatabaseSet::OpenDbCategories(int index) const
{
    const OpenDatabaseSlot* slot = Find(index);
    return slot ? slot->Categories.get() : nullptr;
}

dao::Recordset* OpenDatabaseSet::OpenDbCodeChunks(int index) const
{
    const OpenDatabaseSlot* slot = Find(index);
    return slot ? slot->CodeChunks.get() : nullptr;
}

dao::Recordset* OpenDatabaseSet::OpenDbAttachments(int index) const
{
    const OpenDatabaseSlot* slot = Find(index);
    return slot ? slot->Attachments.get() : nullptr;
}

dao::Recordset* OpenDatabaseSet::OpenDbProperties(int index) const
{
    const OpenDatabaseSlot* slot = Find(index);
    return slot ? slot->Properties.get() : nullptr;
}

dao::Recordset* OpenDatabaseSet::OpenDbSearch(int index) const
{
    const OpenDatabaseSlot* slot = Find(index);
    return slot ? slot->Search.get() : nullptr;
}

void OpenDatabaseSet::SetOpenDbSearch(int index, std::unique_ptr<dao::Recordset> search)
{
    if (OpenDatabaseSlot* slot = Slot(index); slot && slot->Database)
        slot->Search = std::move(search);
}

std::vector<int> OpenDatabaseSet::OpenIndexes() const
{
    std::vector<int> indexes;
    for (int index = 1; index <= OpenDbCount(); ++index)
        if (Find(index))
            indexes.push_back(index);
    return indexes;
}

int OpenDatabaseSet::Add(OpenDatabaseSlot slot)
{
    m_slots.push_back(std::move(slot));
    return OpenDbCount();
}

OpenDatabaseSlot* OpenDatabaseSet::Slot(int index)
{
    if (index < 1 || index > OpenDbCount())
        return nullptr;
    return &m_slots[static_cast<std::size_t>(index - 1)];
}

QString OpenDatabaseSet::DatabaseKey(int index)
{
    return services::mGlobals::DatabaseKey(index);
}

} // namespace vx::store
