// VxHostTestAddIn: an add-in built only for the tests. It puts a menu "&Test" with one button
// into the menu bar and a toolbar "Test Toolbar" with one button; a click on either writes the
// active project's component names to the registry. It writes every call it receives under
// HKEY_CURRENT_USER\Software\VxHostTest (value Calls), and throws from the member that the value
// Throw names, as a careless add-in would. With the value Nested set, a click first adds a module
// to the active project and lets a window's event loop run, as a modal dialog of an add-in does.
#include "platform/com/Server.h"
#include "platform/registry/Registry.h"
#include "platform/vbe/Vbe.h"

#include <QEventLoop>
#include <QTimer>
#include <stdexcept>

namespace vx::test {
namespace {

using namespace com;
using registry::Registry;
using registry::Root;

// The tests read and write this same key, so it has to match theirs.
const QString kKey = QStringLiteral("Software\\VxHostTest");
constexpr Guid kConnectClsid = Guid::Literal("{F8DF43D2-5498-40FC-B84D-DBFFC78012D6}");
constexpr Guid kLibraryId = Guid::Literal("{9C3553A6-E3A0-465B-9226-A1225B6CC307}");

// Missing values read as empty. Throw then matches no call, and Nested counts as not set.
QString Setting(const QString& name)
{
    const auto value = Registry::Default().GetValue(Root::CurrentUser, kKey, name);
    return value ? value->text : QString();
}

// The call is appended before the check, so Calls shows it even when it throws. Throw holds the
// bare member name, so only the part before the first space is compared: "OnConnection 1" matches
// "OnConnection".
void Record(const QString& call)
{
    Registry::Default().SetValue(Root::CurrentUser, kKey, QStringLiteral("Calls"),
        registry::Value::String(Setting(QStringLiteral("Calls")) + call + u';'));
    if (Setting(QStringLiteral("Throw")) == call.section(u' ', 0, 0))
        throw std::runtime_error("the test add-in throws on purpose");
}

// Reads the active project's component names into LastClick.
void ListComponents(vbe::IVBE& host)
{
    ComPtr<vbe::IVBProject> project;
    Check(host.GetActiveVBProject(project.ReceiveTyped()), QStringLiteral("ActiveVBProject"));
    QStringList names;
    // No active project is not an error: the names stay empty and LastClick is written all the
    // same.
    if (project) {
        ComPtr<vbe::IVBComponents> components;
        Check(project->GetVBComponents(components.ReceiveTyped()), QStringLiteral("VBComponents"));
        std::int32_t count = 0;
        Check(components->GetCount(&count), QStringLiteral("Count"));
        // Item positions count from 1.
        for (std::int32_t i = 1; i <= count; ++i) {
            ComPtr<vbe::IVBComponent> component;
            Check(components->GetItem(i, component.ReceiveTyped()), QStringLiteral("Item"));
            QString name;
            Check(component->GetName(&name), QStringLiteral("Name"));
            names.append(name);
        }
    }
    Registry::Default().SetValue(
        Root::CurrentUser, kKey, QStringLiteral("LastClick"), registry::Value::String(names.join(u';')));
}

// What a modal dialog of an add-in does: changes the project while its own event loop runs.
void AddModuleInALoop(vbe::IVBE& host)
{
    ComPtr<vbe::IVBProject> project;
    Check(host.GetActiveVBProject(project.ReceiveTyped()), QStringLiteral("ActiveVBProject"));
    ComPtr<vbe::IVBComponents> components;
    Check(project->GetVBComponents(components.ReceiveTyped()), QStringLiteral("VBComponents"));
    ComPtr<vbe::IVBComponent> added;
    Check(components->Add(vbe::ComponentType::StdModule, added.ReceiveTyped()), QStringLiteral("Add"));
    QEventLoop loop;
    // The second timer is started from within the first, so the loop does not quit on its first
    // timer. The host gets a chance to handle what the added module has posted. Both timers are
    // tied to the loop object and cannot outlive it.
    QTimer::singleShot(0, &loop, [&] { QTimer::singleShot(0, &loop, &QEventLoop::quit); });
    loop.exec();
}

// No guard of its own: a throw goes straight back into the host, on purpose.
class Sink final : public Object<vbe::ICommandBarClickSink> {
public:
    Sink(IUnknown* outer, vbe::IVBE* host)
        : Object(outer)
        , m_host(host)
    {
    }
    // Recording comes first, so a throw asked for here leaves the project unchanged. The
    // components are listed after the nested loop and thus include a module it added.
    HResult Click(vbe::ICommandBarControl*, bool*, bool*) override
    {
        Record(QStringLiteral("Click"));
        if (!Setting(QStringLiteral("Nested")).isEmpty())
            AddModuleInALoop(*m_host);
        ListComponents(*m_host);
        return Result::Ok;
    }

private:
    // Holds no reference, so the sink is usable only while Connect keeps the host in its own
    // m_host.
    vbe::IVBE* m_host;
};

// These tables refer to one another by address, from the interface to the class to the library,
// and ThisServer() hands them out. They must therefore last as long as the module is loaded.
constexpr InterfaceInfo kConnectInterface { "IDTExtensibility", vbe::IDTExtensibility::Iid, {},
    "add-in connection" };
constexpr ClassInfo kConnectClass { "Connect", kConnectClsid, "VxHost test add-in", &kConnectInterface };
constexpr const InterfaceInfo* kInterfaces[] = { &kConnectInterface };
constexpr const ClassInfo* kClasses[] = { &kConnectClass };
constexpr TypeLibrary kLibrary { "VxHostTestAddIn", kLibraryId, 1, 0, "VxHost test add-in", kInterfaces,
    kClasses };

// Keeps the host from OnConnection to OnDisconnection. Start() puts the menu and toolbar in during
// connection or at OnStartupComplete, depending on the mode, and OnDisconnection takes them out
// again.
class Connect final : public Object<vbe::IDTExtensibility> {
public:
    explicit Connect(IUnknown* outer)
        : Object(outer)
    {
    }

