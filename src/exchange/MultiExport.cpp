#include "exchange/MultiExport.h"

#include "exchange/ItemTypes.h"

#include "platform/basic/Path.h"

#include <QSet>

namespace vx::exchange {

namespace {

bool NeedsDestination(const ExportRow& row)
{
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
        return {};
    }
}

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

void MultiExport::ExportItem(
    const TickedItem& item, const QString& folder, QSet<QString>& taken, QStringList& written)
{
    const QString extension = MultiExportExtension(item.row.type);
    if (extension.isEmpty())
        return;
    const QString leaf = SafeLeafName(item.nodeText);
    if (leaf.isEmpty()) {
        Report(QStringLiteral("The item name '%1' cannot be used as a file name; the item was not exported.")
                   .arg(item.nodeText),
            52);
        return;
    }
    const QString file = leaf + u'.' + extension;
    QString companion;
    if (HasCompanion(item.row.type) && !item.row.designerFileName.isEmpty()) {
        companion = SafeLeafName(item.row.designerFileName);
        if (companion.isEmpty()) {
            Report(QStringLiteral(
                       "The companion file name '%1' of '%2' cannot be used; the item was not exported.")
                       .arg(item.row.designerFileName, item.nodeText),
                52);
            return;
        }
    }
    const QString fileKey = file.toLower();
    const QString companionKey = companion.toLower();
    if (taken.contains(fileKey)
        || (!companion.isEmpty() && (taken.contains(companionKey) || companionKey == fileKey))) {
        Report(QStringLiteral("Another ticked item is already exported as '%1'; '%2' was not exported.")
                   .arg(taken.contains(fileKey) ? file : companion, item.nodeText),
            58);
        return;
    }
    const QString destination = m_writer.DestinationProjectName();
    const bool rewrite = NeedsDestination(item.row);
    const QString text = ExportText(item.row, rewrite ? &destination : nullptr, RewriteCase::Exact);
    if (text.isEmpty())
        return;
    taken.insert(fileKey);
    if (!m_writer.WriteText(folder + file, text))
        return;
    written.append(folder + file);
    if (!companion.isEmpty()) {
        taken.insert(companionKey);
        if (m_writer.WriteBytes(folder + companion, item.row.designer))
            written.append(folder + companion);
    }
}

QStringList MultiExport::ExportMultipleItems(
    const QList<TickedItem>& items, const QString& path, const AskDestination& ask)
{
    QStringList written;
    if (path.trimmed().isEmpty())
        return written;
    for (const TickedItem& item : items) {
        if (!NeedsDestination(item.row))
            continue;
        QString destination = m_writer.DestinationProjectName();
        const bool chosen = ask && ask(destination);
        m_writer.SetDestinationProjectName(destination);
        if (!chosen)
            return written;
        break;
    }
    QString folder = path;
    if (!folder.endsWith(u'\\') && !folder.endsWith(u'/'))
        folder += u'/';
    QSet<QString> taken; // case-blind, as the file system of the libraries' users
    for (const TickedItem& item : items)
        ExportItem(item, folder, taken, written);
    return written;
}

} // namespace vx::exchange
