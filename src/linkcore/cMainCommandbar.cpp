#include "linkcore/cMainCommandbar.h"

#include "linkcore/Engine.h"
#include "linkcore/Explorer.h"
#include "pictures/Pictures.h"
#include "platform/com/Result.h"
#include "services/help/ui/CHtmlHelp.h"
#include "services/ui/FAbout.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

namespace vx::link {

using com::Check;
using com::ComPtr;
using vbe::ICommandBarControl;
using vbe::ICommandBarControls;

namespace fFake {

QImage GetMaskedImage(const QString& imageKey)
{
    constexpr int kSize = 16;
    const std::string_view name
        = imageKey == u"imgVX" ? pictures::addin::StartExplorer : pictures::addin::AddFrom;
    QSvgRenderer renderer(pictures::ResourcePath(name));
    // Drawn at twice the size, so that the picture stays sharp at 200%.
    QImage image(kSize * 2, kSize * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2.0);
    image.fill(QGuiApplication::palette().color(QPalette::Button));
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, kSize, kSize));
    return image;
}

} // namespace fFake

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kCreate = QStringLiteral("cMainCommandbar.CreateCommandbars");

template <class T> T* Need(const ComPtr<T>& object, const QString& name)
{
    if (!object)
        throw Error(ErrorNumber::ObjectVariableNotSet,
            QStringLiteral("Object variable or With block variable not set"), name);
    return object.Get();
}

template <class T> T* Need(const std::unique_ptr<T>& object, const QString& name)
{
    if (!object)
        throw Error(ErrorNumber::ObjectVariableNotSet,
            QStringLiteral("Object variable or With block variable not set"), name);
    return object.get();
}

ComPtr<ICommandBarControls> ControlsOf(const ComPtr<ICommandBarControl>& popup)
{
    const auto menu = Need(popup, QStringLiteral("cbMenu"));
    ComPtr<vbe::ICommandBarPopup> asPopup
        = ComPtr<ICommandBarControl>(menu).Query<vbe::ICommandBarPopup>(QStringLiteral("cbMenu"));
    ComPtr<ICommandBarControls> controls;
    Check(asPopup->GetControls(controls.ReceiveTyped()), QStringLiteral("Controls"));
    return controls;
}

ComPtr<ICommandBarControl> AddButton(ICommandBarControls& controls)
{
    ComPtr<ICommandBarControl> button;
    Check(controls.Add(vbe::ControlType::Button, 1, 0, true, button.ReceiveTyped()), QStringLiteral("Add"));
    return button;
}

template <class Step> void Ignoring(Step&& step) noexcept
{
    try {
        step();
    } catch (...) {
    }
}

void Delete(ComPtr<ICommandBarControl>& control) noexcept
{
    if (control)
        Ignoring([&] { control->Delete(); });
    control.Reset();
}

} // namespace

cMainCommandbar::cMainCommandbar(Engine& engine)
    : m_engine(engine)
{
}

cMainCommandbar::~cMainCommandbar() = default;

std::array<vbe::ClickConnection*, 9> cMainCommandbar::Connections()
{
    return { &cbeMenuAddFromVX, &cbeMenuAddToVX, &cbeMenuStartVX, &cbeMenuTutor, &cbeMenuOnlineDocumentation,
        &cbeMenuAbout, &cbeToolbarAddFromVX, &cbeToolbarAddToVX, &cbeToolbarStartVX };
}

// The menu's buttons before the menu itself, then the toolbar's.
std::array<ComPtr<ICommandBarControl>*, 10> cMainCommandbar::Controls()
{
    return { &cbcMenuAddFromVX, &cbcMenuAddToVX, &cbcMenuStartVX, &cbcMenuTutor, &cbcMenuOnlineDocumentation,
        &cbcMenuAbout, &cbMenu, &cbcToolbarAddFromVX, &cbcToolbarAddToVX, &cbcToolbarStartVX };
}

QString cMainCommandbar::PlacementName(const QString& base) const
{
    return base + m_engine.Profile.ToolbarSuffix;
}

int cMainCommandbar::ReadPlacement(const QString& base, int defaultValue) const
{
    return static_cast<int>(
        m_engine.App->AppSettings.GetSetting(kSettings, PlacementName(base), Variant(defaultValue)).ToLong());
}

