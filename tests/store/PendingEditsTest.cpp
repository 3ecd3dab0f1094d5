// Saving, discarding and asking about pending edits, the routine nodes they
// rebuild, and the tests for items and folders that another user moved.
#include "StoreFixture.h"

#include "DbPartner.h"
#include "platform/com/Creation.h"
#include "platform/dao/Database.h"
#include "platform/dao/FaultInjection.h"
#include "platform/dao/Recordset.h"
#include "platform/richtext/ColouredCode.h"
#include "services/ui/FSaveAsk.h"

namespace vx::test {
namespace {

using namespace store;
using namespace store::mDatabaseSupport;

// Exercises the pending-edit code of the store against a real database file, from typing to the
// stored row and the tree nodes. Each test sets a viewed node, puts text in a pane of the fake
// host and records the edit, then calls AskForSave, SaveIfDirty or CancelIfDirty. The outcome is
// read back from the file, the pending flags, the status texts and the message boxes. View has to
// come before Type, since the edit is recorded under the viewed key. The last test leaves edits
// aside and compares tree positions with rows a second connection changed.
class PendingEditsTest : public StoreTest {
protected:
    // The base fixture is set up first because NewDatabase and Open build on it. The key is made
    // last, as it is derived from the index that Open returns.
    void SetUp() override
    {
        StoreTest::SetUp();
        path = NewDatabase(QStringLiteral("Edits.vxb"));
        index = Open(path);
        dbKey = services::mGlobals::DatabaseKey(index);
    }

    // The row is added before the node because the node's key needs the new record id. With no
    // parent given, the node hangs directly under the database, which matches the default categ of
    // 0.
    QString Item(
        const QString& name, int type, const QString& code, qint32 categ = 0, const QString& parent = {})
    {
        const qint32 id = AddItem(index, name, categ, type, code);
        return AddItemNode(index, parent.isEmpty() ? dbKey : parent, id, name, type);
    }
    // Reads the row in the database, not the pane or the pending state, so a test can tell a
    // written text from one that is merely typed.
    Variant Stored(const QString& key, const QString& field)
    {
        return Field(index, QStringLiteral("CodeChunks"), QStringLiteral("CodeId"),
            services::mGlobals::GetRecordId(key), field);
    }
    // Moves the viewer by its key alone. The host's panes keep whatever text they held, which the
    // tests on edits of two items rely on.
    void View(const QString& key) { store->ViewedNodeKey = key; }
    // Fills the pane first and then records the edit, so that a later save finds the text in the
    // host. The edit belongs to the node viewed at this moment.
    void Type(EditedPane pane, const QString& text)
    {
        (pane == EditedPane::Code ? host.code : pane == EditedPane::Notes ? host.notes : host.example) = text;
        store->PendingEdits.Record(pane, store->ViewedNodeKey, store->ViewedNodeKey);
    }
    // In the tests below 0 saves without a question, 1 discards without a question, and values
    // such as 7 or "often" lead to the question.
    void SetAutoSave(const Variant& value)
    {
        app->AppSettings.SaveSetting(QStringLiteral("Settings"), QStringLiteral("AutoSave"), value);
    }
    // Direct children only, in tree order, so comparisons check the sorting of routines as well as
    // their names.
    QStringList ChildTexts(const QString& key)
    {
        QStringList texts;
        for (const QString& child : tree->Children(key))
            texts << tree->Text(child);
        return texts;
    }

