// Reads the text metrics of the font of a window or a device context, and tells whether the
// screen uses large system fonts (the splash window moves its labels by that). Values are in
// the device's pixels. A device context is a paint device; a window's font is the widget's, any
// other device's the application's.
#pragma once

#include <QPaintDevice>
#include <QWidget>
#include <cstdint>

namespace vx::components {

class CTextMetrics {
public:
    // The record of the last successful read, with the old field meanings.
    struct Record {
        std::int32_t height = 0;
        std::int32_t ascent = 0;
        std::int32_t descent = 0;
        std::int32_t internalLeading = 0;
        std::int32_t externalLeading = 0;
        std::int32_t aveCharWidth = 0;
        std::int32_t maxCharWidth = 0;
        std::int32_t weight = 0;
        std::int32_t overhang = 0;
        std::int32_t digitizedAspectX = 0;
        std::int32_t digitizedAspectY = 0;
        std::int32_t firstChar = 0;
        std::int32_t lastChar = 0;
        std::int32_t defaultChar = 0;
        std::int32_t breakChar = 0;
        std::int32_t italic = 0;
        std::int32_t underlined = 0;
        std::int32_t struckOut = 0;
        std::int32_t pitchAndFamily = 0;
        std::int32_t charSet = 0;
    };

    std::int32_t Ascent() const { return Get().ascent; }
    std::int32_t AverageCharWidth() const { return Get().aveCharWidth; }
    std::int32_t BreakChar() const { return Get().breakChar; }
    std::int32_t CharSet() const { return Get().charSet; }
    std::int32_t DefaultChar() const { return Get().defaultChar; }
    std::int32_t Descent() const { return Get().descent; }
    std::int32_t DigitizedAspectX() const { return Get().digitizedAspectX; }
    std::int32_t DigitizedAspectY() const { return Get().digitizedAspectY; }
    std::int32_t ExternalLeading() const { return Get().externalLeading; }
    std::int32_t FirstChar() const { return Get().firstChar; }
    std::int32_t Height() const { return Get().height; }
    std::int32_t InternalLeading() const { return Get().internalLeading; }
    std::int32_t Italic() const { return Get().italic; }
    // True when the screen's system font cell is taller than 16 pixels.
    bool LargeFonts() const;
    std::int32_t LastChar() const { return Get().lastChar; }
    std::int32_t MaxCharWidth() const { return Get().maxCharWidth; }
    std::int32_t Overhang() const { return Get().overhang; }
    // The family bits only; the four pitch bits are masked off.
    std::int32_t PitchAndFamily() const { return Get().pitchAndFamily & 0xF0; }
    std::int32_t StruckOut() const { return Get().struckOut; }
    std::int32_t Underlined() const { return Get().underlined; }
    std::int32_t Weight() const { return Get().weight; }

    void InitFromHDC(QPaintDevice* hDC);
    void InitFromHWnd(QWidget* hWnd);

    // The record for a font on a device, as the reads take it.
    static Record Measure(const QFont& font, QPaintDevice* device);

private:
    const Record& Get() const;

    Record m_record;
    bool m_initialised = false;
};

} // namespace vx::components
