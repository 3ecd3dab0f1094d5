// The New Item chooser: three tabs of entries (Visual Basic items, web
// scripting items, empty items), each a list; OK gives the chosen entry's
// keyword. Made and shown by the New Item command for one choice.
#pragma once

#include "exchange/ui/ExplorerExchange.h"

#include <QDialog>
#include <array>
#include <functional>

class QListWidget;
class QPushButton;

namespace vx::services {
class AppContext;
}
namespace vx::components {
class UITabStrip;
}

namespace vx::exchange::ui {

class FNewItem : public QDialog, public NewItemChooser {
    Q_OBJECT
public:
    FNewItem(services::AppContext& app, QWidget* parent = nullptr);
    ~FNewItem() override;

    // Shows the dialog modally on initialTab; "" when cancelled.
    QString GetOption(int initialTab) override;

    // Tests answer the shown dialog through this instead of the user; it
    // runs where the modal loop would, and its result is the dialog's.
    std::function<int(FNewItem&)> answer;

    // For tests: the tab shown and its list, the list key of the selected
    // entry of the active tab, and OK as a click would.
    int ActiveTab() const;
    QListWidget& List(int tab) { return *m_lists.at(static_cast<std::size_t>(tab - 1)); }
    QString ActiveSelection() const;
    QPushButton& OkButton() { return *m_ok; }
    // The tab change: the tab's list shown, OK enabled by its selection.
    void ShowTab(int tab);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The window sees Ctrl+Tab and F1 before the control that has the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

private:
    void UpdateOk();
    // Ctrl+Tab, Ctrl+Shift+Tab and F1; true when the key was one of them.
    bool HandleWindowKey(const QKeyEvent& event);

    services::AppContext& m_app;
    components::UITabStrip* m_tabs;
    std::array<QListWidget*, 3> m_lists {};
    QPushButton* m_ok;
    int m_shownTab = 0;
};

} // namespace vx::exchange::ui
