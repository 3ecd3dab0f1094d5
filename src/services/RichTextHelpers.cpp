#include "services/RichTextHelpers.h"

namespace vx::services::mGlobals {

QString RGBColorToRTFString(std::int32_t color)
{
    const auto value = static_cast<std::uint32_t>(color);
    return QStringLiteral("\\Red") + QString::number(value & 0xFF) + QStringLiteral("\\Green")
        + QString::number((value >> 8) & 0xFF) + QStringLiteral("\\Blue")
        + QString::number((value >> 16) & 0xFF) + u';';
}

} // namespace vx::services::mGlobals
