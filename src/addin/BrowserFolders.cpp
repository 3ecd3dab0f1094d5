// The folder commands of the browser control: new folders with free names,
// renames and the deletion of a branch's folder rows.
#include "addin/BrowserDatabases.h"

#include "addin/TreeKeys.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

namespace vx::addin {

namespace {

const QString kCrLf2 = QStringLiteral("\r\n\r\n");
const QString kCategories = QStringLiteral("Categories");
const QString kLocation = QStringLiteral("ctlVXBrowser.");

} // namespace

QString BrowserDatabases::ValidateUniqueCategoryInDB(
    const QString& parentKey, const QString& wanted, int start)
{
    auto candidate = [&] { return start == 0 ? wanted : wanted + u' ' + QString::number(start); };
    store::OpenDatabaseSlot* slot = parentKey.isEmpty() ? nullptr : SlotOf(parentKey);
    if (!slot)
        return candidate();
    const qint32 parent = IsFolderNode(parentKey) ? KeyNumber(parentKey) : 0;
    const int level = IsFolderNode(parentKey) ? GetLevel(m_tree, parentKey) : 0;
    QString name = candidate();
    m_store->Guarded(kLocation + QStringLiteral("ValidateUniqueCategoryInDB"), [&] {
        for (;;) {
            auto rows = slot->Database->OpenQuery(
                QStringLiteral("SELECT Categ FROM Categories WHERE Name = ? AND Parent = ? AND Level = ?"),
                { Variant(name), Variant(parent), Variant(level) });
            if (rows->IsEOF())
                return;
            ++start;
            name = candidate();
        }
    });
    return name;
}

QString BrowserDatabases::OnNewFolder(const QString& parentKey, const QString& folderName)
{
    if (m_shown)
        return {};
    store::OpenDatabaseSlot* slot = parentKey.isEmpty() ? nullptr : SlotOf(parentKey);
    if (!slot || !(IsDatabaseNode(parentKey) || IsFolderNode(parentKey)))
        return {};
    const bool underFolder = IsFolderNode(parentKey);
    const qint32 parent = underFolder ? KeyNumber(parentKey) : 0;
    const int level = underFolder ? GetLevel(m_tree, parentKey) : 0;
    std::unique_ptr<dao::Recordset> categories;
    try {
        categories = slot->Database->OpenTable(kCategories);
    } catch (const Error& error) {
        ShowCategoriesFailure(error);
        return {};
    }
    QString name = folderName.isEmpty() ? QStringLiteral("New category") : folderName;
    name = ValidateUniqueCategoryInDB(parentKey, name, 0);
    name = ValidateUniqueChildName(m_tree, parentKey, name, 0);
    QString key;
    m_store->Guarded(kLocation + QStringLiteral("OnNewFolder"), [&] {
        dao::Transaction transaction(m_store->JetWorkspace);
        categories->AddNew();
        categories->SetValue(QStringLiteral("Name"), Variant(name));
        categories->SetValue(QStringLiteral("Parent"), Variant(parent));
        categories->SetValue(QStringLiteral("Level"), Variant(level));
        categories->Update();
        transaction.Commit();
        categories->SetBookmark(categories->LastModified());
        key = DatabaseKey(GetIndex(parentKey)) + u'A'
            + QString::number(categories->Value(QStringLiteral("Categ")).ToLong());
        m_tree.Add(parentKey, controls::Relation::Child, key,
            categories->Value(QStringLiteral("Name")).SafeString(), FolderImageKey);
    });
    return key;
}

bool BrowserDatabases::RenameFolder(const QString& key, const QString& newText)
{
    if (m_shown)
        return false;
    if (ValidateUniqueNodeName(m_tree, key, newText, 0) != newText) {
        Show(QStringLiteral("Error renaming item"),
            QStringLiteral("Duplicate name. Could not save the new name."),
            QStringLiteral("The name you entered already exists in this hierarchy level.") + kCrLf2
                + QStringLiteral("Please try again by entering a unique name."),
            services::ImageTypes::Critical);
        return false;
    }
    store::OpenDatabaseSlot* slot = SlotOf(key);
    if (!IsFolderNode(key) || !slot)
        return false;
    std::unique_ptr<dao::Recordset> categories;
    try {
        categories = Cursor(*slot->Database, kCategories, QStringLiteral("Categ"));
    } catch (const Error& error) {
        ShowCategoriesFailure(error);
        return false;
    }
    bool stored = false;
    m_store->Guarded(kLocation + QStringLiteral("tvwX_AfterLabelEdit"), [&] {
        if (!categories->Seek(QStringLiteral("="), { Variant(KeyNumber(key)) }))
            return;
        dao::Transaction transaction(m_store->JetWorkspace);
        categories->Edit();
        categories->SetValue(QStringLiteral("Name"), Variant(newText));
        categories->Update();
        transaction.Commit();
        stored = true;
    });
    if (!stored)
        return false;
    m_tree.SetText(key, newText);
    InsureNodeIsOrdered(m_tree.Parent(key));
    return true;
}

void BrowserDatabases::DoDelete(const QString& key)
{
    if (m_shown)
        return;
    store::OpenDatabaseSlot* slot = SlotOf(key);
    if (!slot || !m_tree.Exists(key))
        return;
    QStringList branch;
    for (const QString& node : m_tree.Keys())
        if (m_tree.IsWithin(node, key))
            branch.append(node);
    m_store->Guarded(kLocation + QStringLiteral("DoDelete"), [&] {
        auto categories = Cursor(*slot->Database, kCategories, QStringLiteral("Categ"));
        const QString path = slot->Database->Name();
        for (const QString& node : branch) {
            const QString where
                = node + QStringLiteral(" / ") + m_tree.Text(node) + QStringLiteral(", ") + path;
            if (IsFolderNode(node)) {
                if (categories->Seek(QStringLiteral("="), { Variant(KeyNumber(node)) }))
                    categories->Delete();
                else
                    m_app.ErrorReport.DbgWriteToLog(
                        QStringLiteral("Could not find category record to delete, node: ") + where);
            } else {
                // Items keep their rows; the log names them.
                m_app.ErrorReport.DbgWriteToLog(
                    QStringLiteral("Unknown node delete was requested in DoDelete, ") + where);
            }
        }
    });
}

} // namespace vx::addin
