// The installed IDE add-in in the real host: found through VBAddin.ini and
// the registry, connected in each mode, its menu, toolbar and tutor as a new
// user meets them, and its failures kept inside it. The VBA add-in is loaded
// into the same process beside it, as both add-ins' class names are the same.
#include "AddinHost.h"
#include "TestEnvironment.h"
#include "linkcore/ListObjects.h"
#include "platform/basic/Error.h"
#include "platform/com/Creation.h"
#include "platform/com/Dispatch.h"

#include <QApplication>
#include <QMenu>
#include <QToolBar>

namespace vx::test {
namespace {

// The same name is the add-in's key in VBAddin.ini and the one the host's list of add-ins is
// searched by.
const QString kProgId = QStringLiteral("VxVbLink.Connect");
const QStringList kMenuEntries { "&Get from Vorlex...", "&Store to Vorlex...", "-",
    "&Run the Vorlex Explorer", "-", "Vorlex Tutor", "Online &Documentation", "-", "&About Vorlex" };
// Of all the menu entries only these two are visible buttons on the toolbar, so the list's size is
// also the number of pictures to expect.
const QStringList kShownButtons { "&Get from Vorlex...", "&Run the Vorlex Explorer" };

using VxVbLinkTest = AddinHostTest;

// The add-in's help windows are its own library's: the test finds them as a user does.
QStringList HelpWindowTitles()
{
    QStringList titles;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == u"HelpWindow" && window->isVisible())
            titles << window->windowTitle();
    return titles;
}

TEST_F(VxVbLinkTest, TheToolbarsFacesShowTheBarAroundTheirPicturesUnderADarkPalette)
{
    // The faces are drawn over the button face; a dark one must not stand
    // as a box around each picture on the bar.
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    // Button and window get different dark colours, so a pixel of the button colour can only come
    // from a painted face. The palette is changed before the host starts, so that the faces are
    // made under it.
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    QApplication::setPalette(dark);
    ResetSettings(false);
    Start();
    StartWithAddIns();
    QToolBar* toolBar = m_window->ToolBarOf(QStringLiteral("Vorlex Toolbar"));
    ASSERT_NE(toolBar, nullptr);
    int faces = 0;
    for (QAction* action : toolBar->actions()) {
        // Hidden actions and those without a picture, such as separators, have no face to look at.
        if (!action->isVisible() || action->icon().isNull())
            continue;
        ++faces;
        // A size of 16 by 16 at a ratio of 2 gives up to 32 by 32 device pixels, and the loops
        // below run over these.
        const QImage face = action->icon().pixmap(QSize(16, 16), 2.0).toImage();
        int clear = 0;
        int buttonFace = 0;
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x) {
                const QRgb pixel = face.pixel(x, y);
                clear += qAlpha(pixel) == 0 ? 1 : 0;
                // The mask drops the alpha byte, so an opaque 0xFF353535 compares equal to the
                // button colour and is counted; a see-through pixel is not.
                buttonFace += qAlpha(pixel) == 255 && (pixel & 0xFFFFFF) == 0x353535 ? 1 : 0;
            }
        EXPECT_GT(clear, 0) << action->toolTip().toStdString();
        EXPECT_EQ(buttonFace, 0) << action->toolTip().toStdString();
    }
    // Without this count the test would pass even if the loop had found no picture at all.
    EXPECT_EQ(faces, kShownButtons.size());
    Close();
    QApplication::setPalette(before);
}

