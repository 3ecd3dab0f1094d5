// The Members rows of code as real projects write it: the databases that the
// build ships, and a library of the benchmark's own generator, name every
// routine, constant and variable by its own name, never by a keyword or with
// the rest of its line.

#include "../store/StoreFixture.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "services/NodeKeys.h"
#include "store/CGetCode.h"
#include "store/OpenDatabases.h"
#include "store/PendingEdits.h"
#include "store/StoreContext.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>

namespace vx::test {
namespace {

struct MemberRow {
    QString item, name, type, code;
    bool operator==(const MemberRow&) const = default;
};

void PrintTo(const MemberRow& row, std::ostream* os)
{
    *os << row.item.toStdString() << ": " << row.name.toStdString() << " (" << row.type.toStdString() << ")";
}

class RealMembersTest : public StoreTest {
protected:
    std::vector<MemberRow> Rows(int index, const QString& where = QString())
    {
        std::vector<MemberRow> rows;
        auto found = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
            QStringLiteral("SELECT c.Name AS Item, m.Name, m.Type, m.Code FROM Members m "
                           "JOIN CodeChunks c ON c.CodeId = m.CodeId ")
            + where + QStringLiteral(" ORDER BY m.MemberId"));
        for (; !found->IsEOF(); found->MoveNext()) {
            const auto text
                = [&](const char* field) { return found->Value(QString::fromLatin1(field)).SafeString(); };
            rows.push_back({ text("Item"), text("Name"), text("Type"), text("Code") });
        }
        return rows;
    }

    // Rows named by a keyword, or with more of their line than the name.
    std::vector<MemberRow> WronglyNamed(int index)
    {
        static const QSet<QString> keywords { QStringLiteral("Declare"), QStringLiteral("Const"),
            QStringLiteral("WithEvents"), QStringLiteral("Function"), QStringLiteral("Sub"),
            QStringLiteral("Static"), QStringLiteral("PtrSafe"), QStringLiteral("Property"),
            QStringLiteral("Event") };
        std::vector<MemberRow> wrong;
        for (const MemberRow& row : Rows(index)) {
            if (row.name.isEmpty() || keywords.contains(row.name) || row.name.endsWith(u')')
                || row.name.contains(u'\''))
                wrong.push_back(row);
        }
        return wrong;
    }

    int OpenCopy(const QString& path)
    {
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString() << " was not built";
        const QString copy = folder + QFileInfo(path).fileName();
        EXPECT_TRUE(QFile::copy(path, copy));
        return Open(copy);
    }
};

TEST_F(RealMembersTest, ShippedDatabasesNameEveryMemberByItsOwnName)
{
    for (const char* name : { "Vorlex Library.vxb", "Samples.vxb", "User Database.vxb" }) {
        const int index = OpenCopy(BuildBinFolder() + QStringLiteral("Data/") + QString::fromLatin1(name));
        EXPECT_EQ(WronglyNamed(index), std::vector<MemberRow>()) << name;
    }
}

TEST_F(RealMembersTest, BenchmarkLibraryNamesEveryMemberByItsOwnName)
{
    const QString path = NewFolder(QStringLiteral("generated")) + QStringLiteral("bench.vxb");
    QProcess generator;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    generator.setProcessEnvironment(environment);
    generator.start(BuildBinFolder() + QStringLiteral("vorlex_bench_library"),
        { QStringLiteral("--items"), QStringLiteral("300"), QStringLiteral("--folders"), QStringLiteral("6"),
            path });
    ASSERT_TRUE(generator.waitForFinished(300000));
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
    const int index = OpenCopy(path);

    EXPECT_EQ(WronglyNamed(index), std::vector<MemberRow>());
    // The library holds the shapes that once gave such rows, so the check above has something to catch.
    int declarePairs = 0, listed = 0, oneLineBodies = 0;
    for (const MemberRow& row : Rows(index)) {
        declarePairs += row.name == QStringLiteral("GetTickCount") && row.type == QStringLiteral("Declare");
        listed += row.type == QStringLiteral("Const") && row.name.endsWith(QStringLiteral("_C"));
        oneLineBodies += row.code.contains(QStringLiteral(": End Sub"));
    }
    EXPECT_GT(declarePairs, 0);
    EXPECT_GT(listed, 0);
    EXPECT_GT(oneLineBodies, 0);
}

TEST_F(RealMembersTest, NamesOfOneListShareTheCodeOfTheirLine)
{
    const int index = Open(NewDatabase(QStringLiteral("lists.vxb")));
    const qint32 id = AddItem(index, QStringLiteral("M"), 0, store::CodeType::Module, QString());
    const QString text
        = QStringLiteral("Option Explicit\r\nPublic Const A = 1, B = 2\r\nPublic Sub S()\r\nEnd "
                         "Sub\nPublic Sub T()\r\nEnd Sub");
    store->CodeGetter->SendRoutinesToTable(text, id, index, true, nullptr);
    const std::vector<MemberRow> expected {
        { QStringLiteral("M"), QStringLiteral("Explicit"), QStringLiteral("Option"), QString() },
        { QStringLiteral("M"), QStringLiteral("A"), QStringLiteral("Const"),
            QStringLiteral("\r\nPublic Const A = 1, B = 2") },
        { QStringLiteral("M"), QStringLiteral("B"), QStringLiteral("Const"),
            QStringLiteral("\r\nPublic Const A = 1, B = 2") },
        // A line after a lone LF: its Code starts at that LF, no character of the line above.
        { QStringLiteral("M"), QStringLiteral("S"), QStringLiteral("Sub"),
            QStringLiteral("\r\nPublic Sub S()\r\nEnd Sub") },
        { QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("Sub"),
            QStringLiteral("Public Sub T()\r\nEnd Sub") },
    };
    EXPECT_EQ(Rows(index), expected);

    // In the tree each name has a node of its own, located on the list's line.
    const QString item = AddItemNode(
        index, services::mGlobals::DatabaseKey(index), id, QStringLiteral("M"), store::CodeType::Module);
    store::mDatabaseSupport::RescanNode(*store, item);
    QStringList texts;
    QStringList keys;
    for (const QString& child : tree->Children(item)) {
        texts << tree->Text(child);
        keys << child.left(6);
    }
    EXPECT_EQ(texts,
        (QStringList { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("S"), QStringLiteral("T") }));
    EXPECT_EQ(keys,
        (QStringList { QStringLiteral("000018"), QStringLiteral("000019"), QStringLiteral("000045"),
            QStringLiteral("000069") }))
        << "A and B on the line that starts at 18";
}

} // namespace
} // namespace vx::test
