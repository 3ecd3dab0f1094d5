// What the store's two dialogs share: their frame, font and header, the row of
// Help, Start and Close, the window placement on loading and unloading, and the
// help topic.
#pragma once

#include "store/StoreContext.h"

#include <QDialog>
#include <QString>

class QHBoxLayout;
class QLayout;
class QPushButton;

namespace vx::store::ui {

class StoreDialog : public QDialog {
    Q_OBJECT
public:
    ~StoreDialog() override;

protected:
    StoreDialog(StoreContext& context, const QString& name, const QString& title, QWidget* parent);

    // "Quilmar Vorlex 2000" over the dialog's own title, with the product picture.
    QLayout* MakeHeader(const QString& title);
    // Help, a gap, Start (the default button) and Close, whose object name the
    // form gives; they are m_help, m_start and m_close from then on.
    QHBoxLayout* MakeButtons(const QString& closeName);
    // Hides the dialog, has the host repaint what it covered and rejects.
    void Close(const QString& source);
    void ShowHelpTopic(const QString& topic);

    // Placement by the saved one (Settings\Persistence\EachWindow) or centred,
    // the first time the dialog shows.
    void showEvent(QShowEvent* event) override;

    StoreContext& m_context;
    QPushButton* m_help = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_close = nullptr;

private:
    bool m_placed = false;
};

} // namespace vx::store::ui
