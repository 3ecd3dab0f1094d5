/*
 * Lists the open databases with check marks and runs the repair and compacting over the checked
 * ones, moving one progress bar through the whole run. The constructor fills the list from the
 * context's open set and stores each database's index in its row; cmdStart_Click reads those
 * indexes back, hands each to RepairAndCompactDatabase and then closes the dialog. EnableStart
 * ties the Start button to the check marks, at first and after each change of an item.
 */
#include "store/ui/FCompactRepair.h"

#include "platform/dao/Database.h"
#include "store/Compacting.h"
#include "store/ui/DialogParts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace vx::store::ui {

// The dialog's own bar, as the compacting moves it.
class FCompactRepair::Bar : public services::mGlobals::ProgressBar {
public:
    // Only refers to the widget, so it must not outlive it; cmdStart_Click keeps one on its stack
    // for the run.
    explicit Bar(QProgressBar& bar)
        : m_bar(bar)
    {
    }
    int Value() const override { return m_bar.value(); }
    void SetValue(int value) override { m_bar.setValue(value); }
    int Max() const override { return m_bar.maximum(); }
    void SetMax(int max) override { m_bar.setMaximum(max); }
    void SetMin(int min) override { m_bar.setMinimum(min); }
    void SetVisible(bool visible) override { m_bar.setVisible(visible); }

private:
    QProgressBar& m_bar;
};

FCompactRepair::FCompactRepair(StoreContext& context, QWidget* parent)
    : StoreDialog(context, QStringLiteral("FCompactRepair"), QStringLiteral("Compact Databases"), parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(MakeHeader(QStringLiteral("Compact Databases")));
    auto* listLabel = new QLabel(QStringLiteral("Databases to Process:"), this);
    layout->addWidget(listLabel);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstActions"));
    listLabel->setBuddy(m_list);
    layout->addWidget(m_list, 1);
    auto* progressLabel = new QLabel(QStringLiteral("Operation Progress:"), this);
    layout->addWidget(progressLabel);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pbrProgress"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    layout->addWidget(m_progress);

    layout->addLayout(MakeButtons(QStringLiteral("cmdClose")));

    for (int index : context.OpenDatabases.OpenIndexes()) {
        auto* item = new QListWidgetItem(context.OpenDatabases.OpenDbDatabase(index)->Name(), m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        // The index in the open set is kept because it need not equal the row: with indexes 0 and
        // 2 open, row 1 holds 2.
        item->setData(Qt::UserRole, index);
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    EnableStart();

    // Connected after the filling, whose flag and check changes would otherwise each call
    // EnableStart.
    connect(m_list, &QListWidget::itemChanged, this, [this] { EnableStart(); });
    connect(m_start, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(m_close, &QPushButton::clicked, this,
        [this] { Close(QStringLiteral("FCompactRepair.cmdClose_Click")); });
    connect(m_help, &QPushButton::clicked, this,
        [this] { ShowHelpTopic(QStringLiteral("htm/UsersGuideVXEDialogsCompactDatabases.htm")); });
}

bool FCompactRepair::AtLeasOneChecked() const
{
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->checkState() == Qt::Checked)
            return true;
    return false;
}

void FCompactRepair::EnableStart()
{
    m_start->setEnabled(AtLeasOneChecked());
}

bool FCompactRepair::cmdStart_Click()
{
    // The buttons stay off to the end, since the run finishes by closing the dialog.
    m_help->setEnabled(false);
    m_start->setEnabled(false);
    m_close->setEnabled(false);
    std::vector<int> checked;
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->checkState() == Qt::Checked)
            checked.push_back(m_list->item(row)->data(Qt::UserRole).toInt());
    // With nothing checked the result is false and no success message appears.
    bool all = !checked.empty();
    Bar bar(*m_progress);
    // Each database's part of the bar, rounded to a whole number: 3 checked give 33 each, 99 of
    // 100 in all.
    const int share = checked.empty()
        ? 0
        : static_cast<int>(
            std::nearbyint(static_cast<double>(m_progress->maximum()) / static_cast<double>(checked.size())));
    for (int index : checked) {
        // The call stands before && so that an earlier failure does not skip it; the other way
        // round, the first false would keep the remaining databases from being processed.
        all = mDatabaseSupport::RepairAndCompactDatabase(m_context, index, true, share, &bar, true) && all;
        m_context.DoEvents();
    }
    // Each failure has said so in its own message.
    if (all)
        m_context.ShowMessage({ QStringLiteral("Operation status"),
            QStringLiteral("The compact operation completed successfully."),
            QStringLiteral("All the databases were processed. No errors were reported."),
            services::ImageTypes::Information, QStringLiteral("&Close"), QString(), false });
    // Close rejects after a success too, so the dialog's result code does not tell the outcome;
    // the return value does.
    Close(QStringLiteral("FCompactRepair.cmdClose_Click"));
    return all;
}

void FCompactRepair::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowHelpTopic(QStringLiteral("htm/UsersGuideVXEDialogsCompactDatabases.htm"));
        event->accept();
        return;
    }
    // Escape, Enter and the other keys keep QDialog's own handling.
    QDialog::keyPressEvent(event);
}

} // namespace vx::store::ui
