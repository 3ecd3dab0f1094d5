#include "host/CommandBars.h"

#include "host/Host.h"
#include "platform/basic/Error.h"
#include "platform/basic/Text.h"

#include <algorithm>

namespace vx::host {
namespace {

using com::HResult;

const QString kSource = QStringLiteral("CommandBars");

[[noreturn]] void Fail(long number, const QString& description)
{
    throw Error(number, description, kSource);
}

[[noreturn]] void FailDeleted()
{
    Fail(ErrorNumber::ObjectVariableNotSet, QStringLiteral("The command bar or control has been deleted"));
}

template <typename T> HResult Out(T* out, const std::function<T()>& value)
{
    if (!out)
        return com::Result::Pointer;
    return com::Guarded([&] { *out = value(); });
}

// The COM face of a control; Control holds what both kinds share.
template <typename I> class ControlObject : public com::Object<I>, public Control {
public:
    ControlObject(
        com::IUnknown* outer, Host* host, ControlList* parent, vbe::ControlType type, std::int32_t id)
        : com::Object<I>(outer)
        , Control(*host, *parent, type, id)
    {
    }

    vbe::ICommandBarControl* Interface() override { return this; }

    HResult GetType(vbe::ControlType* type) override { return DoGetType(type); }
    HResult GetId(std::int32_t* id) override { return DoGetId(id); }
    HResult GetCaption(QString* caption) override { return DoGetCaption(caption); }
    HResult PutCaption(const QString& caption) override { return DoPutCaption(caption); }
    HResult GetBeginGroup(bool* value) override { return DoGetBeginGroup(value); }
    HResult PutBeginGroup(bool value) override { return DoPutBeginGroup(value); }
    HResult GetFaceId(std::int32_t* value) override { return DoGetFaceId(value); }
    HResult PutFaceId(std::int32_t value) override { return DoPutFaceId(value); }
    HResult GetTooltipText(QString* text) override { return DoGetTooltipText(text); }
    HResult PutTooltipText(const QString& text) override { return DoPutTooltipText(text); }
    HResult GetStyle(vbe::ButtonStyle* style) override { return DoGetStyle(style); }
    HResult PutStyle(vbe::ButtonStyle style) override { return DoPutStyle(style); }
    HResult GetVisible(bool* value) override { return DoGetVisible(value); }
    HResult PutVisible(bool value) override { return DoPutVisible(value); }
    HResult GetEnabled(bool* value) override { return DoGetEnabled(value); }
    HResult PutEnabled(bool value) override { return DoPutEnabled(value); }
    HResult GetPicture(QImage* picture) override { return DoGetPicture(picture); }
    HResult PutPicture(const QImage& picture) override { return DoPutPicture(picture); }
    HResult Execute() override { return DoExecute(); }
    HResult Delete() override { return DoDelete(); }

protected:
    ~ControlObject() override = default;
};

class Button final : public ControlObject<vbe::ICommandBarControl> {
public:
    using ControlObject::ControlObject;

private:
    ~Button() override = default;
};

class Popup final : public ControlObject<vbe::ICommandBarPopup> {
public:
    Popup(com::IUnknown* outer, Host* host, ControlList* parent, vbe::ControlType type, std::int32_t id)
        : ControlObject(outer, host, parent, type, id)
        , m_children(*this, *host)
    {
    }

    ControlList* Children() override { return &m_children; }

    HResult GetControls(vbe::ICommandBarControls** controls) override
    {
        if (!controls)
            return com::Result::Pointer;
        *controls = nullptr;
        return Live([&] {
            *controls = &m_children;
            m_children.AddRef();
        });
    }

private:
    ~Popup() override = default;

