// The Index tab: every code item of the open databases by name, with a box
// that completes the name typed; Enter or a double click opens the row's item.
// Owned by ctlNavigator, which shows and places it.
#pragma once

#include "explorer/ui/NavigatorPane.h"

class QLabel;
class QLineEdit;

namespace vx::explorer::ui {

class ctlNavigator;
class IndexList;

class IndexPane : public NavigatorPane {
    Q_OBJECT
public:
    explicit IndexPane(ctlNavigator& navigator);

    // The tab was shown: the list is rebuilt when IndexListDirty is set.
    void Shown() override;
    void Focus() override;
    // Empties the list and marks it out of date.
    void Clear();

    void BuildIndexList();
    // Opens the selected row's item.
    void lstCode_DblClick();

    QLineEdit& txtListFind() { return *m_find; }
    IndexList& lstCode() { return *m_list; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void txtListFind_Change(const QString& text);

    ctlNavigator& m_navigator;
    QLabel* m_label;
    QLineEdit* m_find;
    IndexList* m_list;
    bool m_completeOnChange = false;
};

} // namespace vx::explorer::ui
