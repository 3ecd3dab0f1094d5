// Reports the capabilities of a device context, chiefly its colour depth: the start-up picks
// the 256-colour or the 16-colour folder pictures by the screen's depth. A device context is a
// paint device; the screen's is a ScreenDevice that the object makes and ends itself.
#pragma once

#include <QPaintDevice>
#include <cstdint>
#include <memory>

class QScreen;

namespace vx::components {

// The screen as a device to measure, not to paint on.
class ScreenDevice : public QPaintDevice {
public:
    explicit ScreenDevice(QScreen* screen);
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QScreen* m_screen;
};

class CSysPalette {
public:
    CSysPalette() = default;
    ~CSysPalette();
    CSysPalette(const CSysPalette&) = delete;
    CSysPalette& operator=(const CSysPalette&) = delete;

    // None means the screen: the object takes its context, writes it back into hDC and ends it
    // with itself. A caller's context stays the caller's.
    void Init(QPaintDevice*& hDC);

    QPaintDevice* HDC() const { return m_hdc; }
    void SetHDC(QPaintDevice* hDC);

    std::int32_t Brushes() const;
    std::int32_t ColorDepth() const;
    std::int32_t ColorPlanes() const;
    std::int32_t Colors() const;
    std::int32_t Markers() const;
    std::int32_t Pens() const;

private:
    QPaintDevice& Device() const;

    QPaintDevice* m_hdc = nullptr;
    std::unique_ptr<ScreenDevice> m_screenDevice;
};

} // namespace vx::components
