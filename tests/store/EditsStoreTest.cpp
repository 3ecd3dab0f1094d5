// The editing road's row work on real files: the routine table when the
// parser cannot be loaded or the disk fails, component texts with any line
// ends, an item in no folder in the add-ins' browser, and the delete of a
// folder whose branch loops back on itself.
#include "StoreFixture.h"
#include "UnregisteredServer.h"

#include "addin/BrowserDatabases.h"
#include "addin/BrowserGet.h"
#include "addin/BrowserStore.h"
#include "exchange/ComponentFile.h"
#include "explorer/DeleteOperation.h"
#include "host/Component.h"
#include "host/Host.h"
#include "host/Project.h"
#include "platform/dao/Database.h"
#include "platform/dao/FaultInjection.h"
#include "platform/dao/Recordset.h"
#include "services/NodeKeys.h"
#include "store/CGetCode.h"
#include "store/CodeType.h"
#include "store/StoreContext.h"

#include <QDir>
#include <QFile>
#include <utility>

namespace vx::test {
namespace {

using namespace store;
namespace keys = services::mGlobals;

// The tests start with Edits.vxb open in the fixture's store under index. Those that use the
// add-ins' browser work on a store of its own with separate numbering.
class EditsStoreTest : public StoreTest {
protected:
    // The base set-up has to run first, since opening the database needs the store it prepares.
    void SetUp() override
    {
        StoreTest::SetUp();
        index = Open(NewDatabase(QStringLiteral("Edits.vxb")));
    }
    // Ordered by line, so the names come in the order of the routines in the text and can be
    // compared as a list.
    QStringList MemberNames(qint32 codeId)
    {
        auto rows = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
            QStringLiteral("SELECT Name FROM Members WHERE CodeId = ? ORDER BY Line"), { Variant(codeId) });
        QStringList names;
        for (; !rows->IsEOF(); rows->MoveNext())
            names.append(rows->Value(QStringLiteral("Name")).SafeString());
        return names;
    }
    // The query must name its result column n and return a row, as nothing here checks for an
    // empty result. A count(*) without grouping meets this, giving one row even for an empty
    // table.
    qint64 Count(const QString& sql)
    {
        auto rows = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(sql);
        return rows->Value(QStringLiteral("n")).ToLong();
    }

    int index = 0;
};

TEST_F(EditsStoreTest, WithoutTheParserEverySaveIsReportedAndTheRoutineRowsStay)
{
    // Unregistered before this run of the program first needs it.
    UnregisteredServer unregistered("libQmRoutineParser.so");
    const qint32 id = AddItem(
        index, QStringLiteral("M"), 0, CodeType::Module, QStringLiteral("Public Sub A()\r\nEnd Sub\r\n"));
    // The old row is put in by hand, because the parser that would normally produce it is not
    // available at this point.
    Execute(index,
        QStringLiteral("INSERT INTO Members (CodeId, Name, Type, Scope, Line) VALUES (?, 'A', 'Sub', 3, 1)"),
        { Variant(id) });

    // Not only the first attempt: each later one is reported as well, and
    // none of them empties the table.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Queued anew in each pass, so a service that reported just its first failure would leave
        // a box pending on the second.
        boxes->Expect({ { QStringLiteral("The routine parser could not be created") } });
        store->CodeGetter->SendRoutinesToTable(
            QStringLiteral("Public Sub B()\r\nEnd Sub\r\n"), id, index, true, nullptr);
        EXPECT_EQ(boxes->Pending(), 0) << "attempt " << attempt;
        // The row has to outlast the failure: clearing the table before the parser is known to
        // work would lose the list with nothing to replace it.
        EXPECT_EQ(MemberNames(id), QStringList { QStringLiteral("A") }) << "attempt " << attempt;
    }
    // Called directly, the lower step reports a general application error and returns false.
    boxes->Expect({ { QStringLiteral("Application error") } });
    EXPECT_FALSE(store->CodeGetter->WriteRoutinesToTable(
        QStringLiteral("Public Sub B()"), id, *store->OpenDatabases.OpenDbDatabase(index), true));
    // Three failed sends and one failed direct write make four boxes, so no attempt showed more
    // than one.
    EXPECT_EQ(boxes->Shown().size(), 4);

