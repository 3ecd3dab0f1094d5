// The connection between a development environment and an add-in. An add-in is a server
// library whose connection class, created by ProgID, implements IDTExtensibility; the host
// calls its members in this order: OnConnection, OnStartupComplete (only after a connection
// made while the host was starting), OnAddInsUpdate (the IDE only, whenever its list of
// connected add-ins changed), OnDisconnection. The host owns its side; the add-in keeps the
// root object it is handed for as long as it is connected.
#pragma once

#include "platform/basic/Variant.h"
#include "platform/com/Unknown.h"

#include <span>

namespace vx::vbe {

class IVBE;

// Why OnConnection is called.
enum class ConnectMode : std::int32_t {
    AfterStartup = 0, // from the add-in manager once the host runs
    Startup = 1, // while the host starts: OnStartupComplete follows
    External = 2, // by another program
    CommandLine = 3, // from the host's command line
};

// Why OnDisconnection is called.
enum class DisconnectMode : std::int32_t {
    HostShutdown = 0,
    UserClosed = 1, // from the add-in manager
};

// The host's record of one add-in, handed to OnConnection.
class IAddIn : public com::IUnknown {
public:
    static constexpr com::Guid Iid = com::Guid::Literal("{C1859B37-38E2-4898-8BF3-6589335E2D4E}");
    using Base = com::IUnknown;

    virtual com::HResult GetProgId(QString* progId) = 0;
    virtual com::HResult GetDescription(QString* description) = 0;
    virtual com::HResult GetConnected(bool* connected) = 0;
};

// What the add-in's connection class implements. "custom" carries nothing from this host;
// it is there because the members have always had it.
class IDTExtensibility : public com::IUnknown {
public:
    static constexpr com::Guid Iid = com::Guid::Literal("{0B14B62B-3AF0-4C66-B53B-8812EAC9E173}");
    using Base = com::IUnknown;

    virtual com::HResult OnConnection(
        IVBE* host, ConnectMode mode, IAddIn* addIn, std::span<const Variant> custom)
        = 0;
    virtual com::HResult OnDisconnection(DisconnectMode mode, std::span<const Variant> custom) = 0;
    virtual com::HResult OnStartupComplete(std::span<const Variant> custom) = 0;
    virtual com::HResult OnAddInsUpdate(std::span<const Variant> custom) = 0;
};

} // namespace vx::vbe
