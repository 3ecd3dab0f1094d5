// The VBA database tree: what it shows, and how a tick marks the items named
// in the ticked item's Dependencies.
#include "VxVbaLink/wizards/VbaMarking.h"
#include "VbaFixture.h"
#include "addin/BrowserStore.h"
#include "addin/TreeKeys.h"
#include "host/Component.h"
#include "platform/vbe/Vbe.h"
#include "store/CodeDatabaseFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace vx::vbalink::test {
namespace {

// Writes items with dependency lists into folders of the database, clicks one and compares the
// ticks, tags and opened folders that result. Mark comes after the items are added: it reloads the
// tree and then builds the marking object over the browser. The tag of a needed item links the
// steps: behind a fixed front part it lists, parted by bars, the items that asked for the tick,
// and the tick goes when the last of them is unticked. VbaReferrers reads and shortens that list.
class VbaMarkingTest : public VbaFixture {
protected:
    void SetUp() override
    {
        VbaFixture::SetUp();
        // The base set-up has to run first, since it provides the browser. DB001 is the key of the
        // first database, as DB002 is of one opened after it.
        second = browser->OnNewFolder(QStringLiteral("DB001"), QStringLiteral("Later"));
    }
    void Add(const QString& folderKey, const QString& name, int type = 2, const QString& dependencies = {},
        const QString& special1 = {})
    {
        addin::CodeItemToStore item;
        item.sName = name;
        item.iType = type;
        item.Contents = QStringLiteral("Option Explicit\r\n");
        // The value travels as ProjectName but is what the tree judges a form by: 'MSForm' marks a
        // form of a VBA project.
        item.ProjectName = special1;
        item.DepString = dependencies;
        addin::AddCodeItemToDb(*browser, folderKey, item);
    }
    void Mark()
    {
        Reload();
        // Tells the marking whether a name is already taken. The active project is looked up on
        // each call, so a later change of project counts, and with no active project no name is
        // taken.
        marking = std::make_unique<VbaDependencyMarking>(*browser, [this](const QString& name) {
            host::Project* active = host->ActiveProject();
            return active && active->Find(name);
        });
        // Records the folders the marking wants opened, so no view is needed.
        marking->ExpandNode = [this](const QString& key) { expanded << key; };
    }
    bool Ticked(const QString& name, const QString& folderName = {})
    {
        return tree.Data(KeyOf(name, folderName)).Check == controls::CheckMark::Checked;
    }
    QString TagOf(const QString& name, const QString& folderName = {})
    {
        return tree.Tag(KeyOf(name, folderName));
    }

