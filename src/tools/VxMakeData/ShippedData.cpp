/*
 * Turns folders of source files into finished code databases and, for the library, returns what
 * its documentation is written from. Each Build method replaces the target with a new database,
 * writes its properties, then adds folders and any items under the ids those folders got. Once the
 * database is open, any exception closes it, deletes the target and goes on to the caller. An item
 * is one CodeChunks row followed by its Members rows, which need the id of the committed row. All
 * transactions run on the store's one workspace, so each is committed before the next is opened.
 */
#include "ShippedData.h"

#include "exchange/ComponentFile.h"
#include "exchange/ItemTypes.h"
#include "platform/basic/Error.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "platform/richtext/RtfWriter.h"
#include "store/BlobFields.h"
#include "store/CGetCode.h"
#include "store/CodeDatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextDocument>

namespace vx::tools {
namespace {

// Only makes the error; the caller throws it. All errors made here share one number, so the text
// has to name the file or step: it is what main prints.
Error Failure(const QString& what)
{
    return Error(ErrorNumber::InvalidProcedureCall, what);
}

// The file is opened without line-end translation, so CR characters stay in the result; callers
// that mind them trim the text or pass it through WithCrLf. A missing file throws, which makes
// each text read directly through here a required one.
QString ReadText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return QString::fromUtf8(file.readAll());
}

// A text beside a source, "" when it is not there.
QString OptionalText(const QString& path)
{
    return QFileInfo::exists(path) ? ReadText(path).trimmed() : QString();
}

// Examples are shown as they stand in a Courier pane: CR LF line ends as in code.
QString WithCrLf(QString text)
{
    // CR LF is reduced to LF first, or the next step would turn it into CR CR LF. "a\r\nb\nc"
    // becomes "a\nb\nc" and then "a\r\nb\r\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Cuts at the last dot, so "Date.Tools.bas" gives "Date.Tools". A name without a dot comes back
// whole, because left() takes a negative count as the full string.
QString BaseName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.left(name.lastIndexOf(QLatin1Char('.')));
}

// The Visual Basic sources of one library folder, in name order.
QStringList LibrarySources(const QString& folder)
{
    QStringList sources;
    // Sorting by name fixes the order in which items are added and in which they stand in
    // WrittenLibrary.
    for (const QFileInfo& info : QDir(folder).entryInfoList(
             { QStringLiteral("*.bas"), QStringLiteral("*.cls") }, QDir::Files, QDir::Name))
        sources << info.absoluteFilePath();
    return sources;
}

} // namespace

// The text is taken literally, so "<b>" in a note stays three characters. QTextDocument relies on
// the QGuiApplication that main creates before the builder.
QString PlainTextToRtf(const QString& text)
{
    QTextDocument document;
    document.setPlainText(text);
    return richtext::WriteRtf(document);
}

// Here tags are parsed and become formatting, within the subset of HTML that QTextDocument
// supports.
QString HtmlToRtf(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return richtext::WriteRtf(document);
}

ShippedDataBuilder::ShippedDataBuilder(store::StoreContext& store)
    : m_store(store)
{
}

// A file left by an earlier build is deleted before the new one is made, so none of its rows can
// carry over. The folder of the target is created if needed.
std::unique_ptr<dao::Database> ShippedDataBuilder::NewDatabase(const QString& target)
{
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile::remove(target);
    if (!store::mDatabaseSupport::MakeNewDatabaseVorlex(m_store, target))
        throw Failure(QStringLiteral("Cannot make the code database %1").arg(target));
    return m_store.JetWorkspace.OpenDatabase(target);
}

// A Seek on the Name index chooses between editing and adding, so a property the database already
// holds gets the new value instead of a second row.
void ShippedDataBuilder::AddProperty(dao::Database& database, const QString& name, const QString& value)
{
    dao::Transaction transaction(m_store.JetWorkspace);
    auto properties = database.OpenTable(QStringLiteral("QmSysDb"));
    properties->SetIndex(QStringLiteral("Name"));
    if (properties->Seek(QStringLiteral("="), { Variant(name) }))
        properties->Edit();
    else {
        properties->AddNew();
        properties->SetValue(QStringLiteral("Name"), Variant(name));
    }
    properties->SetValue(QStringLiteral("Value"), Variant(value));
    properties->Update();
    // The recordset is released before the commit, as in the other methods here that write a
    // table, so it is no longer open on the work being committed.
    properties.reset();
    transaction.Commit();
}

