/*
 * Lets the user pick a database file and runs the emergency repair on it, showing the repair's
 * messages in a log as they come. cmdPick_Click fills the path box, whose textChanged then drives
 * EnableStart. cmdStart_Click passes the path to RunEmergencyRepair with a callback to AddText,
 * and keeps the buttons off until that returns. The path box and the log are read-only, so the
 * user cannot type into either.
 */
#include "store/ui/FEmergencyRepair.h"

#include "platform/basic/Path.h"
#include "services/ui/Looks.h"
#include "store/EmergencyRepair.h"
#include "store/ui/DialogParts.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vx::store::ui {
namespace {

QLabel* BoldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(services::ui::ClassicFont(QStringLiteral("Tahoma"), 8.25, true));
    return label;
}

} // namespace

FEmergencyRepair::FEmergencyRepair(StoreContext& context, QWidget* parent)
    : StoreDialog(
        context, QStringLiteral("FEmergencyRepair"), QStringLiteral("Emergency Repair Database"), parent)
{
    // The default picker; the folder and the filter change places here, as getOpenFileName wants
    // the folder first.
    PickFile = [this](const QString& title, const QString& filter, const QString& folder) {
        return QFileDialog::getOpenFileName(this, title, folder, filter);
    };

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(MakeHeader(QStringLiteral("Emergency Repair")));
    auto* pathLabel = BoldLabel(QStringLiteral("Database to repair:"), this);
    pathLabel->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(pathLabel);
    auto* pathRow = new QHBoxLayout;
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("Text1"));
    m_path->setReadOnly(true);
    QPalette palette = m_path->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    m_path->setPalette(palette);
    pathLabel->setBuddy(m_path);
    m_pick = new QPushButton(QStringLiteral("&Pick File"), this);
    m_pick->setObjectName(QStringLiteral("cmdPick"));
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(m_pick);
    layout->addLayout(pathRow);
    auto* logLabel = BoldLabel(QStringLiteral("Repair operation output:"), this);
    logLabel->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(logLabel);
    m_log = new QPlainTextEdit(this);
    m_log->setObjectName(QStringLiteral("Text2"));
    m_log->setReadOnly(true);
    m_log->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_log->setMinimumSize(services::ui::TwipsSize(7000, 3000));
    logLabel->setBuddy(m_log);
    layout->addWidget(m_log, 1);

    layout->addLayout(MakeButtons(QStringLiteral("cmdCancel")));

    connect(m_path, &QLineEdit::textChanged, this, [this] { EnableStart(); });
    connect(m_pick, &QPushButton::clicked, this, [this] { cmdPick_Click(); });
    connect(m_start, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(m_close, &QPushButton::clicked, this,
        [this] { Close(QStringLiteral("FEmergencyRepair.cmdCancel_Click")); });
    connect(m_help, &QPushButton::clicked, this,
        [this] { ShowHelpTopic(QStringLiteral("htm/UsersGuideVXEDialogsEmergencyRepair.htm")); });
    // The path is still empty and textChanged has not fired, so Start has to be turned off here.
    EnableStart();
}

void FEmergencyRepair::EnableStart()
{
    m_start->setEnabled(!m_path->text().trimmed().isEmpty());
}

void FEmergencyRepair::EnableButtons(bool enabled)
{
    m_pick->setEnabled(enabled);
    m_start->setEnabled(enabled);
    m_close->setEnabled(enabled);
    m_help->setEnabled(enabled);
}

void FEmergencyRepair::cmdPick_Click()
{
    const QString current = m_path->text();
    // With no file picked yet, the picker starts in the folder from the LastPaths setting, or with
    // an empty one when that is unset; afterwards it starts beside the picked file.
    const QString folder = current.trimmed().isEmpty()
        ? m_context.SettingText(QStringLiteral("LastPaths"), QStringLiteral("OpenDatabase"), QString())
        : FolderOf(current);
    const QString chosen = PickFile ? PickFile(QStringLiteral("Open Vorlex Database"),
                               QStringLiteral("Quilmar Vorlex Databases (*.vxb)"), folder)
                                    : QString();
    // A cancelled dialog, or the same file again, leaves the path and the log of the last run as
    // they are.
    if (chosen.isEmpty() || chosen == current)
        return;
    m_path->setText(chosen);
    m_log->clear();
}

// The break goes before the entry, so a call with newLine false continues the last line: "Copying"
// and then " done" read as one line.
void FEmergencyRepair::AddText(const QString& text, bool newLine)
{
    // Text goes in at the cursor, which a click in the log may have moved.
    m_log->moveCursor(QTextCursor::End);
    // An entry may hold a line break of its own.
    m_log->insertPlainText((newLine ? QStringLiteral("\n") : QString())
        + QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The cursor ends a long path's line and the box scrolls to it; every
    // entry is read from its start.
    m_log->horizontalScrollBar()->setValue(0);
    // Drawn at once, since the repair runs inside the click and the event loop may not turn until
    // it ends.
    m_log->repaint();
}

bool FEmergencyRepair::cmdStart_Click()
{
    // Blocks a second start and a change of file during the run.
    EnableButtons(false);
    m_log->clear();
    const bool repaired = RunEmergencyRepair(
        m_context, m_path->text(), [this](const QString& text, bool newLine) { AddText(text, newLine); });
    EnableButtons(true);
    return repaired;
}

} // namespace vx::store::ui
