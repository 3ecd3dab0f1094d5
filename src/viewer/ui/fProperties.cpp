/*
 * Builds a window of read-only boxes once, in the constructor, then lets the Show procedure for
 * one kind of object fill them and hold the caller until the window closes. Each Show procedure
 * tests its node key first and returns without showing a window when the key does not fit. The
 * filling is cut into steps that run through the store's Guarded under the procedure's name, and
 * ShowModal comes last because it takes the title from the name box. Captions changed and rows
 * hidden for one kind of object are not put back, so an instance suits a single showing.
 */
#include "viewer/ui/fProperties.h"

#include "pictures/Pictures.h"
#include "platform/controls/ScreenFit.h"
#include "platform/controls/TreeModel.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "services/CFileInfos.h"
#include "services/StringHelpers.h"
#include "store/mDatabaseSupport.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <algorithm>

namespace vx::viewer::ui {
namespace {

QString Location(const char* procedure)
{
    return QStringLiteral("fProperties.") + QLatin1String(procedure);
}

// Texts count two bytes to the character, as the stored strings did.
qint64 TextBytes(const Variant& value)
{
    // A Null or Empty field counts as 0, so callers can add up fields without testing each one; a
    // text of 5 characters gives 10. The cast makes the multiplication 64 bits wide.
    return value.IsNull() || value.IsEmpty() ? 0 : 2 * static_cast<qint64>(value.SafeString().size());
}

// A line edit dressed as a label: it cannot be edited, but its text can still be selected and
// copied. The parent owns the box.
QLineEdit* ValueBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setFrame(false);
    box->setBackgroundRole(QPalette::Button);
    QPalette palette = box->palette();
    // A line edit paints its background in the Base colour, so Base takes the Button colour to
    // blend in with the page.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    box->setPalette(palette);
    // Click focus only: the Tab key passes over the value boxes, while a click still lets the user
    // select text.
    box->setFocusPolicy(Qt::ClickFocus);
    // A value longer than its box shows from its start, not scrolled to the
    // end where setting the text leaves the cursor.
    QObject::connect(box, &QLineEdit::textChanged, box, [box] { box->setCursorPosition(0); });
    return box;
}

// The default of 32 pixels matches the fixed size of Image1.
QPixmap Picture(std::string_view name, int pixels = 32)
{
    return QIcon(pictures::ResourcePath(name)).pixmap(pixels, pixels);
}

} // namespace