    QString path;
    int index = 0;
    QString dbKey;
};

// No box is scripted here, and the empty status list shows that neither call even announced a
// save. True tells the caller it may go on.
TEST_F(PendingEditsTest, NothingPendingSavesAndAsksNothing)
{
    EXPECT_TRUE(AskForSave(*store));
    EXPECT_TRUE(SaveIfDirty(*store));
    EXPECT_TRUE(host.statusTexts.isEmpty());
}

TEST_F(PendingEditsTest, SavedCodeKeepsItsBytesCacheAndRoutines)
{
    // Starts with private routines visible, so Helper must appear in the first list and vanish
    // once the setting is switched below.
    app->AppSettings.SaveSetting(
        QStringLiteral("Settings"), QStringLiteral("OnlyPublicVisible"), Variant(QStringLiteral("False")));
    const QString key = Item(QStringLiteral("Maths"), CodeType::Module, QString());
    View(key);
    const QString code = QStringLiteral("Option Explicit\r\n' Adds two numbers\r\nPublic Function Sum(a, "
                                        "b)\r\n    Sum = a + b\r\nEnd Function\r\n\r\n"
                                        "Public Property Get Value()\r\n    Value = \"{\\}\u00e9\"\r\nEnd "
                                        "Property\r\n\r\nPublic Property Let Value(v)\r\n"
                                        "End Property\r\n\r\nPrivate Sub Helper()\r\nEnd Sub\r\n");
    Type(EditedPane::Code, code);
    // With 0 the following AskForSave saves at once, which is why no box is scripted.
    SetAutoSave(Variant(0));
    EXPECT_TRUE(AskForSave(*store));
    EXPECT_EQ(Stored(key, QStringLiteral("Code")).SafeString(), code);
    EXPECT_NE(Stored(key, QStringLiteral("Cache")).SafeString(), QStringLiteral("0"));
    // The routine list is rebuilt after the save, so its message comes last and the save's own
    // message is looked for anywhere in the list.
    EXPECT_EQ(host.statusTexts.last(), QStringLiteral("Retrieving members from database - done."));
    EXPECT_TRUE(host.statusTexts.contains(QStringLiteral("Saving changes - done.")));
    EXPECT_TRUE(store->QuietNextLoad);
    EXPECT_FALSE(store->PendingEdits.Modified);
    EXPECT_FALSE(store->PendingEdits.CodeModified);
    EXPECT_TRUE(store->PendingEdits.CodeNode.isEmpty());

    // Full Code Browse: every routine, accessors apart, public ones marked.
    EXPECT_EQ(ChildTexts(key),
        (QStringList { QStringLiteral("Value (Get)"), QStringLiteral("Value (Let)"), QStringLiteral("Helper"),
            QStringLiteral("Sum") }));
    // These keys are kept for the rescan below, which is started from one of them after the
    // setting has changed.
    const QStringList children = tree->Children(key);
    // Value (Get) is public and carries overlay 2; Helper, at position 2, is private and carries
    // none.
    EXPECT_EQ(tree->Data(children[0]).Overlay, 2);
    EXPECT_EQ(tree->Data(children[2]).Overlay, 0);
    EXPECT_EQ(tree->Data(children[0]).Image, QStringLiteral("Property"));
    // "Option Explicit" and its line break take 17 characters and the comment line takes 20, so
    // the Function line starts at character 38, counted from 1.
    EXPECT_EQ(children[3], QStringLiteral("000038_") + key) << "the key holds the routine's line start";

    // Exportable: public routines only, one node per property.
    app->AppSettings.SaveSetting(
        QStringLiteral("Settings"), QStringLiteral("OnlyPublicVisible"), Variant(QStringLiteral("True")));
    // Called with the key of a routine, not of the module, and still the whole list under the
    // module is rebuilt: four nodes become two.
    RescanNode(*store, children[1]);
    EXPECT_EQ(ChildTexts(key), (QStringList { QStringLiteral("Value"), QStringLiteral("Sum") }));
    auto sum = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
        QStringLiteral("SELECT Code FROM Members WHERE Name = 'Sum'"));
    // The stored routine begins before its Function line: it takes in the comment above and the
    // line break that ends "Option Explicit".
    EXPECT_EQ(sum->Value(QStringLiteral("Code")).SafeString(),
        QStringLiteral(
            "\r\n' Adds two numbers\r\nPublic Function Sum(a, b)\r\n    Sum = a + b\r\nEnd Function\r\n"));

