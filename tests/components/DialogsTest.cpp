// The dialog wrappers answered by a script: what reaches the dialog, and what the properties
// say afterwards, for single and multiple selections of any length, colours, printers, fonts
// and folders. No real dialog is shown.
#include "ComponentsTest.h"

#include "TestEnvironment.h"
#include "components/CBrowseForFolder.h"
#include "components/CColorDialog.h"
#include "components/CFileOpenSaveDialog.h"
#include "components/CFontDialog.h"
#include "components/CPrintDialog.h"
#include "components/DialogScript.h"
#include "platform/basic/Variant.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

namespace vx::test {
namespace {

using namespace components;

constexpr std::int32_t kImportFlags = OpenFileFlag::Explorer | OpenFileFlag::HideReadOnly
    | OpenFileFlag::PathMustExist | OpenFileFlag::FileMustExist | OpenFileFlag::AllowMultiSelect;

// Every file request that goes through Choosing() is kept in the fixture, so a test can check both
// what the dialog was asked and whether it was asked at all.
class DialogsTest : public ComponentsTest {
protected:
    void TearDown() override
    {
        // Both values are static and shared by all dialogs; left set, they would change the flags,
        // title and position seen by the next test. The base runs last and turns leftover error
        // reports into failures.
        MFileOpenSave::SetCenterDialogFlag(false);
        MColorDialog::SetColorDialogTitle({});
        ComponentsTest::TearDown();
    }

    // A script whose file dialog chooses files and remembers what it was asked.
    DialogScript Choosing(const QStringList& files)
    {
        DialogScript script;
        // The file list is copied, but the fixture is captured by pointer, so the script must not
        // outlive the test. An empty list answers as a cancelled dialog.
        script.file = [this, files](const FileDialogRequest& request) {
            m_fileRequests.push_back(request);
            return FileDialogAnswer { !files.isEmpty(), files };
        };
        return script;
    }

