// The information page, the Properties window and the designer preview as
// the viewer hosts them, over real databases.
#include "ViewerFixture.h"

#include "services/StringHelpers.h"
#include "viewer/designer/ui/ctlFormPreview.h"
#include "viewer/ui/ctlProperties.h"
#include "viewer/ui/fProperties.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>

namespace vx::test {
namespace {

using viewer::ui::fProperties;

// Joins the lines into one text and ends each of them, the last included, with CR LF, the line
// ending that the code texts in these tests use too.
QString Lines(std::initializer_list<const char*> lines)
{
    QString text;
    for (const char* line : lines)
        text += QString::fromUtf8(line) + QStringLiteral("\r\n");
    return text;
}

// Each test starts with one new, ordinary database, Info.vxb. index names it to the Add helpers,
// and db is the key of its node in the tree, under which the tests hang their folders.
class InformationTest : public ViewerTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first: the database is opened in the program that it sets up.
        ViewerTest::SetUp();
        index = OpenNewDatabase(QStringLiteral("Info.vxb"));
        db = services::mGlobals::DatabaseKey(index);
    }

    // Shows the window as its caller does; it is closed as soon as it is up.
    template <class Show> void ShowAndClose(fProperties& dialog, Show&& show)
    {
        // The accept is queued before the window is shown, because a window that runs its own
        // event loop does not return until it is closed. Queued after show(), it would come too
        // late and the test would hang. With a delay of 0 it fires as soon as that loop handles
        // events.
        QTimer::singleShot(0, &dialog, &QDialog::accept);
        show();
    }

    int index = 0;
    QString db;
};

TEST_F(InformationTest, ADatabasePageOffersOnlyWhatADatabaseNodeMayDo)
{
    // A folder needs two steps: AddFolder writes it to the database and returns its id,
    // AddFolderNode puts it in the tree and returns the node's key.
    const qint32 tools = AddFolder(index, QStringLiteral("Tools"));
    AddFolderNode(index, db, tools, QStringLiteral("Tools"));
    // The item gets no node in the tree, so the code count of 1 expected further down has to come
    // from the database.
    AddItem(index, QStringLiteral("M"), tools, 2, QStringLiteral("Sub M()\r\nEnd Sub\r\n"));
    Select(db);
    ASSERT_EQ(view->CurrentPaneState(), viewer::PaneState::DatabaseInfo);
    viewer::ui::ctlProperties& page = view->Information();
    EXPECT_TRUE(page.fIsDbNode);
    EXPECT_FALSE(page.NoticeVisible());
    EXPECT_TRUE(
        page.LabelLoc()->text().contains(QStringLiteral("Info.vxb")) || !page.LabelLoc()->text().isEmpty());
    // Counting waits for the button: until it is clicked the page shows this text in place of a
    // number, and the button's control stays in view.
    EXPECT_EQ(page.LabelCodeI()->text(), QStringLiteral("Not computed"));
    EXPECT_FALSE(page.CtlComputer()->isHidden());

    // A spy records just what is emitted after it is made, so all four are in place before the
    // first click.
    QSignalSpy imports(view.get(), &viewer::ui::ctlView::NewImport);
    QSignalSpy compacts(view.get(), &viewer::ui::ctlView::CompactDatabase);
    QSignalSpy backups(view.get(), &viewer::ui::ctlView::BackupDatabase);
    QSignalSpy exports(&page, &viewer::ui::ctlProperties::ExportMultipleItems);
    page.ClickLink(QStringLiteral("Label15"));
    page.ClickLink(QStringLiteral("Label16"));
    page.ClickLink(QStringLiteral("Label17"));
    page.ClickLink(QStringLiteral("Label19"));
    page.ClickLink(QStringLiteral("Label20"));
    // Five clicks give one export, one compact and one backup, while import stays silent: Label15
    // is expected to be disabled for a database node, and clicking it must not get round that.
    EXPECT_EQ(imports.size(), 0);
    EXPECT_EQ(exports.size(), 1);
    EXPECT_EQ(compacts.size(), 1);
    EXPECT_EQ(backups.size(), 1);
    // The handler is called directly so that the test need not wait for a timer; the looks of the
    // links are read after it has run.
    page.oTimer_ThatTime();
    EXPECT_EQ(page.Link(QStringLiteral("Label15"))->CurrentLook(), viewer::ui::CLinkLabel::Look::Disabled);
    EXPECT_EQ(page.Link(QStringLiteral("Label17"))->CurrentLook(), viewer::ui::CLinkLabel::Look::Normal);

    // The click does the counting and then hides its own control. The database holds the folder
    // Tools and the item M, hence 1 and 1.
    page.CtlComputer()->Button()->click();
    EXPECT_TRUE(page.CtlComputer()->isHidden());
    EXPECT_EQ(page.LabelCodeI()->text(), QStringLiteral("1"));
    EXPECT_EQ(page.LabelSubf()->text(), QStringLiteral("1"));
}

