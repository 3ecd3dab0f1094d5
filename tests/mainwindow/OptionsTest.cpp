// The options dialog: one change on every page, taken on OK and none on
// Cancel; the interval box's rules; the recent-files size; the preview.
#include "MainWindowFixture.h"

#include "mainwindow/FOptions.h"
#include "platform/controls/ToolSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

namespace vx::test {

namespace {

// Searches the whole tree below the dialog, so widgets on pages not currently shown are found too.
// Both the object name and the class must match; a miss is reported under the name and yields
// null.
template <class W> W* Child(QWidget& dialog, const char* name)
{
    W* widget = dialog.findChild<W*>(QString::fromLatin1(name));
    EXPECT_TRUE(widget) << name;
    return widget;
}

// One change on each of the eleven pages.
void ChangeEveryPage(mainwindow::FOptions& dialog)
{
    // Each value has to differ from the one the dialog opens with, otherwise the checks after OK
    // would pass without anything being written.
    Child<QRadioButton>(dialog, "optImportAsk1")->setChecked(true);
    Child<QCheckBox>(dialog, "chkImportFolders")->setChecked(false);
    Child<QCheckBox>(dialog, "chkSkip")->setChecked(false);
    Child<QRadioButton>(dialog, "optEditSave0")->setChecked(true);
    // On a combo box that is not editable, setCurrentText does nothing unless the list holds that
    // text, so "12" here and "4" below must be among the entries.
    Child<QComboBox>(dialog, "cmbFontSize")->setCurrentText(QStringLiteral("12"));
    Child<QPushButton>(dialog, "cmdRestoreColors")->click();
    Child<QRadioButton>(dialog, "optViewStyle1")->setChecked(true);
    Child<QCheckBox>(dialog, "chkToolbars4")->setChecked(false);
    Child<QCheckBox>(dialog, "chkRepair")->setChecked(false);
    Child<QCheckBox>(dialog, "chkPersistance2")->setChecked(false);
    Child<QComboBox>(dialog, "cmbMRU")->setCurrentText(QStringLiteral("4"));
    Child<QCheckBox>(dialog, "chkLog")->setChecked(false);
}

} // namespace

// Runs the same changes twice, first left by Cancel and then by OK, so the second half proves that
// the first half's changes were real ones.
TEST_F(MainWindowTest, OptionsTakeEffectOnOkAndCancelChangesNothing)
{
    SetSetting("Settings", "FirstRun", "False");
    // Stored before Start, because the context loads its settings there. The 255 differs from the
    // 32768 that restoring the colours gives, so a write shows up.
    SetSetting("Settings\\SyntaxColor", "Col1", "255");
    SetSetting("Settings", "AutoSave", "7");
    Start();
    {
        mainwindow::FOptions dialog(*window);
        // A stored 7 selects option 2. Checking for 7 again after Cancel therefore also catches a
        // dialog that writes back the option it shows.
        EXPECT_TRUE(Child<QRadioButton>(dialog, "optEditSave2")->isChecked());
        ChangeEveryPage(dialog);
        // cmdMain1 is Cancel and cmdMain0 is OK. The dialog is never shown, yet click() still runs
        // the button's handler.
        Child<QPushButton>(dialog, "cmdMain1")->click();
    }
    EXPECT_EQ(Setting("Settings\\SyntaxColor", "Col1"), QStringLiteral("255"));
    EXPECT_EQ(Setting("Settings", "AutoSave"), QStringLiteral("7"));
    EXPECT_TRUE(window->ToolBarShown(QStringLiteral("Tools")));

    {
        // A new dialog, so its widgets are filled afresh from the settings and not left over from
        // the cancelled round.
        mainwindow::FOptions dialog(*window);
        ChangeEveryPage(dialog);
        Child<QPushButton>(dialog, "cmdMain0")->click();
    }
    // Each row holds two pairs: section and key, then the expected text with an unused nullptr.
    // Setting returns text, so booleans are compared as "False". The toolbar has no row here and
    // is checked on the window below.
    const std::pair<const char*, const char*> expected[][2] = {
        { { "Imports", "AlwaysAsk" }, { "False", nullptr } },
        { { "Imports", "UseFolders" }, { "False", nullptr } },
        { { "Settings", "ExportVXLib" }, { "False", nullptr } },
        { { "Settings", "AutoSave" }, { "0", nullptr } },
        { { "Settings\\Fonts", "FontSize" }, { "12", nullptr } },
        { { "Settings\\SyntaxColor", "Col1" }, { "32768", nullptr } },
        { { "Settings", "OnlyPublicVisible" }, { "False", nullptr } },
        { { "Settings\\Maintenance", "CompactDatabases" }, { "False", nullptr } },
        { { "Settings\\Persistence", "PreviousSelected" }, { "False", nullptr } },
        { { "Settings", "MRUEntries" }, { "4", nullptr } },
        { { "General", "Logging" }, { "False", nullptr } },
    };
    for (const auto& row : expected)
        EXPECT_EQ(Setting(QString::fromLatin1(row[0].first), QString::fromLatin1(row[0].second)),
            QString::fromLatin1(row[1].first))
            << row[0].first << "\\" << row[0].second;
    EXPECT_FALSE(window->ToolBarShown(QStringLiteral("Tools")));
    EXPECT_EQ(window->Tools().ComboIndex(QStringLiteral("ID_ViewStyle")), 1);
    // The live list takes the new size at once, without a restart.
    EXPECT_EQ(context->MruList.MaxFileCount(), 4);

    // The toolbar and the style last beyond a restart.
    Restart();
    EXPECT_FALSE(window->ToolBarShown(QStringLiteral("Tools")));
    EXPECT_EQ(window->Tools().ComboIndex(QStringLiteral("ID_Viewstyle")), 1);
}

TEST_F(MainWindowTest, IntervalBoxKeepsToOneToNinetyNine)
{
    SetSetting("Settings", "FirstRun", "False");
    SetSetting("Settings\\Maintenance", "TimeInterval", "3");
    Start();
    mainwindow::FOptions dialog(*window);
    auto* box = Child<QLineEdit>(dialog, "txtRepair");
    // The stored 3 shows as 15, although the box accepts smaller numbers when they are typed, as
    // the next steps show.
    EXPECT_EQ(box->text(), QStringLiteral("15"));
    box->setFocus();
    box->selectAll();
    // Deleting the whole text leaves "1", the lower bound, so the box is not left empty.
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("1"));
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("0"));
    EXPECT_EQ(box->text(), QStringLiteral("1"));
    box->selectAll();
    // Keys arrive one at a time: "4", then "42", and the 3 would make 423, which is above 99, so
    // the box stays at "42".
    QTest::keyClicks(box, QStringLiteral("423"));
    EXPECT_EQ(box->text(), QStringLiteral("42"));
}

