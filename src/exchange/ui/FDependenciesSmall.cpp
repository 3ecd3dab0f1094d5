/*
 * Asks for one destination project name, with no list of dependencies, and reports whether the
 * user accepted it. The constructor builds the widgets and ties OK to the combo's text; GetChoice
 * then loads the remembered names, runs the dialog and hands back the trimmed text. A name is
 * added to the remembered ones only after OK.
 */
#include "exchange/ui/FDependenciesSmall.h"

#include "exchange/ui/ExchangeDialogs.h"
#include "services/AppContext.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::exchange::ui {

FDependenciesSmall::FDependenciesSmall(services::AppContext& app, QWidget* parent)
    : QDialog(parent)
    , m_app(app)
{
    setObjectName(QStringLiteral("FDependenciesSmall"));
    setWindowTitle(QStringLiteral("Export Designer Dependencies"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Export Designer Dependencies"), this);
    // A copy of the label's font, so the family and size stay as they are; the project name label
    // below uses the same copy.
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    auto* text
        = new QLabel(QStringLiteral("You have selected at least a component whose designer refers private "
                                    "user controls. Please specify the following required information "
                                    "before continuing:"),
            this);
    text->setWordWrap(true);
    // A wrapped label asks for the height its lines take at its narrowest,
    // which a window does not grant: given a reading width, the dialog is as
    // tall as the lines at that width, and no line is cut.
    text->setMinimumWidth(text->fontMetrics().averageCharWidth() * 64);
    // Follows the minimum width because it is measured from it: with an average character of 7
    // pixels the width is 448, and the height is that of the lines wrapped at 448.
    text->setMinimumHeight(text->heightForWidth(text->minimumWidth()));
    layout->addWidget(text);
    auto* label = new QLabel(QStringLiteral("Destination project's name:"), this);
    label->setFont(bold);
    layout->addWidget(label);
    m_combo = AddDestinationRow(*layout, *this);
    m_combo->setObjectName(QStringLiteral("Combo1"));
    auto* buttons = new QHBoxLayout;
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setDefault(true);
    // Stays off until there is a name that is more than blanks, so Enter cannot accept an empty
    // one.
    m_ok->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(help, &QPushButton::clicked, this, [this] { ShowDependenciesHelp(m_app); });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Blanks name no project: the rewrite needs one.
    connect(m_combo, &QComboBox::editTextChanged, this,
        [this](const QString& text) { m_ok->setEnabled(!text.trimmed().isEmpty()); });
}

bool FDependenciesSmall::GetChoice(QString& destinationProjectName)
{
    RestorePlacement(m_app, *this);
    LoadDepProjects(m_app, *m_combo);
    // The same test as in the editTextChanged handler, repeated here because loading names that
    // leave the text unchanged sends no signal.
    m_ok->setEnabled(!m_combo->currentText().trimmed().isEmpty());
    const int result = RunDependencyDialog(m_app, *this, [&] { return answer ? answer(*this) : exec(); });
    // Trimmed before it is returned and remembered, so " Project1 " and "Project1" end up as one
    // name.
    destinationProjectName = m_combo->currentText().trimmed();
    if (result != QDialog::Accepted)
        return false;
    RememberDepProject(m_app, destinationProjectName);
    return true;
}

} // namespace vx::exchange::ui
