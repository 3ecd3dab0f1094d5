// The Attachments pane over a real database: attaching, exporting, opening,
// deleting, and the names stored in the database that must not lead a write
// outside the chosen folder.
#include "ViewerFixture.h"

#include "components/DialogScript.h"
#include "platform/dao/Recordset.h"
#include "platform/shell/ShellRequest.h"
#include "viewer/ui/CAttachmentsPane.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace vx::test {
namespace {

// The value climbs by 7 per byte and the cast to char wraps it at 256. As 7 is odd, the pattern
// runs through all 256 byte values before it repeats, so zero bytes, carriage returns and line
// feeds occur in the data. With seed 'a' (97) it starts 97, 104, 111.
QByteArray Bytes(int size, char seed)
{
    // The array starts uninitialized, so the loop has to write each position.
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(seed + i * 7);
    return bytes;
}

// Builds one database with a Tools folder and two items, A and B, and swaps the shell handler for
// one that notes the path and launches nothing.
class AttachmentsTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        index = OpenNewDatabase(QStringLiteral("Attach.vxb"));
        const QString db = services::mGlobals::DatabaseKey(index);
        const qint32 tools = AddFolder(index, QStringLiteral("Tools"));
        const QString folderKey = AddFolderNode(index, db, tools, QStringLiteral("Tools"));
        // The record is added first because the node needs its id. What is kept is the tree node's
        // key, and GetRecordId turns that back into the record id where a query needs it.
        itemA = AddItemNode(index, folderKey,
            AddItem(index, QStringLiteral("A"), tools, 2, QStringLiteral("Sub A()\r\nEnd Sub\r\n")),
            QStringLiteral("A"), 2);
        itemB = AddItemNode(index, folderKey,
            AddItem(index, QStringLiteral("B"), tools, 2, QStringLiteral("Sub B()\r\nEnd Sub\r\n")),
            QStringLiteral("B"), 2);
        // Success is returned so that the pane takes the file as opened. The lambda captures this,
        // so it may not stay installed after the fixture is gone.
        previousShell = shell::SetShellHandler([this](const shell::ShellRequest& request) {
            opened.append(request.file);
            return shell::ShellResults::Success;
        });
    }
    void TearDown() override
    {
        // The earlier handler goes back while the fixture still exists, since the installed one
        // writes to its opened list.
        shell::SetShellHandler(previousShell);
        ViewerTest::TearDown();
    }

    // Goes through view on each call, so it must not be used once a test has reset view.
    viewer::ui::CAttachmentsPane& Pane() { return view->Attachments(); }

    // The name may carry a subfolder, as in "other/a.txt", which lets two source files share a
    // leaf name. The folder member is joined without a separator, so it has to end in one.
    QString Source(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder + QStringLiteral("source/") + name;
        WriteFile(path, bytes);
        return path;
    }

    // Names come in row order and are not sorted, so comparisons with this list also check the
    // order of the entries.
    QStringList Listed()
    {
        QStringList names;
        for (int i = 0; i < Pane().topLevelItemCount(); ++i)
            names.append(Pane().topLevelItem(i)->text(0));
        return names;
    }

    void SelectAllEntries()
    {
        for (int i = 0; i < Pane().topLevelItemCount(); ++i)
            Pane().topLevelItem(i)->setSelected(true);
    }

    // Clears the old selection first, so that the command under test acts on the named entry
    // alone. A name that is not listed leaves nothing selected.
    void SelectEntry(const QString& name)
    {
        Pane().clearSelection();
        for (int i = 0; i < Pane().topLevelItemCount(); ++i)
            if (Pane().topLevelItem(i)->text(0) == name) {
                Pane().setCurrentItem(Pane().topLevelItem(i));
                Pane().topLevelItem(i)->setSelected(true);
            }
    }

    // Counts in the table itself rather than in the list, so a test can tell whether the pane and
    // the database agree. The condition is pasted into the SQL as it stands, and the default
    // matches all rows.
    qint64 Rows(const QString& where = QStringLiteral("1 = 1"))
    {
        auto rows = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
            QStringLiteral("SELECT count(*) AS N FROM Attachments WHERE ") + where);
        return rows->Value(QStringLiteral("N")).ToLong();
    }

    // An attachment row whose stored name came from elsewhere.
    void StoreRow(const QString& item, const QString& fileName, const QByteArray& bytes)
    {
        // Inserts past the pane, with the name bound as a parameter, so path parts such as "..\\"
        // reach the table unchanged. The test that uses it does so before showing the tab.
        Execute(index,
            QStringLiteral("INSERT INTO Attachments (CodeID, FileName, FileSize, File) VALUES (?, ?, ?, ?)"),
            { Variant(services::mGlobals::GetRecordId(item)), Variant(fileName),
                Variant(static_cast<double>(bytes.size())), Variant(bytes) });
    }

    int index = 0;
    // Keys of tree nodes, not record ids.
    QString itemA;
    QString itemB;
    // Paths handed to the shell, in the order they were opened.
    QStringList opened;
    shell::ShellHandler previousShell;
};

