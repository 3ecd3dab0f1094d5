/*
 * Builds the page of value rows, link labels and the read-only notice, and turns clicks on the
 * links into signals for the owner. Every link sits in m_links and is told apart by its object
 * name: the constructor connects its click to ClickLink and its hover to Highlight. Looks and
 * behaviour are separate, so a link drawn as disabled still sends its signals and ClickLink does
 * the refusing. Nothing tells the page that the pointer has left a link, so moves over the bare
 * page and a half-second timer take the highlight back. The timer runs while the page is shown and
 * is stopped by the hide event.
 */
#include "viewer/ui/ctlProperties.h"

#include "platform/controls/TreeModel.h"
#include "store/mDatabaseSupport.h"

#include <QCursor>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::viewer::ui {
namespace {

const QColor kLinkText(187, 34, 0);
const QColor kHighlightBack(204, 51, 0);
const QColor kDisabledText(128, 128, 128);

// Builds the place name given to Guarded, such as "ctlProperties.LblReadVisibility".
QString Location(const char* procedure)
{
    return QStringLiteral("ctlProperties.") + QLatin1String(procedure);
}

QLabel* SectionHeader(const QString& text, QWidget* parent)
{
    auto* header = new QLabel(text, parent);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    // A QLabel paints no background by itself; without this the Button role set next would not
    // show.
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Button);
    header->setForegroundRole(QPalette::ButtonText);
    header->setContentsMargins(6, 2, 6, 2);
    return header;
}

} // namespace

CLinkLabel::CLinkLabel(const QString& text, const char* name, QWidget* parent)
    : QLabel(text, parent)
{
    setObjectName(QLatin1String(name));
    setCursor(Qt::PointingHandCursor);
    // Maximum keeps the label no wider than its text. Otherwise the vertical layout would stretch
    // it, and the whole row would highlight and take clicks.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    SetLook(Look::Normal);
}

// Changes colours only, starting from the palette in force. Disabled does not disable the widget:
// it goes on sending Clicked and Hovered, so whoever handles those must check for itself whether
// the link may act.
void CLinkLabel::SetLook(Look look)
{
    m_look = look;
    QPalette palette = this->palette();
    switch (look) {
    case Look::Normal:
        // The highlight colour stays in the palette after a Highlighted look; switching the
        // background fill off is what stops it from being painted.
        setAutoFillBackground(false);
        palette.setColor(QPalette::WindowText, kLinkText);
        break;
    case Look::Highlighted:
        setAutoFillBackground(true);
        palette.setColor(QPalette::Window, kHighlightBack);
        palette.setColor(QPalette::WindowText, Qt::white);
        break;
    case Look::Disabled:
        setAutoFillBackground(false);
        palette.setColor(QPalette::WindowText, kDisabledText);
        break;
    }
    setPalette(palette);
}

// A click counts at the release of the left button, and only inside the label, so a press that is
// dragged off the label before the release does nothing.
void CLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}

void CLinkLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    emit Hovered();
}

