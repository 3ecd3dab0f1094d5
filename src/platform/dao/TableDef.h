// The description of a table: its fields and indexes, as a caller builds it to
// create the table and as the layer reads it back from a file. Plain values;
// a TableDef is not tied to an open database.
#pragma once

#include "platform/basic/Variant.h"
#include "platform/dao/DaoExport.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vx::dao {

// The engine's field types, numbered as the engine numbers them.
enum class FieldType {
    Boolean = 1,
    Byte = 2,
    Integer = 3,
    Long = 4,
    Double = 7,
    Date = 8,
    Text = 10,
    LongBinary = 11,
    Memo = 12,
};

struct VX_DAO_EXPORT Field {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; // characters, for Text; 0 is 255
    bool autoIncrement = false; // an AutoNumber: a Long that is never given twice
    bool required = false;
    bool allowZeroLength = false; // Text and Memo only
    Variant defaultValue; // Empty: none
    int ordinalPosition = 0; // set by the table from the order of appending

    // Memo and binary fields are read only when a caller asks for them.
    bool IsLong() const { return type == FieldType::Memo || type == FieldType::LongBinary; }
    bool IsText() const { return type == FieldType::Text || type == FieldType::Memo; }
};

struct VX_DAO_EXPORT Index {
    QString name;
    QStringList fields; // all ascending
    bool primary = false;
    bool unique = false;
    bool required = false;
    bool ignoreNulls = false;
};

class VX_DAO_EXPORT TableDef {
public:
    TableDef() = default;
    explicit TableDef(QString name)
        : m_name(std::move(name))
    {
    }

    const QString& Name() const { return m_name; }

    // Appends a field; the reference stays valid until the next append.
    Field& CreateField(const QString& name, FieldType type, int size = 0);
    Index& CreateIndex(const QString& name, const QStringList& fields);

    const QList<Field>& Fields() const { return m_fields; }
    const QList<Index>& Indexes() const { return m_indexes; }

    // Case-blind, as the engine finds names; nullptr when there is none.
    const Field* FindField(QStringView name) const;
    const Index* FindIndex(QStringView name) const;

    // Used when reading a table back from a file.
    void AddField(Field field) { m_fields.append(std::move(field)); }
    void AddIndex(Index index) { m_indexes.append(std::move(index)); }

private:
    QString m_name;
    QList<Field> m_fields;
    QList<Index> m_indexes;
};

} // namespace vx::dao