TEST_F(InformationTest, AFolderOfTheLibraryShowsTheReadOnlyNotice)
{
    // The last argument opens this database as the library. It is a second one beside Info.vxb,
    // which index and db still name.
    const int library = OpenNewDatabase(QStringLiteral("Lib.vxb"), true);
    const qint32 categ = AddFolder(library, QStringLiteral("Shared"));
    const QString folderKey
        = AddFolderNode(library, services::mGlobals::DatabaseKey(library), categ, QStringLiteral("Shared"));
    Select(folderKey);
    ASSERT_EQ(view->CurrentPaneState(), viewer::PaneState::FolderInfo);
    EXPECT_TRUE(view->Information().NoticeVisible());
    // The flag is set here although the node is a folder, so it can't be read as telling that the
    // node is a database. For a folder of an ordinary database it is false, as checked below.
    EXPECT_TRUE(view->Information().fIsDbNode);
    // The notice reads as one sentence: no gap before ". Please", and none
    // around the link, whose text has its spaces.
    const QWidget* notice = view->Information().findChild<QWidget*>(QStringLiteral("lblRO"));
    ASSERT_NE(notice, nullptr);
    const QList<QLabel*> parts = notice->findChildren<QLabel*>();
    // Stops the test here if a label is missing, because gap() indexes the list up to 6 without a
    // check of its own.
    ASSERT_EQ(parts.size(), 7);
    // The pixels between a label and the one before it. QRect::right() is left + width - 1, hence
    // the extra -1: a label at 50 with width 30 has right() 79, and a neighbour starting at 80
    // gives 80 - 79 - 1 = 0.
    auto gap = [&](int i) { return parts[i]->geometry().left() - parts[i - 1]->geometry().right() - 1; };
    EXPECT_GT(gap(1), 0);
    EXPECT_EQ(gap(4), 0);
    EXPECT_EQ(gap(5), 0);
    EXPECT_EQ(gap(6), 0);

    // Moving on to a folder of the ordinary database must clear both the notice and the flag that
    // the library folder has just set on the same page.
    const qint32 own = AddFolder(index, QStringLiteral("Own"));
    Select(AddFolderNode(index, db, own, QStringLiteral("Own")));
    EXPECT_FALSE(view->Information().NoticeVisible());
    EXPECT_FALSE(view->Information().fIsDbNode);
    QSignalSpy items(view.get(), &viewer::ui::ctlView::NewEmptyItem);
    // On a folder page this link asks for a new empty item.
    view->Information().ClickLink(QStringLiteral("Label16"));
    EXPECT_EQ(items.size(), 1);
}

