// The host's command bars as the add-ins see them: the menu bar and the toolbars, each a bar
// of controls; a popup control holds controls of its own. Index arguments count from 1, as
// the collections always have. A deleted bar or control answers every call with Error 91
// except Release. Pictures are handed over directly (PutPicture), never through the clipboard.
#pragma once

#include "platform/com/Unknown.h"

#include <QImage>
#include <QString>

namespace vx::vbe {

enum class ControlType : std::int32_t { Button = 1, Popup = 10 };

enum class ButtonStyle : std::int32_t { Automatic = 0, Icon = 1, Caption = 2, IconAndCaption = 3 };

// Where a bar is docked.
enum class BarPosition : std::int32_t { Left = 0, Top = 1, Right = 2, Bottom = 3, Floating = 4 };

// Protection bits of a bar.
namespace BarProtection {
inline constexpr std::int32_t None = 0;
inline constexpr std::int32_t NoCustomize = 1;
inline constexpr std::int32_t NoResize = 2;
inline constexpr std::int32_t NoMove = 4;
inline constexpr std::int32_t NoChangeVisible = 8;
} // namespace BarProtection

// The host's built-in face that shows a page with a globe, as used for documentation.
inline constexpr std::int32_t kFaceIdDocumentation = 926;

class ICommandBarControls;

class ICommandBarControl : public com::IUnknown {
public:
    static constexpr com::Guid Iid = com::Guid::Literal("{B21F0624-2F80-4E92-8779-69E0180926BA}");
    using Base = com::IUnknown;

    virtual com::HResult GetType(ControlType* type) = 0;
    virtual com::HResult GetId(std::int32_t* id) = 0;
    virtual com::HResult GetCaption(QString* caption) = 0;
    virtual com::HResult PutCaption(const QString& caption) = 0;
    virtual com::HResult GetBeginGroup(bool* beginGroup) = 0;
    virtual com::HResult PutBeginGroup(bool beginGroup) = 0;
    // 0: no built-in face.
    virtual com::HResult GetFaceId(std::int32_t* faceId) = 0;
    virtual com::HResult PutFaceId(std::int32_t faceId) = 0;
    virtual com::HResult GetTooltipText(QString* text) = 0;
    virtual com::HResult PutTooltipText(const QString& text) = 0;
    virtual com::HResult GetStyle(ButtonStyle* style) = 0;
    virtual com::HResult PutStyle(ButtonStyle style) = 0;
    virtual com::HResult GetVisible(bool* visible) = 0;
    virtual com::HResult PutVisible(bool visible) = 0;
    virtual com::HResult GetEnabled(bool* enabled) = 0;
    virtual com::HResult PutEnabled(bool enabled) = 0;
    // A picture of the button's own; it replaces the built-in face.
    virtual com::HResult GetPicture(QImage* picture) = 0;
    virtual com::HResult PutPicture(const QImage& picture) = 0;
    // Raises the control's Click as a user's click would.
    virtual com::HResult Execute() = 0;
    virtual com::HResult Delete() = 0;
};

// A control that opens a menu of controls.
class ICommandBarPopup : public ICommandBarControl {
public:
    static constexpr com::Guid Iid = com::Guid::Literal("{DF1944CA-418B-4EB3-8ACE-AF65CF81AE8C}");
    using Base = ICommandBarControl;

    virtual com::HResult GetControls(ICommandBarControls** controls) = 0;
};

class ICommandBarControls : public com::IUnknown {
public:
    static constexpr com::Guid Iid = com::Guid::Literal("{A7098222-BF66-4FC2-87F6-CA8617E7959A}");
    using Base = com::IUnknown;

