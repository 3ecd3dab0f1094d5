/*
 * Drives the tree's label editor by mouse and keyboard and checks that the node's text and the
 * database row agree afterwards. A rename clicks the node, presses F2, types and ends with Enter;
 * the name is then stored, or refused with the old one kept. After most refusals the editor opens
 * again, so tests wait for it and close it with Escape before they go on. Message boxes are
 * announced before the step that raises them, together with the button to press where the answer
 * matters. A second process plays the other user who adds rows or holds a lock.
 */
#include "DbPartner.h"
#include "ExplorerFixture.h"
#include "LabelEditing.h"

#include "explorer/mOperations.h"
#include "explorer/ui/TreePane.h"
#include "platform/controls/TreeView.h"
#include "services/NodeKeys.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace vx::test {
namespace {

using namespace services::mGlobals;

// Every test starts with the database and Tools expanded, so the folder Forms and the item Strings
// inside Tools are nodes that can be clicked. Both are children of the same folder, which the
// duplicate name tests rely on.
class EditingTest : public ExplorerTest {
protected:
    void SetUp() override
    {
        ExplorerTest::SetUp();
        // The full path lets a second process open the very file this database uses.
        path = folder + QStringLiteral("Edit.vxb");
        db = NewDatabase(QStringLiteral("Edit.vxb"));
        tools = AddFolder(db, QStringLiteral("Tools"));
        forms = AddFolder(db, QStringLiteral("Forms"), tools, 1);
        codeId = AddItem(db, QStringLiteral("Strings"), tools, 2);
        // The database goes first: Tools has to be in the tree before it can be expanded itself.
        Expand(DatabaseKey(db));
        Expand(FolderNodeKey(db, tools));
    }

    // Types a name into the open label editor and ends the edit with Enter.
    void TypeName(const QString& name) { TypeLabel(Tree(), name); }
    // Goes the way a user does, from click to Enter. A box that the new name raises comes up
    // inside this call, so it has to be expected beforehand.
    void Rename(const QString& key, const QString& name)
    {
        Click(key);
        Key(Qt::Key_F2);
        TypeName(name);
    }
    // Reads the name from the table and not from the tree, so a text changed only on screen does
    // not pass for a stored one.
    QString StoredName(const QString& table, const QString& idField, qint32 id)
    {
        return Field(db, table, idField, id, QStringLiteral("Name")).SafeString();
    }

    QString path;
    int db = 0;
    qint32 tools = 0;
    qint32 forms = 0;
    qint32 codeId = 0;
};

TEST_F(EditingTest, NewFolderTwiceGivesNumberedNamesInLabelEdit)
{
    const QString parent = FolderNodeKey(db, tools);
    Click(parent);
    navigator->OnNewFolder();
    // The editor is waited for, with up to two seconds, instead of being expected as soon as the
    // command returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Tree().IsEditingLabel(); }, 2000));
    const QString first = Tree().SelectedKey();
    EXPECT_EQ(Nodes().Text(first), QStringLiteral("New category"));
    EXPECT_EQ(Nodes().Parent(first), parent);
    // Escape gives up only the renaming. The folder stays under its default name, which is why the
    // next one gets a number.
    QTest::keyClick(Tree().LabelEditor(), Qt::Key_Escape);

    // The new folder is now the selected node, and a new folder goes by the selection. Without
    // this click the second one would not be asked for in Tools.
    Click(parent);
    navigator->OnNewFolder();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Tree().IsEditingLabel(); }, 2000));
    const QString second = Tree().SelectedKey();
    EXPECT_EQ(Nodes().Text(second), QStringLiteral("New category 1"));
    QTest::keyClick(Tree().LabelEditor(), Qt::Key_Escape);

    // Folders first, in order; rows with the tree's Parent and Level.
    EXPECT_EQ(ChildTexts(parent), (QStringList { "Forms", "New category", "New category 1", "Strings" }));
    // The row is there although the edit was ended with Escape: the folder is stored before its
    // name is edited. Its Level is 1 because Tools, right below the database, has 0.
    const qint32 categ = GetRecordId(second);
    EXPECT_EQ(
        Field(db, QStringLiteral("Categories"), QStringLiteral("Categ"), categ, QStringLiteral("Parent"))
            .ToLong(),
        tools);
    EXPECT_EQ(Field(db, QStringLiteral("Categories"), QStringLiteral("Categ"), categ, QStringLiteral("Level"))
                  .ToLong(),
        1);
}

