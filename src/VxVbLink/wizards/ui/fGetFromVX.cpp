/*
 * Adds the dependency option to the shared "Get from" dialog and runs the insertion with a
 * progress bar and a wait cursor. The option is kept in the settings, and changing it starts the
 * selection over.
 */
#include "VxVbLink/wizards/ui/fGetFromVX.h"

#include "addin/ui/ctlVXBrowser.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::vblink::ui {

namespace {
const QString kSettings = QStringLiteral("Settings");
const QString kAutoDep = QStringLiteral("GetFromVXAutoDep");
} // namespace

fGetFromVX::fGetFromVX(WizardContext context, QWidget* parent)
    : GetFromDialog(std::move(context), addin::AddinKind::Vb, true, parent)
{
    m_wlCheck1 = new QCheckBox(QStringLiteral("Automatically detect and check/uncheck dependencies"), this);
    m_wlCheck1->setObjectName(QStringLiteral("WLCheck1"));
    m_options->addWidget(m_wlCheck1);
    // The signal comes only on a real change: a stored 1 turns the clear box on and runs this
    // handler, while a stored 0 leaves it clear and runs nothing.
    connect(m_wlCheck1, &QCheckBox::toggled, this, [this](bool checked) {
        m_context.app.AppSettings.SaveSetting(kSettings, kAutoDep, Variant(checked ? 1 : 0));
        // Ticks made under the other setting may lack their dependencies or include unwanted ones,
        // so they are dropped and Next waits for a new choice.
        ctlVXBrowser1().UncheckAll();
        m_cmdNext->setEnabled(false);
    });
    // Setting the box from the stored value runs its click, which clears the
    // (still empty) tree's ticks.
    m_wlCheck1->setChecked(
        m_context.app.AppSettings.GetSetting(kSettings, kAutoDep, Variant(1)).ToLong() == 1);
    Load();
}

fGetFromVX::~fGetFromVX() = default;

void fGetFromVX::SetOptionsEnabled(bool enabled)
{
    m_wlCheck1->setEnabled(enabled);
}

void fGetFromVX::InsertComponents(services::mGlobals::ProgressBar& bar)
{
    addin::ui::ctlVXBrowser& browser = ctlVXBrowser1();
    browser.pbrX = &bar;
    setCursor(Qt::WaitCursor);
    try {
        browser.InsertComponents(m_context.host);
    } catch (...) {
        // The bar belongs to the caller, so the browser must not keep its address after a failure
        // either; the error then goes on to the caller.
        unsetCursor();
        browser.pbrX = nullptr;
        throw;
    }
    unsetCursor();
    browser.pbrX = nullptr;
}

} // namespace vx::vblink::ui