    // After a restart the code comes back coloured and byte for byte.
    CloseAllCodeDatabases(*store);
    // A fresh tree and context stand for the restarted program. The host is shared, so the loaded
    // text can be read from the same fake pane.
    controls::TreeModel otherTree;
    StoreContext restarted(*app, otherTree, host);
    ASSERT_TRUE(CodeDatabaseOpen(restarted, path, false, false));
    // The database just opened is the last one, so the count serves as its index.
    const int reopened = restarted.OpenDatabases.OpenDbCount();
    dao::Recordset* row = restarted.OpenDatabases.OpenDbCodeChunks(reopened);
    // Seek searches the current index, so the index has to be chosen before it.
    row->SetIndex(QStringLiteral("PrimaryKey"));
    ASSERT_TRUE(row->Seek(QStringLiteral("="), { Variant(services::mGlobals::GetRecordId(key)) }));
    restarted.CodeGetter->LoadCodeInRTF(reopened, services::mGlobals::GetRecordId(key), false, true, false);
    EXPECT_TRUE(host.paneIsRtf);
    EXPECT_EQ(richtext::ReadColouredCode(host.pane).text, code);
}

TEST_F(PendingEditsTest, WithoutTheParserTheCodeIsSavedAndNoRoutinesListed)
{
    const QString key = Item(QStringLiteral("M"), CodeType::Module, QString());
    const com::ServerLibrary parser
        = com::ServerLibrary::Load(BuildBinFolder() + QStringLiteral("libQmRoutineParser.so"));
    // The registration is machinery shared with other code, so it is undone just for the one save
    // and restored before the results are checked.
    ASSERT_EQ(parser.UnregisterServer(), com::Result::Ok);
    View(key);
    Type(EditedPane::Code, QStringLiteral("Public Sub A()\r\nEnd Sub"));
    boxes->Expect({ { QStringLiteral("Application error") } });
    // The result is held in a variable and tested after the parser is registered again, so a wrong
    // value cannot get in the way of that step.
    const bool saved = SaveIfDirty(*store);
    ASSERT_EQ(parser.RegisterServer(), com::Result::Ok);
    EXPECT_TRUE(saved);
    EXPECT_EQ(Stored(key, QStringLiteral("Code")).SafeString(), QStringLiteral("Public Sub A()\r\nEnd Sub"));
    // A missing parser costs the routine nodes but not the code: the save still returns true and
    // the last status is the save's, with no member message after it.
    EXPECT_EQ(tree->ChildCount(key), 0);
    EXPECT_EQ(host.statusTexts.last(), QStringLiteral("Saving changes - done."));
}

TEST_F(PendingEditsTest, WebAndGenericItemsKeepWhatTheyDoNotUse)
{
    const QString web = Item(QStringLiteral("page"), CodeType::AspPage, QStringLiteral("<% old %>"));
    View(web);
    // The text holds what looks like a routine, yet a web item's Cache stays at "0".
    Type(EditedPane::Code, QStringLiteral("<% Public Sub X() %>"));
    EXPECT_TRUE(SaveIfDirty(*store));
    EXPECT_EQ(Stored(web, QStringLiteral("Code")).SafeString(), QStringLiteral("<% Public Sub X() %>"));
    EXPECT_EQ(Stored(web, QStringLiteral("Cache")).SafeString(), QStringLiteral("0"));

    const QString generic = Item(QStringLiteral("snippet"), CodeType::Generic, QString());
    View(generic);
    Type(EditedPane::Code, QStringLiteral("Public Sub Y()\r\nEnd Sub"));
    EXPECT_TRUE(SaveIfDirty(*store));
    // A generic item does get a Cache, but its Sub must not reach Members. The query below has no
    // filter, so it covers the web item too.
    EXPECT_NE(Stored(generic, QStringLiteral("Cache")).SafeString(), QStringLiteral("0"));
    auto members = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
        QStringLiteral("SELECT MemberId FROM Members"));
    EXPECT_EQ(members->RecordCount(), 0);

    // Cancelling a web item's edit reloads it as plain text.
    View(web);
    Type(EditedPane::Code, QStringLiteral("typed"));
    CancelIfDirty(*store);
    EXPECT_EQ(host.pane, QStringLiteral("<% Public Sub X() %>"));
    EXPECT_FALSE(host.paneIsRtf);
    EXPECT_EQ(host.statusTexts.last(), QStringLiteral("Canceling changes - done."));
}

