// Writes code items back to files: the exported item file (header and code
// again, a document's rich text, a script's code) and the designer companion
// beside it, and for a form-like item that records its project, the private
// user controls it needs, with the designer texts rewritten for the project
// they go into. The navigator owns the Save As dialog and the dependency
// dialog and hands in what they gave; the store hands in the rows.
#pragma once

#include "services/ErrorSink.h"
#include "services/MessageRequest.h"
#include "services/Progress.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vx::exchange {

// The fields of a CodeChunks row that an export reads; Null reads as "".
struct ExportRow {
    qint32 codeId = 0;
    QString name;
    int type = 0;
    QString code;
    QString designerString;
    QString notes;
    QString designerFileName;
    QByteArray designer;
    QString special1; // the project the item was stored from
    QString dependencies; // names of private user controls, ";" between
};

// The items beside the exported one: the children of its folder in tree
// order, as the store and the tree know them.
class ExportSource {
public:
    struct Sibling {
        QString text;
        bool isCodeItem = false; // folders are never dependencies
        qint32 codeId = 0;
    };
    virtual ~ExportSource() = default;
    virtual QList<Sibling> Siblings() = 0;
    // The row of an item; nothing when another user deleted it.
    virtual std::optional<ExportRow> Load(qint32 codeId) = 0;
};

struct DependencyEntry {
    QString name;
    bool checked = true;
};

// FDependenciesFull: lists the dependencies with their check boxes and asks
// for the destination project's name; false when cancelled.
class DependencyChooser {
public:
    virtual ~DependencyChooser() = default;
    virtual bool GetChoice(QList<DependencyEntry>& entries, QString& destinationProjectName) = 0;
};

// The Save As dialog of the single export by item type: its filter and
// default extension ("" for none). Nothing for a type that is not exported.
struct SaveAsChoice {
    QString filter;
    QString defaultExtension;
};
std::optional<SaveAsChoice> SaveAsChoiceFor(int type);

// How the "Begin Project." rewrite compares: the single export ignores case,
// the export of several items does not.
enum class RewriteCase { Blind, Exact };

// The text of an exported item file by type: header and code, a document's
// notes, a script's code; "" for a type that exports nothing. With a
// destination, a form-like header names it where it named Special1.
QString ExportText(
    const ExportRow& row, const QString* destination = nullptr, RewriteCase rewrite = RewriteCase::Blind);

// Every name reachable through the Dependencies of items of the same folder,
// each once (case-blind), in depth-first order of discovery. A name with no
// code item beside it is listed but not followed.
QStringList GetDependencies(const ExportRow& row, ExportSource& source);

class ItemExport {
public:
    // Errors go to errors; boxes asks before a companion or a user control
    // replaces an existing file.
    ItemExport(services::ErrorSink* errors, services::MessagePresenter* boxes);

    // ExportGetCode: writes the item to fileName (the chosen file, which the
    // Save As dialog has already asked about) and, for a form-like item with
    // Dependencies and Special1, the chosen user controls beside it as
    // ".ctl" files. The text written; "" when nothing was written or the
    // item is form-like.
    QString ExportGetCode(const ExportRow& row, const QString& fileName, ExportSource* source = nullptr,
        DependencyChooser* chooser = nullptr);

    // A form-like item as its file and its companion beside it. With
    // changeProject the header names the destination project. askFirst: the
    // item file itself needs the overwrite question too.
    bool SaveComponentWithDesigner(const ExportRow& row, const QString& fileName, bool changeProject,
        bool askFirst, RewriteCase rewrite);

    // The main progress bar, run over the item and its user controls when
    // an export takes them along; none runs nothing.
    void SetProgress(services::mGlobals::Progress* progress) { m_progress = progress; }

    // The destination typed in the last dependency dialog.
    const QString& DestinationProjectName() const { return m_destination; }
    void SetDestinationProjectName(const QString& name) { m_destination = name; }

    // The file holds exactly the text's code page 1252 bytes; false (and
    // reported) when it could not be written.
    bool WriteText(const QString& fileName, const QString& text);
    bool WriteBytes(const QString& fileName, const QByteArray& bytes);

    // Asks once before these files are replaced; true when there are none
    // or the answer is yes to all. Without boxes nothing is replaced.
    bool MayReplaceAll(const QStringList& existing);

private:
    bool MayReplace(const QString& path);
    void Report(const QString& description, long number, long line);

    services::ErrorSink* m_errors;
    services::MessagePresenter* m_boxes;
    services::mGlobals::Progress* m_progress = nullptr;
    QString m_destination;
};

} // namespace vx::exchange
