// The notes toolbar on the real notes pane: each tool's effect, the tools
// following the caret, and formatting that survives a save and a new start.
#include "ViewerFixture.h"

#include "platform/richtext/ui/RichTextBox.h"
#include "viewer/ui/CNotesToolbar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextList>

namespace vx::test {
namespace {

using viewer::ui::CNotesToolbar;

// Gives each test a folder with three lines of notes and one code item beside them. Selecting the
// item is the way to leave the folder's notes, which brings up the question about saving.
class NotesToolbarTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        index = OpenNewDatabase(QStringLiteral("Notes.vxb"));
        const QString db = services::mGlobals::DatabaseKey(index);
        categ = AddFolder(index, QStringLiteral("Tools"));
        // The notes start as plain text, so any formatting found later was put there by the
        // toolbar. In the document a CR LF counts as one position: the lines start at 0, 11 and
        // 23.
        Execute(index, QStringLiteral("UPDATE Categories SET Notes = ? WHERE Categ = ?"),
            { Variant(QStringLiteral("First line\r\nSecond line\r\nThird line")), Variant(categ) });
        folderKey = AddFolderNode(index, db, categ, QStringLiteral("Tools"));
        item = AddItemNode(index, folderKey,
            AddItem(index, QStringLiteral("M"), categ, 2, QStringLiteral("Sub M()\r\nEnd Sub\r\n")),
            QStringLiteral("M"), 2);
    }

    // Both are asked of view at each call, so a test holds no pane or toolbar from before
    // RestartViewer.
    richtext::ui::RichTextBox& Notes() { return view->NotesPane(); }
    CNotesToolbar& Bar() { return view->NotesToolbar(); }

    // Selects characters [from, to) of the notes.
    void SelectRange(int from, int to)
    {
        // textCursor() returns a copy, so the selection takes effect only with the setTextCursor
        // call at the end. The anchor stays at from and the position ends at to.
        QTextCursor cursor = Notes().textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        Notes().setTextCursor(cursor);
    }
    // The default offset is 1 because QTextCursor::charFormat describes the character before the
    // caret: one step into the block reads its first character.
    void CaretInBlock(int block, int offset = 1)
    {
        QTextCursor cursor(Notes().document()->findBlockByNumber(block));
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, offset);
        Notes().setTextCursor(cursor);
    }
    bool Checked(const char* id) { return Bar().Tool(QLatin1String(id))->isChecked(); }

    int index = 0;
    qint32 categ = 0;
    QString folderKey;
    QString item;
};

TEST_F(NotesToolbarTest, FormattingIsSavedWithTheFolderAndComesBackAfterARestart)
{
    Select(folderKey);
    ShowTab(QStringLiteral("User Notes"));
    ASSERT_EQ(view->CurrentPaneState(), viewer::PaneState::Notes);

    SelectRange(0, 5); // "First"
    Bar().ToolClick(QStringLiteral("ID_Bold"));
    Bar().ToolClick(QStringLiteral("ID_DarkRed"));
    // The size goes in through the box, as if it were picked there, and applies to the selected
    // word.
    Bar().SizeBox()->setCurrentText(QStringLiteral("14"));
    CaretInBlock(1);
    Bar().ToolClick(QStringLiteral("ID_Center"));
    CaretInBlock(2);
    Bar().ToolClick(QStringLiteral("ID_Bullet"));
    Bar().ToolClick(QStringLiteral("ID_Indent"));
    EXPECT_TRUE(store->PendingEdits.Modified);

    // The answer to the save question is laid down before Select, because leaving the folder with
    // changed notes raises it during that call.
    boxes->Expect({ QString(), QStringLiteral("&Save") });
    Select(item);
    // Nothing pending means that the question really came and used up the answer.
    EXPECT_EQ(boxes->Pending(), 0);
    EXPECT_FALSE(store->PendingEdits.Modified);

    // From here on the formatting can come only from what was saved.
    RestartViewer();
    Select(folderKey);
    ShowTab(QStringLiteral("User Notes"));
    EXPECT_TRUE(Checked("ID_Bold")) << "the tools follow the caret of the notes just shown";
    const QTextDocument& document = *Notes().document();
    ASSERT_EQ(document.blockCount(), 3);
    CaretInBlock(0, 2);
    EXPECT_TRUE(Checked("ID_Bold"));
    // ID_DarkRed is this colour; the check reads it from the document, not from the tool.
    EXPECT_EQ(Notes().textCursor().charFormat().foreground().color(), QColor(128, 0, 0));
    EXPECT_EQ(Bar().SizeBox()->currentText(), QStringLiteral("14"));
    // A block whose alignment was not touched counts as left. The alignment tools exclude one
    // another, as the centred block shows further down.
    EXPECT_TRUE(Checked("ID_Left"));
    // The character before offset 8 lies in "line", which stayed plain.
    CaretInBlock(0, 8);
    EXPECT_FALSE(Checked("ID_Bold"));
    CaretInBlock(1);
    EXPECT_TRUE(Checked("ID_Center"));
    EXPECT_FALSE(Checked("ID_Left"));
    CaretInBlock(2);
    EXPECT_TRUE(Checked("ID_Bullet"));
    const QTextBlock third = document.findBlockByNumber(2);
    ASSERT_NE(third.textList(), nullptr);
    // One click on Indent adds 28, as the next test shows; after saving and loading, more than 24
    // is asked for.
    EXPECT_GT(third.blockFormat().leftMargin(), 24.0);
    // Loading notes and moving the caret set the tools, but must not count as an edit.
    EXPECT_FALSE(store->PendingEdits.Modified);
}

