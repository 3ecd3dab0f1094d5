/*
 * Gives each VBA add-in test a folder of its own with a registry, a temp folder, a code database
 * holding the folder "Target", and a VBA host with no project open. SetUp builds these in order of
 * dependence, and TearDown closes the host, restores the environment and checks that every
 * scripted box was shown. The remaining methods write and open sample projects, reload the tree
 * from the database and find or tick its nodes. The browser and its tree belong together: whoever
 * closes one must clear the other before opening the database again.
 */
#include "VbaFixture.h"

#include "addin/TreeKeys.h"
#include "platform/com/Creation.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "store/CodeDatabaseFile.h"

namespace vx::vbalink::test {

void VbaFixture::SetUpTestSuite()
{
    // The two libraries are registered once for the whole suite; one that fails to register ends
    // the setup there.
    for (const char* server : { "libQmSourceColEx.so", "libQmRoutineParser.so" }) {
        const com::ServerLibrary library
            = com::ServerLibrary::Load(vx::test::BuildBinFolder() + QString::fromLatin1(server));
        ASSERT_EQ(library.RegisterServer(), com::Result::Ok) << server;
    }
}

void VbaFixture::SetUp()
{
    folder = vx::test::NewFolder(QStringLiteral("vba"));
    // The private folders of stores and gets go under here, so that what
    // they leave shows.
    temp = folder + QStringLiteral("tmp/");
    // The folder must exist before TMPDIR points to it, as temporary folders are created inside it
    // and not along with it.
    QDir().mkpath(temp);
    oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.toLocal8Bit());
    // The order matters: the context refers to the registry, and the boxes and the browser refer
    // to the context.
    registry = std::make_unique<registry::Registry>(folder + QStringLiteral("Registry"));
    app = std::make_unique<services::AppContext>(*registry, folder);
    app->UseVorlexBranch();
    boxes = std::make_unique<vx::test::ScriptedBoxes>(*app);
    browser = std::make_unique<addin::BrowserDatabases>(*app, tree, folder);
    browser->Kind = addin::AddinKind::Vba;
    path = folder + QStringLiteral("a.vxb");
    ASSERT_TRUE(store::mDatabaseSupport::MakeNewDatabaseVorlex(browser->Store(), path));
    ASSERT_TRUE(browser->CodeDatabaseOpen(path, false, false));
    target = browser->OnNewFolder(QStringLiteral("DB001"), QStringLiteral("Target"));
    host = host::Host::Create({ vbe::HostKind::Vba, QString() });
}

void VbaFixture::TearDown()
{
    host->Shutdown();
    qputenv("TMPDIR", oldTemp);
    // A message that was scripted but never shown fails the test here, even if the test itself did
    // not check.
    EXPECT_EQ(boxes->Pending(), 0);
}

void VbaFixture::OpenBook()
{
    // The files named here are written before the host opens the project. The .frx holds the
    // form's binary part and is not listed in the project file.
    WriteProject(QStringLiteral("Book/Book.vbaproj"),
        "Name=VBAProject\r\nDocument=Office/Book1.xls\r\nDocumentModule=ThisWorkbook.cls\r\n"
        "Module=Helpers.bas\r\nClass=Widget.cls\r\nForm=UserForm1.frm\r\n");
    WriteProject(QStringLiteral("Book/ThisWorkbook.cls"), kDocument);
    WriteProject(QStringLiteral("Book/Helpers.bas"), kModule);
    WriteProject(QStringLiteral("Book/Widget.cls"), kClass);
    WriteProject(QStringLiteral("Book/UserForm1.frm"), kUserForm);
    WriteProject(QStringLiteral("Book/UserForm1.frx"), kCompanion);
    host->OpenFile(folder + QStringLiteral("Book/Book.vbaproj"));
}

// The name "Other" gives Other/Other.vbaproj, a project with a name and no components. It is last
// in the host's list after opening and is made active, so gets go into it.
host::Project& VbaFixture::OpenTarget(const QString& name)
{
    const QString file = name + u'/' + name + QStringLiteral(".vbaproj");
    WriteProject(file, "Name=" + name.toLatin1() + "\r\n");
    host->OpenFile(folder + file);
    host::Project* project = host->Projects().back().Get();
    host->SetActiveProject(project);
    return *project;
}

void VbaFixture::Reload()
{
    browser->Cleanup();
    tree.Clear();
    // The ticks went with the cleared nodes, so their count has to go back to zero as well.
    browser->Marker().ResetCount();
    ASSERT_TRUE(browser->CodeDatabaseOpen(path, false, false));
    browser->BuildTreeDatabase(1);
}

// An empty folder name accepts the item in any folder; otherwise its direct parent must have that
// name. Folders with the same text as the item are passed over.
QString VbaFixture::KeyOf(const QString& name, const QString& folderName)
{
    for (const QString& key : tree.Keys())
        if (addin::IsCodeNode(key) && tree.Text(key) == name
            && (folderName.isEmpty() || tree.Text(tree.Parent(key)) == folderName))
            return key;
    return {};
}

QString VbaFixture::FolderKey(const QString& name)
{
    for (const QString& key : tree.Keys())
        if (addin::IsFolderNode(key) && tree.Text(key) == name)
            return key;
    return {};
}

// Toggles the node as a click on its check box would: a checked node is unticked, and any other
// state becomes checked.
void VbaFixture::Click(const QString& key)
{
    ASSERT_TRUE(tree.Exists(key)) << key.toStdString();
    const bool ticked = tree.Data(key).Check == controls::CheckMark::Checked;
    tree.setData(tree.IndexOf(key), ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

// Goes straight to the database, past the browser, so the tree does not show the change until
// Reload.
void VbaFixture::Run(const QString& sql)
{
    browser->Store().OpenDatabases.OpenDbDatabase(1)->Execute(sql);
}

QStringList VbaFixture::LeftInTemp() const
{
    return QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

} // namespace vx::vbalink::test
