// The viewer as the user meets it: tab sets and the reload rule, read-only
// code, editing and saving, routines with the position arrow, a refused save,
// a moved item, search highlighting and Find.
#include "ViewerFixture.h"

#include "DbPartner.h"
#include "components/UITabStrip.h"
#include "platform/richtext/ExactText.h"
#include "platform/richtext/ui/CodePane.h"
#include "platform/richtext/ui/RichTextBox.h"
#include "services/ui/FormPlacement.h"
#include "viewer/ui/CodeMarker.h"
#include "viewer/ui/FFind.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

namespace vx::test {
namespace {

using viewer::PaneSlot;
using viewer::PaneState;

const QString kModule
    = QStringLiteral("Option Explicit\r\n\r\nPublic Sub First()\r\n    Dim a As Long\r\nEnd Sub\r\n");

// Joins the captions of tabs 1 to 6 with "|" so that a test can compare a whole tab set in one
// line. Tabs without a caption are skipped and leave no gap: four captions among the six give
// "Code|User Notes|Example|Attachments".
QString Tabs(const viewer::ui::ctlView& view)
{
    QStringList captions;
    for (int tab = 1; tab <= 6; ++tab)
        if (!view.TabCaption(tab).isEmpty())
            captions.append(view.TabCaption(tab));
    return captions.join(u'|');
}

// Answers the Find dialog once it is up: the text, whole words, Find.
void AnswerFind(const QString& text, bool wholeWord)
{
    // The dialog is modal, so the call that opens it does not return before it closes. The answer
    // is therefore queued first and runs from the dialog's own event loop. The lambda captures by
    // value because AnswerFind has long returned by then.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<viewer::ui::FFind*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->Combo().setEditText(text);
        dialog->findChild<QCheckBox*>(QStringLiteral("Check2"))->setChecked(wholeWord);
        dialog->FindButton().click();
    });
}

// Walks one viewer through a module, a folder, a form, a document and a database, so that each
// selection starts from the tab and pane contents the one before left behind. The order of the
// steps is part of the test: moving one changes which tab is active when the next item is shown.
TEST_F(ViewerTest, TheTabFollowsItsCaptionAndPanesReloadOnlyWhenNeeded)
{
    const int db = OpenNewDatabase(QStringLiteral("a.vxb"));
    const QString tools = AddFolder(db, QStringLiteral("Tools"), QStringLiteral("{\\rtf1 folder notes}"));
    const QString module = AddItem(db, QStringLiteral("Strings"), store::CodeType::Module, kModule, tools);
    const QString form = AddItem(
        db, QStringLiteral("Main"), store::CodeType::Form, QStringLiteral("Option Explicit\r\n"), tools);
    const QString document
        = AddItem(db, QStringLiteral("Readme"), store::CodeType::Document, QString(), tools);
    // AddItem is given no notes, so the document's text is written straight into its row. This has
    // to happen before the document is first selected, as a pane that is already filled is not
    // read again.
    Execute(db, QStringLiteral("UPDATE CodeChunks SET Notes = ? WHERE Name = 'Readme'"),
        { Variant(QStringLiteral("{\\rtf1 readme}")) });
    store::mDatabaseSupport::SetDbNotes(*store, db, QStringLiteral("{\\rtf1 database notes}"));

    ASSERT_TRUE(Select(module));
    EXPECT_EQ(Tabs(*view), QStringLiteral("Code|User Notes|Example|Attachments"));
    EXPECT_EQ(view->CurrentPaneState(), PaneState::Code);
    EXPECT_EQ(view->CodePane().Code(), kModule);

    // User Notes is a tab of both the module and the folder, though the sets differ. The selection
    // is expected to stay on that caption, and the notes pane to show the folder's text at once.
    ClickTab(QStringLiteral("User Notes"));
    ASSERT_TRUE(Select(tools));
    EXPECT_EQ(Tabs(*view), QStringLiteral("Folder|User Notes"));
    EXPECT_EQ(view->ActiveTabCaption(), QStringLiteral("User Notes"));
    EXPECT_EQ(view->NotesPane().Text(), QStringLiteral("folder notes"));

    // Reselecting does not refill; a forced reload does, once.
    Execute(db, QStringLiteral("UPDATE Categories SET Notes = ?"),
        { Variant(QStringLiteral("{\\rtf1 changed}")) });
    // The row now says "changed" but the pane must still say "folder notes", which shows that
    // selecting the shown node again does not read the store. Only after forceViewReload is set
    // does the new text appear, and the viewer itself puts the flag back to false.
    ASSERT_TRUE(Select(tools));
    EXPECT_EQ(view->NotesPane().Text(), QStringLiteral("folder notes"));
    host.forceViewReload = true;
    ASSERT_TRUE(Select(tools));
    EXPECT_EQ(view->NotesPane().Text(), QStringLiteral("changed"));
    EXPECT_FALSE(host.forceViewReload);

    // With "Preview" of a form active, a module shows its code.
    ASSERT_TRUE(Select(form));
    ClickTab(QStringLiteral("Preview"));
    EXPECT_EQ(view->CurrentPaneState(), PaneState::Preview);
    EXPECT_TRUE(view->HasDesigner());
    ASSERT_TRUE(Select(module));
    EXPECT_EQ(view->ActiveTabCaption(), QStringLiteral("Code"));

    // A document's contents, a database's notes, then the document again.
    ASSERT_TRUE(Select(document));
    EXPECT_EQ(Tabs(*view), QStringLiteral("Contents|Attachments"));
    EXPECT_EQ(view->NotesPane().Text(), QStringLiteral("readme"));
    // A document's contents and a database's notes are both shown in the notes pane. Going from
    // the document to the database and back shows that the pane follows the node and does not keep
    // the text of the one viewed before.
    ASSERT_TRUE(Select(services::mGlobals::DatabaseKey(db)));
    ClickTab(QStringLiteral("User Notes"));
    EXPECT_EQ(view->NotesPane().Text(), QStringLiteral("database notes"));
    ASSERT_TRUE(Select(document));
    EXPECT_EQ(view->NotesPane().Text(), QStringLiteral("readme"));
    EXPECT_FALSE(store->PendingEdits.Modified) << "loading is no edit";
}