TEST_F(AttachmentsTest, AttachedFilesComeBackByteForByteAndTheirCopiesGoAtExit)
{
    Select(itemA);
    ShowTab(QStringLiteral("Attachments"));
    const QByteArray empty;
    const QByteArray piece = Bytes(16384, 'a');
    // 40000 is two times 16384 plus 7232, so a copy made in blocks of that size would end on a
    // partial block.
    const QByteArray longer = Bytes(40000, 'q');
    const QStringList files { Source(QStringLiteral("empty.bin"), empty),
        Source(QStringLiteral("piece.bin"), piece), Source(QStringLiteral("longer.bin"), longer) };

    // Dropped together with a folder: only the files are attached.
    QDir().mkpath(folder + QStringLiteral("source/sub"));
    // The folder stands second in the list, so skipping it must not stop the two files after it.
    Pane().DropFiles({ files[0], folder + QStringLiteral("source/sub"), files[1], files[2] });

    EXPECT_EQ(Listed(), (QStringList { "empty.bin", "piece.bin", "longer.bin" }));
    EXPECT_EQ(Rows(), 3);
    // Three rows share this CodeID, and the name read back is that of the file attached first.
    EXPECT_EQ(Field(index, QStringLiteral("Attachments"), QStringLiteral("CodeID"),
                  services::mGlobals::GetRecordId(itemA), QStringLiteral("FileName"))
                  .SafeString(),
        QStringLiteral("empty.bin"));

    const QString target = NewFolder(QStringLiteral("export"));
    components::DialogScript script;
    // With several entries selected the pane asks once for a folder and uses the stored names.
    // With a single entry it asks for a file name instead, as the test of failures shows.
    script.folder = [&](const components::FolderDialogRequest& request) {
        EXPECT_EQ(request.title, QStringLiteral("Select the destination folder"));
        return components::FolderDialogAnswer { true, target };
    };
    // The script stays in force until this object leaves scope, and its lambda refers to target,
    // which is declared earlier and so outlives it.
    const components::ScopedDialogScript scripted(script);
    SelectAllEntries();
    Pane().GetFilesFromAttachments();
    EXPECT_EQ(ReadFile(target + QStringLiteral("empty.bin")), empty);
    EXPECT_EQ(ReadFile(target + QStringLiteral("piece.bin")), piece);
    EXPECT_EQ(ReadFile(target + QStringLiteral("longer.bin")), longer);

    SelectEntry(QStringLiteral("longer.bin"));
    Pane().OpenAttachment();
    ASSERT_EQ(opened.size(), 1);
    // The path is taken now because the pane that made the copy is destroyed two steps later.
    const QString copy = opened.first();
    EXPECT_EQ(ReadFile(copy), longer);
    view.reset();
    EXPECT_FALSE(QFileInfo::exists(copy));
    // The enclosing folder must go too, which shows that the copy lay in a folder made for the
    // pane and not directly in the shared temporary one.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(copy).absolutePath()));
}

TEST_F(AttachmentsTest, TwoItemsWithTheSameFileNameEachOpenTheirOwn)
{
    Select(itemA);
    ShowTab(QStringLiteral("Attachments"));
    ASSERT_TRUE(Pane().AddFileToAttachments(Source(QStringLiteral("a.txt"), "first item"), itemA, true));
    // A stranger's file of that name in the temporary folder is never opened.
    WriteFile(QDir::tempPath() + QStringLiteral("/a.txt"), "a stranger's file");
    SelectEntry(QStringLiteral("a.txt"));
    Pane().OpenAttachment();

    Select(itemB);
    // The source sits in another subfolder, yet the entry is listed as "a.txt", because only the
    // leaf name is stored. Both items now hold an attachment of the same name.
    ASSERT_TRUE(
        Pane().AddFileToAttachments(Source(QStringLiteral("other/a.txt"), "second item"), itemB, true));
    SelectEntry(QStringLiteral("a.txt"));
    Pane().OpenAttachment();
    Pane().OpenAttachment();

    ASSERT_EQ(opened.size(), 3);
    // Read only after the second item's file was opened, so this also shows that the later copy
    // did not overwrite the earlier one.
    EXPECT_EQ(ReadFile(opened[0]), QByteArray("first item"));
    EXPECT_EQ(ReadFile(opened[1]), QByteArray("second item"));
    EXPECT_NE(opened[0], opened[1]);
    // Opening again uses the copy made the first time.
    EXPECT_EQ(opened[2], opened[1]);
    // Counts copies, not openings: three openings, of which the last reused a copy, leave two.
    EXPECT_EQ(Pane().OpenedAttachmentCount(), 2);
    // This file lies outside the test's own folder, so the test removes it itself.
    QFile::remove(QDir::tempPath() + QStringLiteral("/a.txt"));
}

