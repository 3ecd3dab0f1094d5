// Storing ticked components of a real VxHost project into a real code
// database: what a row holds, the kind folders, and a component whose file
// cannot be read.
#include "VxVbLink/wizards/StoreComponents.h"
#include "RecordingBar.h"
#include "VxVbLink/wizards/ProjectTree.h"
#include "WizardFixture.h"
#include "addin/BrowserDatabases.h"
#include "host/Component.h"
#include "host/Project.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "store/CodeDatabaseFile.h"

#include <QFile>

namespace vx::vblink {
namespace {

// The store starts from a bar that no one has set.
class Bar : public vx::test::RecordingBar {
public:
    // Both numbers start at -1, which no finished run leaves behind, so finding 4 and 4 later
    // proves that the store set the value as well as the maximum.
    Bar()
        : RecordingBar(-1, -1)
    {
    }
};

// Two trees are in play: vbTree holds the project's components with their ticks, and vxTree
// belongs to the browser of the code database. StoreToVX carries the ticked components from the
// first into the target folder of the second.
class StoreComponentsTest : public WizardFixture {
protected:
    void SetUp() override
    {
        // The base comes first, since app, folder and the host with project Alpha are all used
        // below.
        WizardFixture::SetUp();
        databases = std::make_unique<addin::BrowserDatabases>(*app, vxTree, folder);
        path = folder + QStringLiteral("a.vxb");
        ASSERT_TRUE(store::mDatabaseSupport::MakeNewDatabaseVorlex(databases->Store(), path));
        ASSERT_TRUE(databases->CodeDatabaseOpen(path, false, false));
        // DB001 is the key of the database just opened, and the returned key of the new folder is
        // where every store of these tests goes.
        target = databases->OnNewFolder(QStringLiteral("DB001"), QStringLiteral("Target"));
        projects = std::make_unique<ProjectTree>(*app, *host.Get(), vbTree, records);
        projects->FillTree();
    }
    void Click(const QString& name)
    {
        vbTree.setData(vbTree.IndexOf(ProjectTree::ComponentKey(QStringLiteral("Alpha"), name)), Qt::Checked,
            Qt::CheckStateRole);
    }
    // The result is the number of components stored, not of those ticked. The bar may be null, and
    // the run then goes without one.
    int Store(bool createFolders, Bar* bar = nullptr)
    {
        return StoreToVX(*projects, *databases, { target, createFolders, bar });
    }
    // Read through a workspace of its own, as another program would.
    std::unique_ptr<dao::Recordset> Rows(const QString& sql)
    {
        // Workspace and database are members so that they outlive the recordset that is returned.
        // The next call to Rows or Column replaces both, so values still needed from an earlier
        // recordset must be taken out first.
        reader = std::make_unique<dao::Workspace>();
        readerDb = reader->OpenDatabase(path, true);
        return readerDb->OpenQuery(sql);
    }
    // The query has to name its result column V, since that is the only column read.
    QStringList Column(const QString& sql)
    {
        QStringList values;
        for (auto rows = Rows(sql); !rows->IsEOF(); rows->MoveNext())
            values << rows->Value(QStringLiteral("V")).SafeString();
        return values;
    }

