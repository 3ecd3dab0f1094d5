// The Print window and the viewer's printing, on printers that write PDF
// files: what can be chosen for a node, the printer that is printed on, and
// that every chosen pane prints the selected item's text.
#include "ViewerFixture.h"

#include "components/DialogScript.h"
#include "components/ctlUpDown.h"
#include "platform/richtext/ui/RichTextBox.h"
#include "viewer/ui/FPrint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

namespace vx::test {
namespace {

using viewer::ui::FPrint;

// Sets up two named printers that write PDF files and two items whose code, notes and example each
// hold a word of their own. A word in the printed text therefore tells both the item and the pane
// it came from.
class PrintTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        pdfFolder = NewFolder(QStringLiteral("printed"));
        // The program sees the printers Office and Desk, with Office as the default, whatever the
        // machine has.
        components::DialogScript script;
        script.printers = components::PrinterList { { QStringLiteral("Office"), QStringLiteral("Desk") },
            QStringLiteral("Office") };
        dialogs = std::make_unique<components::ScopedDialogScript>(script);
        // Each printer writes to a file with its own name, so the file that exists tells which
        // printer was used. The earlier factory is kept for TearDown.
        previousFactory = FPrint::SetPrinterFactory([this](const QString& name) {
            auto printer = std::make_shared<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdfFolder + name + QStringLiteral(".pdf"));
            return printer;
        });
        index = OpenNewDatabase(QStringLiteral("Print.vxb"));
        const QString db = services::mGlobals::DatabaseKey(index);
        const qint32 tools = AddFolder(index, QStringLiteral("Tools"));
        folderKey = AddFolderNode(index, db, tools, QStringLiteral("Tools"));
        const qint32 a = AddItem(
            index, QStringLiteral("Alpha"), tools, 2, QStringLiteral("Sub AlphaCode()\r\nEnd Sub\r\n"));
        const qint32 b = AddItem(
            index, QStringLiteral("Beta"), tools, 2, QStringLiteral("Sub BetaCode()\r\nEnd Sub\r\n"));
        // Notes and example are written by SQL, as AddItem takes just the code.
        Execute(index, QStringLiteral("UPDATE CodeChunks SET Notes = ?, Example = ? WHERE CodeId = ?"),
            { Variant(QStringLiteral("AlphaNotes")), Variant(QStringLiteral("AlphaExample")), Variant(a) });
        Execute(index, QStringLiteral("UPDATE CodeChunks SET Notes = ?, Example = ? WHERE CodeId = ?"),
            { Variant(QStringLiteral("BetaNotes")), Variant(QStringLiteral("BetaExample")), Variant(b) });
        itemA = AddItemNode(index, folderKey, a, QStringLiteral("Alpha"), 2);
        itemB = AddItemNode(index, folderKey, b, QStringLiteral("Beta"), 2);
    }
    void TearDown() override
    {
        // The factory holds a pointer to this fixture, so it is taken out before the fixture goes
        // away. The base is torn down last, in the reverse order of SetUp.
        FPrint::SetPrinterFactory(previousFactory);
        dialogs.reset();
        ViewerTest::TearDown();
    }

    // The text pdftotext reads from a printed file.
    QString PrintedText(const QString& name)
    {
        // The argument "-" makes pdftotext write to its standard output.
        QProcess process;
        process.start(
            QStringLiteral("pdftotext"), { pdfFolder + name + QStringLiteral(".pdf"), QStringLiteral("-") });
        // A program that fails, does not start or takes over 30 seconds gives an empty text. A
        // test that a word is missing would pass on that, so the tests also look for words that
        // must be there.
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            return {};
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QString pdfFolder;
    std::unique_ptr<components::ScopedDialogScript> dialogs;
    FPrint::PrinterFactory previousFactory;
    // Handed to each FPrint; as a member of the fixture it outlives the windows made in the tests.
    QPrinter programPrinter;
    int index = 0;
    QString folderKey;
    QString itemA;
    QString itemB;
};

