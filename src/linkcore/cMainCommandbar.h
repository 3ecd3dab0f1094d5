// The add-in's commands in the environment: the menu "&Vorlex" before the menu
// bar's second-to-last entry and the toolbar "Vorlex Toolbar", both of the
// host's command bars, with their click events bound to the commands. The
// engine owns the one instance (MainCommandbar) from its start to its
// shut-down; DestroyCommandbars remembers where the user left the toolbar,
// under value names that the profile sets apart for each add-in.
#pragma once

#include "HelpTopics.h"
#include "platform/com/Unknown.h"
#include "platform/vbe/ClickSink.h"
#include "platform/vbe/CommandBars.h"

#include <QImage>
#include <QString>
#include <array>

namespace vx::link {

struct Engine;

// The never-shown form that supplies the two button pictures.
namespace fFake {
// The picture of "imgVX" for that key, of "imgAddFrom" for any other, drawn
// over the picture box's background colour so that no part of it is clear.
QImage GetMaskedImage(const QString& imageKey);
} // namespace fFake

class cMainCommandbar {
public:
    explicit cMainCommandbar(Engine& engine);
    ~cMainCommandbar();
    cMainCommandbar(const cMainCommandbar&) = delete;
    cMainCommandbar& operator=(const cMainCommandbar&) = delete;

    // Builds the menu and the toolbar; each step that fails is reported and
    // the next one runs.
    void CreateCommandbars();
    // Binds the click of each of the nine buttons; a failure is reported for
    // that button alone, which then does nothing.
    void ConnectToEvents();
    // Deletes the buttons, the menu and the toolbar and saves the toolbar's
    // placement; ignores every error.
    void DestroyCommandbars();
    // Lets go of the buttons and bars without deleting them or saving anything.
    void ReleaseQuietly();

    com::ComPtr<vbe::ICommandBarControl> cbMenu;
    com::ComPtr<vbe::ICommandBarControl> cbcMenuAddFromVX;
    com::ComPtr<vbe::ICommandBarControl> cbcMenuAddToVX;
    com::ComPtr<vbe::ICommandBarControl> cbcMenuStartVX;
    com::ComPtr<vbe::ICommandBarControl> cbcMenuTutor;
    com::ComPtr<vbe::ICommandBarControl> cbcMenuOnlineDocumentation;
    com::ComPtr<vbe::ICommandBarControl> cbcMenuAbout;

    com::ComPtr<vbe::ICommandBar> cbToolbar;
    com::ComPtr<vbe::ICommandBarControl> cbcToolbarAddFromVX;
    com::ComPtr<vbe::ICommandBarControl> cbcToolbarAddToVX;
    com::ComPtr<vbe::ICommandBarControl> cbcToolbarStartVX;

    vbe::ClickConnection cbeMenuAddFromVX;
    vbe::ClickConnection cbeMenuAddToVX;
    vbe::ClickConnection cbeMenuStartVX;
    vbe::ClickConnection cbeMenuTutor;
    vbe::ClickConnection cbeMenuOnlineDocumentation;
    vbe::ClickConnection cbeMenuAbout;
    vbe::ClickConnection cbeToolbarAddFromVX;
    vbe::ClickConnection cbeToolbarAddToVX;
    vbe::ClickConnection cbeToolbarStartVX;

    // The commands behind the clicks. The menu's three first entries run the
    // toolbar's handler of the same command.
    void cbeToolbarAddFromVX_Click();
    void cbeToolbarAddToVX_Click();
    void cbeToolbarStartVX_Click();
    void cbeMenuTutor_Click();
    void cbeMenuOnlineDocumentation_Click();
    void cbeMenuAbout_Click();

    // The placement values of this add-in: "CBToolbarRI" and so on, with the
    // profile's suffix.
    QString PlacementName(const QString& base) const;

    // The topics the help commands open.
    static QString TutorTopic() { return QString::fromLatin1(content::topic::TutorStart); }
    static QString DocumentationTopic() { return QString::fromLatin1(content::topic::AddIns); }

private:
    std::array<vbe::ClickConnection*, 9> Connections();
    std::array<com::ComPtr<vbe::ICommandBarControl>*, 10> Controls();
    int ReadPlacement(const QString& base, int defaultValue) const;
    void Connect(vbe::ClickConnection& connection, const com::ComPtr<vbe::ICommandBarControl>& control,
        const QString& name, void (cMainCommandbar::*handler)());

    Engine& m_engine;
};

} // namespace vx::link