TEST_F(ViewerTest, WritingTheActiveTabOnlyReportsIt)
{
    const int db = OpenNewDatabase(QStringLiteral("a.vxb"));
    const QString module = AddItem(db, QStringLiteral("Strings"), store::CodeType::Module, kModule);
    ASSERT_TRUE(Select(module));
    // The spy is made after the selection, so the signals of the first load are not counted and
    // the counts below start from zero.
    QSignalSpy changed(view.get(), &viewer::ui::ctlView::ActiveTabChanged);
    // The stored code is changed behind the viewer's back. Writing the tab that is already active
    // must then signal once with the tab's number, while the pane goes on showing kModule; a
    // reload would bring up "other".
    Execute(db, QStringLiteral("UPDATE CodeChunks SET Code = 'other', Cache = '0'"));
    view->SetActiveTab(1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 1);
    EXPECT_EQ(view->CodePane().Code(), kModule) << "nothing reloaded";

    // Moving to another tab does load its pane, but must signal once, so the count goes from 1 to
    // 2. A count of 3 would mean that the change of the tab strip had come back as a second load.
    view->SetActiveTab(2);
    EXPECT_EQ(view->CurrentPaneState(), PaneState::Notes);
    EXPECT_EQ(changed.count(), 2) << "the pane loaded once, not again for the strip's click";
}

TEST_F(ViewerTest, CodeIsReadOnlyByViewStyleAndLibrary)
{
    const int user = OpenNewDatabase(QStringLiteral("user.vxb"));
    const int library = OpenNewDatabase(QStringLiteral("library.vxb"));
    MakeLibrary(library);
    const QString mine = AddItem(user, QStringLiteral("Mine"), store::CodeType::Module, kModule);
    const QString theirs = AddItem(library, QStringLiteral("Theirs"), store::CodeType::Module, kModule);

    struct Case {
        bool onlyPublic;
        bool libraryEditable;
        bool inLibrary;
        bool codeLocked;
        bool exampleLocked;
    };
    // The rows read: only public code visible, library editable, item in the library, then the
    // expected locks of code and example. Row 1 locks the code alone, row 3 locks both, and row 4
    // shows that an editable library frees the example but not the code. The notes stay open in
    // all four.
    const Case cases[] = {
        { true, false, false, true, false },
        { false, false, false, false, false },
        { false, false, true, true, true },
        { false, true, true, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.onlyPublic << c.libraryEditable << c.inLibrary);
        SetOnlyPublicVisible(c.onlyPublic);
        host.libraryEditable = c.libraryEditable;
        // Rows 1 and 2 select the same module, and rows 3 and 4 the same library item. Without a
        // forced reload the second of each pair would be a reselection and the locks would not be
        // worked out afresh.
        host.forceViewReload = true;
        ASSERT_TRUE(Select(c.inLibrary ? theirs : mine));
        ClickTab(QStringLiteral("Code"));
        EXPECT_EQ(view->CodePane().IsLocked(), c.codeLocked);
        // The status panel speaks for the active tab. It follows the code's lock while Code is
        // shown and must read "Editable" again on User Notes, even when the code of the same item
        // is locked.
        EXPECT_EQ(host.panels[3], c.codeLocked ? QStringLiteral("Read-only") : QStringLiteral("Editable"));
        EXPECT_EQ(view->RichIsLocked(), c.codeLocked);
        ClickTab(QStringLiteral("Example"));
        EXPECT_EQ(view->ExamplePane().IsLocked(), c.exampleLocked);
        ClickTab(QStringLiteral("User Notes"));
        EXPECT_FALSE(view->NotesPane().IsLocked());
        EXPECT_EQ(host.panels[3], QStringLiteral("Editable"));
    }
    SetOnlyPublicVisible(true);
    host.forceViewReload = true;
    ASSERT_TRUE(Select(theirs));
    EXPECT_EQ(Tabs(*view), QStringLiteral("Code|Documentation|User Notes|Example|Attachments"));
}