TEST_F(NotesToolbarTest, MixedSelectionsIndentsAndTheLastColour)
{
    Select(folderKey);
    ShowTab(QStringLiteral("User Notes"));
    SelectRange(0, 5);
    Bar().ToolClick(QStringLiteral("ID_Bold"));
    // "First line": bold and plain together are neither.
    SelectRange(0, 10);
    EXPECT_FALSE(Checked("ID_Bold"));
    Bar().ToolClick(QStringLiteral("ID_Bold"));
    // Bold clicked on a mixed selection does not spread to its plain part: "line", from 6 to 10,
    // still reads as plain.
    SelectRange(6, 10);
    EXPECT_FALSE(Checked("ID_Bold"));

    // Clicks that arrive while the toolbar follows the selection do nothing.
    Bar().bSyncingFormat = true;
    Bar().ToolClick(QStringLiteral("ID_Italic"));
    // The flag has to be cleared again, or the clicks below would be ignored as well.
    Bar().bSyncingFormat = false;
    EXPECT_FALSE(Notes().textCursor().charFormat().fontItalic());

    Bar().ToolClick(QStringLiteral("ID_DarkRed"));
    EXPECT_EQ(Bar().LastColour(), QColor(128, 0, 0));
    // This is "Second": the first line takes 0 to 9 and the break takes 10. ID_Color then applies
    // the colour last chosen, here to a text that was not selected when it was chosen.
    SelectRange(11, 17);
    Bar().ToolClick(QStringLiteral("ID_Color"));
    EXPECT_EQ(Notes().textCursor().charFormat().foreground().color(), QColor(128, 0, 0));

    CaretInBlock(1);
    const qreal start = Notes().textCursor().blockFormat().leftMargin();
    EXPECT_EQ(start, 0.0);
    // At margin 0 there is nothing to take back, and the margin must not go below zero.
    Bar().ToolClick(QStringLiteral("ID_Outdent"));
    EXPECT_EQ(Notes().textCursor().blockFormat().leftMargin(), 0.0);
    Bar().ToolClick(QStringLiteral("ID_Indent"));
    // One step is 28, and Outdent takes back the same amount.
    EXPECT_EQ(Notes().textCursor().blockFormat().leftMargin(), 28.0);
    Bar().ToolClick(QStringLiteral("ID_Outdent"));
    EXPECT_EQ(Notes().textCursor().blockFormat().leftMargin(), start);

    // A font name set from the selection is not applied back to it.
    SelectRange(0, 17);
    Bar().FontBox()->setCurrentText(QStringLiteral("Courier New"));
    SelectRange(0, 5);
    EXPECT_EQ(Bar().FontBox()->currentText(), QStringLiteral("Courier New"));
    // Positions 17 to 20 lie beyond the range that got Courier New, so the fonts are mixed and the
    // box goes blank. That blank must not be applied as a font name.
    SelectRange(0, 20);
    EXPECT_EQ(Bar().FontBox()->currentText(), QString());
}

TEST_F(NotesToolbarTest, SizesAndColoursCanBeSeen)
{
    Select(folderKey);
    ShowTab(QStringLiteral("User Notes"));
    view->resize(900, 600);
    // Widths are real only once the window has been shown and its layout has run.
    view->show();
    QApplication::processEvents();
    // A loaded size such as 8.25 is shown whole.
    QLineEdit* size = Bar().SizeBox()->lineEdit();
    EXPECT_GE(size->width(), size->fontMetrics().horizontalAdvance(QStringLiteral("8.25")));
    // White has a frame on the white menu.
    const QImage white = Bar().Tool(QStringLiteral("ID_White"))->icon().pixmap(12, 12).toImage();
    // The corner belongs to the frame and the middle of the 12 by 12 swatch to the colour itself.
    EXPECT_NE(white.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(white.pixelColor(6, 6), QColor(Qt::white));
    view->hide();
}

TEST_F(NotesToolbarTest, TheFontBoxListsTheFontsWhenFirstOpenedAndChangesNothing)
{
    SelectRange(0, 5);
    const QString before = Notes().document()->toHtml();
    QComboBox& box = *Bar().FontBox();
    // Filling an empty QComboBox makes its first entry current, which in an editable box replaces
    // the typed text. The name is typed before the list is opened so that such a loss would show.
    box.setEditText(QStringLiteral("Arial"));
    box.showPopup();
    box.hidePopup();
    // A machine without fonts has nothing to list, so the count is checked only where there are
    // some.
    if (!QFontDatabase::families().isEmpty()) {
        EXPECT_GT(box.count(), 0);
    }
    EXPECT_EQ(box.currentText(), QStringLiteral("Arial"));
    // The HTML covers the formatting as well as the text, so a font applied by the filling of the
    // list would be seen.
    EXPECT_EQ(Notes().document()->toHtml(), before);
    const int listed = box.count();
    box.showPopup(); // listed once only
    box.hidePopup();
    EXPECT_EQ(box.count(), listed);
}

} // namespace
} // namespace vx::test