    // In the order shown, so front() is the first dialog of the test.
    std::vector<FileDialogRequest> m_fileRequests;
};

TEST_F(DialogsTest, TheFilterReachesTheDialogAsNulSeparatedTextsAndMatchesAnyCase)
{
    const QString folder = NewFolder();
    ScopedDialogScript script(Choosing({ folder + QStringLiteral("Module.BAS") }));
    CFileOpenSaveDialog dialog;
    dialog.SetFilter(QStringLiteral("Basic Files (*.bas)|*.bas|Class Files (*.cls)|*.cls"));
    dialog.SetFilterIndex(2);
    dialog.SetDialogTitle(QStringLiteral("Import"));
    dialog.SetInitialDir(folder);
    ASSERT_TRUE(dialog.Show(CFileOpenSaveDialog::OpenDialog));

    ASSERT_EQ(m_fileRequests.size(), 1u);
    const FileDialogRequest& request = m_fileRequests.front();
    const QChar nul(0);
    // Each "|" becomes a NUL, and a second NUL after the last pattern ends the list.
    EXPECT_EQ(request.filterBuffer,
        QStringLiteral("Basic Files (*.bas)") + nul + QStringLiteral("*.bas") + nul
            + QStringLiteral("Class Files (*.cls)") + nul + QStringLiteral("*.cls") + nul + nul);
    EXPECT_EQ(request.title, QStringLiteral("Import"));
    EXPECT_EQ(request.initialDir, folder);
    EXPECT_EQ(request.filterIndex, 2);
    EXPECT_FALSE(request.save);

    // The Qt filter's pattern takes every letter case; the description stays as written.
    ASSERT_EQ(request.nameFilters.size(), 2);
    EXPECT_TRUE(request.nameFilters.front().startsWith(QStringLiteral("Basic Files (*.bas) (")));
    // The text reads "Basic Files (*.bas) (pattern)". Section 2 is what follows the second "(",
    // and chopping one character drops the closing ")". A description with another bracket would
    // shift the section.
    const QString pattern = request.nameFilters.front().section(u'(', 2).chopped(1);
    const QRegularExpression matcher(QRegularExpression::wildcardToRegularExpression(pattern));
    for (const char* name : { "a.bas", "B.BAS", "c.Bas" })
        EXPECT_TRUE(matcher.match(QString::fromUtf8(name)).hasMatch()) << name;
    EXPECT_FALSE(matcher.match(QStringLiteral("d.cls")).hasMatch());
    // The pattern has to match the whole name, so a longer extension is refused.
    EXPECT_FALSE(matcher.match(QStringLiteral("e.basx")).hasMatch());
}

TEST_F(DialogsTest, AMultipleSelectionGivesTheFolderAndEachFile)
{
    const QString folder = NewFolder(QStringLiteral("two files"));
    ScopedDialogScript script(
        Choosing({ folder + QStringLiteral("a.bas"), folder + QStringLiteral("b.cls") }));
    CFileOpenSaveDialog dialog;
    dialog.SetFlags(kImportFlags);
    dialog.SetMaxFileSize(32000);
    ASSERT_TRUE(dialog.Show(CFileOpenSaveDialog::OpenDialog));

    // NewFolder() ends its path with a separator, which the selected path of a multiple selection
    // lacks.
    const QString withoutSlash = folder.chopped(1);
    EXPECT_EQ(dialog.FileCount(), 2);
    EXPECT_EQ(dialog.SelectedPath(), withoutSlash);
    EXPECT_EQ(dialog.FileName(), folder + QStringLiteral("a.bas"));
    EXPECT_EQ(dialog.FileTitle(), QStringLiteral("a.bas"));
    EXPECT_EQ(dialog.GetNextFileName(1), folder + QStringLiteral("a.bas"));
    EXPECT_EQ(dialog.GetNextFileName(2), folder + QStringLiteral("b.cls"));
    // File numbers run from 1 to FileCount(). Both 3 and 0 lie outside that range and fall back to
    // the first file instead of failing.
    EXPECT_EQ(dialog.GetNextFileName(3), dialog.FileName());
    EXPECT_EQ(dialog.GetNextFileName(0), dialog.FileName());
}

TEST_F(DialogsTest, OneFileEndsTheSelectedPathWithASeparatorOnlyWithoutMultipleSelection)
{
    const QString folder = NewFolder();
    const QString file = folder + QStringLiteral("one.bas");
    struct Case {
        std::int32_t flags;
        QString selectedPath;
    };
    // The same file is chosen twice. With AllowMultiSelect the path has no final separator even
    // though just one file came back; without that flag the separator stays. Code that joins a
    // name to SelectedPath() has to allow for both.
    for (const Case& c :
        { Case { kImportFlags, folder.chopped(1) }, Case { OpenFileFlag::Explorer, folder } }) {
        ScopedDialogScript script(Choosing({ file }));
        CFileOpenSaveDialog dialog;
        dialog.SetFlags(c.flags);
        ASSERT_TRUE(dialog.Show(CFileOpenSaveDialog::OpenDialog));
        EXPECT_EQ(dialog.FileCount(), 1) << c.flags;
        EXPECT_EQ(dialog.SelectedPath(), c.selectedPath) << c.flags;
        EXPECT_EQ(dialog.FileName(), file);
        EXPECT_EQ(dialog.GetNextFileName(1), file);
    }
}

TEST_F(DialogsTest, SeveralFilesInTheRootFolderHaveNoFolderName)
{
    // The folder is "/" itself, and without its final separator nothing remains. The file names
    // must still begin with exactly one slash.
    ScopedDialogScript script(Choosing({ QStringLiteral("/a.bas"), QStringLiteral("/b.bas") }));
    CFileOpenSaveDialog dialog;
    dialog.SetFlags(kImportFlags);
    ASSERT_TRUE(dialog.Show(CFileOpenSaveDialog::OpenDialog));
    EXPECT_EQ(dialog.SelectedPath(), QString());
    EXPECT_EQ(dialog.FileName(), QStringLiteral("/a.bas"));
    EXPECT_EQ(dialog.GetNextFileName(2), QStringLiteral("/b.bas"));
}

// The old buffer of 1024 characters dropped such a choice as if cancelled.
TEST_F(DialogsTest, ASelectionLongerThanTheOldBufferComesBackWhole)
{
    const QString folder = NewFolder(QStringLiteral("a folder with a rather long name for the imports"));
    QStringList files;
    for (int i = 1; i <= 60; ++i)
        files << folder + QStringLiteral("Module with a long name %1.bas").arg(i, 2, 10, QChar(u'0'));
    // Guards the premise of the test: each name has 30 characters, so the 60 names alone take
    // 1800, well over 1024. Shortening the names or the loop could otherwise leave a test that
    // passes without proving anything.
    ASSERT_GT(folder.size() + files.size() * 30, 1024);
    ScopedDialogScript script(Choosing(files));
    CFileOpenSaveDialog dialog;
    dialog.SetFlags(kImportFlags);
    dialog.SetMaxFileSize(32000);
    ASSERT_TRUE(dialog.Show(CFileOpenSaveDialog::OpenDialog));
    ASSERT_EQ(dialog.FileCount(), 60);
    // The dialog counts from 1 and the list from 0, hence the shift by one.
    for (std::int16_t i = 1; i <= 60; ++i)
        EXPECT_EQ(dialog.GetNextFileName(i), files.at(i - 1));
}

TEST_F(DialogsTest, CancelLeavesThePropertiesAndAnUnknownTypeShowsNothing)
{
    // No files means the script answers as cancelled, so the proposed name must survive and the
    // file count stay 0.
    ScopedDialogScript script(Choosing({}));
    CFileOpenSaveDialog dialog;
    dialog.SetFileName(QStringLiteral("Proposed.vxb"));
    EXPECT_FALSE(dialog.Show(CFileOpenSaveDialog::SaveDialog));
    EXPECT_EQ(dialog.FileName(), QStringLiteral("Proposed.vxb"));
    EXPECT_EQ(dialog.FileCount(), 0);
    EXPECT_EQ(m_fileRequests.size(), 1u);

    // 2 is neither the open nor the save type. Show() answers false as on a cancel, so the
    // unchanged request count is what tells the two apart.
    EXPECT_FALSE(dialog.Show(2));
    EXPECT_EQ(m_fileRequests.size(), 1u) << "nothing was shown";
}

TEST_F(DialogsTest, SavingAppendsTheDefaultExtensionToANameWithoutOne)
{
    const QString folder = NewFolder();
    // The answer carries no extension, so the ".vxb" expected below can come from nowhere but the
    // component. It has to reach the full name and the title alike.
    ScopedDialogScript script(Choosing({ folder + QStringLiteral("Library") }));
    CFileOpenSaveDialog dialog;
    dialog.SetDefaultExt(QStringLiteral("vxb"));
    dialog.SetFlags(OpenFileFlag::Explorer | OpenFileFlag::OverwritePrompt);
    ASSERT_TRUE(dialog.Show(CFileOpenSaveDialog::SaveDialog));
    EXPECT_EQ(dialog.FileName(), folder + QStringLiteral("Library.vxb"));
    EXPECT_EQ(dialog.FileTitle(), QStringLiteral("Library.vxb"));
    EXPECT_TRUE(m_fileRequests.front().save);
    EXPECT_EQ(m_fileRequests.front().defaultExt, QStringLiteral("vxb"));
}

TEST_F(DialogsTest, ANameLongerThanTheBufferFailsAsTheComponent)
{
    ScopedDialogScript script(Choosing({ QStringLiteral("/a.bas") }));
    CFileOpenSaveDialog dialog;
    // No maximum size is set first, so the default buffer applies and 1025 characters exceed it.
    // The failure is raised before a dialog is asked for, which the empty request list at the end
    // confirms.
    dialog.SetFileName(QString(1025, u'x'));
    try {
        dialog.Show(CFileOpenSaveDialog::OpenDialog);
        // FAIL() returns from the test function and throws nothing, so the handler below cannot
        // swallow it.
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.Number(), ObjectError(15019));
        EXPECT_EQ(error.Description(), QStringLiteral("CFileOpenSaveDialog component failure"));
        EXPECT_EQ(error.Source(), QStringLiteral("Vorlex.CFileOpenSaveDialog"));
    }
    EXPECT_TRUE(m_fileRequests.empty());
}

TEST_F(DialogsTest, CentringIsSharedByEveryDialogAndTheHooksCentre)
{
    CFileOpenSaveDialog first;
    CFileOpenSaveDialog second;
    // Set through one object and read through another: the flag belongs to all file dialogs, not
    // to the instance.
    first.SetCenterDialog(true);
    EXPECT_TRUE(second.CenterDialog());

    ScopedDialogScript script(Choosing({ QStringLiteral("/a.bas") }));
    second.SetFlags(OpenFileFlag::Explorer);
    ASSERT_TRUE(second.Show(CFileOpenSaveDialog::OpenDialog));
    // Show() adds the hook bit because centring is on, and it is still in the property afterwards.
    // A caller that compares Flags() with what it set must expect the extra bit.
    EXPECT_EQ(second.Flags(), OpenFileFlag::Explorer | OpenFileFlag::EnableHook)
        << "the property keeps the bit";
    EXPECT_TRUE(m_fileRequests.front().centred);

    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    QWidget window;
    window.resize(301, 200);
    // The hook is called directly with the initialisation message, so the placing can be checked
    // without a real dialog.
    EXPECT_EQ(MFileOpenSave::HookProc(&window, WmInitDialog, 0, 0), 0);
    const QSize size = window.frameGeometry().size();
    // Halves round to the even number. On a desktop 800 wide, a frame of 301 leaves 499, half of
    // that is 249.5, and x becomes 250. The odd width is chosen so that such halves occur; plain
    // integer division would give 249.
    EXPECT_EQ(window.pos(),
        QPoint(static_cast<int>(RoundHalfEven((desktop.width() - size.width()) / 2.0)),
            static_cast<int>(RoundHalfEven((desktop.height() - size.height()) / 2.0))));

    // The colour dialog's hook puts the shared title on; a dialog wider than
    // the screen opens wholly inside its free area, its title bar on it.
    MColorDialog::SetColorDialogTitle(QStringLiteral("Select Keyword Color"));
    // Centring alone would put the left edge at -100, because the window is 200 wider than the
    // desktop. To lie within the free area it must be made narrower as well as moved.
    QWidget huge;
    huge.resize(desktop.width() + 200, 100);
    MColorDialog::HookProc(&huge, WmInitDialog, 0, 0);
    EXPECT_EQ(huge.windowTitle(), QStringLiteral("Select Keyword Color"));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(available.contains(huge.geometry()))
        << huge.x() << "," << huge.y() << " " << huge.width() << "x" << huge.height();
}

TEST_F(DialogsTest, TheColourDialogKeepsItsCustomColoursAndAnswersMinusOneOnCancel)
{
    std::vector<ColourDialogRequest> requests;
    std::optional<ColourDialogAnswer> next;
    DialogScript script;
    // The lambda refers to the locals of the test, and next must hold an answer before each
    // Show(), since reading an empty optional is undefined.
    script.colour = [&](const ColourDialogRequest& request) {
        requests.push_back(request);
        return *next;
    };
    ScopedDialogScript scoped(script);

    CColorDialog dialog;
    dialog.SetCenterDialog(true);
    dialog.SetDialogTitle(QStringLiteral("Select Keyword Color"));
    // Colours are numbers with red in the lowest byte, so 0x0000FF is red, as the request below
    // shows. In the same way red 0x12, green 0x34 and blue 0x56 come back as 0x563412.
    dialog.SetInitialColor(0x0000FF);
    dialog.SetFlags(ChooseColourFlag::PreventFullOpen);
    std::array<QColor, 16> custom;
    custom.fill(Qt::white);
    custom.at(3) = QColor(1, 2, 3);
    next = ColourDialogAnswer { true, QColor(0x12, 0x34, 0x56), custom };
    ASSERT_TRUE(dialog.Show());
    EXPECT_EQ(dialog.SelectedColor(), 0x563412);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.at(0).initial, QColor(255, 0, 0));
    EXPECT_EQ(requests.at(0).title, QStringLiteral("Select Keyword Color"));
    EXPECT_EQ(requests.at(0).customColours.at(3), QColor(Qt::white)) << "white at first";

