// The Members rows of code as real projects write it: the databases that the
// build ships, and a library of the benchmark's own generator, name every
// routine, constant and variable by its own name, never by a keyword or with
// the rest of its line.

#include "../store/StoreFixture.h"

#include "explorer/TreeRows.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "services/NodeKeys.h"
#include "store/CGetCode.h"
#include "store/OpenDatabases.h"
#include "store/PendingEdits.h"
#include "store/StoreContext.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSet>

#include <algorithm>

namespace vx::test {
namespace {

struct MemberRow {
    QString item, name, type, code;
    bool operator==(const MemberRow&) const = default;
};

void PrintTo(const MemberRow& row, std::ostream* os)
{
    *os << row.item.toStdString() << ": " << row.name.toStdString() << " (" << row.type.toStdString() << ")";
    if (!row.code.isEmpty())
        *os << " " << testing::PrintToString(row.code.toStdString());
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
    // Only a list gives a name ending in _B; an item that declares GetTickCount
    // does so in both halves of an #If VBA7 pair.
    int listed = 0, oneLineBodies = 0;
    for (const MemberRow& row : Rows(index)) {
        listed += row.type == QStringLiteral("Const") && row.name.endsWith(QStringLiteral("_B"));
        oneLineBodies += row.code.contains(QStringLiteral(": End Sub"));
    }
    QList<int> declaresOfItems; // the GetTickCount rows of each item that has any
    auto declares = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
        QStringLiteral("SELECT COUNT(*) AS N FROM Members WHERE Name = 'GetTickCount' AND Type = 'Declare' "
                       "GROUP BY CodeId"));
    for (; !declares->IsEOF(); declares->MoveNext())
        declaresOfItems.append(static_cast<int>(declares->Value(QStringLiteral("N")).ToLong()));
    EXPECT_FALSE(declaresOfItems.isEmpty());
    EXPECT_TRUE(std::all_of(declaresOfItems.cbegin(), declaresOfItems.cend(), [](int n) {
        return n % 2 == 0;
    })) << "an #If VBA7 pair lists only one half";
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

// A module whose line ends are given line by line.
struct LineEndCase {
    const char* name;
    QStringList ends; // repeated over the lines
};

TEST_F(RealMembersTest, CodeOfARoutineHoldsItsCommentBlockWhateverTheLineEnds)
{
    const QStringList lines { QStringLiteral("Option Explicit"), QStringLiteral("Public Sub A()"),
        QStringLiteral("End Sub"), QString(), QStringLiteral("' note"), QStringLiteral("Public Sub B()"),
        QStringLiteral("End Sub"), QStringLiteral("' c"), QStringLiteral("Public Property Get P()"),
        QStringLiteral("End Property"), QStringLiteral("Public Property Let P(v)"),
        QStringLiteral("End Property"), QStringLiteral("' d"), QStringLiteral("Public Sub Z()"),
        QStringLiteral("End Sub") };
    const LineEndCase cases[] {
        { "CR LF", { QStringLiteral("\r\n") } },
        { "LF", { QStringLiteral("\n") } },
        { "mixed", { QStringLiteral("\n"), QStringLiteral("\r\n") } },
        { "mixed the other way", { QStringLiteral("\r\n"), QStringLiteral("\n") } },
    };
    int n = 0;
    for (const LineEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto end = [&](qsizetype line) { return c.ends.at(line % c.ends.size()); };
        // Lines first to last; with the line end before the first when asked.
        const auto span = [&](qsizetype first, qsizetype last, bool endBefore) {
            QString text = endBefore ? end(first - 1) : QString();
            for (qsizetype line = first; line <= last; ++line)
                text += lines.at(line) + (line < last ? end(line) : QString());
            return text;
        };
        const QString text = span(0, lines.size() - 1, false);
        const int index = Open(NewDatabase(QStringLiteral("ends%1.vxb").arg(++n)));
        const qint32 id = AddItem(index, QStringLiteral("M"), 0, store::CodeType::Module, QString());
        store->CodeGetter->SendRoutinesToTable(text, id, index, true, nullptr);
        const QString m = QStringLiteral("M");
        const std::vector<MemberRow> expected {
            { m, QStringLiteral("Explicit"), QStringLiteral("Option"), QString() },
            // Up to the line end before the comment block of B, its empty line included.
            { m, QStringLiteral("A"), QStringLiteral("Sub"), span(1, 3, true) },
            { m, QStringLiteral("B"), QStringLiteral("Sub"), span(4, 6, true) },
            { m, QStringLiteral("P"), QStringLiteral("Property"), span(7, 9, true) },
            { m, QStringLiteral("P"), QStringLiteral("Property"), span(10, 11, true) },
            { m, QStringLiteral("Z"), QStringLiteral("Sub"), span(12, 14, false) },
        };
        EXPECT_EQ(Rows(index), expected);

        // The exportable view shows each routine from its first line on, and the
        // parts of a property joined as they stand in the module.
        const QString item = AddItemNode(
            index, services::mGlobals::DatabaseKey(index), id, QStringLiteral("M"), store::CodeType::Module);
        store::mDatabaseSupport::RescanNode(*store, item);
        QMap<QString, QString> shown;
        for (const QString& child : tree->Children(item)) {
            const QString name = tree->Text(child);
            shown.insert(
                name, explorer::TreeRows::MemberCode(*store, child, name, name == QStringLiteral("P")));
        }
        EXPECT_EQ(shown,
            (QMap<QString, QString> { { QStringLiteral("A"), span(1, 3, false) },
                { QStringLiteral("B"), span(4, 6, false) }, { QStringLiteral("P"), span(7, 11, false) },
                { QStringLiteral("Z"), span(12, 14, false) } }));
    }
}

TEST_F(RealMembersTest, ANameOfAListKeepsItsKeyInBothViewStyles)
{
    const int index = Open(NewDatabase(QStringLiteral("keys.vxb")));
    const qint32 id = AddItem(index, QStringLiteral("M"), 0, store::CodeType::Module, QString());
    // Line 2 starts at 18, line 3 at 59. The module-level Dim is Private
    // though the module's members default to Public.
    const QString text = QStringLiteral("Option Explicit\r\nPrivate Const A = 1: Public Const B = 2\r\n"
                                        "Public Const D = 1, C = 2\r\nDim m_Hidden As Long\r\n");
    store->CodeGetter->SendRoutinesToTable(text, id, index, true, nullptr);
    // The scope that the Exportable style and the export go by (2 Private, 3 Public).
    auto hidden = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
        QStringLiteral("SELECT Type, Scope FROM Members WHERE Name = 'm_Hidden'"));
    ASSERT_FALSE(hidden->IsEOF());
    EXPECT_EQ(hidden->Value(QStringLiteral("Type")).SafeString(), QStringLiteral("Dim"));
    EXPECT_EQ(hidden->Value(QStringLiteral("Scope")).ToLong(), 2);
    const QString item = AddItemNode(
        index, services::mGlobals::DatabaseKey(index), id, QStringLiteral("M"), store::CodeType::Module);
    const auto keysIn = [&](const char* onlyPublic) {
        app->AppSettings.SaveSetting(
            QStringLiteral("Settings"), QStringLiteral("OnlyPublicVisible"), QString::fromLatin1(onlyPublic));
        store::mDatabaseSupport::RescanNode(*store, item);
        QMap<QString, QString> keys;
        for (const QString& child : tree->Children(item))
            keys.insert(tree->Text(child), child.left(6));
        return keys;
    };
    QMap<QString, QString> full = keysIn("False");
    const QMap<QString, QString> exportable = keysIn("True");
    EXPECT_EQ(full,
        (QMap<QString, QString> { { QStringLiteral("A"), QStringLiteral("000018") },
            { QStringLiteral("B"), QStringLiteral("000019") },
            { QStringLiteral("D"), QStringLiteral("000059") },
            { QStringLiteral("C"), QStringLiteral("000060") } }))
        << "each name keyed by its place on its line, in the order it stands there; no variable";
    full.remove(QStringLiteral("A")); // Private: not in the Exportable style
    EXPECT_EQ(exportable, full);
}

} // namespace
} // namespace vx::test