TEST_F(AttachmentsTest, DeletingAsksWithTheCountAndCancelKeepsEverything)
{
    Select(itemA);
    ShowTab(QStringLiteral("Attachments"));
    // Each name also serves as the file's content.
    for (const char* name : { "1.txt", "2.txt", "3.txt" })
        Pane().AddFileToAttachments(Source(QLatin1String(name), name), itemA, true);

    SelectAllEntries();
    // An expected box is queued before the command that raises it: the text to look for, then the
    // button to press.
    boxes->Expect(
        { QStringLiteral("You have requested to delete 3 attachments."), QStringLiteral("&Cancel") });
    Pane().RunCommand(QStringLiteral("ID_Delete"));
    EXPECT_EQ(Rows(), 3);
    EXPECT_EQ(Listed().size(), 3);

    SelectEntry(QStringLiteral("2.txt"));
    // A single entry is named in the question, where several are only counted.
    boxes->Expect({ QStringLiteral("You have requested to delete the '2.txt' attachment."),
        QStringLiteral("&Delete") });
    Pane().RunCommand(QStringLiteral("ID_Delete"));
    EXPECT_EQ(Listed(), (QStringList { "1.txt", "3.txt" }));

    // The main window's Edit commands: only Delete acts on the list.
    SelectAllEntries();
    // No box is queued here, and both rows must still be there after Copy and Clear although all
    // entries are selected.
    view->EditAction(viewer::ui::EditActions::Copy);
    view->EditAction(viewer::ui::EditActions::Clear);
    EXPECT_EQ(Rows(), 2);
    boxes->Expect(
        { QStringLiteral("You have requested to delete 2 attachments."), QStringLiteral("&Delete") });
    view->EditAction(viewer::ui::EditActions::Delete);
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(Listed().isEmpty());
    // Shows that each queued box really appeared.
    EXPECT_EQ(boxes->Pending(), 0);
}

TEST_F(AttachmentsTest, StoredNamesWriteOnlyUnderTheirLeafName)
{
    Select(itemA);
    StoreRow(itemA, QStringLiteral("..\\..\\escaped.txt"), "backslashes");
    StoreRow(itemA, QStringLiteral("../up.txt"), "slashes");
    // This name has no leaf to write under, so it is the entry that cannot be saved.
    StoreRow(itemA, QStringLiteral(".."), "no name at all");
    ShowTab(QStringLiteral("Attachments"));

    const QString root = NewFolder(QStringLiteral("names"));
    // The target lies two levels below root, so that names followed literally would still land
    // inside the test's folder: "..\\..\\escaped.txt" would reach root/escaped.txt and "../up.txt"
    // would reach root/inner/up.txt. Those are the two paths checked for absence below.
    const QString target = root + QStringLiteral("inner/deeper/");
    QDir().mkpath(target);
    components::DialogScript script;
    script.folder = [&](const components::FolderDialogRequest&) {
        return components::FolderDialogAnswer { true, target };
    };
    const components::ScopedDialogScript scripted(script);
    SelectAllEntries();
    // One box answers for the whole export, while the two entries with a usable leaf name are
    // still written.
    boxes->Expect({ QStringLiteral("Could not save attachments."), QStringLiteral("&Close") });
    Pane().GetFilesFromAttachments();

    EXPECT_EQ(ReadFile(target + QStringLiteral("escaped.txt")), QByteArray("backslashes"));
    EXPECT_EQ(ReadFile(target + QStringLiteral("up.txt")), QByteArray("slashes"));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("escaped.txt")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("inner/up.txt")));
    ASSERT_EQ(boxes->Shown().size(), 1);
    EXPECT_TRUE(boxes->Shown().first().text.contains(target + QStringLiteral("\r\n"))
        || boxes->Shown().first().text.contains(target));

    // Opening keeps to the pane's own folder as well.
    SelectEntry(QStringLiteral("../up.txt"));
    Pane().OpenAttachment();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QFileInfo(opened.first()).fileName(), QStringLiteral("up.txt"));
    EXPECT_EQ(ReadFile(opened.first()), QByteArray("slashes"));
}

