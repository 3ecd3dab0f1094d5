// The About box: the product's name and release, an invitation to the maker's
// web site, and a way to the help file's support page. The main window's About
// command creates it, shows it modally with ModalActive set, then deletes it.
#pragma once

#include "services/AppContext.h"

#include <QDialog>

class QTextBrowser;

namespace vx::services::ui {

class FAbout : public QDialog {
    Q_OBJECT
public:
    explicit FAbout(AppContext& context, QWidget* parent = nullptr);

    // Shows it modally with ModalActive set meanwhile.
    void ShowModal();

    static QString ReleaseLabel();
    static QString TechSupportTopic() { return QStringLiteral("htm/ContactInfoTechnicalSupport.htm"); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenWebSite();
    void ShowTechSupport();

    AppContext& m_context;
    QTextBrowser* m_text;
    QWidget* m_ok;
};

} // namespace vx::services::ui