TEST_F(InformationTest, PropertiesCountWhatLiesBelowAFolder)
{
    const qint32 top = AddFolder(index, QStringLiteral("Top"));
    const QString topKey = AddFolderNode(index, db, top, QStringLiteral("Top"));
    // Left and Right are stored with Top as their parent and also hang below its node, so database
    // and tree agree on the nesting.
    const qint32 left = AddFolder(index, QStringLiteral("Left"), top, 2);
    const qint32 right = AddFolder(index, QStringLiteral("Right"), top, 2);
    const QString leftKey = AddFolderNode(index, topKey, left, QStringLiteral("Left"));
    const QString rightKey = AddFolderNode(index, topKey, right, QStringLiteral("Right"));
    const QString code = QStringLiteral("Sub X()\r\nEnd Sub\r\n");
    // Two items go into Top, one into Left and two into Right. The uneven split tells mistakes
    // apart: Top alone would give 2, leaving out Left 4 and leaving out Right 3, where 5 is right.
    for (const auto& [parent, categ] : { std::pair { topKey, top }, std::pair { topKey, top },
             std::pair { leftKey, left }, std::pair { rightKey, right }, std::pair { rightKey, right } })
        AddItemNode(
            index, parent, AddItem(index, QStringLiteral("I"), categ, 2, code), QStringLiteral("I"), 2);
    const qint32 empty = AddFolder(index, QStringLiteral("Empty"));
    const QString emptyKey = AddFolderNode(index, db, empty, QStringLiteral("Empty"));

    fProperties dialog(*store);
    ShowAndClose(dialog, [&] { dialog.ShowFolderDetails(topKey); });
    // Top itself is not counted among its subfolders.
    EXPECT_EQ(dialog.SubfoldersText(), QStringLiteral("2"));
    EXPECT_EQ(dialog.CodeItemsText(), QStringLiteral("5"));
    // The size counts two bytes for each UTF-16 character of the code. One text has 18 characters
    // with its line ends, so five items make 5 * 2 * 18 = 180 bytes.
    EXPECT_EQ(dialog.SizeText(), services::mSupport::FormatSize(5 * 2 * code.size(), QLocale()));
    EXPECT_EQ(dialog.TypeText(), QStringLiteral("Folder"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Top Properties"));

    // A folder with nothing below it shows zeros, not blanks, and its size is still a text with a
    // unit.
    fProperties second(*store);
    ShowAndClose(second, [&] { second.ShowFolderDetails(emptyKey); });
    EXPECT_EQ(second.SubfoldersText(), QStringLiteral("0"));
    EXPECT_EQ(second.CodeItemsText(), QStringLiteral("0"));
    EXPECT_EQ(second.SizeText(), QStringLiteral("0 bytes"));
    EXPECT_EQ(second.AttachmentsText(), QStringLiteral("0"));
}

TEST_F(InformationTest, PropertiesShowALongNameFromItsStart)
{
    const QString name = QStringLiteral("A folder whose name is far longer than its box on the page");
    const qint32 folder = AddFolder(index, name);
    const QString key = AddFolderNode(index, db, folder, name);
    fProperties dialog(*store);
    ShowAndClose(dialog, [&] { dialog.ShowFolderDetails(key); });
    // QLineEdit::setText leaves the cursor at the end, which scrolls a long text so that its start
    // is out of sight. Each box must therefore have its cursor put back to 0; the object name
    // tells which one failed.
    for (QLineEdit* box : dialog.findChildren<QLineEdit*>())
        EXPECT_EQ(box->cursorPosition(), 0) << box->objectName().toStdString();
    auto* txtName = dialog.findChild<QLineEdit*>(QStringLiteral("txtName"));
    ASSERT_NE(txtName, nullptr);
    // The whole name is in the box, not a shortened one; what does not fit is just scrolled out of
    // view.
    EXPECT_EQ(txtName->text(), name);
}

TEST_F(InformationTest, PropertiesOfItemsAndAttachments)
{
    const qint32 categ = AddFolder(index, QStringLiteral("Web"));
    const QString folderKey = AddFolderNode(index, db, categ, QStringLiteral("Web"));
    const QString code = QStringLiteral("<% Response.Write 1 %>");
    const QString asp = AddItemNode(
        index, folderKey, AddItem(index, QStringLiteral("Page"), categ, 8, code), QStringLiteral("Page"), 8);
    // An item of type 71 without any code, the counterpart of the page above: its type and size
    // are expected to stay empty.
    const QString document = AddItemNode(index, folderKey,
        AddItem(index, QStringLiteral("Doc"), categ, 71, QString()), QStringLiteral("Doc"), 71);

    fProperties item(*store);
    ShowAndClose(item, [&] { item.ShowCodeDetails(asp); });
    EXPECT_EQ(item.TypeText(), QStringLiteral("Active Server Document"));
    // The code has 22 characters, so 44 bytes.
    EXPECT_EQ(item.SizeText(), services::mSupport::FormatSize(2 * code.size(), QLocale()));
    // For a code item the window reuses the row that counts code items for a folder: both its
    // label and its value change meaning.
    EXPECT_EQ(item.CodeItemsLabel(), QStringLiteral("Has designer:"));
    EXPECT_EQ(item.CodeItemsText(), QStringLiteral("No"));
    EXPECT_EQ(item.IconKey(), QStringLiteral("asp"));

    fProperties doc(*store);
    ShowAndClose(doc, [&] { doc.ShowCodeDetails(document); });
    EXPECT_EQ(doc.TypeText(), QString());
    EXPECT_EQ(doc.SizeText(), QString());

    // A routine node is no item: nothing is shown.
    fProperties routine(*store);
    // Called without ShowAndClose, since no window is to open. If one did open and wait, nothing
    // here would close it.
    routine.ShowCodeDetails(services::mGlobals::RoutineNodeKey(1, asp));
    EXPECT_EQ(routine.NameText(), QString());

    fProperties attachment(*store);
    // The attachment's name, size text and date are passed in by the caller. The size appears just
    // as given, and the name serves as the icon key too.
    ShowAndClose(attachment, [&] {
        attachment.ShowAttachmentDetails(
            asp, QStringLiteral("a.js"), QStringLiteral("1KB"), QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    });
    EXPECT_EQ(attachment.IconKey(), QStringLiteral("a.js"));
    EXPECT_EQ(attachment.CodeItemsLabel(), QStringLiteral("Added:"));
    // Day, month and time have single digits in the input, so the expected text also checks the
    // padding with zeros.
    EXPECT_EQ(attachment.CodeItemsText(), QStringLiteral("Wednesday, March 04, 2026, 05:06:07"));
    EXPECT_EQ(attachment.SizeText(), QStringLiteral("1KB"));
    EXPECT_FALSE(attachment.CountsVisible());
    EXPECT_EQ(attachment.windowTitle(), QStringLiteral("a.js Properties"));
}

TEST_F(InformationTest, TheViewerHostsTheDesignerPreviewOfAForm)
{
    // A form in the text format of Visual Basic 6: a frame with a button inside it, a control of
    // another library, and a menu. Positions and sizes are in twips.
    const QString form = Lines({ "VERSION 5.00", "Begin VB.Form Form1 ", "   Caption         =   \"Form1\"",
        "   ClientHeight    =   3195", "   ClientLeft      =   60", "   ClientTop       =   345",
        "   ClientWidth     =   4680", "   Begin VB.Frame Frame1 ", "      Caption         =   \"Frame1\"",
        "      Height          =   1815", "      Left            =   240", "      TabIndex        =   0",
        "      Top             =   240", "      Width           =   2055",
        "      Begin VB.CommandButton Command1 ", "         Caption         =   \"Command1\"",
        "         Height          =   495", "         Left            =   240",
        "         TabIndex        =   1", "         Top             =   480",
        "         Width           =   1215", "      End", "   End", "   Begin Other.Gadget Gadget1 ",
        "      Height          =   615", "      Left            =   2520", "      Top             =   240",
        "      Width           =   1215", "   End", "   Begin VB.Menu mnuFile ",
        "      Caption         =   \"&File\"", "   End", "End" });
    const qint32 categ = AddFolder(index, QStringLiteral("Forms"));
    const QString folderKey = AddFolderNode(index, db, categ, QStringLiteral("Forms"));
    const qint32 id
        = AddItem(index, QStringLiteral("Form1"), categ, 1, QStringLiteral("Option Explicit\r\n"));
    // The form's text lives in a column of its own, which AddItem does not take, so it is written
    // to the row by SQL before the item is selected.
    Execute(index, QStringLiteral("UPDATE CodeChunks SET DesignerString = ? WHERE CodeId = ?"),
        { Variant(form), Variant(id) });
    const QString key = AddItemNode(index, folderKey, id, QStringLiteral("Form1"), 1);

    QSignalSpy focus(view.get(), &viewer::ui::ctlView::GiveFocus);
    Select(key);
    ShowTab(QStringLiteral("Preview"));
    ASSERT_EQ(view->CurrentPaneState(), viewer::PaneState::Preview);
    EXPECT_EQ(viewerHost.panel3, QStringLiteral("Read-only"));
    QWidget* host = view->FormPreview().Host();
    ASSERT_NE(host, nullptr);
    // At 96 dpi a pixel is 15 twips, so the host is 318 by 241 pixels. The client area of the form
    // is 4680 by 3195 twips, or 312 by 213 pixels; the other 6 and 28 pixels lie outside it.
    EXPECT_EQ(host->size() * 15, QSize(4770, 3615));
    EXPECT_EQ(focus.size(), 1);
    // Preview widgets are named X, five digits and the control's own name. The anchors keep Frame1
    // from matching Frame10, and two matches give nullptr just as none does, so a control built
    // twice fails the test.
    const auto named = [&](const char* name) {
        const auto found = host->findChildren<QWidget*>(
            QRegularExpression(QStringLiteral("^X\\d{5}") + QLatin1String(name) + u'$'));
        return found.size() == 1 ? found.first() : nullptr;
    };
    QWidget* frame = named("Frame1");
    QWidget* button = named("Command1");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(button, nullptr);
    // Command1 stands inside Frame1 in the form's text, and the widgets must be nested in the same
    // way.
    EXPECT_TRUE(frame->isAncestorOf(button));
    // The menu follows Gadget1 in the text, so this also shows that a control of another library
    // does not stop the reading of the form.
    EXPECT_EQ(view->FormPreview().MenuCount(), 1);

    // The same item again is not decoded again.
    ShowTab(QStringLiteral("Code"));
    ShowTab(QStringLiteral("Preview"));
    // The same pointer as before means that the host was kept while the Code tab was up.
    EXPECT_EQ(view->FormPreview().Host(), host);
    // The choice goes to the settings at once, without the pane being left or closed.
    view->FormPreview().ChooseScaling(QStringLiteral("50%"));
    EXPECT_EQ(
        app->AppSettings.GetSetting(QStringLiteral("Settings"), QStringLiteral("DesignerPreviewScaling"))
            .SafeString(),
        QStringLiteral("50%"));
}

} // namespace
} // namespace vx::test