    // Registered again, the same service finds it and replaces the rows.
    unregistered.Restore();
    // The same CodeGetter is used as before, which shows that a failed creation is not remembered:
    // the parser is looked for again on the next call.
    store->CodeGetter->SendRoutinesToTable(
        QStringLiteral("Public Sub B()\r\nEnd Sub\r\nPublic Sub C()\r\nEnd Sub\r\n"), id, index, true,
        nullptr);
    EXPECT_EQ(MemberNames(id), (QStringList { QStringLiteral("B"), QStringLiteral("C") }));
}

TEST_F(EditsStoreTest, AWriteThatFailsWhileTheRoutinesAreReplacedKeepsTheOldRows)
{
    const qint32 id = AddItem(index, QStringLiteral("M"), 0, CodeType::Module, QString());
    const QString oldText = QStringLiteral("Public Sub A()\r\nEnd Sub\r\nPublic Sub B()\r\nEnd Sub");
    // The first fill runs without faults and goes through the same call as the replacement, so the
    // old rows are what the parser itself lists.
    store->CodeGetter->SendRoutinesToTable(oldText, id, index, true, nullptr);
    const QStringList oldRows { QStringLiteral("A"), QStringLiteral("B") };
    ASSERT_EQ(MemberNames(id), oldRows);
    // The old and new lists share no name and differ in length, so a half-finished replacement
    // cannot pass for either of them.
    const QStringList newRows { QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E") };
    const QString newText = QStringLiteral(
        "Public Sub C()\r\nEnd Sub\r\nPublic Sub D()\r\nEnd Sub\r\nPublic Sub E()\r\nEnd Sub");
    // Each failure is reported; the boxes are switched off for the loop.
    app->AppSettings.SaveSetting(
        QStringLiteral("General"), QStringLiteral("ReportErrors"), Variant(QStringLiteral("False")));
    int failures = 0;
    // No caller's transaction around it, and each write of the disk fails in
    // turn: whichever fails, the item keeps its old rows whole.
    for (int nth = 1;; ++nth) {
        // Pass nth fails the nth write of the replacement. The first pass that ends with no fault
        // fired has gone beyond the last write, and so must show the complete new list.
        dao::faults::FailWrite(nth);
        store->CodeGetter->SendRoutinesToTable(newText, id, index, true, nullptr);
        const bool fired = dao::faults::Fired();
        // Switched off before the rows are read back, so the check runs with the disk working
        // normally.
        dao::faults::Disarm();
        const QStringList rows = MemberNames(id);
        if (!fired) {
            EXPECT_EQ(rows, newRows);
            break;
        }
        ++failures;
        // This covers a failure after the old rows were deleted as well as one between the
        // inserts: A and B must both be back, with none of C, D and E.
        ASSERT_EQ(rows, oldRows) << "write " << nth;
        ASSERT_LT(nth, 1000);
    }
    // More than one failure proves that the loop really interrupted the work at different points,
    // instead of ending on its first pass.
    EXPECT_GT(failures, 1);
}

// A class module as the designer writes it, with the shapes that real files
// have: a header of several Attribute lines, a declaration list, an array, a
// property pair and a continued header.
const char* const kClassLines[] = {
    "VERSION 1.0 CLASS",
    "BEGIN",
    "  MultiUse = -1  'True",
    "END",
    "Attribute VB_Name = \"Canvas\"",
    "Attribute VB_GlobalNameSpace = False",
    "Attribute VB_Creatable = True",
    "Attribute VB_Exposed = False",
    "Option Explicit",
    "Private Const A = 0, B = 1",
    "Private m_Items() As Variant",
    "",
    "' Draws the canvas on a device.",
    "Public Sub Render(ByVal Device As Object)",
    "    Device.Cls",
    "End Sub",
    "",
    "Public Property Get Count() As Long",
    "    Count = UBound(m_Items) + 1",
    "End Property",
    "",
    "Public Property Let Count(ByVal Value As Long)",
    "    ReDim m_Items(Value - 1)",
    "End Property",
    "",
    "Public Function Area(ByVal Width As Double, _",
    "                     ByVal Height As Double) As Double",
    "    Area = Width * Height",
    "End Function",
};

// Joins the class lines with lineEnd. mixedLast ends the last line with CR LF whatever lineEnd is,
// and finalEnd set to false leaves that line without an end. In that case mixedLast has no effect,
// because the loop stops before it is looked at.
QString Joined(const QString& lineEnd, bool mixedLast, bool finalEnd)
{
    QString text;
    const int count = static_cast<int>(std::size(kClassLines));
    for (int i = 0; i < count; ++i) {
        text += QString::fromLatin1(kClassLines[i]);
        const bool last = i + 1 == count;
        if (last && !finalEnd)
            break;
        text += last && mixedLast ? QStringLiteral("\r\n") : lineEnd;
    }
    return text;
}

// The label serves twice: in the failure messages and as the name of the item stored for the case.
struct LineEndCase {
    const char* what;
    QString text;
};

std::vector<LineEndCase> LineEndCases()
{
    // Starts from pure LF text and swaps the first line for itself with CR LF. "VERSION 1.0 CLASS"
    // has 17 characters, so the line feed is at position 17 and 18 characters are replaced.
    QString firstLineOnly = Joined(QStringLiteral("\n"), false, true);
    firstLineOnly.replace(
        0, firstLineOnly.indexOf(u'\n') + 1, QString::fromLatin1(kClassLines[0]) + QStringLiteral("\r\n"));
    return {
        { "LF", Joined(QStringLiteral("\n"), false, true) },
        { "CR LF", Joined(QStringLiteral("\r\n"), false, true) },
        { "LF with CR LF on the last line", Joined(QStringLiteral("\n"), true, true) },
        { "LF with CR LF on the first line only", firstLineOnly },
        { "LF without a final line end", Joined(QStringLiteral("\n"), false, false) },
        { "CR LF without a final line end", Joined(QStringLiteral("\r\n"), false, false) },
    };
}

TEST_F(EditsStoreTest, AComponentTextKeepsItsHeaderAndCodeWhateverItsLineEnds)
{
    // Index 8 is "Option Explicit", the first line that belongs to the code. A line added to or
    // removed from the header in kClassLines must change this number as well.
    const int header = 8; // the lines up to the last Attribute line
    QStringList codeLines;
    for (std::size_t i = header; i < std::size(kClassLines); ++i)
        codeLines.append(QString::fromLatin1(kClassLines[i]));
    QStringList headerLines;
    for (int i = 0; i < header; ++i)
        headerLines.append(QString::fromLatin1(kClassLines[i]));
    // The expected header has CR LF throughout, with one at its end, whatever line ends the file
    // had.
    const QString designer = headerLines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    // The routines of the code as the parser lists them from CR LF text.
    const QString reference = codeLines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    const qint32 referenceId
        = AddItem(index, QStringLiteral("Reference"), 0, CodeType::ClassModule, reference);
    store->CodeGetter->SendRoutinesToTable(reference, referenceId, index, false, nullptr);
    const QStringList routines = MemberNames(referenceId);
    // Guards the comparisons below: if the parser listed nothing for the reference, equally empty
    // lists would match in all the cases.
    for (const char* name : { "Render", "Count", "Area" })
        ASSERT_TRUE(routines.contains(QString::fromLatin1(name))) << routines.join(u',').toStdString();

    for (const LineEndCase& c : LineEndCases()) {
        const QString path = folder + QStringLiteral("Canvas.cls");
        WriteFile(path, c.text.toLatin1());
        const std::optional<exchange::ImportedItem> item = exchange::ReadComponentFile(
            path, CodeType::ClassModule, &app->ErrorReport, QStringLiteral("test"));
        ASSERT_TRUE(item) << c.what;
        const bool finalEnd = c.text.endsWith(u'\n');
        EXPECT_EQ(item->designerString, designer) << c.what;
        // Line ends inside the code become CR LF, but a missing last one is not added. For a file
        // that stops without a line end, the expected text is therefore the reference less its
        // final two characters.
        EXPECT_EQ(item->code, finalEnd ? reference : reference.chopped(2)) << c.what;

        // Stored and listed as the import does it, in a real file.
        const qint32 id = AddItem(index, QString::fromLatin1(c.what), 0, CodeType::ClassModule, item->code);
        store->CodeGetter->SendRoutinesToTable(item->code, id, index, false, nullptr);
        // The routine list must equal the one from the CR LF reference, so neither the original
        // line ends nor the missing last one may hide a routine from the parser.
        EXPECT_EQ(MemberNames(id), routines) << c.what;
    }
}

TEST_F(EditsStoreTest, TheAddinsStoreOfAComponentFileKeepsItsCodeWhateverItsLineEnds)
{
    controls::TreeModel browserTree;
    // The browser keeps its own set of open databases, so the file it opens is DB001 there,
    // although the fixture's store already uses index 1 for Edits.vxb.
    addin::BrowserDatabases browser(*app, browserTree, folder);
    const QString path = NewDatabase(QStringLiteral("Addin.vxb"));
    ASSERT_TRUE(browser.CodeDatabaseOpen(path, false, false));
    const QString target = browser.OnNewFolder(QStringLiteral("DB001"), QStringLiteral("Target"));
    const QString file = folder + QStringLiteral("Canvas.cls");
    // A mixed text: LF on the lines and CR LF at the very end. Judging the line ends by the last
    // line alone would get the others wrong.
    WriteFile(file, Joined(QStringLiteral("\n"), true, true).toLatin1());

    ASSERT_TRUE(addin::AddCodeItemToDb(browser, target, { file, CodeType::ClassModule, true }));
    auto rows = browser.Store().OpenDatabases.OpenDbDatabase(1)->OpenQuery(
        QStringLiteral("SELECT Code FROM CodeChunks"));
    ASSERT_FALSE(rows->IsEOF());
    // The stored code begins at "Option Explicit". The header lines above it must not end up in
    // the Code column.
    EXPECT_EQ(rows->Value(QStringLiteral("Code")).SafeString(),
        Joined(QStringLiteral("\r\n"), false, true)
            .mid(Joined(QStringLiteral("\r\n"), false, true).indexOf(QStringLiteral("Option Explicit"))));
    auto routines = browser.Store().OpenDatabases.OpenDbDatabase(1)->OpenQuery(
        QStringLiteral("SELECT count(*) AS n FROM Members WHERE Name IN ('Render', 'Count', 'Area')"));
    // Three names but four rows: the Get and Let halves of Count are listed separately.
    EXPECT_EQ(routines->Value(QStringLiteral("n")).ToLong(), 4);
}

TEST_F(EditsStoreTest, TheAddinsBrowserOffersAnItemInNoFolderToGetAsTheExplorerShowsIt)
{
    // A database of no folders at all, its one module directly under the database.
    const QString path = NewDatabase(QStringLiteral("Loose.vxb"));
    // The fixture's store opens the file in order to add the item, and still has it open when the
    // browser opens the same file.
    const qint32 id = AddItem(Open(path), QStringLiteral("Loose"), 0, CodeType::Module,
        QStringLiteral("Public Sub Walk()\r\nEnd Sub\r\n"));
    // A minimal project file, so that the host has an active project to receive the component.
    WriteFile(folder + QStringLiteral("Beta/Beta.vbp"), "Type=Exe\r\nName=\"Beta\"\r\n");
    com::ComPtr<host::Host> host = host::Host::Create({ vbe::HostKind::Ide, QString() });
    host->OpenFile(folder + QStringLiteral("Beta/Beta.vbp"));

    controls::TreeModel browserTree;
    addin::BrowserDatabases browser(*app, browserTree, folder);
    ASSERT_TRUE(browser.CodeDatabaseOpen(path, false, false));
    EXPECT_TRUE(browserTree.hasChildren(browserTree.IndexOf(QStringLiteral("DB001"))))
        << "an expand button before its branch is built";
    browser.BuildTreeDatabase(1);
    // The key uses 1, the browser's own index for this file. In the fixture's store the same
    // database has another index, because Edits.vxb was opened first.
    const QString item = keys::CodeNodeKey(1, id);
    ASSERT_TRUE(browserTree.Exists(item));
    EXPECT_EQ(browserTree.Parent(item), QStringLiteral("DB001"));

    // Sets the check state through the model, as ticking the box in a view would. The marker has
    // to pick up the change from there.
    browserTree.setData(browserTree.IndexOf(item), Qt::Checked, Qt::CheckStateRole);
    ASSERT_EQ(browser.Marker().CheckedCount(), 1);
    boxes->Expect({ QStringLiteral("Finished"), QStringLiteral("&OK") });
    addin::BrowserGet get(browser, *host.Get());
    get.InsertComponents();
    EXPECT_EQ(boxes->Pending(), 0);
    // The component is found in the project under the name of the item.
    ASSERT_NE(host->ActiveProject()->Find(QStringLiteral("Loose")), nullptr);
    EXPECT_TRUE(host->ActiveProject()
                    ->Find(QStringLiteral("Loose"))
                    ->CodeText()
                    .contains(QStringLiteral("Public Sub Walk()")));
    host->Shutdown();
}

TEST_F(EditsStoreTest, DeletingABranchThatLoopsBackVisitsEachFolderOnceAndSaysSo)
{
    // B lies inside A, and Keep stands beside them as the folder that must come through untouched.
    const qint32 a = AddFolder(index, QStringLiteral("A"));
    const qint32 b = AddFolder(index, QStringLiteral("B"), a, 1);
    const qint32 keep = AddFolder(index, QStringLiteral("Keep"));
    const qint32 inA = AddItem(index, QStringLiteral("In A"), a, CodeType::Module, QStringLiteral("' a"));
    const qint32 inB = AddItem(index, QStringLiteral("In B"), b, CodeType::Module, QStringLiteral("' b"));
    const qint32 kept = AddItem(index, QStringLiteral("Kept"), keep, CodeType::Module, QStringLiteral("' k"));
    // One routine row per item, so that the final counts show whether the delete also took the
    // rows that hang on the deleted items.
    for (qint32 item : { inA, inB, kept })
        Execute(index,
            QStringLiteral(
                "INSERT INTO Members (CodeId, Name, Type, Scope, Line) VALUES (?, 'X', 'Sub', 3, 1)"),
            { Variant(item) });
    // The tree node is made while the branch is still sound. The delete further down starts from
    // this key.
    const QString key = AddFolderNode(index, keys::DatabaseKey(index), a, QStringLiteral("A"));
    // The damage: A now names its own subfolder as its parent.
    Execute(index, QStringLiteral("UPDATE Categories SET Parent = ? WHERE Categ = ?"),
        { Variant(b), Variant(a) });

    QDir().mkpath(app->ProgramFolder() + QStringLiteral("Logs"));
    // This pass just measures the branch: the rows are still there for the real delete below,
    // whose progress bar reaches the same total.
    explorer::mOperations::BranchDelete count(*store, index);
    // A and B hold one item each and count alike, 7 apiece and 14 together. Going round the loop
    // again would raise the sum, or not end at all.
    EXPECT_EQ(count.DoDeleteRecursive(a, true, true), 2 * (5 + 2));
    // A is the folder named because the walk goes from A to B and there meets A again as a child.
    EXPECT_EQ(count.LoopsBack(), QList<qint32> { a });

    boxes->Expect({ { QStringLiteral("Damaged database"), QStringLiteral("&Close") } });
    // The loop does not stop the delete. It still ends as Deleted, and the message about the
    // damage is shown in addition.
    EXPECT_EQ(explorer::mOperations::DoDeleteEx(*store, key), explorer::mOperations::DeleteOutcome::Deleted);
    EXPECT_EQ(boxes->Pending(), 0);
    // Folders, items and routine rows numbered three each before. One of each is left, the set
    // belonging to Keep.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) AS n FROM Categories")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) AS n FROM CodeChunks")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) AS n FROM Members")), 1);
    // The counts alone would also fit if the wrong item had survived, so the remaining one is
    // checked by its name.
    EXPECT_EQ(
        Field(index, QStringLiteral("CodeChunks"), QStringLiteral("CodeId"), kept, QStringLiteral("Name"))
            .SafeString(),
        QStringLiteral("Kept"));
    EXPECT_TRUE(host.bar.maxes.contains(2 * (5 + 2))) << "the bar runs over both folders once";
    QFile log(app->ErrorReport.LogFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("loops back to folder number"));
}

} // namespace
} // namespace vx::test