TEST_F(PendingEditsTest, ALockedRecordKeepsTheEditPendingOnItsOwnItem)
{
    const QString a = Item(QStringLiteral("A"), CodeType::Module, QStringLiteral("' A"));
    const QString b = Item(QStringLiteral("B"), CodeType::Module, QStringLiteral("' B"));
    // Bounds the wait for the lock taken below, so that the refused save returns to the test.
    store->JetWorkspace.SetLockWait(200);
    View(a);
    Type(EditedPane::Code, QStringLiteral("' A changed"));
    SetAutoSave(Variant(0));
    {
        DbPartner partner;
        partner.Expect(QStringLiteral("open ") + path);
        partner.Expect(QStringLiteral("begin"));
        // Sets each value to itself, so no data changes, but the open transaction now holds the
        // write lock. SQLite locks the whole file for writing, so a save to CodeChunks is refused
        // although the partner touched another table.
        partner.Expect(QStringLiteral("exec UPDATE QmSysDb SET Value = Value"));
        boxes->Expect(
            { { QStringLiteral("Could not save the record because it is locked"), QStringLiteral("&OK") } });
        EXPECT_FALSE(AskForSave(*store)) << "the caller stays on the item";
        EXPECT_TRUE(boxes->Shown().last().text.contains(QStringLiteral("Original Jet error description: ")));
        EXPECT_EQ(host.statusTexts.last(), QStringLiteral("Saving changes - postponed."));
        EXPECT_TRUE(store->PendingEdits.Modified);
        EXPECT_TRUE(store->PendingEdits.CodeModified);

        // Even a viewer that moved on writes the text only where it was typed.
        View(b);
        // The viewer is on B while the pane holds A's text. The save below must go by the node
        // recorded with the edit, not by ViewedNodeKey, or B would be overwritten.
        host.code = QStringLiteral("' A changed");
        // Frees the lock; the second save needs this to succeed.
        partner.Expect(QStringLiteral("rollback"));
    }
    EXPECT_TRUE(SaveIfDirty(*store));
    EXPECT_EQ(Stored(a, QStringLiteral("Code")).SafeString(), QStringLiteral("' A changed"));
    EXPECT_EQ(Stored(b, QStringLiteral("Code")).SafeString(), QStringLiteral("' B"));
    EXPECT_FALSE(store->PendingEdits.Modified);

    // Typing into another item's panes while edits of A are pending: the panes
    // now hold B's texts, which go to B alone.
    View(a);
    Type(EditedPane::Notes, QStringLiteral("notes of A"));
    View(b);
    Type(EditedPane::Code, QStringLiteral("' B changed"));
    EXPECT_TRUE(SaveIfDirty(*store));
    EXPECT_EQ(Stored(b, QStringLiteral("Code")).SafeString(), QStringLiteral("' B changed"));
    EXPECT_EQ(Stored(a, QStringLiteral("Code")).SafeString(), QStringLiteral("' A changed"));
    // The edit of A was given up when typing began in B. The notes pane still holds "notes of A",
    // so B's empty Notes show that a save writes the panes marked as modified and no others.
    EXPECT_TRUE(Stored(a, QStringLiteral("Notes")).SafeString().isEmpty());
    EXPECT_TRUE(Stored(b, QStringLiteral("Notes")).SafeString().isEmpty());
}

TEST_F(PendingEditsTest, AFailedNotesWriteIsPostponedNotDone)
{
    const QString a = Item(QStringLiteral("A"), CodeType::Module, QStringLiteral("' A"));
    View(a);
    // Two panes are pending at once, so the retry below shows that a failed save keeps both and
    // not just the one it was writing.
    Type(EditedPane::Notes, QStringLiteral("{\\rtf1 new notes}"));
    Type(EditedPane::Example, QStringLiteral("A.Run"));
    app->AppSettings.SaveSetting(
        QStringLiteral("General"), QStringLiteral("ReportErrors"), Variant(QStringLiteral("False")));
    // Makes the first sync fail. Disarm follows directly after the save, so the reads and the
    // retry run without faults.
    dao::faults::FailSync(1);
    // The one box of a refused save, whether or not errors are reported.
    boxes->Expect({ { QStringLiteral("Could not save the record because a Jet error was reported") } });
    EXPECT_FALSE(SaveIfDirty(*store));
    dao::faults::Disarm();
    EXPECT_EQ(host.statusTexts.last(), QStringLiteral("Saving changes - postponed."));
    EXPECT_TRUE(store->PendingEdits.Modified);
    EXPECT_TRUE(store->PendingEdits.NotesModified);
    EXPECT_TRUE(Stored(a, QStringLiteral("Notes")).SafeString().isEmpty());

    EXPECT_TRUE(SaveIfDirty(*store));
    EXPECT_EQ(Stored(a, QStringLiteral("Notes")).SafeString(), QStringLiteral("{\\rtf1 new notes}"));
    EXPECT_EQ(Stored(a, QStringLiteral("Example")).SafeString(), QStringLiteral("A.Run"));
    EXPECT_EQ(host.statusTexts.last(), QStringLiteral("Saving changes - done."));
}