ctlPropertiesComputer::ctlPropertiesComputer(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ctlPropertiesComputer1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Command1 = new QPushButton(QStringLiteral("Click to compute"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // A click on the button leaves the keyboard focus where it was.
    Command1->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(Command1);
    // Signal to signal: the button's checked argument is dropped and Compute goes out without one.
    connect(Command1, &QPushButton::clicked, this, &ctlPropertiesComputer::Compute);
}

ctlProperties::ctlProperties(store::StoreContext& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("ctlProperties1"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    // Without tracking, Qt reports moves only while a button is held, and mouseMoveEvent could not
    // clear the highlight of a link the pointer has left.
    setMouseTracking(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SectionHeader(QStringLiteral("Information"), this));
    auto* information = new QWidget(this);
    auto* grid = new QGridLayout(information);
    m_values[0] = AddValue(*grid, 0, QStringLiteral("Location:"), "lblTT2");
    m_values[1] = AddValue(*grid, 1, QStringLiteral("Size:"), "lblTT4");
    m_values[2] = AddValue(*grid, 2, QStringLiteral("Code items:"), "lblTT6");
    m_values[3] = AddValue(*grid, 3, QStringLiteral("Subfolders:"), "lblTT8");
    m_values[4] = AddValue(*grid, 4, QStringLiteral("Attachments:"), "lblTT10");
    // Starts at 1 because the location in row 0 needs no computing; the four values after it wait
    // for the compute button.
    for (int i = 1; i < 5; ++i)
        m_values[static_cast<std::size_t>(i)]->setText(QStringLiteral("Not computed"));
    ctlPropertiesComputer1 = new ctlPropertiesComputer(information);
    // Column 2, rows 1 to 4: the button stands beside the four values it computes and leaves the
    // location row alone.
    grid->addWidget(ctlPropertiesComputer1, 1, 2, 4, 1, Qt::AlignTop);
    grid->setColumnStretch(1, 1);
    layout->addWidget(information);
    connect(ctlPropertiesComputer1, &ctlPropertiesComputer::Compute, this, &ctlProperties::ComputeSize);

    // Adds a header and its links in the order of the calls. The first string of each pair becomes
    // the object name, which Link, Highlight and ClickLink compare, so a renamed link must be
    // renamed there too.
    const auto section
        = [&](const QString& title, std::initializer_list<std::pair<const char*, const char*>> links) {
              layout->addWidget(SectionHeader(title, this));
              for (const auto& [name, text] : links) {
                  auto* link = new CLinkLabel(QLatin1String(text), name, this);
                  m_links.append(link);
                  layout->addWidget(link);
              }
          };
    section(QStringLiteral("Actions"),
        { { "Label15", " Import Visual Basic object " }, { "Label16", " Create new empty item " },
            { "Label17", " Export multiple items " } });
    section(QStringLiteral("Maintenance"),
        { { "Label19", " Compact database " }, { "Label20", " Backup database " } });
    // Link gives null for an unknown name and the result is used unchecked, so these three names
    // must be among those the sections above have added.
    Link(QStringLiteral("Label15"))
        ->setToolTip(QStringLiteral(
            "Click to import Visual Basic classes, forms etc. or entire projects or project groups"));
    Link(QStringLiteral("Label16"))
        ->setToolTip(QStringLiteral("Click to create empty code items or documents"));
    Link(QStringLiteral("Label17"))
        ->setToolTip(QStringLiteral("Click to export multiple components from the Vorlex database"));
    layout->addStretch();

    m_notice = new QWidget(this);
    m_notice->setObjectName(QStringLiteral("lblRO"));
    auto* notice = new QHBoxLayout(m_notice);
    notice->setContentsMargins(0, 0, 0, 0);
    // The parts read as one sentence: a space between the first four words,
    // none before ". Please", and the link brings its own spaces.
    notice->setSpacing(0);
    const int space = m_notice->fontMetrics().horizontalAdvance(u' ');
    const char* texts[] = { "The", "Vorlex Library", "is", "read-only", ". Please", " click here ",
        "to read more on this issue." };
    for (int i = 0; i < 7; ++i) {
        if (i >= 1 && i <= 3)
            notice->addSpacing(space);
        QLabel* label = i == 5 ? new CLinkLabel(QLatin1String(texts[i]), "lblRO5", m_notice)
                               : new QLabel(QLatin1String(texts[i]), m_notice);
        if (i == 1 || i == 3) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        // The cast holds because index 5 is the one label made as a CLinkLabel above. Adding it to
        // m_links gives it the same click and hover handling as the other links.
        if (i == 5)
            m_links.append(static_cast<CLinkLabel*>(label));
        notice->addWidget(label);
    }
    notice->addStretch();
    layout->addWidget(m_notice);
    m_notice->hide();

    // Runs after the notice is built, so that its link is connected too. The name is copied into
    // the click handler, which makes the object name at this moment the one that counts.
    for (CLinkLabel* link : m_links) {
        const QString name = link->objectName();
        connect(link, &CLinkLabel::Clicked, this, [this, name] { ClickLink(name); });
        connect(link, &CLinkLabel::Hovered, this, [this, link] { Highlight(link); });
    }
    oTimer.setInterval(500);
    connect(&oTimer, &QTimer::timeout, this, &ctlProperties::oTimer_ThatTime);
    oTimer.start();
}

// The labels are created as children of the page, but adding them to the grid moves them to the
// widget the grid lays out. The value can be selected with the mouse, so a path or a size can be
// copied.
QLabel* ctlProperties::AddValue(QGridLayout& grid, int row, const QString& caption, const char* name)
{
    grid.addWidget(new QLabel(caption, this), row, 0);
    auto* value = new QLabel(this);
    value->setObjectName(QLatin1String(name));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid.addWidget(value, row, 1);
    return value;
}

// Searches all links, the one in the notice included; null when no link has the name.
CLinkLabel* ctlProperties::Link(const QString& name) const
{
    for (CLinkLabel* link : m_links)
        if (link->objectName() == name)
            return link;
    return nullptr;
}

// Reports whether the notice was switched on, even while the page itself is off screen; isVisible
// would say false then.
bool ctlProperties::NoticeVisible() const
{
    return !m_notice->isHidden();
}

// The indices in these setters and in the header's label getters follow the rows made in the
// constructor, so moving a row means changing all three.
void ctlProperties::SetLocation(const QString& text)
{
    m_values[0]->setText(text);
}
void ctlProperties::SetSize(const QString& text)
{
    m_values[1]->setText(text);
}
void ctlProperties::SetItems(const QString& text)
{
    m_values[2]->setText(text);
}
void ctlProperties::SetFolders(const QString& text)
{
    m_values[3]->setText(text);
}
void ctlProperties::SetAttachments(const QString& text)
{
    m_values[4]->setText(text);
}
void ctlProperties::SetComputeVisible(bool visible)
{
    ctlPropertiesComputer1->setVisible(visible);
}

void ctlProperties::LblReadVisibility(const QString& selectedNode)
{
    // Stays false when the check fails inside Guarded, so the notice is then hidden and does not
    // keep the answer of the node before.
    bool library = false;
    m_store.Guarded(Location("LblReadVisibility"), [&] {
        library = !selectedNode.isEmpty() && !m_store.CodeTree.IsEmpty()
            && store::mDatabaseSupport::IsVXDatabase(m_store, selectedNode);
    });
    m_notice->setVisible(library);
}

// Sets the look of all links in one pass, so at most one is highlighted; null highlights none. The
// blocked test comes first: with fIsDbNode set and the pointer on Label15, both Label15 and
// Label16 are drawn disabled and the rest normal.
void ctlProperties::Highlight(CLinkLabel* link)
{
    for (CLinkLabel* other : m_links) {
        const bool blocked = fIsDbNode
            && (other->objectName() == QStringLiteral("Label15")
                || other->objectName() == QStringLiteral("Label16"));
        if (blocked)
            other->SetLook(CLinkLabel::Look::Disabled);
        else
            other->SetLook(link && other == link ? CLinkLabel::Look::Highlighted : CLinkLabel::Look::Normal);
    }
}

void ctlProperties::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    Highlight(nullptr);
}

// Stops the timer first and starts it again at the end, so the next tick comes 500 ms after this
// one's work. While the pointer is inside, the highlight is left alone, since a link may be under
// it; only the two blocked links are redrawn.
void ctlProperties::oTimer_ThatTime()
{
    oTimer.stop();
    // The edges count as inside.
    const QRect pane(mapToGlobal(QPoint(0, 0)), size());
    // QRect leaves out the far edge: a page at x 100, 200 wide, contains 100 to 299. The
    // adjustment makes 300 count too.
    if (!pane.adjusted(0, 0, 1, 1).contains(QCursor::pos()))
        Highlight(nullptr);
    else if (fIsDbNode)
        for (const char* name : { "Label15", "Label16" })
            Link(QLatin1String(name))->SetLook(CLinkLabel::Look::Disabled);
    if (!isHidden())
        oTimer.start(500);
}

void ctlProperties::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Needed besides the isHidden test in the tick: when a parent is hidden, isHidden stays false
    // for this page, yet the hide event still arrives.
    oTimer.stop();
}

void ctlProperties::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    oTimer.start(500);
}