TEST_F(EditingTest, NewFolderBesideAnItemAndOnAnUnbuiltDatabase)
{
    // With an item selected, the folder goes into the item's own folder, here Tools.
    Click(CodeNodeKey(db, codeId));
    navigator->OnNewFolder();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Tree().IsEditingLabel(); }, 2000));
    EXPECT_EQ(Nodes().Parent(Tree().SelectedKey()), FolderNodeKey(db, tools));
    QTest::keyClick(Tree().LabelEditor(), Qt::Key_Escape);

    const int other = NewDatabase(QStringLiteral("Fresh.vxb"));
    AddFolder(other, QStringLiteral("Old"));
    // The database is selected but not expanded, so Old has not been read into the tree when the
    // command runs. Both folders must be there afterwards, and the new one only once, though it
    // could come from the command as well as from the read.
    Tree().Select(DatabaseKey(other));
    navigator->OnNewFolder();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Tree().IsEditingLabel(); }, 2000));
    QTest::keyClick(Tree().LabelEditor(), Qt::Key_Escape);
    EXPECT_EQ(ChildTexts(DatabaseKey(other)), (QStringList { "New category", "Old" }));
    const qint32 categ = GetRecordId(ChildByText(DatabaseKey(other), QStringLiteral("New category")));
    EXPECT_EQ(
        Field(other, QStringLiteral("Categories"), QStringLiteral("Categ"), categ, QStringLiteral("Level"))
            .ToLong(),
        0);
}

TEST_F(EditingTest, InvalidCharacterReopensTheEditWithTheOldName)
{
    const QString key = FolderNodeKey(db, forms);
    boxes->Expect({ QStringLiteral("Brevisto") });
    Rename(key, QStringLiteral("a/b"));
    ASSERT_EQ(boxes->Shown().size(), 1);
    // The editor is missing until the edit opens again, so the pointer is tested before its text.
    // The text must be the old name, not the refused a/b.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Tree().LabelEditor() && Tree().LabelEditor()->text() == QStringLiteral("Forms"); },
        2000));
    const services::MessageRequest shown = boxes->Shown().last();
    EXPECT_EQ(shown.text,
        QStringLiteral(
            "Invalid name. A folder name cannot contain any of the following characters:\r\n/ | \""));
    QTest::keyClick(Tree().LabelEditor(), Qt::Key_Escape);
    EXPECT_EQ(Nodes().Text(key), QStringLiteral("Forms"));
    EXPECT_EQ(
        StoredName(QStringLiteral("Categories"), QStringLiteral("Categ"), forms), QStringLiteral("Forms"));
}

// Runs the same steps for a folder and an item, whose names are in different tables. 256
// characters are refused and 255 are stored, so the limit is tested on both sides.
TEST_F(EditingTest, ANameLongerThanTheFieldIsRefusedAndTheEditOffered)
{
    struct Case {
        QString key;
        QString table;
        QString idField;
        qint32 id;
        QString before;
        // The letters must differ. Forms and Strings share a folder, so after the first case has
        // stored 255 times f, the same name for the item would be refused as a duplicate.
        QChar letter;
    };
    const Case cases[] = {
        { FolderNodeKey(db, forms), QStringLiteral("Categories"), QStringLiteral("Categ"), forms,
            QStringLiteral("Forms"), u'f' },
        { CodeNodeKey(db, codeId), QStringLiteral("CodeChunks"), QStringLiteral("CodeId"), codeId,
            QStringLiteral("Strings"), u'i' },
    };
    for (const Case& c : cases) {
        boxes->Expect(ExpectedBox { QStringLiteral("Name too long. Could not save the new name.") });
        Rename(c.key, QString(256, c.letter));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Tree().LabelEditor() && Tree().LabelEditor()->text() == c.before; }, 2000))
            << c.key.toStdString();
        QTest::keyClick(Tree().LabelEditor(), Qt::Key_Escape);
        // Nothing pending means that the announced box did come up; the reopened editor alone
        // would not show that.
        EXPECT_EQ(boxes->Pending(), 0);
        EXPECT_EQ(Nodes().Text(c.key), c.before);
        EXPECT_EQ(StoredName(c.table, c.idField, c.id), c.before);

        // The longest name the field holds is stored.
        Rename(c.key, QString(255, c.letter));
        EXPECT_EQ(StoredName(c.table, c.idField, c.id), QString(255, c.letter));
        EXPECT_EQ(Nodes().Text(c.key), QString(255, c.letter));
    }
}

TEST_F(EditingTest, RenameStoresTrimmedNamesAndCaseOnlyChanges)
{
    const QString key = CodeNodeKey(db, codeId);
    // The blanks around the name are cut before it is stored, so tree and table both hold Texts.
    Rename(key, QStringLiteral("  Texts  "));
    EXPECT_EQ(Nodes().Text(key), QStringLiteral("Texts"));
    EXPECT_EQ(
        StoredName(QStringLiteral("CodeChunks"), QStringLiteral("CodeId"), codeId), QStringLiteral("Texts"));
    EXPECT_TRUE(store->IndexListDirty);

    const QString folderKey = FolderNodeKey(db, forms);
    // Only the case changes. As names are compared without regard to case, the folder must not
    // count as its own duplicate.
    Rename(folderKey, QStringLiteral("forms"));
    EXPECT_EQ(Nodes().Text(folderKey), QStringLiteral("forms"));
    EXPECT_EQ(
        StoredName(QStringLiteral("Categories"), QStringLiteral("Categ"), forms), QStringLiteral("forms"));

    // Nothing is left of this name after trimming. The old one stays, and no box is announced for
    // it.
    Rename(folderKey, QStringLiteral("   "));
    EXPECT_EQ(Nodes().Text(folderKey), QStringLiteral("forms"));
}

