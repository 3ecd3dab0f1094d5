/*
 * Supplies the common look of the store and get dialogs and guards how they close. Derived classes
 * call the Make functions to create the parts and then lay them out themselves. While a BusyScope
 * lives, closeEvent, reject and done each turn a dismissal away, and an accept still gets through.
 */
#include "addin/ui/WizardDialog.h"

#include "platform/controls/ScreenFit.h"
#include "platform/richtext/ui/PaneSupport.h"
#include "services/ui/FormPlacement.h"

#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace vx::addin::ui {

WizardDialog::WizardDialog(
    services::AppContext& app, const char* objectName, const QString& caption, QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , m_app(app)
{
    setObjectName(QString::fromLatin1(objectName));
    controls::KeepFixedFrame(*this);
    setWindowTitle(caption);
    setModal(true);
    // Set on the dialog before any part is made: child widgets inherit it, and MakeHeading derives
    // its large step font from it.
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);
}

QPushButton* WizardDialog::MakeButton(const char* objectName, const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoDefault(false);
    return button;
}

// Creates m_lblStep and m_richText, which are null until this has run; a derived dialog must call
// it before it changes the step number or the instructions.
QHBoxLayout* WizardDialog::MakeHeading()
{
    m_lblStep = new QLabel(QStringLiteral("1"), this);
    m_lblStep->setObjectName(QStringLiteral("lblStep"));
    QFont big = font();
    big.setPointSize(28);
    big.setBold(true);
    m_lblStep->setFont(big);
    m_richText = new QTextEdit(this);
    m_richText->setObjectName(QStringLiteral("RichTextBox1"));
    m_richText->setReadOnly(true);
    m_richText->setFrameShape(QFrame::NoFrame);
    // The instructions are stored black: they keep a light page under a dark palette.
    richtext::ui::UseLightPage(*m_richText);
    m_richText->setFixedHeight(48);
    // The instructions never hold the focus: it stays with the browser of the step.
    m_richText->setFocusPolicy(Qt::NoFocus);

    auto* heading = new QHBoxLayout;
    heading->addWidget(m_lblStep, 0, Qt::AlignTop);
    heading->addWidget(m_richText, 1);
    return heading;
}

// Adding the widget to the layout reparents it to the frame, so the frame owns it from then on.
QFrame* WizardDialog::MakeFrame(const char* objectName, QWidget* inside)
{
    auto* frame = new QFrame(this);
    frame->setObjectName(QString::fromLatin1(objectName));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(inside);
    return frame;
}

QProgressBar* WizardDialog::MakeProgressBar()
{
    auto* bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("pbrX"));
    bar->setTextVisible(false);
    bar->hide();
    return bar;
}

// An ignored close event leaves the window open. When idle, the base class turns the close into a
// reject.
void WizardDialog::closeEvent(QCloseEvent* event)
{
    if (m_busy)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void WizardDialog::showEvent(QShowEvent* event)
{
    // Only the first show restores the stored place; a later show leaves the dialog where it is.
    if (!m_placed) {
        m_placed = true;
        if (m_app.FormRestore)
            m_app.FormRestore->GetPosition(*this);
    }
    QDialog::showEvent(event);
    // The command may have set the hourglass before the dialog came up.
    m_app.MousePointer.SetMousePointer(services::mGlobals::MousePointers::Default, true);
}

void WizardDialog::done(int result)
{
    // Stops code that calls done with Rejected directly and so bypasses reject. Accepted passes
    // even when busy, so a Finish can close the dialog from inside its own BusyScope.
    if (m_busy && result == QDialog::Rejected)
        return;
    // Has to come before QDialog::done, which hides the window and would make the visibility test
    // fail.
    if (m_app.FormRestore && isVisible())
        m_app.FormRestore->SavePosition(*this);
    QDialog::done(result);
}

void WizardDialog::reject()
{
    if (!m_busy)
        QDialog::reject();
}

} // namespace vx::addin::ui
