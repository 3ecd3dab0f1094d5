/*
 * Takes one database file, runs the store's emergency repair on it and shows the progress as text.
 * The path comes from Pick or from a caller through SetFile, and its text field decides whether
 * Start is enabled. Start passes the trimmed path to the store with a callback, through which each
 * message reaches AddText and the read-only log; Log returns that text afterwards. The dialog
 * stays open after a run, so another file can be repaired.
 */
#include "mainwindow/FEmergencyRepair.h"

#include "components/CFileOpenSaveDialog.h"
#include "HelpTopics.h"
#include "services/FileHelpers.h"
#include "services/ui/FMsgBox.h"
#include "services/ui/FormPlacement.h"
#include "store/mDatabaseSupport.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vx::mainwindow {

FEmergencyRepair::FEmergencyRepair(store::StoreContext& store, QWidget* parent)
    : QDialog(parent)
    , m_store(store)
    , Text1(new QLineEdit(this))
    , Text2(new QPlainTextEdit(this))
    , cmdPick(new QPushButton(QStringLiteral("&Pick File"), this))
    , cmdHelp(new QPushButton(QStringLiteral("&Help"), this))
    , cmdStart(new QPushButton(QStringLiteral("&Start"), this))
    , cmdCancel(new QPushButton(QStringLiteral("&Close"), this))
{
    setObjectName(QStringLiteral("FEmergencyRepair"));
    setWindowTitle(QStringLiteral("Emergency Repair Database"));
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2->setObjectName(QStringLiteral("Text2"));
    cmdPick->setObjectName(QStringLiteral("cmdPick"));
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    Text1->setReadOnly(true);
    Text2->setReadOnly(true);
    Text2->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QGridLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("<b>Quilmar Vorlex 2000</b><br><big><b>Emergency Repair</b></big>"), this), 0, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("<b>Database to repair:</b>"), this), 1, 0, 1, 2);
    layout->addWidget(Text1, 2, 0);
    layout->addWidget(cmdPick, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("<b>Repair operation output:</b>"), this), 3, 0, 1, 2);
    layout->addWidget(Text2, 4, 0, 1, 2);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(cmdHelp, QDialogButtonBox::HelpRole);
    buttons->addButton(cmdStart, QDialogButtonBox::AcceptRole);
    buttons->addButton(cmdCancel, QDialogButtonBox::RejectRole);
    layout->addWidget(buttons, 5, 0, 1, 2);
    cmdStart->setDefault(true);
    resize(560, 380);
    // The path field is still empty and textChanged has not fired yet, so the first state is set
    // by hand; from then on the handler below follows the text.
    cmdStart->setEnabled(false);
    connect(Text1, &QLineEdit::textChanged, this,
        [this](const QString& text) { cmdStart->setEnabled(!text.trimmed().isEmpty()); });
    connect(cmdPick, &QPushButton::clicked, this, &FEmergencyRepair::Pick);
    connect(cmdStart, &QPushButton::clicked, this, &FEmergencyRepair::Start);
    // The buttons are connected one by one and the button box's own accepted signal is not used,
    // so Start does not close the dialog in spite of its accept role.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        if (m_store.App.HtmlHelp) {
            m_store.App.HtmlHelp->ShowContents();
            m_store.App.HtmlHelp->ShowTopic(QString::fromLatin1(content::topic::EmergencyRepair));
        }
    });
    // Comes after the resize above, so that a remembered placement is not overwritten by the
    // default size.
    services::ui::PlaceOnLoad(m_store.App, *this);
}

FEmergencyRepair::~FEmergencyRepair()
{
    if (m_store.App.FormRestore && services::ui::EachWindowPersistent(m_store.App.AppSettings))
        m_store.App.FormRestore->SavePosition(*this);
}

// A new path clears the log, which belonged to the previous file; setting the same path again
// keeps it. The change of text also updates the Start button.
void FEmergencyRepair::SetFile(const QString& path)
{
    if (path != Text1->text()) {
        Text1->setText(path);
        Text2->clear();
    }
}

QString FEmergencyRepair::Log() const
{
    return Text2->toPlainText();
}

// Starts a new line only if asked to and if the log has text, so the log never begins with an
// empty line on that account. For example, "Backup" with newLine on an empty log, then "..."
// without it, then "Done" with it give the two lines "Backup..." and "Done".
void FEmergencyRepair::AddText(const QString& text, bool newLine)
{
    if (newLine && !Text2->document()->isEmpty())
        Text2->appendPlainText(text);
    else
        Text2->setPlainText(Text2->toPlainText() + text);
    // Draws at once instead of waiting for the event loop, which does not run while Start is
    // waiting for the repair to return.
    Text2->repaint();
}

void FEmergencyRepair::Pick()
{
    components::CFileOpenSaveDialog dialog;
    dialog.SetDialogTitle(QStringLiteral("Open Vorlex Database"));
    dialog.SetFilter(QStringLiteral("Quilmar Vorlex Databases (*.vxb)|*.vxb"));
    dialog.SetHWndParent(parentWidget());
    dialog.SetCenterDialog(true);
    using namespace components::OpenFileFlag;
    dialog.SetFlags(Explorer | PathMustExist | FileMustExist | HideReadOnly);
    const QString shown = Text1->text().trimmed();
    // Opens in the folder of the file already shown, so "C:/data/a.vxb" leads to "C:/data"; with
    // an empty field the last folder used for opening databases is taken.
    dialog.SetInitialDir(shown.isEmpty() ? services::mGlobals::GetLastUsedPath(&m_store.App.AppSettings,
                                               services::mGlobals::LastPathKeys::OpenDatabase)
                                         : QFileInfo(shown).absolutePath());
    // Cancelling or an empty name leaves both the path and the log as they were.
    if (dialog.Show(components::CFileOpenSaveDialog::OpenDialog) && !dialog.FileName().isEmpty())
        SetFile(dialog.FileName());
}

void FEmergencyRepair::Start()
{
    for (QPushButton* button : { cmdPick, cmdStart, cmdCancel, cmdHelp })
        button->setEnabled(false);
    // Held in a local so that the busy state lasts until this method returns.
    auto busy = m_store.Busy();
    Text2->clear();
    store::RunEmergencyRepair(m_store, Text1->text().trimmed(),
        [this](const QString& text, bool newLine) { AddText(text, newLine); });
    for (QPushButton* button : { cmdPick, cmdCancel, cmdHelp })
        button->setEnabled(true);
    // Left out of the loop above because Start depends on the path: with a blank field it must
    // stay disabled.
    cmdStart->setEnabled(!Text1->text().trimmed().isEmpty());
}

} // namespace vx::mainwindow
