// Lists the installed fonts into a receiver: the viewer fills the font list of its notes
// toolbar and the options dialog its font-name box this way. One enumeration runs at a time.
#pragma once

#include "components/Component.h"

#include <QPaintDevice>
#include <QString>
#include <cstdint>

namespace vx::components {

// What a receiver of GetFonts implements. The bodies here do nothing; HasFont answers False.
class IEnumFontSink {
public:
    virtual ~IEnumFontSink() = default;
    virtual bool HasFont(const QString& sFaceName);
    virtual void AddFont(const QString& sFaceName, const QString& sStyle, const QString& sCharset,
        std::int32_t lCharset, bool bPrinterFont);
};

namespace mEnumerateFonts {

// Character sets as the old font records numbered them.
inline constexpr std::uint8_t AnsiCharset = 0;
inline constexpr std::uint8_t DefaultCharset = 1;
inline constexpr std::uint8_t SymbolCharset = 2;

// The fonts of hDC in charSet (DefaultCharset: every set a font has) into sink: HasFont is
// asked with the face name, a blank and the script name, and AddFont follows when it answers
// False. Without bPrinterFont only outline (TrueType-like) fonts are reported. With a face name
// (at most 31 characters) only that face comes, once per style. Returns the last value the
// callback gave (1), 0 when nothing came or another enumeration runs.
// Failures go to report, and a receiver that fails loses only that font.
std::int32_t GetFonts(QPaintDevice* hDC, IEnumFontSink* sink, bool bPrinterFont, const QString& faceName,
    std::uint8_t charSet, const ErrorReporter& report = {});

// One font as the platform reported it.
struct FontRecord {
    QString faceName;
    QString styleName;
    QString scriptName;
    std::uint8_t charSet = 0;
    bool trueType = false;
};

// The callback for each font; always 1, go on. The application value is the face-name flag.
std::int32_t EnumFontFamExProc(const FontRecord& font, bool faceNameGiven);

} // namespace mEnumerateFonts
} // namespace vx::components