TEST_F(PrintTest, TheChosenPanesOfTheSelectedItemPrintOnThePrinterTheListShows)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Alpha's notes are shown first and Beta is then opened on its Code tab, so the notes pane may
    // still hold Alpha's text when printing starts. Printing has to fetch Beta's.
    Select(itemA);
    ShowTab(QStringLiteral("User Notes"));
    Select(itemB);
    ShowTab(QStringLiteral("Code"));

    FPrint dialog(*store, programPrinter);
    dialog.InitPrintForm(viewerHost.selected);
    EXPECT_EQ(dialog.PrinterList()->currentText(), QStringLiteral("Office"));
    dialog.PrinterList()->setFocus();
    // The printer is changed by key, as a user would do it: one step down from Office, the
    // default, is Desk.
    QTest::keyClick(dialog.PrinterList(), Qt::Key_Down);
    ASSERT_EQ(dialog.PrinterList()->currentText(), QStringLiteral("Desk"));
    dialog.Check(0)->setChecked(true);
    dialog.Check(2)->setChecked(true);
    dialog.Check(3)->setChecked(true);
    dialog.CopiesBox()->setText(QStringLiteral("2"));
    dialog.Print();
    // The chosen panes are added up as bits, 26 in all. Box 2 alone gives 8, as the test with the
    // folder shows.
    ASSERT_EQ(dialog.m_PIndex, 2 + 8 + 16);
    ASSERT_TRUE(dialog.m_hdc);

    view->PrintItem(dialog.m_PIndex, dialog.m_hdc.get(), dialog.Copies());
    // The window's printer is released before its file is read, since a PDF is complete only when
    // printing on it has ended.
    dialog.m_hdc.reset();

    // Office was the choice when the window opened; no file of its own shows that nothing went to
    // it.
    EXPECT_FALSE(QFileInfo::exists(pdfFolder + QStringLiteral("Office.pdf")));
    const QString printed = PrintedText(QStringLiteral("Desk"));
    // Each word stands once in its pane, so two copies give a count of two.
    EXPECT_EQ(printed.count(QStringLiteral("BetaCode")), 2) << printed.toStdString();
    EXPECT_EQ(printed.count(QStringLiteral("BetaNotes")), 2);
    EXPECT_EQ(printed.count(QStringLiteral("BetaExample")), 2);
    EXPECT_FALSE(printed.contains(QStringLiteral("Alpha")));
    // The pane on screen is the one that was shown.
    EXPECT_EQ(view->CurrentPaneState(), viewer::PaneState::Code);
}

TEST_F(PrintTest, APendingEditPrintsAsItStandsAndNothingChosenPrintsNothing)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    Select(itemB);
    ShowTab(QStringLiteral("User Notes"));
    view->NotesPane().moveCursor(QTextCursor::End);
    // The text is typed into the pane and not saved, so it can reach the paper only from the pane
    // itself.
    view->NotesPane().insertPlainText(QStringLiteral(" EditedLater"));
    auto printer = FPrint::MakePrinter(QStringLiteral("Desk"));

    // With no part chosen the printer is not even started, because starting it would create the
    // file. The same printer is then used for a real print.
    view->PrintItem(0, printer.get(), 1);
    EXPECT_FALSE(QFileInfo::exists(pdfFolder + QStringLiteral("Desk.pdf")));

    // Zero copies still print once, as the count of 1 below shows.
    view->PrintItem(viewer::ui::PrintParts::Notes, printer.get(), 0);
    printer.reset();
    const QString printed = PrintedText(QStringLiteral("Desk"));
    EXPECT_EQ(printed.count(QStringLiteral("BetaNotes EditedLater")), 1) << printed.toStdString();
}

TEST_F(PrintTest, ARoutineOfTheExportableViewPrintsItsOwnCode)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // The node stands for the first routine of Beta and is added below the item's own node.
    const QString routine = services::mGlobals::RoutineNodeKey(1, itemB);
    tree->Add(itemB, controls::Relation::Child, routine, QStringLiteral("BetaCode"));
    Select(itemB);
    ShowTab(QStringLiteral("Example"));
    // The tree hands the routine's own code over while another tab is up.
    Select(routine);
    // The line OwnLines is not in the code stored for Beta, so finding it in print shows that the
    // routine's code was used and not the item's.
    view->OnShowCodeMember(QStringLiteral("Sub BetaCode()\r\n    ' OwnLines\r\nEnd Sub\r\n"));
    auto printer = FPrint::MakePrinter(QStringLiteral("Desk"));

    view->PrintItem(viewer::ui::PrintParts::Code, printer.get(), 1);
    printer.reset();

    const QString printed = PrintedText(QStringLiteral("Desk"));
    EXPECT_TRUE(printed.contains(QStringLiteral("OwnLines"))) << printed.toStdString();
    // Printing the code must not bring the Code pane up in place of the tab that was open.
    EXPECT_EQ(view->CurrentPaneState(), viewer::PaneState::Example);
}

