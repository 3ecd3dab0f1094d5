/*
 * Appends fields and indexes to a table's description and finds them by a case-blind scan in that
 * order; a duplicate name is not refused, and the first one is found.
 */
#include "platform/dao/TableDef.h"

#include "platform/basic/Text.h"

namespace vx::dao {

Field& TableDef::CreateField(const QString& name, FieldType type, int size)
{
    Field field;
    field.name = name;
    field.type = type;
    // Only Text keeps a size: 50 stays 50, 0 or less becomes 255, and a Memo given 50 gets 0.
    field.size = type == FieldType::Text ? (size > 0 ? size : 255) : 0;
    field.ordinalPosition = static_cast<int>(m_fields.size());
    m_fields.append(field);
    return m_fields.last();
}

Index& TableDef::CreateIndex(const QString& name, const QStringList& fields)
{
    Index index;
    index.name = name;
    index.fields = fields;
    m_indexes.append(index);
    return m_indexes.last();
}

const Field* TableDef::FindField(QStringView name) const
{
    for (const Field& field : m_fields)
        if (EqualText(field.name, name))
            return &field;
    return nullptr;
}

const Index* TableDef::FindIndex(QStringView name) const
{
    for (const Index& index : m_indexes)
        if (EqualText(index.name, name))
            return &index;
    return nullptr;
}

} // namespace vx::dao
