#include "store/ui/FCompactRepair.h"

#include "platform/dao/Database.h"
#include "services/ui/Looks.h"
#include "store/Compacting.h"
#include "store/ui/DialogParts.h"

#include <QHBoxLayout>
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
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("FCompactRepair"));
    setWindowTitle(QStringLiteral("Compact Databases"));
    setFont(services::ui::ClassicFont(QStringLiteral("Tahoma"), 8.25));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(MakeHeader(*this, QStringLiteral("Compact Databases")));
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

    auto* buttons = new QHBoxLayout;
    m_help = new QPushButton(QStringLiteral("&Help"), this);
    m_help->setObjectName(QStringLiteral("cmdHelp"));
    m_start = new QPushButton(QStringLiteral("&Start"), this);
    m_start->setObjectName(QStringLiteral("cmdStart"));
    m_start->setDefault(true);
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(m_help);
    buttons->addStretch(1);
    buttons->addWidget(m_start);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    for (int index : context.OpenDatabases.OpenIndexes()) {
        auto* item = new QListWidgetItem(context.OpenDatabases.OpenDbDatabase(index)->Name(), m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        item->setData(Qt::UserRole, index);
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    EnableStart();

    connect(m_list, &QListWidget::itemChanged, this, [this] { EnableStart(); });
    connect(m_start, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(m_close, &QPushButton::clicked, this, [this] { Close(); });
    connect(m_help, &QPushButton::clicked, this, [this] {
        ShowHelpTopic(m_context.App, QStringLiteral("htm/UsersGuideVXEDialogsCompactDatabases.htm"));
    });
}

FCompactRepair::~FCompactRepair()
{
    if (m_placed)
        SaveOnUnload(m_context.App, *this);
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
    m_help->setEnabled(false);
    m_start->setEnabled(false);
    m_close->setEnabled(false);
    std::vector<int> checked;
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->checkState() == Qt::Checked)
            checked.push_back(m_list->item(row)->data(Qt::UserRole).toInt());
    bool all = !checked.empty();
    Bar bar(*m_progress);
    const int share = checked.empty()
        ? 0
        : static_cast<int>(
            std::nearbyint(static_cast<double>(m_progress->maximum()) / static_cast<double>(checked.size())));
    for (int index : checked) {
        all = mDatabaseSupport::RepairAndCompactDatabase(m_context, index, true, share, &bar, true) && all;
        m_context.DoEvents();
    }
    // Each failure has said so in its own message.
    if (all)
        m_context.ShowMessage({ QStringLiteral("Operation status"),
            QStringLiteral("The compact operation completed successfully."),
            QStringLiteral("All the databases were processed. No errors were reported."),
            services::ImageTypes::Information, QStringLiteral("&Close"), QString(), false });
    Close();
    return all;
}

void FCompactRepair::Close()
{
    hide();
    m_context.Guarded(QStringLiteral("FCompactRepair.cmdClose_Click"), [&] { m_context.Host.Repaint(); });
    done(Rejected);
}

void FCompactRepair::showEvent(QShowEvent* event)
{
    if (!m_placed) {
        m_placed = true;
        adjustSize();
        PlaceOnLoad(m_context.App, *this);
    }
    QDialog::showEvent(event);
}

void FCompactRepair::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowHelpTopic(m_context.App, QStringLiteral("htm/UsersGuideVXEDialogsCompactDatabases.htm"));
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace vx::store::ui
