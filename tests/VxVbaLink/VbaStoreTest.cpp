// Storing ticked VBA components through the VBA store into a real database.
#include "VxVbaLink/wizards/VbaStore.h"
#include "VbaFixture.h"
#include "VxVbaLink/wizards/VbaProjectTree.h"
#include "addin/TreeKeys.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "store/BlobFields.h"

#include <QFile>

namespace vx::vbalink::test {
namespace {

// Stores components of projects open in the host into a folder of the database, then reads the
// rows back with SQL and the folders from the tree. A component is named by its project's label, a
// backslash and its own name; StoreBook builds such keys from this label and runs the store, and
// Stored fetches the row with the name of its folder. The tests check that each kind lands in the
// right folder, that a form keeps its companion, and that a failure or an unknown project does not
// stop the rest.
const QString kBook = QStringLiteral("VBAProject (Book1.xls)");

class VbaStoreTest : public VbaFixture {
protected:
    struct Row {
        QString folder;
        // Stays -1 when no row has the name, which is how a test sees that nothing was stored.
        int type = -1;
        QString special1, designerString, code, designerFileName;
        QByteArray designer;
        // Also true for a missing row, so it says something only together with a type other than
        // -1.
        bool dependenciesNull = true;
    };
    Row Stored(const QString& name)
    {
        Row row;
        dao::Database& database = *browser->Store().OpenDatabases.OpenDbDatabase(1);
        auto rows
            = database.OpenQuery(QStringLiteral("SELECT c.*, g.Name AS Folder FROM CodeChunks c "
                                                "JOIN Categories g ON g.Categ = c.Categ WHERE c.Name = ?"),
                { Variant(name) });
        if (rows->IsEOF())
            return row;
        row.folder = rows->Value(QStringLiteral("Folder")).SafeString();
        row.type = static_cast<int>(rows->Value(QStringLiteral("Type")).ToLong());
        row.special1 = rows->Value(QStringLiteral("Special1")).SafeString();
        row.designerString = rows->Value(QStringLiteral("DesignerString")).SafeString();
        row.code = rows->Value(QStringLiteral("Code")).SafeString();
        row.designerFileName = rows->Value(QStringLiteral("DesignerFileName")).SafeString();
        row.dependenciesNull = rows->Value(QStringLiteral("Dependencies")).IsNull();
        // The blob is read from a table that stands on the row, so the row found by the query is
        // sought again by its CodeID.
        auto table = database.OpenTable(QStringLiteral("CodeChunks"));
        table->SetIndex(QStringLiteral("PrimaryKey"));
        table->Seek(QStringLiteral("="), { rows->Value(QStringLiteral("CodeID")) });
        // Written to the fixture's folder and not to temp, where it would show up in LeftInTemp.
        const QString out = folder + QStringLiteral("designer.out");
        store::CDbBlobField blob(&app->ErrorReport);
        // Without a designer file name there is no companion to read, and designer stays empty.
        if (!row.designerFileName.isEmpty()
            && blob.GetFileFromRecordset(*table, QStringLiteral("Designer"), out))
            row.designer = vx::test::ReadFile(out);
        return row;
    }
    // Items and folders are children alike, so items are filtered out. The tests call this without
    // a Reload: the store adds its new folders to the open tree.
    QStringList FoldersUnder(const QString& key)
    {
        QStringList names;
        for (const QString& child : tree.Children(key))
            if (addin::IsFolderNode(child))
                names << tree.Text(child);
        return names;
    }
    void StoreBook(const QStringList& names, bool createFolders)
    {
        QStringList keys;
        for (const QString& name : names)
            keys << kBook + u'\\' + name;
        // Expected on each call, also when one of the components fails.
        boxes->Expect({ QStringLiteral("Finished storing components to Vorlex"), QStringLiteral("&OK") });
        VbaStore store(*browser, *host.Get());
        store.pbrX = &bar;
        store.StoreToVX(keys, target, createFolders);
    }
    Bar bar;
};

TEST_F(VbaStoreTest, KindsGoIntoOneFolderEachAndAUserFormKeepsItsCompanion)
{
    OpenBook();
    // A file of the same name in the shared temporary folder is not the store's.
    vx::test::WriteFile(temp + QStringLiteral("UserForm1.frm"), "someone else's");
    StoreBook({ "Helpers", "Widget", "UserForm1" }, true);

    EXPECT_EQ(FoldersUnder(target), (QStringList { "Modules", "Class Modules", "Forms" }));
    const Row form = Stored(QStringLiteral("UserForm1"));
    EXPECT_EQ(form.folder, QStringLiteral("Forms"));
    EXPECT_EQ(form.type, 1);
    EXPECT_EQ(form.special1, QStringLiteral("MSForm"));
    // The exported text is split: the designer block goes to DesignerString and the procedures to
    // Code, where the VB_Name attribute must not turn up.
    EXPECT_TRUE(form.designerString.startsWith(
        QStringLiteral("VERSION 5.00\r\nBegin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} UserForm1 \r\n")));
    EXPECT_TRUE(form.code.contains(QStringLiteral("Private Sub UserForm_Click()")));
    EXPECT_FALSE(form.code.contains(QStringLiteral("Attribute VB_Name")));
    EXPECT_EQ(form.designerFileName, QStringLiteral("UserForm1.frx"));
    // The companion starts with a zero byte and has bytes above 0x7F, so equal content shows that
    // it was kept as binary data and not as text.
    EXPECT_EQ(form.designer, kCompanion);
    EXPECT_TRUE(form.dependenciesNull);

    const Row module = Stored(QStringLiteral("Helpers"));
    EXPECT_EQ(module.folder, QStringLiteral("Modules"));
    EXPECT_EQ(module.type, 2);
    // The attribute line and the final line break are gone; the break between the two lines stays.
    EXPECT_EQ(module.code, QStringLiteral("Public Sub Go()\r\nEnd Sub"));
    EXPECT_EQ(module.special1, QString());
    EXPECT_EQ(Stored(QStringLiteral("Widget")).folder, QStringLiteral("Class Modules"));
    // One step for each of the three components.
    EXPECT_EQ(bar.value, 3);
    EXPECT_EQ(LeftInTemp(), QStringList { QStringLiteral("UserForm1.frm") });
    EXPECT_EQ(vx::test::ReadFile(temp + QStringLiteral("UserForm1.frm")), QByteArray("someone else's"));
}

TEST_F(VbaStoreTest, WithoutTheOptionEverythingGoesIntoTheChosenFolderAndAClosedProjectOnlyCounts)
{
    OpenBook();
    VbaStore store(*browser, *host.Get());
    store.pbrX = &bar;
    boxes->Expect({ QStringLiteral("Finished storing components to Vorlex"), QStringLiteral("&OK") });
    // The middle key names a project that is not open. It raises no box and stores nothing, but
    // takes its step on the bar, and the form after it is still stored.
    store.StoreToVX({ kBook + QStringLiteral("\\Helpers"), QStringLiteral("Gone (Gone.xls)\\Module1"),
                        kBook + QStringLiteral("\\UserForm1") },
        target, false);

    EXPECT_EQ(FoldersUnder(target), QStringList());
    EXPECT_EQ(Stored(QStringLiteral("Helpers")).folder, QStringLiteral("Target"));
    EXPECT_EQ(Stored(QStringLiteral("UserForm1")).folder, QStringLiteral("Target"));
    EXPECT_EQ(bar.value, 3);
    EXPECT_EQ(bar.max, 3);
}

TEST_F(VbaStoreTest, AFormThatCannotBeExportedIsReportedAndStoresNothingWhileTheOthersAreStored)
{
    OpenBook();
    // Its companion went missing on disk: the export fails.
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("Book/UserForm1.frx")));
    boxes->Expect({ QStringLiteral("Error (number: 53)"), QStringLiteral("&Close") });
    // The failing form comes first, so that Helpers shows the run going on after an error.
    StoreBook({ "UserForm1", "Helpers" }, true);

