// The host's command bars: the menu bar "Menu Bar" and the toolbars, each a list of controls,
// popups holding lists of their own. The host's own commands are controls too, so that an
// add-in counts and places its own among them; the window draws whatever this model holds.
// Owned by the host; a deleted bar or control stays valid for whoever holds it and answers
// Error 91.
#pragma once

#include "host/Part.h"
#include "platform/com/Object.h"
#include "platform/vbe/CommandBars.h"

#include <functional>
#include <vector>

namespace vx::host {

class Host;
class ControlList;
class CommandBarEvents;

// What every control is, button or popup.
class Control {
public:
    virtual ~Control();

    vbe::ControlType Type() const { return m_type; }
    const QString& Caption() const { return m_caption; }
    bool BeginGroup() const { return m_beginGroup; }
    std::int32_t FaceId() const { return m_faceId; }
    const QString& TooltipText() const { return m_tooltip; }
    vbe::ButtonStyle Style() const { return m_style; }
    bool Visible() const { return m_visible; }
    bool Enabled() const { return m_enabled; }
    const QImage& Picture() const { return m_picture; }
    bool IsDeleted() const { return m_deleted; }
    // The popup's controls; nothing for a button.
    virtual ControlList* Children() { return nullptr; }
    virtual vbe::ICommandBarControl* Interface() = 0;

    // The host's own command behind a built-in control.
    void SetAction(std::function<void()> action) { m_action = std::move(action); }
    // A user's click: the add-ins' sinks hear it first, then the built-in action runs unless a
    // sink cancelled it. A sink's failure is reported and does not stop the others.
    void Click();
    CommandBarEvents& Events();

protected:
    Control(Host& host, ControlList& parent, vbe::ControlType type, std::int32_t id);

    // The members shared by both interfaces.
    com::HResult DoGetType(vbe::ControlType* type);
    com::HResult DoGetId(std::int32_t* id);
    com::HResult DoGetCaption(QString* caption);
    com::HResult DoPutCaption(const QString& caption);
    com::HResult DoGetBeginGroup(bool* value);
    com::HResult DoPutBeginGroup(bool value);
    com::HResult DoGetFaceId(std::int32_t* value);
    com::HResult DoPutFaceId(std::int32_t value);
    com::HResult DoGetTooltipText(QString* text);
    com::HResult DoPutTooltipText(const QString& text);
    com::HResult DoGetStyle(vbe::ButtonStyle* style);
    com::HResult DoPutStyle(vbe::ButtonStyle style);
    com::HResult DoGetVisible(bool* value);
    com::HResult DoPutVisible(bool value);
    com::HResult DoGetEnabled(bool* value);
    com::HResult DoPutEnabled(bool value);
    com::HResult DoGetPicture(QImage* picture);
    com::HResult DoPutPicture(const QImage& picture);
    com::HResult DoExecute();
    com::HResult DoDelete();

    // Runs a member: Error 91 once deleted, and the window hears of a change.
    com::HResult Live(const std::function<void()>& body, bool changes = false);
    Host& OwnerHost() const { return m_host; }

private:
    friend class ControlList;

    Host& m_host;
    ControlList* m_parent;
    vbe::ControlType m_type;
    std::int32_t m_id;
    QString m_caption;
    bool m_beginGroup = false;
    std::int32_t m_faceId = 0;
    QString m_tooltip;
    vbe::ButtonStyle m_style = vbe::ButtonStyle::Automatic;
    bool m_visible = true;
    bool m_enabled = true;
    QImage m_picture;
    bool m_deleted = false;
    std::function<void()> m_action;
    com::ComPtr<CommandBarEvents> m_events;
};

// The controls of a bar or popup, in order.
class ControlList final : public Part<vbe::ICommandBarControls> {
public:
    ControlList(com::IUnknown& owner, Host& host);
    ~ControlList() override;

    const std::vector<Control*>& Items() const { return m_items; }
    // before: 1-based position the new control takes; 0 or past the end adds it last.
    Control& Add(vbe::ControlType type, std::int32_t id, std::int32_t before);
    void Remove(Control& control);
    void DeleteAll();

    com::HResult GetCount(std::int32_t* count) override;
    com::HResult GetItem(std::int32_t index, vbe::ICommandBarControl** control) override;
    com::HResult Add(vbe::ControlType type, std::int32_t id, std::int32_t before, bool temporary,
        vbe::ICommandBarControl** control) override;