TEST_F(AttachmentsTest, FailuresAreToldAndStoreNothing)
{
    Select(itemA);
    ShowTab(QStringLiteral("Attachments"));
    boxes->Expect({ QStringLiteral("File not found."), QStringLiteral("&Close") });
    EXPECT_FALSE(Pane().AddFileToAttachments(folder + QStringLiteral("missing.txt"), itemA, true));
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(Listed().isEmpty());

    // A file the database cannot take (a sparse one past the field's limit)
    // is reported by the store and leaves no row behind.
    const QString huge = Source(QStringLiteral("huge.bin"), {});
    {
        // The inner scope closes the file before it is attached. Resizing gives it a length of
        // 1100 MiB, or 1153433600 bytes, without writing that data.
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(qint64(1100) * 1024 * 1024));
    }
    boxes->Expect({ QString() });
    EXPECT_FALSE(Pane().AddFileToAttachments(huge, itemA, true));
    // Removed at once so that it does not remain for the rest of the test.
    QFile::remove(huge);
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(Listed().isEmpty());

    ASSERT_TRUE(Pane().AddFileToAttachments(Source(QStringLiteral("kept.txt"), "kept"), itemA, true));
    SelectEntry(QStringLiteral("kept.txt"));
    components::DialogScript script;
    // A single selected entry leads to a save dialog that proposes the stored name. The answer
    // points into a folder that does not exist, so the write has to fail.
    script.file = [&](const components::FileDialogRequest& request) {
        EXPECT_TRUE(request.save);
        EXPECT_EQ(request.fileName, QStringLiteral("kept.txt"));
        return components::FileDialogAnswer { true, { folder + QStringLiteral("no such folder/kept.txt") } };
    };
    const components::ScopedDialogScript scripted(script);
    // The store reports the failed write; the pane then says it could not save.
    boxes->Expect(
        { { QString() }, { QStringLiteral("Could not save attachment."), QStringLiteral("&Close") } });
    Pane().GetFilesFromAttachments();
    EXPECT_EQ(boxes->Pending(), 0);
}

TEST_F(AttachmentsTest, ARoutineActsOnItsItemAndTheMenuFollowsTheClick)
{
    Select(itemA);
    const QString routine = services::mGlobals::RoutineNodeKey(1, itemA);
    tree->Add(itemA, controls::Relation::Child, routine, QStringLiteral("A"));
    // The host's selection is set directly, so that the routine node is current when the file is
    // attached.
    viewerHost.selected = routine;
    ASSERT_TRUE(
        Pane().AddFileToAttachments(Source(QStringLiteral("r.txt"), "routine's item"), routine, true));
    // The routine's key was passed in, but the row must carry the record id of the item that owns
    // the routine.
    EXPECT_EQ(Rows(QStringLiteral("CodeID = ") + QString::number(services::mGlobals::GetRecordId(itemA))), 1);

    // With false, the commands that need an entry are disabled and only attaching remains
    // possible. With an entry selected and true, opening and properties become available.
    Pane().PrepareMenu(false);
    EXPECT_FALSE(Pane().MenuAction(QStringLiteral("ID_Open"))->isEnabled());
    EXPECT_TRUE(Pane().MenuAction(QStringLiteral("ID_AttachFiles"))->isEnabled());
    EXPECT_FALSE(Pane().MenuAction(QStringLiteral("ID_Export"))->isEnabled());
    EXPECT_FALSE(Pane().MenuAction(QStringLiteral("ID_Delete"))->isEnabled());
    SelectEntry(QStringLiteral("r.txt"));
    Pane().PrepareMenu(true);
    EXPECT_TRUE(Pane().MenuAction(QStringLiteral("ID_Open"))->isEnabled());
    EXPECT_TRUE(Pane().MenuAction(QStringLiteral("ID_Properties"))->isEnabled());

    Pane().RunCommand(QStringLiteral("ID_ViewAttachmentsListViewList"));
    EXPECT_EQ(Pane().ListView(), 2);
    EXPECT_TRUE(Pane().isHeaderHidden());
    // The command stores the choice at once, and the setting reads back as the text "False".
    EXPECT_EQ(app->AppSettings.GetSetting(QStringLiteral("Settings"), QStringLiteral("AttachmentsView"))
                  .SafeString(),
        QStringLiteral("False"));
}

} // namespace
} // namespace vx::test
