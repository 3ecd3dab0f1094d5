/*
 * Shows a stored code item as coloured RTF or plain text, splits a source text into designer part
 * and code, and fills the Members table with a text's routines. Colouring and parsing are done by
 * two COM objects, created on first use and held until the destructor. LoadCodeInRTF joins the
 * header that BuildRTFHeader left in sColRTF with a body from the row's Cache or from the
 * colouriser, so the header must be built before. WriteRoutinesToTable turns the parser's
 * fixed-length records into rows and cuts the code of public routines out of the text.
 */
#include "store/CGetCode.h"

#include "parser/IVBRoutineParser.h"
#include "platform/colouring/IVBSourceCol.h"
#include "platform/com/Creation.h"
#include "platform/controls/TreeModel.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "store/StoreContext.h"

#include <cmath>
#include <vector>

namespace vx::store {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString RGBColorToRTFString(qint64 colour)
{
    // Red is in the lowest byte and blue in the third: 0x800000 gives \Red0\Green0\Blue128;.
    return QStringLiteral("\\Red%1\\Green%2\\Blue%3;")
        .arg(colour & 0xFF)
        .arg((colour >> 8) & 0xFF)
        .arg((colour >> 16) & 0xFF);
}

// One routine record of the parser's output, 285 characters.
struct RoutineRecord {
    QString name;
    QString type;
    QString subType;
    // The value stored in Scope: 3 for Public, 1 for Friend, 2 for Private and for a record that
    // names no scope.
    int scope = 2;
    // Not a line number but the 1-based position in the text where the routine's line starts;
    // BlockFirstLine takes 1 off to get an index.
    qint64 line = 0;
};

constexpr qsizetype kRecordLength = 285;

// Rows of other kinds, such as Dim, and those that are not Public are stored without Code.
// Function needs no entry in the list, because ReadRecords has turned it into Sub.
bool WithCode(const RoutineRecord& record)
{
    static const QStringList kinds { QStringLiteral("Sub"), QStringLiteral("Declare"),
        QStringLiteral("Property"), QStringLiteral("Const"), QStringLiteral("Type"), QStringLiteral("Enum"),
        QStringLiteral("Event") };
    return record.scope == 3 && kinds.contains(record.type);
}

// A record holds the name in characters 0 to 254, the type with its scope in front in 255 to 274,
// and the position in the last ten. A last piece shorter than 285 characters is ignored, and so is
// a record whose position is no number.
std::vector<RoutineRecord> ReadRecords(const QString& output)
{
    std::vector<RoutineRecord> records;
    for (qsizetype at = 0; at + kRecordLength <= output.size(); at += kRecordLength) {
        const QStringView piece = QStringView(output).mid(at, kRecordLength);
        bool number = false;
        const qint64 line = piece.mid(275).trimmed().toLongLong(&number);
        if (!number)
            continue;
        RoutineRecord record;
        record.name = piece.mid(0, 255).trimmed().toString();
        // PublicFunction becomes scope 3 with type Sub, and Public alone becomes scope 3 with type
        // Dim. The scope is cut off first, since the tests below compare the whole type.
        QString type = piece.mid(255, 20).trimmed().toString();
        if (type.startsWith(QStringLiteral("Public"))) {
            record.scope = 3;
            type = type.mid(6);
        } else if (type.startsWith(QStringLiteral("Friend"))) {
            record.scope = 1;
            type = type.mid(6);
        } else if (type.startsWith(QStringLiteral("Private"))) {
            record.scope = 2;
            type = type.mid(7);
        } else {
            record.scope = 2;
        }
        if (type.isEmpty())
            type = QStringLiteral("Dim");
        if (type == QStringLiteral("Function"))
            type = QStringLiteral("Sub");
        // A property's name comes with its kind in front: Get Caption gives subType Get and name
        // Caption.
        if (type == QStringLiteral("Property") && record.name.contains(u' ')) {
            const qsizetype blank = record.name.indexOf(u' ');
            record.subType = record.name.left(blank);
            record.name = record.name.mid(blank + 1);
        }
        record.type = type;
        record.line = line;
        records.push_back(record);
    }
    return records;
}

// The line end before a line that starts at first: CR LF, or a lone LF in a
// text of mixed line ends.
qsizetype LineEndBefore(const QString& text, qsizetype first)
{
    if (first >= 2 && text.at(first - 1) == u'\n' && text.at(first - 2) == u'\r')
        return first - 2;
    if (first >= 1 && text.at(first - 1) == u'\n')
        return first - 1;
    return first;
}

// Where a routine's Code begins: the first line of its comment block, as a
// 0-based index. The block is the run of empty or comment lines directly
// above the routine's line (never the text's first line), cut after the
// first empty line of the run.
qsizetype BlockFirstLine(const QString& text, qint64 line)
{
    const qsizetype routine = static_cast<qsizetype>(line) - 1;
    if (routine <= 0 || routine > text.size())
        return 0;
    std::vector<qsizetype> run; // line starts, nearest first
    // For the lines End Sub, an empty one, ' Note and Sub B(), the run takes in ' Note and then
    // the empty line, and stops at End Sub; the block then starts at ' Note.
    qsizetype lineStart = routine;
    while (lineStart >= 2 && text.mid(lineStart - 2, 2) == kCrLf) {
        const qsizetype end = lineStart - 2;
        const qsizetype previousEnd = text.lastIndexOf(kCrLf, end - 1);
        const qsizetype start = previousEnd < 0 ? 0 : previousEnd + 2;
        if (start == 0)
            break; // the text's first line never belongs to a block
        const QString content = text.mid(start, end - start).trimmed();
        if (!content.isEmpty() && !content.startsWith(u'\''))
            break;
        run.push_back(start);
        lineStart = start;
    }
    // Top to bottom: the block starts after the first empty line.
    for (auto it = run.rbegin(); it != run.rend(); ++it) {
        const qsizetype start = *it;
        const qsizetype end = text.indexOf(kCrLf, start);
        if (text.mid(start, end - start).trimmed().isEmpty())
            return end + 2;
    }
    return run.empty() ? routine : run.back();
}

} // namespace

