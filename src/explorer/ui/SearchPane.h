// The Search tab: items whose code holds the words typed, with the options
// "&Whole Words" and "Match &Case". Owned by ctlNavigator, which shows and
// places it.
#pragma once

#include "explorer/ui/NavigatorPane.h"

namespace vx::explorer::ui {

class ctlNavigator;

class SearchPane : public NavigatorPane {
    Q_OBJECT
public:
    explicit SearchPane(ctlNavigator& navigator);

    // Empties the result list.
    void Clear();
    // Opens the selected hit again.
    void RefreshSearch();

private:
    ctlNavigator& m_navigator;
};

} // namespace vx::explorer::ui
