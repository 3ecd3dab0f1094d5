// The export of several ticked items into one folder: each as its exported
// item file named after its node, a form-like item with its designer
// companion beside it and, when one of them records its project and the user
// controls it needs, the destination project asked once and written into the
// designer texts (in exact case). Web items are not exported. The explorer's
// browser tree hands in the ticked rows in tree order.
//
// Names come from the database: only their last path part is used, and an
// empty name, "." or ".." is reported and skipped. Two ticked items whose
// files or companions would share a name are reported; the later is skipped.
#pragma once
#include "exchange/ItemExport.h"
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

namespace vx::exchange {

struct TickedItem {
    QString nodeText;
    ExportRow row;
};

// "bas" for generic code and modules, "rtf" for a document; "" for an item
// that is not exported.
QString MultiExportExtension(int type);

class MultiExport {
public:
    MultiExport(services::ErrorSink* errors, ItemExport& writer);
    // FDependenciesSmall: the destination project's name; false when cancelled.
    using AskDestination = std::function<bool(QString& destinationProjectName)>;
    // Writes every item into path; gives the files written. Nothing when
    // path is blank or the question was cancelled.
    QStringList ExportMultipleItems(
        const QList<TickedItem>& items, const QString& path, const AskDestination& ask);

private:
    // One item as its file (and companion) in folder; taken holds the file
    // names used so far, in lower case.
    void ExportItem(
        const TickedItem& item, const QString& folder, QSet<QString>& taken, QStringList& written);
    void Report(const QString& description, long number);

    services::ErrorSink* m_errors;
    ItemExport& m_writer;
};

} // namespace vx::exchange
