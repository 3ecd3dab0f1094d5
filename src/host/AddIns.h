// The add-ins the host knows and the calls it makes into them. The IDE finds them in the
// [Add-Ins32] section of VBAddin.ini in the Windows folder; VBA under
// HKEY_CURRENT_USER\Software\Microsoft\VBA\VBE\6.0\Addins. Either way an add-in is created by
// its ProgID through the registry. Every call into an add-in is guarded: a failure or an
// exception is logged and shown, and the host goes on. Owned by the host.
#pragma once

#include "platform/com/Object.h"
#include "platform/vbe/Extensibility.h"

#include <functional>
#include <vector>

namespace vx::host {

class Host;

class AddIn final : public com::Object<vbe::IAddIn> {
public:
    AddIn(com::IUnknown* outer, QString progId, QString description, bool loadAtStartup);

    const QString& ProgId() const { return m_progId; }
    const QString& Description() const { return m_description; }
    bool LoadAtStartup() const { return m_loadAtStartup; }
    bool IsConnected() const { return static_cast<bool>(m_connection); }

    com::HResult GetProgId(QString* progId) override;
    com::HResult GetDescription(QString* description) override;
    com::HResult GetConnected(bool* connected) override;

private:
    friend class AddIns;

    QString m_progId;
    QString m_description;
    bool m_loadAtStartup;
    com::ComPtr<vbe::IDTExtensibility> m_connection;
    vbe::ConnectMode m_mode = vbe::ConnectMode::AfterStartup;
};

class AddIns {
public:
    explicit AddIns(Host& host);

    // The add-ins as the ini file or the registry lists them now; connected ones stay.
    void Discover();
    const std::vector<com::ComPtr<AddIn>>& Items() const { return m_items; }
    AddIn* Find(const QString& progId) const;

    // Connects those to load at start-up (mode Startup), then sends OnStartupComplete to those
    // that connected.
    void ConnectAtStartup();
    // False when the add-in could not be created or refused the connection.
    bool Connect(AddIn& addIn, vbe::ConnectMode mode);
    void Disconnect(AddIn& addIn, vbe::DisconnectMode mode);
    // IDE: OnAddInsUpdate to every connected add-in.
    void NotifyUpdate();
    // At the host's end, the last connected first.
    void DisconnectAll();

    // The Windows folder's VBAddin.ini and the VBA add-ins' key.
    static QString IniFilePath();
    static const QString& VbaAddInsKey();

private:
    // Runs one call into an add-in; false (after the report) when it failed or threw.
    bool Call(const AddIn& addIn, const QString& member, const std::function<com::HResult()>& call);
    void DiscoverIni();
    void DiscoverRegistry();
    void Keep(const QString& progId, const QString& description, bool loadAtStartup);

    Host& m_host;
    std::vector<com::ComPtr<AddIn>> m_items;
    std::vector<AddIn*> m_connectOrder;
};

} // namespace vx::host
