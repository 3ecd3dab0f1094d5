// The Search tab: items whose code holds every word and quoted phrase typed,
// over every open database, with the options "&Whole Words" and "Match &Case"
// kept in Settings\Search and the last 10 texts remembered. Opening a hit
// shows its item with the terms highlighted. Owned by ctlNavigator, which
// shows and places it.
#pragma once

#include "explorer/ui/NavigatorPane.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace vx::services::ui {
class CSmartComboBox;
}
namespace vx::components {
class CFlatCombo;
}

namespace vx::explorer::ui {

class ctlNavigator;
class ItemList;

class SearchPane : public NavigatorPane {
    Q_OBJECT
public:
    explicit SearchPane(ctlNavigator& navigator);
    ~SearchPane() override;

    void SetVisibility(bool visible) override;
    void Focus() override;
    // Empties the result list.
    void Clear();
    // On the Search tab: opens the selected hit again.
    void RefreshSearch();

    void cmdSearch_Click();
    void lstSearch_DblClick();

    QComboBox& cmbSearch() { return *m_combo; }
    QCheckBox& chkSearch(int index) { return index == 0 ? *m_wholeWords : *m_matchCase; }
    ItemList& lstSearch() { return *m_list; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildSearchList(const QString& text);

    ctlNavigator& m_navigator;
    QLabel* m_label;
    QComboBox* m_combo;
    QPushButton* m_button;
    ItemList* m_list;
    QCheckBox* m_wholeWords;
    QCheckBox* m_matchCase;
    std::unique_ptr<services::ui::CSmartComboBox> m_smartSearchCombo;
    std::unique_ptr<components::CFlatCombo> m_flatSearchCombo;
};

} // namespace vx::explorer::ui
