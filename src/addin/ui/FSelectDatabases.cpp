/*
 * Lists the known databases with tick boxes and applies the user's choice. The first show places
 * the dialog and fills the list, unless LoadList has run already. OK turns the rows into entries,
 * lets ApplyDbSelection split them into paths to open and to close, and passes both lists to the
 * browser control when one was set. Every way of closing ends in done, which stores the position
 * and drops the browser pointer, so the browser has to be set again before another showing.
 */
#include "addin/ui/FSelectDatabases.h"

#include "HelpTopics.h"
#include "addin/ui/WizardParts.h"
#include "addin/ui/ctlVXBrowser.h"
#include "platform/controls/ScreenFit.h"
#include "platform/dao/Database.h"
#include "platform/dao/Workspace.h"
#include "services/ui/FMsgBox.h"
#include "services/ui/FormPlacement.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::addin::ui {

namespace {
const QString kLocation = QStringLiteral("fDbList.");
}

FSelectDatabases::FSelectDatabases(services::AppContext& app, QString addinFolder, QWidget* parent)
    : QDialog(
        parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_app(app)
    , m_addinFolder(std::move(addinFolder))
{
    setObjectName(QStringLiteral("fDbList"));
    controls::KeepFixedFrame(*this);
    setWindowTitle(QStringLiteral("Databases active in the Vorlex Explorer"));
    setModal(true);

    auto* label = new QLabel(
        QStringLiteral("Choose the databases you want to be displayed in the Vorlex add-in:"), this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setReadOnly(true);
    m_text->setFrame(false);
    // The read-only field takes the window's own background, so it looks like a label while its
    // text can still be selected and copied.
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    m_text->setPalette(palette);

    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* ok = button("cmdOK", QStringLiteral("OK"));
    ok->setDefault(true);
    QPushButton* cancel = button("cmdCancel", QStringLiteral("Cancel"));
    QPushButton* all = button("cmdSelectAll", QStringLiteral("Check &All"));
    QPushButton* none = button("cmdDeselectAll", QStringLiteral("&Uncheck &All"));
    QPushButton* help = button("cmdHelp", QStringLiteral("&Help"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0, 1, 2);
    layout->addWidget(m_list, 1, 0, 4, 1);
    layout->addWidget(m_text, 5, 0);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : { ok, cancel, all, none, help })
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons, 1, 1, 5, 1);

    connect(ok, &QPushButton::clicked, this, &FSelectDatabases::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &FSelectDatabases::cmdCancel_Click);
    connect(all, &QPushButton::clicked, this, [this] { SetAllChecked(true); });
    connect(none, &QPushButton::clicked, this, [this] { SetAllChecked(false); });
    HelpOnF1(*this, *help);
    connect(help, &QPushButton::clicked, this, [this] {
        if (m_app.HtmlHelp)
            m_app.HtmlHelp->ShowTopic(QString::fromLatin1(content::topic::AddInSelectDatabases));
    });
    connect(m_list, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { m_text->setText(item ? item->text() : QString()); });
}

FSelectDatabases::~FSelectDatabases() = default;

// Opens the database just long enough to ask whether it is the library. The answer stays false
// when the guarded block ends before the assignment, so a file that cannot be opened counts as an
// ordinary database.
bool FSelectDatabases::IsLibrary(const QString& path)
{
    bool library = false;
    services::Guarded(&m_app.ErrorReport, kLocation + QStringLiteral("Form_Load"), [&] {
        // Declared before the database so that it is destroyed after it; the database is opened in
        // this workspace and must not outlive it.
        dao::Workspace workspace;
        std::unique_ptr<dao::Database> database = workspace.OpenDatabase(path);
        library = IsVXLibFromDb(*database, &m_app.ErrorReport);
        database->Close();
    });
    return library;
}

// Rebuilds the rows from the settings, dropping ticks not yet applied. The loaded flag is set here
// rather than in showEvent, so a call made before the dialog is shown keeps showEvent from filling
// the list again.
void FSelectDatabases::LoadList()
{
    m_loaded = true;
    m_list->clear();
    // bHideVXLib is read at this point, so it has to be set before the first show or an explicit
    // LoadList; setting it later changes nothing in the list.
    const QList<DbEntry> entries = DbListEntries(m_app.AppSettings, m_addinFolder, bHideVXLib,
        [this](const QString& path) { return IsLibrary(path); });
    for (const DbEntry& entry : entries) {
        auto* item = new QListWidgetItem(entry.path, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a box only for an item that has a check state, so hidden databases need an
        // explicit Unchecked too.
        item->setCheckState(entry.checked ? Qt::Checked : Qt::Unchecked);
    }
}

// The rows themselves are the only record of the ticks: each path is read back from the item text,
// so that text must stay the plain path.
QList<DbEntry> FSelectDatabases::Entries() const
{
    QList<DbEntry> entries;
    for (int i = 0; i < m_list->count(); ++i)
        entries.append({ m_list->item(i)->text(), m_list->item(i)->checkState() == Qt::Checked });
    return entries;
}

void FSelectDatabases::SetAllChecked(bool checked)
{
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void FSelectDatabases::cmdOK_Click()
{
    QStringList toOpen;
    QStringList toClose;
    // A false result means that the selection was refused. The dialog then stays open with its
    // ticks as they are, and the browser is not touched.
    if (!ApplyDbSelection(m_app.AppSettings, Entries(), toOpen, toClose)) {
        services::MessageRequest request;
        request.caption = QStringLiteral("Warning");
        request.title = QStringLiteral("You must select at least one code database.");
        request.text
            = QStringLiteral("The current operation requires at least one code database selected.\r\n\r\n"
                             "Please make a valid selection and then press 'OK' again, or press "
                             "'Cancel' in the database selection dialog box to exit ")
            + QStringLiteral("without saving the selection.");
        request.imageType = services::ImageTypes::Warning;
        request.button2 = QStringLiteral("&Close");
        m_app.ShowMessage(request);
        m_list->setFocus();
        return;
    }
    // Must run before accept, because accept leads to done, which clears m_browser.
    if (m_browser)
        m_browser->UpdateTreeContets(toOpen, toClose);
    accept();
}

void FSelectDatabases::cmdCancel_Click()
{
    reject();
}

// The focus is handed back first: QDialog::reject calls done, and after that m_browser is null.
void FSelectDatabases::reject()
{
    if (m_browser)
        m_browser->setFocus();
    QDialog::reject();
}

void FSelectDatabases::showEvent(QShowEvent* event)
{
    // Later shows of the same object skip both steps, so ticks and position survive a hide and
    // show.
    if (!m_loaded) {
        if (m_app.FormRestore)
            m_app.FormRestore->GetPosition(*this);
        LoadList();
    }
    QDialog::showEvent(event);
}

// The position is saved while the dialog is still on screen, since QDialog::done hides it; a
// dialog that was never shown must not overwrite the stored place.
void FSelectDatabases::done(int result)
{
    if (m_app.FormRestore && isVisible())
        m_app.FormRestore->SavePosition(*this);
    m_browser = nullptr;
    QDialog::done(result);
}

} // namespace vx::addin::ui
