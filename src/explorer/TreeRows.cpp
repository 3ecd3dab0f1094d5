/*
 * Reads and writes the Categories, CodeChunks and Members rows that tree nodes stand for. A node
 * key supplies both the number of the open database and the record id; a routine key is first
 * turned into its item's key, since Members rows are sought by the item's id, the routine's name
 * and a sub-type. Sub-type "A" marks a routine that is not a property part, while a property has
 * up to three rows: Get, Let and Set. Rows are found by Seek, which needs the index to be set on
 * the table beforehand.
 */
#include "explorer/TreeRows.h"

#include "platform/basic/Error.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "services/NodeKeys.h"
#include "store/StoreContext.h"

#include <QList>
#include <algorithm>
#include <utility>

namespace vx::explorer::TreeRows {

namespace {

using services::mGlobals::GetIndex;
using services::mGlobals::GetRecordId;

// Turns a number with no open database into an Error, so that callers can use the reference
// without a null check.
dao::Database& DatabaseOf(store::StoreContext& store, int index)
{
    dao::Database* database = store.OpenDatabases.OpenDbDatabase(index);
    if (!database)
        throw Error(ErrorNumber::ObjectVariableNotSet,
            QStringLiteral("No database is open as number %1.").arg(index));
    return *database;
}

// These are the sub-types sought in Members; their order also decides which part comes first when
// two have the same line.
const QStringList kPropertyParts { QStringLiteral("Get"), QStringLiteral("Let"), QStringLiteral("Set") };

} // namespace

qint32 AddFolderRow(store::StoreContext& store, int index, const QString& name, qint32 parent, int level)
{
    auto folders = DatabaseOf(store, index).OpenTable(QStringLiteral("Categories"));
    // Declared after the recordset, so on an exception the transaction ends before the table is
    // closed.
    dao::Transaction transaction(store.JetWorkspace);
    folders->AddNew();
    folders->SetValue(QStringLiteral("Name"), Variant(name));
    folders->SetValue(QStringLiteral("Parent"), Variant(parent));
    folders->SetValue(QStringLiteral("Level"), Variant(static_cast<qint32>(level)));
    folders->Update();
    transaction.Commit();
    // After Update the new row is not the current one; moving to the last modified bookmark makes
    // Categ, which the database assigned, readable.
    folders->SetBookmark(folders->LastModified());
    return static_cast<qint32>(folders->Value(QStringLiteral("Categ")).ToLong());
}

RenameResult RenameRow(store::StoreContext& store, const QString& nodeKey, const QString& name)
{
    const bool folder = services::mGlobals::IsFolderNode(nodeKey);
    std::unique_ptr<dao::Recordset> rows;
    try {
        rows = DatabaseOf(store, GetIndex(nodeKey))
                   .OpenTable(folder ? QStringLiteral("Categories") : QStringLiteral("CodeChunks"));
    } catch (const Error& error) {
        throw RenameFailure { RenameFailure::Step::OpeningTable, error };
    }
    rows->SetIndex(folder ? QStringLiteral("Categ") : QStringLiteral("PrimaryKey"));
    // Stands outside both try blocks, so a failing seek leaves as a plain Error and not as a
    // RenameFailure. On success the found row is the one Edit changes.
    if (!rows->Seek(QStringLiteral("="), { Variant(GetRecordId(nodeKey)) }))
        return RenameResult::RowGone;
    try {
        // Lives inside the try block, so a failed write is rolled back before the handler throws
        // RenameFailure.
        dao::Transaction transaction(store.JetWorkspace);
        rows->Edit();
        rows->SetValue(QStringLiteral("Name"), Variant(name));
        rows->Update();
        transaction.Commit();
    } catch (const Error& error) {
        throw RenameFailure { RenameFailure::Step::Writing, error };
    }
    return RenameResult::Stored;
}

QString MemberCode(
    store::StoreContext& store, const QString& routineKey, const QString& text, bool isProperty)
{
    const QString itemKey = services::mGlobals::CodeKeyOfRoutine(routineKey);
    auto members = DatabaseOf(store, GetIndex(itemKey)).OpenTable(QStringLiteral("Members"));
    members->SetIndex(QStringLiteral("CodeId_Name"));
    const Variant codeId(GetRecordId(itemKey));
    QString code;
    if (isProperty) {
        // The parts in the order they stand in the module.
        QList<std::pair<qint32, QString>> parts;
        // A property rarely has all three parts; a missing row or a null Code is skipped.
        for (const QString& part : kPropertyParts) {
            if (members->Seek(QStringLiteral("="), { codeId, Variant(text), Variant(part) })) {
                const Variant value = members->Value(QStringLiteral("Code"));
                if (!value.IsNull())
                    parts.append({ members->Value(QStringLiteral("Line")).ToLong(), value.SafeString() });
            }
        }
        std::stable_sort(
            parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // The parser cuts a routine at the line break before it or after it, so a part
        // may end without one; joined bare, "End Property" and the next header would
        // share a line.
        for (const auto& part : parts) {
            // A break is added only when neither side of the joint has one, so no extra blank line
            // appears.
            if (!code.isEmpty() && !code.endsWith(QStringLiteral("\r\n"))
                && !part.second.startsWith(QStringLiteral("\r\n")))
                code += QStringLiteral("\r\n");
            code += part.second;
        }
    } else if (members->Seek(QStringLiteral("="), { codeId, Variant(text), Variant(QStringLiteral("A")) })) {
        code = members->Value(QStringLiteral("Code")).SafeString();
    }
    while (code.startsWith(QStringLiteral("\r\n")))
        code.remove(0, 2);
    return code;
}

bool IsRoutineNodeMovedOrDeleted(store::StoreContext& store, const QString& routineKey, const QString& text,
    bool isProperty, bool exportable)
{
    // Other nodes have no Members row to lose, so they are answered before a database is looked
    // up.
    if (!services::mGlobals::IsRoutineNode(routineKey))
        return false;
    const QString itemKey = services::mGlobals::CodeKeyOfRoutine(routineKey);
    auto members = DatabaseOf(store, GetIndex(itemKey)).OpenTable(QStringLiteral("Members"));
    members->SetIndex(QStringLiteral("CodeId_Name"));
    const Variant codeId(GetRecordId(itemKey));
    auto found = [&](const QString& name, const QString& subType) {
        return members->Seek(QStringLiteral("="), { codeId, Variant(name), Variant(subType) });
    };
    // In this style each property part has its own node, and the sub-type is read from the end of
    // the node's text, ignoring case.
    if (!exportable) {
        const QString tail = text.right(5).toUpper();
        QString subType = QStringLiteral("A");
        if (tail == QStringLiteral("(LET)"))
            subType = QStringLiteral("Let");
        else if (tail == QStringLiteral("(GET)"))
            subType = QStringLiteral("Get");
        else if (tail == QStringLiteral("(SET)"))
            subType = QStringLiteral("Set");
        if (subType == QStringLiteral("A"))
            return !found(text, subType);
        // Cuts the five-character suffix and the space before it: "Width (Let)" has 11 characters
        // and leaves "Width". Texts under 7 characters would leave no name and are sought whole.
        const QString name = text.size() < 7 ? text : text.left(text.size() - 6);
        return !found(name, subType);
    }
    if (!isProperty)
        return !found(text, QStringLiteral("A"));
    // One node stands for the whole property here, so it counts as gone only when none of its
    // parts is found.
    return std::none_of(
        kPropertyParts.begin(), kPropertyParts.end(), [&](const QString& part) { return found(text, part); });
}

} // namespace vx::explorer::TreeRows
