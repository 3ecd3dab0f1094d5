/*
 * Turns one component, given as a file or as text, into a CodeChunks row under the folder that the
 * parent key names. The text is read and split into designer and code, a name is chosen and made
 * free in the folder, and the row is written. The routine rows come last because they need the
 * CodeID that the saved row has been given. Reading and storing each run inside the store
 * context's Guarded, whose false result ends the work for that item.
 */
#include "addin/BrowserStore.h"

#include "addin/BrowserDatabases.h"
#include "addin/TreeKeys.h"
#include "platform/basic/Path.h"
#include "platform/basic/Text.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "store/BlobFields.h"
#include "store/CGetCode.h"
#include "store/CodeDatabaseFile.h"

#include <QFile>

namespace vx::addin {

namespace {

const QString kLocation = QStringLiteral("ctlVXBrowser.AddCodeItemToDb");
const QString kCrLf = QStringLiteral("\r\n");

bool HasDesignerFile(int type)
{
    using namespace store::CodeType;
    return type == Form || type == UserControl || type == UserDocument || type == Designer
        || type == PropertyPage;
}

QString ClassHeader(const QString& name)
{
    return QStringLiteral("VERSION 1.0 CLASS") + kCrLf + QStringLiteral("BEGIN") + kCrLf
        + QStringLiteral("  MultiUse = 0  'False") + kCrLf + QStringLiteral("End") + kCrLf
        + QStringLiteral("Attribute VB_Name=\"") + name + u'"' + kCrLf;
}

// The first of wanted, "wanted 1", ... that no item of the folder has, its
// stored name trimmed and compared in exact case.
QString ValidateUniqueCodeNameEx(dao::Database& database, qint32 categ, const QString& wanted)
{
    // The rows of this folder alone are read, so the same name may stand in another folder.
    QStringList taken;
    auto rows = database.OpenQuery(
        QStringLiteral("SELECT Name FROM CodeChunks WHERE Categ = ?"), { Variant(categ) });
    for (; !rows->IsEOF(); rows->MoveNext())
        taken.append(rows->Value(QStringLiteral("Name")).SafeString().trimmed());
    // With "Utils" and "Utils 1" in the folder, a wanted "Utils" becomes "Utils 2", while "utils"
    // is free as it stands.
    return UniqueName(taken, wanted);
}

} // namespace

void RemoveItemFile(const QString& path)
{
    // The result of the removal is not looked at, so a file that is already gone changes nothing.
    if (!path.isEmpty())
        QFile::remove(path);
}

bool AddCodeItemToDb(BrowserDatabases& browser, const QString& parentKey, const CodeItemToStore& item)
{
    // A key that is no folder node leaves the slot null, so one test covers both a wrong key and a
    // database that is not open.
    store::OpenDatabaseSlot* slot = IsFolderNode(parentKey) ? browser.SlotOf(parentKey) : nullptr;
    if (!slot)
        return false;
    store::StoreContext& context = browser.Store();
    // These values stand when the content is handed over in the item; the file branch below
    // replaces them.
    QString name = item.sName;
    QString code = item.Contents;
    QString designer;
    if (!item.sName.isEmpty() && item.fGetContent) {
        // A file that cannot be read stores nothing: an empty item would pass for the component.
        const bool read = context.Guarded(kLocation, [&] {
            QFile file(item.sName);
            if (!file.open(QIODevice::ReadOnly))
                throw Error(53, QStringLiteral("File not found: ") + item.sName);
            // The header is found at CR LF: a file kept with bare LF, or with
            // both, would go whole into it and leave no code.
            const QString text = ToCrLf(FromCp1252(file.readAll()));
            // Text without a designer part is stored whole as code, and DesignerString is then
            // written empty.
            designer = GetDesignerString(text);
            code = designer.isEmpty() ? text : GetCodeString(text);
        });
        if (!read)
            return false;
        name = SafeLeafName(item.sName);
        // The name ends at the first dot, not the last: "Main.old.frm" gives "Main". A leaf such
        // as ".frm" gives "", which is refused below unless CompName supplies a name.
        name = name.left(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    }
    if (!item.CompName.isEmpty())
        name = item.CompName;
    if (name.isEmpty()) {
        context.Report(Error(52, QStringLiteral("The item has no name: ") + item.sName), kLocation);
        return false;
    }
    const qint32 categ = KeyNumber(parentKey);
    return context.Guarded(kLocation, [&] {
        // From here on name is the final one, so the stored row, the class header and the error
        // text below agree.
        name = ValidateUniqueCodeNameEx(*slot->Database, categ, name);
        auto rows = slot->Database->OpenTable(QStringLiteral("CodeChunks"));
        rows->AddNew();
        rows->SetValue(QStringLiteral("Categ"), Variant(categ));
        rows->SetValue(QStringLiteral("Name"), Variant(name));
        rows->SetValue(QStringLiteral("Type"), Variant(static_cast<qint32>(item.iType)));
        rows->SetValue(QStringLiteral("Code"), Variant(code));
        rows->SetValue(QStringLiteral("DesignerString"), Variant(designer));
        rows->SetValue(QStringLiteral("LastModified"), Variant(context.Now()));
        if (!item.ProjectName.isEmpty())
            rows->SetValue(QStringLiteral("Special1"), Variant(item.ProjectName));
        if (!item.DepString.isEmpty())
            rows->SetValue(QStringLiteral("Dependencies"), Variant(item.DepString));
        if (HasDesignerFile(item.iType) && !item.DesignerFileName.isEmpty()) {
            const QString companion = SafeLeafName(item.DesignerFileName);
            store::CDbBlobField blob;
            // A companion that fails is only reported, not thrown: the row is still stored and the
            // call can still return true.
            if (companion.isEmpty()
                || !blob.InsertFileInRecordset(*rows, QStringLiteral("Designer"), item.DesignerFileName)) {
                // A cut or empty companion is worse than none: both stay empty.
                rows->SetValue(QStringLiteral("Designer"), Variant::Null());
                context.Report(Error(75,
                                   QStringLiteral("Could not store the designer file '")
                                       + item.DesignerFileName + QStringLiteral("' of ") + name),
                    kLocation);
            } else {
                rows->SetValue(QStringLiteral("DesignerFileName"), Variant(companion));
            }
        }
        // This replaces the DesignerString set above, also when a header was read from the file,
        // so that VB_Name carries the name made free in the folder.
        if (item.iType == store::CodeType::ClassModule)
            rows->SetValue(QStringLiteral("DesignerString"), Variant(ClassHeader(name)));
        const bool vbItem
            = item.iType >= store::CodeType::Form && item.iType <= store::CodeType::PropertyPage;
        // The cache is optional: when no coloured text can be made, the column is left unset and
        // the row is stored all the same.
        if (vbItem)
            if (std::optional<QString> body = context.CodeGetter->TryMakeRTFFromTxt(code, true))
                rows->SetValue(QStringLiteral("Cache"), Variant(*body));
        rows->Update();
        // As in DAO, Update does not leave the cursor on the added row; moving to the LastModified
        // bookmark does, and only then is the CodeID read the new item's.
        rows->SetBookmark(rows->LastModified());
        const qint32 id = static_cast<qint32>(rows->Value(QStringLiteral("CodeID")).ToLong());
        rows->Close();
        if (vbItem)
            context.CodeGetter->SendRoutinesToTable(
                code, id, GetIndex(parentKey), item.iType == store::CodeType::Module, slot->Database.get());
    });
}

} // namespace vx::addin
