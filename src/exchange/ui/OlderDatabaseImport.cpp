/*
 * Checks the two paths of an import and copies the old database's folders and items into a newly
 * made one. CheckPaths comes first and shows each refusal itself; ImportBrevistoDb does not repeat
 * its checks. The import reads the old items into memory grouped by folder, then writes a folder,
 * takes its new number and writes its items under it. Each folder and each item has its own
 * transaction, so one failure is counted in m_failed and the rest goes on. That count, with the
 * result of the enclosing guard, decides which result box is shown and whether bOpen can become
 * true.
 */
#include "exchange/ui/OlderDatabaseImport.h"

#include "platform/basic/Text.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/jet/JetFile.h"
#include "services/MessageRequest.h"
#include "store/mDatabaseSupport.h"

#include <QFileInfo>
#include <QHash>

namespace vx::exchange::ui {
namespace {

const QString kCrLf2 = QStringLiteral("\r\n\r\n");

services::MessageRequest CloseBox(
    const QString& caption, const QString& title, const QString& text, int image)
{
    return { caption, title, text, image, QStringLiteral("&Close"), QString(), false };
}

// Looks a field up by name. A column the table lacks, or a row shorter than the table's column
// list, gives an empty Variant instead of an index out of range.
Variant Column(const dao::jet::JetTable& table, const dao::jet::JetRow& row, const char* name)
{
    const int column = table.ColumnIndex(QString::fromLatin1(name));
    return column < 0 || column >= row.size() ? Variant() : row.at(column);
}

} // namespace

// Tests table names, not their columns, which is why Column has to cope with a missing one. The
// reader's constructor may throw on a file that is not Jet, and the catch turns that into a plain
// False.
bool IsBrevistoDatabase(const QString& path)
{
    try {
        const dao::jet::JetFile file(path);
        for (const char* table : { "Categories", "CodeChunks", "CPBuffers", "MacroDefs" }) {
            if (!file.HasTable(QString::fromLatin1(table)))
                return false;
        }
        return true;
    } catch (...) {
        return false;
    }
}

// "Tools" gives "Tools.vxb", "Tools.VXB" stays as it is, and "Tools.mdb" gives "Tools.mdb.vxb",
// since an extension of another kind is kept. Surrounding blanks go first, otherwise "Tools.vxb "
// would get a second extension.
QString WithVxbExtension(const QString& path)
{
    const QString trimmed = path.trimmed();
    return trimmed.endsWith(QStringLiteral(".vxb"), Qt::CaseInsensitive) ? trimmed
                                                                         : trimmed + QStringLiteral(".vxb");
}

OlderDatabaseImport::OlderDatabaseImport(store::StoreContext& store)
    : m_store(store)
{
}

// m_refusal is set ahead of each test, so that an early return leaves the right reason behind for
// LastRefusal. A new test must set it in the same way before it can return.
bool OlderDatabaseImport::CheckPaths(const QString& oldPath, const QString& newPath)
{
    using services::ImageTypes::Critical;
    using services::ImageTypes::Warning;
    const QString source = oldPath.trimmed();
    m_refusal = Refusal::MissingSource;
    if (!QFileInfo(source).isFile()) {
        m_store.ShowMessage(CloseBox(QStringLiteral("Operation error"),
            QStringLiteral("The specified file could not be found."),
            QStringLiteral("The file '") + source + QStringLiteral("' could not be found.") + kCrLf2
                + QStringLiteral(
                    "Make sure the file exists. If it is located on a network drive then please make "
                    "sure that you have enough rights to access it."),
            Critical));
        return false;
    }
    m_refusal = Refusal::InvalidSource;
    if (!IsBrevistoDatabase(source)) {
        m_store.ShowMessage(CloseBox(QStringLiteral("Operation error"), QStringLiteral("Invalid file type."),
            QStringLiteral("The file '") + source + QStringLiteral("' is not a valid Brevisto code database.")
                + kCrLf2,
            Warning));
        return false;
    }
    // The extension first, so that the file tested is the file written.
    const QString target = WithVxbExtension(newPath);
    m_refusal = Refusal::Destination;
    // A destination that does not exist yet needs no question. For one that exists, the exclusive
    // open is tried before the user is asked, so that nobody agrees to replace a file that is in
    // use.
    if (QFileInfo::exists(target)) {
        if (!store::mDatabaseSupport::CanOpenDbExclusively(m_store, target)) {
            m_store.ShowMessage(CloseBox(QStringLiteral("Sharing violation"),
                QStringLiteral("The specified file could not be opened."),
                QStringLiteral("The file '") + target
                    + QStringLiteral("' could not be opened for write access - it is probably in use.")
                    + kCrLf2
                    + QStringLiteral(
                        "Make sure the file is not opened by yourself or by other users before trying "
                        "to overwrite it."),
                Warning));
            return false;
        }
        const services::MessageAnswer answer = m_store.ShowMessage({ QStringLiteral("Database Import"),
            QStringLiteral("The file already exists."),
            QStringLiteral("The file '") + target
                + QStringLiteral("' already exists. Do you want to replace it?"),
            services::ImageTypes::Question, QStringLiteral("&Replace"), QStringLiteral("&Cancel"), false });
        // Closing the box without a button counts as Cancel, whatever choice holds then. The
        // refusal stays at Destination, although no error box was shown.
        if (answer.choice != 0 || answer.closedByUser)
            return false;
    }
    m_refusal = Refusal::None;
    return true;
}

void OlderDatabaseImport::ShowFailure()
{
    m_store.ShowMessage(
        CloseBox(QStringLiteral("Import status"), QStringLiteral("The import was not finished successfully."),
            QStringLiteral("One or more problems were encountered by the import process.") + kCrLf2
                + QStringLiteral(
                    "The resulting database may be corrupted and Vorlex will not open it automatically. You "
                    "should try to open this new database manually and see if it is usable."),
            services::ImageTypes::Warning));
}

// Runs in three stages: make and open the databases, copy the rows, show the result. Errors are
// caught by Guarded, whose False result is what this method acts on.
bool OlderDatabaseImport::ImportBrevistoDb(
    const QString& oldPath, const QString& newPath, const std::function<void(int, int)>& progress)
{
    // Both results are cleared at the start, so that a failed run cannot leave the values of an
    // earlier one.
    bOpen = false;
    m_failed = 0;
    // The same function as in CheckPaths, so that the file written is the one the user was asked
    // about.
    const QString target = WithVxbExtension(newPath);
    const QString location = QStringLiteral("fImportwizard.ImportBrevistoDb");
    if (!store::mDatabaseSupport::MakeNewDatabaseVorlex(m_store, target)) {
        ShowFailure();
        return false;
    }
    std::unique_ptr<dao::jet::JetFile> old;
    std::unique_ptr<dao::Database> database;
    // The two opens are guarded apart: a failure leaves its pointer null, and one test after both
    // covers either case.
    m_store.Guarded(location, [&] { old = std::make_unique<dao::jet::JetFile>(oldPath.trimmed()); });
    m_store.Guarded(location, [&] { database = m_store.JetWorkspace.OpenDatabase(target); });
    if (!old || !database) {
        ShowFailure();
        return false;
    }

    // This outer guard covers reading the old file and opening the new tables; the inner guards
    // cover single rows. An error caught by an inner guard therefore does not end the run.
    bool readAll = m_store.Guarded(location, [&] {
        const dao::jet::JetTable& folders = old->Table(u"Categories");
        const dao::jet::JetTable& items = old->Table(u"CodeChunks");
        const QList<dao::jet::JetRow> folderRows = old->ReadAllRows(u"Categories");
        // The items by their old folder; one whose folder is gone is left out.
        QHash<qint64, QList<dao::jet::JetRow>> byFolder;
        int total = 0;
        old->ReadRows(u"CodeChunks", [&](const dao::jet::JetRow& row) {
            // Grouping needs one pass over the items and avoids searching the table again for each
            // folder. The total counts every item read, also those whose folder turns out to be
            // missing.
            byFolder[Column(items, row, "Categ").ToLong()].append(row);
            ++total;
            return true;
        });
        if (progress)
            progress(0, total);
        auto newFolders = database->OpenTable(QStringLiteral("Categories"));
        auto newItems = database->OpenTable(QStringLiteral("CodeChunks"));
        int done = 0;
        for (const dao::jet::JetRow& folder : folderRows) {
            qint32 categ = 0;
            const bool made = m_store.Guarded(location, [&] {
                dao::Transaction transaction(m_store.JetWorkspace);
                newFolders->AddNew();
                newFolders->SetValue(
                    QStringLiteral("Name"), Variant(Column(folders, folder, "Name").SafeString()));
                newFolders->Update();
                transaction.Commit();
                // After Update the cursor does not stand on the new row, as in DAO. It must be
                // moved to LastModified before the number the database gave the folder can be
                // read.
                newFolders->SetBookmark(newFolders->LastModified());
                categ = static_cast<qint32>(newFolders->Value(QStringLiteral("Categ")).ToLong());
            });
            // take also removes the group from the hash, so its rows are released once this folder
            // is done. It runs before the test of made because the failure count needs the number
            // of rows.
            const QList<dao::jet::JetRow> rows = byFolder.take(Column(folders, folder, "Categ").ToLong());
            if (!made) {
                // Without the new folder its items have nowhere to go, so they count as failed
                // too: a folder with 4 items adds 5.
                m_failed += 1 + static_cast<int>(rows.size());
                continue;
            }
            for (const dao::jet::JetRow& item : rows) {
                const bool written = m_store.Guarded(location, [&] {
                    const QString code = Column(items, item, "Code").SafeString();
                    dao::Transaction transaction(m_store.JetWorkspace);
                    newItems->AddNew();
                    newItems->SetValue(QStringLiteral("Categ"), Variant(categ));
                    newItems->SetValue(
                        QStringLiteral("Name"), Variant(Column(items, item, "Name").SafeString()));
                    newItems->SetValue(QStringLiteral("Code"), Variant(code));
                    newItems->SetValue(QStringLiteral("Type"), Variant(qint32(2)));
                    const std::optional<QString> body = m_store.CodeGetter->TryMakeRTFFromTxt(code, true);
                    // When no coloured text could be made, Cache gets "0" and the item is still
                    // written.
                    newItems->SetValue(QStringLiteral("Cache"), Variant(body.value_or(QStringLiteral("0"))));
                    newItems->Update();
                    newItems->SetBookmark(newItems->LastModified());
                    const qint32 codeId
                        = static_cast<qint32>(newItems->Value(QStringLiteral("CodeId")).ToLong());
                    // The routines refer to the item by its new number, so they can be written
                    // only after Update. They share the item's transaction: if they fail, the item
                    // is rolled back with them.
                    m_store.CodeGetter->WriteRoutinesToTable(code, codeId, *database, true);
                    transaction.Commit();
                });
                if (!written)
                    ++m_failed;
                // Moves on for a failed item as well, because done counts items tried, not items
                // written.
                if (progress)
                    progress(++done, total);
            }
        }
        // Items of a missing or failed folder never advance done. With 10 items, 2 of them in such
        // folders, the last step is 8 of 10, and this call brings the bar to its end.
        if (progress)
            progress(total, total);
    });
    // The new database is released before the result box appears. The two recordsets opened from
    // it ended with the lambda above, so none of them outlives it.
    database.reset();
    if (!readAll || m_failed > 0) {
        ShowFailure();
        return false;
    }
    const services::MessageAnswer answer = m_store.ShowMessage({ QStringLiteral("Import status"),
        QStringLiteral("The import was finished successfully. Open the new database?"),
        QStringLiteral(
            "The resulting database is healthy and can be opened by the Vorlex Explorer right now.")
            + kCrLf2
            + QStringLiteral(
                "Tip: You should perform a compact operation on this database the first time you open "
                "it since importing may lead to a lot of wasted database space."),
        services::ImageTypes::Information, QStringLiteral("&Open"), QStringLiteral("&Done"), false });
    // bOpen is True only for the first button; closing the box counts as "&Done".
    bOpen = answer.choice == 0 && !answer.closedByUser;
    return true;
}

} // namespace vx::exchange::ui