void ctlProperties::ClickLink(const QString& name)
{
    m_store.Guarded(Location("Label_Click"), [&] {
        if (name == QStringLiteral("Label15") || name == QStringLiteral("Label16")) {
            // fIsDbNode is tested first, so a blocked link never brings up the question about
            // unsaved edits. The return leaves only the lambda; a false answer from AskForSave
            // means no signal is sent.
            if (fIsDbNode || !store::mDatabaseSupport::AskForSave(m_store))
                return;
            if (name == QStringLiteral("Label15"))
                emit NewImport();
            else
                emit NewEmptyItem();
        } else if (name == QStringLiteral("Label17")) {
            if (store::mDatabaseSupport::AskForSave(m_store))
                emit ExportMultipleItems();
        } else if (name == QStringLiteral("Label19")) {
            emit CompactDatabase();
        } else if (name == QStringLiteral("Label20")) {
            emit BackupDatabase();
        } else if (name == QStringLiteral("lblRO5")) {
            // Without a help viewer the click does nothing.
            if (m_store.App.HtmlHelp) {
                m_store.App.HtmlHelp->ShowContents();
                m_store.App.HtmlHelp->ShowTopic(QStringLiteral("htm/HowToSwitchViewStyle.htm"));
            }
        }
    });
}

} // namespace vx::viewer::ui
