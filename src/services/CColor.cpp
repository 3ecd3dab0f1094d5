/*
 * Keeps three forms of one colour in step: whichever form a caller sets, the other two are derived
 * from it at once. The long value and the bytes go through RGBToHSV, while hue, saturation and
 * value go through ColorFromHSV, whose result is then split into bytes.
 */
#include "services/CColor.h"

#include <algorithm>
#include <cmath>

namespace vx::services {

void CColor::InitFromLongColor(std::int32_t color)
{
    // Stored whole, although only the low 24 bits reach the components: 0xFF8000 gives red 0,
    // green 128 and blue 255.
    m_longColor = color;
    m_red = static_cast<std::uint8_t>(color & 0xFF);
    m_green = static_cast<std::uint8_t>((color >> 8) & 0xFF);
    m_blue = static_cast<std::uint8_t>((color >> 16) & 0xFF);
    RGBToHSV();
}

void CColor::InitFromRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    m_red = red;
    m_green = green;
    m_blue = blue;
    m_longColor = red + 256 * green + 65536 * blue;
    RGBToHSV();
}

void CColor::InitFromHSV(float hue, float saturation, float value)
{
    // Kept as given and not recomputed from the rounded bytes, so the getters return exactly what
    // was set.
    m_hue = hue;
    m_saturation = saturation;
    m_value = value;
    Guarded(m_errors, QStringLiteral("CColor.ColorFromHSV"), [&] { m_longColor = ColorFromHSV(); });
    m_red = static_cast<std::uint8_t>(m_longColor & 0xFF);
    m_green = static_cast<std::uint8_t>((m_longColor >> 8) & 0xFF);
    m_blue = static_cast<std::uint8_t>((m_longColor >> 16) & 0xFF);
}

void CColor::RGBToHSV()
{
    const float r = m_red / 255.0f;
    const float g = m_green / 255.0f;
    const float b = m_blue / 255.0f;
    const float max = std::max({ r, g, b });
    const float min = std::min({ r, g, b });
    const float delta = max - min;
    const float s = max == 0 ? 0 : delta / max;
    float hue = 0;
    // Black and greys have no saturation and a delta of 0; they keep hue 0 and avoid the division.
    if (s != 0) {
        const float rc = (max - r) / delta;
        const float gc = (max - g) / delta;
        const float bc = (max - b) / delta;
        // The largest component picks the base of 0, 2 or 4 sixths of the circle. For 255, 128, 0
        // red leads, bc is 1 and gc about 0.498, which gives about 30 degrees.
        if (r == max)
            hue = bc - gc;
        else if (g == max)
            hue = 2 + rc - bc;
        else
            hue = 4 + gc - rc;
        hue *= 60;
        // Reds that lean to blue come out negative: 255, 0, 128 gives about -30, stored as 330.
        if (hue < 0)
            hue += 360;
    }
    m_hue = hue;
    m_saturation = s * 100;
    m_value = max * 100;
}

std::int32_t CColor::ColorFromHSV() const
{
    const float v = m_value / 100;
    float red = v;
    float green = v;
    float blue = v;
    if (m_saturation != 0) {
        float sector = m_hue / 60;
        // 360 degrees is the same red as 0 and would otherwise fall to the default case.
        if (sector == 6)
            sector = 0;
        // Floor, not truncation: a hue of -30 gives sector -1 and so black, where truncation would
        // give 0.
        const int i = static_cast<int>(std::floor(sector));
        const float f = sector - i;
        const float s = m_saturation / 100;
        const float p = v * (1 - s);
        const float q = v * (1 - s * f);
        const float t = v * (1 - s * (1 - f));
        switch (i) {
        case 0:
            red = v;
            green = t;
            blue = p;
            break;
        case 1:
            red = q;
            green = v;
            blue = p;
            break;
        case 2:
            red = p;
            green = v;
            blue = t;
            break;
        case 3:
            red = p;
            green = q;
            blue = v;
            break;
        case 4:
            red = t;
            green = p;
            blue = v;
            break;
        case 5:
            red = v;
            green = p;
            blue = q;
            break;
        default:
            red = green = blue = 0;
            break;
        }
    }
    auto byte = [](float component) {
        // The factor just under 256 spreads 0 to 1 evenly over the bytes: 1 gives 255 and 0.5
        // gives 127. The clamp holds components outside that range.
        return static_cast<std::int32_t>(std::clamp(std::floor(255.9999f * component), 0.0f, 255.0f));
    };
    return byte(red) + 256 * byte(green) + 65536 * byte(blue);
}

} // namespace vx::services
