// The explorer's code-text service (one instance, CodeGetter, in the store's
// context): the rich-text header of coloured code, colour bodies from the
// colouring server, loading an item's code into the viewer's code pane (and
// filling its Cache on first view), the designer part of a component's
// source, and an item's rows in the Members table from the routine parser.
// Both servers are reached by ProgID only, each created once on first use.
#pragma once

#include "platform/com/ConnectionPoint.h"
#include "platform/com/Unknown.h"

#include <QString>
#include <optional>

namespace vx::dao {
class Database;
}
namespace vx::colouring {
class IVBSourceCol;
}
namespace vx::parser {
class IVBRoutineParser;
}

namespace vx::store {

class StoreContext;

class CGetCode {
public:
    explicit CGetCode(StoreContext& context);
    ~CGetCode(); // shuts the colouriser down
    CGetCode(const CGetCode&) = delete;
    CGetCode& operator=(const CGetCode&) = delete;

    // The header: colour table Col3, Col2, Col1, Col4, Col5, font 0 and its
    // size, without the closing brace. sColRTF, a body and "}" make a document.
    QString sColRTF;
    void BuildRTFHeader();

    // The colour body of a text; "" when the colouriser failed (reported).
    QString MakeRTFFromTxt(const QString& sTxt, bool NoProgress);
    // The same, with nothing for a failure, so that a caller never stores a
    // failure's "" as the body of real code.
    std::optional<QString> TryMakeRTFFromTxt(const QString& sTxt, bool NoProgress);

    // Shows the current row of the CodeChunks cursor of database iIndex in
    // the code pane: coloured from Cache (made and stored first when "0"),
    // or the Code as plain text.
    void LoadCodeInRTF(int iIndex, qint32 iID, bool bHasDesigner, bool bColorSyntax, bool CodeInDesigner);

    // The item whose code the pane was last given, and that code as the file
    // held it then: a save compares the file with it, so that it notices when
    // another user saved the item meanwhile.
    struct ShownCode {
        int database = 0;
        qint32 codeId = 0;
        QString code;
    };
    const ShownCode& LastShownCode() const { return m_shownCode; }
    void SetShownCode(int database, qint32 codeId, const QString& code)
    {
        m_shownCode = { database, codeId, code };
    }

    static QString GetDesignerString(const QString& sSource);
    static QString GetCodeString(const QString& sSource);

    // Replaces the item's Members rows by the routines the parser finds in
    // sText, in dbObject or else the open database iIndex. Every failure is
    // reported; the old rows go only in the transaction that writes the new.
    void SendRoutinesToTable(
        const QString& sText, qint32 CodeID, int iIndex, bool bDefaultPublic, dao::Database* dbObject);
    // The same for a save that must not go on without its routines: a failed
    // write of the table throws (and leaves the old rows). A missing or
    // failing parser is reported and gives false: the item keeps its rows.
    bool WriteRoutinesToTable(
        const QString& sText, qint32 CodeID, dao::Database& database, bool bDefaultPublic);

    // Overlay 2 (Public) and 3 (Friend) on a routine node of the tree.
    void SetPublicOverlay(const QString& nodeKey);
    void SetFriendOverlay(const QString& nodeKey);

    // The colouriser's progress: raises the main bar, never lowers it.
    void oVBSourceCol_OnProgress(int percent);

private:
    bool EnsureColouriser();
    bool EnsureParser();

    StoreContext& m_context;
    ShownCode m_shownCode;
    com::ComPtr<colouring::IVBSourceCol> m_colouriser;
    com::Connection m_colouriserEvents;
    bool m_colouriserTried = false;
    com::ComPtr<parser::IVBRoutineParser> m_parser;
    bool m_noProgress = false;
};

} // namespace vx::store