    // A default answer is not accepted. The selected colour then becomes -1 instead of keeping the
    // one from the first round.
    next = ColourDialogAnswer {};
    EXPECT_FALSE(dialog.Show());
    EXPECT_EQ(dialog.SelectedColor(), -1);
    // The component adds two bits to the one set above. The second request carries the same set,
    // so repeated calls do not change what is asked.
    EXPECT_EQ(requests.at(1).flags, requests.at(0).flags);
    EXPECT_EQ(requests.at(1).flags,
        ChooseColourFlag::PreventFullOpen | ChooseColourFlag::RgbInit | ChooseColourFlag::EnableHook);
    // The custom colours of the accepted answer are offered again the next time, even by the same
    // dialog object that began with white ones.
    EXPECT_EQ(requests.at(1).customColours.at(3), QColor(1, 2, 3)) << "the user's custom colour stays";
}

TEST_F(DialogsTest, ThePrintDialogHandsBackTheRangeThePrinterAndItsSettings)
{
    // Declared before the dialog, which refers to it and returns its address from HDC(), so it is
    // destroyed after it.
    QPrinter programPrinter;
    std::vector<PrintDialogRequest> requests;
    DialogScript script;
    script.printers = PrinterList { { QStringLiteral("Office"), QStringLiteral("Laser on the second floor") },
        QStringLiteral("Office") };
    script.print = [&](const PrintDialogRequest& request) {
        requests.push_back(request);
        PrintDialogAnswer answer;
        answer.accepted = true;
        answer.printerName = QStringLiteral("Laser on the second floor");
        answer.copies = 3;
        answer.fromPage = 2;
        answer.toPage = 4;
        answer.range = QPrinter::PageRange;
        answer.orientation = QPageLayout::Landscape;
        return answer;
    };
    ScopedDialogScript scoped(script);

    CPrintDialog dialog(programPrinter);
    EXPECT_EQ(dialog.HDC(), &programPrinter);
    // The range goes out as a flag bit, Selection, and comes back from the answer as PageRange;
    // the property afterwards shows the user's choice, not the preset.
    dialog.SetPrintRange(CPrintDialog::SelectionRange);
    ASSERT_TRUE(dialog.Show());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests.front().flags & PrintFlag::Selection);
    EXPECT_EQ(requests.front().maxPage, 65535);
    EXPECT_EQ(requests.front().printers.size(), 2);
    EXPECT_EQ(dialog.PrintRange(), CPrintDialog::PageRange);
    EXPECT_EQ(dialog.Copies(), 3);
    EXPECT_EQ(dialog.FromPage(), 2);
    EXPECT_EQ(dialog.ToPage(), 4);
    // After an accepted dialog HDC() is a different printer object, yet the copies and the
    // orientation are also written to the program's own printer, as the checks below show.
    EXPECT_NE(dialog.HDC(), &programPrinter);
    // The name is filled with NULs to 32 characters: 25 of text and 7 of filling. Comparing it
    // with a plain name fails, which is why the default printer below is checked with startsWith.
    EXPECT_EQ(dialog.DeviceName(), QStringLiteral("Laser on the second floor") + QString(7, QChar(0)));
    EXPECT_EQ(programPrinter.copyCount(), 3);
    EXPECT_EQ(programPrinter.pageLayout().orientation(), QPageLayout::Landscape);

    // Asking for the default printer shows nothing.
    CPrintDialog defaults(programPrinter);
    defaults.SetFlags(PrintFlag::ReturnDefault | PrintFlag::ReturnDC);
    ASSERT_TRUE(defaults.Show());
    // The count is still 1 from the first dialog: the default printer was taken from the list
    // without a call to the print answer.
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_TRUE(defaults.DeviceName().startsWith(QStringLiteral("Office")));
    EXPECT_EQ(defaults.DeviceName().size(), 32);
}

