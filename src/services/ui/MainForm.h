// The main window as the services reach it (MainForm) and the explorer tree
// beside it (CodeTree): the busy pointer shows its hourglass on both, and the
// boxes repaint the main window at once when they are answered. The main
// window attaches itself once it and its tree exist; the link ends with either.
#pragma once

#include "services/AppContext.h"

class QWidget;

namespace vx::services::ui {

// The tree may come later than the main window: attach again with it.
void AttachMainForm(AppContext& context, QWidget* mainForm, QWidget* codeTree = nullptr);

} // namespace vx::services::ui