// Takes the highest id for that of the row just added. This holds while ids ascend and nothing
// else inserts into the table in between. Table and field go in through arg() because SQL
// parameters cannot stand for names; callers pass fixed literals.
qint32 ShippedDataBuilder::LastId(dao::Database& database, const QString& table, const QString& field)
{
    auto rows = database.OpenQuery(QStringLiteral("SELECT max(%1) AS Id FROM %2").arg(field, table));
    return static_cast<qint32>(rows->Value(QStringLiteral("Id")).ToLong());
}

// Adds a folder at the top level and returns its id for the items to refer to. It does not look
// for an existing folder of that name; BuildSamples therefore keeps the ids it has already been
// given.
qint32 ShippedDataBuilder::AddFolder(dao::Database& database, const QString& name, const QString& notesRtf)
{
    dao::Transaction transaction(m_store.JetWorkspace);
    auto folders = database.OpenTable(QStringLiteral("Categories"));
    folders->AddNew();
    folders->SetValue(QStringLiteral("Name"), Variant(name));
    folders->SetValue(QStringLiteral("Parent"), Variant(0));
    folders->SetValue(QStringLiteral("Level"), Variant(0));
    folders->SetValue(QStringLiteral("Chm"), Variant(0));
    if (!notesRtf.isEmpty())
        folders->SetValue(QStringLiteral("Notes"), Variant(notesRtf));
    folders->Update();
    folders.reset();
    transaction.Commit();
    return LastId(database, QStringLiteral("Categories"), QStringLiteral("Categ"));
}

// Reading, checking and colouring come before the first write, so a source that fails there leaves
// no row. The returned item has an empty folder, which BuildLibrary fills in; BuildSamples ignores
// the result.
WrittenItem ShippedDataBuilder::AddItem(dao::Database& database, qint32 categ, const ItemSource& source)
{
    const std::optional<exchange::ImportedItem> read
        = exchange::ReadComponentFile(source.path, source.type, &m_store.App.ErrorReport);
    if (!read)
        throw Failure(QStringLiteral("Cannot read %1").arg(source.path));
    exchange::ImportedItem item = *read;
    // A document's code is the plain text BuildSamples took from its HTML, not what the reader
    // returned. It is set before the check for empty code, so a document without text is refused
    // too.
    if (source.type == store::CodeType::Document)
        item.code = WithCrLf(source.documentText);
    if (item.code.isEmpty())
        throw Failure(QStringLiteral("%1 holds no code").arg(source.path));
    // A document and the web items are shown as plain text, never coloured.
    const bool coloured = source.type != store::CodeType::Document && !store::IsWebItem(source.type);
    // "0" marks a row that has no coloured text. The same value from the colouring call counts as
    // a failure, so a coloured type is not stored with that mark.
    QString cache = QStringLiteral("0");
    if (coloured) {
        const std::optional<QString> body = m_store.CodeGetter->TryMakeRTFFromTxt(item.code, true);
        if (!body || body->isEmpty() || *body == QStringLiteral("0"))
            throw Failure(QStringLiteral("The colouring server did not colour %1").arg(source.path));
        cache = *body;
    }

    // Declared outside the block because the Members rows need it later. The block ends the first
    // transaction before another is opened for them.
    qint32 codeId = 0;
    {
        dao::Transaction transaction(m_store.JetWorkspace);
        auto rows = database.OpenTable(QStringLiteral("CodeChunks"));
        rows->AddNew();
        rows->SetValue(QStringLiteral("Categ"), Variant(categ));
        rows->SetValue(QStringLiteral("Name"), Variant(item.name));
        rows->SetValue(QStringLiteral("Type"), Variant(source.type));
        rows->SetValue(QStringLiteral("Code"), Variant(item.code));
        rows->SetValue(QStringLiteral("Cache"), Variant(cache));
        rows->SetValue(QStringLiteral("LastModified"), Variant(m_store.Now()));
        rows->SetValue(QStringLiteral("Chm"), Variant(0));
        // Notes, example, dependencies and designer fields are set only when there is something to
        // store; otherwise the new row keeps its defaults.
        if (!source.notesRtf.isEmpty())
            rows->SetValue(QStringLiteral("Notes"), Variant(source.notesRtf));
        if (!source.example.isEmpty())
            rows->SetValue(QStringLiteral("Example"), Variant(WithCrLf(source.example)));
        if (!source.dependencies.isEmpty())
            rows->SetValue(QStringLiteral("Dependencies"), Variant(source.dependencies));
        if (!item.designerString.isEmpty())
            rows->SetValue(QStringLiteral("DesignerString"), Variant(item.designerString));
        // The companion is looked for beside the source: "Forms/Main.frm" naming "Main.frx" leads
        // to "Forms/Main.frx". Its bytes go into the row still being added, so this must come
        // before Update; a failure throws with the row unsaved.
        if (!item.designerFileName.isEmpty()) {
            const QString companion
                = QFileInfo(source.path).absolutePath() + QLatin1Char('/') + item.designerFileName;
            rows->SetValue(QStringLiteral("DesignerFileName"), Variant(item.designerFileName));
            store::CDbBlobField blob(&m_store.App.ErrorReport);
            if (!blob.InsertFileInRecordset(*rows, QStringLiteral("Designer"), companion))
                throw Failure(QStringLiteral("Cannot store the companion %1").arg(companion));
        }
        rows->Update();
        rows.reset();
        transaction.Commit();
        codeId = LastId(database, QStringLiteral("CodeChunks"), QStringLiteral("CodeId"));
    }

    WrittenItem written { QString(), item.name, source.type, item.code, {} };
    // Other types have no routines to list and return with publicNames empty.
    if (exchange::IsComponentType(source.type)) {
        {
            dao::Transaction transaction(m_store.JetWorkspace);
            m_store.CodeGetter->SendRoutinesToTable(item.code, codeId, 0, true, &database);
            transaction.Commit();
        }
        auto members = database.OpenQuery(
            QStringLiteral("SELECT Name, Scope FROM Members WHERE CodeId = ? ORDER BY MemberId"),
            { Variant(codeId) });
        // Counts rows of every scope. An item with only private routines passes with no public
        // names, while one with no rows at all stops the build.
        bool any = false;
        QSet<QString> seen;
        for (; !members->IsEOF(); members->MoveNext()) {
            any = true;
            const QString name = members->Value(QStringLiteral("Name")).SafeString().trimmed();
            // Scope 3 is the public one. Rows Load/3, Init/2, Load/3 give just Load, at the place
            // where it first appeared.
            if (members->Value(QStringLiteral("Scope")).ToLong() == 3 && !seen.contains(name)) {
                seen.insert(name);
                written.publicNames << name;
            }
        }
        if (!any)
            throw Failure(QStringLiteral("The parser server listed no routines of %1").arg(source.path));
    }
    return written;
}

