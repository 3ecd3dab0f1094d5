// The IDE add-in's "Get from Vorlex" dialog: every Visual Basic component
// kind of the open code databases, ticked with the items they depend on when
// the dependency option is on, and got into the active project in dependency
// order. Its handlers report their failures.
#pragma once

#include "linkcore/ui/GetFromDialog.h"

class QCheckBox;

namespace vx::vblink::ui {

using link::ui::WizardContext;

class fGetFromVX : public link::ui::GetFromDialog {
    Q_OBJECT
public:
    explicit fGetFromVX(WizardContext context, QWidget* parent = nullptr);
    ~fGetFromVX() override;

protected:
    void InsertComponents(services::mGlobals::ProgressBar& bar) override;
    void SetOptionsEnabled(bool enabled) override;

private:
    QCheckBox* m_wlCheck1;
};

} // namespace vx::vblink::ui