    virtual com::HResult GetCount(std::int32_t* count) = 0;
    // Error 9 for an index outside 1 to Count.
    virtual com::HResult GetItem(std::int32_t index, ICommandBarControl** control) = 0;
    // before: the index the new control takes, 0 to add it at the end. id 1 is a control of
    // the add-in's own; a temporary control is not kept once the host ends (this host keeps
    // none). A popup answers QueryInterface for ICommandBarPopup.
    virtual com::HResult Add(
        ControlType type, std::int32_t id, std::int32_t before, bool temporary, ICommandBarControl** control)
        = 0;
};

class ICommandBar : public com::IUnknown {
public:
    static constexpr com::Guid Iid = com::Guid::Literal("{4ED26A2A-00CB-4FBB-B8FF-3A2D77D03EC4}");
    using Base = com::IUnknown;

    virtual com::HResult GetName(QString* name) = 0;
    virtual com::HResult GetControls(ICommandBarControls** controls) = 0;
    virtual com::HResult GetProtection(std::int32_t* protection) = 0;
    virtual com::HResult PutProtection(std::int32_t protection) = 0;
    // Toolbars sharing a dock are ordered by row index; equal ones share a row.
    virtual com::HResult GetRowIndex(std::int32_t* rowIndex) = 0;
    virtual com::HResult PutRowIndex(std::int32_t rowIndex) = 0;
    // Pixels from the screen's corner, for a floating bar.
    virtual com::HResult GetTop(std::int32_t* top) = 0;
    virtual com::HResult PutTop(std::int32_t top) = 0;
    virtual com::HResult GetLeft(std::int32_t* left) = 0;
    virtual com::HResult PutLeft(std::int32_t left) = 0;
    virtual com::HResult GetPosition(BarPosition* position) = 0;
    virtual com::HResult PutPosition(BarPosition position) = 0;
    virtual com::HResult GetVisible(bool* visible) = 0;
    virtual com::HResult PutVisible(bool visible) = 0;
    // The menu bar cannot be deleted (Error 5).
    virtual com::HResult Delete() = 0;
};

class ICommandBars : public com::IUnknown {
public:
    static constexpr com::Guid Iid = com::Guid::Literal("{1EEA6682-4BFD-45AA-9476-114428128974}");
    using Base = com::IUnknown;

    virtual com::HResult GetCount(std::int32_t* count) = 0;
    virtual com::HResult GetItem(std::int32_t index, ICommandBar** bar) = 0;
    // Case-blind; Error 5 when no bar has the name. The menu bar is "Menu Bar".
    virtual com::HResult GetItemByName(const QString& name, ICommandBar** bar) = 0;
    // A new, empty toolbar; Error 5 when a bar of that name exists.
    virtual com::HResult Add(const QString& name, BarPosition position, bool temporary, ICommandBar** bar)
        = 0;
};

// What a client implements to hear a control's clicks. Leaving handled and cancelDefault as
// they come is the usual answer; cancelDefault true stops a built-in control's own action.
class ICommandBarClickSink : public com::IUnknown {
public:
    static constexpr com::Guid Iid = com::Guid::Literal("{C4D6EAFB-D510-411E-B27A-747F9450C1C8}");
    using Base = com::IUnknown;

    virtual com::HResult Click(ICommandBarControl* control, bool* handled, bool* cancelDefault) = 0;
};

// The click events of one control. Sinks hear them in the order they were advised.
class ICommandBarEvents : public com::IUnknown {
public:
    static constexpr com::Guid Iid = com::Guid::Literal("{8FE3271B-0B5A-4CAF-90D7-48437690E0EB}");
    using Base = com::IUnknown;

    virtual com::HResult Advise(ICommandBarClickSink* sink, std::uint32_t* cookie) = 0;
    virtual com::HResult Unadvise(std::uint32_t cookie) = 0;
};

// The root object's Events.
class IEvents : public com::IUnknown {
public:
    static constexpr com::Guid Iid = com::Guid::Literal("{52F39A89-FA0A-401F-AD03-A85455023CB6}");
    using Base = com::IUnknown;

    // Error 91 for no control.
    virtual com::HResult GetCommandBarEvents(ICommandBarControl* control, ICommandBarEvents** events) = 0;
};

} // namespace vx::vbe
