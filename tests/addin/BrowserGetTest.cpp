// Getting ticked items into a real host project: VxHost's project Beta,
// driven through the same interfaces an add-in receives.
#include "addin/BrowserGet.h"
#include "RecordingBar.h"
#include "ScriptedBoxes.h"
#include "TestEnvironment.h"
#include "addin/BrowserDatabases.h"
#include "addin/BrowserStore.h"
#include "addin/TreeKeys.h"
#include "host/Component.h"
#include "host/Host.h"
#include "host/Project.h"
#include "platform/basic/Text.h"
#include "platform/com/Creation.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/registry/Registry.h"
#include "store/CodeDatabaseFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace vx::addin {
namespace {

// Creates the folders on the way as well. A failed assertion leaves just this helper, not the
// calling test, which goes on without the file.
void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

const QByteArray kControl = "VERSION 5.00\r\nBegin VB.UserControl ctlB \r\nEnd\r\n"
                            "Attribute VB_Name = \"ctlB\"\r\nOption Explicit\r\n";
// Holds what the get has to deal with: a control placed under the project name Alpha, a reference
// to a companion file and an attribute line inside the code.
const QByteArray kForm = "VERSION 5.00\r\nBegin VB.Form frmA \r\n   Begin Alpha.ctlB ctlB1 \r\n   End\r\n"
                         "   Picture         =   \"frmA.frx\":0000\r\nEnd\r\n"
                         "Attribute VB_Name = \"frmA\"\r\n"
                         "Option Explicit\r\nPublic Sub Go()\r\nAttribute Go.VB_Description = \"Runs\"\r\n"
                         "End Sub\r\n";
// The length is given because the data starts with a zero byte, where a plain C string would end:
// 3 raw bytes and 10 characters of text make 13.
const QByteArray kCompanion = QByteArray("\x00\x01\xff companion", 13);

class BrowserGetTest : public testing::Test {
protected:
    // Runs once, before the first test of the suite, and registers both server libraries from the
    // build folder. If one fails to register, the suite stops here.
    static void SetUpTestSuite()
    {
        for (const char* server : { "libQmSourceColEx.so", "libQmRoutineParser.so" }) {
            const com::ServerLibrary library
                = com::ServerLibrary::Load(test::BuildBinFolder() + QString::fromLatin1(server));
            ASSERT_EQ(library.RegisterServer(), com::Result::Ok) << server;
        }
    }
    void SetUp() override
    {
        folder = test::NewFolder(QStringLiteral("browser-get"));
        // The get's private folder goes under here, so that what it leaves shows.
        temp = folder + QStringLiteral("tmp/");
        QDir().mkpath(temp);
        // The variable applies to the whole process, so its old value is kept for TearDown. It is
        // changed before the browser and the host are created.
        oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp.toLocal8Bit());
        registry = std::make_unique<registry::Registry>(folder + QStringLiteral("Registry"));
        app = std::make_unique<services::AppContext>(*registry, folder);
        app->UseVorlexBranch();
        boxes = std::make_unique<test::ScriptedBoxes>(*app);
        browser = std::make_unique<BrowserDatabases>(*app, tree, folder);
        path = folder + QStringLiteral("a.vxb");
        ASSERT_TRUE(store::mDatabaseSupport::MakeNewDatabaseVorlex(browser->Store(), path));
        ASSERT_TRUE(browser->CodeDatabaseOpen(path, false, false));
        // The folder that Store puts its items in. Its key starts with DB001 because the file
        // opened just above took the first slot.
        target = browser->OnNewFolder(QStringLiteral("DB001"), QStringLiteral("Target"));

        // The project starts with one module called Widget, which serves both as the known first
        // component and as a name already taken.
        Write(folder + QStringLiteral("Beta/Beta.vbp"),
            "Type=Exe\r\nModule=Widget; Widget.bas\r\nName=\"Beta\"\r\n");
        Write(folder + QStringLiteral("Beta/Widget.bas"),
            "Attribute VB_Name = \"Widget\"\r\nPublic X As Long\r\n");
        host = host::Host::Create({ vbe::HostKind::Ide, QString() });
        host->OpenFile(folder + QStringLiteral("Beta/Beta.vbp"));
    }
    void TearDown() override
    {
        // The host is shut down while the other members still exist; they are destroyed after
        // TearDown.
        host->Shutdown();
        qputenv("TMPDIR", oldTemp);
    }

