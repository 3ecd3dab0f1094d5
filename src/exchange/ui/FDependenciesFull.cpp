/*
 * Asks for a destination project name and a set of ticked dependencies, and writes the reply back
 * into the caller's own list. GetChoice drives one round: it restores the window, loads the
 * remembered names, fills the list, sets OK, runs the dialog and reads the widgets back. Rows and
 * entries are matched by position alone, so nothing may sort, add or remove rows between BuildList
 * and the read-back.
 */
#include "exchange/ui/FDependenciesFull.h"

#include "exchange/ui/ExchangeDialogs.h"
#include "services/AppContext.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::exchange::ui {
FDependenciesFull::FDependenciesFull(services::AppContext& app, QWidget* parent)
    : QDialog(parent)
    , m_app(app)
{
    setObjectName(QStringLiteral("FDependenciesFull"));
    setWindowTitle(QStringLiteral("Export Designer Dependencies"));
    auto* layout = new QVBoxLayout(this);
    AddHeading(*layout, *this, QStringLiteral("Export Designer Dependencies"));
    layout->addWidget(BoldLabel(QStringLiteral("Destination project's name:"), this));
    m_combo = AddDestinationRow(*layout, *this);
    layout->addWidget(BoldLabel(QStringLiteral("Detected dependencies:"), this));
    auto* text = new QLabel(QStringLiteral("Vorlex 2000 has detected that the component depends (directly or "
                                           "recursively) upon the following "
                                           "available user controls (a marked user control will be exported "
                                           "together with the main component):"),
        this);
    text->setWordWrap(true);
    layout->addWidget(text);
    m_list = new QListWidget(this);
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    auto* checkAll = new QPushButton(QStringLiteral("Check &All"), this);
    auto* uncheckAll = new QPushButton(QStringLiteral("&Uncheck All"), this);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setDefault(true);
    // Off until UpdateOk has seen a name: GetChoice calls it after loading the names, and
    // editTextChanged calls it on later edits.
    m_ok->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    for (QPushButton* button : { checkAll, uncheckAll })
        buttons->addWidget(button);
    buttons->addStretch();
    for (QPushButton* button : { help, m_ok, cancel })
        buttons->addWidget(button);
    layout->addLayout(buttons);
    // The two connections below keep copies of this lambda, because the local one is gone once the
    // constructor returns. It captures only this, so it walks the list as it stands at the click.
    auto setAll = [this](Qt::CheckState state) {
        for (int i = 0; i < m_list->count(); ++i)
            m_list->item(i)->setCheckState(state);
    };
    connect(checkAll, &QPushButton::clicked, this, [setAll] { setAll(Qt::Checked); });
    connect(uncheckAll, &QPushButton::clicked, this, [setAll] { setAll(Qt::Unchecked); });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { ShowDependenciesHelp(m_app); });
    connect(m_combo, &QComboBox::editTextChanged, this, [this] { UpdateOk(); });
}

void FDependenciesFull::UpdateOk()
{
    // A project needs a name for the rewrite.
    m_ok->setEnabled(!m_combo->currentText().trimmed().isEmpty());
}

void FDependenciesFull::BuildList(const QList<DependencyEntry>& entries)
{
    // Without this, a second GetChoice on the same dialog would add its rows after the old ones
    // and break the match by position.
    m_list->clear();
    for (const DependencyEntry& entry : entries) {
        // Passing m_list as parent appends the item and gives the list ownership, so row i stands
        // for entries[i].
        auto* item = new QListWidgetItem(entry.name, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.checked ? Qt::Checked : Qt::Unchecked);
    }
}

bool FDependenciesFull::GetChoice(QList<DependencyEntry>& entries, QString& destinationProjectName)
{
    RestorePlacement(m_app, *this);
    LoadDepProjects(m_app, *m_combo);
    BuildList(entries);
    // Loading may leave the combo's text unchanged and so send no signal; OK is therefore set once
    // by hand.
    UpdateOk();
    const int result = RunDependencyDialog(m_app, *this, [&] { return answer ? answer(*this) : exec(); });
    // The name typed is kept even when cancelled; it is remembered only after OK.
    destinationProjectName = m_combo->currentText().trimmed();
    if (result != QDialog::Accepted)
        return false;
    // Reached only after OK, so a cancelled dialog leaves the entries untouched. With three
    // entries and rows 0 and 2 ticked, checked becomes true, false, true.
    for (int i = 0; i < m_list->count() && i < entries.size(); ++i)
        entries[i].checked = m_list->item(i)->checkState() == Qt::Checked;
    RememberDepProject(m_app, destinationProjectName);
    return true;
}

} // namespace vx::exchange::ui
