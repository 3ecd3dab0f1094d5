// The export of several items over a real navigator pane, its store and real
// databases: the browser tree over the explorer's open databases, ticks and
// Finish.
#include "ExplorerFixture.h"

#include "addin/ui/ctlVXBrowser.h"
#include "exchange/ui/FExportMulti.h"
#include "platform/controls/TreeModel.h"
#include "platform/controls/TreeView.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "services/NodeKeys.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace vx::test {
namespace {

namespace keys = services::mGlobals;
using exchange::ui::FExportMulti;

// Two open databases with items that lean on each other: Main names Gauge as a dependency, and
// both databases hold a Snippet that exports under the same file name. They are filled before the
// dialog is made, so its tree can show them.
class ExportMultiTest : public ExplorerTest {
protected:
    void SetUp() override
    {
        ExplorerTest::SetUp();
        one = NewDatabase(QStringLiteral("One.vxb"));
        forms = AddFolder(one, QStringLiteral("Forms"));
        main = AddItem(one, QStringLiteral("Main"), forms, 1, QStringLiteral("Option Explicit\r\n"));
        // Special1 is the project name that the export swaps for the chosen one; the header spells
        // it once as Alpha and once as alpha to show that letter case counts. The companion's
        // length is given as 5 because its first byte is zero, and its literal is in two pieces
        // because \x01f would be read as one hex escape.
        Execute(one,
            QStringLiteral(
                "UPDATE CodeChunks SET DesignerString = ?, Special1 = 'Alpha', Dependencies = 'Gauge', "
                "DesignerFileName = 'Main.frx', Designer = ? WHERE CodeID = ?"),
            { Variant(QStringLiteral(
                  "VERSION 5.00\r\nBegin VB.Form Main \r\n   Begin Alpha.Gauge Gauge1 \r\n   End\r\n"
                  "   Begin alpha.Gauge Gauge2 \r\n   End\r\nEnd\r\n")),
                Variant(QByteArray("\x00\x01"
                                   "frx",
                    5)),
                Variant(main) });
        gauge = AddItem(one, QStringLiteral("Gauge"), forms, 4, QStringLiteral("Public Value\r\n"));
        Execute(one,
            QStringLiteral("UPDATE CodeChunks SET DesignerString = ?, Special1 = 'Alpha', DesignerFileName = "
                           "'Gauge.ctx', Designer = ? WHERE CodeID = ?"),
            { Variant(QStringLiteral("VERSION 5.00\r\nBegin VB.UserControl Gauge \r\nEnd\r\n")),
                Variant(QByteArray("ctx")), Variant(gauge) });
        notes = AddItem(one, QStringLiteral("Notes"), forms, 71);
        Execute(one, QStringLiteral("UPDATE CodeChunks SET Notes = ? WHERE CodeID = ?"),
            { Variant(QStringLiteral("{\\rtf1 hello}")), Variant(notes) });
        page = AddItem(one, QStringLiteral("Page"), forms, 11, QStringLiteral("<html></html>"));
        snippet = AddItem(one, QStringLiteral("Snippet"), forms, 0, QStringLiteral("Dim x\r\n"));

        two = NewDatabase(QStringLiteral("Two.vxb"));
        const qint32 lib = AddFolder(two, QStringLiteral("Lib"));
        tools = AddItem(two, QStringLiteral("Tools"), lib, 2, QStringLiteral("Sub A()\r\nEnd Sub\r\n"));
        twin = AddItem(two, QStringLiteral("Snippet"), lib, 2, QStringLiteral("Sub B()\r\nEnd Sub\r\n"));

        out = NewFolder(QStringLiteral("export"));
        // The dialog keeps a reference to destination: the name given in askDestination is read
        // back from this member.
        dialog = std::make_unique<FExportMulti>(*store, destination);
        dialog->show();
    }
    void TearDown() override
    {
        // The dialog works on store, so it goes before the base class takes the explorer apart.
        dialog.reset();
        ExplorerTest::TearDown();
    }
    controls::TreeModel& Browser() { return dialog->ctlVXBrowser1().tvwX().Nodes(); }
    // Sets the mark through the model, so ticks that follow from it are the dialog's own doing. A
    // missing key ends only this helper, not the calling test.
    void Tick(int db, qint32 id)
    {
        const QString key = keys::CodeNodeKey(db, id);
        ASSERT_TRUE(Browser().Exists(key)) << key.toStdString();
        Browser().setData(Browser().IndexOf(key), Qt::Checked, Qt::CheckStateRole);
    }
    bool Ticked(int db, qint32 id)
    {
        return Browser().Data(keys::CodeNodeKey(db, id)).Check == controls::CheckMark::Checked;
    }

