// The two kinds of cursor behind a Recordset: over a table (TableCursor) and
// over the rows a query returned (QueryCursor). The table cursor's moves, its
// field reads and its edits are in three files of their own.
// Inside the layer only.
#pragma once

#include "platform/dao/Connection.h"
#include "platform/dao/Recordset.h"

#include <QTemporaryFile>
#include <deque>
#include <map>

namespace vx::dao::detail {

// What a recordset's errors name as their source.
inline const QString RecordsetSource = QStringLiteral("DAO.Recordset");

// Raised where a cursor has no row to read, move from or change.
[[noreturn]] void NoCurrentRecord();
// Raised where the cursor's row was deleted since it was read.
[[noreturn]] void RecordDeleted();

class Cursor {
public:
    virtual ~Cursor() = default;
    virtual bool Updatable() const { return false; }
    virtual QString Index() const { return {}; }
    virtual void SetIndex(const QString&) { Unsupported(); }
    virtual bool Seek(const QString&, const QList<Variant>&) { Unsupported(); }
    virtual bool NoMatch() const { return false; }
    virtual void MoveFirst() = 0;
    virtual void MoveLast() = 0;
    virtual void MoveNext() = 0;
    virtual void MovePrevious() = 0;
    virtual bool IsEOF() const = 0;
    virtual bool IsBOF() const = 0;
    virtual qint64 RecordCount() const = 0;
    virtual const QList<Field>& Fields() const = 0;
    virtual Variant Value(const QString& field) const = 0;
    virtual void SetValue(const QString&, const Variant&) { Unsupported(); }
    virtual qint64 FieldSize(const QString& field) const = 0;
    virtual QByteArray GetChunk(const QString& field, qint64 offset, qint64 length) const = 0;
    virtual void AppendChunk(const QString&, const QByteArray&) { Unsupported(); }
    virtual void AddNew() { Unsupported(); }
    virtual void Edit() { Unsupported(); }
    virtual void Update() { Unsupported(); }
    virtual void CancelUpdate() { Unsupported(); }
    virtual void Delete() { Unsupported(); }
    virtual Recordset::EditMode GetEditMode() const { return Recordset::EditMode::None; }
    virtual Recordset::Bookmark GetBookmark() const = 0;
    virtual void SetBookmark(Recordset::Bookmark) = 0;
    virtual Recordset::Bookmark LastModified() const { Unsupported(); }
    virtual std::unique_ptr<Cursor> Clone() const = 0;

protected:
    [[noreturn]] static void Unsupported();
};

class TableCursor final : public Cursor {
public:
    TableCursor(std::shared_ptr<Connection> connection, const QString& table);

    bool Updatable() const override { return true; }
    QString Index() const override;
    void SetIndex(const QString& name) override;
    bool Seek(const QString& comparison, const QList<Variant>& key) override;
    bool NoMatch() const override { return m_noMatch; }
    void MoveFirst() override;
    void MoveLast() override;
    void MoveNext() override;
    void MovePrevious() override;
    bool IsEOF() const override { return m_eof; }
    bool IsBOF() const override { return m_bof; }
    qint64 RecordCount() const override;
    const QList<Field>& Fields() const override { return m_table->def.Fields(); }
    Variant Value(const QString& field) const override;
    void SetValue(const QString& field, const Variant& value) override;
    qint64 FieldSize(const QString& field) const override;
    QByteArray GetChunk(const QString& field, qint64 offset, qint64 length) const override;
    void AppendChunk(const QString& field, const QByteArray& piece) override;
    void AddNew() override;
    void Edit() override;
    void Update() override;
    void CancelUpdate() override;
    void Delete() override;
    Recordset::EditMode GetEditMode() const override { return m_mode; }
    Recordset::Bookmark GetBookmark() const override;
    void SetBookmark(Recordset::Bookmark bookmark) override;
    Recordset::Bookmark LastModified() const override;
    std::unique_ptr<Cursor> Clone() const override;

private:
    struct Row {
        qint64 rowid = 0;
        QList<Variant> small; // in the order of TableInfo::smallFields
    };
    enum class Place { Before, After, OnRow, Deleted, Nowhere };
    enum class Bound { None, Greater, Less, IsNull, NotNull };

    Connection& Live() const;
    int FieldIndex(const QString& name) const;
    QString SelectList() const;
    QList<Variant> KeyOf(const Row& row) const;
    std::vector<Row> Range(const QList<Variant>& key, int equal, Bound bound, bool forward, int limit) const;
    std::vector<Row> Beyond(
        const QList<Variant>& key, int length, bool forward, bool inclusive, int limit) const;
    void Step(bool forward);
    void MoveToEnd(bool first);
    void Land(std::vector<Row> rows, bool forward);
    void Refetch() const;
    void RequireRow() const;
    Variant StoredField(int field) const;
    void Spool(int field);

    std::shared_ptr<Connection> m_connection;
    std::shared_ptr<const TableInfo> m_table;
    const IndexInfo* m_index = nullptr;
    std::vector<int> m_orderSmall; // each order column's place in Row::small

    mutable Row m_current;
    mutable Place m_place = Place::Nowhere;
    mutable quint64 m_currentGeneration = 0;
    bool m_bof = true;
    bool m_eof = true;
    bool m_noMatch = false;

    std::deque<Row> m_window; // rows that follow the current one
    bool m_windowForward = true;
    quint64 m_windowGeneration = 0;
    int m_windowSize = 16;

    // A block of a binary field read ahead: each piece read through a handle
    // of its own would walk the field's pages from its start again.
    struct ReadAhead {
        qint64 rowid = -1;
        int field = -1;
        quint64 generation = 0;
        qint64 offset = 0;
        qint64 total = 0;
        QByteArray bytes;
    };
    mutable ReadAhead m_readAhead;

    Recordset::EditMode m_mode = Recordset::EditMode::None;
    std::map<int, Variant> m_buffer;
    std::map<int, std::unique_ptr<QTemporaryFile>> m_spools;
    qint64 m_lastModified = -1;
};

class QueryCursor final : public Cursor {
public:
    struct Rows {
        QList<Field> fields;
        std::vector<QList<Variant>> values;
    };
    explicit QueryCursor(std::shared_ptr<const Rows> rows);

    void MoveFirst() override;
    void MoveLast() override;
    void MoveNext() override;
    void MovePrevious() override;
    bool IsEOF() const override;
    bool IsBOF() const override;
    qint64 RecordCount() const override { return static_cast<qint64>(m_rows->values.size()); }
    const QList<Field>& Fields() const override { return m_rows->fields; }
    Variant Value(const QString& field) const override;
    qint64 FieldSize(const QString& field) const override;
    QByteArray GetChunk(const QString& field, qint64 offset, qint64 length) const override;
    Recordset::Bookmark GetBookmark() const override;
    void SetBookmark(Recordset::Bookmark bookmark) override;
    std::unique_ptr<Cursor> Clone() const override;

private:
    const Variant& At(const QString& field) const;
    std::shared_ptr<const Rows> m_rows;
    qint64 m_position = 0; // -1 before the first row, size() after the last
};

} // namespace vx::dao::detail
