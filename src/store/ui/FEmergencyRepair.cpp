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
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("FEmergencyRepair"));
    setWindowTitle(QStringLiteral("Emergency Repair Database"));
    setFont(services::ui::ClassicFont(QStringLiteral("Tahoma"), 8.25));
    PickFile = [this](const QString& title, const QString& filter, const QString& folder) {
        return QFileDialog::getOpenFileName(this, title, folder, filter);
    };

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(MakeHeader(*this, QStringLiteral("Emergency Repair")));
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

    auto* buttons = new QHBoxLayout;
    m_help = new QPushButton(QStringLiteral("&Help"), this);
    m_help->setObjectName(QStringLiteral("cmdHelp"));
    m_start = new QPushButton(QStringLiteral("&Start"), this);
    m_start->setObjectName(QStringLiteral("cmdStart"));
    m_start->setDefault(true);
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(m_help);
    buttons->addStretch(1);
    buttons->addWidget(m_start);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    connect(m_path, &QLineEdit::textChanged, this, [this] { EnableStart(); });
    connect(m_pick, &QPushButton::clicked, this, [this] { cmdPick_Click(); });
    connect(m_start, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(m_close, &QPushButton::clicked, this, [this] {
        hide();
        m_context.Guarded(
            QStringLiteral("FEmergencyRepair.cmdCancel_Click"), [&] { m_context.Host.Repaint(); });
        done(Rejected);
    });
    connect(m_help, &QPushButton::clicked, this, [this] {
        ShowHelpTopic(m_context.App, QStringLiteral("htm/UsersGuideVXEDialogsEmergencyRepair.htm"));
    });
    EnableStart();
}

FEmergencyRepair::~FEmergencyRepair()
{
    if (m_placed)
        SaveOnUnload(m_context.App, *this);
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
    const QString folder = current.trimmed().isEmpty()
        ? m_context.SettingText(QStringLiteral("LastPaths"), QStringLiteral("OpenDatabase"), QString())
        : FolderOf(current);
    const QString chosen = PickFile ? PickFile(QStringLiteral("Open Vorlex Database"),
                               QStringLiteral("Quilmar Vorlex Databases (*.vxb)"), folder)
                                    : QString();
    if (chosen.isEmpty() || chosen == current)
        return;
    m_path->setText(chosen);
    m_log->clear();
}

void FEmergencyRepair::AddText(const QString& text, bool newLine)
{
    m_log->moveCursor(QTextCursor::End);
    // An entry may hold a line break of its own.
    m_log->insertPlainText((newLine ? QStringLiteral("\n") : QString())
        + QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_log->repaint();
}

bool FEmergencyRepair::cmdStart_Click()
{
    EnableButtons(false);
    m_log->clear();
    const bool repaired = RunEmergencyRepair(
        m_context, m_path->text(), [this](const QString& text, bool newLine) { AddText(text, newLine); });
    EnableButtons(true);
    return repaired;
}

void FEmergencyRepair::showEvent(QShowEvent* event)
{
    if (!m_placed) {
        m_placed = true;
        adjustSize();
        PlaceOnLoad(m_context.App, *this);
    }
    QDialog::showEvent(event);
}

} // namespace vx::store::ui
