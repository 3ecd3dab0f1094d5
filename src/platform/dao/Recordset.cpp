/*
 * Passes each recordset operation on to the cursor it owns, whose concrete kind decides what the
 * operation does. Calls reach the cursor through Open, which turns use after Close into an
 * ObjectClosed error instead of a null dereference. A new operation should take the same path
 * rather than touch the pointer itself.
 */
#include "platform/dao/Recordset.h"

#include "platform/dao/Cursor.h"
#include "platform/dao/DaoError.h"

namespace vx::dao {

Recordset::Recordset(std::unique_ptr<detail::Cursor> cursor)
    : m_cursor(std::move(cursor))
{
}

// Defined here, where Cursor is a complete type; the header only declares it, and unique_ptr must
// see the whole type to delete it.
Recordset::~Recordset() = default;

detail::Cursor& Recordset::Open() const
{
    // The pointer is null once Close has run, or if the recordset was built from a null cursor.
    if (!m_cursor)
        Fail(DaoError::ObjectClosed, QStringLiteral("The recordset is closed."), detail::RecordsetSource);
    return *m_cursor;
}

bool Recordset::Updatable() const
{
    return Open().Updatable();
}
QString Recordset::Index() const
{
    return Open().Index();
}
void Recordset::SetIndex(const QString& name)
{
    Open().SetIndex(name);
}
bool Recordset::Seek(const QString& comparison, const QList<Variant>& key)
{
    return Open().Seek(comparison, key);
}
bool Recordset::NoMatch() const
{
    return Open().NoMatch();
}
void Recordset::MoveFirst()
{
    Open().MoveFirst();
}
void Recordset::MoveLast()
{
    Open().MoveLast();
}
void Recordset::MoveNext()
{
    Open().MoveNext();
}
void Recordset::MovePrevious()
{
    Open().MovePrevious();
}
bool Recordset::IsEOF() const
{
    return Open().IsEOF();
}
bool Recordset::IsBOF() const
{
    return Open().IsBOF();
}
qint64 Recordset::RecordCount() const
{
    return Open().RecordCount();
}
const QList<Field>& Recordset::Fields() const
{
    return Open().Fields();
}
Variant Recordset::Value(const QString& field) const
{
    return Open().Value(field);
}
void Recordset::SetValue(const QString& field, const Variant& value)
{
    Open().SetValue(field, value);
}
qint64 Recordset::FieldSize(const QString& field) const
{
    return Open().FieldSize(field);
}
QByteArray Recordset::GetChunk(const QString& field, qint64 offset, qint64 length) const
{
    return Open().GetChunk(field, offset, length);
}
void Recordset::AppendChunk(const QString& field, const QByteArray& piece)
{
    Open().AppendChunk(field, piece);
}
void Recordset::AddNew()
{
    Open().AddNew();
}
void Recordset::Edit()
{
    Open().Edit();
}
void Recordset::Update()
{
    Open().Update();
}
void Recordset::CancelUpdate()
{
    Open().CancelUpdate();
}
void Recordset::Delete()
{
    Open().Delete();
}
Recordset::EditMode Recordset::GetEditMode() const
{
    return Open().GetEditMode();
}
Recordset::Bookmark Recordset::GetBookmark() const
{
    return Open().GetBookmark();
}
void Recordset::SetBookmark(Bookmark bookmark)
{
    Open().SetBookmark(bookmark);
}
Recordset::Bookmark Recordset::LastModified() const
{
    return Open().LastModified();
}

std::unique_ptr<Recordset> Recordset::Clone() const
{
    // The constructor is private, so make_unique could not call it. Cloning a closed recordset
    // fails in Open.
    return std::unique_ptr<Recordset>(new Recordset(Open().Clone()));
}

void Recordset::Close()
{
    // Closing twice does no harm, since resetting an empty pointer does nothing. A clone made
    // earlier owns a separate cursor and stays open.
    m_cursor.reset();
}

} // namespace vx::dao