TEST_F(ViewerTest, EditedCodeIsSavedByteForByteWithCrLf)
{
    const int db = OpenNewDatabase(QStringLiteral("a.vxb"));
    const QString module = AddItem(db, QStringLiteral("Strings"), store::CodeType::Module, kModule);
    ASSERT_TRUE(Select(module));
    QSignalSpy switchRequested(view.get(), &viewer::ui::ctlView::FullCodeBrowseRequested);

    // The message comes up while the key is being handled, so its answer has to be registered
    // before the typing. Yes does not let the key through: the code stays as it was, nothing is
    // flagged as modified, and the viewer only asks for the switch through
    // FullCodeBrowseRequested.
    boxes->Expect({ { QStringLiteral("Cannot edit"), QStringLiteral("&Yes") } });
    Type(view->CodePane(), QStringLiteral("x"));
    EXPECT_EQ(boxes->Pending(), 0);
    EXPECT_EQ(switchRequested.count(), 1);
    EXPECT_EQ(view->CodePane().Code(), kModule);
    EXPECT_FALSE(store->PendingEdits.Modified);

    // The main window switches the view style and shows the item again.
    SetOnlyPublicVisible(false);
    // The test plays the main window's part here. The item is still the one shown, so the reload
    // has to be forced for the new view style to unlock the pane.
    host.forceViewReload = true;
    view->OnShowCodeWithoutSettingStyle();
    EXPECT_EQ(host.panels[3], QStringLiteral("Editable"));

    // Puts the caret behind the last line end, so the typed text is appended and the expected row
    // is kModule plus that text. The typed line holds a backslash, braces, an accented letter and
    // a tab, which RTF has to escape or write as control words and which must come back from the
    // save unchanged.
    view->SetCodeCursor(kModule.size());
    Type(view->CodePane(), QStringLiteral("Public Sub Added()\r\n' \\ { } \u00e9\tdone\r\nEnd Sub\r\n"));
    EXPECT_TRUE(store->PendingEdits.Modified);
    EXPECT_TRUE(store->PendingEdits.CodeModified);
    const qsizetype caret = view->CodePane().SelectionStart();

    ASSERT_TRUE(store::mDatabaseSupport::SaveIfDirty(*store));
    EXPECT_EQ(Stored(module, QStringLiteral("Code")).SafeString(),
        kModule + QStringLiteral("Public Sub Added()\r\n' \\ { } \u00e9\tdone\r\nEnd Sub\r\n"));
    EXPECT_EQ(view->CodePane().SelectionStart(), caret);
    // The rescan comes after the save and is expected to give the module's node a child for the
    // new routine. If it does not, the failure message prints both the children found and the
    // stored code.
    store::mDatabaseSupport::RescanNode(*store, module);
    QStringList routines;
    for (const QString& child : tree->Children(module))
        routines.append(tree->Text(child));
    EXPECT_TRUE(routines.contains(QStringLiteral("Added")))
        << routines.join(u',').toStdString() << " in "
        << Stored(module, QStringLiteral("Code")).SafeString().toStdString();
}

TEST_F(ViewerTest, TheLibraryExplainsItsReadOnlyCode)
{
    const int library = OpenNewDatabase(QStringLiteral("library.vxb"));
    MakeLibrary(library);
    const QString theirs = AddItem(library, QStringLiteral("Theirs"), store::CodeType::Module, kModule);
    ASSERT_TRUE(Select(theirs));
    QSignalSpy switchRequested(view.get(), &viewer::ui::ctlView::FullCodeBrowseRequested);
    boxes->Expect(
        { { QStringLiteral("The Vorlex Library components' code is read-only"), QStringLiteral("&Close") } });
    // In the library the refusal offers Close alone, and no switch of the view style is asked for.
    // Esc changes no text, so it must not raise the message a second time: the number of boxes
    // shown stays at 1.
    QTest::keyClick(&view->CodePane(), Qt::Key_Delete);
    EXPECT_EQ(boxes->Pending(), 0);
    QTest::keyClick(&view->CodePane(), Qt::Key_Escape);
    EXPECT_EQ(boxes->Shown().size(), 1) << "Esc is let through";
    EXPECT_EQ(switchRequested.count(), 0);
}