CGetCode::CGetCode(StoreContext& context)
    : m_context(context)
{
}

CGetCode::~CGetCode()
{
    // The events are disconnected first, because the sink calls back into this object. A
    // destructor must let no exception out, so errors are swallowed here and the references are
    // released in either case.
    try {
        m_colouriserEvents.Disconnect();
        if (m_colouriser)
            m_colouriser->ShutDown();
    } catch (...) {
    }
    m_colouriser.Reset();
    m_parser.Reset();
}

void CGetCode::BuildRTFHeader()
{
    m_context.Guarded(QStringLiteral("CGetCode.BuildRTFHeader"), [&] {
        auto& settings = m_context.App.AppSettings;
        const QString colours = QStringLiteral("Settings\\SyntaxColor");
        const auto colour = [&](const char* name, qint64 fallback) {
            return RGBColorToRTFString(
                settings
                    .GetSetting(colours, QString::fromLatin1(name), Variant(static_cast<double>(fallback)))
                    .ToDouble());
        };
        // The header leaves its outermost brace open for LoadCodeInRTF to close after the body.
        // RTF text picks a colour by its place in this table, so the order of the five entries
        // matters: Col3 is colour 0.
        QString header = QStringLiteral("{\\rtf1\\ansi\\deff0{\\colortbl");
        header += colour("Col3", 0);
        header += colour("Col2", 0x800000);
        header += colour("Col1", 0x8000);
        header += colour("Col4", 0x808080);
        header += colour("Col5", 0xFF);
        const QString fonts = QStringLiteral("Settings\\Fonts");
        header += QStringLiteral("}{\\fonttbl{\\f0\\f ")
            + settings.GetSetting(fonts, QStringLiteral("FontName"), Variant(QStringLiteral("Courier New")))
                  .SafeString()
            + QStringLiteral(";}}\\viewkind4\\uc1\\pard\\lang1033\\f0\\fs");
        const double size = settings.GetSetting(fonts, QStringLiteral("FontSize"), Variant(9.0)).ToDouble();
        // RTF gives font sizes in half points, so 9 becomes \fs18.
        header += QString::number(static_cast<long long>(std::nearbyint(size * 2)));
        sColRTF = header;
    });
}

