/*
 * Keeps the step number and the button row that the derived wizards share. Clicks on Back, Next
 * and Help go to the methods of the same names, and a step change ends in the derived class's
 * UpdateStep. A wizard calls AddButtons while it builds its layout, before anything that uses the
 * button pointers.
 */
#include "exchange/ui/WizardDialog.h"

#include "exchange/ui/ExchangeDialogs.h"
#include "store/StoreContext.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace vx::exchange::ui {

// Does not show the first step: UpdateStep is pure virtual and cannot be reached from here, so the
// derived class must call it once its widgets exist.
WizardDialog::WizardDialog(store::StoreContext& store, int firstStep, QString helpTopic, QWidget* parent)
    : QDialog(parent)
    , m_store(store)
    , m_step(firstStep)
    , m_firstStep(firstStep)
    , m_helpTopic(std::move(helpTopic))
{
}

// The layout takes the row, and the dialog is the buttons' parent and deletes them.
void WizardDialog::AddButtons(QVBoxLayout& layout)
{
    auto* buttons = new QHBoxLayout;
    m_help = new QPushButton(QStringLiteral("&Help"), this);
    m_help->setObjectName(QStringLiteral("cmdHelp"));
    m_back = new QPushButton(QStringLiteral("<< &Back"), this);
    m_back->setObjectName(QStringLiteral("cmdBack"));
    m_next = new QPushButton(QStringLiteral("&Next >>"), this);
    m_next->setObjectName(QStringLiteral("cmdNext"));
    m_next->setDefault(true);
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(m_help);
    buttons->addStretch();
    for (QPushButton* button : { m_back, m_next, m_close })
        buttons->addWidget(button);
    layout.addLayout(buttons);
    connect(m_help, &QPushButton::clicked, this, [this] { ShowHelp(); });
    connect(m_back, &QPushButton::clicked, this, [this] { Back(); });
    connect(m_next, &QPushButton::clicked, this, [this] { Next(); });
    // reject ends in done, so Close saves the placement too.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

// Takes no account of the step. After enabling, Back is active on the first step too until
// UpdateStep sets the states again.
void WizardDialog::EnableButtons(bool enabled)
{
    for (QPushButton* button : { m_back, m_close, m_next, m_help })
        button->setEnabled(enabled);
}

// Stops at the step the wizard started with: with a first step of 1, step 2 goes back to 1, and a
// further call does nothing.
void WizardDialog::Back()
{
    if (m_step > m_firstStep) {
        --m_step;
        UpdateStep();
    }
}

void WizardDialog::ShowHelp()
{
    ShowHelpTopic(m_store.App, m_helpTopic);
}

// accept and reject both pass through here in Qt, so this one place covers either ending. The
// placement is saved before the base class hides the window.
void WizardDialog::done(int result)
{
    SavePlacement(m_store.App, *this);
    QDialog::done(result);
}

void WizardDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowHelp();
        return;
    }
    // Escape and Enter keep their usual dialog behaviour through the base class.
    QDialog::keyPressEvent(event);
}

} // namespace vx::exchange::ui