    EXPECT_EQ(Stored(QStringLiteral("UserForm1")).type, -1);
    EXPECT_EQ(Stored(QStringLiteral("Helpers")).folder, QStringLiteral("Modules"));
    // The export's working files are cleared away after a failure too.
    EXPECT_EQ(LeftInTemp(), QStringList());
}

TEST_F(VbaStoreTest, AFormWithoutCompanionStoresAnEmptyOneAndADesignerGoesToItsOwnFolder)
{
    WriteProject(QStringLiteral("D/D.vbaproj"),
        "Name=Plain\r\nDocument=Plain.doc\r\nForm=Bare.frm\r\n"
        "Designer=Report.dsr\r\n");
    // Renaming comes first, so the line to cut already reads "Bare.frx" when the second
    // replacement looks for it.
    WriteProject(QStringLiteral("D/Bare.frm"),
        QByteArray(kUserForm)
            .replace("UserForm1", "Bare")
            .replace("   OleObjectBlob   =   \"Bare.frx\":0000\r\n", ""));
    WriteProject(QStringLiteral("D/Report.dsr"),
        "VERSION 5.00\r\nBegin {78E93846-85FD-11D0-8487-00A0C90DC8A9} Report \r\nEnd\r\n"
        "Attribute VB_Name = \"Report\"\r\nOption Explicit\r\n");
    host->OpenFile(folder + QStringLiteral("D/D.vbaproj"));
    boxes->Expect({ QStringLiteral("Finished storing components to Vorlex"), QStringLiteral("&OK") });
    VbaStore store(*browser, *host.Get());
    store.StoreToVX(
        { QStringLiteral("Plain (Plain.doc)\\Bare"), QStringLiteral("Plain (Plain.doc)\\Report") }, target,
        true);

    EXPECT_EQ(FoldersUnder(target), (QStringList { "Forms", "ActiveX Designers" }));
    const Row designer = Stored(QStringLiteral("Report"));
    EXPECT_EQ(designer.type, 6);
    // Unlike a UserForm, a designer leaves Special1 empty.
    EXPECT_EQ(designer.special1, QString());
    // A designer's companion ends in .dsx where a form's ends in .frx. The name is stored although
    // no such file was written for Report.
    EXPECT_EQ(designer.designerFileName, QStringLiteral("Report.dsx"));
    EXPECT_EQ(Stored(QStringLiteral("Bare")).type, 1);
    EXPECT_EQ(LeftInTemp(), QStringList());
}

} // namespace
} // namespace vx::vbalink::test
