/*
 * Checks the list of recently used files that a menu shows, newest first. StartUp builds a list
 * from the settings, so calling it again stands for a restart and shows what was really stored.
 * Tests add and remove paths and compare the order, the captions and the stored values. Files are
 * numbered from 1, and paths match without regard to letter case.
 */
#include "ServicesFixture.h"
#include "services/CMruList.h"

namespace vx::test {
namespace {

using services::CMruList;

const QString kSection = QStringLiteral("MRU Files");

class MruListTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        context->UseVorlexBranch();
    }

    // A list as the explorer makes it at start-up.
    std::unique_ptr<CMruList> StartUp()
    {
        auto list = std::make_unique<CMruList>(&context->ErrorReport);
        // The settings object has to be set before the two load calls, which read the capacity and
        // the files from it.
        list->SetAppSettingsObject(&context->AppSettings);
        list->SetMaxFileCaption(60);
        list->LoadMaxFileCount();
        list->LoadMRUFiles();
        return list;
    }

    QStringList Entries(const CMruList& list)
    {
        QStringList entries;
        for (int i = 1; i <= list.FileCount(); ++i)
            entries << list.File(i);
        return entries;
    }

    Variant Stored(const QString& name) { return context->AppSettings.GetSetting(kSection, name); }
};

TEST_F(MruListTest, ClosedDatabasesShowNewestFirstAndAReopenedOneLeaves)
{
    auto list = StartUp();
    for (const char* name : { "/data/a.vxb", "/data/b.vxb", "/data/c.vxb", "/data/d.vxb", "/data/e.vxb" })
        list->AddFile(QString::fromLatin1(name));

    // The capacity is 4, so the fifth file pushes out a.vxb, the oldest.
    EXPECT_EQ(Entries(*list), (QStringList { "/data/e.vxb", "/data/d.vxb", "/data/c.vxb", "/data/b.vxb" }));
    EXPECT_EQ(list->Caption(1), QStringLiteral("&1 /data/e.vxb"));
    EXPECT_EQ(list->Caption(4), QStringLiteral("&4 /data/b.vxb"));

    list->RemoveFile(QStringLiteral("/DATA/C.vxb"));
    EXPECT_EQ(Entries(*list), (QStringList { "/data/e.vxb", "/data/d.vxb", "/data/b.vxb" }));
    // A removal is stored without a separate save: the count drops to 3, b.vxb moves up to
    // File003, and the surplus File004 is deleted so that no stale entry remains.
    EXPECT_EQ(Stored(QStringLiteral("Count")), Variant(QStringLiteral("3")));
    EXPECT_EQ(Stored(QStringLiteral("File003")), Variant(QStringLiteral("/data/b.vxb")));
    EXPECT_TRUE(Stored(QStringLiteral("File004")).IsEmpty());

    EXPECT_EQ(Entries(*StartUp()), Entries(*list));
}

TEST_F(MruListTest, AFileAlreadyListedMovesUpWithTheNewSpelling)
{
    auto list = StartUp();
    for (const char* name : { "c:\\data\\a.vxb", "C:\\x.vxb", "C:\\y.vxb" })
        list->AddFile(QString::fromLatin1(name));
    // The path is already listed in other letter case, so it moves to the top with the new
    // spelling instead of appearing twice. A blank path is ignored.
    list->AddFile(QStringLiteral("C:\\Data\\A.vxb"));
    list->AddFile(QStringLiteral("   "));

    EXPECT_EQ(Entries(*list), (QStringList { "C:\\Data\\A.vxb", "C:\\y.vxb", "C:\\x.vxb" }));
    EXPECT_EQ(list->File(0), QString());
    EXPECT_EQ(list->File(4), QString());

    list->RemoveFile(QStringLiteral("C:\\Y.VXB"));
    list->RemoveFile(QStringLiteral("C:\\x.vxb"));
    list->RemoveFile(QStringLiteral("c:\\data\\a.vxb"));
    EXPECT_EQ(list->FileCount(), 0);
    EXPECT_EQ(Stored(QStringLiteral("Count")), Variant(QStringLiteral("0")));
    QStringList names;
    context->AppSettings.GetAllSettings(kSection, names);
    // After the last removal Count stays with 0, and the file values are gone.
    EXPECT_EQ(names, QStringList { QStringLiteral("Count") });
}

