// The editing road's row work on real files: the routine table when the
// parser cannot be loaded, component texts with any line ends, and the
// delete of a folder whose branch loops back on itself.
#include "StoreFixture.h"
#include "UnregisteredServer.h"

#include "addin/BrowserDatabases.h"
#include "addin/BrowserStore.h"
#include "exchange/ComponentFile.h"
#include "explorer/DeleteOperation.h"
#include "platform/dao/Database.h"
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

class EditsStoreTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        index = Open(NewDatabase(QStringLiteral("Edits.vxb")));
    }
    QStringList MemberNames(qint32 codeId)
    {
        auto rows = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
            QStringLiteral("SELECT Name FROM Members WHERE CodeId = ? ORDER BY Line"), { Variant(codeId) });
        QStringList names;
        for (; !rows->IsEOF(); rows->MoveNext())
            names.append(rows->Value(QStringLiteral("Name")).SafeString());
        return names;
    }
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
    Execute(index,
        QStringLiteral("INSERT INTO Members (CodeId, Name, Type, Scope, Line) VALUES (?, 'A', 'Sub', 3, 1)"),
        { Variant(id) });

    // Not only the first attempt: each later one is reported as well, and
    // none of them empties the table.
    for (int attempt = 0; attempt < 3; ++attempt) {
        boxes->Expect({ { QStringLiteral("Application error") } });
        store->CodeGetter->SendRoutinesToTable(
            QStringLiteral("Public Sub B()\r\nEnd Sub\r\n"), id, index, true, nullptr);
        EXPECT_EQ(boxes->Pending(), 0) << "attempt " << attempt;
        EXPECT_EQ(MemberNames(id), QStringList { QStringLiteral("A") }) << "attempt " << attempt;
    }
    boxes->Expect({ { QStringLiteral("Application error") } });
    EXPECT_FALSE(store->CodeGetter->WriteRoutinesToTable(
        QStringLiteral("Public Sub B()"), id, *store->OpenDatabases.OpenDbDatabase(index), true));
    EXPECT_EQ(boxes->Shown().size(), 4);

    // Registered again, the same service finds it and replaces the rows.
    unregistered.Restore();
    store->CodeGetter->SendRoutinesToTable(
        QStringLiteral("Public Sub B()\r\nEnd Sub\r\nPublic Sub C()\r\nEnd Sub\r\n"), id, index, true,
        nullptr);
    EXPECT_EQ(MemberNames(id), (QStringList { QStringLiteral("B"), QStringLiteral("C") }));
}

TEST_F(EditsStoreTest, TheRoutineRowsAreReplacedInOneTransaction)
{
    const qint32 id = AddItem(index, QStringLiteral("M"), 0, CodeType::Module, QString());
    store->CodeGetter->SendRoutinesToTable(
        QStringLiteral("Public Sub A()\r\nEnd Sub"), id, index, true, nullptr);
    ASSERT_EQ(MemberNames(id), QStringList { QStringLiteral("A") });
    // A caller's transaction that is rolled back takes the new rows and the
    // deletion of the old ones back together.
    {
        dao::Transaction transaction(store->JetWorkspace);
        store->CodeGetter->SendRoutinesToTable(
            QStringLiteral("Public Sub B()\r\nEnd Sub"), id, index, true, nullptr);
        EXPECT_EQ(MemberNames(id), QStringList { QStringLiteral("B") });
        transaction.Rollback();
    }
    EXPECT_EQ(MemberNames(id), QStringList { QStringLiteral("A") });
}

} // namespace
} // namespace vx::test
