/*
 * Answers colour questions about a paint device from its bit depth, with a ScreenDevice standing
 * in when the caller has none. Init or SetHDC must supply the device first: the queries reach it
 * through ColorDepth and Device, which raise while there is no device or its depth is not
 * positive. m_hdc may point to the caller's device or to the one that m_screenDevice owns, so
 * SetHDC keeps the two in step.
 */
#include "components/CSysPalette.h"

#include "components/Component.h"

#include <QGuiApplication>
#include <QScreen>

namespace vx::components {
namespace {

const QString kClassName = QStringLiteral("CSysPalette");

enum : long {
    InvalidContext = 18281,
    NotInitialized = 18282,
    ComponentFailure = 18283,
};

[[noreturn]] void Raise(long number)
{
    switch (number) {
    case InvalidContext:
        RaiseComponentError(number, kClassName, QStringLiteral("Invalid device context (DC) handle"));
    case NotInitialized:
        RaiseComponentError(number, kClassName, QStringLiteral("Object not properly initialized"));
    default:
        RaiseComponentError(number, kClassName, QStringLiteral("CSysPalette component failure"));
    }
}

// Above 8 bits a device has no colour table: the old queries answered -1 for colours, brushes
// and pens.
constexpr int kPaletteDepth = 8;

} // namespace

ScreenDevice::ScreenDevice(QScreen* screen)
    : m_screen(screen)
{
}

int ScreenDevice::metric(PaintDeviceMetric metric) const
{
    const QRect geometry = m_screen->geometry();
    switch (metric) {
    case PdmWidth:
        return geometry.width();
    case PdmHeight:
        return geometry.height();
    case PdmWidthMM:
        return qRound(m_screen->physicalSize().width());
    case PdmHeightMM:
        return qRound(m_screen->physicalSize().height());
    // A depth of 4 gives 16 and a depth of 8 gives 256; a deeper screen gives 0, which also keeps
    // the shift inside an int.
    case PdmNumColors:
        return m_screen->depth() > kPaletteDepth ? 0 : 1 << m_screen->depth();
    case PdmDepth:
        return m_screen->depth();
    case PdmDpiX:
    case PdmPhysicalDpiX:
        return qRound(m_screen->logicalDotsPerInchX());
    case PdmDpiY:
    case PdmPhysicalDpiY:
        return qRound(m_screen->logicalDotsPerInchY());
    case PdmDevicePixelRatio:
        return qRound(m_screen->devicePixelRatio());
    // Keeps the fraction that the whole-number metric above rounds away: a ratio of 1.5 is 2
    // there.
    case PdmDevicePixelRatioScaled:
        return qRound(m_screen->devicePixelRatio() * devicePixelRatioFScale());
    }
    return 0;
}

CSysPalette::~CSysPalette()
{
    Quietly([&] { m_screenDevice.reset(); });
}

void CSysPalette::Init(QPaintDevice*& hDC)
{
    if (!hDC) {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            Raise(ComponentFailure);
        m_screenDevice = std::make_unique<ScreenDevice>(screen);
        hDC = m_screenDevice.get();
    }
    if (!hDC)
        Raise(InvalidContext);
    // Set last, so a raise above leaves the earlier device in use.
    m_hdc = hDC;
}

// Handing back the pointer that HDC() gave for the screen keeps that device alive, as only a
// different one ends it.
void CSysPalette::SetHDC(QPaintDevice* hDC)
{
    if (!hDC)
        Raise(InvalidContext);
    // A context the object took itself ends when another takes its place.
    if (m_screenDevice && hDC != m_screenDevice.get())
        m_screenDevice.reset();
    m_hdc = hDC;
}

QPaintDevice& CSysPalette::Device() const
{
    if (!m_hdc)
        Raise(NotInitialized);
    return *m_hdc;
}

std::int32_t CSysPalette::ColorDepth() const
{
    const int depth = Device().depth();
    if (depth <= 0)
        Raise(ComponentFailure);
    return depth;
}

std::int32_t CSysPalette::ColorPlanes() const
{
    // Called for its checks alone, so that an unset object raises here instead of answering 1.
    ColorDepth();
    return 1;
}

std::int32_t CSysPalette::Colors() const
{
    const int depth = ColorDepth();
    return depth > kPaletteDepth ? -1 : 1 << depth;
}

std::int32_t CSysPalette::Brushes() const
{
    ColorDepth();
    return -1;
}

std::int32_t CSysPalette::Pens() const
{
    return Colors();
}

std::int32_t CSysPalette::Markers() const
{
    ColorDepth();
    return 0;
}

} // namespace vx::components