TEST_F(MainWindowTest, LoweringTheRecentFilesSizeDropsTheOldestEntries)
{
    SetSetting("Settings", "FirstRun", "False");
    Start();
    // Only the paths matter; no such files are made. The newest entry goes to position 1, so
    // cutting the list to four keeps file7 down to file4.
    for (int i = 1; i <= 7; ++i)
        context->MruList.AddFile(folder + QStringLiteral("file%1.vxb").arg(i));
    {
        mainwindow::FOptions dialog(*window);
        Child<QComboBox>(dialog, "cmbMRU")->setCurrentText(QStringLiteral("4"));
        Child<QPushButton>(dialog, "cmdMain0")->click();
    }
    EXPECT_EQ(context->MruList.FileCount(), 4);
    // The menu must follow from OK alone, since this test does not call UpdateMRUMenu itself.
    EXPECT_EQ(window->Tools().Entries(QStringLiteral("ID_RecentFiles")).size(), 4);
    EXPECT_EQ(context->MruList.File(1), folder + QStringLiteral("file7.vxb"));
}

TEST_F(MainWindowTest, OptionsOpenOnProjectImportAndClearTheRecentFilesAtOnce)
{
    SetSetting("Settings", "FirstRun", "False");
    Start();
    for (int i = 1; i <= 3; ++i)
        context->MruList.AddFile(folder + QStringLiteral("file%1.vxb").arg(i));
    // AddFile was called on the list directly, so the menu is brought in line here. The assertion
    // after it makes sure the entry was visible, without which its absence later would prove
    // nothing.
    window->UpdateMRUMenu();
    ASSERT_TRUE(window->Tools().IsVisible(QStringLiteral("ID_RecentFiles")));
    {
        mainwindow::FOptions dialog(*window);
        EXPECT_EQ(dialog.ShownPage(), 0);
        EXPECT_EQ(dialog.PageCaption(), QStringLiteral("Actions - Project Import"));
        Child<QPushButton>(dialog, "cmdClearMRU")->click();
        // Emptied before OK, and the menu with it.
        EXPECT_EQ(context->MruList.FileCount(), 0);
        EXPECT_FALSE(window->Tools().IsVisible(QStringLiteral("ID_RecentFiles")));
        // Cancel does not bring the entries back: clearing stands outside the rule that changes
        // wait for OK.
        Child<QPushButton>(dialog, "cmdMain1")->click();
    }
    EXPECT_EQ(context->MruList.FileCount(), 0);
}

