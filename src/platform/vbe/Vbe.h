// The root object of a development environment, as an add-in receives it in OnConnection:
// its command bars, events, projects and what the user has selected. The host owns it.
#pragma once

#include "platform/vbe/CommandBars.h"
#include "platform/vbe/Extensibility.h"
#include "platform/vbe/Projects.h"

namespace vx::vbe {

// Which environment a root object stands for; see Projects.h for what differs.
enum class HostKind : std::int32_t { Ide = 0, Vba = 1 };

// Error numbers the hosts give beside the common ones.
namespace HostError {
inline constexpr long InvalidPropertyValue = 380;
inline constexpr long NotSupported = 438;
inline constexpr long NameInUse = 60061;
inline constexpr long MissingControl = 60062;
inline constexpr long ProjectLocked = 50289;
} // namespace HostError

class IVBE : public com::IUnknown {
public:
    static constexpr com::Guid Iid = com::Guid::Literal("{D9165FE5-55C1-4AE2-8F7E-2340F9A25BE2}");
    using Base = com::IUnknown;

    virtual com::HResult GetKind(HostKind* kind) = 0;
    virtual com::HResult GetCommandBars(ICommandBars** bars) = 0;
    virtual com::HResult GetEvents(IEvents** events) = 0;
    virtual com::HResult GetVBProjects(IVBProjects** projects) = 0;
    // Nothing (and no error) when no project is open.
    virtual com::HResult GetActiveVBProject(IVBProject** project) = 0;
    // Nothing (and no error) when no component is selected.
    virtual com::HResult GetSelectedVBComponent(IVBComponent** component) = 0;
};

} // namespace vx::vbe