// Every widget exists once this returns, so the text getters can be called before a Show procedure
// and then give blank values. The widgets hang below the dialog, which deletes them.
fProperties::fProperties(store::StoreContext& store, QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_store(store)
{
    setObjectName(QStringLiteral("fProperties"));
    controls::KeepFixedFrame(*this);
    setWindowTitle(QStringLiteral("Properties"));
    setModal(true);
    auto* tabs = new QTabWidget(this);
    auto* general = new QWidget(tabs);
    tabs->addTab(general, QStringLiteral("General"));
    auto* grid = new QGridLayout(general);

    Image1 = new QLabel(general);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(32, 32);
    txtName = ValueBox(general, "txtName");
    grid->addWidget(Image1, 0, 0);
    grid->addWidget(txtName, 0, 1);
    const auto line = [&](int row) {
        auto* rule = new QFrame(general);
        rule->setFrameShape(QFrame::HLine);
        rule->setFrameShadow(QFrame::Sunken);
        grid->addWidget(rule, row, 0, 1, 2);
    };
    // Hands the label back because the three counting rows keep theirs: Show procedures change one
    // caption and hide the other two labels.
    const auto labelled = [&](int row, const QString& caption, QWidget* value) {
        auto* label = new QLabel(caption, general);
        grid->addWidget(label, row, 0);
        grid->addWidget(value, row, 1);
        return label;
    };
    line(1);
    txtType = ValueBox(general, "txtType");
    labelled(2, QStringLiteral("Type:"), txtType);
    txtLocation = ValueBox(general, "txtLocation");
    labelled(3, QStringLiteral("Location:"), txtLocation);
    lblSize2 = new QLabel(general);
    lblSize2->setObjectName(QStringLiteral("lblSize2"));
    lblSize2->setTextInteractionFlags(Qt::TextSelectableByMouse);
    labelled(4, QStringLiteral("Size:"), lblSize2);
    line(5);
    txtCodeItems = ValueBox(general, "txtCodeItems");
    lblCodeItems = labelled(6, QStringLiteral("Code items:"), txtCodeItems);
    lblCodeItems->setObjectName(QStringLiteral("lblCodeItems"));
    txtSubfolders = ValueBox(general, "txtSubfolders");
    lblSubfolders = labelled(7, QStringLiteral("Subfolders:"), txtSubfolders);
    lblSubfolders->setObjectName(QStringLiteral("lblSubfolders"));
    txtAttachments = ValueBox(general, "txtAttachments");
    lblAttachments = labelled(8, QStringLiteral("Attachments:"), txtAttachments);
    lblAttachments->setObjectName(QStringLiteral("lblAttachments"));
    // Row 9 holds nothing and takes the spare height, which keeps rows 0 to 8 together at the top;
    // the value column takes the spare width.
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(1, 1);

    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Enter closes the window too. The result code means nothing here, as ShowModal ignores what
    // exec() returns.
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    // These keys are present from the start, so InsureIconExists returns at once for them and
    // writes no type text. ShowFolderDetails and ShowCodeDetails supply that text themselves for
    // folders, documents, asp and js items.
    imgIcons.insert(QStringLiteral("Folder"), Picture(pictures::tree::ImgCollapsed256));
    imgIcons.insert(QStringLiteral("Document"), Picture(pictures::tree::Document));
    imgIcons.insert(QStringLiteral("asp"), Picture(pictures::tree::AspPage));
    imgIcons.insert(QStringLiteral("js"), Picture(pictures::tree::JScriptFile));
}

QString fProperties::NameText() const
{
    return txtName->text();
}
QString fProperties::TypeText() const
{
    return txtType->text();
}
QString fProperties::LocationText() const
{
    return txtLocation->text();
}
QString fProperties::SizeText() const
{
    return lblSize2->text();
}
// Tells a reader what CodeItemsText holds: a count under "Code items:", Yes or No under "Has
// designer:", or a date under "Added:".
QString fProperties::CodeItemsLabel() const
{
    return lblCodeItems->text();
}
QString fProperties::CodeItemsText() const
{
    return txtCodeItems->text();
}
QString fProperties::SubfoldersText() const
{
    return txtSubfolders->text();
}
QString fProperties::AttachmentsText() const
{
    return txtAttachments->text();
}
// Asks isHidden() and not isVisible(), since the latter is also false while the dialog itself is
// not on screen. The answer is false only after ShowAttachmentDetails has hidden the rows.
bool fProperties::CountsVisible() const
{
    return !txtSubfolders->isHidden() && !txtAttachments->isHidden();
}

void fProperties::Fill(const char* procedure, const std::function<void()>& fill)
{
    m_store.Guarded(Location(procedure), fill);
}

// Needs txtName filled beforehand, and returns only when the user has closed the window.
void fProperties::ShowModal()
{
    setWindowTitle(txtName->text() + QStringLiteral(" Properties"));
    // Raises the application's modal flag for as long as exec() runs. The rollback restores the
    // previous value, not plain false, so a window opened from another modal one leaves the flag
    // set, and it also works when an exception passes through.
    const QScopedValueRollback<bool> modal(m_store.App.ModalActive, true);
    exec();
}

// The keys serve both as file extensions and as picture names, which is why 0 and 71 map to words.
// Type 3 gives "cls"; a type not in the table gives an empty string.
QString fProperties::GetExtension(int type)
{
    static const QHash<int, QString> keys { { 0, QStringLiteral("GenericCode") },
        { 1, QStringLiteral("frm") }, { 2, QStringLiteral("bas") }, { 3, QStringLiteral("cls") },
        { 4, QStringLiteral("ctl") }, { 5, QStringLiteral("dob") }, { 6, QStringLiteral("dsr") },
        { 7, QStringLiteral("pag") }, { 8, QStringLiteral("asp") }, { 9, QStringLiteral("js") },
        { 10, QStringLiteral("vbs") }, { 11, QStringLiteral("htm") }, { 71, QStringLiteral("Document") } };
    return keys.value(type);
}

void fProperties::InsureIconExists(const QString& key)
{
    m_store.Guarded(Location("InsureIconExists"), [&] {
        // A known key leaves the type box untouched as well, so the caller has to fill it in that
        // case.
        if (imgIcons.contains(key))
            return;
        services::CFileInfos infos;
        infos.SetFileName(QStringLiteral("Fake.") + key);
        // The desktop knows none of the Visual Basic file types and would
        // answer with a blank page: our own pictures of them are used instead.
        const std::string utf8 = key.toStdString();
        const auto& own = pictures::FileTypePictures;
        const bool ours = std::find(own.begin(), own.end(), std::string_view(utf8)) != own.end();
        // The small icon only tests whether the desktop knows the type; the large one is stored.
        // When nothing is stored, UseIcon finds its own substitute, so a missing entry is a normal
        // outcome.
        if (!ours && !infos.SmallIcon().isNull())
            imgIcons.insert(key, QPixmap::fromImage(infos.LargeIcon()));
        txtType->setText(infos.FileDescription());
    });
}

// Looks for the picture in three places: the list, the program's own file type pictures, then the
// plain "File" picture. The key is stored as asked for, so IconKey() does not reveal that a
// substitute is shown.
void fProperties::UseIcon(const QString& key)
{
    m_iconKey = key;
    // value() gives a null pixmap for a missing key and adds no entry to the list.
    QPixmap icon = imgIcons.value(key);
    if (icon.isNull()) {
        // The shell knows no icon for the name: our own picture of the type, or a plain file.
        const std::string utf8 = key.toStdString();
        bool ours = false;
        for (std::string_view picture : pictures::FileTypePictures)
            ours = ours || picture == utf8;
        icon = Picture(ours ? std::string_view(utf8) : std::string_view("File"));
    }
    Image1->setPixmap(icon);
}

// The path of the parent, not of the node itself. An unknown key, or a node without a parent,
// gives an empty string.
QString fProperties::ContainingPath(const QString& nodeKey) const
{
    const QString parent = m_store.CodeTree.Exists(nodeKey) ? m_store.CodeTree.Parent(nodeKey) : QString();
    return parent.isEmpty() ? QString() : m_store.CodeTree.FullPath(parent);
}

// Gives "0" when there are no attachments, otherwise the count and the total size, such as "3
// files " followed by the formatted size.
QString fProperties::AttachmentsOf(int index, qint32 codeId) const
{
    const store::AttachmentTotals totals
        = store::mDatabaseSupport::GetAttachmentsNoAndSize(m_store, index, codeId);
    if (totals.Count <= 0)
        return QStringLiteral("0");
    return QString::number(totals.Count) + QStringLiteral(" files ")
        + services::mSupport::FormatSize(totals.Size, QLocale());
}

void fProperties::ShowDatabaseDetails(const QString& FileName, const QString& sKey)
{
    if (FileName.trimmed().isEmpty() || !services::mGlobals::IsDatabaseNode(sKey))
        return;
    const int n = services::mGlobals::GetIndex(sKey);
    const QFileInfo file(FileName);
    // Goes round UseIcon because the icon is that of this very file and not of a file type. The
    // icon key therefore has to be set here, and the program's own picture stands in when the
    // desktop gives none.
    Fill("ShowDatabaseDetails", [&] {
        services::CFileInfos infos;
        infos.SetFileName(FileName);
        const QImage large = infos.LargeIcon();
        m_iconKey = QStringLiteral("Database");
        Image1->setPixmap(large.isNull() ? Picture(pictures::tree::Database) : QPixmap::fromImage(large));
        txtType->setText(infos.FileDescription());
    });
    // A database with the friendly name Main in the file main.mdb reads "Main (main.mdb)".
    Fill("ShowDatabaseDetails", [&] {
        txtName->setText(store::mDatabaseSupport::GetDbFriendlyName(m_store, n) + QStringLiteral(" (")
            + file.fileName() + u')');
    });
    Fill("ShowDatabaseDetails", [&] { txtLocation->setText(QDir::toNativeSeparators(file.absolutePath())); });
    Fill("ShowDatabaseDetails",
        [&] { lblSize2->setText(services::mSupport::FormatSize(file.size(), QLocale())); });
    // A DAO recordset may count only the rows visited so far, so the cursor goes to the last row
    // before the count is read. MoveLast fails on an empty recordset, hence the test. Without a
    // recordset the box stays blank, which differs from a count of 0. The recordset is left on its
    // last row.
    const auto count = [&](dao::Recordset* rows, QLineEdit* box) {
        if (!rows)
            return;
        if (rows->RecordCount() > 0)
            rows->MoveLast();
        box->setText(QString::number(rows->RecordCount()));
    };
    Fill("ShowDatabaseDetails", [&] { count(m_store.OpenDatabases.OpenDbCodeChunks(n), txtCodeItems); });
    Fill("ShowDatabaseDetails", [&] { count(m_store.OpenDatabases.OpenDbCategories(n), txtSubfolders); });
    Fill("ShowDatabaseDetails", [&] { txtAttachments->setText(AttachmentsOf(n, 0)); });
    ShowModal();
}

// Adds up everything below the folder in one walk. The totals are declared outside the steps
// because the second step gathers them and the third writes them.
void fProperties::ShowFolderDetails(const QString& FolderNode)
{
    if (FolderNode.isEmpty() || !m_store.CodeTree.Exists(FolderNode))
        return;
    const int n = services::mGlobals::GetIndex(FolderNode);
    Fill("ShowFolderDetails", [&] {
        UseIcon(QStringLiteral("Folder"));
        txtName->setText(m_store.CodeTree.Text(FolderNode));
        txtType->setText(QStringLiteral("Folder"));
        txtLocation->setText(ContainingPath(FolderNode));
    });
    qint64 size = 0;
    qint64 items = 0;
    qint64 folders = 0;
    store::AttachmentTotals attachments;
    Fill("ShowFolderDetails", [&] {
        QStringList collection;
        store::mDatabaseSupport::AddChildrenToCollection(m_store, collection, FolderNode);
        dao::Recordset* rows = m_store.OpenDatabases.OpenDbCodeChunks(n);
        dao::Database* database = m_store.OpenDatabases.OpenDbDatabase(n);
        for (const QString& key : collection) {
            if (services::mGlobals::IsFolderNode(key)) {
                // Shows a running count that still includes the folder itself; the last step
                // overwrites it with the corrected number.
                txtSubfolders->setText(QString::number(++folders));
                continue;
            }
            if (!services::mGlobals::IsCodeNode(key))
                continue;
            const qint32 codeId = services::mGlobals::GetRecordId(key);
            bool found = false;
            if (rows) {
                // Seek searches the index that is current at that moment, so the index is chosen
                // before each search.
                rows->SetIndex(QStringLiteral("PrimaryKey"));
                found = rows->Seek(QStringLiteral("="), { Variant(codeId) });
            }
            if (!found)
                m_store.App.ErrorReport.DbgWriteToLog(QStringLiteral("Could not find code item for node: ")
                    + key + QStringLiteral(" / ") + m_store.CodeTree.Text(key) + QStringLiteral(", ")
                    + (database ? database->Name() : QString()));
            else
                size += TextBytes(rows->Value(QStringLiteral("Code")))
                    + TextBytes(rows->Value(QStringLiteral("DesignerString")));
            // An item whose record was not found is logged and adds no size, yet it still counts
            // as an item and its attachments are still added.
            ++items;
            const store::AttachmentTotals own
                = store::mDatabaseSupport::GetAttachmentsNoAndSize(m_store, n, codeId);
            attachments.Count += own.Count;
            attachments.Size += own.Size;
        }
    });
    // For a folder holding one subfolder and three items the walk ends with folders at 2 and items
    // at 3, shown as 1 and 3. The lower bound of 0 prevents -1 when the walk collected nothing.
    Fill("ShowFolderDetails", [&] {
        lblSize2->setText(
            size > 0 ? services::mSupport::FormatSize(size, QLocale()) : QStringLiteral("0 bytes"));
        txtCodeItems->setText(QString::number(items));
        // The folder itself was counted too.
        txtSubfolders->setText(QString::number(std::max<qint64>(folders - 1, 0)));
        txtAttachments->setText(attachments.Count > 0 ? QString::number(attachments.Count)
                    + QStringLiteral(" files ") + services::mSupport::FormatSize(attachments.Size, QLocale())
                                                      : QStringLiteral("0"));
    });
    ShowModal();
}

// Icon, name and location come from the tree, the rest from the record, so an item whose record is
// missing still gets a window.
void fProperties::ShowCodeDetails(const QString& CodeNode)
{
    if (!services::mGlobals::IsCodeNode(CodeNode) || !m_store.CodeTree.Exists(CodeNode))
        return;
    const int n = services::mGlobals::GetIndex(CodeNode);
    const qint32 codeId = services::mGlobals::GetRecordId(CodeNode);
    const int type = services::mGlobals::GetCodeType(m_store.CodeTree.Tag(CodeNode));
    Fill("ShowCodeDetails", [&] {
        const QString key = GetExtension(type);
        // Must run before UseIcon, which only looks icons up. It may also write a type text, which
        // the next step replaces or clears for some types.
        InsureIconExists(key);
        UseIcon(key);
        txtName->setText(m_store.CodeTree.Text(CodeNode));
        txtLocation->setText(ContainingPath(CodeNode));
    });
    Fill("ShowCodeDetails", [&] {
        dao::Recordset* rows = m_store.OpenDatabases.OpenDbCodeChunks(n);
        bool found = false;
        if (rows) {
            rows->SetIndex(QStringLiteral("PrimaryKey"));
            found = rows->Seek(QStringLiteral("="), { Variant(codeId) });
        }
        if (!found) {
            dao::Database* database = m_store.OpenDatabases.OpenDbDatabase(n);
            m_store.App.ErrorReport.DbgWriteToLog(QStringLiteral("Could not find code item for node: ")
                + CodeNode + QStringLiteral(" / ") + m_store.CodeTree.Text(CodeNode) + QStringLiteral(", ")
                + (database ? database->Name() : QString()));
            // Removes the type text the first step may have written. The return below leaves this
            // step only: the attachments are still filled and the window still opens.
            txtType->clear();
            return;
        }
        const Variant notes = rows->Value(QStringLiteral("Notes"));
        const Variant code = rows->Value(QStringLiteral("Code"));
        // A document keeps its text in Notes, so its size is measured there; other types are
        // measured by Code plus DesignerString. If the field is Null, the size stays blank.
        if (type == 71) {
            if (!notes.IsNull()) {
                txtType->setText(QStringLiteral("User Document"));
                lblSize2->setText(services::mSupport::FormatSize(TextBytes(notes), QLocale()));
                txtCodeItems->setText(QStringLiteral("0"));
            } else {
                txtType->clear();
            }
        } else if (!code.IsNull()) {
            lblSize2->setText(services::mSupport::FormatSize(
                TextBytes(code) + TextBytes(rows->Value(QStringLiteral("DesignerString"))), QLocale()));
            // Code items have nothing to count in this row, so it is given a new caption and tells
            // whether a designer file name is stored.
            lblCodeItems->setText(QStringLiteral("Has designer:"));
            txtCodeItems->setText(
                rows->Value(QStringLiteral("DesignerFileName")).SafeString().trimmed().isEmpty()
                    ? QStringLiteral("No")
                    : QStringLiteral("Yes"));
        }
        // Comes after the branches so that it has the last word for these four types, even when
        // Code is Null. A type such as 3 keeps the desktop's description of a cls file.
        static const QHash<int, QString> webTypes { { 8, QStringLiteral("Active Server Document") },
            { 9, QStringLiteral("JScript Script File") }, { 10, QStringLiteral("VBScript Script File") },
            { 11, QStringLiteral("Web Page File") } };
        if (webTypes.contains(type))
            txtType->setText(webTypes.value(type));
    });
    Fill("ShowCodeDetails", [&] {
        txtSubfolders->setText(QStringLiteral("0"));
        txtAttachments->setText(AttachmentsOf(n, codeId));
    });
    ShowModal();
}

// CodeNode is the item the attachment belongs to, and Location shows the path of that item's
// parent. The size arrives as finished text and is shown unchanged.
void fProperties::ShowAttachmentDetails(
    const QString& CodeNode, const QString& FileName, const QString& FileSize, const QDateTime& DateAdded)
{
    if (!services::mGlobals::IsCodeNode(CodeNode) || !m_store.CodeTree.Exists(CodeNode))
        return;
    Fill("ShowAttachmentDetails", [&] {
        // Four characters cover extensions of different lengths: report.pdf gives ".pdf", main.js
        // gives "n.js" and page.html gives "html". Put behind "Fake.", each still ends in the
        // extension of the file.
        const QString key = FileName.right(4);
        InsureIconExists(key);
        UseIcon(key);
        txtName->setText(FileName);
        txtLocation->setText(ContainingPath(CodeNode));
        lblSize2->setText(FileSize);
        lblCodeItems->setText(QStringLiteral("Added:"));
        // Day and month names are English whatever the user's locale. Without an AM/PM mark in the
        // format, hh runs from 00 to 23. An invalid date leaves the box blank.
        txtCodeItems->setText(DateAdded.isValid()
                ? QLocale(QLocale::English)
                      .toString(DateAdded, QStringLiteral("dddd, MMMM dd, yyyy, hh:mm:ss"))
                : QString());
        // The casts give the list one element type, as labels and line edits are different
        // classes. CountsVisible() reports false from here on.
        for (QWidget* hidden : { static_cast<QWidget*>(lblSubfolders), static_cast<QWidget*>(txtSubfolders),
                 static_cast<QWidget*>(lblAttachments), static_cast<QWidget*>(txtAttachments) })
            hidden->hide();
    });
    ShowModal();
}

} // namespace vx::viewer::ui