    ControlList m_children;
};

} // namespace

// Control

Control::Control(Host& host, ControlList& parent, vbe::ControlType type, std::int32_t id)
    : m_host(host)
    , m_parent(&parent)
    , m_type(type)
    , m_id(id)
{
}

Control::~Control()
{
    if (m_events)
        m_events->Forget();
}

CommandBarEvents& Control::Events()
{
    if (!m_events)
        m_events = com::MakeObject<CommandBarEvents>(&m_host);
    return *m_events.Get();
}

void Control::Click()
{
    if (m_deleted || !m_enabled)
        return;
    // The sinks may delete this control: hold it until the end.
    com::ComPtr<vbe::ICommandBarControl> keep(Interface());
    const bool cancelled = m_events && m_events->Fire(Interface());
    if (!cancelled && m_action && !m_deleted)
        m_action();
}

HResult Control::Live(const std::function<void()>& body, bool changes)
{
    const HResult result = com::Guarded([&] {
        if (m_deleted)
            FailDeleted();
        body();
    });
    if (changes && com::Succeeded(result))
        m_host.Observer().CommandBarsChanged();
    return result;
}

HResult Control::DoGetType(vbe::ControlType* type)
{
    return Live([&] { *type = m_type; });
}
HResult Control::DoGetId(std::int32_t* id)
{
    return Live([&] { *id = m_id; });
}
HResult Control::DoGetCaption(QString* caption)
{
    return Live([&] { *caption = m_caption; });
}
HResult Control::DoPutCaption(const QString& caption)
{
    return Live([&] { m_caption = caption; }, true);
}
HResult Control::DoGetBeginGroup(bool* value)
{
    return Live([&] { *value = m_beginGroup; });
}
HResult Control::DoPutBeginGroup(bool value)
{
    return Live([&] { m_beginGroup = value; }, true);
}
HResult Control::DoGetFaceId(std::int32_t* value)
{
    return Live([&] { *value = m_faceId; });
}
HResult Control::DoPutFaceId(std::int32_t value)
{
    return Live([&] { m_faceId = value; }, true);
}
HResult Control::DoGetTooltipText(QString* text)
{
    return Live([&] { *text = m_tooltip.isEmpty() ? m_caption : m_tooltip; });
}
HResult Control::DoPutTooltipText(const QString& text)
{
    return Live([&] { m_tooltip = text; }, true);
}
HResult Control::DoGetStyle(vbe::ButtonStyle* style)
{
    return Live([&] { *style = m_style; });
}
HResult Control::DoPutStyle(vbe::ButtonStyle style)
{
    return Live([&] { m_style = style; }, true);
}
HResult Control::DoGetVisible(bool* value)
{
    return Live([&] { *value = m_visible; });
}
HResult Control::DoPutVisible(bool value)
{
    return Live([&] { m_visible = value; }, true);
}
HResult Control::DoGetEnabled(bool* value)
{
    return Live([&] { *value = m_enabled; });
}
HResult Control::DoPutEnabled(bool value)
{
    return Live([&] { m_enabled = value; }, true);
}
HResult Control::DoGetPicture(QImage* picture)
{
    return Live([&] { *picture = m_picture; });
}
HResult Control::DoPutPicture(const QImage& picture)
{
    return Live([&] { m_picture = picture; }, true);
}
HResult Control::DoExecute()
{
    return Live([&] { Click(); });
}
HResult Control::DoDelete()
{
    return Live([&] { m_parent->Remove(*this); }, true);
}

// ControlList

ControlList::ControlList(com::IUnknown& owner, Host& host)
    : Part(owner)
    , m_host(host)
{
}

ControlList::~ControlList()
{
    DeleteAll();
}

Control& ControlList::Add(vbe::ControlType type, std::int32_t id, std::int32_t before)
{
    if (m_deleted)
        FailDeleted();
    com::ComPtr<com::IUnknown> reference;
    Control* control = nullptr;
    if (type == vbe::ControlType::Popup) {
        auto popup = com::MakeObject<Popup>(&m_host, this, type, id);
        control = popup.Get();
        reference = popup;
    } else if (type == vbe::ControlType::Button) {
        auto button = com::MakeObject<Button>(&m_host, this, type, id);
        control = button.Get();
        reference = button;
    } else {
        Fail(ErrorNumber::InvalidProcedureCall, QStringLiteral("Only buttons and popups can be added"));
    }
    const std::size_t at = before >= 1 && static_cast<std::size_t>(before) <= m_items.size()
        ? static_cast<std::size_t>(before - 1)
        : m_items.size();
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), control);
    m_references.insert(m_references.begin() + static_cast<std::ptrdiff_t>(at), reference);
    return *control;
}

void ControlList::Remove(Control& control)
{
    const auto found = std::find(m_items.begin(), m_items.end(), &control);
    if (found == m_items.end())
        return;
    control.m_deleted = true;
    if (ControlList* children = control.Children())
        children->DeleteAll();
    const auto index = found - m_items.begin();
    // Dropping the reference may end the control: take it out of the lists first.
    com::ComPtr<com::IUnknown> reference = m_references[static_cast<std::size_t>(index)];
    m_items.erase(found);
    m_references.erase(m_references.begin() + index);
}

void ControlList::DeleteAll()
{
    while (!m_items.empty())
        Remove(*m_items.back());
    m_deleted = true;
}

HResult ControlList::GetCount(std::int32_t* count)
{
    return Out<std::int32_t>(count, [&] {
        if (m_deleted)
            FailDeleted();
        return static_cast<std::int32_t>(m_items.size());
    });
}