TEST_F(MruListTest, LongPathsAreCutAtASeparatorBehindThreeDots)
{
    CMruList list;
    list.SetMaxFileCaption(30);
    // The limit of 30 covers the three dots but not the number in front. In the first case 3 + 25
    // characters make 28, while keeping Program Files too would make 42. The file name itself is
    // never cut, so the third and fourth captions stay longer than the limit. A path of exactly 30
    // characters is shown whole.
    struct Case {
        QString path;
        QString caption;
    } cases[] = {
        { "C:\\Program Files\\Quilmar\\Data\\Library.vxb", "&1 ...\\Quilmar\\Data\\Library.vxb" },
        { "/home/someone/Documents/Quilmar/Data/Library.vxb", "&1 .../Quilmar/Data/Library.vxb" },
        { "C:\\Data\\abcdefghijklmnopqrstuvwxyz0123456789.vxb",
            "&1 ...\\Data\\abcdefghijklmnopqrstuvwxyz0123456789.vxb" },
        { "abcdefghijklmnopqrstuvwxyz0123456789.vxb", "&1 abcdefghijklmnopqrstuvwxyz0123456789.vxb" },
        { "C:\\Data\\exactly\\thirty\\cha.vxb", "&1 C:\\Data\\exactly\\thirty\\cha.vxb" },
    };
    for (const Case& c : cases) {
        // The file added last is number 1, so one list serves the whole table.
        list.AddFile(c.path);
        EXPECT_EQ(list.Caption(1), c.caption) << c.path.toStdString();
    }
    ASSERT_EQ(cases[4].path.size(), 30);

    // 20 is too small and leaves the limit at 30; 21 is accepted.
    list.SetMaxFileCaption(20);
    EXPECT_EQ(list.MaxFileCaption(), 30);
    list.SetMaxFileCaption(21);
    EXPECT_EQ(list.MaxFileCaption(), 21);
}

TEST_F(MruListTest, ACaptionOutsideTheListIsReportedAndKeepsItsNumber)
{
    // The error is shown in a box, yet Caption still returns its number with an empty path.
    boxes->Expect({ { QStringLiteral("Subscript out of range") } });
    CMruList list(&context->ErrorReport);
    EXPECT_EQ(list.Caption(3), QStringLiteral("&3 "));
    EXPECT_TRUE(boxes->Shown().value(0).text.contains(QStringLiteral("'CMruList.Caption'")));
}

TEST_F(MruListTest, TheChosenSizeHoldsAfterARestart)
{
    auto list = StartUp();
    EXPECT_EQ(list->MaxFileCount(), 4);
    // What the options dialog does on confirmation.
    context->AppSettings.SaveSetting(QStringLiteral("Settings"), QStringLiteral("MRUEntries"), 8);
    // Both steps are needed: the saved setting serves the next start, and this call changes the
    // running list.
    list->SetMaxFileCount(8);
    for (int i = 1; i <= 9; ++i)
        list->AddFile(QStringLiteral("/data/%1.vxb").arg(i));
    EXPECT_EQ(list->FileCount(), 8);

    auto restarted = StartUp();
    EXPECT_EQ(restarted->MaxFileCount(), 8);
    EXPECT_EQ(Entries(*restarted), Entries(*list));
    restarted->AddFile(QStringLiteral("/data/new.vxb"));
    EXPECT_EQ(restarted->FileCount(), 8);
    // Files 9 to 2 were listed; the new one takes the top and pushes out 2, which leaves 3 in the
    // eighth place.
    EXPECT_EQ(restarted->File(8), QStringLiteral("/data/3.vxb"));
}

TEST_F(MruListTest, LoadingSkipsBlankEntriesAndIsNotLimitedByTheCapacity)
{
    auto& settings = context->AppSettings;
    settings.SaveSetting(kSection, QStringLiteral("Count"), QStringLiteral("6"));
    for (int i = 1; i <= 6; ++i)
        settings.SaveSetting(kSection, QStringLiteral("File00%1").arg(i),
            i == 2 ? QStringLiteral(" ") : QStringLiteral(" p%1").arg(i));
    auto list = StartUp();
    // Five files load although the capacity is 4. The blank second entry is skipped without
    // leaving a gap, and the leading blanks of the others are kept.
    EXPECT_EQ(Entries(*list), (QStringList { " p1", " p3", " p4", " p5", " p6" }));

    settings.SaveSetting(QStringLiteral("Settings"), QStringLiteral("MRUEntries"), 99);
    // A stored capacity of 99 is cut down to the largest one allowed.
    EXPECT_EQ(StartUp()->MaxFileCount(), CMruList::LargestFileCount);
}

TEST_F(MruListTest, MenuIndexesCountFromTheFirstItemAndTheTopSeparator)
{
    CMruList list;
    list.AddFile(QStringLiteral("/a.vxb"));
    list.AddFile(QStringLiteral("/b.vxb"));
    // File numbers are now menu indexes. With the separator on top, index 5 is the separator and
    // the files start at 6; without it they start at 5.
    list.SetFirstMenuIndex(5);
    EXPECT_EQ(list.File(6), QStringLiteral("/b.vxb"));
    EXPECT_EQ(list.File(5), QString());
    list.SetTopSeparator(false);
    EXPECT_EQ(list.File(5), QStringLiteral("/b.vxb"));
    EXPECT_EQ(list.File(6), QStringLiteral("/a.vxb"));
}

} // namespace
} // namespace vx::test