    HResult OnConnection(
        vbe::IVBE* host, vbe::ConnectMode mode, vbe::IAddIn*, std::span<const Variant>) override
    {
        // Outside Guarded(), so a throw asked for by the test leaves this method as an exception,
        // before the host is stored.
        Record(QStringLiteral("OnConnection %1").arg(static_cast<int>(mode)));
        m_host = ComPtr<vbe::IVBE>(host);
        // Connected at startup, the add-in waits for OnStartupComplete to build its bars.
        // Connected later, it gets no such call and has to build them now. Doing it in both places
        // for one mode would give two menus.
        if (mode == vbe::ConnectMode::AfterStartup || mode == vbe::ConnectMode::External)
            return Guarded([&] { Start(); });
        return Result::Ok;
    }
    HResult OnDisconnection(vbe::DisconnectMode mode, std::span<const Variant>) override
    {
        Record(QStringLiteral("OnDisconnection %1").arg(static_cast<int>(mode)));
        // Either pointer is null if Start() never ran or stopped halfway. Delete() takes the item
        // out of the host's bars; Reset() only lets go of the reference.
        if (m_menu)
            m_menu->Delete();
        if (m_toolbar)
            m_toolbar->Delete();
        m_menu.Reset();
        m_toolbar.Reset();
        // The event sources go before the host, because their sinks point to it without holding
        // it.
        m_events.clear();
        m_host.Reset();
        return Result::Ok;
    }
    HResult OnStartupComplete(std::span<const Variant>) override
    {
        Record(QStringLiteral("OnStartupComplete"));
        return Guarded([&] { Start(); });
    }
    HResult OnAddInsUpdate(std::span<const Variant>) override
    {
        Record(QStringLiteral("OnAddInsUpdate"));
        return Result::Ok;
    }

private:
    // The click source is stored in m_events, as the local pointer ends with this function. The
    // cookie is not kept, and OnDisconnection simply clears the list.
    void Listen(const ComPtr<vbe::ICommandBarControl>& control)
    {
        ComPtr<vbe::IEvents> events;
        Check(m_host->GetEvents(events.ReceiveTyped()), QStringLiteral("Events"));
        ComPtr<vbe::ICommandBarEvents> clicks;
        Check(events->GetCommandBarEvents(control.Get(), clicks.ReceiveTyped()),
            QStringLiteral("CommandBarEvents"));
        const auto sink = MakeObject<Sink>(m_host.Get());
        std::uint32_t cookie = 0;
        Check(clicks->Advise(sink.Get(), &cookie), QStringLiteral("Advise"));
        m_events.push_back(clicks);
    }