    void Store(const CodeItemToStore& item) { AddCodeItemToDb(*browser, target, item); }
    // Reopens the database so that the tree shows what was stored.
    void Reload()
    {
        // The database is closed before its nodes are cleared. The count of ticks is reset
        // separately because clearing the tree doesn't lead back to zero by way of unticking, and
        // the reopened file is expected in slot 1 again.
        browser->Cleanup();
        tree.Clear();
        browser->Marker().ResetCount();
        ASSERT_TRUE(browser->CodeDatabaseOpen(path, false, false));
        browser->BuildTreeDatabase(1);
    }
    // Looks in the file, not in the tree, so a key can come back before any node carries it. An
    // unknown name gives a null string, and of several rows with one name the first counts.
    QString KeyOf(const QString& name)
    {
        auto rows = browser->Store().OpenDatabases.OpenDbDatabase(1)->OpenQuery(
            QStringLiteral("SELECT CodeID FROM CodeChunks WHERE Name = ?"), { Variant(name) });
        return rows->IsEOF() ? QString()
                             : QStringLiteral("DB001B") + rows->Value(QStringLiteral("CodeID")).SafeString();
    }
    // Goes through the model as a user's tick would, so everything that follows from a tick
    // happens too. The node must be in the tree, which after Store takes a Reload.
    void Click(const QString& key) { tree.setData(tree.IndexOf(key), Qt::Checked, Qt::CheckStateRole); }
    void Run(const QString& sql) { browser->Store().OpenDatabases.OpenDbDatabase(1)->Execute(sql); }
    // Needs an active project; SetUp opens the only one.
    host::Project& Beta() { return *host->ActiveProject(); }
    QStringList Names()
    {
        QStringList names;
        for (const auto& component : Beta().Components())
            names << component->Name();
        return names;
    }
    QStringList LeftInTemp() { return QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    QString folder;
    QString temp;
    QByteArray oldTemp;
    QString path;
    std::unique_ptr<registry::Registry> registry;
    std::unique_ptr<services::AppContext> app;
    std::unique_ptr<test::ScriptedBoxes> boxes;
    controls::TreeModel tree;
    std::unique_ptr<BrowserDatabases> browser;
    QString target;
    com::ComPtr<host::Host> host;
};

// Gives the first box with that caption or null. The pointer leads into the list passed in, so
// that list must stay alive and unchanged while it is used.
const services::MessageRequest* FindBox(const QList<services::MessageRequest>& shown, const QString& caption)
{
    for (const services::MessageRequest& box : shown)
        if (box.caption == caption)
            return &box;
    return nullptr;
}

TEST_F(BrowserGetTest, TickedItemsGoInLightestFirstRewrittenForTheProjectAndUnwrapped)
{
    Write(folder + QStringLiteral("src/ctlB.ctl"), kControl);
    Write(folder + QStringLiteral("src/frmA.frm"), kForm);
    Write(folder + QStringLiteral("src/frmA.frx"), kCompanion);
    Store({ folder + QStringLiteral("src/ctlB.ctl"), store::CodeType::UserControl, true, {}, {},
        QStringLiteral("Alpha") });
    Store({ QStringLiteral("C"), store::CodeType::ClassModule, false,
        QStringLiteral("Public Size As Long\r\n"), {}, {}, QStringLiteral("ctlB") });
    // The stored 'ctlB;C' names the two items the form depends on, separated by a semicolon.
    Store({ folder + QStringLiteral("src/frmA.frm"), store::CodeType::Form, true, {},
        folder + QStringLiteral("src/frmA.frx"), QStringLiteral("Alpha"), QStringLiteral("ctlB;C") });
    Reload();
    Click(KeyOf(QStringLiteral("frmA")));
    // One click, three ticks: the form brings ctlB and C along.
    ASSERT_EQ(browser->Marker().CheckedCount(), 3);

    boxes->Expect({ QStringLiteral("Finished"), QStringLiteral("&OK") });
    BrowserGet get(*browser, *host.Get());
    // The add-in's dialog lends the control its own bar.
    vx::test::RecordingBar bar;
    get.pbrX = &bar;
    get.InsertComponents();

    // The form places a ctlB of this project, so it can only come in after it.
    EXPECT_EQ(Names(), (QStringList { "Widget", "ctlB", "C", "frmA" }));
    // One step for each item, so the bar ends full at 3 of 3.
    EXPECT_EQ(bar.Value(), 3);
    EXPECT_EQ(bar.Max(), 3);
    host::Component* form = Beta().Find(QStringLiteral("frmA"));
    ASSERT_NE(form, nullptr);
    // The stored project name Alpha is replaced by that of the receiving project, so Alpha.ctlB
    // becomes Beta.ctlB. The check below makes sure that no mention of the old one stays in the
    // header.
    EXPECT_TRUE(form->Header().join(u'\n').contains(QStringLiteral("Begin Beta.ctlB ctlB1")));
    EXPECT_FALSE(form->Header().join(u'\n').contains(QStringLiteral("Alpha")));
    // A form without a companion yields an empty array here and fails the comparison in the normal
    // way.
    EXPECT_EQ(form->CompanionBytes().value_or(QByteArray()), kCompanion);
    EXPECT_TRUE(form->CodeText().contains(
        QStringLiteral("' Commented by Vorlex 2000, can cause problems when importing to other projects: "
                       "Attribute Go.VB_Description")));
    // Both ends of the wrapper are searched for in every component. A leftover opening line would
    // switch the code off, and a lone half would keep it from compiling.
    for (const auto& component : Beta().Components()) {
        EXPECT_FALSE(component->CodeText().contains(QStringLiteral("#If False Then")))
            << component->Name().toStdString();
        EXPECT_FALSE(component->CodeText().contains(QStringLiteral("#End If")))
            << component->Name().toStdString();
    }
    // The line break that ended the stored code stays as an empty last line.
    EXPECT_EQ(Beta().Find(QStringLiteral("C"))->CodeText(), QStringLiteral("Public Size As Long\n"));
    EXPECT_EQ(LeftInTemp(), QStringList());
}

TEST_F(BrowserGetTest, ATakenNameKeepsTheHostsNameAndABadRowNameWritesNothingOutside)
{
    // Clashes with the Widget module already in the project, although this one is a class.
    Store({ QStringLiteral("Widget"), store::CodeType::ClassModule, false,
        QStringLiteral("Public Y As Long\r\n") });
    Write(folder + QStringLiteral("src/frmA.frm"), kForm);
    Write(folder + QStringLiteral("src/frmA.frx"), kCompanion);
    Store({ folder + QStringLiteral("src/frmA.frm"), store::CodeType::Form, true, {},
        folder + QStringLiteral("src/frmA.frx"), {}, {}, QStringLiteral("Bad") });
    Store({ QStringLiteral("Dots"), store::CodeType::Form, false, QStringLiteral("Option Explicit\r\n") });
    // Rows written by another program: names that reach out of any folder.
    Run(QStringLiteral("UPDATE CodeChunks SET DesignerFileName = '../../frmA.frx' WHERE Name = 'Bad'"));
    Run(QStringLiteral("UPDATE CodeChunks SET Name = '..' WHERE Name = 'Dots'"));
    Reload();
    // The keys are looked up by the names now in the file, so the item stored as Dots is found
    // under '..'.
    for (const QString& name : { QStringLiteral("Widget"), QStringLiteral("Bad"), QStringLiteral("..") })
        Click(KeyOf(name));
    ASSERT_EQ(browser->Marker().CheckedCount(), 3);

    // The item called '..' and the taken name each bring a box, and the closing message still
    // comes. Bad has no box of its own because its form goes in.
    boxes->Expect(
        { { QStringLiteral("Error (number: 52): Bad file name: the item '..'"), QStringLiteral("&Close") },
            { QStringLiteral("the active project already contains a component with this name"),
                QStringLiteral("&Close") },
            { QStringLiteral("Finished"), QStringLiteral("&OK") } });
    BrowserGet get(*browser, *host.Get());
    get.InsertComponents();

    const services::MessageRequest* inUse = FindBox(boxes->Shown(), QStringLiteral("Could not rename item"));
    ASSERT_NE(inUse, nullptr);
    // Class1 is the name the host gave the new class. The rename fails, so the component stays in
    // the project under that name and the message tells the user to change it.
    EXPECT_EQ(inUse->text,
        QStringLiteral(
            "Could not rename the newly inserted 'Class1' component to 'Widget' because the active "
            "project already contains a component with this name.\r\n\r\nYou will have to rename "
            "the 'Class1' component manually."));
    EXPECT_EQ(inUse->imageType, services::ImageTypes::Warning);
    EXPECT_EQ(inUse->button1, QString());
    EXPECT_TRUE(Names().contains(QStringLiteral("Class1")));
    // The companion's stored path was cut to its name: the form came in with it.
    host::Component* form = Beta().Find(QStringLiteral("frmA"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->CompanionBytes().value_or(QByteArray()), kCompanion);
    // Taken as stored, '../../frmA.frx' would climb from a folder inside tmp to the test folder
    // itself, so that is where a stray file would show. Likewise '..' with the form's extension
    // makes '...frm'.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("frmA.frx")));
    EXPECT_FALSE(QFile::exists(temp + QStringLiteral("...frm")));
    EXPECT_EQ(LeftInTemp(), QStringList());
}

TEST_F(BrowserGetTest, NothingTickedAddsNothingAndStillFinishes)
{
    // With no tick set the closing message is still due, and the project keeps just the module it
    // started with.
    boxes->Expect({ QStringLiteral("Finished"), QStringLiteral("&OK") });
    BrowserGet get(*browser, *host.Get());
    get.InsertComponents();
    EXPECT_EQ(Names(), QStringList { QStringLiteral("Widget") });
}

} // namespace
} // namespace vx::addin
