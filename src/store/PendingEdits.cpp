#include "store/PendingEdits.h"

#include "platform/controls/TreeModel.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "services/NodeKeys.h"
#include "store/CGetCode.h"
#include "store/CodeDatabaseFile.h"
#include "store/OpenDatabases.h"
#include "store/StoreContext.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>

namespace vx::store::mDatabaseSupport {
namespace {

namespace AutoSaveChoice {
inline constexpr int Save = 0;
inline constexpr int Discard = 1;
inline constexpr int Ask = 2;
} // namespace AutoSaveChoice

const QString kSaveLocation = QStringLiteral("mDatabaseSupport.SaveIfDirty");

// Settings\AutoSave; anything but 0 or 1, or a value that cannot be read, asks.
int AutoSave(StoreContext& context)
{
    try {
        const Variant value = context.App.AppSettings.GetSetting(
            QStringLiteral("Settings"), QStringLiteral("AutoSave"), Variant(AutoSaveChoice::Ask));
        bool ok = false;
        const int number = value.SafeString().trimmed().toInt(&ok);
        if (ok && (number == AutoSaveChoice::Save || number == AutoSaveChoice::Discard))
            return number;
    } catch (...) {
    }
    return AutoSaveChoice::Ask;
}

bool OnlyPublicVisible(StoreContext& context)
{
    return context
               .SettingText(
                   QStringLiteral("Settings"), QStringLiteral("OnlyPublicVisible"), QStringLiteral("True"))
               .compare(QStringLiteral("True"), Qt::CaseInsensitive)
        == 0;
}

// The node whose texts are pending: the one they were typed in.
QString EditedKey(const StoreContext& context)
{
    return context.PendingEdits.EditedNodeKey.isEmpty() ? context.ViewedNodeKey
                                                        : context.PendingEdits.EditedNodeKey;
}

dao::Recordset& Require(dao::Recordset* cursor, int index)
{
    if (!cursor)
        throw Error(ErrorNumber::ObjectVariableNotSet,
            QStringLiteral("No database is open as number %1.").arg(index));
    return *cursor;
}

// Seeks a row by a one-field index; false when it is not there.
bool SeekRow(dao::Recordset& cursor, const QString& index, qint32 id)
{
    cursor.SetIndex(index);
    return cursor.Seek(QStringLiteral("="), { Variant(id) });
}

// Writes one field of a found row in a transaction of its own.
void WriteField(StoreContext& context, dao::Recordset& cursor, const QString& field, const QString& value)
{
    dao::Transaction transaction(context.JetWorkspace);
    cursor.Edit();
    try {
        cursor.SetValue(field, Variant(value));
        cursor.Update();
    } catch (...) {
        cursor.CancelUpdate();
        throw;
    }
    transaction.Commit();
}

// The item's type: its node's tag, else its row.
int ItemType(StoreContext& context, const QString& itemKey, dao::Recordset& row)
{
    if (context.CodeTree.Exists(itemKey)) {
        const QString tag = context.CodeTree.Tag(itemKey);
        if (tag.size() >= 4)
            return services::mGlobals::GetCodeType(tag);
    }
    return static_cast<int>(row.Value(QStringLiteral("Type")).ToLong());
}

// Clears a flag at the user's next press of a key or a button, then goes.
class NextUserInput : public QObject {
public:
    explicit NextUserInput(std::shared_ptr<bool> flag)
        : m_flag(std::move(flag))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::TouchBegin:
            *m_flag = false;
            QCoreApplication::instance()->removeEventFilter(this);
            deleteLater();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::shared_ptr<bool> m_flag;
};

const QString kJetDetails = QStringLiteral("see the original Jet error message below for details).");

// The box of a record another user holds: a save's, or a read's.
services::MessageRequest LockedRecordBox(bool reading, const QString& engineSays)
{
    const QString text
        = (reading ? QStringLiteral(
                         "The data could not be read from the database because it is locked by another "
                         "user (please ")
                      + kJetDetails
                      + QStringLiteral(
                          "\r\n\r\nNothing was changed. Please try again when the other user has "
                          "finished writing to this database.")
                   : QStringLiteral(
                         "The changes could not be saved to the database because the record is locked by "
                         "another user (please ")
                      + kJetDetails
                      + QStringLiteral(
                          "\r\n\r\nIf you want to save your changes please make sure that nobody "
                          "else is currently viewing this component."))
        + QStringLiteral("\r\n\r\nOriginal Jet error description: ") + engineSays;
    return { reading ? QStringLiteral("Could not read") : QStringLiteral("Could not save"),
        reading ? QStringLiteral("Could not read the record because it is locked")
                : QStringLiteral("Could not save the record because it is locked"),
        text, services::ImageTypes::Warning, QStringLiteral("&OK"), QString(), false };
}

} // namespace

void ShowSaveRefusal(StoreContext& context, const Error& error)
{
    if (error.Number() == dao::DaoError::LockedByOtherUser) {
        context.ShowMessage(LockedRecordBox(false, error.Description()));
        return;
    }
    context.ShowMessage({ QStringLiteral("Could not save"),
        QStringLiteral("Could not save the record because a Jet error was reported"),
        QStringLiteral(
            "The changes could not be saved to the database because a Jet error was reported (please ")
            + kJetDetails + QStringLiteral("\r\n\r\nOriginal Jet error description: ") + error.Description(),
        services::ImageTypes::Warning, QStringLiteral("&OK"), QString(), false });
}

namespace {

// What a save of one pane came to.
enum class SaveOutcome { Saved, Failed, Gone };

// The name the tree shows for a node, for a box about it.
QString NodeName(StoreContext& context, const QString& key)
{
    return context.CodeTree.Exists(key) ? context.CodeTree.Text(key) : key;
}

// The item or folder the edits were typed in is no longer in the file: the
// edits stay pending and on screen, for the user to copy or discard.
void ShowNodeGone(StoreContext& context, const QString& key)
{
    const bool folder = services::mGlobals::IsFolderNode(key);
    context.ShowMessage({ QStringLiteral("Could not save"),
        folder ? QStringLiteral("The folder no longer exists") : QStringLiteral("The item no longer exists"),
        QStringLiteral("The changes could not be saved because '") + NodeName(context, key)
            + QStringLiteral("' is no longer in the database: another user has probably deleted it.")
            + QStringLiteral("\r\n\r\nYour changes are still shown, so that you can copy them. ")
            + QStringLiteral("Cancel them (Esc) to go on without them."),
        services::ImageTypes::Warning, QStringLiteral("&OK"), QString(), false });
}

// Another user saved the item since its code was shown here: replacing that
// save is the user's choice. True to go on with the save.
bool MayReplaceStoredCode(
    StoreContext& context, const QString& itemKey, int index, qint32 codeId, const QString& stored)
{
    const CGetCode::ShownCode& shown = context.CodeGetter->LastShownCode();
    if (shown.database != index || shown.codeId != codeId || shown.code == stored)
        return true;
    const services::MessageAnswer answer = context.ShowMessage({ QStringLiteral("Code changed meanwhile"),
        QStringLiteral("Another user has saved this code since it was shown"),
        QStringLiteral("The code of '") + NodeName(context, itemKey)
            + QStringLiteral("' was saved by another user after this window showed it.")
            + QStringLiteral("\r\n\r\nReplace that code with your changes? No keeps your changes unsaved."),
        services::ImageTypes::Question, QStringLiteral("&Yes"), QStringLiteral("&No"), false });
    return answer.choice == 0;
}

// Stores the code pane's text, its Cache and its routines in one transaction.
// A refusal of the user has been shown; the engine's is thrown.
SaveOutcome SaveCode(StoreContext& context, const QString& itemKey, bool& rescan)
{
    const int index = services::mGlobals::GetIndex(itemKey);
    const qint32 codeId = services::mGlobals::GetRecordId(itemKey);
    rescan = false;
    dao::Recordset& row = Require(context.OpenDatabases.OpenDbCodeChunks(index), index);
    if (!SeekRow(row, QStringLiteral("PrimaryKey"), codeId))
        return SaveOutcome::Gone;
    const int type = ItemType(context, itemKey, row);
    const QString text = context.Host.GetChangedCodeText();
    if (!MayReplaceStoredCode(
            context, itemKey, index, codeId, row.Value(QStringLiteral("Code")).SafeString()))
        return SaveOutcome::Failed;
    dao::Transaction transaction(context.JetWorkspace);
    row.Edit();
    try {
        row.SetValue(QStringLiteral("Code"), Variant(text));
        if (!IsWebItem(type)) {
            context.App.Progress.StartProgress(100);
            // A failing colouriser leaves the Cache to be made at the next view.
            const std::optional<QString> body = context.CodeGetter->TryMakeRTFFromTxt(text, false);
            context.App.Progress.StopProgress(false);
            row.SetValue(QStringLiteral("Cache"), Variant(body.value_or(QStringLiteral("0"))));
        }
        row.Update();
    } catch (...) {
        row.CancelUpdate();
        throw;
    }
    const bool routines = !IsWebItem(type) && type != CodeType::Generic;
    if (routines)
        context.CodeGetter->WriteRoutinesToTable(
            text, codeId, *context.OpenDatabases.OpenDbDatabase(index), type == CodeType::Module);
    transaction.Commit();
    rescan = routines;
    // What the file now holds is this window's own save.
    context.CodeGetter->SetShownCode(index, codeId, text);
    return SaveOutcome::Saved;
}

// Writes one field of the row with this id in a transaction of its own; the
// engine's refusal is thrown.
SaveOutcome SaveField(StoreContext& context, dao::Recordset* cursor, int index, const QString& indexName,
    qint32 id, const QString& field, const QString& text)
{
    dao::Recordset& rows = Require(cursor, index);
    if (!SeekRow(rows, indexName, id))
        return SaveOutcome::Gone;
    WriteField(context, rows, field, text);
    return SaveOutcome::Saved;
}

// Runs the save of one pane. The engine's refusal (a lock, a read-only file, a
// full disk) is kept for the one box of the leave; anything else is reported.
SaveOutcome Attempt(
    StoreContext& context, std::optional<Error>& refusal, const std::function<SaveOutcome()>& save)
{
    try {
        return save();
    } catch (const Error& error) {
        if (!refusal)
            refusal = error;
        return SaveOutcome::Failed;
    } catch (...) {
        context.Report(kSaveLocation);
        return SaveOutcome::Failed;
    }
}

} // namespace

bool AskForSave(StoreContext& context)
{
    PendingEditsRecord& edits = context.PendingEdits;
    if (!edits.Modified)
        return true;
    int choice = AutoSave(context);
    if (choice == AutoSaveChoice::Ask) {
        choice = context.Host.AskSaveChanges() == AutoSaveChoice::Save ? AutoSaveChoice::Save
                                                                       : AutoSaveChoice::Discard;
        context.Guarded(QStringLiteral("mDatabaseSupport.AskForSave"), [&] { context.Host.Repaint(); });
    }
    if (choice == AutoSaveChoice::Discard) {
        CancelIfDirty(context);
        return true;
    }
    const bool codeModified = edits.CodeModified;
    const QString codeNode = edits.CodeNode;
    const bool saved = SaveIfDirty(context);
    if (saved && codeModified) {
        RescanNode(context, codeNode);
        edits.CodeNode.clear();
    }
    return saved;
}

bool SaveIfDirty(StoreContext& context)
{
    PendingEditsRecord& edits = context.PendingEdits;
    if (!edits.Modified)
        return true;
    auto busy = context.Busy();
    StoreHost& host = context.Host;
    edits.Modified = false;
    host.SetStatusText(QStringLiteral("Saving changes..."));
    const QString target = EditedKey(context);
    const QString itemKey = services::mGlobals::ItemKeyOf(target);
    const int index = services::mGlobals::GetIndex(itemKey);
    bool failed = false;
    // One box for a node that is gone, whatever number of its panes changed.
    bool goneShown = false;
    const auto settle = [&](bool& flag, const QString& key, SaveOutcome outcome) {
        if (outcome == SaveOutcome::Gone && !std::exchange(goneShown, true))
            ShowNodeGone(context, key);
        if (outcome != SaveOutcome::Saved) {
            flag = true;
            failed = true;
        }
    };

    // The first refusal of the engine, told once whatever number of panes it refused.
    std::optional<Error> refusal;

    if (std::exchange(edits.DatabaseNotesModified, false) && services::mGlobals::IsDatabaseNode(target))
        settle(edits.DatabaseNotesModified, target, Attempt(context, refusal, [&] {
            SetDbNotes(context, index, host.GetChangedNotesText());
            return SaveOutcome::Saved;
        }));
    if (std::exchange(edits.FolderNotesModified, false) && services::mGlobals::IsFolderNode(target))
        settle(edits.FolderNotesModified, target, Attempt(context, refusal, [&] {
            return SaveField(context, context.OpenDatabases.OpenDbCategories(index), index,
                QStringLiteral("Categ"), services::mGlobals::GetRecordId(target), QStringLiteral("Notes"),
                host.GetChangedNotesText());
        }));
    bool rescan = false;
    if (std::exchange(edits.CodeModified, false) && services::mGlobals::IsCodeNode(itemKey))
        settle(edits.CodeModified, itemKey,
            Attempt(context, refusal, [&] { return SaveCode(context, itemKey, rescan); }));
    if (rescan)
        RescanNode(context, itemKey);
    const auto saveItemField = [&](bool& flag, const QString& field, const std::function<QString()>& text) {
        if (std::exchange(flag, false) && services::mGlobals::IsCodeNode(itemKey))
            settle(flag, itemKey, Attempt(context, refusal, [&] {
                return SaveField(context, context.OpenDatabases.OpenDbCodeChunks(index), index,
                    QStringLiteral("PrimaryKey"), services::mGlobals::GetRecordId(itemKey), field, text());
            }));
    };
    saveItemField(edits.NotesModified, QStringLiteral("Notes"), [&] { return host.GetChangedNotesText(); });
    saveItemField(
        edits.ExampleModified, QStringLiteral("Example"), [&] { return host.GetChangedExampleText(); });
    if (refusal)
        ShowSaveRefusal(context, *refusal);

    if (failed) {
        edits.Modified = true;
        host.SetStatusText(QStringLiteral("Saving changes - postponed."));
    } else {
        edits.EditedNodeKey.clear();
        host.SetStatusText(QStringLiteral("Saving changes - done."));
    }
    context.QuietNextLoad = true;
    return !failed;
}

void CancelIfDirty(StoreContext& context)
{
    PendingEditsRecord& edits = context.PendingEdits;
    if (!edits.Modified)
        return;
    auto busy = context.Busy();
    StoreHost& host = context.Host;
    const QString location = QStringLiteral("mDatabaseSupport.CancelIfDirty");
    host.SetStatusText(QStringLiteral("Canceling changes..."));
    edits.Modified = false;
    const QString target = EditedKey(context);
    const QString itemKey = services::mGlobals::ItemKeyOf(target);
    const int index = services::mGlobals::GetIndex(itemKey);

    if (std::exchange(edits.DatabaseNotesModified, false) && services::mGlobals::IsDatabaseNode(target))
        context.Guarded(location, [&] { host.SetChangedNotesText(GetDbNotes(context, index)); });
    if (std::exchange(edits.FolderNotesModified, false) && services::mGlobals::IsFolderNode(target))
        context.Guarded(location, [&] {
            dao::Recordset& folders = Require(context.OpenDatabases.OpenDbCategories(index), index);
            const bool found
                = SeekRow(folders, QStringLiteral("Categ"), services::mGlobals::GetRecordId(target));
            host.SetChangedNotesText(found ? folders.Value(QStringLiteral("Notes")).SafeString() : QString());
        });
    if (std::exchange(edits.CodeModified, false) && services::mGlobals::IsCodeNode(itemKey))
        context.Guarded(location, [&] {
            dao::Recordset& row = Require(context.OpenDatabases.OpenDbCodeChunks(index), index);
            const qint32 codeId = services::mGlobals::GetRecordId(itemKey);
            if (SeekRow(row, QStringLiteral("PrimaryKey"), codeId))
                context.CodeGetter->LoadCodeInRTF(
                    index, codeId, false, !IsWebItem(ItemType(context, itemKey, row)), false);
        });
    const auto reloadItemField
        = [&](bool& flag, const QString& field, void (StoreHost::*set)(const QString&)) {
              if (!std::exchange(flag, false) || !services::mGlobals::IsCodeNode(itemKey))
                  return;
              context.Guarded(location, [&] {
                  dao::Recordset& row = Require(context.OpenDatabases.OpenDbCodeChunks(index), index);
                  const bool found
                      = SeekRow(row, QStringLiteral("PrimaryKey"), services::mGlobals::GetRecordId(itemKey));
                  (host.*set)(found ? row.Value(field).SafeString() : QString());
              });
          };
    reloadItemField(edits.NotesModified, QStringLiteral("Notes"), &StoreHost::SetChangedNotesText);
    reloadItemField(edits.ExampleModified, QStringLiteral("Example"), &StoreHost::SetChangedExampleText);
    edits.EditedNodeKey.clear();
    host.SetStatusText(QStringLiteral("Canceling changes - done."));
}

void RescanNode(StoreContext& context, const QString& nodeKey)
{
    if (nodeKey.isEmpty())
        return;
    const QString itemKey = services::mGlobals::ItemKeyOf(nodeKey);
    controls::TreeModel& tree = context.CodeTree;
    if (!tree.Exists(itemKey))
        return;
    auto busy = context.Busy();
    const QString location = QStringLiteral("mDatabaseSupport.RescanNode");
    context.Guarded(location, [&] {
        for (const QString& child : tree.Children(itemKey))
            tree.Remove(child);
    });
    const bool onlyPublic = OnlyPublicVisible(context);
    services::mGlobals::Progress& progress = context.App.Progress;
    context.Guarded(location, [&] {
        const int index = services::mGlobals::GetIndex(itemKey);
        dao::Database* database = context.OpenDatabases.OpenDbDatabase(index);
        if (!database)
            throw Error(ErrorNumber::ObjectVariableNotSet,
                QStringLiteral("No database is open as number %1.").arg(index));
        // Every row of the item, also in the Exportable style: a name's key counts
        // the records of its line that stand before it.
        auto rows = database->OpenQuery(
            QStringLiteral("SELECT MemberId, Name, Type, SubType, Scope, Line "
                           "FROM Members WHERE CodeId = ? ORDER BY Type, Name, SubType"),
            { Variant(services::mGlobals::GetRecordId(itemKey)) });
        progress.StartProgress(static_cast<int>(rows->RecordCount()));
        context.Host.SetStatusText(QStringLiteral("Retrieving members from database..."));
        struct Member {
            qint64 id;
            QString name, type, subType;
            int scope, line;
        };
        std::vector<Member> members;
        QHash<int, std::vector<qint64>> idsOfLine;
        for (; !rows->IsEOF(); rows->MoveNext()) {
            Member member { rows->Value(QStringLiteral("MemberId")).ToLong(),
                rows->Value(QStringLiteral("Name")).SafeString().trimmed(),
                rows->Value(QStringLiteral("Type")).SafeString().trimmed(),
                rows->Value(QStringLiteral("SubType")).SafeString(),
                static_cast<int>(rows->Value(QStringLiteral("Scope")).ToLong()),
                rows->Value(QStringLiteral("Line")).SafeString().trimmed().toInt() };
            idsOfLine[member.line].push_back(member.id);
            members.push_back(std::move(member));
        }
        for (auto& ids : idsOfLine)
            std::sort(ids.begin(), ids.end());
        static const QStringList kinds { QStringLiteral("Sub"), QStringLiteral("Declare"),
            QStringLiteral("Property"), QStringLiteral("Const"), QStringLiteral("Type"),
            QStringLiteral("Enum"), QStringLiteral("Event") };
        std::vector<controls::NewNode> nodes;
        std::vector<std::pair<QString, int>> overlays;
        QSet<QString> keys;
        QSet<QString> properties;
        for (const Member& member : members) {
            progress.SetValue(std::min(progress.Value() + 1, progress.Max()));
            if (!kinds.contains(member.type) || (onlyPublic && member.scope != 3))
                continue;
            QString text = member.name;
            if (onlyPublic) {
                if (member.type == QStringLiteral("Property")) {
                    if (properties.contains(member.name))
                        continue;
                    properties.insert(member.name);
                }
            } else if (member.subType != QStringLiteral("A")) {
                text = member.name + QStringLiteral(" (") + member.subType + u')';
            }
            // The names of one declaration list share their line: each is keyed by
            // the next positions of that line in the order the parser gave them
            // (MemberId), so that it has a node of its own, is still located on its
            // line, and keeps its key in both view styles.
            const std::vector<qint64>& ids = idsOfLine[member.line];
            const int place
                = static_cast<int>(std::lower_bound(ids.begin(), ids.end(), member.id) - ids.begin());
            QString key = services::mGlobals::RoutineNodeKey(member.line + place, itemKey);
            for (int further = place + 1; keys.contains(key); ++further)
                key = services::mGlobals::RoutineNodeKey(member.line + further, itemKey);
            keys.insert(key);
            nodes.push_back({ key, text, member.type, QString() });
            if (!onlyPublic && (member.scope == 3 || member.scope == 1))
                overlays.emplace_back(key, member.scope);
        }
        tree.AddChildren(itemKey, nodes);
        for (const auto& [key, scope] : overlays) {
            if (scope == 3)
                context.CodeGetter->SetPublicOverlay(key);
            else
                context.CodeGetter->SetFriendOverlay(key);
        }
    });
    context.Host.SetStatusText(QStringLiteral("Retrieving members from database - done."));
    progress.StopProgress(false);
}

namespace {

// The folder the tree shows the node in: 0 under the database node.
qint32 ExpectedFolder(StoreContext& context, const QString& nodeKey)
{
    const QString parent = context.CodeTree.Parent(nodeKey);
    return parent.isEmpty() || services::mGlobals::IsDatabaseNode(parent)
        ? 0
        : services::mGlobals::GetRecordId(parent);
}

bool MovedOrDeleted(StoreContext& context, const QString& nodeKey, bool folder)
{
    bool moved = true;
    std::optional<Error> keptOut;
    context.Guarded(folder ? QStringLiteral("mDatabaseSupport.IsFolderMovedOrDeleted")
                           : QStringLiteral("mDatabaseSupport.IsCodeNodeMovedOrDeleted"),
        [&] {
            try {
                const int index = services::mGlobals::GetIndex(nodeKey);
                if (dao::Database* database = context.OpenDatabases.OpenDbDatabase(index))
                    database->Refresh();
                dao::Recordset* shared = folder ? context.OpenDatabases.OpenDbCategories(index)
                                                : context.OpenDatabases.OpenDbCodeChunks(index);
                if (!shared)
                    return;
                std::unique_ptr<dao::Recordset> clone = shared->Clone();
                const qint32 expected = ExpectedFolder(context, nodeKey);
                if (!SeekRow(*clone, folder ? QStringLiteral("Categ") : QStringLiteral("PrimaryKey"),
                        services::mGlobals::GetRecordId(nodeKey)))
                    return;
                const Variant where
                    = clone->Value(folder ? QStringLiteral("Parent") : QStringLiteral("Categ"));
                moved = where.IsNull() || where.ToLong() != expected;
            } catch (const Error& error) {
                if (!dao::IsReadKeptOut(error.Number(), error.Description()))
                    throw;
                keptOut = error;
            }
        });
    // A file held by another process tells nothing of the node.
    if (keptOut)
        throw *keptOut;
    return moved;
}

} // namespace

bool IsCodeNodeMovedOrDeleted(StoreContext& context, const QString& nodeKey)
{
    if (!services::mGlobals::IsCodeNode(nodeKey))
        return false;
    return MovedOrDeleted(context, nodeKey, false);
}

bool IsFolderMovedOrDeleted(StoreContext& context, const QString& nodeKey)
{
    if (!services::mGlobals::IsFolderNode(nodeKey))
        return false;
    return MovedOrDeleted(context, nodeKey, true);
}

void ShowReadKeptOut(StoreContext& context, const QString& engineSays)
{
    // The further reads of the same click meet the same lock: one box says
    // it, and the next click or key of the user may meet it again.
    std::shared_ptr<bool> told = context.ReadKeptOutTold;
    if (*told)
        return;
    // Told before the box shows: a read while the box is up meets the same
    // lock and must not open a second box over it.
    QCoreApplication* application = QCoreApplication::instance();
    if (application)
        *told = true;
    context.ShowMessage(LockedRecordBox(true, engineSays));
    if (application) {
        // Watched from the next turn of the event loop after the box: the
        // press that led here, and the one that closed the box, are past.
        QTimer::singleShot(0, application,
            [application, told] { application->installEventFilter(new NextUserInput(told)); });
    }
}

} // namespace vx::store::mDatabaseSupport