bool CGetCode::EnsureColouriser()
{
    if (m_colouriser)
        return true;
    // One attempt for the object's lifetime: after a failure, further calls answer False at once
    // without another report.
    if (m_colouriserTried)
        return false;
    m_colouriserTried = true;
    const QString location = QStringLiteral("CGetCode.MakeRTFFromTxt");
    return m_context.Guarded(location, [&] {
        auto colouriser = com::CreateObject<colouring::IVBSourceCol>(colouring::kSourceColProgId);
        auto sink = com::MakeObject<com::EventSink>(colouring::kSourceColEventsIid);
        sink->On(colouring::DispIdOf::OnProgress, [this](std::span<const Variant> arguments) {
            if (!arguments.empty())
                oVBSourceCol_OnProgress(static_cast<int>(arguments[0].ToLong()));
        });
        m_colouriserEvents = com::Connection(
            colouriser.As<com::IUnknown>(), colouring::kSourceColEventsIid, sink.As<com::IUnknown>());
        com::Check(colouriser->StartUp(), location);
        m_colouriser = colouriser;
    });
}

// No value means failure, which lets LoadCodeInRTF tell it from an empty body; MakeRTFFromTxt
// gives up that difference and returns an empty string for both.
std::optional<QString> CGetCode::TryMakeRTFFromTxt(const QString& sTxt, bool NoProgress)
{
    // Set before the colouriser runs, because its progress events read this flag.
    m_noProgress = NoProgress;
    if (!EnsureColouriser())
        return std::nullopt;
    QString body;
    const bool coloured = m_context.Guarded(QStringLiteral("CGetCode.MakeRTFFromTxt"), [&] {
        const QString source = QStringLiteral("CGetCode.MakeRTFFromTxt");
        com::Check(m_colouriser->PutSourceText(sTxt), source);
        com::Check(m_colouriser->Colorize(), source);
        com::Check(m_colouriser->GetRtfText(&body), source);
    });
    if (!coloured)
        return std::nullopt;
    return body;
}

QString CGetCode::MakeRTFFromTxt(const QString& sTxt, bool NoProgress)
{
    return TryMakeRTFFromTxt(sTxt, NoProgress).value_or(QString());
}

void CGetCode::oVBSourceCol_OnProgress(int percent)
{
    if (m_noProgress)
        return;
    services::mGlobals::Progress& progress = m_context.App.Progress;
    // The display is not moved back: with 40 shown, 30 is ignored, and so is anything above 100.
    if (percent <= 100 && percent > progress.Value())
        progress.SetValue(percent);
}

void CGetCode::LoadCodeInRTF(int iIndex, qint32, bool, bool bColorSyntax, bool CodeInDesigner)
{
    auto busy = m_context.Busy();
    StoreHost& host = m_context.Host;
    const QString location = QStringLiteral("CGetCode.LoadCodeInRTF");
    dao::Recordset* record = m_context.OpenDatabases.OpenDbCodeChunks(iIndex);
    QString code;
    QString cache;
    qint32 codeId = 0;
    const bool read = m_context.Guarded(location, [&] {
        if (!record)
            throw Error(ErrorNumber::ObjectVariableNotSet,
                QStringLiteral("No database is open as number %1.").arg(iIndex));
        code = record->Value(QStringLiteral("Code")).SafeString();
        codeId = static_cast<qint32>(record->Value(QStringLiteral("CodeId")).ToLong());
        if (bColorSyntax) {
            const Variant stored = record->Value(QStringLiteral("Cache"));
            // The text "0" stands for no cached body, and Null is read the same way.
            cache = stored.IsNull() ? QStringLiteral("0") : stored.SafeString();
        }
    });
    // Taken and cleared before any return below, so it quiets one load only, even one whose row
    // could not be read.
    const bool quiet = m_context.QuietNextLoad;
    m_context.QuietNextLoad = false;
    if (!read)
        return;
    // In the designer without colouring no pane is loaded below, so the shown code is not changed
    // either.
    if (!(CodeInDesigner && !bColorSyntax))
        SetShownCode(iIndex, codeId, code);
    const auto showColoured = [&](const QString& body) {
        if (!quiet)
            host.SetStatusText(QStringLiteral("Getting code item..."));
        // The Cache holds only the body, so cached items also take on the colours and font of the
        // current header.
        m_context.Guarded(location, [&] { host.LoadCodePane(sColRTF + body + u'}', true); });
        if (!quiet)
            host.SetStatusText(QStringLiteral("Getting code item - done."));
    };
    if (!bColorSyntax) {
        if (!CodeInDesigner)
            m_context.Guarded(location, [&] { host.LoadCodePane(code, false); });
        return;
    }
    if (cache != QStringLiteral("0")) {
        showColoured(cache);
        return;
    }
    m_context.Guarded(location, [&] { host.LoadCodePane(QString(), false); });
    services::mGlobals::Progress& progress = m_context.App.Progress;
    progress.StartProgress(100);
    host.SetStatusText(QStringLiteral("Storing to cache..."));
    const std::optional<QString> body = TryMakeRTFFromTxt(code, false);
    // The Cache is only a saving of time: a damaged file, which refuses every
    // write, is not asked again once its refusal has been reported.
    const dao::Database* database = m_context.OpenDatabases.OpenDbDatabase(iIndex);
    if (body && !(database && database->IsDamaged())) {
        // A file that cannot take the Cache still shows the body just made.
        m_context.Guarded(location, [&] {
            dao::Transaction transaction(m_context.JetWorkspace);
            record->Edit();
            try {
                record->SetValue(QStringLiteral("Cache"), Variant(*body));
                record->Update();
            } catch (...) {
                // Ends the edit, so the open recordset does not stay in it; the rethrow skips
                // Commit and hands the error to Guarded.
                record->CancelUpdate();
                throw;
            }
            transaction.Commit();
        });
    }
    host.SetStatusText(QString());
    progress.StopProgress(false);
    if (body) {
        showColoured(*body);
    } else {
        // No colouriser: the Cache stays "0" and the code shows as plain text.
        m_context.Guarded(location, [&] { host.LoadCodePane(code, false); });
    }
}

