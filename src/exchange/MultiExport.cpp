/*
 * Exports ticked items in three passes: settle the destination project, plan every item in memory,
 * then write. PlanItem checks the names and builds the text, recording the names in a map shared
 * by the whole run, so clashes are settled before the folder is touched. The resulting plan feeds
 * both the question about existing files and the writing, in the order of the items.
 */
#include "exchange/MultiExport.h"

#include "exchange/ItemTypes.h"

#include "platform/basic/Path.h"
#include "services/ReplaceQuestion.h"

#include <QHash>

namespace vx::exchange {

namespace {

bool NeedsDestination(const ExportRow& row)
{
    // All three must hold: a form without recorded dependencies is exported without a destination
    // project and does not bring up the question.
    return HasCompanion(row.type) && !row.dependencies.isEmpty() && !row.special1.isEmpty();
}

} // namespace

QString MultiExportExtension(int type)
{
    switch (type) {
    case 0:
    case 2:
        return QStringLiteral("bas");
    case 1:
        return QStringLiteral("frm");
    case 3:
        return QStringLiteral("cls");
    case 4:
        return QStringLiteral("ctl");
    case 5:
        return QStringLiteral("dob");
    case 6:
        return QStringLiteral("dsr");
    case 7:
        return QStringLiteral("pag");
    case 71:
        return QStringLiteral("rtf");
    default:
        // PlanItem takes the empty string as "not exported" and skips the item without a report.
        return {};
    }
}

// errors may be null, and problems are then dropped while the items are still skipped. The writer
// must outlive this object; it also holds the destination project's name, which is not stored
// here.
MultiExport::MultiExport(services::ErrorSink* errors, ItemExport& writer)
    : m_errors(errors)
    , m_writer(writer)
{
}

void MultiExport::Report(const QString& description, long number)
{
    if (m_errors)
        m_errors->ProcessError(description, QStringLiteral("ctlVXBrowser.ExportItem"), 0, number);
}

bool MultiExport::PlanItem(
    const TickedItem& item, QHash<QString, PlannedFile>& taken, QList<PlannedItem>& plan)
{
    const QString extension = MultiExportExtension(item.row.type);
    if (extension.isEmpty())
        return false;
    const QString leaf = ProposedFileName(item.nodeText);
    if (leaf.isEmpty()) {
        Report(QStringLiteral("The item name '%1' cannot be used as a file name; the item was not exported.")
                   .arg(item.nodeText),
            52);
        return false;
    }
    const QString file = leaf + u'.' + extension;
    QString companion;
    // A designer type without a recorded companion name is still exported, as its text alone.
    if (HasCompanion(item.row.type) && !item.row.designerFileName.isEmpty()) {
        companion = SafeLeafName(item.row.designerFileName);
        if (companion.isEmpty()) {
            Report(QStringLiteral(
                       "The companion file name '%1' of '%2' cannot be used; the item was not exported.")
                       .arg(item.row.designerFileName, item.nodeText),
                52);
            return false;
        }
    }
    // Lower-case keys make Utils.bas and utils.bas clash, while the files keep their own spelling.
    const QString fileKey = file.toLower();
    const QString companionKey = companion.toLower();
    // Two forms may share one companion, and one class may be ticked in two
    // projects: the same bytes under the same name are written once.
    const auto companionTaken = taken.constFind(companionKey);
    // Sharing needs an earlier companion with equal bytes: two forms that both name x.frx pass if
    // their designer data is the same. A name taken by an item's main file is never shared.
    const bool sharedCompanion = !companion.isEmpty() && companionTaken != taken.cend()
        && companionTaken->companion && companionTaken->bytes == item.row.designer;
    // Refused when the main name is taken, when the companion's name is taken and not shared, or
    // when the item's companion would have the same name as its own main file.
    if (taken.contains(fileKey)
        || (!companion.isEmpty()
            && ((companionTaken != taken.cend() && !sharedCompanion) || companionKey == fileKey))) {
        Report(QStringLiteral("Another ticked item is already exported as '%1'; '%2' was not exported.")
                   .arg(taken.contains(fileKey) ? file : companion, item.nodeText),
            58);
        return false;
    }
    const QString destination = m_writer.DestinationProjectName();
    const bool rewrite = NeedsDestination(item.row);
    const QString text = ExportText(item.row, rewrite ? &destination : nullptr, RewriteCase::Exact);
    // Left before any name is entered in taken, so an item without text does not block its file
    // name for a later one.
    if (text.isEmpty())
        return false;
    taken.insert(fileKey, { false, {} });
    PlannedItem planned { file, text, {}, {} };
    // A shared companion stays empty in the plan, because the earlier item already carries the
    // bytes.
    if (!companion.isEmpty() && !sharedCompanion) {
        taken.insert(companionKey, { true, item.row.designer });
        planned.companion = companion;
        planned.designer = item.row.designer;
    }
    plan.append(planned);
    return true;
}

QStringList MultiExport::ExportMultipleItems(
    const QList<TickedItem>& items, const QString& path, const AskDestination& ask)
{
    QStringList written;
    if (path.trimmed().isEmpty())
        return written;
    // The first item that needs a project brings up the question, and its answer serves all the
    // others.
    for (const TickedItem& item : items) {
        if (!NeedsDestination(item.row))
            continue;
        QString destination = m_writer.DestinationProjectName();
        // ask starts from the writer's current name and may change it; an empty callback counts as
        // a cancel.
        const bool chosen = ask && ask(destination);
        // Stored before the cancel is looked at, so a changed name stays with the writer even when
        // nothing is exported.
        m_writer.SetDestinationProjectName(destination);
        if (!chosen)
            return written;
        break;
    }
    QString folder = path;
    if (!folder.endsWith(u'\\') && !folder.endsWith(u'/'))
        folder += u'/';
    QHash<QString, PlannedFile> taken; // case-blind, as the file system of the libraries' users
    QList<PlannedItem> plan;
    // The result is not needed: a refused item is missing from plan, and the rest go on.
    for (const TickedItem& item : items)
        PlanItem(item, taken, plan);

    // Every file that would be replaced is known before the first is written,
    // so the one question comes first and Cancel leaves the folder untouched.
    QStringList targets;
    for (const PlannedItem& planned : std::as_const(plan)) {
        targets.append(folder + planned.file);
        if (!planned.companion.isEmpty())
            targets.append(folder + planned.companion);
    }
    if (!m_writer.MayReplaceAll(services::ExistingEntries(targets)))
        return written;
    for (const PlannedItem& planned : std::as_const(plan)) {
        // An item whose main file fails is passed over with its companion. Only files whose
        // writing succeeded are listed, so the result can be shorter than the plan.
        if (!m_writer.WriteText(folder + planned.file, planned.text))
            continue;
        written.append(folder + planned.file);
        if (!planned.companion.isEmpty() && m_writer.WriteBytes(folder + planned.companion, planned.designer))
            written.append(folder + planned.companion);
    }
    return written;
}

} // namespace vx::exchange
