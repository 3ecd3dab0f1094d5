/*
 * Asks how an imported project should be laid out in folders, and draws a small sample tree for
 * the current choice. The two folder boxes give a number from 1 to 4, the number picks a list of
 * rows, and the rows are painted into a pixmap that is redrawn at each toggle. Ask sets the boxes
 * from the current options, runs the dialog and returns the new options, or nothing when it is
 * cancelled. The window's place is restored in the constructor and saved in done.
 */
#include "exchange/ui/FImportOptions.h"

#include "HelpTopics.h"
#include "exchange/ui/ExchangeDialogs.h"
#include "pictures/Pictures.h"
#include "services/AppContext.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::exchange::ui {
namespace {

// The layout the options give: depth, picture and text of each row.
struct PreviewRow {
    // Counted from the folder the import goes into, so 0 is a direct child of it.
    int depth;
    // This view and the pointer below own no text; what they refer to must outlive the row, as
    // string literals do.
    std::string_view picture;
    const char* text;
};

QList<PreviewRow> PreviewRows(int picture)
{
    namespace tree = pictures::tree;
    switch (picture) {
    case 4:
        return { { 0, tree::ImgCollapsed256, "Project1" }, { 1, tree::ImgCollapsed256, "Forms" },
            { 2, tree::Form, "Form1" }, { 1, tree::ImgCollapsed256, "Modules" },
            { 2, tree::Module, "Module1" } };
    case 2:
        return { { 0, tree::ImgCollapsed256, "Project1" }, { 1, tree::Form, "Form1" },
            { 1, tree::Module, "Module1" } };
    case 3:
        return { { 0, tree::ImgCollapsed256, "Forms" }, { 1, tree::Form, "Form1" },
            { 0, tree::ImgCollapsed256, "Modules" }, { 1, tree::Module, "Module1" } };
    // Number 1, with neither folder ticked, has no case of its own and lands here, as would a
    // number outside 1 to 4.
    default:
        return { { 0, tree::Form, "Form1" }, { 0, tree::Module, "Module1" } };
    }
}

// The preview as the tree would show it, under the folder it goes into.
QPixmap PreviewPixmap(int picture, const QFont& font, qreal ratio)
{
    const QFontMetrics metrics(font);
    // At least 18 pixels, so a 16 pixel icon keeps one pixel above and below. A font height of 13
    // gives 18, one of 20 gives 22.
    const int line = qMax(18, metrics.height() + 2);
    const QList<PreviewRow> rows = PreviewRows(picture);
    // One line more than the rows for the "My Code" line, plus 4 pixels above and 4 below. Layout
    // 4 has five rows, so at 18 pixels a line the height is 6 * 18 + 8 = 116.
    const QSize size(220, line * (static_cast<int>(rows.size()) + 1) + 8);
    // The pixmap is sized in device pixels while the drawing below works in logical ones. At a
    // ratio of 2, 220 by 116 becomes 440 by 232. The ratio must be set before the painter is
    // opened, or the drawing would fill only a quarter.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const auto draw = [&](int row, int depth, std::string_view icon, const QString& text) {
        // Each level indents by 18 pixels: depth 2 puts the icon at 40 and its text 20 further on,
        // at 60.
        const int x = 4 + depth * 18;
        const int y = 4 + row * line;
        QIcon(pictures::ResourcePath(icon)).paint(&painter, QRect(x, y + (line - 16) / 2, 16, 16));
        painter.drawText(QRect(x + 20, y, size.width() - x - 20, line), Qt::AlignVCenter, text);
    };
    draw(0, 0, pictures::tree::ImgExpanded256, QStringLiteral("My Code"));
    // Row and depth both move by one, because "My Code" already holds row 0 at depth 0.
    for (qsizetype i = 0; i < rows.size(); ++i)
        draw(static_cast<int>(i) + 1, rows[i].depth + 1, rows[i].picture, QString::fromLatin1(rows[i].text));
    return pixmap;
}

} // namespace

FImportOptions::FImportOptions(services::AppContext& app, QWidget* parent)
    : QDialog(parent)
    , m_app(app)
{
    setObjectName(QStringLiteral("fImportSettings"));
    setWindowTitle(QStringLiteral("Vorlex Import"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BoldLabel(QStringLiteral("Quilmar Vorlex 2000"), this));
    layout->addWidget(new QLabel(QStringLiteral("Project Import"), this));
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
    m_preview->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_preview->setFrameShape(QFrame::StyledPanel);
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
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(); });
    connect(m_name, &QCheckBox::toggled, this, [this] { ShowPreview(); });
    connect(m_folders, &QCheckBox::toggled, this, [this] { ShowPreview(); });
    RestorePlacement(m_app, *this);
}

void FImportOptions::ShowHelp()
{
    // With no help object, the button and F1 do nothing.
    if (m_app.HtmlHelp) {
        m_app.HtmlHelp->ShowContents();
        m_app.HtmlHelp->ShowTopic(QString::fromLatin1(content::topic::ProjectImport));
    }
}

void FImportOptions::keyPressEvent(QKeyEvent* event)
{
    // The check boxes and buttons leave F1 to the window.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        ShowHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FImportOptions::done(int result)
{
    SavePlacement(m_app, *this);
    QDialog::done(result);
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

// The minimum size is measured at ratio 1 because a pixmap's size is in device pixels; at a higher
// ratio the label would reserve too much room.
void FImportOptions::ShowPreview()
{
    m_preview->setPixmap(PreviewPixmap(PreviewPicture(), font(), devicePixelRatioF()));
    // Room for the tallest layout, so the dialog keeps its size as boxes change.
    m_preview->setMinimumSize(PreviewPixmap(4, font(), 1).size() + QSize(4, 4));
}

// When a project folder is forced, its box is ticked and disabled; a disabled box still reads as
// ticked, so createName comes back true.
std::optional<ImportOptions> FImportOptions::Ask(const ImportOptions& current, bool forceProjectFolder)
{
    m_name->setChecked(forceProjectFolder || current.createName);
    m_name->setEnabled(!forceProjectFolder);
    m_folders->setChecked(current.createFolders);
    // Cleared for each question, so a tick left from an earlier one is not carried over.
    m_ask->setChecked(false);
    // Called directly because toggled fires only for a box whose state changes; if both already
    // match, the preview would not be drawn.
    ShowPreview();
    m_app.ModalActive = true;
    const int result = answer ? answer(*this) : exec();
    m_app.ModalActive = false;
    // exec reaches done by itself when the user closes the dialog. An answer set by a test skips
    // that, so done is called here and the placement is saved either way.
    if (answer)
        done(result);
    hide();
    if (result != QDialog::Accepted)
        return std::nullopt;
    ImportOptions chosen;
    chosen.createName = m_name->isChecked();
    chosen.createFolders = m_folders->isChecked();
    // The box asks the opposite of the option: ticked "Don't ask again" gives alwaysAsk false.
    chosen.alwaysAsk = !m_ask->isChecked();
    return chosen;
}

} // namespace vx::exchange::ui