// Three hosts run one after the other on the same settings: a first start, a second one that must
// remember the hidden toolbar and not show the tutor again, and the VBA editor.
TEST_F(VxVbLinkTest, AFreshInstallShowsMenuToolbarAndTutorOnceAndEachHostRemembersItsToolbar)
{
    ResetSettings(true);
    ASSERT_TRUE(HelpWindowTitles().isEmpty());

    Start();
    StartWithAddIns();
    EXPECT_EQ(MenuTexts(), (QStringList { "&File", "&Vorlex", "&Project", "&Add-Ins" }));
    EXPECT_EQ(EntriesOf(QStringLiteral("&Vorlex")), kMenuEntries);
    EXPECT_EQ(VisibleButtons(QStringLiteral("Vorlex Toolbar")), kShownButtons);
    EXPECT_EQ(HelpWindowTitles(), QStringList { QStringLiteral("Vorlex Tutor") });

    // The user hides the toolbar and ends the host.
    QToolBar* toolBar = m_window->ToolBarOf(QStringLiteral("Vorlex Toolbar"));
    ASSERT_NE(toolBar, nullptr);
    // The toolbar's own toggle action hides it, as the user's choice in a menu would. Hiding the
    // widget directly would not go through that action.
    toolBar->toggleViewAction()->trigger();
    Close();
    EXPECT_EQ(Setting(QStringLiteral("CBToolbarVisible")), QStringLiteral("False"));
    // The add-in closed its help windows as it went.
    EXPECT_TRUE(HelpWindowTitles().isEmpty());

    Start();
    StartWithAddIns();
    toolBar = m_window->ToolBarOf(QStringLiteral("Vorlex Toolbar"));
    ASSERT_NE(toolBar, nullptr);
    // The toolbar is still created on the second start and only kept hidden, so the user can bring
    // it back.
    EXPECT_TRUE(toolBar->isHidden());
    EXPECT_EQ(EntriesOf(QStringLiteral("&Vorlex")), kMenuEntries);
    EXPECT_TRUE(HelpWindowTitles().isEmpty());
    Close();

    // The VBA editor finds its add-in through the key its registration wrote.
    Start(vbe::HostKind::Vba);
    StartWithAddIns();
    EXPECT_EQ(EntriesOf(QStringLiteral("&Vorlex")), kMenuEntries);
    toolBar = m_window->ToolBarOf(QStringLiteral("Vorlex Toolbar"));
    ASSERT_NE(toolBar, nullptr);
    // The VB host's choice to hide the toolbar must not carry over, so each kind of host has its
    // own state.
    EXPECT_FALSE(toolBar->isHidden());
    EXPECT_TRUE(HelpWindowTitles().isEmpty());
    Close();
    // Boxes and log are checked once at the end, so that trouble in any of the three sessions
    // shows up here.
    EXPECT_TRUE(m_boxes.Boxes().isEmpty()) << m_boxes.Describe().toStdString();
    EXPECT_TRUE(LogOf(QStringLiteral("VxVbLink")).isEmpty())
        << LogOf(QStringLiteral("VxVbLink")).toStdString();
}

TEST_F(VxVbLinkTest, TheMenuComesWhenTheConnectionModeSaysTheEngineStarts)
{
    // The value 0 lets the host find the add-in without connecting it at startup, so the test can
    // connect it in the modes it chooses.
    WriteIni("VxVbLink.Connect=0\r\n");
    Start();
    StartWithAddIns();
    host::AddIn* addIn = m_host->AddIns().Find(kProgId);
    ASSERT_NE(addIn, nullptr);
    EXPECT_FALSE(addIn->IsConnected());
    EXPECT_EQ(Menu(QStringLiteral("&Vorlex")), nullptr);

    struct Case {
        vbe::ConnectMode mode;
        bool menu;
    };
    // All three modes connect, but with CommandLine neither menu nor toolbar appears. The same
    // add-in object goes through every round, so each disconnect must leave it fit to be connected
    // again.
    for (const Case& c : { Case { vbe::ConnectMode::CommandLine, false },
             Case { vbe::ConnectMode::AfterStartup, true }, Case { vbe::ConnectMode::External, true } }) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        ASSERT_TRUE(m_host->AddIns().Connect(*addIn, c.mode));
        // The window is brought up to date at once, so that the checks see the state after
        // connecting and not an earlier one.
        m_window->RefreshNow();
        EXPECT_EQ(Menu(QStringLiteral("&Vorlex")) != nullptr, c.menu);
        EXPECT_EQ(m_window->ToolBarOf(QStringLiteral("Vorlex Toolbar")) != nullptr, c.menu);
        // Disconnecting takes out what came in, and nothing else shows.
        m_host->AddIns().Disconnect(*addIn, vbe::DisconnectMode::UserClosed);
        m_window->RefreshNow();
        EXPECT_EQ(Menu(QStringLiteral("&Vorlex")), nullptr);
        EXPECT_EQ(m_window->ToolBarOf(QStringLiteral("Vorlex Toolbar")), nullptr);
    }
    EXPECT_TRUE(m_boxes.Boxes().isEmpty()) << m_boxes.Describe().toStdString();
}