// Lets the first write of a save fail, then the second and so on, until a save runs through
// without reaching the fault. If a save made three writes, rounds 1 to 3 would fail and round 4
// would be the clean one. The same is then done for syncs.
TEST_F(PendingEditsTest, ADiskThatFailsDuringACodeSaveKeepsTheEdit)
{
    const QString a = Item(QStringLiteral("A"), CodeType::Module, QStringLiteral("' A"));
    View(a);
    // Each failure shows the one message; the last, clean run none.
    struct Titles : services::BoxScript {
        // Records the title and gives a default answer, so the number of boxes need not be
        // scripted ahead; it depends on how many faults the save runs into.
        services::MessageAnswer Answer(const services::MessageRequest& request) override
        {
            shown << request.title;
            return {};
        }
        QStringList shown;
    } titles;
    // Puts titles in place and keeps the former script, which goes back at the end of the test.
    services::BoxScript* script = std::exchange(app->Boxes, &titles);
    // One way of failing, with the code to save and the number of routines that code must leave in
    // Members.
    struct Kind {
        const char* name;
        void (*arm)(long long);
        QString code;
        qsizetype routines;
    };
    // What the file must still hold after a failed round. Both values move on only after a clean
    // save, so the sync rounds expect the "New" version with its one routine.
    QString stored = QStringLiteral("' A");
    qsizetype storedRoutines = 0;
    for (const Kind& kind :
        { Kind { "write", dao::faults::FailWrite, QStringLiteral("Public Sub New()\r\nEnd Sub"), 1 },
            Kind { "sync", dao::faults::FailSync,
                QStringLiteral("Public Sub One()\r\nEnd Sub\r\nPublic Sub Two()\r\nEnd Sub"), 2 } }) {
        // Typed once per kind. The failed saves leave the edit pending, so each round retries it
        // without typing again.
        Type(EditedPane::Code, kind.code);
        long long nth = 1;
        for (;; ++nth) {
            titles.shown.clear();
            kind.arm(nth);
            const bool saved = SaveIfDirty(*store);
            // Read before Disarm, and Disarm comes before the checks so that their own queries
            // cannot meet the fault.
            const bool fired = dao::faults::Fired();
            dao::faults::Disarm();
            if (!fired) {
                EXPECT_TRUE(saved);
                EXPECT_TRUE(titles.shown.isEmpty());
                break;
            }
            EXPECT_EQ(titles.shown,
                QStringList { QStringLiteral("Could not save the record because a Jet error was reported") })
                << kind.name << ' ' << nth;
            EXPECT_FALSE(saved) << kind.name << ' ' << nth;
            EXPECT_TRUE(store->PendingEdits.CodeModified);
            EXPECT_EQ(Stored(a, QStringLiteral("Code")).SafeString(), stored) << kind.name << ' ' << nth;
            // A has the only routines in this file, so counting all rows is enough. A count that
            // differs would mean that code and routines were not saved as one unit.
            auto members = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
                QStringLiteral("SELECT MemberId FROM Members"));
            EXPECT_EQ(members->RecordCount(), storedRoutines) << "the routines went with the code";
            // Stops the loop should the fault go on firing, for example if the save never
            // completes.
            ASSERT_LT(nth, 50);
        }
        // If nth were still 1, the very first save would have been clean and no failure would have
        // been tested.
        EXPECT_GT(nth, 1) << "the faults reached the save: " << kind.name;
        EXPECT_EQ(Stored(a, QStringLiteral("Code")).SafeString(), kind.code);
        stored = kind.code;
        storedRoutines = kind.routines;
    }
    app->Boxes = script;
}

TEST_F(PendingEditsTest, DiscardWithDontAskAgainKeepsTheStoredTextsFromThenOn)
{
    const QString a = Item(QStringLiteral("A"), CodeType::Module, QStringLiteral("' A"));
    const qint32 folder = AddFolder(index, QStringLiteral("Tools"));
    // Written past the store's edit handling, so that a discard has a stored text to bring back,
    // different from the typed one.
    Execute(index, QStringLiteral("UPDATE CodeChunks SET Notes = 'stored' WHERE Name = 'A'"));
    View(a);
    Type(EditedPane::Notes, QStringLiteral("typed"));
    // The third value ticks the box for not asking again; the answer is then kept as AutoSave 1.
    boxes->Expect({ { services::ui::FSaveAsk::Caption(), QStringLiteral("&Discard"), true } });
    EXPECT_TRUE(AskForSave(*store));
    EXPECT_EQ(host.notes, QStringLiteral("stored"));
    EXPECT_EQ(
        app->AppSettings.GetSetting(QStringLiteral("Settings"), QStringLiteral("AutoSave")).ToLong(), 1);

    const QString folderKey = services::mGlobals::FolderNodeKey(index, folder);
    View(folderKey);
    Type(EditedPane::Notes, QStringLiteral("typed again"));
    // No box is scripted for this call, and the folder's typed notes are dropped because AutoSave
    // is now 1.
    EXPECT_TRUE(AskForSave(*store)) << "no question now";
    EXPECT_TRUE(host.notes.isEmpty()) << "the folder's stored notes";
    EXPECT_EQ(Stored(a, QStringLiteral("Notes")).SafeString(), QStringLiteral("stored"));
}