TEST_F(PrintTest, TheBoxesFollowTheNodeAndTheSettingsAreKept)
{
    {
        FPrint dialog(*store, programPrinter);
        dialog.InitPrintForm(folderKey);
        // A folder has notes but no code or example, so box 2 is the one that can be chosen, and
        // it is ticked from the start.
        EXPECT_FALSE(dialog.Check(0)->isEnabled());
        EXPECT_FALSE(dialog.Check(1)->isEnabled()); // not the library
        EXPECT_TRUE(dialog.Check(2)->isEnabled());
        EXPECT_FALSE(dialog.Check(3)->isEnabled());
        EXPECT_TRUE(dialog.Check(2)->isChecked());
        dialog.show();
        const QPoint middle = dialog.screen()->availableGeometry().center();
        // The distance is horizontal plus vertical; 4 pixels leave room for rounding when the
        // window is centred.
        EXPECT_LE((dialog.frameGeometry().center() - middle).manhattanLength(), 4)
            << "centred at its own size";
        dialog.Print();
        EXPECT_EQ(dialog.m_PIndex, 8);
    }
    {
        FPrint dialog(*store, programPrinter);
        dialog.InitPrintForm(itemA);
        // The boxes are cleared first so that the two clicks start from a known state. They tick
        // box 0 and clear it again, and with nothing chosen Print is disabled.
        for (int i : { 0, 2, 3 })
            dialog.Check(i)->setChecked(false);
        dialog.Check(0)->click();
        dialog.Check(0)->click();
        EXPECT_FALSE(dialog.PrintButton()->isEnabled());
        dialog.CopiesBox()->setText(QStringLiteral("0"));
        // A count of 0 is read as one copy.
        EXPECT_EQ(dialog.Copies(), 1);
        dialog.Check(3)->setChecked(true);
        QTest::keyClick(dialog.PrinterList(), Qt::Key_Down);
    }
    // A setting that was not stored reads as an empty text, which is how the check of CK1 tells it
    // from "0".
    const auto setting = [&](const char* key) {
        return app->AppSettings.GetSetting(QStringLiteral("Settings\\Print"), QLatin1String(key))
            .SafeString();
    };
    EXPECT_EQ(setting("CK0"), QStringLiteral("0"));
    EXPECT_EQ(setting("CK3"), QStringLiteral("1"));
    EXPECT_EQ(setting("CK1"), QString()); // disabled boxes keep their setting
    EXPECT_EQ(setting("Copies"), QStringLiteral("1")); // the first window's; "0" stored nothing
    EXPECT_EQ(setting("LastPrinter"), QStringLiteral("Desk"));

    FPrint again(*store, programPrinter);
    again.InitPrintForm(itemA);
    // The remembered printer goes before the default, which is still Office.
    EXPECT_EQ(again.PrinterList()->currentText(), QStringLiteral("Desk"));
    EXPECT_FALSE(again.Check(0)->isChecked());
    EXPECT_TRUE(again.Check(3)->isChecked());
    again.CopiesBox()->setText(QStringLiteral("12345"));
    // The box takes four characters, enough for 9999, the largest value of the spinner.
    EXPECT_EQ(again.CopiesBox()->text().size(), 4);
    EXPECT_EQ(again.Spinner()->MinValue(), 1);
    EXPECT_EQ(again.Spinner()->MaxValue(), 9999);
}

TEST_F(PrintTest, ALastPrinterNoLongerThereLeavesNoSelection)
{
    // Stored before the window is made, because the constructor already picks the printer:
    // InitPrintForm is not called here.
    app->AppSettings.SaveSetting(
        QStringLiteral("Settings\\Print"), QStringLiteral("LastPrinter"), Variant(QStringLiteral("Gone")));
    FPrint dialog(*store, programPrinter);
    EXPECT_EQ(dialog.PrinterList()->currentIndex(), -1);
    ASSERT_TRUE(dialog.m_hdc);
    // The list shows no choice, yet there is a printer to work with: the default one, recognised
    // by its file name.
    EXPECT_EQ(QFileInfo(dialog.m_hdc->outputFileName()).fileName(), QStringLiteral("Office.pdf"));
}

TEST_F(PrintTest, WithoutAPrinterTheDialogSaysSoAndPrintsNothing)
{
    components::DialogScript none;
    // This sets an empty list of printers, which differs from leaving the list unset.
    none.printers.emplace();
    // Takes the place of the fixture's script until the end of this test, so it is gone before
    // TearDown removes the other one.
    const components::ScopedDialogScript scripted(none);
    // The answer is laid down before the window is made, as the message may come while it is being
    // set up.
    boxes->Expect({ QStringLiteral("Printer problem"), QStringLiteral("&Continue") });
    FPrint dialog(*store, programPrinter);
    dialog.InitPrintForm(itemA);
    EXPECT_TRUE(dialog.PrinterProblem());
    EXPECT_FALSE(dialog.PrintButton()->isEnabled());
    EXPECT_FALSE(dialog.SetupButton()->isEnabled());
    EXPECT_FALSE(dialog.PrinterList()->isEnabled());
    dialog.Cancel();
    // 0 is the value for which PrintItem prints nothing, so a caller can pass it on after a
    // cancel.
    EXPECT_EQ(dialog.m_PIndex, 0);
}

} // namespace
} // namespace vx::test