TEST_F(MainWindowTest, PreviewShowsTheFiveColoursInTheCodePanesOrder)
{
    SetSetting("Settings", "FirstRun", "False");
    // Colours are stored as decimal text with red in the lowest byte: 0x0000FF is saved as "255"
    // and comes back below as QColor(255, 0, 0).
    SetSetting("Settings\\SyntaxColor", "Col2", QString::number(0x0000FF)); // keyword red
    SetSetting("Settings\\SyntaxColor", "Col1", QString::number(0x00FF00)); // comment green
    Start();
    mainwindow::FOptions dialog(*window);
    const QTextDocument& preview = *dialog.Preview().document();
    ASSERT_GE(preview.blockCount(), 8);
    EXPECT_EQ(preview.begin().text(), QStringLiteral("Private Sub Foo(Text As String)"));
    const auto colourAt = [&](int block, int position) {
        const QTextBlock line = preview.findBlockByNumber(block);
        for (auto it = line.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() - line.position() <= position
                && position < fragment.position() - line.position() + fragment.length())
                return fragment.charFormat().foreground().color();
        }
        // An invalid colour is unequal to every colour expected below, black included, so a
        // position past the text fails the check.
        return QColor();
    };
    EXPECT_EQ(colourAt(0, 0), QColor(255, 0, 0)); // "Private Sub"
    EXPECT_EQ(colourAt(1, 3), QColor(0, 255, 0)); // "' Comment line"
    EXPECT_EQ(colourAt(2, 1), QColor(255, 0, 0)); // "If"
    EXPECT_EQ(colourAt(2, 3), QColor(0, 0, 0)); // normal text

    // The sample shows whole, from its first line, and the dialog opens
    // with its real size inside the screen.
    dialog.show();
    // The page must be showing and its events processed before the scroll bar is read, as its
    // range comes from the layout. A maximum of 0 then means the whole sample fits.
    Child<mainwindow::ctlOptionsSelector>(dialog, "ctlOptionsSelector")->Choose(QStringLiteral("VColors"));
    QApplication::processEvents();
    const QScrollBar& scroll = *dialog.Preview().verticalScrollBar();
    EXPECT_EQ(scroll.value(), 0);
    EXPECT_EQ(scroll.maximum(), 0);
    EXPECT_TRUE(dialog.screen()->availableGeometry().contains(dialog.geometry()))
        << dialog.geometry().width() << "x" << dialog.geometry().height();
    dialog.hide();
}

TEST_F(MainWindowTest, ACategorysHintLeavesTheDialogItsSize)
{
    Start();
    mainwindow::FOptions dialog(*window);
    dialog.show();
    auto* selector = Child<mainwindow::ctlOptionsSelector>(dialog, "ctlOptionsSelector");
    QApplication::processEvents();
    // The size to hold is taken only after the first layout has run; measured straight after
    // show() it might still change.
    const QSize onAPage = dialog.size();
    // One-letter keys choose a category, which shows a hint, and the longer keys further down
    // choose pages, which do not. Events are processed after each choice because a resize by the
    // layout would come only then.
    for (const char* key : { "V", "D", "O", "A" }) {
        selector->Choose(QString::fromLatin1(key));
        QApplication::processEvents();
        EXPECT_TRUE(dialog.HintShown()) << key;
        EXPECT_EQ(dialog.size(), onAPage) << key;
    }
    // Nor does any page: those whose text wraps once let it shrink.
    for (const char* key : { "AImport", "AExport", "AEdit", "VFonts", "VColors", "VStyle", "VToolbars",
             "DMaintenance", "OInterface", "OMru", "OLogging" }) {
        selector->Choose(QString::fromLatin1(key));
        QApplication::processEvents();
        EXPECT_FALSE(dialog.HintShown()) << key;
        EXPECT_EQ(dialog.size(), onAPage) << key;
    }
    dialog.hide();
}

} // namespace vx::test