void cMainCommandbar::CreateCommandbars()
{
    ComPtr<vbe::ICommandBars> bars;
    ComPtr<vbe::ICommandBar> menuBar;
    // Looking for the menu bar ignores its errors: the first bar serves then.
    Ignoring([&] {
        Check(Need(m_engine.VBInstance, QStringLiteral("VBInstance"))->GetCommandBars(bars.ReceiveTyped()),
            QStringLiteral("CommandBars"));
    });
    Ignoring([&] {
        if (bars && com::Failed(bars->GetItemByName(QStringLiteral("Menu Bar"), menuBar.ReceiveTyped())))
            menuBar.Reset();
        if (bars && !menuBar)
            Check(bars->GetItem(1, menuBar.ReceiveTyped()), QStringLiteral("CommandBars"));
    });

    m_engine.Guarded(kCreate, [&] {
        ComPtr<ICommandBarControls> controls;
        Check(Need(menuBar, QStringLiteral("Menu Bar"))->GetControls(controls.ReceiveTyped()),
            QStringLiteral("Controls"));
        std::int32_t count = 0;
        Check(controls->GetCount(&count), QStringLiteral("Count"));
        // Before the second-to-last entry: the window menu's place in the IDE.
        Check(controls->Add(vbe::ControlType::Popup, 1, count - 1, true, cbMenu.ReceiveTyped()),
            QStringLiteral("Add"));
        Check(cbMenu->PutCaption(QStringLiteral("&Vorlex")), QStringLiteral("Caption"));
    });

    m_engine.Guarded(kCreate, [&] {
        const ComPtr<ICommandBarControls> items = ControlsOf(cbMenu);
        struct Entry {
            ComPtr<ICommandBarControl>* control;
            QString caption;
            bool beginGroup;
        };
        const Entry entries[] = {
            { &cbcMenuAddFromVX, QStringLiteral("&Get from Vorlex..."), false },
            { &cbcMenuAddToVX, QStringLiteral("&Store to Vorlex..."), false },
            { &cbcMenuStartVX, QStringLiteral("&Run the Vorlex Explorer"), true },
            { &cbcMenuTutor, QStringLiteral("Vorlex Tutor"), true },
            { &cbcMenuOnlineDocumentation, QStringLiteral("Online &Documentation"), false },
            { &cbcMenuAbout, QStringLiteral("&About Vorlex"), true },
        };
        for (const Entry& entry : entries) {
            *entry.control = AddButton(*items.Get());
            Check((*entry.control)->PutCaption(entry.caption), QStringLiteral("Caption"));
            if (entry.beginGroup)
                Check((*entry.control)->PutBeginGroup(true), QStringLiteral("BeginGroup"));
        }
        Check(cbcMenuOnlineDocumentation->PutFaceId(vbe::kFaceIdDocumentation), QStringLiteral("FaceId"));
    });

    m_engine.Guarded(kCreate, [&] {
        Check(Need(bars, QStringLiteral("CommandBars"))
                  ->Add(QStringLiteral("Vorlex Toolbar"), vbe::BarPosition::Top, true,
                      cbToolbar.ReceiveTyped()),
            QStringLiteral("Add"));
        Check(cbToolbar->PutProtection(vbe::BarProtection::NoCustomize), QStringLiteral("Protection"));
        Check(cbToolbar->PutRowIndex(ReadPlacement(QStringLiteral("CBToolbarRI"), 4)),
            QStringLiteral("RowIndex"));
        Check(cbToolbar->PutVisible(false), QStringLiteral("Visible"));
    });

    m_engine.Guarded(kCreate, [&] {
        ComPtr<ICommandBarControls> buttons;
        Check(Need(cbToolbar, QStringLiteral("cbToolbar"))->GetControls(buttons.ReceiveTyped()),
            QStringLiteral("Controls"));
        cbcToolbarAddFromVX = AddButton(*buttons.Get());
        Check(cbcToolbarAddFromVX->PutTooltipText(QStringLiteral("&Get from Vorlex...")),
            QStringLiteral("TooltipText"));
        Check(cbcToolbarAddFromVX->PutStyle(vbe::ButtonStyle::Icon), QStringLiteral("Style"));
        cbcToolbarAddToVX = AddButton(*buttons.Get());
        Check(cbcToolbarAddToVX->PutTooltipText(QStringLiteral("&Store to Vorlex...")),
            QStringLiteral("TooltipText"));
        Check(cbcToolbarAddToVX->PutStyle(vbe::ButtonStyle::Icon), QStringLiteral("Style"));
        // Created hidden, and never shown: "Store to" is the menu's alone.
        Check(cbcToolbarAddToVX->PutVisible(false), QStringLiteral("Visible"));
        cbcToolbarStartVX = AddButton(*buttons.Get());
        Check(cbcToolbarStartVX->PutTooltipText(QStringLiteral("&Run the Vorlex Explorer")),
            QStringLiteral("TooltipText"));
        Check(cbcToolbarStartVX->PutCaption(QStringLiteral("Vorlex")), QStringLiteral("Caption"));
        Check(cbcToolbarStartVX->PutStyle(vbe::ButtonStyle::IconAndCaption), QStringLiteral("Style"));
    });

    m_engine.Guarded(kCreate, [&] {
        const auto toolbar = Need(cbToolbar, QStringLiteral("cbToolbar"));
        if (const int top = ReadPlacement(QStringLiteral("CBToolbarTop"), -1); top != -1)
            Check(toolbar->PutTop(top), QStringLiteral("Top"));
        if (const int left = ReadPlacement(QStringLiteral("CBToolbarLeft"), -1); left != -1)
            Check(toolbar->PutLeft(left), QStringLiteral("Left"));
        if (const int position = ReadPlacement(QStringLiteral("CBToolbarPos"), -1); position != -1)
            Check(toolbar->PutPosition(static_cast<vbe::BarPosition>(position)), QStringLiteral("Position"));
    });

    // The pictures go straight onto the buttons: the user's clipboard stays untouched.
    m_engine.Guarded(kCreate, [&] {
        const QImage addFrom = fFake::GetMaskedImage(QStringLiteral("imgAddFrom"));
        Check(Need(cbcMenuAddFromVX, QStringLiteral("cbcMenuAddFromVX"))->PutPicture(addFrom),
            QStringLiteral("Picture"));
        Check(Need(cbcToolbarAddFromVX, QStringLiteral("cbcToolbarAddFromVX"))->PutPicture(addFrom),
            QStringLiteral("Picture"));
    });
    m_engine.Guarded(kCreate, [&] {
        const QImage explorer = fFake::GetMaskedImage(QStringLiteral("imgVX"));
        Check(Need(cbcMenuStartVX, QStringLiteral("cbcMenuStartVX"))->PutPicture(explorer),
            QStringLiteral("Picture"));
        Check(Need(cbcToolbarStartVX, QStringLiteral("cbcToolbarStartVX"))->PutPicture(explorer),
            QStringLiteral("Picture"));
    });

    m_engine.Guarded(kCreate, [&] {
        const bool visible = m_engine.App->AppSettings
                                 .GetSetting(kSettings, PlacementName(QStringLiteral("CBToolbarVisible")),
                                     Variant(QStringLiteral("True")))
                                 .ToBool();
        Check(Need(cbToolbar, QStringLiteral("cbToolbar"))->PutVisible(visible), QStringLiteral("Visible"));
    });
}