TEST_F(DialogsTest, WithoutADefaultPrinterTheDefaultRequestFails)
{
    DialogScript script;
    // Puts in a list that is present but empty, with no printer and no default name.
    script.printers.emplace();
    ScopedDialogScript scoped(script);
    QPrinter programPrinter;
    CPrintDialog dialog(programPrinter);
    dialog.SetFlags(PrintFlag::ReturnDefault | PrintFlag::ReturnDC);
    // A missing default printer is answered with false and not with an error, and HDC() keeps
    // pointing at the program's printer.
    EXPECT_FALSE(dialog.Show());
    EXPECT_EQ(dialog.HDC(), &programPrinter);
    EXPECT_EQ(dialog.DeviceName(), QString());
}

TEST_F(DialogsTest, TheFontDialogFillsTheFontObjectAndKeepsItsName)
{
    std::vector<FontDialogRequest> requests;
    DialogScript script;
    script.font = [&](const FontDialogRequest& request) {
        requests.push_back(request);
        QFont chosen(QStringLiteral("Courier New"));
        chosen.setPointSizeF(10.5);
        chosen.setBold(true);
        chosen.setItalic(true);
        return FontDialogAnswer { true, chosen };
    };
    ScopedDialogScript scoped(script);

    CFontDialog dialog;
    dialog.SetColor(0xFF);
    ASSERT_TRUE(dialog.Show());
    ASSERT_TRUE(dialog.Font());
    // No font was given to the dialog, so this is the font it proposes by itself.
    EXPECT_EQ(requests.front().font.family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(dialog.Flags(), 0x1C7) << "screen and printer fonts, effects, from the font record";
    EXPECT_EQ(dialog.Device(), nullptr);
    const StdFont& font = *dialog.Font();
    EXPECT_EQ(font.Name, QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(font.Size, 10.5);
    EXPECT_TRUE(font.Bold);
    EXPECT_TRUE(font.Italic);
    // The answer sets bold and no weight; the font object must carry both, with 700 as the weight
    // of bold.
    EXPECT_EQ(font.Weight, 700);

    // A minimum alone is enough to make the next Show() set the size limit bit; no maximum is
    // given.
    dialog.SetMin(8);
    dialog.Show();
    EXPECT_TRUE(dialog.Flags() & ChooseFontFlag::LimitSize);
}

TEST_F(DialogsTest, TheFolderBrowserAnswersTheChosenFolderAndRefusesOneWithoutAPath)
{
    // Filled before each Browse(), because the script reads it without checking that it holds an
    // answer.
    std::optional<FolderDialogAnswer> next;
    std::vector<FolderDialogRequest> requests;
    DialogScript script;
    script.folder = [&](const FolderDialogRequest& request) {
        requests.push_back(request);
        return *next;
    };
    ScopedDialogScript scoped(script);
    const QString folder = NewFolder();

    CBrowseForFolder browser;
    EXPECT_EQ(browser.Flags(), 69);
    // Init() replaces the flags as a whole: 69 before, 68 in the request.
    browser.Init(folder, QStringLiteral("Select the destination folder"), 68);
    next = FolderDialogAnswer { true, folder + QStringLiteral("chosen") };
    ASSERT_TRUE(browser.Browse());
    EXPECT_EQ(browser.SelectedPath(), folder + QStringLiteral("chosen"));
    EXPECT_EQ(requests.front().initialPath, folder);
    EXPECT_EQ(requests.front().title, QStringLiteral("Select the destination folder"));
    EXPECT_EQ(requests.front().flags, 68);

    // A cancelled browser answers false without raising an error. That keeps it apart from the
    // next case, where a folder was accepted but has no path.
    next = FolderDialogAnswer {};
    EXPECT_FALSE(browser.Browse());

    next = FolderDialogAnswer { true, QString() };
    try {
        browser.Browse();
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.Number(), ObjectError(17041));
        EXPECT_EQ(error.Description(), QStringLiteral("Could not get the path of the selected folder"));
        EXPECT_EQ(error.Source(), QStringLiteral("Vorlex.CBrowseForFolder"));
    }
}

TEST_F(DialogsTest, ADialogTheScriptDoesNotAnswerFailsInsteadOfAppearing)
{
    // This script answers file dialogs and nothing else. The colour dialog therefore finds no
    // answer and must raise an error, since a real dialog would wait for a user and hang the run.
    ScopedDialogScript script(Choosing({ QStringLiteral("/a.bas") }));
    CColorDialog dialog;
    try {
        dialog.Show();
        FAIL() << "a real dialog would have been shown";
    } catch (const Error& error) {
        EXPECT_EQ(error.Number(), ObjectError(17019));
        EXPECT_EQ(error.Description(), QStringLiteral("CColorDialog component failure"));
    }
}

} // namespace
} // namespace vx::test
