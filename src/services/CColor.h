// One colour held at once as a 32-bit colour value (red in the low byte), as
// red, green and blue, and as hue (degrees), saturation and value (percent).
#pragma once

#include "services/ErrorSink.h"

#include <cstdint>

namespace vx::services {

class CColor {
public:
    explicit CColor(ErrorSink* errors = nullptr)
        : m_errors(errors)
    {
    }

    std::int32_t LongColor() const { return m_longColor; }
    std::uint8_t RgbRed() const { return m_red; }
    std::uint8_t RgbGreen() const { return m_green; }
    std::uint8_t RgbBlue() const { return m_blue; }
    float HsvHue() const { return m_hue; }
    float HsvSaturation() const { return m_saturation; }
    float HsvValue() const { return m_value; }

    void InitFromLongColor(std::int32_t color);
    void InitFromRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    // A hue below 0 or above 360 gives black.
    void InitFromHSV(float hue, float saturation, float value);

private:
    void RGBToHSV();
    std::int32_t ColorFromHSV() const;

    ErrorSink* m_errors;
    std::int32_t m_longColor = 0;
    std::uint8_t m_red = 0;
    std::uint8_t m_green = 0;
    std::uint8_t m_blue = 0;
    float m_hue = 0;
    float m_saturation = 0;
    float m_value = 0;
};

} // namespace vx::services
