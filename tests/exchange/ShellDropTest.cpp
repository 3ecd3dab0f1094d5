/*
 * Drops files and folders from the desktop onto a target in memory and checks what is taken over.
 * DroppedPaths turns the dropped addresses into local paths, and ImportDrop walks them, making a
 * folder for each directory and an item for each file it accepts. What is accepted depends on how
 * a file arrives: inside a folder the choice is narrower than for a file dropped by itself. The
 * stored import options decide whether an existing folder of the same name is used again.
 */
#include "exchange/ShellDrop.h"
#include "ExchangeFixture.h"
#include "exchange/ImportOptions.h"
#include "exchange/ItemTypes.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace vx::test {
namespace {

using namespace exchange;

class ShellDropTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        desk = NewFolder(QStringLiteral("desk"));
        // The files under Drop share one content, so differences in what is imported come from
        // their names and places. The .keep file is there so that Empty exists as a folder with
        // nothing to import.
        for (const char* name : { "Drop/Tools.bas", "Drop/menu.js", "Drop/setup.vbs", "Drop/page.htm",
                 "Drop/readme.txt", "Drop/Lib/Account.cls", "Drop/Lib/Deep/Main.frm",
                 "Drop/Lib/Deep/notes.html", "Drop/Empty/.keep" })
            WriteFile(desk + QString::fromLatin1(name), "Attribute VB_Name = \"X\"\nSub A()\nEnd Sub\n");
        // These lie beside Drop and not in it, for the drops of single files.
        WriteFile(desk + QStringLiteral("setup.vbs"), "WScript.Echo 1\n");
        WriteFile(desk + QStringLiteral("page.HTML"), "<p>x</p>\n");
        WriteFile(desk + QStringLiteral("notes.txt"), "x");
        WriteFile(desk + QStringLiteral("x.Document"), "x");
    }
    QString desk;
    MemoryTarget target;
};

TEST_F(ShellDropTest, FolderKeepsItsNestingAndTakesOnlyComponentsAndScripts)
{
    ShellDrop drop(*context, target);
    ASSERT_TRUE(drop.ImportDrop(MemoryTarget::Root, { desk + QStringLiteral("Drop") }));
    // From a folder, setup.vbs and the .htm, .html and .txt files are left out, though a .vbs or
    // .html file dropped alone is taken. Empty is made even though it holds no item.
    EXPECT_EQ(target.Outline(),
        (QStringList { QStringLiteral("Drop/"), QStringLiteral("Drop/Empty/"), QStringLiteral("Drop/Lib/"),
            QStringLiteral("Drop/Lib/Account"), QStringLiteral("Drop/Lib/Deep/"),
            QStringLiteral("Drop/Lib/Deep/Main"), QStringLiteral("Drop/Tools"),
            QStringLiteral("Drop/menu") }));
    const ImportedItem* module = target.Item(QStringLiteral("Drop"), QStringLiteral("Tools"));
    ASSERT_TRUE(module);
    EXPECT_EQ(module->type, CodeType::Module);
    EXPECT_EQ(module->code, QStringLiteral("Sub A()\r\nEnd Sub\r\n"));
    // Account, Main, Tools and menu.
    EXPECT_EQ(target.committed, 4); // a transaction per file
}

TEST_F(ShellDropTest, FilesDroppedAloneCountByTheirType)
{
    ShellDrop drop(*context, target);
    const QStringList paths = DroppedPaths({ QUrl::fromLocalFile(desk + QStringLiteral("setup.vbs")),
        QUrl::fromLocalFile(desk + QStringLiteral("page.HTML")),
        QUrl::fromLocalFile(desk + QStringLiteral("notes.txt")),
        QUrl::fromLocalFile(desk + QStringLiteral("x.Document")),
        QUrl(QStringLiteral("https://example.org/a.bas")) });
    // Five addresses give four paths, as the web address is no local file. The text file and
    // x.Document pass this step and are left out only by the import itself.
    EXPECT_EQ(paths.size(), 4);
    ASSERT_TRUE(drop.ImportDrop(MemoryTarget::Root, paths));
    EXPECT_EQ(target.ItemNames({}), (QStringList { QStringLiteral("setup"), QStringLiteral("page") }));
    EXPECT_EQ(target.Item({}, QStringLiteral("setup"))->type, CodeType::VBScript);
    EXPECT_EQ(target.Item({}, QStringLiteral("page"))->type, CodeType::WebPage);
}

