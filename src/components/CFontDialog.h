// The font dialog over a font object: set Font (or let Show make a default one), Flags and
// Color, call Show, read the font back. No part of the program uses it yet.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

class QPrinter;

namespace vx::components {

// The font object: a name that stays as given (Tahoma stays Tahoma), size in points, weight
// 100 to 900 (400 normal, 700 bold).
struct StdFont {
    QString Name = QStringLiteral("MS Sans Serif");
    double Size = 8.25;
    std::int16_t Weight = 400;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
};

namespace ChooseFontFlag {
inline constexpr std::int32_t ScreenFonts = 0x1;
inline constexpr std::int32_t PrinterFonts = 0x2;
inline constexpr std::int32_t EnableHook = 0x8;
inline constexpr std::int32_t EnableTemplate = 0x10;
inline constexpr std::int32_t InitToLogFontStruct = 0x40;
inline constexpr std::int32_t Effects = 0x100;
inline constexpr std::int32_t Apply = 0x200;
inline constexpr std::int32_t LimitSize = 0x2000;
} // namespace ChooseFontFlag

class CFontDialog {
public:
    // The program's printer stands behind the printer fonts.
    explicit CFontDialog(QPrinter* programPrinter = nullptr);

    std::int16_t Style() const { return m_style; }
    void SetStyle(std::int16_t value) { m_style = value; }
    std::int16_t Min() const { return m_min; }
    void SetMin(std::int16_t value) { m_min = value; }
    std::int16_t Max() const { return m_max; }
    void SetMax(std::int16_t value) { m_max = value; }
    QWidget* HWndParent() const { return m_parent; }
    void SetHWndParent(QWidget* value) { m_parent = value; }
    std::int32_t FontType() const { return m_fontType; }
    void SetFontType(std::int32_t value) { m_fontType = value; }
    std::shared_ptr<StdFont> Font() const { return m_font; }
    void SetFont(std::shared_ptr<StdFont> value) { m_font = std::move(value); }
    std::int32_t Flags() const { return m_flags; }
    void SetFlags(std::int32_t value) { m_flags = value; }
    std::int32_t Color() const { return m_color; }
    void SetColor(std::int32_t value) { m_color = value; }

    bool Show();

    // The device whose fonts the last Show offered: the printer, or none for the screen.
    QPrinter* Device() const { return m_device; }

private:
    QPrinter* m_programPrinter;
    QPrinter* m_device = nullptr;
    std::int32_t m_color = 0;
    std::int32_t m_flags = 0;
    std::int32_t m_fontType = 0;
    QPointer<QWidget> m_parent;
    std::int16_t m_max = 0;
    std::int16_t m_min = 0;
    std::int16_t m_style = 0;
    std::shared_ptr<StdFont> m_font;
};

} // namespace vx::components