TEST_F(ViewerTest, NotesEditsAreFlaggedByTheKindOfNodeViewed)
{
    const int db = OpenNewDatabase(QStringLiteral("a.vxb"));
    const QString tools = AddFolder(db, QStringLiteral("Tools"));
    const QString module = AddItem(db, QStringLiteral("Strings"), store::CodeType::Module, kModule, tools);
    const QString routine = services::mGlobals::RoutineNodeKey(20, module);
    tree->Add(module, controls::Relation::Child, routine, QStringLiteral("First"));

    struct Case {
        QString key;
        // A pointer to the flag's member lets each row name the flag it expects. The routine's row
        // expects NotesModified, the flag of an item's own notes, because a routine is a node
        // inside its item.
        bool store::PendingEditsRecord::*flag;
    };
    const Case cases[] = {
        { services::mGlobals::DatabaseKey(db), &store::PendingEditsRecord::DatabaseNotesModified },
        { tools, &store::PendingEditsRecord::FolderNotesModified },
        { routine, &store::PendingEditsRecord::NotesModified },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        ASSERT_TRUE(Select(c.key));
        ClickTab(QStringLiteral("User Notes"));
        EXPECT_FALSE(store->PendingEdits.Modified);
        Type(view->NotesPane(), QStringLiteral("n"));
        EXPECT_TRUE(store->PendingEdits.Modified);
        EXPECT_TRUE(store->PendingEdits.*c.flag);
        // Leaving a node with unsaved edits starts a save, and the next round begins by expecting
        // no pending edit. Clearing the record keeps the cases apart.
        store->PendingEdits.Clear();
    }
}

// Adds a module too long to fit in the pane, with a routine at its very end, so that showing the
// routine has to scroll. A test calls MakeLongModule first; until then the strings are empty and
// lastAt is 0.
class RoutineTest : public ViewerTest {
protected:
    // A module of 2,000 lines whose last routine starts at lastAt.
    void MakeLongModule()
    {
        const int db = OpenNewDatabase(QStringLiteral("long.vxb"));
        QString code = QStringLiteral("Option Explicit\r\n");
        // Each routine takes 106 lines: its Sub line, 104 Debug.Print lines and End Sub. Nineteen
        // of them make 2014 lines, and with the Option line and the three lines of Last the text
        // has 2018 line ends.
        for (int routine = 0; routine < 19; ++routine) {
            code += QStringLiteral("Public Sub R%1()\r\n").arg(routine);
            for (int line = 0; line < 104; ++line)
                code += QStringLiteral("    Debug.Print %1\r\n").arg(line);
            code += QStringLiteral("End Sub\r\n");
        }
        lastAt = code.size();
        lastCode = QStringLiteral("Public Sub Last()\r\n    Debug.Print \"last\"\r\nEnd Sub\r\n");
        code += lastCode;
        fullCode = code;
        module = AddItem(db, QStringLiteral("Long"), store::CodeType::Module, code);
        // lastAt counts from 0, as offsets in a QString do, while the key counts from 1. Last's
        // node is added by hand and is the only routine node this helper puts in the tree.
        routine = services::mGlobals::RoutineNodeKey(lastAt + 1, module);
        tree->Add(module, controls::Relation::Child, routine, QStringLiteral("Last"));
    }

    QString module;
    QString routine;
    QString fullCode;
    QString lastCode;
    qsizetype lastAt = 0;
};

TEST_F(RoutineTest, FullCodeViewPutsTheCaretAndABlinkingArrowOnTheRoutine)
{
    MakeLongModule();
    ASSERT_GT(fullCode.count(QStringLiteral("\r\n")), 2000);
    SetOnlyPublicVisible(false);
    ASSERT_TRUE(Select(routine));
    EXPECT_EQ(view->CodePane().Code(), fullCode);
    EXPECT_EQ(view->CodePane().SelectionStart(), lastAt);
    EXPECT_EQ(view->CodePane().textCursor().positionInBlock(), 0) << "column 1";
    // The arrow blinks on a timer, so the test lets the event loop run until the blinking is over.
    // Only then is the number of flashes final and the arrow expected to stay visible.
    QTRY_VERIFY(!view->Marker().IsBlinking());
    EXPECT_EQ(view->Marker().Flashes(), 3);
    EXPECT_TRUE(view->IndicatorVisible());
    const QRect caret = view->CodePane().cursorRect();
    EXPECT_TRUE(view->CodePane().viewport()->rect().contains(caret.center())) << "the routine is in view";
    const int arrowMiddle = view->Marker().Arrow().geometry().center().y();
    // The caret's rectangle is relative to the viewport. Adding the viewport's top within the pane
    // and the pane's top gives a height that can be compared with the arrow's geometry; two pixels
    // of difference are allowed for rounding.
    const int lineMiddle = view->CodePane().geometry().top() + view->CodePane().viewport()->geometry().top()
        + caret.center().y();
    EXPECT_LE(std::abs(arrowMiddle - lineMiddle), 2) << "the arrow is beside the line";
    EXPECT_LT(view->Marker().Arrow().geometry().right(), view->CodePane().geometry().left())
        << "and clear of the code pane";

    view->CodePane().verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_FALSE(view->IndicatorVisible()) << "scrolling hides it";
    EXPECT_EQ(host.panels[3], QStringLiteral("Editable"));
}