// The insertion reports the number of bytes through size, so FileSize can only be set after it. If
// the file cannot be stored, the pending row is cancelled before the error is thrown. Only the
// leaf of the path is kept as the name.
void ShippedDataBuilder::AddAttachment(dao::Database& database, qint32 codeId, const QString& path)
{
    dao::Transaction transaction(m_store.JetWorkspace);
    auto rows = database.OpenTable(QStringLiteral("Attachments"));
    rows->AddNew();
    rows->SetValue(QStringLiteral("CodeID"), Variant(codeId));
    rows->SetValue(QStringLiteral("FileName"), Variant(QFileInfo(path).fileName()));
    rows->SetValue(QStringLiteral("FileDateAdded"), Variant(m_store.Now()));
    qint64 size = 0;
    if (!store::mDatabaseSupport::InsertFileInRecordset(m_store, *rows, QStringLiteral("File"), path, size)) {
        rows->CancelUpdate();
        throw Failure(QStringLiteral("Cannot attach %1").arg(path));
    }
    rows->SetValue(QStringLiteral("FileSize"), Variant(static_cast<qint32>(size)));
    rows->Update();
    rows.reset();
    transaction.Commit();
}

// All texts are read with ReadText, so library.txt, a folder.txt in each folder and a notes and an
// example file for each source must exist, or the build fails. An empty example file is accepted
// and leaves the field unset.
WrittenLibrary ShippedDataBuilder::BuildLibrary(const QString& sources, const QString& target)
{
    WrittenLibrary library;
    auto database = NewDatabase(target);
    try {
        library.notes = ReadText(sources + QStringLiteral("/library.txt")).trimmed();
        AddProperty(*database, QStringLiteral("Special1"), QStringLiteral("IsLibrary"));
        AddProperty(*database, QStringLiteral("FriendlyName"), QStringLiteral("Vorlex Library"));
        AddProperty(*database, QStringLiteral("Chm"), QStringLiteral("0"));
        AddProperty(*database, QStringLiteral("Notes"), PlainTextToRtf(library.notes));
        const QStringList folders = QDir(sources).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& folder : folders) {
            const QString path = sources + QLatin1Char('/') + folder;
            const QString notes = ReadText(path + QStringLiteral("/folder.txt")).trimmed();
            library.folders.append({ folder, notes });
            const qint32 categ = AddFolder(*database, folder, PlainTextToRtf(notes));
            for (const QString& file : LibrarySources(path)) {
                // The path without its extension: "Strings/Pad.bas" gives "Strings/Pad", to which
                // ".notes.txt" and ".example.txt" are added.
                const QString base = path + QLatin1Char('/') + BaseName(file);
                ItemSource source;
                source.path = file;
                source.type = exchange::GetTypeFromExtension(QFileInfo(file).suffix());
                source.notesRtf = PlainTextToRtf(ReadText(base + QStringLiteral(".notes.txt")).trimmed());
                source.example = ReadText(base + QStringLiteral(".example.txt"));
                WrittenItem item = AddItem(*database, categ, source);
                item.folder = folder;
                library.items.append(item);
            }
        }
        database->Close();
    } catch (...) {
        // Closed first, so the database lets go of the file before it is deleted. The bare throw
        // then passes on the original exception.
        database->Close();
        QFile::remove(target);
        throw;
    }
    return library;
}