// Gives the leading part of a source that is not code; an empty result means that all of it is
// code. With a VB_Name line, the part runs to the end of the unbroken run of Attribute VB_ lines
// from there on: for Attribute VB_Name = "A" followed by Sub B(), it is the first 25 characters,
// CR LF included.
QString CGetCode::GetDesignerString(const QString& sSource)
{
    const qsizetype name = sSource.indexOf(QStringLiteral("Attribute VB_Name"));
    if (name >= 0) {
        qsizetype lineStart = sSource.lastIndexOf(kCrLf, name);
        lineStart = lineStart < 0 ? 0 : lineStart + 2;
        for (;;) {
            const qsizetype end = sSource.indexOf(kCrLf, lineStart);
            if (end < 0)
                return sSource;
            if (QStringView(sSource).mid(end + 2, 13) != u"Attribute VB_")
                return sSource.left(end + 2);
            lineStart = end + 2;
        }
    }
    if (sSource.startsWith(QStringLiteral("VERSION 5.00"))
        || sSource.startsWith(QStringLiteral("VERSION 4.00"))) {
        const qsizetype begin = sSource.indexOf(QStringLiteral("\r\nBegin "));
        if (begin < 0)
            return {};
        // Only an End at the very start of a line matches, so the indented End of a nested control
        // is passed over. The 7 below is the length of the searched text with both its line ends.
        const qsizetype end = sSource.indexOf(QStringLiteral("\r\nEnd\r\n"), begin);
        if (end < 0)
            return {};
        return sSource.left(end + 7);
    }
    return {};
}

QString CGetCode::GetCodeString(const QString& sSource)
{
    // Every result of GetDesignerString is a prefix of the source, so the two parts joined give
    // the source again.
    return sSource.mid(GetDesignerString(sSource).size());
}

bool CGetCode::EnsureParser()
{
    if (m_parser)
        return true;
    // Tried at every call until it loads, so that each routine list that
    // cannot be made is reported, and a parser registered again is used.
    return m_context.Guarded(QStringLiteral("CGetCode.SendRoutinesToTable"), [&] {
        try {
            m_parser = com::CreateObject<parser::IVBRoutineParser>(parser::kRoutineParserProgId);
        } catch (const Error& error) {
            throw Error(error.Number(),
                QStringLiteral("The routine parser could not be created, so the routine list was left as it "
                               "was: ")
                    + error.Description(),
                error.Source());
        }
    });
}