TEST_F(RoutineTest, ExportableViewShowsTheRoutineAloneReadOnly)
{
    MakeLongModule();
    ASSERT_TRUE(Select(routine));
    // The test hands over the routine's text itself. Giving the same text twice must leave the
    // pane unchanged, neither emptied nor doubled.
    view->OnShowCodeMember(lastCode);
    EXPECT_EQ(view->CodePane().Code(), lastCode);
    EXPECT_TRUE(view->CodePane().IsLocked());
    EXPECT_EQ(host.panels[3], QStringLiteral("Read-only"));
    view->OnShowCodeMember(lastCode);
    EXPECT_EQ(view->CodePane().Code(), lastCode) << "the same routine again";

    // A routine chosen on the Example tab waits for the Code tab.
    ClickTab(QStringLiteral("Example"));
    // In the long module a single line of 17 characters, line end included, stands before R0, so
    // its key is 18. While Example is active the text handed over may not change the tab; it is
    // kept and appears when Code is clicked.
    const QString first = services::mGlobals::RoutineNodeKey(18, module);
    tree->Add(module, controls::Relation::Child, first, QStringLiteral("R0"));
    ASSERT_TRUE(Select(first));
    view->OnShowCodeMember(QStringLiteral("Public Sub Other()\r\nEnd Sub\r\n"));
    EXPECT_EQ(view->CurrentPaneState(), PaneState::Example);
    ClickTab(QStringLiteral("Code"));
    EXPECT_EQ(view->CodePane().Code(), QStringLiteral("Public Sub Other()\r\nEnd Sub\r\n"));
}

TEST_F(RoutineTest, AnEditSurvivesLeavingTheCodeTabOfARoutine)
{
    MakeLongModule();
    SetOnlyPublicVisible(false);
    ASSERT_TRUE(Select(routine));
    Type(view->CodePane(), QStringLiteral("' mine\r\n"));
    // The edited text is taken from the pane before the tab is left. Coming back to Code must show
    // it again with CodeModified still set; filling the pane from the store or from the routine's
    // position would lose the unsaved line.
    const QString edited = view->CodePane().Code();
    ASSERT_NE(edited, fullCode);
    ClickTab(QStringLiteral("User Notes"));
    ClickTab(QStringLiteral("Code"));
    EXPECT_EQ(view->CodePane().Code(), edited);
    EXPECT_TRUE(store->PendingEdits.CodeModified);
}

TEST_F(ViewerTest, ALibraryTestOfARoutineLooksAtItsOwnDatabase)
{
    SetOnlyPublicVisible(false);
    const int library = OpenNewDatabase(QStringLiteral("library.vxb"));
    MakeLibrary(library);
    const int user = OpenNewDatabase(QStringLiteral("user.vxb"));
    const QString theirs = AddItem(library, QStringLiteral("Theirs"), store::CodeType::Module, kModule);
    const QString mine = AddItem(user, QStringLiteral("Mine"), store::CodeType::Module, kModule);
    // Both routines start at the same place, so their keys begin alike.
    const QString theirRoutine = services::mGlobals::RoutineNodeKey(20, theirs);
    // Both routine parts of the keys are 20, so a look-up that went by the start of a key could
    // find the library's routine for the user's one. Selecting the library's routine first would
    // then leave the user's code locked.
    const QString myRoutine = services::mGlobals::RoutineNodeKey(20, mine);
    tree->Add(theirs, controls::Relation::Child, theirRoutine, QStringLiteral("First"));
    tree->Add(mine, controls::Relation::Child, myRoutine, QStringLiteral("First"));

    ASSERT_TRUE(Select(theirRoutine));
    EXPECT_TRUE(view->CodePane().IsLocked());
    ASSERT_TRUE(Select(myRoutine));
    EXPECT_FALSE(view->CodePane().IsLocked());
    EXPECT_EQ(host.panels[3], QStringLiteral("Editable"));
}