// Driven by samples.txt, one item a line with tabs between folder, file, type number and optional
// dependencies. A source that is not listed there is not stored. Documents/Read me.htm supplies
// the notes of the database itself and must exist.
void ShippedDataBuilder::BuildSamples(const QString& sources, const QString& target)
{
    auto database = NewDatabase(target);
    try {
        AddProperty(*database, QStringLiteral("FriendlyName"), QStringLiteral("Samples"));
        AddProperty(*database, QStringLiteral("Notes"),
            HtmlToRtf(ReadText(sources + QStringLiteral("/Documents/Read me.htm"))));
        QList<std::pair<QString, qint32>> folders;
        // Creates a folder when a line first names it and returns the known id after that, so
        // folders are added in the order of samples.txt.
        const auto folderId = [&](const QString& name) {
            for (const auto& [known, id] : folders)
                if (known == name)
                    return id;
            const qint32 id = AddFolder(*database, name, QString());
            folders.append({ name, id });
            return id;
        };
        for (const QString& line :
            ReadText(sources + QStringLiteral("/samples.txt")).split(QLatin1Char('\n'))) {
            // A # marks a comment only in the first column. The line itself is not trimmed, so a
            // CR at its end is removed later, when the parts are.
            if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList parts = line.split(QLatin1Char('\t'));
            if (parts.size() < 3)
                throw Failure(
                    QStringLiteral("samples.txt: a line needs a folder, a file and a type: %1").arg(line));
            const QString folder = parts[0].trimmed();
            const QString path = sources + QLatin1Char('/') + folder + QLatin1Char('/') + parts[1].trimmed();
            ItemSource source;
            source.path = path;
            bool number = false;
            source.type = parts[2].trimmed().toInt(&number);
            if (!number)
                throw Failure(QStringLiteral("samples.txt: %1 is no type number").arg(parts[2]));
            source.dependencies = parts.size() > 3 ? parts[3].trimmed() : QString();
            // Built from the full path because the file may lie deeper: "Sub/Tool.cls" in folder F
            // gives "F/Sub/Tool" as the stem for notes, example and attachments.
            const QString notesPath = QFileInfo(path).absolutePath() + QLatin1Char('/') + BaseName(path);
            // A document's HTML serves twice: formatted as its notes, and as plain text for its
            // code. For other types the notes file is optional.
            if (source.type == store::CodeType::Document) {
                const QString html = ReadText(path);
                source.notesRtf = HtmlToRtf(html);
                QTextDocument document;
                document.setHtml(html);
                source.documentText = document.toPlainText();
            } else if (QFileInfo::exists(notesPath + QStringLiteral(".notes.htm"))) {
                source.notesRtf = HtmlToRtf(ReadText(notesPath + QStringLiteral(".notes.htm")));
            }
            source.example = OptionalText(notesPath + QStringLiteral(".example.txt"));
            AddItem(*database, folderId(folder), source);
            // AddItem does not return the id. Its Members rows go to another table, so the highest
            // CodeId is still this item's.
            const qint32 codeId = LastId(*database, QStringLiteral("CodeChunks"), QStringLiteral("CodeId"));
            const QDir attachments(notesPath + QStringLiteral(".attachments"));
            if (attachments.exists())
                for (const QFileInfo& file : attachments.entryInfoList(QDir::Files, QDir::Name))
                    AddAttachment(*database, codeId, file.absoluteFilePath());
        }
        database->Close();
    } catch (...) {
        database->Close();
        QFile::remove(target);
        throw;
    }
}

// Holds one folder whose notes tell the user what to do with it, and no items.
void ShippedDataBuilder::BuildUserDatabase(const QString& target)
{
    auto database = NewDatabase(target);
    try {
        AddProperty(*database, QStringLiteral("FriendlyName"), QStringLiteral("User Database"));
        AddFolder(*database, QStringLiteral("My Code"),
            PlainTextToRtf(QStringLiteral("Your own code goes here. Drop files on this folder, or use the "
                                          "Store command of the add-ins.")));
        database->Close();
    } catch (...) {
        database->Close();
        QFile::remove(target);
        throw;
    }
}

} // namespace vx::tools
