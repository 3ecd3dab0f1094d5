// The VBA add-in's "Get from Vorlex" dialog: the items a VBA project can
// take, ticked with what they name as dependencies, got into the editor's
// active project. It has no dependency option; its handlers pass over their
// own failures, while the get reports each failing step.
#pragma once

#include "linkcore/ui/GetFromDialog.h"

#include <memory>

namespace vx::vbalink {
class VbaDependencyMarking;
}

namespace vx::vbalink::ui {

class FGetFromVX : public link::ui::GetFromDialog {
    Q_OBJECT
public:
    explicit FGetFromVX(link::ui::WizardContext context, QWidget* parent = nullptr);
    ~FGetFromVX() override;

protected:
    void InsertComponents(services::mGlobals::ProgressBar& bar) override;

private:
    std::unique_ptr<VbaDependencyMarking> m_marking;
};

} // namespace vx::vbalink::ui