    void SetDeleted() { m_deleted = true; }

private:
    Host& m_host;
    std::vector<Control*> m_items;
    std::vector<com::ComPtr<com::IUnknown>> m_references;
    bool m_deleted = false;
};

class CommandBar final : public com::Object<vbe::ICommandBar> {
public:
    CommandBar(com::IUnknown* outer, Host* host, QString name, bool menuBar);

    const QString& Name() const { return m_name; }
    bool IsMenuBar() const { return m_menuBar; }
    bool IsDeleted() const { return m_deleted; }
    ControlList& Controls() { return *m_controls; }
    std::int32_t Protection() const { return m_protection; }
    std::int32_t RowIndex() const { return m_rowIndex; }
    std::int32_t Top() const { return m_top; }
    std::int32_t Left() const { return m_left; }
    vbe::BarPosition Position() const { return m_position; }
    bool Visible() const { return m_visible; }

    // What the user did to the window's toolbar, told back without a redraw.
    void TakeVisible(bool visible) { m_visible = visible; }
    void TakePlace(vbe::BarPosition position, std::int32_t top, std::int32_t left);
    void MarkDeleted();

    com::HResult GetName(QString* name) override;
    com::HResult GetControls(vbe::ICommandBarControls** controls) override;
    com::HResult GetProtection(std::int32_t* protection) override;
    com::HResult PutProtection(std::int32_t protection) override;
    com::HResult GetRowIndex(std::int32_t* rowIndex) override;
    com::HResult PutRowIndex(std::int32_t rowIndex) override;
    com::HResult GetTop(std::int32_t* top) override;
    com::HResult PutTop(std::int32_t top) override;
    com::HResult GetLeft(std::int32_t* left) override;
    com::HResult PutLeft(std::int32_t left) override;
    com::HResult GetPosition(vbe::BarPosition* position) override;
    com::HResult PutPosition(vbe::BarPosition position) override;
    com::HResult GetVisible(bool* visible) override;
    com::HResult PutVisible(bool visible) override;
    com::HResult Delete() override;

private:
    com::HResult Live(const std::function<void()>& body, bool changes = false);

    Host* m_host;
    QString m_name;
    bool m_menuBar;
    std::int32_t m_protection = 0;
    std::int32_t m_rowIndex = 0;
    std::int32_t m_top = 0;
    std::int32_t m_left = 0;
    vbe::BarPosition m_position = vbe::BarPosition::Top;
    bool m_visible = true;
    bool m_deleted = false;
    std::unique_ptr<ControlList> m_controls;

    ~CommandBar() override;
};

// The host's bars, in order; the first is the menu bar.
class CommandBars final : public Part<vbe::ICommandBars> {
public:
    CommandBars(com::IUnknown& owner, Host& host);

    const std::vector<com::ComPtr<CommandBar>>& Items() const { return m_bars; }
    CommandBar* Find(const QString& name) const;
    CommandBar& Add(const QString& name, vbe::BarPosition position, bool menuBar = false);
    void Remove(CommandBar& bar);
    void Clear();

    com::HResult GetCount(std::int32_t* count) override;
    com::HResult GetItem(std::int32_t index, vbe::ICommandBar** bar) override;
    com::HResult GetItemByName(const QString& name, vbe::ICommandBar** bar) override;
    com::HResult Add(
        const QString& name, vbe::BarPosition position, bool temporary, vbe::ICommandBar** bar) override;

private:
    Host& m_host;
    std::vector<com::ComPtr<CommandBar>> m_bars;
};

// The click events of one control, as Events.CommandBarEvents hands them out.
class CommandBarEvents final : public com::Object<vbe::ICommandBarEvents> {
public:
    CommandBarEvents(com::IUnknown* outer, Host* host);

    // Every sink in advise order, each guarded; returns whether the default was cancelled.
    bool Fire(vbe::ICommandBarControl* control);
    void Forget() { m_host = nullptr; }

    com::HResult Advise(vbe::ICommandBarClickSink* sink, std::uint32_t* cookie) override;
    com::HResult Unadvise(std::uint32_t cookie) override;

private:
    Host* m_host;
    std::uint32_t m_next = 1;
    std::vector<std::pair<std::uint32_t, com::ComPtr<vbe::ICommandBarClickSink>>> m_sinks;
};

} // namespace vx::host