HResult ControlList::GetItem(std::int32_t index, vbe::ICommandBarControl** control)
{
    if (!control)
        return com::Result::Pointer;
    *control = nullptr;
    return com::Guarded([&] {
        if (m_deleted)
            FailDeleted();
        if (index < 1 || index > static_cast<std::int32_t>(m_items.size()))
            Fail(ErrorNumber::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
        *control = m_items[static_cast<std::size_t>(index - 1)]->Interface();
        (*control)->AddRef();
    });
}

HResult ControlList::Add(vbe::ControlType type, std::int32_t id, std::int32_t before, bool /*temporary*/,
    vbe::ICommandBarControl** control)
{
    if (!control)
        return com::Result::Pointer;
    *control = nullptr;
    const HResult result = com::Guarded([&] {
        *control = Add(type, id, before).Interface();
        (*control)->AddRef();
    });
    if (com::Succeeded(result))
        m_host.Observer().CommandBarsChanged();
    return result;
}

// CommandBar

CommandBar::CommandBar(com::IUnknown* outer, Host* host, QString name, bool menuBar)
    : Object(outer)
    , m_host(host)
    , m_name(std::move(name))
    , m_menuBar(menuBar)
    , m_controls(std::make_unique<ControlList>(*this, *host))
{
}

CommandBar::~CommandBar() = default;

void CommandBar::TakePlace(vbe::BarPosition position, std::int32_t top, std::int32_t left)
{
    m_position = position;
    m_top = top;
    m_left = left;
}

void CommandBar::MarkDeleted()
{
    m_deleted = true;
    m_controls->DeleteAll();
}

HResult CommandBar::Live(const std::function<void()>& body, bool changes)
{
    const HResult result = com::Guarded([&] {
        if (m_deleted)
            FailDeleted();
        body();
    });
    if (changes && com::Succeeded(result))
        m_host->Observer().CommandBarsChanged();
    return result;
}

HResult CommandBar::GetName(QString* name)
{
    return Live([&] { *name = m_name; });
}
HResult CommandBar::GetControls(vbe::ICommandBarControls** controls)
{
    if (!controls)
        return com::Result::Pointer;
    *controls = nullptr;
    return Live([&] {
        *controls = m_controls.get();
        m_controls->AddRef();
    });
}
HResult CommandBar::GetProtection(std::int32_t* protection)
{
    return Live([&] { *protection = m_protection; });
}
HResult CommandBar::PutProtection(std::int32_t protection)
{
    return Live([&] { m_protection = protection; }, true);
}
HResult CommandBar::GetRowIndex(std::int32_t* rowIndex)
{
    return Live([&] { *rowIndex = m_rowIndex; });
}
HResult CommandBar::PutRowIndex(std::int32_t rowIndex)
{
    return Live([&] { m_rowIndex = rowIndex; }, true);
}
HResult CommandBar::GetTop(std::int32_t* top)
{
    return Live([&] { *top = m_top; });
}
HResult CommandBar::PutTop(std::int32_t top)
{
    return Live([&] { m_top = top; }, true);
}
HResult CommandBar::GetLeft(std::int32_t* left)
{
    return Live([&] { *left = m_left; });
}
HResult CommandBar::PutLeft(std::int32_t left)
{
    return Live([&] { m_left = left; }, true);
}
HResult CommandBar::GetPosition(vbe::BarPosition* position)
{
    return Live([&] { *position = m_position; });
}
HResult CommandBar::PutPosition(vbe::BarPosition position)
{
    return Live(
        [&] {
            if (m_menuBar && position != vbe::BarPosition::Top)
                Fail(ErrorNumber::InvalidProcedureCall, QStringLiteral("The menu bar stays at the top"));
            if (static_cast<int>(position) < 0 || static_cast<int>(position) > 4)
                Fail(ErrorNumber::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
            m_position = position;
        },
        true);
}
HResult CommandBar::GetVisible(bool* visible)
{
    return Live([&] { *visible = m_visible; });
}
HResult CommandBar::PutVisible(bool visible)
{
    return Live([&] { m_visible = visible; }, true);
}
HResult CommandBar::Delete()
{
    return Live(
        [&] {
            if (m_menuBar)
                Fail(ErrorNumber::InvalidProcedureCall, QStringLiteral("The menu bar cannot be deleted"));
            m_host->Bars().Remove(*this);
        },
        true);
}

// CommandBars

CommandBars::CommandBars(com::IUnknown& owner, Host& host)
    : Part(owner)
    , m_host(host)
{
}

CommandBar* CommandBars::Find(const QString& name) const
{
    for (const auto& bar : m_bars) {
        if (EqualText(bar->Name(), name))
            return bar.Get();
    }
    return nullptr;
}

CommandBar& CommandBars::Add(const QString& name, vbe::BarPosition position, bool menuBar)
{
    if (name.trimmed().isEmpty() || Find(name))
        Fail(ErrorNumber::InvalidProcedureCall,
            QStringLiteral("A command bar named '%1' exists already").arg(name));
    auto bar = com::MakeObject<CommandBar>(&m_host, name, menuBar);
    bar->TakePlace(position, 0, 0);
    m_bars.push_back(bar);
    return *bar.Get();
}

void CommandBars::Remove(CommandBar& bar)
{
    const auto found
        = std::find_if(m_bars.begin(), m_bars.end(), [&](const auto& item) { return item.Get() == &bar; });
    if (found == m_bars.end())
        return;
    com::ComPtr<CommandBar> keep = *found;
    m_bars.erase(found);
    keep->MarkDeleted();
}

void CommandBars::Clear()
{
    while (!m_bars.empty())
        Remove(*m_bars.back().Get());
}

HResult CommandBars::GetCount(std::int32_t* count)
{
    return Out<std::int32_t>(count, [&] { return static_cast<std::int32_t>(m_bars.size()); });
}

HResult CommandBars::GetItem(std::int32_t index, vbe::ICommandBar** bar)
{
    if (!bar)
        return com::Result::Pointer;
    *bar = nullptr;
    return com::Guarded([&] {
        if (index < 1 || index > static_cast<std::int32_t>(m_bars.size()))
            Fail(ErrorNumber::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
        *bar = m_bars[static_cast<std::size_t>(index - 1)].Get();
        (*bar)->AddRef();
    });
}

HResult CommandBars::GetItemByName(const QString& name, vbe::ICommandBar** bar)
{
    if (!bar)
        return com::Result::Pointer;
    *bar = nullptr;
    return com::Guarded([&] {
        CommandBar* found = Find(name);
        if (!found)
            Fail(ErrorNumber::InvalidProcedureCall, QStringLiteral("No command bar named '%1'").arg(name));
        *bar = found;
        found->AddRef();
    });
}

HResult CommandBars::Add(
    const QString& name, vbe::BarPosition position, bool /*temporary*/, vbe::ICommandBar** bar)
{
    if (!bar)
        return com::Result::Pointer;
    *bar = nullptr;
    const HResult result = com::Guarded([&] {
        *bar = &Add(name, position);
        (*bar)->AddRef();
    });
    if (com::Succeeded(result))
        m_host.Observer().CommandBarsChanged();
    return result;
}

// CommandBarEvents

CommandBarEvents::CommandBarEvents(com::IUnknown* outer, Host* host)
    : Object(outer)
    , m_host(host)
{
}

bool CommandBarEvents::Fire(vbe::ICommandBarControl* control)
{
    bool handled = false;
    bool cancelDefault = false;
    // A sink may unadvise itself or others meanwhile.
    const auto sinks = m_sinks;
    for (const auto& [cookie, sink] : sinks) {
        if (!m_host)
            break;
        QString failure;
        try {
            const HResult result = sink->Click(control, &handled, &cancelDefault);
            if (com::Failed(result)) {
                const Error error = com::ErrorFromResult(result, QStringLiteral("Click"));
                failure = QStringLiteral("Error %1: %2").arg(error.Number()).arg(error.Description());
            }
        } catch (const Error& error) {
            failure = QStringLiteral("Error %1: %2").arg(error.Number()).arg(error.Description());
        } catch (const std::exception& error) {
            failure = QString::fromLocal8Bit(error.what());
        } catch (...) {
            failure = QStringLiteral("an unknown exception");
        }
        if (!failure.isEmpty() && m_host)
            m_host->ReportError(
                QStringLiteral("Click"), QStringLiteral("An add-in failed on a click: ") + failure);
    }
    return cancelDefault;
}

HResult CommandBarEvents::Advise(vbe::ICommandBarClickSink* sink, std::uint32_t* cookie)
{
    if (!sink || !cookie)
        return com::Result::Pointer;
    *cookie = m_next++;
    m_sinks.emplace_back(*cookie, com::ComPtr<vbe::ICommandBarClickSink>(sink));
    return com::Result::Ok;
}

HResult CommandBarEvents::Unadvise(std::uint32_t cookie)
{
    const auto found = std::find_if(
        m_sinks.begin(), m_sinks.end(), [&](const auto& entry) { return entry.first == cookie; });
    if (found == m_sinks.end())
        return com::Result::NoConnection;
    m_sinks.erase(found);
    return com::Result::Ok;
}

} // namespace vx::host