    int one = 0;
    int two = 0;
    qint32 forms = 0;
    qint32 main = 0;
    qint32 gauge = 0;
    qint32 notes = 0;
    qint32 page = 0;
    qint32 snippet = 0;
    qint32 tools = 0;
    qint32 twin = 0;
    QString out;
    QString destination;
    std::unique_ptr<FExportMulti> dialog;
};

TEST_F(ExportMultiTest, TheTreeShowsTheExplorersDatabasesWithEveryKindInExportOrder)
{
    EXPECT_EQ(Browser().Children({}), (QStringList { keys::DatabaseKey(one), keys::DatabaseKey(two) }));
    QStringList texts;
    // Not the order of adding, where Notes came third, and not that of the type numbers, where
    // Snippet with 0 would lead.
    for (const QString& key : Browser().Children(keys::FolderNodeKey(one, forms)))
        texts.append(Browser().Text(key));
    EXPECT_EQ(texts, (QStringList { "Main", "Gauge", "Page", "Snippet", "Notes" }));
    EXPECT_EQ(Browser().Data(keys::DatabaseKey(one)).Check, controls::CheckMark::None);
    // The explorer's own databases, not copies: nothing was opened.
    EXPECT_EQ(store->OpenDatabases.OpenDbCount(), 2);
    EXPECT_FALSE(dialog->cmdFinish().isEnabled());
}

TEST_F(ExportMultiTest, FinishWritesEveryTickedItemAfterOneQuestion)
{
    Tick(one, main);
    EXPECT_TRUE(Ticked(one, gauge)) << "the user control the form needs";
    // Snippet of the first database is ticked before its twin in the second, which decides who
    // gets the file name Snippet.bas.
    for (const qint32 id : { notes, page, snippet })
        Tick(one, id);
    Tick(two, tools);
    Tick(two, twin);
    dialog->txtLocation().setText(out.chopped(1)); // without the trailing slash
    ASSERT_TRUE(dialog->cmdFinish().isEnabled());
    int asked = 0;
    // Stands in for the question about the project name. The count shows that Main and Gauge,
    // which both carry Alpha, share one answer.
    dialog->askDestination = [&](QString& name) {
        ++asked;
        name = QStringLiteral("Beta");
        return true;
    };
    boxes->Expect({ { QStringLiteral("already exported as 'Snippet.bas'") } });

    dialog->Finish();

    EXPECT_EQ(asked, 1);
    EXPECT_EQ(destination, QStringLiteral("Beta"));
    QStringList files = QDir(out).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files,
        (QStringList {
            "Gauge.ctl", "Gauge.ctx", "Main.frm", "Main.frx", "Notes.rtf", "Snippet.bas", "Tools.bas" }));
    const QByteArray form = ReadFile(out + QStringLiteral("Main.frm"));
    EXPECT_TRUE(form.contains("Begin Beta.Gauge Gauge1 ")) << form.toStdString();
    EXPECT_TRUE(form.contains("Begin alpha.Gauge Gauge2 ")) << "other letter case stays";
    EXPECT_EQ(ReadFile(out + QStringLiteral("Main.frx")),
        QByteArray("\x00\x01"
                   "frx",
            5));
    EXPECT_EQ(ReadFile(out + QStringLiteral("Snippet.bas")), QByteArray("Dim x\r\n"))
        << "the first one ticked";
    EXPECT_EQ(ReadFile(out + QStringLiteral("Notes.rtf")), QByteArray("{\\rtf1 hello}"));
    // The location is stored as it was typed, without the slash.
    EXPECT_EQ(app->AppSettings
                  .GetSetting(QStringLiteral("Settings"), QStringLiteral("LastExportLocation"), Variant())
                  .SafeString(),
        out.chopped(1));
    // The export works on the explorer's open databases and has to leave them open.
    EXPECT_EQ(store->OpenDatabases.OpenDbCount(), 2);
    EXPECT_NE(store->OpenDatabases.OpenDbDatabase(one), nullptr);
}

TEST_F(ExportMultiTest, FinishNeedsATickAndADestinationAndTheRuleSwitchClearsTicks)
{
    Tick(two, tools);
    EXPECT_TRUE(dialog->cmdFinish().isEnabled());
    // Blanks count as no destination although an item is ticked.
    dialog->txtLocation().setText(QStringLiteral("   "));
    EXPECT_FALSE(dialog->cmdFinish().isEnabled());
    dialog->txtLocation().setText(out);
    EXPECT_TRUE(dialog->cmdFinish().isEnabled());

    // Switching the rule drops the ticks made under it, and the new choice is stored at once as 0.
    dialog->chkAutoDep().setChecked(false);
    EXPECT_FALSE(Ticked(two, tools));
    EXPECT_FALSE(dialog->cmdFinish().isEnabled());
    EXPECT_EQ(
        app->AppSettings.GetSetting(QStringLiteral("Settings"), QStringLiteral("ExpMultiAutoDep"), Variant())
            .ToLong(),
        0);
    // Without the rule a tick takes nothing along.
    Tick(one, main);
    EXPECT_FALSE(Ticked(one, gauge));

    // cmdSelectFolder acts on the browser's selected node, so the selection has to be synced
    // before the button is looked at and clicked. It ticks the items of that one folder, which
    // leaves twin alone.
    dialog->ctlVXBrowser1().tvwX().Select(keys::FolderNodeKey(one, forms));
    dialog->ctlVXBrowser1().SyncSelected();
    ASSERT_TRUE(dialog->cmdSelectFolder().isEnabled());
    dialog->cmdSelectFolder().click();
    for (const qint32 id : { main, gauge, notes, page, snippet })
        EXPECT_TRUE(Ticked(one, id)) << id;
    EXPECT_FALSE(Ticked(two, twin));
}

TEST_F(ExportMultiTest, CancelledQuestionWritesNothingAndStillCloses)
{
    Tick(one, main);
    dialog->txtLocation().setText(out);
    // False means cancelled. With the rule on, Gauge is ticked along with Main, so two items were
    // ready to be written.
    dialog->askDestination = [](QString&) { return false; };
    dialog->Finish();
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(dialog->isVisible());
}

} // namespace
} // namespace vx::test