TEST_F(PendingEditsTest, AnAutoSaveThatMeansNothingAsks)
{
    const QString a = Item(QStringLiteral("A"), CodeType::Module, QStringLiteral("' A"));
    // A number outside the known choices and a text that is no number must both fall back to
    // asking.
    for (const Variant& value : { Variant(7), Variant(QStringLiteral("often")) }) {
        SetAutoSave(value);
        View(a);
        Type(EditedPane::Example, QStringLiteral("x"));
        boxes->Expect({ { services::ui::FSaveAsk::Caption(), QStringLiteral("&Save") } });
        EXPECT_TRUE(AskForSave(*store));
        EXPECT_FALSE(store->PendingEdits.Modified);
    }
    EXPECT_EQ(Stored(a, QStringLiteral("Example")).SafeString(), QStringLiteral("x"));
}

TEST_F(PendingEditsTest, DatabaseNotesAreWrittenOnlyWhenThereAreAny)
{
    View(dbKey);
    Type(EditedPane::Notes, QStringLiteral("{\\rtf1 about}"));
    EXPECT_TRUE(SaveIfDirty(*store));
    EXPECT_EQ(GetDbNotes(*store, index), QStringLiteral("{\\rtf1 about}"));
    // An emptied pane counts as an edit and the save reports success, but the notes stored before
    // stay as they are.
    Type(EditedPane::Notes, QString());
    EXPECT_TRUE(SaveIfDirty(*store));
    EXPECT_EQ(GetDbNotes(*store, index), QStringLiteral("{\\rtf1 about}"));
}

TEST_F(PendingEditsTest, ItemsAndFoldersMovedByAnotherUserAreNoticed)
{
    const qint32 tools = AddFolder(index, QStringLiteral("Tools"));
    const qint32 other = AddFolder(index, QStringLiteral("Other"));
    const QString toolsKey = services::mGlobals::FolderNodeKey(index, tools);
    tree->Add(dbKey, controls::Relation::Child, toolsKey, QStringLiteral("Tools"));
    const QString inTools = Item(QStringLiteral("A"), CodeType::Module, QString(), tools, toolsKey);
    const QString atTop = Item(QStringLiteral("B"), CodeType::Module, QString());
    // Baseline: while tree and database agree, nothing counts as moved, whether the item lies in a
    // folder or at the top.
    EXPECT_FALSE(IsCodeNodeMovedOrDeleted(*store, inTools));
    EXPECT_FALSE(IsCodeNodeMovedOrDeleted(*store, atTop));
    EXPECT_FALSE(IsFolderMovedOrDeleted(*store, toolsKey));

    DbPartner partner;
    partner.Expect(QStringLiteral("open ") + path);
    // Parameters follow the statement after a tab, with i: marking an integer. The tree is not
    // told of the change, so it still shows A under Tools while the row names Other.
    partner.Expect(QStringLiteral("exec UPDATE CodeChunks SET Categ = ? WHERE Name = 'A'\ti:%1").arg(other));
    partner.Expect(QStringLiteral("exec UPDATE Categories SET Parent = ? WHERE Categ = ?\ti:%1\ti:%2")
                       .arg(other)
                       .arg(tools));
    EXPECT_TRUE(IsCodeNodeMovedOrDeleted(*store, inTools));
    EXPECT_TRUE(IsFolderMovedOrDeleted(*store, toolsKey));
    // A deleted row gives the same answer as a moved one.
    partner.Expect(QStringLiteral("exec DELETE FROM CodeChunks WHERE Name = 'B'"));
    EXPECT_TRUE(IsCodeNodeMovedOrDeleted(*store, atTop));
    EXPECT_FALSE(IsCodeNodeMovedOrDeleted(*store, dbKey)) << "not an item";
}

} // namespace
} // namespace vx::test
