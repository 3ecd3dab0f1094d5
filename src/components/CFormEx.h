// Changes the placement and style bits of one attached window: always on top, transparent to
// the mouse, and any style or extended-style bits. The start-up keeps the splash window on top
// with it; the add-ins carry the same class.
#pragma once

#include "components/Component.h"
#include "components/WindowStyle.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>

namespace vx::components {

class CFormEx {
public:
    explicit CFormEx(ErrorReporter report = {});

    // None leaves a window attached before in place.
    void Attach(QWidget* hWnd);

    bool OnTop() const { return m_onTop; }
    void SetOnTop(bool value);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool value);

    // True when the style before was not 0.
    bool AddStyle(std::int32_t style);
    bool RemoveStyle(std::int32_t style);
    bool AddExStyle(std::int32_t exStyle);
    bool RemoveExStyle(std::int32_t exStyle);

private:
    bool Change(const QString& member, StyleKind kind, std::int32_t bits, bool add);

    ErrorReporter m_report;
    QPointer<QWidget> m_window;
    bool m_onTop = false;
    bool m_transparent = false;
};

} // namespace vx::components