TEST_F(ViewerTest, ACancelledDeleteLeavesTheCodeLockAsItWas)
{
    const int db = OpenNewDatabase(QStringLiteral("a.vxb"));
    const QString module = AddItem(db, QStringLiteral("Strings"), store::CodeType::Module, kModule);
    for (const bool onlyPublic : { true, false }) {
        SetOnlyPublicVisible(onlyPublic);
        host.forceViewReload = true;
        ASSERT_TRUE(Select(module));
        const bool before = view->CodeLocked();
        EXPECT_EQ(before, onlyPublic);
        // The lock is held while a deletion is being confirmed. LockRTF(false) gives back the
        // state found before and does not simply unlock: in the first round the code was read-only
        // already and has to stay so, in the second it becomes editable again.
        view->LockRTF();
        EXPECT_TRUE(view->CodeLocked()) << "locked while the tree asks";
        view->LockRTF(false);
        EXPECT_EQ(view->CodeLocked(), before);
    }
}

TEST_F(ViewerTest, AMovedItemAsksForARefresh)
{
    const int db = OpenNewDatabase(QStringLiteral("a.vxb"));
    const QString module = AddItem(db, QStringLiteral("Strings"), store::CodeType::Module, kModule);
    // The row goes while the tree keeps its node, as when the item was moved or deleted elsewhere.
    // Yes in the message leads to one refresh by the host, and no tab change is reported because
    // no pane was loaded.
    Execute(db, QStringLiteral("DELETE FROM CodeChunks"));
    boxes->Expect({ { QStringLiteral("The item could not be found."), QStringLiteral("&Yes") } });
    QSignalSpy changed(view.get(), &viewer::ui::ctlView::ActiveTabChanged);
    Select(module);
    EXPECT_EQ(boxes->Pending(), 0);
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_EQ(changed.count(), 0) << "the load stops at the message";
}

TEST_F(ViewerTest, ARoutineWhoseItemRowIsGoneShowsNoSelection)
{
    const int db = OpenNewDatabase(QStringLiteral("a.vxb"));
    const QString module = AddItem(db, QStringLiteral("Strings"), store::CodeType::Module, kModule);
    const QString routine = services::mGlobals::RoutineNodeKey(20, module);
    tree->Add(module, controls::Relation::Child, routine, QStringLiteral("First"));
    ASSERT_TRUE(Select(module));
    ClickTab(QStringLiteral("User Notes"));
    Execute(db, QStringLiteral("DELETE FROM CodeChunks"));
    // Emptied so that the "Editable" checked at the end must have been written by the selection
    // that follows and cannot be left over from the module.
    host.panels[3].clear();
    Select(routine);
    EXPECT_EQ(view->CurrentNavStyle(), viewer::NavStyle::None);
    EXPECT_EQ(view->CurrentPaneState(), viewer::PaneState::None);
    EXPECT_EQ(view->TabCaption(1), QStringLiteral("No Selection"));
    EXPECT_EQ(host.panels[3], QStringLiteral("Editable")) << "the tab's own status";
}

TEST_F(ViewerTest, ARefusedSaveKeepsTheEditedItemShown)
{
    const QString path = folder + QStringLiteral("a.vxb");
    const int db = OpenNewDatabase(QStringLiteral("a.vxb"));
    const QString a = AddItem(db, QStringLiteral("A"), store::CodeType::Module, QStringLiteral("' A\r\n"));
    const QString b = AddItem(db, QStringLiteral("B"), store::CodeType::Module, QStringLiteral("' B\r\n"));
    SetOnlyPublicVisible(false);
    app->AppSettings.SaveSetting(QStringLiteral("Settings"), QStringLiteral("AutoSave"), Variant(0));
    // Limits how long the save waits for the lock the partner is about to take, so that the
    // refusal comes within the test's time.
    store->JetWorkspace.SetLockWait(200);
    ASSERT_TRUE(Select(a));
    view->SetCodeCursor(0);
    Type(view->CodePane(), QStringLiteral("' changed\r\n"));
    const QString edited = view->CodePane().Code();
    QSignalSpy kept(view.get(), &viewer::ui::ctlView::KeepSelection);
    {
        // A second user of the same database file. Setting Value to itself changes no data, but
        // inside the open transaction it takes the write lock, and the viewer's save is refused
        // until the rollback.
        DbPartner partner;
        partner.Expect(QStringLiteral("open ") + path);
        partner.Expect(QStringLiteral("begin"));
        partner.Expect(QStringLiteral("exec UPDATE QmSysDb SET Value = Value"));
        boxes->Expect({ { QStringLiteral("Could not save"), QStringLiteral("&OK") } });
        // Selecting B first has to save A. As that fails, the selection is turned down: the shown
        // key, the store's viewed key and the edited text all stay with A, and KeepSelection names
        // A so that the tree can go back to it.
        EXPECT_FALSE(Select(b));
        EXPECT_EQ(boxes->Pending(), 0);
        EXPECT_EQ(view->ShownNodeKey(), a);
        EXPECT_EQ(store->ViewedNodeKey, a);
        EXPECT_EQ(view->CodePane().Code(), edited) << "the edit stays on screen";
        ASSERT_EQ(kept.count(), 1);
        EXPECT_EQ(kept.at(0).at(0).toString(), a);
        partner.Expect(QStringLiteral("rollback"));
    }
    // With the lock gone the same selection goes through. A's row now holds the edit and B's row
    // is untouched, so the text was not written under the key of the item being opened.
    ASSERT_TRUE(Select(b));
    EXPECT_EQ(Stored(a, QStringLiteral("Code")).SafeString(), edited);
    EXPECT_EQ(Stored(b, QStringLiteral("Code")).SafeString(), QStringLiteral("' B\r\n"));
    EXPECT_EQ(view->CodePane().Code(), QStringLiteral("' B\r\n"));
}