    QString second;
    std::unique_ptr<VbaDependencyMarking> marking;
    QStringList expanded;
};

TEST_F(VbaMarkingTest, TheTreeShowsOnlyWhatAVbaProjectCanTake)
{
    Add(target, QStringLiteral("Mod"), 2);
    Add(target, QStringLiteral("Cls"), 3);
    Add(target, QStringLiteral("VbaForm"), 1, {}, QStringLiteral("MSForm"));
    // Of the seven items three stay out: this form, whose Special1 is not 'MSForm', and the items
    // of types 4 and 7.
    Add(target, QStringLiteral("IdeForm"), 1, {}, QStringLiteral("Alpha"));
    Add(target, QStringLiteral("Dsr"), 6);
    Add(target, QStringLiteral("Ctl"), 4);
    Add(target, QStringLiteral("Page"), 7);
    Reload();
    QStringList shown;
    for (const QString& key : tree.Children(FolderKey(QStringLiteral("Target"))))
        shown << tree.Text(key);
    // Designers, classes, forms, modules, each group by name.
    EXPECT_EQ(shown, (QStringList { "Dsr", "Cls", "VbaForm", "Mod" }));
}

TEST_F(VbaMarkingTest, ASiblingAndAnItemOfALaterFolderAreTickedAndRememberTheirReferrer)
{
    const QString sub = browser->OnNewFolder(target, QStringLiteral("Sub"));
    // Names in a dependency list are parted by semicolons.
    Add(target, QStringLiteral("Main"), 2, QStringLiteral("Near;Far"));
    Add(target, QStringLiteral("Near"));
    Add(second, QStringLiteral("Far"));
    // Another "Near" elsewhere: the folder's own settles the name.
    Add(sub, QStringLiteral("Near"));
    Mark();

    Click(KeyOf(QStringLiteral("Main")));
    EXPECT_TRUE(Ticked(QStringLiteral("Near"), QStringLiteral("Target")));
    EXPECT_TRUE(Ticked(QStringLiteral("Far")));
    EXPECT_FALSE(Ticked(QStringLiteral("Near"), QStringLiteral("Sub")));
    // The tag remembers who asked for the tick; unticking Main later depends on it.
    EXPECT_EQ(TagOf(QStringLiteral("Near"), QStringLiteral("Target")), QStringLiteral("0002000000|Main"));
    EXPECT_EQ(TagOf(QStringLiteral("Far")), QStringLiteral("0002000000|Main"));
    // Near lies beside Main, so its folder is not asked for; only the folder that holds Far is.
    EXPECT_EQ(expanded, QStringList { FolderKey(QStringLiteral("Later")) });
    // Main itself, the Near beside it, and Far.
    EXPECT_EQ(browser->Marker().CheckedCount(), 3);

    // Unticking a needed item asks; "&No" gives the tick back a moment later.
    boxes->Expect({ QStringLiteral("refered by the following marked components:") + QString(23, u' ')
            + QStringLiteral("\r\n") + QString(22, u' ') + QStringLiteral("Main\r\n\r\nYou should unmark it"),
        QStringLiteral("&No") });
    Click(KeyOf(QStringLiteral("Far")));
    QElapsedTimer clock;
    clock.start();
    // The tick comes back through the event loop and not within the click, so events are handled
    // until it shows, for five seconds at most. The expectation below then decides.
    while (!Ticked(QStringLiteral("Far")) && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(Ticked(QStringLiteral("Far")));

    // Unticking the referrer clears both.
    Click(KeyOf(QStringLiteral("Main")));
    // Main was the only referrer of both, so their lists run empty, the ticks go and the tag
    // shrinks to its front part.
    EXPECT_FALSE(Ticked(QStringLiteral("Near"), QStringLiteral("Target")));
    EXPECT_FALSE(Ticked(QStringLiteral("Far")));
    EXPECT_EQ(TagOf(QStringLiteral("Far")), QStringLiteral("0002000000"));
    EXPECT_EQ(browser->Marker().CheckedCount(), 0);
}

TEST_F(VbaMarkingTest, TwoReferrersKeepTheirItemUntilBothAreUntickedAndNamesMatchWhole)
{
    // "A" is also the start of "AB", so removing it by a plain text search could damage the other
    // entry.
    Add(target, QStringLiteral("A"), 2, QStringLiteral("Shared"));
    Add(target, QStringLiteral("AB"), 2, QStringLiteral("Shared"));
    Add(target, QStringLiteral("Shared"));
    Mark();
    Click(KeyOf(QStringLiteral("AB")));
    Click(KeyOf(QStringLiteral("A")));
    // Entries stand in the order of the clicks. Taking A out of "|AB|A" has to leave "|AB", and
    // that one entry keeps the tick.
    EXPECT_EQ(TagOf(QStringLiteral("Shared")), QStringLiteral("0002000000|AB|A"));
    Click(KeyOf(QStringLiteral("A")));
    EXPECT_EQ(TagOf(QStringLiteral("Shared")), QStringLiteral("0002000000|AB"));
    EXPECT_TRUE(Ticked(QStringLiteral("Shared")));
    Click(KeyOf(QStringLiteral("AB")));
    EXPECT_FALSE(Ticked(QStringLiteral("Shared")));
}

TEST_F(VbaMarkingTest, ANameTheActiveProjectHasOrOnlyAnotherDatabaseHasIsNotTicked)
{
    // Fetching Taken would clash with this component, so the marking has to leave it unticked and
    // say why.
    OpenTarget().AddComponent(vbe::ComponentType::StdModule).Rename(QStringLiteral("Taken"));
    const QString otherPath = folder + QStringLiteral("b.vxb");
    ASSERT_TRUE(store::mDatabaseSupport::MakeNewDatabaseVorlex(browser->Store(), otherPath));
    // Two names and two empty entries. The single box counted below shows that the empty ones
    // raise none.
    Add(target, QStringLiteral("Main"), 2, QStringLiteral("Taken;Elsewhere;;"));
    Add(target, QStringLiteral("Taken"));
    Add(target, QStringLiteral("Plain"), 2, QString());
    // The second database has to be open before DB002 can take a folder.
    ASSERT_TRUE(browser->CodeDatabaseOpen(otherPath, false, false));
    Add(browser->OnNewFolder(QStringLiteral("DB002"), QStringLiteral("Other")), QStringLiteral("Elsewhere"));
    Mark();
    // Mark has reopened the first database and rebuilt the tree, so the second is opened again and
    // its branch built.
    ASSERT_TRUE(browser->CodeDatabaseOpen(otherPath, false, false));
    browser->BuildTreeDatabase(2);
    // Without Elsewhere in the tree, its missing tick below would prove nothing.
    ASSERT_FALSE(KeyOf(QStringLiteral("Elsewhere")).isEmpty());

    boxes->Expect({ QStringLiteral("Could not mark node"), QStringLiteral("&Close") });
    Click(KeyOf(QStringLiteral("Main")));
    const services::MessageRequest& box = boxes->Shown().back();
    EXPECT_EQ(box.title, QStringLiteral("Could not mark a referred component."));
    EXPECT_TRUE(
        box.text.startsWith(QStringLiteral("The component 'Main' you have just marked depends on 'Taken'.")));
    EXPECT_FALSE(Ticked(QStringLiteral("Taken")));
    EXPECT_FALSE(Ticked(QStringLiteral("Elsewhere")));
    // Taken gets a box; Elsewhere, found only in the other database, is passed over silently.
    EXPECT_EQ(boxes->Shown().size(), 1);

    // An item without dependencies ticks and unticks alone.
    Click(KeyOf(QStringLiteral("Plain")));
    Click(KeyOf(QStringLiteral("Plain")));
    // The one left is Main, which stays ticked although neither item it names could be. Plain was
    // ticked and unticked again.
    EXPECT_EQ(browser->Marker().CheckedCount(), 1);
}

TEST(VbaReferrersTest, EntriesAreWholeNamesInOrder)
{
    // The part before the first bar is no entry, and a name may stand in the list twice.
    const QString tag = QStringLiteral("0002000000|AB|A|A");
    EXPECT_EQ(VbaReferrers::Of(tag), (QStringList { "AB", "A", "A" }));
    // One call takes out one entry, so the second A stays.
    EXPECT_EQ(VbaReferrers::RemoveFirst(tag, QStringLiteral("A")), QStringLiteral("0002000000|AB|A"));
    // AB begins with A but is another name, so the tag comes back unchanged.
    EXPECT_EQ(VbaReferrers::RemoveFirst(QStringLiteral("0002000000|AB"), QStringLiteral("A")),
        QStringLiteral("0002000000|AB"));
    // The bar goes with the last entry, leaving the front part alone.
    EXPECT_EQ(VbaReferrers::RemoveFirst(QStringLiteral("0002000000|A"), QStringLiteral("A")),
        QStringLiteral("0002000000"));
}

} // namespace
} // namespace vx::vbalink::test
