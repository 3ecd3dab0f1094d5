// The main window as the store sees it in the viewer's tests: the panes the
// store reads and loads are the viewer's, and nothing else is shown.
#pragma once

#include "store/StoreHost.h"
#include "viewer/ui/ctlView.h"

namespace vx::test {

class ViewerStoreHost : public store::QuietStoreHost {
public:
    QString GetChangedCodeText() override { return view->GetChangedCodeText(); }
    QString GetChangedNotesText() override { return view->GetChangedNotesText(); }
    QString GetChangedExampleText() override { return view->GetChangedExampleText(); }
    void SetChangedNotesText(const QString& text) override { view->SetChangedNotesText(text); }
    void SetChangedExampleText(const QString& text) override { view->SetChangedExampleText(text); }
    void LoadCodePane(const QString& text, bool isRtf) override { view->LoadCodePane(text, isRtf); }

    viewer::ui::ctlView* view = nullptr;
};

} // namespace vx::test
