/*
 * Measures a font on a paint device into a Record and hands the values out through Get, which
 * raises until a read has succeeded. Both Init methods clear m_initialised first and set it last,
 * so after a failed read the getters raise instead of giving the values of an earlier one. Measure
 * keeps no state; LargeFonts uses it with a temporary ScreenDevice and so needs no Init and leaves
 * the stored record alone.
 */
#include "components/CTextMetrics.h"

#include "components/CSysPalette.h"
#include "components/Component.h"
#include "platform/basic/Text.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QScreen>

namespace vx::components {
namespace {

const QString kClassName = QStringLiteral("CTextMetrics");

enum : long {
    NotInitialized = 18361,
    InvalidContext = 18362,
    InvalidWindow = 18363,
    NoMetrics = 18364,
    NoContext = 18365,
    ComponentFailure = 18366,
};

[[noreturn]] void Raise(long number)
{
    switch (number) {
    case NotInitialized:
        RaiseComponentError(number, kClassName, QStringLiteral("Object not properly initialized"));
    case InvalidContext:
        RaiseComponentError(number, kClassName, QStringLiteral("Invalid device context (DC) handle"));
    case InvalidWindow:
        RaiseComponentError(number, kClassName, QStringLiteral("Invalid window handle"));
    case NoMetrics:
        RaiseComponentError(number, kClassName, QStringLiteral("Cannot get the text metrics"));
    case NoContext:
        RaiseComponentError(number, kClassName, QStringLiteral("Cannot get device context"));
    default:
        RaiseComponentError(number, kClassName, QStringLiteral("CTextMetrics component failure"));
    }
}

constexpr int kLargeFontHeight = 16;

// Our own errors pass; anything else is the component's failure.
template <class Step> auto Translated(Step&& step)
{
    try {
        return step();
    } catch (const Error&) {
        // Has to stand before the catch-all, which would replace the number of the error with
        // ComponentFailure.
        throw;
    } catch (...) {
        Raise(ComponentFailure);
    }
}

// The family nibble of the old record: roman, swiss, modern (fixed pitch).
std::int32_t FamilyBits(const QFontInfo& info)
{
    constexpr std::int32_t roman = 0x10;
    constexpr std::int32_t swiss = 0x20;
    constexpr std::int32_t modern = 0x30;
    constexpr std::int32_t variablePitch = 0x02;
    constexpr std::int32_t trueType = 0x04;
    if (info.fixedPitch())
        return modern | trueType;
    const QString family = info.family();
    // The name alone decides here. "Sans" is ruled out because a name such as "Sans Serif"
    // contains "Serif" too; it gives 0x26, while a plain "Serif" gives 0x16.
    const bool serif = family.contains(QStringLiteral("Serif"), Qt::CaseInsensitive)
        && !family.contains(QStringLiteral("Sans"), Qt::CaseInsensitive);
    return (serif ? roman : swiss) | variablePitch | trueType;
}

} // namespace

CTextMetrics::Record CTextMetrics::Measure(const QFont& font, QPaintDevice* device)
{
    const QFontMetrics metrics(font, device);
    // QFontInfo describes the font the system chose for the request, so the family, weight, italic
    // and pitch taken from it can differ from what the font asks for.
    const QFontInfo info(font);
    if (metrics.height() <= 0)
        Raise(NoMetrics);
    Record record;
    record.ascent = metrics.ascent();
    record.descent = metrics.descent();
    record.height = record.ascent + record.descent;
    // The em square in device pixels; what lies above it in the cell is the internal leading.
    const double em = font.pointSizeF() > 0 ? font.pointSizeF() * device->logicalDpiY() / 72.0
                                            : static_cast<double>(font.pixelSize());
    // A 9 point font at 96 dpi has an em of 9 * 96 / 72 = 12 pixels, so a cell of 15 has an
    // internal leading of 3. A font sized in pixels has no positive point size and takes its pixel
    // size as the em. A cell lower than the em gives 0.
    record.internalLeading = std::max(0, record.height - static_cast<std::int32_t>(std::lround(em)));
    record.externalLeading = std::max(0, metrics.leading());
    record.aveCharWidth = metrics.averageCharWidth();
    record.maxCharWidth = metrics.maxWidth();
    record.weight = info.weight();
    record.overhang = 0;
    record.digitizedAspectX = device->logicalDpiX();
    record.digitizedAspectY = device->logicalDpiY();
    // The code page's characters that the font has.
    record.firstChar = -1;
    // The font is asked for the character a byte stands for, not for the byte's own number: 128 is
    // the euro sign in this code page. Codes below 32 are control characters and do not count.
    for (int code = 0; code < 256; ++code) {
        const QString character = FromCp1252(QByteArray(1, static_cast<char>(code)));
        if (code >= 32 && metrics.inFont(character.at(0))) {
            if (record.firstChar < 0)
                record.firstChar = code;
            record.lastChar = code;
        }
    }
    // The -1 only marks that nothing was found yet and must not reach a caller.
    if (record.firstChar < 0)
        record.firstChar = 32;
    record.defaultChar = '?';
    record.breakChar = ' ';
    record.italic = info.italic() ? 255 : 0;
    record.underlined = font.underline() ? 255 : 0;
    record.struckOut = font.strikeOut() ? 255 : 0;
    record.pitchAndFamily = FamilyBits(info);
    const bool symbol = QFontDatabase::writingSystems(info.family()).contains(QFontDatabase::Symbol);
    record.charSet = symbol ? 2 : 0;
    return record;
}

const CTextMetrics::Record& CTextMetrics::Get() const
{
    if (!m_initialised)
        Raise(NotInitialized);
    return m_record;
}

void CTextMetrics::InitFromHDC(QPaintDevice* hDC)
{
    m_initialised = false;
    if (!hDC)
        Raise(InvalidContext);
    m_record = Translated([&] {
        auto* widget = dynamic_cast<QWidget*>(hDC);
        return Measure(widget ? widget->font() : QApplication::font(), hDC);
    });
    m_initialised = true;
}

void CTextMetrics::InitFromHWnd(QWidget* hWnd)
{
    m_initialised = false;
    if (!hWnd)
        Raise(InvalidWindow);
    m_record = Translated([&] { return Measure(hWnd->font(), hWnd); });
    m_initialised = true;
}

// The comparison is strict: a cell of 16 at a ratio of 1 is not large, while a cell of 15 at a
// ratio of 2 counts as 30 and is.
bool CTextMetrics::LargeFonts() const
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        Raise(NoContext);
    return Translated([&] {
        ScreenDevice desktop(screen);
        const Record record = Measure(QApplication::font(), &desktop);
        // The cell in device pixels: at 200% a normal font counts twice as tall, as large
        // fonts did.
        return record.height * screen->devicePixelRatio() > kLargeFontHeight;
    });
}

} // namespace vx::components
