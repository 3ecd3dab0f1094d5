// Windows measured controls in twips; 15 of them are one device-independent pixel.
#pragma once

#include "platform/basic/Variant.h"

namespace vx {

inline constexpr int TwipsPerPixel = 15;

inline int TwipsToPixels(double twips)
{
    return static_cast<int>(RoundHalfEven(twips / TwipsPerPixel));
}

inline int PixelsToTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

} // namespace vx