TEST_F(EditingTest, EnterEndingTheEditOfAnExpandedFolderStoresItAndLeavesItExpanded)
{
    // The Enter that ends the edit belongs to the edit box: passed on to the
    // tree, it collapsed the folder and lost the new name.
    const QString key = FolderNodeKey(db, tools);
    // SetUp expanded Tools. If it were closed here, the last check could not tell whether Enter
    // had collapsed it.
    ASSERT_TRUE(Tree().IsExpanded(key));
    Rename(key, QStringLiteral("Utilities"));
    EXPECT_EQ(Nodes().Text(key), QStringLiteral("Utilities"));
    EXPECT_EQ(StoredName(QStringLiteral("Categories"), QStringLiteral("Categ"), tools),
        QStringLiteral("Utilities"));
    EXPECT_TRUE(Tree().IsExpanded(key));
}

TEST_F(EditingTest, AnOpenLabelEditKeepsTheKeyboardWhenTheTreeIsFocused)
{
    // The viewer hands the focus back to the tree after it showed a node, and
    // the New Item command does so after the new item's name edit opened.
    navigator->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(navigator.get()));
    const QString key = CodeNodeKey(db, codeId);
    Click(key);
    Key(Qt::Key_F2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Tree().LabelEditor() != nullptr; }, 2000));
    QLineEdit* editor = Tree().LabelEditor();
    // Asks for the focus in both ways, through the window and through the tree, then lets waiting
    // events run so that a late focus change would show.
    navigator->Focus();
    navigator->Tree().Focus();
    QCoreApplication::processEvents();
    // The same pointer shows that the edit stayed open and was not closed and started anew.
    ASSERT_EQ(Tree().LabelEditor(), editor);
    EXPECT_EQ(QApplication::focusWidget(), editor);
    TypeName(QStringLiteral("Texts"));
    EXPECT_EQ(
        StoredName(QStringLiteral("CodeChunks"), QStringLiteral("CodeId"), codeId), QStringLiteral("Texts"));
    // With the edit ended, the same call gives the focus to the tree itself.
    navigator->Focus();
    EXPECT_EQ(QApplication::focusWidget(), &Tree());
}

// The name clashes although one node is an item and the other a folder: siblings of both kinds
// share their names, and FORMS equals Forms.
TEST_F(EditingTest, SiblingNameInOtherCaseIsADuplicate)
{
    boxes->Expect({ QStringLiteral("Error renaming item"), QStringLiteral("&Close") });
    Rename(CodeNodeKey(db, codeId), QStringLiteral("FORMS"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Tree().LabelEditor() != nullptr; }, 2000));
    EXPECT_EQ(boxes->Shown().last().title, QStringLiteral("Duplicate name. Could not save the new name."));
    QTest::keyClick(Tree().LabelEditor(), Qt::Key_Escape);
    EXPECT_EQ(StoredName(QStringLiteral("CodeChunks"), QStringLiteral("CodeId"), codeId),
        QStringLiteral("Strings"));
}

TEST_F(EditingTest, NameAddedBySecondProcessAsksForARefresh)
{
    // Reports is added to Tools behind the tree's back. The tree shows no such sibling, so only a
    // look into the database can find the clash.
    DbPartner partner;
    partner.Expect(QStringLiteral("open ") + path);
    partner.Expect(
        QStringLiteral("exec INSERT INTO Categories (Name, Parent, Level) VALUES ('Reports', %1, 1)")
            .arg(tools));
    // With No the editor opens again and nothing is stored.
    boxes->Expect({ QStringLiteral("You should request a refresh"), QStringLiteral("&No") });
    Rename(FolderNodeKey(db, forms), QStringLiteral("Reports"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Tree().LabelEditor() != nullptr; }, 2000));
    QTest::keyClick(Tree().LabelEditor(), Qt::Key_Escape);
    EXPECT_EQ(
        StoredName(QStringLiteral("Categories"), QStringLiteral("Categ"), forms), QStringLiteral("Forms"));

    boxes->Expect({ QStringLiteral("You should request a refresh"), QStringLiteral("&Yes") });
    Rename(FolderNodeKey(db, forms), QStringLiteral("Reports"));
    // Exactly one entry: Yes asked for the refresh of this database, and the earlier No asked for
    // none.
    EXPECT_EQ(mainWindow.refreshed, QList<int> { db });
}