    // Needs m_host to be set. A failing step ends it through Check(), with what was built so far
    // already in m_menu and m_toolbar for OnDisconnection to remove.
    void Start()
    {
        ComPtr<vbe::ICommandBars> bars;
        Check(m_host->GetCommandBars(bars.ReceiveTyped()), QStringLiteral("CommandBars"));
        ComPtr<vbe::ICommandBar> menuBar;
        Check(bars->GetItemByName(QStringLiteral("Menu Bar"), menuBar.ReceiveTyped()),
            QStringLiteral("Menu Bar"));
        ComPtr<vbe::ICommandBarControls> controls;
        Check(menuBar->GetControls(controls.ReceiveTyped()), QStringLiteral("Controls"));
        std::int32_t count = 0;
        Check(controls->GetCount(&count), QStringLiteral("Count"));
        // The position is the entry to stand before, counted from 1. With File, Project and
        // Add-Ins the count is 3, so the menu goes before entry 2 and becomes the second of four.
        Check(controls->Add(vbe::ControlType::Popup, 1, count - 1, true, m_menu.ReceiveTyped()),
            QStringLiteral("Add"));
        Check(m_menu->PutCaption(QStringLiteral("&Test")), QStringLiteral("Caption"));
        ComPtr<vbe::ICommandBarControls> items;
        // Add() gives a general control; its list of entries is reached only through the popup
        // interface.
        Check(m_menu.Query<vbe::ICommandBarPopup>()->GetControls(items.ReceiveTyped()),
            QStringLiteral("Controls"));
        ComPtr<vbe::ICommandBarControl> item;
        Check(items->Add(vbe::ControlType::Button, 1, 0, true, item.ReceiveTyped()), QStringLiteral("Add"));
        Check(item->PutCaption(QStringLiteral("&List Components")), QStringLiteral("Caption"));
        Listen(item);

        Check(
            bars->Add(QStringLiteral("Test Toolbar"), vbe::BarPosition::Top, true, m_toolbar.ReceiveTyped()),
            QStringLiteral("Add"));
        ComPtr<vbe::ICommandBarControls> buttons;
        Check(m_toolbar->GetControls(buttons.ReceiveTyped()), QStringLiteral("Controls"));
        ComPtr<vbe::ICommandBarControl> button;
        Check(
            buttons->Add(vbe::ControlType::Button, 1, 0, true, button.ReceiveTyped()), QStringLiteral("Add"));
        Check(button->PutCaption(QStringLiteral("List")), QStringLiteral("Caption"));
        // Gives the button the picture that the test looks for in the window's toolbar.
        Check(button->PutFaceId(vbe::kFaceIdDocumentation), QStringLiteral("FaceId"));
        Check(button->PutStyle(vbe::ButtonStyle::IconAndCaption), QStringLiteral("Style"));
        // Each button gets a sink of its own, but both run the same Click().
        Listen(button);
    }

    ComPtr<vbe::IVBE> m_host;
    // Kept after Start() because OnDisconnection needs them to delete what was added.
    ComPtr<vbe::ICommandBarControl> m_menu;
    ComPtr<vbe::ICommandBar> m_toolbar;
    std::vector<ComPtr<vbe::ICommandBarEvents>> m_events;
};

} // namespace
} // namespace vx::test

const vx::com::ServerDescription& vx::com::ThisServer()
{
    // Built at the first call and then kept, so the returned reference stays valid. The ProgID is
    // the name that VBAddin.ini and the registry entries in the tests use, so a change here must
    // be made there too.
    static const ServerDescription server { &vx::test::kLibrary,
        { { &vx::test::kConnectClass, QStringLiteral("VxHostTest.Connect"), 1, QStringLiteral("Apartment"),
            &ClassFactory<vx::test::Connect>::Instance } },
        {}, {} };
    return server;
}
