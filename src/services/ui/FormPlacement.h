// The window placement store as the boxes use it. The program plugs its
// CFormRestore in through the context; without one, boxes open centred.
#pragma once

class QWidget;

namespace vx::services::ui {

class FormPlacement {
public:
    virtual ~FormPlacement() = default;
    // Restores the placement stored under the window's object name.
    virtual void GetPosition(QWidget& form) = 0;
    virtual void MakeCentered(QWidget& form) = 0;
    virtual void SavePosition(QWidget& form) = 0;
};

} // namespace vx::services::ui
