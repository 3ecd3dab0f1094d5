#include "viewer/designer/ui/PreviewColours.h"

namespace vx::viewer::designer {
namespace {

struct SystemColour {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// By index: scroll bar, desktop, active and inactive caption, menu, window,
// window frame, menu text, window text, caption text, active and inactive
// border, application workspace, highlight, highlight text, button face,
// button shadow, grey text, button text, inactive caption text, 3D highlight,
// 3D dark shadow, 3D light, tooltip text and tooltip background.
constexpr SystemColour kSystemColours[] = {
    { QPalette::Active, QPalette::Button },
    { QPalette::Active, QPalette::Dark },
    { QPalette::Active, QPalette::Highlight },
    { QPalette::Inactive, QPalette::Mid },
    { QPalette::Active, QPalette::Window },
    { QPalette::Active, QPalette::Base },
    { QPalette::Active, QPalette::Shadow },
    { QPalette::Active, QPalette::WindowText },
    { QPalette::Active, QPalette::Text },
    { QPalette::Active, QPalette::HighlightedText },
    { QPalette::Active, QPalette::Button },
    { QPalette::Active, QPalette::Button },
    { QPalette::Active, QPalette::Dark },
    { QPalette::Active, QPalette::Highlight },
    { QPalette::Active, QPalette::HighlightedText },
    { QPalette::Active, QPalette::Button },
    { QPalette::Active, QPalette::Dark },
    { QPalette::Disabled, QPalette::Text },
    { QPalette::Active, QPalette::ButtonText },
    { QPalette::Inactive, QPalette::Light },
    { QPalette::Active, QPalette::Light },
    { QPalette::Active, QPalette::Shadow },
    { QPalette::Active, QPalette::Midlight },
    { QPalette::Active, QPalette::ToolTipText },
    { QPalette::Active, QPalette::ToolTipBase },
};

} // namespace

QColor ColourFromNumber(qint32 number, const QPalette& palette)
{
    const auto bits = static_cast<quint32>(number);
    if ((bits & 0x80000000u) != 0) {
        const quint32 index = bits & 0xFFu;
        if (index < std::size(kSystemColours))
            return palette.color(kSystemColours[index].group, kSystemColours[index].role);
        return palette.color(QPalette::Active, QPalette::Button);
    }
    return QColor(static_cast<int>(bits & 0xFFu), static_cast<int>((bits >> 8) & 0xFFu),
        static_cast<int>((bits >> 16) & 0xFFu));
}

} // namespace vx::viewer::designer
