// The Index tab: every code item by name, with a box that completes the name
// typed. Owned by ctlNavigator, which shows and places it.
#pragma once

#include "explorer/ui/NavigatorPane.h"

namespace vx::explorer::ui {

class ctlNavigator;

class IndexPane : public NavigatorPane {
    Q_OBJECT
public:
    explicit IndexPane(ctlNavigator& navigator);

    // The tab was shown: the list is rebuilt when IndexListDirty is set.
    void Shown() override;
    // Empties the list; it is rebuilt when next shown.
    void Clear();

private:
    ctlNavigator& m_navigator;
};

} // namespace vx::explorer::ui
