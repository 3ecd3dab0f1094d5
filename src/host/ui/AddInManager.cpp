/*
 * Lists the host's add-ins with check boxes and carries out the changes on OK. The tree rows are
 * the dialog's working copy: clicks and SetChecked alter the check marks, and Apply compares them
 * with the live add-ins, found again by the ProgID in column 1.
 */
#include "host/ui/AddInManager.h"

#include "platform/basic/Text.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vx::host::ui {

AddInManager::AddInManager(Host& host, QWidget* parent)
    : QDialog(parent)
    , m_host(host)
    , m_list(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("addInManager"));
    setWindowTitle(QStringLiteral("Add-In Manager"));
    // Must come before the rows are made, so that they show the list as the search leaves it.
    m_host.AddIns().Discover();

    auto* label = new QLabel(QStringLiteral("&Available add-ins (checked: connected):"), this);
    label->setBuddy(m_list);
    m_list->setObjectName(QStringLiteral("addInList"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels(
        { QStringLiteral("Add-in"), QStringLiteral("ProgID"), QStringLiteral("At start-up") });
    for (const auto& addIn : m_host.AddIns().Items()) {
        auto* item = new QTreeWidgetItem(m_list,
            { addIn->Description(), addIn->ProgId(),
                addIn->LoadAtStartup() ? QStringLiteral("Loaded") : QString() });
        item->setCheckState(0, addIn->IsConnected() ? Qt::Checked : Qt::Unchecked);
    }
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // The changes are made before the dialog closes; Cancel goes straight to reject and leaves
        // the connections alone.
        Apply();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(560, 300);
}

void AddInManager::SetChecked(const QString& progId, bool connected)
{
    // Moves the check mark and connects nothing until Apply. An unknown ProgID changes no row.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        if (EqualText(item->text(1), progId))
            item->setCheckState(0, connected ? Qt::Checked : Qt::Unchecked);
    }
}

void AddInManager::Apply()
{
    bool changed = false;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        AddIn* addIn = m_host.AddIns().Find(item->text(1));
        // The rows hold no pointers, so one whose add-in can no longer be found is passed over.
        if (!addIn)
            continue;
        const bool wanted = item->checkState(0) == Qt::Checked;
        // Compared with the present state, not the state when the dialog opened, so an add-in
        // already as wanted isn't connected twice.
        if (wanted == addIn->IsConnected())
            continue;
        changed = true;
        if (wanted)
            m_host.AddIns().Connect(*addIn, vbe::ConnectMode::AfterStartup);
        else
            m_host.AddIns().Disconnect(*addIn, vbe::DisconnectMode::UserClosed);
    }
    // One notice covers the whole pass, and none is sent when nothing differed.
    if (changed)
        m_host.AddIns().NotifyUpdate();
}

} // namespace vx::host::ui
