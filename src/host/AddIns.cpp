#include "host/AddIns.h"

#include "host/Host.h"
#include "platform/basic/Error.h"
#include "platform/basic/Path.h"
#include "platform/basic/System.h"
#include "platform/basic/Text.h"
#include "platform/com/Creation.h"
#include "platform/registry/Registry.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace vx::host {
namespace {

using com::HResult;
using registry::Registry;
using registry::Root;

QString Describe(const Error& error)
{
    return QStringLiteral("Error %1: %2").arg(error.Number()).arg(error.Description());
}

QString ProgIdDescription(const QString& progId)
{
    const auto value = Registry::Default().GetValue(Root::ClassesRoot, progId, QString());
    return value && !value->text.isEmpty() ? value->text : progId;
}

// A registry number written as a DWORD or as text.
std::uint32_t NumberOf(const std::optional<registry::Value>& value)
{
    if (!value)
        return 0;
    if (value->type == registry::ValueType::DWord || value->type == registry::ValueType::DWordBigEndian)
        return value->number;
    return value->text.trimmed().toUInt();
}

} // namespace

AddIn::AddIn(com::IUnknown* outer, QString progId, QString description, bool loadAtStartup)
    : Object(outer)
    , m_progId(std::move(progId))
    , m_description(std::move(description))
    , m_loadAtStartup(loadAtStartup)
{
}

HResult AddIn::GetProgId(QString* progId)
{
    if (!progId)
        return com::Result::Pointer;
    *progId = m_progId;
    return com::Result::Ok;
}

HResult AddIn::GetDescription(QString* description)
{
    if (!description)
        return com::Result::Pointer;
    *description = m_description;
    return com::Result::Ok;
}

HResult AddIn::GetConnected(bool* connected)
{
    if (!connected)
        return com::Result::Pointer;
    *connected = IsConnected();
    return com::Result::Ok;
}

AddIns::AddIns(Host& host)
    : m_host(host)
{
}

QString AddIns::IniFilePath()
{
    return WindowsFolder() + QStringLiteral("/VBAddin.ini");
}

const QString& AddIns::VbaAddInsKey()
{
    static const QString key = QStringLiteral("Software\\Microsoft\\VBA\\VBE\\6.0\\Addins");
    return key;
}

AddIn* AddIns::Find(const QString& progId) const
{
    for (const auto& addIn : m_items) {
        if (EqualText(addIn->ProgId(), progId))
            return addIn.Get();
    }
    return nullptr;
}

void AddIns::Keep(const QString& progId, const QString& description, bool loadAtStartup)
{
    if (progId.isEmpty() || Find(progId))
        return;
    m_items.push_back(com::MakeObject<AddIn>(progId, description, loadAtStartup));
}

void AddIns::Discover()
{
    // Connected add-ins stay whatever the lists say now.
    std::erase_if(m_items, [](const auto& addIn) { return !addIn->IsConnected(); });
    try {
        if (m_host.IsVba())
            DiscoverRegistry();
        else
            DiscoverIni();
    } catch (const Error& error) {
        m_host.ReportError(QStringLiteral("Add-ins"), Describe(error));
    }
}

void AddIns::DiscoverIni()
{
    const QString path = IniFilePath();
    if (!QFile::exists(path))
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_host.ReportError(QStringLiteral("Add-ins"), QStringLiteral("Could not read ") + path);
        return;
    }
    bool inSection = false;
    for (QString line : FromCp1252(file.readAll()).split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            inSection = EqualText(line, u"[Add-Ins32]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inSection || equals <= 0 || line.startsWith(u';'))
            continue;
        const QString progId = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        Keep(progId, ProgIdDescription(progId), value != u"0" && !value.isEmpty());
    }
}

void AddIns::DiscoverRegistry()
{
    Registry& registry = Registry::Default();
    for (const QString& progId : registry.SubKeys(Root::CurrentUser, VbaAddInsKey())) {
        const QString key = VbaAddInsKey() + u'\\' + progId;
        const auto friendly = registry.GetValue(Root::CurrentUser, key, QStringLiteral("FriendlyName"));
        const QString description
            = friendly && !friendly->text.isEmpty() ? friendly->text : ProgIdDescription(progId);
        // 1 and 3 both load at start-up.
        const std::uint32_t behaviour
            = NumberOf(registry.GetValue(Root::CurrentUser, key, QStringLiteral("LoadBehavior")));
        Keep(progId, description, (behaviour & 1u) != 0);
    }
}

bool AddIns::Call(const AddIn& addIn, const QString& member, const std::function<HResult()>& call)
{
    QString failure;
    try {
        const HResult result = call();
        if (com::Failed(result))
            failure = Describe(com::ErrorFromResult(result, addIn.ProgId()));
    } catch (const Error& error) {
        failure = Describe(error);
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
    } catch (...) {
        failure = QStringLiteral("an unknown exception");
    }
    if (failure.isEmpty())
        return true;
    m_host.ReportError(addIn.ProgId() + u'.' + member,
        QStringLiteral("The add-in '%1' failed in %2: %3").arg(addIn.Description(), member, failure));
    return false;
}

bool AddIns::Connect(AddIn& addIn, vbe::ConnectMode mode)
{
    if (addIn.IsConnected())
        return true;
    com::ComPtr<vbe::IDTExtensibility> connection;
    const bool created = Call(addIn, QStringLiteral("creation"), [&] {
        connection = com::CreateObject<vbe::IDTExtensibility>(addIn.ProgId());
        return com::Result::Ok;
    });
    if (!created)
        return false;
    const bool connected = Call(addIn, QStringLiteral("OnConnection"),
        [&] { return connection->OnConnection(&m_host, mode, &addIn, {}); });
    if (!connected)
        return false;
    addIn.m_connection = connection;
    addIn.m_mode = mode;
    m_connectOrder.push_back(&addIn);
    return true;
}

void AddIns::Disconnect(AddIn& addIn, vbe::DisconnectMode mode)
{
    if (!addIn.IsConnected())
        return;
    // Released whatever the add-in answers: it is gone for the host.
    const com::ComPtr<vbe::IDTExtensibility> connection = std::exchange(addIn.m_connection, nullptr);
    std::erase(m_connectOrder, &addIn);
    Call(addIn, QStringLiteral("OnDisconnection"), [&] { return connection->OnDisconnection(mode, {}); });
}

void AddIns::ConnectAtStartup()
{
    std::vector<AddIn*> started;
    for (const auto& addIn : m_items) {
        if (addIn->LoadAtStartup() && Connect(*addIn.Get(), vbe::ConnectMode::Startup))
            started.push_back(addIn.Get());
    }
    // Only after a connection made at start-up, or the add-in would start twice.
    for (AddIn* addIn : started) {
        if (addIn->IsConnected() && addIn->m_mode == vbe::ConnectMode::Startup) {
            const auto connection = addIn->m_connection;
            Call(*addIn, QStringLiteral("OnStartupComplete"),
                [&] { return connection->OnStartupComplete({}); });
        }
    }
}

void AddIns::NotifyUpdate()
{
    if (m_host.IsVba())
        return;
    for (AddIn* addIn : std::vector<AddIn*>(m_connectOrder)) {
        if (!addIn->IsConnected())
            continue;
        const auto connection = addIn->m_connection;
        Call(*addIn, QStringLiteral("OnAddInsUpdate"), [&] { return connection->OnAddInsUpdate({}); });
    }
}

void AddIns::DisconnectAll()
{
    while (!m_connectOrder.empty())
        Disconnect(*m_connectOrder.back(), vbe::DisconnectMode::HostShutdown);
}

} // namespace vx::host
