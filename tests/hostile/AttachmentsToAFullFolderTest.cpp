// Several attachments saved into a folder that holds one of their names
// already and a link under another, as the Attachments pane does it.
#include "../viewer/panes/ViewerFixture.h"

#include "components/DialogScript.h"
#include "viewer/ui/CAttachmentsPane.h"

#include <QFileInfo>
#include <unistd.h>

namespace vx::test {
namespace {

// SetUp leaves one item with two attachments, a.txt and b.txt, and a target folder where both
// names are taken: a.txt by a plain file, b.txt by a link to a file in the outside folder. A test
// queues its answer in boxes before SaveAll, because the question comes up inside that call.
class AttachmentsToAFullFolderTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        const int index = OpenNewDatabase(QStringLiteral("Attach.vxb"));
        const QString db = services::mGlobals::DatabaseKey(index);
        const qint32 tools = AddFolder(index, QStringLiteral("Tools"));
        const QString folderKey = AddFolderNode(index, db, tools, QStringLiteral("Tools"));
        item = AddItemNode(index, folderKey,
            AddItem(index, QStringLiteral("A"), tools, 2, QStringLiteral("Sub A()\r\nEnd Sub\r\n")),
            QStringLiteral("A"), 2);
        Select(item);
        ShowTab(QStringLiteral("Attachments"));
        // Each attachment holds "attached " plus its own name, so the bytes read back later tell a
        // newly saved file from the "kept" and "secret" already there.
        for (const char* name : { "a.txt", "b.txt" }) {
            const QString source = folder + QStringLiteral("source/") + QLatin1String(name);
            WriteFile(source, QByteArray("attached ") + name);
            ASSERT_TRUE(view->Attachments().AddFileToAttachments(source, item, true));
        }
        outside = NewFolder(QStringLiteral("outside"));
        WriteFile(outside + QStringLiteral("secret.txt"), "secret");
        target = NewFolder(QStringLiteral("target"));
        WriteFile(target + QStringLiteral("a.txt"), "kept");
        // symlink returns 0 on success. Without the link, the checks that nothing outside changes
        // would prove nothing, so a failure ends the set-up here.
        ASSERT_EQ(::symlink(QFile::encodeName(outside + QStringLiteral("secret.txt")).constData(),
                      QFile::encodeName(target + QStringLiteral("b.txt")).constData()),
            0);
    }
    void SaveAll()
    {
        components::DialogScript script;
        script.folder = [&](const components::FolderDialogRequest&) {
            return components::FolderDialogAnswer { true, target };
        };
        // This needs a name: an unnamed temporary would be destroyed at the end of its own
        // statement, before GetFilesFromAttachments asks for the folder.
        const components::ScopedDialogScript scripted(script);
        auto& pane = view->Attachments();
        for (int i = 0; i < pane.topLevelItemCount(); ++i)
            pane.topLevelItem(i)->setSelected(true);
        pane.GetFilesFromAttachments();
    }
    QString item;
    QString outside;
    QString target;
};

TEST_F(AttachmentsToAFullFolderTest, CancelOfTheOneQuestionWritesNothing)
{
    boxes->Expect({ { QStringLiteral("Some files already exist."), QStringLiteral("&Cancel") } });
    SaveAll();
    EXPECT_EQ(boxes->Pending(), 0);
    EXPECT_EQ(ReadFile(target + QStringLiteral("a.txt")), QByteArray("kept"));
    // isSymLink looks at the entry itself, not at the file it points to.
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("b.txt")).isSymLink());
    EXPECT_EQ(ReadFile(outside + QStringLiteral("secret.txt")), QByteArray("secret"));
}

TEST_F(AttachmentsToAFullFolderTest, YesToAllReplacesTheLinkItselfAndNothingOutside)
{
    boxes->Expect({ { QStringLiteral("Some files already exist."), QStringLiteral("Yes to &All") } });
    SaveAll();
    EXPECT_EQ(boxes->Pending(), 0);
    EXPECT_EQ(ReadFile(target + QStringLiteral("a.txt")), QByteArray("attached a.txt"));
    EXPECT_FALSE(QFileInfo(target + QStringLiteral("b.txt")).isSymLink());
    EXPECT_EQ(ReadFile(target + QStringLiteral("b.txt")), QByteArray("attached b.txt"));
    // Had the save written through the link, "attached b.txt" would stand here instead.
    EXPECT_EQ(ReadFile(outside + QStringLiteral("secret.txt")), QByteArray("secret"));
}

} // namespace
} // namespace vx::test
