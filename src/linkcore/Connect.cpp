/*
 * Turns the host's connection events into starts and shut-downs of the engine. OnConnection stores
 * the host and, depending on the mode, starts the engine or leaves that to OnStartupComplete;
 * OnDisconnection shuts it down. Each event answers Ok whatever happened inside.
 */
#include "linkcore/Connect.h"

#include "platform/basic/Path.h"
#include "platform/com/Result.h"

namespace vx::link {

using com::HResult;
namespace Result = com::Result;

QString OwnFolder()
{
    // The function's own address tells which binary holds this code, so the result is the add-in
    // library's folder and not the host program's.
    QString folder = BinaryFolderOf(reinterpret_cast<const void*>(&OwnFolder));
    // Stops at one character, so that a root folder "/" survives; "/opt/x//" becomes "/opt/x".
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

Connect::Connect(com::IUnknown* outer, const AddinProfile& profile, link::Commands commands,
    const com::TypeLibrary& library, const com::Guid& dispatchIid, QString libraryFolder)
    : Object(outer)
    , m_engine(profile, std::move(libraryFolder), commands)
    , m_dispatch(library, dispatchIid)
{
}

Connect::~Connect() = default;

HResult Connect::OnConnection(vbe::IVBE* host, vbe::ConnectMode mode, vbe::IAddIn*, std::span<const Variant>)
{
    m_engine.Guarded(QStringLiteral("Connect.IDTExtensibility_OnConnection"), [&] {
        // Stored in every mode and before any start, since the deferred start in OnStartupComplete
        // is not handed the host.
        m_engine.VBInstance = com::ComPtr<vbe::IVBE>(host);
        switch (mode) {
        case vbe::ConnectMode::AfterStartup:
        case vbe::ConnectMode::External:
            StartEngine(m_engine);
            break;
        case vbe::ConnectMode::Startup: // OnStartupComplete follows
        case vbe::ConnectMode::CommandLine:
        default:
            break;
        }
    });
    return Result::Ok;
}

HResult Connect::OnDisconnection(vbe::DisconnectMode, std::span<const Variant>)
{
    // Ignores every error: disconnecting an add-in that never started shows nothing.
    try {
        // VBInstance is not cleared here; it holds its reference until the next connection or the
        // engine's end.
        ShutdownEngine(m_engine);
    } catch (...) {
    }
    return Result::Ok;
}

HResult Connect::OnStartupComplete(std::span<const Variant>)
{
    // Harmless after a mode that has already started the engine: StartEngine returns at once when
    // started.
    m_engine.Guarded(
        QStringLiteral("Connect.IDTExtensibility_OnStartupComplete"), [&] { StartEngine(m_engine); });
    return Result::Ok;
}

HResult Connect::OnAddInsUpdate(std::span<const Variant>)
{
    return Result::Ok;
}

HResult Connect::GetIDsOfNames(const QString& name, com::DispId* id)
{
    return m_dispatch.GetIDsOfNames(name, id);
}

HResult Connect::Invoke(
    com::DispId id, com::InvokeKind kind, std::span<const Variant> arguments, Variant* result)
{
    return m_dispatch.Invoke(id, kind, arguments, result,
        [this](const com::MemberInfo& member, com::InvokeKind how, std::span<const Variant> values,
            Variant* out) {
            // MenuHandler is the one member answered here; a put stores the value and other kinds
            // read it back.
            if (member.id != kMenuHandler)
                return Result::MemberNotFound;
            // Kept for whoever sets it; the add-in itself never reads it.
            if (how == com::InvokeKind::PropertyPut)
                m_menuHandler = values[0];
            else
                *out = m_menuHandler;
            return Result::Ok;
        });
}

} // namespace vx::link
