// The add-in's connection class, the one the host creates by the add-in's
// ProgID: it keeps the host's root object and starts and stops the engine as
// the host connects and disconnects it. Each add-in library derives its own
// creatable class, naming its profile, its commands and its type library. The
// object owns the engine; no error of the add-in goes back to the host.
#pragma once

#include "linkcore/Engine.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Object.h"
#include "platform/vbe/Extensibility.h"

namespace vx::link {

// The library's own folder: where the add-in library that holds this code
// lies, without a trailing "/". Each add-in links its own copy of this code.
QString OwnFolder();

class Connect : public com::Object<vbe::IDTExtensibility, com::IDispatch> {
public:
    Connect(com::IUnknown* outer, const AddinProfile& profile, link::Commands commands,
        const com::TypeLibrary& library, const com::Guid& dispatchIid, QString libraryFolder = OwnFolder());
    ~Connect() override;

    // Modes 0 (after the host's start) and 2 (another program) start the
    // engine at once; 1 (the host is starting) leaves it to
    // OnStartupComplete; 3 (command line) and others do nothing more.
    com::HResult OnConnection(
        vbe::IVBE* host, vbe::ConnectMode mode, vbe::IAddIn* addIn, std::span<const Variant> custom) override;
    // Shuts the engine down, whatever the mode.
    com::HResult OnDisconnection(vbe::DisconnectMode mode, std::span<const Variant> custom) override;
    com::HResult OnStartupComplete(std::span<const Variant> custom) override;
    com::HResult OnAddInsUpdate(std::span<const Variant> custom) override;

    // The default dispatch interface: "_Connect", which has no members in the
    // IDE add-in and the unused property MenuHandler in the VBA add-in.
    com::HResult GetIDsOfNames(const QString& name, com::DispId* id) override;
    com::HResult Invoke(
        com::DispId id, com::InvokeKind kind, std::span<const Variant> arguments, Variant* result) override;

    Engine& GetEngine() { return m_engine; }

    static constexpr com::DispId kMenuHandler = 0x68030000;

private:
    Engine m_engine;
    com::DispatchSupport m_dispatch;
    Variant m_menuHandler;
};

} // namespace vx::link
