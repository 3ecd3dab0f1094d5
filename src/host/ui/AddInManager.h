// The Add-In Manager: every add-in the host knows, checked when connected. OK connects the newly
// checked ones and disconnects the unchecked ones, then tells the IDE's add-ins that the list
// changed.
#pragma once

#include "host/Host.h"

#include <QDialog>

class QTreeWidget;

namespace vx::host::ui {

class AddInManager final : public QDialog {
    Q_OBJECT
public:
    AddInManager(Host& host, QWidget* parent = nullptr);

    void SetChecked(const QString& progId, bool connected);
    // What OK does.
    void Apply();

private:
    Host& m_host;
    QTreeWidget* m_list;
};

} // namespace vx::host::ui