void CGetCode::SendRoutinesToTable(
    const QString& sText, qint32 CodeID, int iIndex, bool bDefaultPublic, dao::Database* dbObject)
{
    m_context.Guarded(QStringLiteral("CGetCode.SendRoutinesToTable"), [&] {
        dao::Database* database = dbObject ? dbObject : m_context.OpenDatabases.OpenDbDatabase(iIndex);
        if (!database)
            throw Error(ErrorNumber::ObjectVariableNotSet,
                QStringLiteral("No database is open as number %1.").arg(iIndex));
        WriteRoutinesToTable(sText, CodeID, *database, bDefaultPublic);
    });
}

// A parser failure gives False, while a database error is thrown on to the caller;
// SendRoutinesToTable catches it with its own Guarded.
bool CGetCode::WriteRoutinesToTable(
    const QString& sText, qint32 CodeID, dao::Database& database, bool bDefaultPublic)
{
    auto busy = m_context.Busy();
    const QString location = QStringLiteral("CGetCode.SendRoutinesToTable");
    // The records come first: without them the item keeps the rows it has.
    if (!EnsureParser())
        return false;
    QString output;
    if (!m_context.Guarded(location, [&] {
            com::Check(m_parser->PutDefaultPublic(bDefaultPublic ? 1 : 0), location);
            com::Check(m_parser->PutTextIn(sText), location);
            com::Check(m_parser->GetTextOut(&output), location);
        }))
        return false;
    // Having no records is not a failure: the item's old rows are then deleted and no new ones
    // written.
    const std::vector<RoutineRecord> records = ReadRecords(output);
    // The old rows go only together with the new ones being written.
    dao::Transaction transaction(m_context.JetWorkspace);
    std::unique_ptr<dao::Recordset> members = database.OpenTable(QStringLiteral("Members"));
    database.Execute(QStringLiteral("DELETE FROM Members WHERE CodeId = ?"), { Variant(CodeID) });
    for (std::size_t i = 0; i < records.size(); ++i) {
        const RoutineRecord& record = records[i];
        members->AddNew();
        try {
            members->SetValue(QStringLiteral("CodeId"), Variant(CodeID));
            members->SetValue(QStringLiteral("Name"), Variant(record.name.left(255)));
            members->SetValue(QStringLiteral("Type"), Variant(record.type.left(20)));
            if (!record.subType.isEmpty())
                members->SetValue(QStringLiteral("SubType"), Variant(record.subType.left(3)));
            members->SetValue(QStringLiteral("Scope"), Variant(record.scope));
            members->SetValue(QStringLiteral("Line"), Variant(static_cast<double>(record.line)));
            if (WithCode(record)) {
                // For the lines Sub A(), End Sub, Sub B() and End Sub, the records stand at 1 and
                // 19. The second block starts at index 18 and the line end before it at 16, so A
                // gets characters 0 to 15; B is the last and gets the rest from 18.
                const qsizetype first = BlockFirstLine(sText, record.line);
                QString code;
                // The names of one declaration list share their line, and so its code.
                std::size_t following = i + 1;
                while (following < records.size() && records[following].line == record.line)
                    ++following;
                if (following < records.size()) {
                    const qsizetype start = LineEndBefore(sText, first);
                    const qsizetype next
                        = LineEndBefore(sText, BlockFirstLine(sText, records[following].line));
                    if (next > start)
                        code = sText.mid(start, next - start);
                } else {
                    code = sText.mid(first);
                }
                members->SetValue(QStringLiteral("Code"), Variant(code));
            }
            members->Update();
        } catch (...) {
            // The new row is dropped and the error passed on, so Commit is not reached and the
            // deletion is not kept either.
            members->CancelUpdate();
            throw;
        }
    }
    transaction.Commit();
    return true;
}

void CGetCode::SetPublicOverlay(const QString& nodeKey)
{
    // These overlay numbers are not the Scope values: public is 2 here and 3 in Members, friend is
    // 3 here and 1 there.
    m_context.Guarded(
        QStringLiteral("CGetCode.SetPublicOverlay"), [&] { m_context.CodeTree.SetOverlay(nodeKey, 2); });
}

void CGetCode::SetFriendOverlay(const QString& nodeKey)
{
    m_context.Guarded(
        QStringLiteral("CGetCode.SetFriendOverlay"), [&] { m_context.CodeTree.SetOverlay(nodeKey, 3); });
}

} // namespace vx::store