TEST_F(ViewerTest, SearchHitsAreMarkedAndFindHonoursWholeWords)
{
    const int db = OpenNewDatabase(QStringLiteral("a.vxb"));
    const QString code = QStringLiteral("Dim a\r\nDim b\r\nDimension = 1\r\n");
    const QString module = AddItem(db, QStringLiteral("Strings"), store::CodeType::Module, code);
    host.search = { { QStringLiteral("Dim") }, true, false };
    ASSERT_TRUE(Select(module, true));
    EXPECT_FALSE(store->PendingEdits.Modified) << "Save stays disabled";
    EXPECT_EQ(view->CodePane().Code(), code);
    EXPECT_EQ(view->CodePane().SelectionStart(), 0);
    const QTextDocument& document = *view->CodePane().document();
    // Takes an offset in the code, where a line end counts as two characters, and turns it into a
    // document position, where it counts as one: offset 7 is position 6. One is added because a
    // text cursor reports the format of the character before it. The const_cast is needed to make
    // the cursor, which only reads here.
    const auto formatAt = [&](qsizetype at) {
        QTextCursor cursor(const_cast<QTextDocument*>(&document));
        cursor.setPosition(richtext::DocumentPositionOf(document, at) + 1);
        return cursor.charFormat();
    };
    // "Dim a" and "Dim b" with their line ends take 7 characters each, so the whole words stand at
    // 0 and 7 and Dimension starts at 14. The marks must not enter the undo history, or Undo would
    // remove them as if the user had made them.
    for (const qsizetype hit : { 0, 7 }) {
        EXPECT_TRUE(formatAt(hit).fontUnderline()) << hit;
        EXPECT_EQ(formatAt(hit).foreground().color(), QColor(Qt::red)) << hit;
    }
    EXPECT_FALSE(formatAt(14).fontUnderline()) << "Dimension is no whole-word hit";
    EXPECT_FALSE(view->CodePane().document()->isUndoAvailable());

    EXPECT_TRUE(view->FindEnabled());
    EXPECT_FALSE(view->FindNextEnabled());
    // Queued before Find because Find does not return while its dialog is up. The search then
    // takes the hit at 0, FindNext the one at 7, and the next FindNext passes over Dimension, as
    // whole words still applies, and ends in the message.
    AnswerFind(QStringLiteral("Dim"), true);
    view->Find();
    EXPECT_EQ(view->CodePane().SelectionStart(), 0);
    EXPECT_EQ(view->CodePane().SelectedCode(), QStringLiteral("Dim"));
    view->FindNext();
    EXPECT_EQ(view->CodePane().SelectionStart(), 7);
    boxes->Expect({ { QStringLiteral("No more results"), QStringLiteral("&Close") } });
    view->FindNext();
    EXPECT_EQ(boxes->Pending(), 0);

    ClickTab(QStringLiteral("Attachments"));
    EXPECT_FALSE(view->FindEnabled());
    EXPECT_FALSE(view->FindNextEnabled()) << "a pane load forgets the last Find";
}