TEST_F(EditingTest, RowGoneOrLockedKeepsTheOldText)
{
    // The node is still in the tree, but its row is gone. The rename finds nothing to change and
    // the old text comes back, without a box being announced.
    Execute(db, QStringLiteral("DELETE FROM CodeChunks WHERE CodeId = ?"), { Variant(codeId) });
    Rename(CodeNodeKey(db, codeId), QStringLiteral("Other"));
    EXPECT_EQ(Nodes().Text(CodeNodeKey(db, codeId)), QStringLiteral("Strings"));

    DbPartner partner;
    partner.Expect(QStringLiteral("open ") + path);
    // The transaction is left open on purpose. Setting Name to itself changes no value but takes
    // the write lock, which is held until the rollback.
    partner.Expect(QStringLiteral("begin"));
    partner.Expect(QStringLiteral("exec UPDATE Categories SET Name = Name"));
    boxes->Expect({ { QStringLiteral("Could not save the new name.") } });
    Rename(FolderNodeKey(db, forms), QStringLiteral("Screens"));
    EXPECT_TRUE(boxes->Shown().last().text.contains(QStringLiteral("locked by another user")));
    // Ends the lock before the stored name is read again.
    partner.Expect(QStringLiteral("rollback"));
    EXPECT_EQ(Nodes().Text(FolderNodeKey(db, forms)), QStringLiteral("Forms"));
    EXPECT_EQ(
        StoredName(QStringLiteral("Categories"), QStringLiteral("Categ"), forms), QStringLiteral("Forms"));
}

TEST_F(EditingTest, DatabaseRenameRefusesAnotherDatabasesName)
{
    const int other = NewDatabase(QStringLiteral("Second.vxb"));
    boxes->Expect({ QStringLiteral("Error renaming database"), QStringLiteral("&Close") });
    // The other database is called Edit, so this clash too is found without regard to case.
    Rename(DatabaseKey(other), QStringLiteral("EDIT"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Tree().LabelEditor() != nullptr; }, 2000));
    QTest::keyClick(Tree().LabelEditor(), Qt::Key_Escape);
    EXPECT_EQ(Nodes().Text(DatabaseKey(other)), QStringLiteral("Second"));

    Rename(DatabaseKey(other), QStringLiteral("Snippets"));
    EXPECT_EQ(Nodes().Text(DatabaseKey(other)), QStringLiteral("Snippets"));
    EXPECT_EQ(store::mDatabaseSupport::GetDbFriendlyName(*store, other), QStringLiteral("Snippets"));
}

TEST_F(EditingTest, UniqueNameRules)
{
    // Tools has Forms and Strings from SetUp. The item Utils 1 and the folder Utils, which is
    // written straight into the table, are for the database rules.
    const QString parent = FolderNodeKey(db, tools);
    AddItem(db, QStringLiteral("Utils 1"), tools, 2);
    Execute(db, QStringLiteral("INSERT INTO Categories (Name, Parent, Level) VALUES ('Utils', ?, 1)"),
        { Variant(tools) });
    // Case counts in the tree rule, not in the database rules.
    EXPECT_EQ(explorer::mOperations::ValidateUniqueChildName(*store, parent, QStringLiteral("forms")),
        QStringLiteral("forms"));
    EXPECT_EQ(explorer::mOperations::ValidateUniqueChildName(*store, parent, QStringLiteral("Forms")),
        QStringLiteral("Forms 1"));
    // The folder Utils takes the name, so a number is added. The item Utils 1 does not push it on
    // to 2, as this rule looks at folders only.
    EXPECT_EQ(explorer::mOperations::ValidateUniqueCategoryInDB(*store, parent, QStringLiteral("utils")),
        QStringLiteral("utils 1"));
    // The number is put after the whole name; one already at its end is not counted up, so the
    // result is not utils 2.
    EXPECT_EQ(explorer::mOperations::ValidateUniqueCodeInDB(*store, parent, QStringLiteral("utils 1")),
        QStringLiteral("utils 1 1"));
    // An apostrophe ends a string in SQL and a percent sign is a wildcard for LIKE. The name is
    // free and must come back unchanged.
    EXPECT_EQ(explorer::mOperations::ValidateUniqueCodeInDB(*store, parent, QStringLiteral("it's 100%")),
        QStringLiteral("it's 100%"));
    // A name the tree has and the database does not carries two numbers.
    EXPECT_EQ(
        explorer::mOperations::ValidateUniqueChildName(*store, parent,
            explorer::mOperations::ValidateUniqueCategoryInDB(*store, parent, QStringLiteral("Strings"))),
        QStringLiteral("Strings 1"));
}

} // namespace
} // namespace vx::test