    // The trees and records are declared before the objects that were given them, and reader
    // before readerDb, so that each is destroyed after its user.
    controls::TreeModel vxTree;
    controls::TreeModel vbTree;
    DependencyRecords records;
    std::unique_ptr<addin::BrowserDatabases> databases;
    std::unique_ptr<ProjectTree> projects;
    std::unique_ptr<dao::Workspace> reader;
    std::unique_ptr<dao::Database> readerDb;
    QString path;
    QString target;
};

TEST_F(StoreComponentsTest, AnEditedFormIsSavedFirstAndStoredWithItsDependenciesProjectAndCompanion)
{
    host::Component* form = Alpha().Find(QStringLiteral("frmMain"));
    // The new routine exists only in the editor's text at first. It can reach the file and the
    // database only if the store saves the form before reading it.
    form->SetCodeText(form->CodeText() + QStringLiteral("\nPublic Sub Later()\nEnd Sub"));
    ASSERT_TRUE(form->IsDirty());
    Click(QStringLiteral("frmMain"));
    Bar bar;

    // One tick stores four components: the form, ctlA and ctlB that it places, and ctlC that ctlA
    // places.
    EXPECT_EQ(Store(false, &bar), 4);

    EXPECT_FALSE(form->IsDirty());

    EXPECT_TRUE(test::ReadFile(AlphaFile(QStringLiteral("frmMain.frm"))).contains("Public Sub Later()"));
    EXPECT_EQ(bar.value, 4);
    EXPECT_EQ(bar.max, 4);
    auto rows = Rows(QStringLiteral("SELECT Name, Type, Dependencies, Special1, DesignerFileName, Designer, "
                                    "Code, Cache, CodeID FROM CodeChunks WHERE Name = 'frmMain'"));
    ASSERT_FALSE(rows->IsEOF());
    EXPECT_EQ(rows->Value(QStringLiteral("Type")).ToLong(), store::CodeType::Form);
    EXPECT_EQ(rows->Value(QStringLiteral("Dependencies")).SafeString(), QStringLiteral("ctlA;ctlB"));
    EXPECT_EQ(rows->Value(QStringLiteral("Special1")).SafeString(), QStringLiteral("Alpha"));
    EXPECT_EQ(rows->Value(QStringLiteral("DesignerFileName")).SafeString(), QStringLiteral("frmMain.frx"));
    // The companion's bytes include a zero, so a detour through text handling could cut or change
    // them; the column must give back exactly what the file held.
    EXPECT_EQ(rows->Value(QStringLiteral("Designer")).ToBytes(), kCompanion);
    EXPECT_TRUE(
        rows->Value(QStringLiteral("Code")).SafeString().contains(QStringLiteral("Public Sub Later()")));
    EXPECT_FALSE(rows->Value(QStringLiteral("Cache")).SafeString().isEmpty());
    // The identifier is read before the next call to Column, which replaces the database that rows
    // came from.
    const QString id = rows->Value(QStringLiteral("CodeID")).SafeString();
    const QStringList routines = Column(QStringLiteral("SELECT Name AS V FROM Members WHERE CodeId = ") + id);
    EXPECT_TRUE(routines.contains(QStringLiteral("Go")) && routines.contains(QStringLiteral("Later")))
        << routines.join(u' ').toStdString();
    EXPECT_EQ(Column(QStringLiteral("SELECT Dependencies AS V FROM CodeChunks WHERE Name = 'ctlA'")),
        QStringList { "ctlC" });
    // The identifiers rise in the order of storing, so this also shows that the form went in ahead
    // of its controls.
    EXPECT_EQ(Column(QStringLiteral("SELECT Name AS V FROM CodeChunks ORDER BY CodeID")),
        (QStringList { "frmMain", "ctlA", "ctlB", "ctlC" }));
}

TEST_F(StoreComponentsTest, EachRunMakesOneFolderPerKindNamedFreeAmongTheFolders)
{
    // With detection off, exactly the four clicked components are ticked, and ctlA stays out
    // although the form places it.
    SetSetting(QStringLiteral("AutoDepDetect"), 0);
    Click(QStringLiteral("frmMain"));
    Click(QStringLiteral("Modules"));
    Click(QStringLiteral("ctlB"));
    Click(QStringLiteral("ctlC"));
    EXPECT_EQ(Store(true), 4);
    // The ticks survive a store, so the second run handles the same four components again.
    EXPECT_EQ(Store(true), 4);

    // The second run does not reuse the folders of the first but takes the next free name, "Forms
    // 1" beside "Forms". The stored module called "Modules" does not count as taken, or the first
    // folder of that name would have had a number too.
    EXPECT_EQ(Column(QStringLiteral("SELECT Name AS V FROM Categories WHERE Parent = (SELECT Categ FROM "
                                    "Categories WHERE Name = 'Target') ORDER BY Name")),
        (QStringList { "Forms", "Forms 1", "Modules", "Modules 1", "User Controls", "User Controls 1" }));
    // Both runs stored the module, so two rows match. Sorting by CodeID puts the first run's row
    // in front, which lies in "Modules" and not in "Modules 1".
    auto rows
        = Rows(QStringLiteral("SELECT c.Name AS Item, f.Name AS Folder, c.Code, c.Special1 FROM CodeChunks c "
                              "JOIN Categories f ON f.Categ = c.Categ WHERE c.Type = 2 ORDER BY c.CodeID"));
    ASSERT_FALSE(rows->IsEOF());
    EXPECT_EQ(rows->Value(QStringLiteral("Item")).SafeString(), QStringLiteral("Modules"));
    EXPECT_EQ(rows->Value(QStringLiteral("Folder")).SafeString(), QStringLiteral("Modules"));
    // Modules keep their code lines only: no attributes, no project.
    EXPECT_EQ(
        rows->Value(QStringLiteral("Code")).SafeString(), QStringLiteral("Public Sub Tidy()\r\nEnd Sub"));
    EXPECT_TRUE(rows->Value(QStringLiteral("Special1")).SafeString().isEmpty());
    // Each transaction begun during the two runs must have ended; with a level above 0, later
    // writes would join one that is still open.
    EXPECT_EQ(databases->Store().JetWorkspace.TransactionLevel(), 0);
}

TEST_F(StoreComponentsTest, AFileThatCannotBeReadIsReportedAndStoresNothingWhileTheOthersGoOn)
{
    SetSetting(QStringLiteral("AutoDepDetect"), 0);
    // The file disappears after the host has opened the project, so ctlB still has a node that can
    // be ticked and fails only when it is stored.
    ASSERT_TRUE(QFile::remove(AlphaFile(QStringLiteral("ctlB.ctl"))));
    Click(QStringLiteral("ctlB"));
    Click(QStringLiteral("ctlC"));
    boxes->Expect({ { QStringLiteral("Application error") } });

    EXPECT_EQ(Store(false), 1);

    EXPECT_TRUE(boxes->Shown().last().text.contains(QStringLiteral("ctlB")));
    // The failed component leaves no partial row, and ctlC, which comes after it, is stored as
    // usual.
    EXPECT_EQ(Column(QStringLiteral("SELECT Name AS V FROM CodeChunks")), QStringList { "ctlC" });
}

} // namespace
} // namespace vx::vblink
