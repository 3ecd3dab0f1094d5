#include "exchange/ui/FImportOptions.h"

#include "exchange/ui/ExchangeDialogs.h"
#include "services/AppContext.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::exchange::ui {
namespace {

// The layout the options give, as the preview draws it.
QString PreviewText(int picture)
{
    switch (picture) {
    case 4:
        return QStringLiteral("Project\n    Forms\n        Form1\n    Modules\n        Module1");
    case 2:
        return QStringLiteral("Project\n    Form1\n    Module1");
    case 3:
        return QStringLiteral("Forms\n    Form1\nModules\n    Module1");
    default:
        return QStringLiteral("Form1\nModule1");
    }
}

} // namespace

FImportOptions::FImportOptions(services::AppContext& app, QWidget* parent)
    : QDialog(parent)
    , m_app(app)
{
    setObjectName(QStringLiteral("fImportSettings"));
    setWindowTitle(QStringLiteral("Vorlex Import"));
    auto* layout = new QVBoxLayout(this);
    AddHeading(*layout, *this, QStringLiteral("Project Import"));
    layout->addWidget(BoldLabel(QStringLiteral("Options:"), this));
    m_name = new QCheckBox(QStringLiteral("Create a &new folder with project's name"), this);
    m_folders = new QCheckBox(QStringLiteral("Create classes/forms/etc. &subfolders"), this);
    layout->addWidget(m_name);
    layout->addWidget(m_folders);
    layout->addWidget(BoldLabel(QStringLiteral("Preview:"), this));
    m_preview = new QLabel(this);
    m_preview->setAutoFillBackground(true);
    QPalette white = m_preview->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_preview->setPalette(white);
    m_preview->setMinimumSize(200, 90);
    m_preview->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(m_preview);
    m_ask = new QCheckBox(QStringLiteral("&Don't ask again"), this);
    layout->addWidget(m_ask);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this,
        [this] { ShowHelpTopic(m_app, QStringLiteral("htm/UsersGuideVXEDialogsProjectImport.htm")); });
    connect(m_name, &QCheckBox::toggled, this, [this] { ShowPreview(); });
    connect(m_folders, &QCheckBox::toggled, this, [this] { ShowPreview(); });
}

int FImportOptions::PreviewPicture() const
{
    const bool name = m_name->isChecked();
    const bool folders = m_folders->isChecked();
    if (name && folders)
        return 4;
    if (name)
        return 2;
    return folders ? 3 : 1;
}

void FImportOptions::ShowPreview()
{
    m_preview->setText(PreviewText(PreviewPicture()));
}

std::optional<ImportOptions> FImportOptions::Ask(const ImportOptions& current, bool forceProjectFolder)
{
    m_name->setChecked(forceProjectFolder || current.createName);
    m_name->setEnabled(!forceProjectFolder);
    m_folders->setChecked(current.createFolders);
    m_ask->setChecked(false);
    ShowPreview();
    m_app.ModalActive = true;
    const int result = answer ? answer(*this) : exec();
    m_app.ModalActive = false;
    hide();
    if (result != QDialog::Accepted)
        return std::nullopt;
    ImportOptions chosen;
    chosen.createName = m_name->isChecked();
    chosen.createFolders = m_folders->isChecked();
    chosen.alwaysAsk = !m_ask->isChecked();
    return chosen;
}

} // namespace vx::exchange::ui