TEST_F(ViewerTest, FindKeepsItsPlaceOnlyWhenEachWindowIsRemembered)
{
    // Stands in for the window placement and notes which calls the dialog makes, in order.
    // Remembering each window must give a Get on opening and a Save on closing, otherwise only the
    // centring.
    struct Probe : services::ui::FormPlacement {
        void GetPosition(QWidget&) override { calls << QStringLiteral("Get"); }
        void MakeCentered(QWidget&) override { calls << QStringLiteral("Center"); }
        void SavePosition(QWidget&) override { calls << QStringLiteral("Save"); }
        QStringList calls;
    };
    for (const auto& [eachWindow, expected] :
        { std::pair { true, "Get,Save" }, std::pair { false, "Center" } }) {
        Probe probe;
        // Keeps the placement that was set and puts the probe in its place. The dialog lives in an
        // inner block so that closing and destroying it still reach the probe; afterwards the old
        // pointer goes back, as the probe ends with this round.
        services::ui::FormPlacement* const before = std::exchange(app->FormRestore, &probe);
        app->AppSettings.SaveSetting(
            QStringLiteral("Settings\\Persistence"), QStringLiteral("EachWindow"), Variant(eachWindow));
        {
            viewer::ui::FFind dialog(*app);
            dialog.reject();
        }
        app->FormRestore = before;
        EXPECT_EQ(probe.calls.join(u','), QLatin1String(expected)) << "EachWindow " << eachWindow;
    }
}

TEST_F(ViewerTest, EditCommandsStopOfferingThemselvesWhenTheFocusLeavesTheViewer)
{
    const int db = OpenNewDatabase(QStringLiteral("a.vxb"));
    const QString page
        = AddItem(db, QStringLiteral("Page"), store::CodeType::WebPage, QStringLiteral("<p>x</p>"));
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* elsewhere = new QLineEdit(&window);
    layout->addWidget(elsewhere);
    layout->addWidget(view.get());
    // Adding the view to the layout makes the window its parent, while the fixture still owns it.
    // The guard is declared after the window and so runs before the window is destroyed, taking
    // the view out again; otherwise it would be deleted twice.
    const auto release = qScopeGuard([&] { view->setParent(nullptr); });
    window.resize(800, 500);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(Select(page));
    view->CodePane().setFocus();
    QTRY_VERIFY(view->CodePane().hasFocus());
    // Preview hides the code pane, which had the focus. Edit commands must still count the viewer
    // as focused after that, and stop only when a control outside it takes the focus.
    ClickTab(QStringLiteral("Preview"));
    EXPECT_TRUE(view->ARichIsFocused()) << "the code pane had the focus";

    elsewhere->setFocus();
    QTRY_VERIFY(elsewhere->hasFocus());
    EXPECT_FALSE(view->ARichIsFocused()) << "the focus went to another control";
}

TEST_F(ViewerTest, CutInLockedCodeCopiesAndPasteKeepsNotesFormatting)
{
    const int db = OpenNewDatabase(QStringLiteral("a.vxb"));
    const QString module = AddItem(db, QStringLiteral("Strings"), store::CodeType::Module, kModule);
    ASSERT_TRUE(Select(module));
    view->EditAction(viewer::ui::EditActions::SelectAll);
    view->EditAction(viewer::ui::EditActions::Cut);
    EXPECT_EQ(view->CodePane().Code(), kModule);
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("Option Explicit")));
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("text/rtf")));

    ClickTab(QStringLiteral("User Notes"));
    // The clipboard takes ownership of this object, so the test does not delete it. It offers the
    // same words as RTF and as plain text, which lets the two panes show by their result which of
    // the forms they took.
    auto* rich = new QMimeData;
    rich->setData(QStringLiteral("text/rtf"), QByteArray("{\\rtf1 {\\b bold} plain}"));
    rich->setText(QStringLiteral("bold plain"));
    QApplication::clipboard()->setMimeData(rich);
    view->EditAction(viewer::ui::EditActions::Paste);
    EXPECT_EQ(view->NotesPane().Text(), QStringLiteral("bold plain"));
    EXPECT_TRUE(view->NotesPane().Rtf().contains(QStringLiteral("\\b")))
        << view->NotesPane().Rtf().toStdString();
    EXPECT_TRUE(store->PendingEdits.NotesModified);

    ClickTab(QStringLiteral("Example"));
    view->EditAction(viewer::ui::EditActions::SelectAll);
    view->EditAction(viewer::ui::EditActions::Paste);
    EXPECT_EQ(view->ExamplePane().Text(), QStringLiteral("bold plain"));
    QTextCursor pasted(view->ExamplePane().document());
    // With the cursor at 2 the format read is that of the "o" in "bold". It would be bold if the
    // example had taken the RTF, as the notes pane does.
    pasted.setPosition(2);
    EXPECT_NE(pasted.charFormat().fontWeight(), QFont::Bold) << "the example takes only the text";
    EXPECT_TRUE(store->PendingEdits.ExampleModified);
}

} // namespace
} // namespace vx::test
