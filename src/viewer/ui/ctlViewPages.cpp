// The viewer's pages that classes of their own fill (information, designer
// preview, attachments, documentation browser, notes toolbar), their layout
// and the documentation addresses and links.
#include "viewer/ui/ctlView.h"

#include "components/UITabStrip.h"
#include "components/mAPIs.h"
#include "platform/basic/Text.h"
#include "platform/controls/TreeModel.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/richtext/ui/CodePane.h"
#include "platform/richtext/ui/RichTextBox.h"
#include "services/CTempFile.h"
#include "services/ui/ctlTitle.h"
#include "store/mDatabaseSupport.h"
#include "viewer/DocumentationLinks.h"
#include "viewer/designer/ui/ctlFormPreview.h"
#include "viewer/ui/CAttachmentsPane.h"
#include "viewer/ui/CNotesToolbar.h"
#include "viewer/ui/CWebPane.h"
#include "viewer/ui/ctlProperties.h"

#include <QFile>
#include <QFrame>
#include <QLabel>

namespace vx::viewer::ui {
namespace {

// With 1440 twips to the inch, 15 twips per pixel corresponds to 96 pixels per inch.
constexpr int kTwipsPerPixel = 15;

// Integer division drops the remainder: Px(60) is 4, Px(210) is 14, and anything from 0 to 14
// twips becomes 0.
int Px(int twips)
{
    return twips / kTwipsPerPixel;
}

// Builds the procedure name that Guarded receives, for example "ctlView.Navigate".
QString Location(const char* procedure)
{
    return QStringLiteral("ctlView.") + QLatin1String(procedure);
}

} // namespace

// Holds the typed pointers to the pages, which the general widget members cannot offer. The struct
// does not own the widgets: deleting it leaves them alone. sPreviewFile is the path of the latest
// web preview file and stays empty until one has been named.
struct ctlView::Pages {
    ctlProperties* information = nullptr;
    designer::ctlFormPreview* preview = nullptr;
    CAttachmentsPane* attachments = nullptr;
    CWebPane* browser = nullptr;
    CNotesToolbar* toolbar = nullptr;
    QString sPreviewFile;
};

// The deletion is defined here because this is where Pages is a complete type; code that knows
// only its forward declaration could not delete it properly.
void ctlView::PagesDeleter::operator()(Pages* pages) const
{
    delete pages;
}

// This and the next four accessors dereference without a check, so they may be called only after
// CreatePages has run.
CAttachmentsPane& ctlView::Attachments() const
{
    return *m_pages->attachments;
}
CNotesToolbar& ctlView::NotesToolbar() const
{
    return *m_pages->toolbar;
}
CWebPane& ctlView::Browser() const
{
    return *m_pages->browser;
}
ctlProperties& ctlView::Information() const
{
    return *m_pages->information;
}
designer::ctlFormPreview& ctlView::FormPreview() const
{
    return *m_pages->preview;
}

// Must run before any other method here that reaches through m_pages, and after Frame1 and
// rtbNotes exist, since the pages are built on the frame and the toolbar is bound to the notes
// box.
void ctlView::CreatePages()
{
    m_pages.reset(new Pages);
    Pages& pages = *m_pages;

    pages.information = new ctlProperties(m_store, Frame1);
    // The general member and the typed pointer name the same object: layout and hiding use the
    // first, calls specific to the class use the second. The other pages follow the same pattern.
    ctlProperties1 = pages.information;
    connect(pages.information, &ctlProperties::NewImport, this, &ctlView::NewImport);
    connect(pages.information, &ctlProperties::NewEmptyItem, this, &ctlView::NewEmptyItem);
    connect(pages.information, &ctlProperties::ExportMultipleItems, this, &ctlView::ExportMultipleItems);
    connect(pages.information, &ctlProperties::CompactDatabase, this, &ctlView::CompactDatabase);
    connect(pages.information, &ctlProperties::BackupDatabase, this, &ctlView::BackupDatabase);
    // Sizes are computed only on request: the handler fills the page again for the node selected
    // at that moment, this time with compute set. A selection that is neither folder nor database
    // is ignored.
    connect(pages.information, &ctlProperties::ComputeSize, this, [this] {
        m_store.Guarded(Location("ctlProperties1_ComputeSize"), [&] {
            auto busy = m_store.Busy();
            const QString sel = m_host.SelectedNodeKey();
            if (services::mGlobals::IsFolderNode(sel))
                FillInformation(sel, false, true);
            else if (services::mGlobals::IsDatabaseNode(sel))
                FillInformation(sel, true, true);
        });
    });

    pages.preview = new designer::ctlFormPreview(m_store.App.Registry, &m_store.App.AppSettings, Frame1);
    pages.preview->setObjectName(QStringLiteral("ctlFormPreview1"));
    pages.preview->SetBusyPointer(&m_store.App.MousePointer);
    ctlFormPreview1 = pages.preview;
    connect(pages.preview, &designer::ctlFormPreview::Finished, this, &ctlView::GiveFocus);

    // The pane receives a function instead of a key, so each call yields the node selected at that
    // time and not the one selected when the page was built.
    pages.attachments = new CAttachmentsPane(
        m_store, [this] { return m_host.SelectedNodeKey(); }, Frame1);
    lvwAttachments = pages.attachments;
    connect(
        pages.attachments, &CAttachmentsPane::AttachmentsViewChanged, this, &ctlView::AttachmentsViewChanged);
    // The pointer is captured by value, so the callback keeps no reference to this local variable.
    auto* report = &m_store.App.ErrorReport;
    components::mAPIs::SetListViewStyle(pages.attachments,
        [report](const QString& description, const QString& location, long line, long number) {
            report->ProcessError(description, location, line, number);
        });

    pages.browser = new CWebPane(m_store.App.ProgramFolder() + QStringLiteral("Web"), Frame1);
    // The handler's result means cancel: true stops the browser from following the link.
    pages.browser->BeforeNavigate2 = [this](const QString& url) { return DocumentationLinkClicked(url); };
    wbNotes = pages.browser;

    pages.toolbar = new CNotesToolbar(*rtbNotes, Frame1);
    frameTbr = pages.toolbar;

    // Every page starts hidden. LayoutPanes only sets positions and sizes, so showing the right
    // page is a separate step.
    for (QWidget* page : { ctlProperties1, ctlFormPreview1, lvwAttachments, wbNotes, frameTbr })
        page->hide();
}

void ctlView::LayoutPanes()
{
    // The tab strip is a pixel narrower than the viewer; the panes sit inside
    // a sunken border below it, the notes pane below its toolbar band.
    const int stripHeight = UITabStrip1->sizeHint().height() > 0 ? UITabStrip1->sizeHint().height() : 24;
    // The strip is placed again only when its width no longer fits, so a change of height alone
    // leaves it untouched.
    if (UITabStrip1->width() != width() - 1)
        UITabStrip1->setGeometry(0, 0, std::max(0, width() - 1), stripHeight);
    // The gap is 4 pixels. With a strip 24 high in a viewer 500 high, the frame starts at 28 and
    // is 472 high. The std::max calls keep sizes from going negative in a very small window.
    const int gap = Px(60);
    Frame1->setGeometry(0, stripHeight + gap, width(), std::max(0, height() - stripHeight - gap));
    const int w = Frame1->width();
    const int h = Frame1->height();
    const QRect inner(1, 1, std::max(0, w - 2), std::max(0, h - 2));
    // A hidden title takes no height, so the page below moves up to the top. isHidden is asked
    // because it reports the title's own state; isVisible would also be false while a parent
    // window is not yet shown.
    const int titleHeight = ctlTitle1->isHidden() ? 0 : ctlTitle1->sizeHint().height();
    if (!ctlTitle1->isHidden())
        ctlTitle1->setGeometry(0, 0, std::max(0, w - Px(45)), titleHeight);
    using enum PaneState;
    // Only the pane belonging to the current state is placed. The others keep their old geometry,
    // so the layout has to run again after the state changes.
    switch (m_iPaneState) {
    case DatabaseInfo:
    case FolderInfo:
        ctlProperties1->setGeometry(
            1, titleHeight + 1, std::max(0, w - Px(45)), std::max(0, h - titleHeight - Px(45)));
        break;
    case Code: {
        // The margin left of the code is 14 pixels wide. The line is drawn at 14 and the code
        // begins at 15; in a frame 600 wide the code is 598 - 14 - 1 = 583 wide.
        const int marker = Px(210);
        lnCode->setGeometry(marker, inner.top(), 2, inner.height());
        rtbCode->setGeometry(marker + 1, inner.top() + 1, std::max(0, inner.width() - marker - 1),
            std::max(0, inner.height() - 2));
        break;
    }
    case Preview:
        // Leaves 8 pixels on the left: in a frame 600 wide the preview is 598 - 16 = 582 wide and
        // ends at 590.
        ctlFormPreview1->setGeometry(Px(120), inner.top() + 1, std::max(0, inner.width() - Px(240)),
            std::max(0, inner.height() - Px(120)));
        break;
    case Notes: {
        // The toolbar decides the height of its band through its size hint, and the notes start
        // one pixel below it.
        const int band = frameTbr->sizeHint().height();
        frameTbr->setGeometry(0, 0, w, band);
        rtbNotes->setGeometry(1, band + 1, std::max(0, w - 2), std::max(0, h - band - 2));
        break;
    }
    case Example:
        rtbExample->setGeometry(inner);
        break;
    case Attachments:
        lvwAttachments->setGeometry(inner);
        break;
    case Documentation:
        wbNotes->setGeometry(0, titleHeight, w, std::max(0, h - titleHeight));
        break;
    case WebPreview:
        // The same browser widget as for the documentation, but the preview takes the whole frame
        // and leaves no room for a title.
        wbNotes->setGeometry(0, 0, w, h);
        break;
    case None:
        break;
    }
}

// The caller states the node's kind, since it has already tested the key. With compute set, the
// sizes are requested as well, as the ComputeSize handler does.
void ctlView::FillInformation(const QString& nodeKey, bool isDatabase, bool compute)
{
    if (isDatabase)
        store::mDatabaseSupport::ShowDatabaseDetails(m_store, nodeKey, *m_pages->information, compute);
    else
        store::mDatabaseSupport::ShowFolderDetails(m_store, nodeKey, *m_pages->information, compute);
}

void ctlView::RefreshInformationLinks(bool isDbNode)
{
    // The field is set before the timer handler is called directly, so the handler already finds
    // the new node kind.
    m_pages->information->fIsDbNode = isDbNode;
    m_pages->information->oTimer_ThatTime();
}

void ctlView::UpdateLibraryNotice()
{
    // The notice belongs to the information page, so nothing is done while another pane is
    // showing.
    if (m_iPaneState == PaneState::DatabaseInfo || m_iPaneState == PaneState::FolderInfo)
        m_pages->information->LblReadVisibility(m_host.SelectedNodeKey());
}

void ctlView::FillPreview(const QString& designerText)
{
    m_pages->preview->DecodeDesigner(designerText);
}

// Writes the code to a temporary file and lets the browser load it. At most one such file is
// remembered: the previous one is removed first, and EndPages removes the last.
void ctlView::ShowWebPreview(const QString& code)
{
    Pages& pages = *m_pages;
    if (!pages.sPreviewFile.isEmpty())
        QFile::remove(pages.sPreviewFile);
    services::CTempFile temp(&m_store.App.ErrorReport);
    temp.SetNamePrefix(QStringLiteral("tmp"));
    temp.SetPath(services::CTempFile::GetDefaultTempPath());
    pages.sPreviewFile = temp.FileName();
    // Without a file name there is nothing to write, and the browser keeps what it shows.
    if (pages.sPreviewFile.isEmpty())
        return;
    QFile file(pages.sPreviewFile);
    // The text is converted to code page 1252 before it is written. On failure the path is already
    // stored, so the next preview or EndPages still removes a partly written file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(ToCp1252(code)) < 0)
        throw Error(ErrorNumber::PathFileAccessError,
            QStringLiteral("The preview could not be written to %1.").arg(pages.sPreviewFile));
    // Closing flushes the buffered text to disk; the browser could otherwise load an incomplete
    // file.
    file.close();
    Navigate(pages.sPreviewFile, true);
}

// The documentation help file of a node, by the number its row carries.
static QString LibDocChmName(store::StoreContext& store, const QString& nodeKey)
{
    // Stays 0 when no row is found or its number is null, which leads to the file name without a
    // number.
    int n = 0;
    const int index = services::mGlobals::GetIndex(services::mGlobals::ItemKeyOf(nodeKey));
    store.Guarded(QStringLiteral("mGlobals.GetLibDocChmName"), [&] {
        const QString item = services::mGlobals::ItemKeyOf(nodeKey);
        // The code test uses the item key, while the folder and database tests use the node key
        // itself.
        if (services::mGlobals::IsCodeNode(item)) {
            dao::Recordset* rows = store.OpenDatabases.OpenDbCodeChunks(index);
            if (rows) {
                rows->SetIndex(QStringLiteral("PrimaryKey"));
                if (rows->Seek(QStringLiteral("="), { Variant(services::mGlobals::GetRecordId(item)) }))
                    n = rows->Value(QStringLiteral("Chm")).IsNull()
                        ? 0
                        : rows->Value(QStringLiteral("Chm")).ToInteger();
            }
        } else if (services::mGlobals::IsFolderNode(nodeKey)) {
            dao::Recordset* rows = store.OpenDatabases.OpenDbCategories(index);
            if (rows) {
                rows->SetIndex(QStringLiteral("Categ"));
                if (rows->Seek(QStringLiteral("="), { Variant(services::mGlobals::GetRecordId(nodeKey)) }))
                    n = rows->Value(QStringLiteral("Chm")).IsNull()
                        ? 0
                        : rows->Value(QStringLiteral("Chm")).ToInteger();
            }
        } else if (services::mGlobals::IsDatabaseNode(nodeKey)) {
            // For a database the number is a row in a table of names and values. The value is
            // text, and toInt turns anything that is not a number into 0.
            dao::Recordset* rows = store.OpenDatabases.OpenDbProperties(index);
            if (rows) {
                rows->SetIndex(QStringLiteral("Name"));
                if (rows->Seek(QStringLiteral("="), { Variant(QStringLiteral("Chm")) }))
                    n = rows->Value(QStringLiteral("Value")).SafeString().toInt();
            }
        }
    });
    // Numbers outside 0 to 255 count as 0. So 3 gives LibDoc3.chm, while 0 and 300 both give
    // LibDoc.chm.
    if (n < 0 || n > 255)
        n = 0;
    return QStringLiteral("LibDoc") + (n == 0 ? QString() : QString::number(n)) + QStringLiteral(".chm");
}

void ctlView::NavigateDocumentation(const QString& topic)
{
    // The viewer's own load: a flag the tree set for it is used up here.
    m_host.TakeNavigatingFromTree();
    QString folder = m_sDocFolder;
    // Either kind of slash at the end is accepted, and a backslash is added only when both are
    // absent, so the file name never runs into the folder name.
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'\\';
    const QString address = QStringLiteral("mk:@MSITStore:") + folder
        + LibDocChmName(m_store, m_host.SelectedNodeKey()) + QStringLiteral("::/") + topic;
    m_pages->browser->Navigate2(address, NavigateFlags::NoHistory);
}

// Returns true when the browser must not follow the link. The answer stays false unless the
// guarded block gets as far as a decision.
bool ctlView::DocumentationLinkClicked(const QString& url)
{
    bool cancel = false;
    m_store.Guarded(Location("wbNotes_BeforeNavigate2"), [&] {
        const bool documentation = ActiveTabCaption() == Captions::Documentation;
        // The order matters: taking the flag also clears it, so it is taken only on the
        // documentation tab. A navigation on another tab leaves it for the load it was set for.
        const bool fromTree = documentation && m_host.TakeNavigatingFromTree();
        // The lookup is passed as a function, so the database is queried only if the link rule
        // asks for it.
        const LinkDecision decision = DocumentationLink(
            url, documentation, fromTree, [this](const QString& folder, const QString& leaf) {
                return DocumentationItemExists(folder, leaf);
            });
        cancel = decision.cancel;
        // Selecting a node does not depend on cancelling: the rule sets both answers, and the tree
        // is told by signal.
        if (decision.select)
            emit OnSimulateNodeClickEx(decision.folderName, decision.leafName, decision.memberName);
    });
    return cancel;
}

// Looks only in the database of the selected node. Without an open database the answer is false.
bool ctlView::DocumentationItemExists(const QString& folderName, const QString& leafName)
{
    bool exists = false;
    m_store.Guarded(Location("DocumentationItemExists"), [&] {
        const QString sel = m_host.SelectedNodeKey();
        const int index = services::mGlobals::GetIndex(services::mGlobals::ItemKeyOf(sel));
        dao::Database* database = m_store.OpenDatabases.OpenDbDatabase(index);
        if (!database)
            return;
        // An item without a category row has no folder name to compare, so it matches only when
        // the link's folder equals the database's own text in the tree. The query receives both
        // texts as its last two parameters.
        const QString databaseText = NodeText(services::mGlobals::DatabaseKey(index));
        // Tree texts compare exactly, whatever the columns' own collation.
        auto rows = database->OpenQuery(
            QStringLiteral("SELECT c.CodeId FROM CodeChunks c LEFT JOIN Categories f ON f.Categ = c.Categ "
                           "WHERE c.Name = ? COLLATE BINARY AND (f.Name = ? COLLATE BINARY OR (f.Categ IS "
                           "NULL AND ? = ?))"),
            { Variant(leafName), Variant(folderName), Variant(folderName), Variant(databaseText) });
        exists = !rows->IsEOF();
    });
    return exists;
}

// Calls the browser without a guard, so an error reaches the caller; StopNavigation makes the same
// call inside Guarded.
void ctlView::StopBrowser()
{
    m_pages->browser->StopNavigation();
}

void ctlView::FocusBrowser()
{
    // Failing to set the focus is not worth a message, so any exception is dropped here.
    try {
        m_pages->browser->setFocus();
    } catch (...) {
    }
}

void ctlView::EndPages()
{
    // The null check allows a call even if the pages were never created.
    if (m_pages && !m_pages->sPreviewFile.isEmpty())
        QFile::remove(m_pages->sPreviewFile);
}

// Like the attachment methods after it, this only forwards to the pane, without a guard of its
// own.
void ctlView::LoadAttachmentsInList(qint32 CodeID, int iDbIndex)
{
    m_pages->attachments->LoadAttachmentsInList(CodeID, iDbIndex);
}

void ctlView::ImportAttachments(const QString& ParentNode)
{
    m_pages->attachments->ImportAttachments(ParentNode);
}

void ctlView::AddFileToAttachments(const QString& FileName, const QString& ParentNode, bool fAddInList)
{
    m_pages->attachments->AddFileToAttachments(FileName, ParentNode, fAddInList);
}

void ctlView::DeleteFileFromAttachments()
{
    m_pages->attachments->DeleteFileFromAttachments();
}

void ctlView::GetFilesFromAttachments()
{
    m_pages->attachments->GetFilesFromAttachments();
}

void ctlView::OpenAttachment()
{
    m_pages->attachments->OpenAttachment();
}

void ctlView::ChangeAttachmentsStyle(bool Details)
{
    m_pages->attachments->ChangeAttachmentsStyle(Details);
}

void ctlView::SetListView(int iView)
{
    m_pages->attachments->SetListView(iView);
}

void ctlView::Navigate(const QString& sPage, bool OpenInVorlex)
{
    m_store.Guarded(Location("Navigate"), [&] { m_pages->browser->Navigate(sPage, OpenInVorlex); });
}

void ctlView::StopNavigation()
{
    m_store.Guarded(Location("StopNavigation"), [&] { m_pages->browser->StopNavigation(); });
}

bool ctlView::WBBusy() const
{
    return m_pages->browser->WBBusy();
}

void ctlView::SetWebZoom(int ZoomFactor)
{
    m_store.Guarded(Location("SetWebZoom"), [&] { m_pages->browser->SetWebZoom(ZoomFactor); });
}

int ctlView::GetWebZoom() const
{
    return m_pages->browser->GetWebZoom();
}

// The width is given in twips, the reverse of Px: a strip 200 pixels wide returns 3000.
int ctlView::GetUITabStripWidth() const
{
    return UITabStrip1->width() * kTwipsPerPixel;
}

} // namespace vx::viewer::ui