TEST_F(ShellDropTest, LibraryFolderRefusesTheDrop)
{
    target.libraryFolders.append(MemoryTarget::Root);
    ShellDrop drop(*context, target);
    // The refusal holds for the whole drop, folder and single file alike, and comes before any
    // transaction is begun.
    EXPECT_FALSE(drop.ImportDrop(
        MemoryTarget::Root, { desk + QStringLiteral("Drop"), desk + QStringLiteral("setup.vbs") }));
    EXPECT_TRUE(target.Outline().isEmpty());
    EXPECT_EQ(target.begun, 0);
}

TEST_F(ShellDropTest, LinkBackIntoTheWalkIsNotFollowed)
{
    // The first argument is what the link points to. Up leads from Deep back to Drop, which is
    // above it and would make the walk endless; Across leads to Deep, which is not above it, and
    // is walked like a folder.
    ASSERT_TRUE(QFile::link(desk + QStringLiteral("Drop"), desk + QStringLiteral("Drop/Lib/Deep/Up")));
    ASSERT_TRUE(QFile::link(desk + QStringLiteral("Drop/Lib/Deep"), desk + QStringLiteral("Drop/Across")));
    ShellDrop drop(*context, target);
    ASSERT_TRUE(drop.ImportDrop(MemoryTarget::Root, { desk + QStringLiteral("Drop") }));
    // The link beside is a folder the file system shows twice; the one above is left.
    EXPECT_EQ(target.ChildNames(QStringLiteral("Drop")),
        (QStringList { QStringLiteral("Across"), QStringLiteral("Empty"), QStringLiteral("Lib") }));
    EXPECT_EQ(target.ItemNames(QStringLiteral("Drop/Across")), QStringList { QStringLiteral("Main") });
    EXPECT_TRUE(target.ChildNames(QStringLiteral("Drop/Lib/Deep")).isEmpty());
    // Up is met a second time by way of Across and is left out there too, since Drop is still
    // above it.
    EXPECT_TRUE(target.ChildNames(QStringLiteral("Drop/Across")).isEmpty());
}

TEST_F(ShellDropTest, StoredOptionsDecideWhetherASameNamedFolderIsFilled)
{
    ShellDrop drop(*context, target);
    ASSERT_TRUE(target.NewFolder(MemoryTarget::Root, QStringLiteral("drop"), false));
    struct Case {
        bool createName;
        bool createFolders;
        QStringList children;
    };
    // The cases build on each other, because the target is not cleared between them. The first
    // makes "Drop 1", the second fills the existing "drop", found despite its other case, and the
    // third makes "Drop 2". Only createName off together with createFolders on fills an existing
    // folder.
    const Case cases[] = {
        { true, true, { QStringLiteral("drop"), QStringLiteral("Drop 1") } },
        { false, true, { QStringLiteral("drop"), QStringLiteral("Drop 1") } },
        { false, false, { QStringLiteral("drop"), QStringLiteral("Drop 1"), QStringLiteral("Drop 2") } },
    };
    for (const Case& c : cases) {
        WriteImportOptions(context->AppSettings, { true, c.createName, c.createFolders });
        ASSERT_TRUE(drop.ImportDrop(MemoryTarget::Root, { desk + QStringLiteral("Drop") }));
        EXPECT_EQ(target.ChildNames({}), c.children) << c.createName << c.createFolders;
    }
    // Each item is there once, so just one of the three runs went into this folder.
    EXPECT_EQ(target.ItemNames(QStringLiteral("drop")),
        (QStringList { QStringLiteral("Tools"), QStringLiteral("menu") }));
}

} // namespace
} // namespace vx::test
