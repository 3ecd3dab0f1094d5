// The export of several ticked items into one folder: each as its exported
// item file named after its node, a form-like item with its designer
// companion beside it and, when one of them records its project and the user
// controls it needs, the destination project asked once and written into the
// designer texts (in exact case). Web items are not exported. The explorer's
// browser tree hands in the ticked rows in tree order.
//
// Names come from the database: an item's name becomes one file name, a
// companion's keeps its last path part only; an empty one is reported and
// skipped. Two ticked items whose files would share a name are reported and
// the later is skipped, and so are two whose companions would, unless their
// bytes are the same: then the companion is written once. Files the folder
// holds already (a link among them, which is replaced, never followed) are
// named in one question before anything is written; Cancel writes nothing.
#pragma once
#include "exchange/ItemExport.h"
#include <QByteArray>
#include <QHash>
#include <QList>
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
    struct PlannedFile {
        bool companion = false;
        QByteArray bytes; // a companion's, to know one shared by two items
    };
    struct PlannedItem {
        QString file;
        QString text;
        QString companion; // "" when none, or when an earlier item writes it
        QByteArray designer;
    };
    // One item as its file (and companion), added to plan when it can be
    // written; taken holds the file names planned so far, in lower case.
    bool PlanItem(const TickedItem& item, QHash<QString, PlannedFile>& taken, QList<PlannedItem>& plan);
    void Report(const QString& description, long number);

    services::ErrorSink* m_errors;
    ItemExport& m_writer;
};

} // namespace vx::exchange
