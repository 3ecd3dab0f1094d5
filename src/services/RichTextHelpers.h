// Pieces of the coloured-code header that the options dialog's preview
// shares: one entry of an RTF colour table.
#pragma once

#include <QString>
#include <cstdint>

namespace vx::services::mGlobals {

// "\Red255\Green0\Blue0;" for a colour value whose low byte is red, the next
// green and the third blue. The capitals are the stored form, which our RTF
// reader takes as well as lower case.
QString RGBColorToRTFString(std::int32_t color);

} // namespace vx::services::mGlobals
