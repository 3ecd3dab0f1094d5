/*
 * Asks for a search text and two options in a modal dialog and hands the answers back in public
 * fields. The constructor builds the controls and reads the stored check boxes; GetOption then
 * loads the history, fills the box from sSoughtString and blocks in exec. Pressing Find copies the
 * controls into the fields and sets m_confirmed, which decides afterwards whether options and
 * history are saved. Closing passes through done, where the window position is stored.
 */
#include "viewer/ui/FFind.h"

#include "services/ui/CSmartComboBox.h"
#include "services/ui/FMsgBox.h"
#include "services/ui/FormPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

namespace vx::viewer::ui {
namespace {

const QString kSection = QStringLiteral("FindText");

// Ignores case, so "true" counts too; other text, such as "1" or an empty value, reads as false.
bool ReadsTrue(const Variant& value)
{
    return value.SafeString().compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
}

QString TrueOrFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

FFind::FFind(services::AppContext& context, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("FFind"));
    setWindowTitle(QStringLiteral("Find"));
    setWindowFlags(
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* label = new QLabel(QStringLiteral("&Text to look for:"), this);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // Keeps Enter from adding the typed text to the list; new entries come from AddCurrentItem
    // when Find is pressed.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setMinimumContentsLength(30);
    label->setBuddy(Combo1);
    Check1 = new QCheckBox(QStringLiteral("&Match Case"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2 = new QCheckBox(QStringLiteral("&Whole word"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Command1 = new QPushButton(QStringLiteral("&Find"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0, 1, 2);
    layout->addWidget(Combo1, 1, 0, 1, 2);
    layout->addWidget(Check1, 2, 0);
    layout->addWidget(Check2, 3, 0);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addStretch();
    layout->addLayout(buttons, 0, 2, 4, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Command1, &QPushButton::clicked, this, &FFind::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    // Typing and picking an entry both end in Combo1_Change, which keeps the Find button in step
    // with the text.
    connect(Combo1, &QComboBox::editTextChanged, this, &FFind::Combo1_Change);
    connect(Combo1, &QComboBox::currentIndexChanged, this, &FFind::Combo1_Change);

    services::Guarded(&m_context.ErrorReport, QStringLiteral("FFind.Form_Load"), [&] {
        adjustSize();
        services::ui::PlaceOnLoad(m_context, *this);
        Check1->setChecked(ReadsTrue(m_context.AppSettings.GetSetting(
            kSection, QStringLiteral("MatchCase"), Variant(QStringLiteral("False")))));
        Check2->setChecked(ReadsTrue(m_context.AppSettings.GetSetting(
            kSection, QStringLiteral("WholeWord"), Variant(QStringLiteral("False")))));
    });
}

// Defined here because the header only forward-declares CSmartComboBox, and unique_ptr needs the
// full type to delete it.
FFind::~FFind() = default;

bool FFind::GetOption()
{
    // Cleared on each call, so an earlier Find on this object doesn't count when this run is
    // cancelled.
    m_confirmed = false;
    services::Guarded(&m_context.ErrorReport, QStringLiteral("FFind.GetOption"), [&] {
        m_history = std::make_unique<services::ui::CSmartComboBox>(&m_context.ErrorReport);
        m_history->Init(Combo1, true, true, &m_context.AppSettings, kSection, 10);
        m_history->Load();
    });
    // Set after the history is loaded, so the box starts with the sought text and not with a
    // loaded entry.
    Combo1->setEditText(sSoughtString);
    // Called directly because an empty text set into an empty box sends no change signal, and Find
    // would stay enabled.
    Combo1_Change();
    {
        // Puts the flag back to its former value when exec returns or throws.
        const QScopedValueRollback<bool> modal(m_context.ModalActive, true);
        exec();
    }
    if (m_confirmed) {
        services::Guarded(&m_context.ErrorReport, QStringLiteral("FFind.GetOption"), [&] {
            SaveOptions();
            if (m_history)
                m_history->Save();
        });
    } else {
        m_history.reset();
    }
    return m_confirmed;
}

// The fields must be filled before accept ends exec, as GetOption then saves the options from them
// and not from the boxes.
void FFind::Command1_Click()
{
    m_confirmed = true;
    sSoughtString = Combo1->currentText();
    bMatchCase = Check1->isChecked();
    bWholeWord = Check2->isChecked();
    services::Guarded(&m_context.ErrorReport, QStringLiteral("FFind.Command1_Click"), [&] {
        if (m_history)
            m_history->AddCurrentItem();
    });
    accept();
}

void FFind::Combo1_Change()
{
    Command1->setEnabled(!Combo1->currentText().isEmpty());
}

void FFind::SaveOptions()
{
    m_context.AppSettings.SaveSetting(
        kSection, QStringLiteral("MatchCase"), Variant(TrueOrFalse(bMatchCase)));
    m_context.AppSettings.SaveSetting(
        kSection, QStringLiteral("WholeWord"), Variant(TrueOrFalse(bWholeWord)));
}

// Accept, reject and the close button all lead here, so the position is stored after a cancel too.
void FFind::done(int result)
{
    services::Guarded(&m_context.ErrorReport, QStringLiteral("FFind.Form_Unload"), [&] {
        if (services::ui::EachWindowPersistent(m_context.AppSettings) && m_context.FormRestore)
            m_context.FormRestore->SavePosition(*this);
    });
    QDialog::done(result);
}

} // namespace vx::viewer::ui