TEST_F(VxVbLinkTest, AnErrorInsideTheAddinIsLoggedAndShownAndTheHostGoesOn)
{
    // The folder is new and empty, so starting the explorer from it must fail.
    const QString nowhere = NewFolder(QStringLiteral("nowhere"));
    SetSetting(QStringLiteral("AppPath"), nowhere);
    Start();
    StartWithAddIns();

    // The second click shows that the command still works after its first failure. The entry is
    // looked up anew each time, and the number of boxes must equal the number of clicks, so no
    // click brings up more than one.
    for (int click = 1; click <= 2; ++click) {
        QAction* run = MenuEntry(QStringLiteral("&Vorlex"), QStringLiteral("&Run the Vorlex Explorer"));
        ASSERT_NE(run, nullptr);
        run->trigger();
        ASSERT_EQ(m_boxes.Boxes().size(), click) << m_boxes.Describe().toStdString();
    }
    const ShownBox& box = m_boxes.Boxes()[0];
    EXPECT_EQ(box.title, QStringLiteral("An error has occurred in the Vorlex 2000 Add-in for VB"));
    EXPECT_TRUE(box.text.contains(QStringLiteral("Error: Vorlex.exe not found at ") + nowhere))
        << box.text.toStdString();
    const QString log = LogOf(QStringLiteral("VxVbLink"));
    // Two failures in one session give one session heading and two error entries.
    EXPECT_EQ(log.count(QStringLiteral("New session")), 1) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("Error: Vorlex.exe not found at ") + nowhere), 2) << log.toStdString();
    // The host heard of nothing, and its own commands still answer.
    EXPECT_TRUE(m_hostErrors.isEmpty());
    EXPECT_NE(Menu(QStringLiteral("&File")), nullptr);
    EXPECT_EQ(EntriesOf(QStringLiteral("&Vorlex")), kMenuEntries);
}

TEST_F(VxVbLinkTest, TheListClassesAreCreatableByProgIdAndLateBound)
{
    // The class is reached by name only, through IDispatch, as a script would reach it, so names
    // and argument order are part of what is checked.
    com::LateBound sorted(com::CreateObject<com::IDispatch>(QStringLiteral("VxVbLink.CSortedItems")));
    sorted.Put(QStringLiteral("SortKeyType"), Variant(static_cast<int>(link::eSortKeyType_Numeric)));
    // The keys go in as 3, 1, 2. After sorting by number, position 1 holds "a" and position 3
    // holds key 3. Positions count from 1, and position 4, past the end, gives an empty value
    // instead of an error.
    for (const auto& [key, data] : { std::pair { 3, u"c" }, std::pair { 1, u"a" }, std::pair { 2, u"b" } })
        sorted.Call(QStringLiteral("AddItem"), { Variant(key), Variant(QString::fromUtf16(data)) });
    sorted.Call(QStringLiteral("Sort"));
    EXPECT_EQ(sorted.Get(QStringLiteral("Count")).ToLong(), 3);
    EXPECT_EQ(sorted.Get(QStringLiteral("ItemData"), { Variant(1) }).ToString(), QStringLiteral("a"));
    EXPECT_EQ(sorted.Get(QStringLiteral("ItemSortKey"), { Variant(3) }).ToDouble(), 3.0);
    EXPECT_TRUE(sorted.Get(QStringLiteral("ItemData"), { Variant(4) }).IsEmpty());
    // The failure line is reached only if the invalid type is accepted without an error. A refusal
    // must carry its own error number and leave the three items in place.
    try {
        sorted.Put(QStringLiteral("SortKeyType"), Variant(7));
        ADD_FAILURE() << "an invalid sort key type was taken";
    } catch (const Error& error) {
        EXPECT_EQ(static_cast<std::uint32_t>(error.Number()), link::eErrSortedItems_InvalidSortKeyType);
    }
    EXPECT_EQ(sorted.Get(QStringLiteral("Count")).ToLong(), 3);

    com::LateBound bag(com::CreateObject<com::IDispatch>(QStringLiteral("VxVbLink.CStringBag")));
    bag.Call(
        QStringLiteral("WriteItem"), { Variant(QStringLiteral("Dep")), Variant(QStringLiteral("ctlA")) });
    bag.Call(QStringLiteral("WriteItem"), { Variant(QStringLiteral("Other")), Variant(QStringLiteral("x")) });
    bag.Call(
        QStringLiteral("WriteItem"), { Variant(QStringLiteral("Dep")), Variant(QStringLiteral("ctlB")) });
    // Names are kept in capitals and each pair ends with a tab. Writing Dep a second time drops
    // the old pair and adds the new one at the end, which is why OTHER now comes first. Reading
    // ignores case, so "dep" finds it.
    EXPECT_EQ(bag.Get(QStringLiteral("Contents")).ToString(), QStringLiteral("OTHER=x\tDEP=ctlB\t"));
    EXPECT_EQ(bag.Call(QStringLiteral("ReadItem"), { Variant(QStringLiteral("dep")) }).ToString(),
        QStringLiteral("ctlB"));
}

} // namespace
} // namespace vx::test
