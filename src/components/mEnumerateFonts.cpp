/*
 * Walks the font database and offers each matching combination of family, script and style to a
 * sink. GetFonts puts the sink, the printer flag and the reporter into globals, builds a
 * FontRecord for each combination and passes it to EnumFontFamExProc, which filters it and calls
 * the sink. A set g_sink marks an enumeration as running, so it has to be cleared at the end.
 */
#include "components/mEnumerateFonts.h"

#include "components/Component.h"

#include <QFontDatabase>
#include <array>

namespace vx::components {

bool IEnumFontSink::HasFont(const QString&)
{
    // A sink that overrides only AddFont therefore gets every font that passes the other filters.
    return false;
}

void IEnumFontSink::AddFont(const QString&, const QString&, const QString&, std::int32_t, bool)
{
}

namespace mEnumerateFonts {
namespace {

const QString kModule = QStringLiteral("mEnumerateFonts.");
constexpr int kFaceNameLength = 31;

// The receiver of the enumeration under way and its printer-font flag.
IEnumFontSink* g_sink = nullptr;
bool g_printerFont = false;
// Borrowed from the caller of GetFonts, so it is valid only during that call.
const ErrorReporter* g_report = nullptr;

struct Script {
    std::uint8_t charSet;
    QFontDatabase::WritingSystem system;
    const char16_t* name;
};

// The scripts by the old character-set numbers and names.
const std::array<Script, 15> kScripts { {
    { AnsiCharset, QFontDatabase::Latin, u"Western" },
    { 238, QFontDatabase::Latin, u"Central European" },
    { 204, QFontDatabase::Cyrillic, u"Cyrillic" },
    { 161, QFontDatabase::Greek, u"Greek" },
    { 162, QFontDatabase::Latin, u"Turkish" },
    { 186, QFontDatabase::Latin, u"Baltic" },
    { 177, QFontDatabase::Hebrew, u"Hebrew" },
    { 178, QFontDatabase::Arabic, u"Arabic" },
    { 163, QFontDatabase::Vietnamese, u"Vietnamese" },
    { 222, QFontDatabase::Thai, u"Thai" },
    { 128, QFontDatabase::Japanese, u"Japanese" },
    { 129, QFontDatabase::Korean, u"Hangul" },
    { 134, QFontDatabase::SimplifiedChinese, u"CHINESE_GB2312" },
    { 136, QFontDatabase::TraditionalChinese, u"CHINESE_BIG5" },
    { SymbolCharset, QFontDatabase::Symbol, u"Symbol" },
} };

bool Covers(const QString& family, const Script& script)
{
    // Several character sets share one writing system: a family with Latin and Greek passes for
    // Western, Central European, Turkish, Baltic and Greek, five records in all under
    // DefaultCharset.
    return QFontDatabase::writingSystems(family).contains(script.system);
}

} // namespace

std::int32_t EnumFontFamExProc(const FontRecord& font, bool faceNameGiven)
{
    static const ErrorReporter none;
    Guarded(g_report ? *g_report : none, kModule + QStringLiteral("EnumFontFamExProc"), [&] {
        IEnumFontSink* sink = g_sink;
        if (!sink)
            return;
        const QString style = faceNameGiven ? font.styleName : QString();
        if (!g_printerFont && !font.trueType)
            return;
        // The name asked for leaves out the style, so a sink that answers True for names it has
        // already taken gets only the first style of a face in each script.
        if (sink->HasFont(font.faceName + u' ' + font.scriptName))
            return;
        sink->AddFont(font.faceName, style, font.scriptName, font.charSet, g_printerFont);
    });
    // Also returned for a font that was filtered out, so a result of 1 from GetFonts does not
    // prove that AddFont was called.
    return 1;
}

std::int32_t GetFonts(QPaintDevice*, IEnumFontSink* sink, bool bPrinterFont, const QString& faceName,
    std::uint8_t charSet, const ErrorReporter& report)
{
    // Catches a sink that calls GetFonts from its own callback; going on would replace the globals
    // of the outer enumeration.
    if (g_sink)
        return 0;
    std::int32_t result = 0;
    Guarded(report, kModule + QStringLiteral("GetFonts"), [&] {
        g_sink = sink;
        g_report = &report;
        g_printerFont = bPrinterFont;
        // A longer name is cut before the lookup, so it finds nothing unless a family bears the
        // shortened name.
        const QString face = faceName.left(kFaceNameLength);
        const bool faceNameGiven = !face.isEmpty();
        const QStringList families = faceNameGiven ? QStringList { face } : QFontDatabase::families();
        for (const QString& family : families) {
            // This also rejects a requested face that is not installed; the result then stays 0.
            if (!QFontDatabase::hasFamily(family) || QFontDatabase::isPrivateFamily(family))
                continue;
            for (const Script& script : kScripts) {
                if ((charSet != DefaultCharset && script.charSet != charSet) || !Covers(family, script))
                    continue;
                FontRecord record;
                record.faceName = family;
                record.scriptName = QString::fromUtf16(script.name);
                record.charSet = script.charSet;
                record.trueType = QFontDatabase::isSmoothlyScalable(family);
                // Without a face name, the single empty style makes the inner loop run once,
                // giving one record for each family and script.
                const QStringList styles
                    = faceNameGiven ? QFontDatabase::styles(family) : QStringList { QString() };
                for (const QString& style : styles) {
                    record.styleName = style;
                    result = EnumFontFamExProc(record, faceNameGiven);
                }
            }
        }
    });
    // Placed after the guarded block so that a reported failure does not skip it; with g_sink
    // still set, later calls would return 0 at once.
    g_sink = nullptr;
    g_report = nullptr;
    return result;
}

} // namespace mEnumerateFonts
} // namespace vx::components
