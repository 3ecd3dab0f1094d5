// A cursor over rows, owned by whoever opened it. A table-type cursor walks a
// table in the order of its current index and holds only the key of its
// current row between calls, never a running statement, so an idle cursor
// blocks no other process; it reads rows ahead in small windows and re-seeks
// from the key when the file changed. A query's cursor holds the rows it read.
//
// Memo and binary fields are read only when asked for. Binary fields go in and
// out in pieces (AppendChunk, GetChunk): pieces are kept in a temporary file
// until Update streams them into the row, so a file of hundreds of megabytes is
// never held in memory.
#pragma once

#include "platform/basic/Variant.h"
#include "platform/dao/DaoExport.h"
#include "platform/dao/TableDef.h"

#include <QList>
#include <QString>
#include <memory>

namespace vx::dao {

namespace detail {
class Cursor;
}

class VX_DAO_EXPORT Recordset {
public:
    enum class EditMode { None, Editing, Adding };
    using Bookmark = qint64;

    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool Updatable() const;

    // The current index; "" for none (rows in the order they were added).
    // Setting it moves to the first row in that order.
    QString Index() const;
    void SetIndex(const QString& name);

    // comparison is "=", ">=", ">", "<=" or "<"; key gives the first fields of
    // the current index. "=" and ">=" find the first such row in index order,
    // "<=" and "<" the last. Returns !NoMatch(); no match leaves no current row.
    bool Seek(const QString& comparison, const QList<Variant>& key);
    bool NoMatch() const;

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    bool IsEOF() const;
    bool IsBOF() const;
    qint64 RecordCount() const;

    const QList<Field>& Fields() const;
    // Null stays apart from "": a Null field gives Variant::Null().
    Variant Value(const QString& field) const;
    // Checks size (3163), zero-length (3315) and type at once; Required (3314)
    // at Update.
    void SetValue(const QString& field, const Variant& value);

    // Length in bytes of a binary field, in characters of a text one.
    qint64 FieldSize(const QString& field) const;
    QByteArray GetChunk(const QString& field, qint64 offset, qint64 length) const;
    // Appends to the field of the row being added or edited; a total over
    // 1,000,000,000 bytes is refused with error 3163.
    void AppendChunk(const QString& field, const QByteArray& piece);

    void AddNew();
    void Edit();
    // A lock held elsewhere for longer than the workspace's wait gives 3186,
    // and nothing is changed.
    void Update();
    void CancelUpdate();
    void Delete();
    EditMode GetEditMode() const;

    Bookmark GetBookmark() const;
    void SetBookmark(Bookmark bookmark);
    // The row added or changed last by this cursor; after AddNew and Update
    // the current row is still the one before AddNew.
    Bookmark LastModified() const;

    // A cursor of its own on the same rows, index and current row.
    std::unique_ptr<Recordset> Clone() const;
    void Close();

private:
    friend class Database;
    explicit Recordset(std::unique_ptr<detail::Cursor> cursor);
    detail::Cursor& Open() const;
    std::unique_ptr<detail::Cursor> m_cursor;
};

} // namespace vx::dao
