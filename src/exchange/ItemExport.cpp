/*
 * Turns stored rows back into files. A row's type decides its text; types without a companion are
 * written directly, while form-like ones go through SaveComponentWithDesigner, which adds the
 * companion beside the item. When such an item has dependencies and the caller supplies a source
 * and a chooser, the names are collected first, the user picks among them and names the
 * destination project, and the item and the chosen controls are then written with that project in
 * their headers. The destination is kept in the object between exports.
 */
#include "exchange/ItemExport.h"

#include "exchange/ComponentText.h"
#include "exchange/ItemTypes.h"
#include "platform/basic/Path.h"
#include "platform/basic/SaveFile.h"
#include "platform/basic/Text.h"
#include "platform/dao/Maintenance.h"
#include "services/ReplaceQuestion.h"

#include <QFileInfo>
#include <source_location>

namespace vx::exchange {
namespace {

const QString kLocation = QStringLiteral("ctlNavigator.ExportGetCode");

QString HeaderOf(const ExportRow& row, const QString* destination, RewriteCase rewrite)
{
    // Without a recorded project there is no name to look for, so the header goes out as stored.
    if (!destination || row.special1.isEmpty())
        return row.designerString;
    return RewriteBeginProject(row.designerString, row.special1, *destination,
        rewrite == RewriteCase::Blind ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

// Walks the dependencies depth first, with names serving both as the result and as the record of
// what has been visited. If the exported row lists "B" and B lists "B;C", the result is B, C.
void CollectDependencies(const ExportRow& row, ExportSource& source,
    const QList<ExportSource::Sibling>& siblings, QStringList& names)
{
    for (const QString& part : row.dependencies.split(u';')) {
        // Splitting "A;;B;" also yields empty parts, which name nothing.
        if (part.isEmpty())
            continue;
        bool known = false;
        for (const QString& name : names)
            known = known || EqualText(name, part);
        if (known)
            continue;
        // Must come before the recursion: controls that name each other then find the name already
        // known, and the walk ends.
        names.append(part);
        for (const ExportSource::Sibling& sibling : siblings) {
            if (sibling.isCodeItem && EqualText(sibling.text, part)) {
                if (const std::optional<ExportRow> next = source.Load(sibling.codeId))
                    CollectDependencies(*next, source, siblings, names);
                // The first code item of that name settles it, whether or not its row could be
                // loaded; ExportGetCode picks its sibling by the same rule.
                break;
            }
        }
    }
}

} // namespace

// A type added here needs its text in ExportText too, because an empty text is not written.
std::optional<SaveAsChoice> SaveAsChoiceFor(int type)
{
    switch (type) {
    case CodeType::Generic:
        return SaveAsChoice { QStringLiteral("Basic Files (*.bas)|*.bas|Class Files (*.cls)|*.cls"), {} };
    case CodeType::Form:
        return SaveAsChoice { QStringLiteral("Form Files (*.frm)|*.frm"), QStringLiteral("frm") };
    case CodeType::Module:
        return SaveAsChoice { QStringLiteral("Basic Files (*.bas)|*.bas"), QStringLiteral("bas") };
    case CodeType::ClassModule:
        return SaveAsChoice { QStringLiteral("Class Files (*.cls)|*.cls"), QStringLiteral("cls") };
    case CodeType::UserControl:
        return SaveAsChoice { QStringLiteral("User Defined Control Files (*.ctl)|*.ctl"),
            QStringLiteral("ctl") };
    case CodeType::UserDocument:
        return SaveAsChoice { QStringLiteral("User Document (*.dob)|*.dob"), QStringLiteral("dob") };
    case CodeType::Designer:
        return SaveAsChoice { QStringLiteral("Designer Files (*.dsr)|*.dsr"), QStringLiteral("dsr") };
    case CodeType::PropertyPage:
        return SaveAsChoice { QStringLiteral("Property Page Files (*.pag)|*.pag"), QStringLiteral("pag") };
    case CodeType::Document:
        return SaveAsChoice { QStringLiteral("Rich text document (*.rtf)|*.rtf"), {} };
    case CodeType::AspPage:
        return SaveAsChoice { QStringLiteral("Active Server Page Files (*.asp)|*.asp"),
            QStringLiteral("asp") };
    case CodeType::JScript:
        return SaveAsChoice { QStringLiteral("Java Script Files (*.js)|*.js"), QStringLiteral("js") };
    case CodeType::VBScript:
        return SaveAsChoice { QStringLiteral("VBScript Script Files (*.vbs)|*.vbs"), QStringLiteral("vbs") };
    case CodeType::WebPage:
        return SaveAsChoice { QStringLiteral("Web Page Files (*.htm)|*.htm"), QStringLiteral("htm") };
    default:
        return std::nullopt;
    }
}

QString ExportText(const ExportRow& row, const QString* destination, RewriteCase rewrite)
{
    switch (row.type) {
    case CodeType::Generic:
    case CodeType::Module:
    case CodeType::ClassModule:
        return row.designerString + row.code;
    case CodeType::Document:
        return row.notes;
    case CodeType::AspPage:
    case CodeType::JScript:
    case CodeType::VBScript:
    case CodeType::WebPage:
        return row.code;
    default:
        // Only these types have their header rewritten; for the cases above, destination has no
        // effect.
        if (HasCompanion(row.type))
            return HeaderOf(row, destination, rewrite) + row.code;
        return {};
    }
}

QStringList GetDependencies(const ExportRow& row, ExportSource& source)
{
    QStringList names;
    // The sibling list is fetched once and handed down the recursion, so names at every depth are
    // looked up in the same folder listing.
    CollectDependencies(row, source, source.Siblings(), names);
    return names;
}

ItemExport::ItemExport(services::ErrorSink* errors, services::MessagePresenter* boxes)
    : m_errors(errors)
    , m_boxes(boxes)
{
}

void ItemExport::Report(const QString& description, long number, long line)
{
    // ProcessError takes the line before the number, Report the number before the line. Both are
    // long here, so a mix-up would compile unnoticed. Without a sink the message is dropped.
    if (m_errors)
        m_errors->ProcessError(description, kLocation, line, number);
}

namespace {

// A file that a connection has open: a code database of this program or of
// another. Written over, its connections would go on in the replaced file and
// every row stored from then on would be lost.
bool IsInUse(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    try {
        return !dao::CanOpenDbExclusively(path);
    } catch (const Error&) {
        return false; // not even readable: the write says why
    }
}

} // namespace

bool ItemExport::WriteBytes(const QString& fileName, const QByteArray& bytes)
{
    // The check stands here because item files, through WriteText, and companions both pass this
    // point. It must come before the replacement, which would otherwise already have happened.
    if (IsInUse(NativePath(fileName))) {
        Report(QStringLiteral("The file '%1' could not be written: it is open as a code database.")
                   .arg(fileName),
            ErrorNumber::PathFileAccessError, static_cast<long>(std::source_location::current().line()));
        return false;
    }
    QString why;
    if (!ReplaceFileWith(NativePath(fileName), bytes, &why)) {
        Report(QStringLiteral("The file '%1' could not be written: %2").arg(fileName, why),
            ErrorNumber::PathFileAccessError, static_cast<long>(std::source_location::current().line()));
        return false;
    }
    return true;
}

bool ItemExport::WriteText(const QString& fileName, const QString& text)
{
    return WriteBytes(fileName, ToCp1252(text));
}

bool ItemExport::MayReplace(const QString& path)
{
    if (!QFileInfo::exists(NativePath(path)))
        return true;
    // With nobody to ask, an existing file is kept.
    if (!m_boxes)
        return false;
    services::MessageRequest request;
    request.caption = QStringLiteral("Export");
    request.title = QStringLiteral("The file already exists.");
    request.text = QStringLiteral("The file '") + NativePath(path) + QStringLiteral("' already exists.")
        + QStringLiteral("\r\n\r\n") + QStringLiteral("Do you want to replace it?");
    request.imageType = services::ImageTypes::Question;
    request.button1 = QStringLiteral("&Replace");
    request.button2 = QStringLiteral("&Keep");
    const services::MessageAnswer answer = m_boxes->ShowMessage(request);
    // Both tests are needed: choice 0 stands for the first button, Replace, but a box that was
    // closed instead of answered must count as Keep.
    return answer.choice == 0 && !answer.closedByUser;
}

bool ItemExport::MayReplaceAll(const QStringList& existing)
{
    if (existing.isEmpty())
        return true;
    if (!m_boxes)
        return false;
    return services::AnswersYesToAll(
        m_boxes->ShowMessage(services::ReplaceFilesRequest(QStringLiteral("Export"), existing)));
}

bool ItemExport::SaveComponentWithDesigner(
    const ExportRow& row, const QString& fileName, bool changeProject, bool askFirst, RewriteCase rewrite)
{
    const QString text = ExportText(row, changeProject ? &m_destination : nullptr, rewrite);
    // An empty text is turned away before the question and the write, so an existing file is never
    // replaced by an empty one.
    if (text.isEmpty())
        return false;
    if (askFirst && !MayReplace(fileName))
        return false;
    // The companion follows only when the item file has been written, so a failure here does not
    // leave a new companion beside an old item.
    if (!WriteText(fileName, text))
        return false;
    if (row.designerFileName.isEmpty())
        return true;
    // A name from the database joined to a folder: only its last component.
    const QString companion = SafeLeafName(row.designerFileName);
    if (companion.isEmpty()) {
        Report(QStringLiteral("The designer file name '%1' of '%2' names no file; it was not written.")
                   .arg(row.designerFileName, row.name),
            ErrorNumber::PathFileAccessError, static_cast<long>(std::source_location::current().line()));
        return true;
    }
    // The two parts are joined without a separator, so this relies on FolderOf ending in one.
    const QString companionPath = FolderOf(NativePath(fileName)) + companion;
    // Asked whatever askFirst says, since that flag speaks only for the item file. The result is
    // true even when the companion is kept or its write fails: it tells about the item file alone.
    if (MayReplace(companionPath))
        WriteBytes(companionPath, row.designer);
    return true;
}

QString ItemExport::ExportGetCode(
    const ExportRow& row, const QString& fileName, ExportSource* source, DependencyChooser* chooser)
{
    if (!HasCompanion(row.type)) {
        QString text = ExportText(row);
        if (text.isEmpty() || !WriteText(fileName, text))
            return {};
        return text;
    }
    // All four are needed for the dependency path: names to follow, a project name to replace, the
    // rows to load and someone to choose. Lacking one, the item is written alone with its header
    // unchanged.
    if (row.dependencies.isEmpty() || row.special1.isEmpty() || !source || !chooser) {
        SaveComponentWithDesigner(row, fileName, false, false, RewriteCase::Blind);
        return {};
    }
    QList<DependencyEntry> entries;
    for (const QString& name : GetDependencies(row, *source))
        entries.append({ name, true });
    QString destination = m_destination;
    const bool chosen = chooser->GetChoice(entries, destination);
    // Stored before the cancel check, so a name the chooser hands back survives a cancelled
    // dialog, and before the writes below, because SaveComponentWithDesigner takes the destination
    // from this member.
    m_destination = destination;
    if (!chosen)
        return {};
    // Counted after the dialog, which receives the entries by reference and may change them. Two
    // entries make 3 steps, one of them for the item itself.
    const int steps = static_cast<int>(entries.size()) + 1;
    int done = 0;
    const auto step = [&] {
        if (m_progress && done < steps) {
            ++done;
            m_progress->Step();
        }
    };
    if (m_progress)
        m_progress->StartProgress(steps);
    // Stops the bar on every way out from here on, an exception included.
    struct StopAtEnd {
        services::mGlobals::Progress* progress;
        ~StopAtEnd()
        {
            if (progress)
                progress->StopProgress(false);
        }
    } stop { m_progress };
    // No question for the item file, as the chosen name was already confirmed; the controls below
    // do ask, because their file names are made up here.
    SaveComponentWithDesigner(row, fileName, true, false, RewriteCase::Blind);
    step();

    const QList<ExportSource::Sibling> siblings = source->Siblings();
    for (const DependencyEntry& entry : entries) {
        // Steps before the check mark is tested, so unchecked entries count as well and the bar
        // still reaches its end.
        step();
        if (!entry.checked)
            continue;
        for (const ExportSource::Sibling& sibling : siblings) {
            if (!sibling.isCodeItem || !EqualText(sibling.text, entry.name))
                continue;
            if (const std::optional<ExportRow> control = source->Load(sibling.codeId)) {
                // The name comes from the database or the dialog, so only its last component may
                // be joined to the folder. For an item saved as Form1.frm, the entry Grid becomes
                // Grid.ctl in the same folder.
                const QString leaf = SafeLeafName(entry.name);
                if (leaf.isEmpty()) {
                    Report(QStringLiteral("The item name '%1' names no file; it was not written.")
                               .arg(entry.name),
                        ErrorNumber::PathFileAccessError,
                        static_cast<long>(std::source_location::current().line()));
                } else {
                    SaveComponentWithDesigner(*control,
                        FolderOf(NativePath(fileName)) + leaf + QStringLiteral(".ctl"), true, true,
                        RewriteCase::Blind);
                }
            }
            // Ends the search at the first match even if its row did not load, so one entry writes
            // at most one control.
            break;
        }
    }
    return {};
}

} // namespace vx::exchange