void cMainCommandbar::Connect(vbe::ClickConnection& connection, const ComPtr<ICommandBarControl>& control,
    const QString& name, void (cMainCommandbar::*handler)())
{
    m_engine.Guarded(QStringLiteral("cMainCommandbar.ConnectToEvents"), [&] {
        ComPtr<vbe::IEvents> events;
        Check(Need(m_engine.VBInstance, QStringLiteral("VBInstance"))->GetEvents(events.ReceiveTyped()),
            QStringLiteral("Events"));
        ComPtr<vbe::ICommandBarEvents> clicks;
        Check(events->GetCommandBarEvents(Need(control, name), clicks.ReceiveTyped()),
            QStringLiteral("CommandBarEvents"));
        // The handler guards itself: no error of the add-in goes back to the host.
        connection = vbe::ClickConnection(
            clicks, [this, handler](ICommandBarControl*, bool&, bool&) { (this->*handler)(); });
    });
}

void cMainCommandbar::ConnectToEvents()
{
    Connect(cbeMenuAddFromVX, cbcMenuAddFromVX, QStringLiteral("cbcMenuAddFromVX"),
        &cMainCommandbar::cbeToolbarAddFromVX_Click);
    Connect(cbeMenuAddToVX, cbcMenuAddToVX, QStringLiteral("cbcMenuAddToVX"),
        &cMainCommandbar::cbeToolbarAddToVX_Click);
    Connect(cbeMenuStartVX, cbcMenuStartVX, QStringLiteral("cbcMenuStartVX"),
        &cMainCommandbar::cbeToolbarStartVX_Click);
    Connect(cbeMenuTutor, cbcMenuTutor, QStringLiteral("cbcMenuTutor"), &cMainCommandbar::cbeMenuTutor_Click);
    Connect(cbeMenuOnlineDocumentation, cbcMenuOnlineDocumentation,
        QStringLiteral("cbcMenuOnlineDocumentation"), &cMainCommandbar::cbeMenuOnlineDocumentation_Click);
    Connect(cbeMenuAbout, cbcMenuAbout, QStringLiteral("cbcMenuAbout"), &cMainCommandbar::cbeMenuAbout_Click);
    Connect(cbeToolbarAddFromVX, cbcToolbarAddFromVX, QStringLiteral("cbcToolbarAddFromVX"),
        &cMainCommandbar::cbeToolbarAddFromVX_Click);
    Connect(cbeToolbarAddToVX, cbcToolbarAddToVX, QStringLiteral("cbcToolbarAddToVX"),
        &cMainCommandbar::cbeToolbarAddToVX_Click);
    Connect(cbeToolbarStartVX, cbcToolbarStartVX, QStringLiteral("cbcToolbarStartVX"),
        &cMainCommandbar::cbeToolbarStartVX_Click);
}

