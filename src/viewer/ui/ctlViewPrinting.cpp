// The viewer's printing: each pane the print dialog chose is first filled for
// the selected node by the reload rule (so a pane never visited prints the
// right item, and an edit not yet saved prints as it stands), then printed.
#include "viewer/ui/ctlView.h"

#include "platform/controls/TreeModel.h"
#include "platform/dao/Recordset.h"
#include "platform/richtext/ui/CodePane.h"
#include "platform/richtext/ui/RichTextBox.h"
#include "store/mDatabaseSupport.h"
#include "viewer/ui/CWebPane.h"
#include "viewer/ui/FPrint.h"
#include "viewer/ui/PanePrinting.h"

#include <QPlainTextDocumentLayout>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace vx::viewer::ui {
namespace {

// The selection of a pane as a document of its own; all of it without one.
std::unique_ptr<QTextDocument> PrintedPart(
    const QTextDocument& document, const QTextCursor& cursor, const QFont& font)
{
    auto part = std::make_unique<QTextDocument>();
    // A fragment carries the formats of its text but not the default font of its document. Without
    // this line, text that has no font of its own would print in the application's default.
    part->setDefaultFont(font);
    QTextCursor into(part.get());
    if (cursor.hasSelection())
        into.insertFragment(cursor.selection());
    else
        into.insertFragment(QTextDocumentFragment(&document));
    return part;
}

} // namespace

// Index is a set of bits, so several parts can be filled in one call. Fill decides for each slot
// and key whether the pane has to be loaded; when it says no, the pane's present text is left
// alone and gets printed.
void ctlView::FillForPrinting(int Index)
{
    const QString sel = m_host.SelectedNodeKey();
    if (sel.isEmpty())
        return;
    const QString item = services::mGlobals::ItemKeyOf(sel);
    const bool isItem = services::mGlobals::IsCodeNode(item);
    const int index = services::mGlobals::GetIndex(item);
    const qint32 id = services::mGlobals::GetRecordId(item);
    // The type is read from the tree node's tag; an item that is not in the tree counts as type 0.
    const int type = isItem && m_store.CodeTree.Exists(item)
        ? services::mGlobals::GetCodeType(m_store.CodeTree.Tag(item))
        : 0;
    dao::Recordset* rows = isItem ? m_store.OpenDatabases.OpenDbCodeChunks(index) : nullptr;
    // Code, notes and example share one recordset, so each part looks up its row again before
    // reading. Callers ask Fill first, so no search is made for a pane that is already right. The
    // field function may be used only after a successful seek.
    const auto seek = [&] {
        if (!rows)
            return false;
        rows->SetIndex(QStringLiteral("PrimaryKey"));
        return rows->Seek(QStringLiteral("="), { Variant(id) });
    };
    const auto field = [&](const char* name) { return rows->Value(QLatin1String(name)).SafeString(); };

    if ((Index & PrintParts::Code) && isItem) {
        // A routine of the "Exportable" view prints its own code, which the
        // tree handed over when it was selected; otherwise the item's code.
        if (services::mGlobals::IsRoutineNode(sel) && OnlyPublicVisible()) {
            // The slot is filled under the routine's key, not the item's, so the pane is not taken
            // to hold the whole item's code.
            if (Fill(PaneSlot::Code, sel))
                ShowMemberCode(sLastMemberCode);
        } else if (Fill(PaneSlot::Code, item) && seek()) {
            m_store.CodeGetter->LoadCodeInRTF(
                index, id, IsDesignerType(type), !store::IsWebItem(type), false);
        }
    }
    if (Index & PrintParts::Documentation) {
        if (Fill(PaneSlot::Documentation, sel))
            NavigateDocumentation(DocumentationTopic(sel));
    }
    if (Index & PrintParts::Notes) {
        if (services::mGlobals::IsDatabaseNode(sel)) {
            // One text box serves both the user notes and the contents slot, so the slot it stands
            // for is set before Fill is asked about it.
            m_loaded.UseNotesFor(PaneSlot::UserNotes);
            if (Fill(PaneSlot::UserNotes, sel))
                SetChangedNotesText(store::mDatabaseSupport::GetDbNotes(m_store, index));
        } else if (services::mGlobals::IsFolderNode(sel)) {
            m_loaded.UseNotesFor(PaneSlot::UserNotes);
            if (Fill(PaneSlot::UserNotes, sel)) {
                if (dao::Recordset* folders = m_store.OpenDatabases.OpenDbCategories(index)) {
                    folders->SetIndex(QStringLiteral("Categ"));
                    if (folders->Seek(QStringLiteral("="), { Variant(services::mGlobals::GetRecordId(sel)) }))
                        SetChangedNotesText(folders->Value(QStringLiteral("Notes")).SafeString());
                }
            }
        } else if (isItem) {
            // Documents show their notes under the contents slot, other types under user notes.
            // The text comes from the same field in both cases.
            const PaneSlot slot
                = type == store::CodeType::Document ? PaneSlot::Contents : PaneSlot::UserNotes;
            m_loaded.UseNotesFor(slot);
            if (Fill(slot, item) && seek())
                SetChangedNotesText(field("Notes"));
        }
    }
    if ((Index & PrintParts::Example) && isItem) {
        if (Fill(PaneSlot::Example, item) && seek())
            SetChangedExampleText(field("Example"));
    }
}

// Filling comes before printing because the parts are copied from the panes as they stand. The
// code, notes and example panes print their selection if there is one, otherwise their whole text.
void ctlView::PrintItem(int Index, QPrinter* printer, int Copies)
{
    m_store.Guarded(QStringLiteral("ctlView.PrintItem"), [&] {
        if (!printer || Index == 0)
            return;
        // Zero or a negative number of copies prints one: -2 becomes 1, while 3 stays 3.
        const int copies = Copies <= 0 ? 1 : Copies;
        auto busy = m_store.Busy();
        FillForPrinting(Index);
        PanePrinter job(*printer);
        if (Index & PrintParts::Code)
            job.Print(*PrintedPart(*rtbCode->document(), rtbCode->textCursor(), rtbCode->font()), copies);
        // The documentation is printed whole; a selection in the browser is not considered.
        if (Index & PrintParts::Documentation)
            job.Print(*Browser().document(), copies);
        if (Index & PrintParts::Notes)
            job.Print(*PrintedPart(*rtbNotes->document(), rtbNotes->textCursor(), rtbNotes->font()), copies);
        if (Index & PrintParts::Example)
            job.Print(
                *PrintedPart(*rtbExample->document(), rtbExample->textCursor(), rtbExample->font()), copies);
        // The job is ended once, after the last part, so all chosen panes go through the same
        // PanePrinter.
        job.EndDoc();
    });
}

} // namespace vx::viewer::ui