void cMainCommandbar::DestroyCommandbars()
{
    for (vbe::ClickConnection* connection : Connections())
        Ignoring([&] { connection->Disconnect(); });

    for (ComPtr<ICommandBarControl>* control : Controls())
        Delete(*control);

    if (!cbToolbar)
        return;
    auto& settings = m_engine.App->AppSettings;
    const auto save = [&](const QString& base, const Variant& value) {
        settings.SaveSetting(kSettings, PlacementName(base), value);
    };
    Ignoring([&] {
        bool visible = true;
        Check(cbToolbar->GetVisible(&visible), QStringLiteral("Visible"));
        save(QStringLiteral("CBToolbarVisible"), Variant(visible));
    });
    Ignoring([&] {
        std::int32_t top = 0;
        Check(cbToolbar->GetTop(&top), QStringLiteral("Top"));
        save(QStringLiteral("CBToolbarTop"), Variant(static_cast<int>(top)));
    });
    Ignoring([&] {
        std::int32_t left = 0;
        Check(cbToolbar->GetLeft(&left), QStringLiteral("Left"));
        save(QStringLiteral("CBToolbarLeft"), Variant(static_cast<int>(left)));
    });
    Ignoring([&] {
        std::int32_t row = 0;
        Check(cbToolbar->GetRowIndex(&row), QStringLiteral("RowIndex"));
        save(QStringLiteral("CBToolbarRI"), Variant(static_cast<int>(row)));
    });
    Ignoring([&] {
        vbe::BarPosition position = vbe::BarPosition::Top;
        Check(cbToolbar->GetPosition(&position), QStringLiteral("Position"));
        save(QStringLiteral("CBToolbarPos"), Variant(static_cast<int>(position)));
    });
    Ignoring([&] { cbToolbar->Delete(); });
    cbToolbar.Reset();
}

void cMainCommandbar::ReleaseQuietly()
{
    for (vbe::ClickConnection* connection : Connections())
        Ignoring([&] { connection->Disconnect(); });
    for (ComPtr<ICommandBarControl>* control : Controls())
        control->Reset();
    cbToolbar.Reset();
}

void cMainCommandbar::cbeToolbarAddFromVX_Click()
{
    m_engine.Guarded(QStringLiteral("cMainCommandbar.cbeToolbarAddFromVX_Click"), [&] {
        if (m_engine.AddinCommands.GetFrom)
            m_engine.AddinCommands.GetFrom(m_engine);
    });
}

void cMainCommandbar::cbeToolbarAddToVX_Click()
{
    m_engine.Guarded(QStringLiteral("cMainCommandbar.cbeToolbarAddToVX_Click"), [&] {
        if (!m_engine.AddinCommands.StoreTo)
            return;
        // The wizard resets the pointer once it is up.
        m_engine.App->MousePointer.SetMousePointer(services::mGlobals::MousePointers::Hourglass);
        m_engine.AddinCommands.StoreTo(m_engine);
    });
}

void cMainCommandbar::cbeToolbarStartVX_Click()
{
    m_engine.Guarded(QStringLiteral("cMainCommandbar.cbeToolbarStartVX_Click"),
        [&] { StartExplorer(m_engine, QStringLiteral("cMainCommandbar.cbeToolbarStartVX_Click")); });
}

void cMainCommandbar::cbeMenuTutor_Click()
{
    m_engine.Guarded(QStringLiteral("cMainCommandbar.cbeMenuTutor_Click"), [&] {
        auto& help = *Need(m_engine.TutorHelp, QStringLiteral("TutorHelp"));
        help.SetCallerHWnd(nullptr);
        help.ShowTopic(TutorTopic());
    });
}

void cMainCommandbar::cbeMenuOnlineDocumentation_Click()
{
    m_engine.Guarded(QStringLiteral("cMainCommandbar.cbeMenuOnlineDocumentation_Click"), [&] {
        auto& help = *Need(m_engine.HtmlHelp, QStringLiteral("HtmlHelp"));
        help.SetCallerHWnd(nullptr);
        help.ShowTopic(DocumentationTopic());
    });
}

void cMainCommandbar::cbeMenuAbout_Click()
{
    // The About box's errors are ignored.
    Ignoring([&] {
        services::ui::FAbout about(*Need(m_engine.App, QStringLiteral("App")));
        about.ShowModal();
    });
}

} // namespace vx::link
