// A code database still in the Jet format opens by conversion, on request.
#include "StoreFixture.h"

#include "JetDamage.h"
#include "platform/dao/Database.h"
#include "platform/dao/FaultInjection.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/jet/JetFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <utility>

namespace vx::test {
namespace {

using namespace store;
using namespace store::mDatabaseSupport;

// Each test opens a fresh copy of a Jet file, so the fixture itself is never converted. The tests
// then look at three things: the boxes that were shown, the files left in the folder, and the rows
// read back through the store.
class JetConversionTest : public StoreTest {
protected:
    QString Copy(const QString& fixtures)
    {
        const QString path = folder + QStringLiteral("Team Code.vxb");
        WriteFile(path, ReadFile(fixtures + QStringLiteral("jet/jet-format.vxb")));
        return path;
    }
    QString One(int index, const QString& sql, const QList<Variant>& parameters = {})
    {
        auto rows = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(sql, parameters);
        return rows->IsEOF() ? QStringLiteral("<none>")
                             : rows->Value(rows->Fields().first().name).SafeString();
    }
};

// The pattern the fixture's binaries were filled with. Byte i holds i % 251, and as 251 divides no
// power of two, blocks of such a size differ in their first bytes: byte 0 is 0, byte 4096 is 80. A
// block that is lost, doubled or swapped on the way therefore shows.
QByteArray Modulo251(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

TEST_F(JetConversionTest, DecliningChangesNothing)
{
    VX_REQUIRE_FIXTURES(fixtures);
    const QString path = Copy(fixtures);
    const QByteArray original = ReadFile(path);
    boxes->Expect({ { QStringLiteral("Convert database"), QStringLiteral("&Cancel") } });
    EXPECT_FALSE(CodeDatabaseOpen(*store, path, false, false));
    EXPECT_EQ(ReadFile(path), original);
    // Neither a converted file nor a .jet copy may lie beside the original after a refusal.
    EXPECT_EQ(QDir(folder).entryList({ QStringLiteral("Team*") }, QDir::Files),
        QStringList { QStringLiteral("Team Code.vxb") });
    EXPECT_EQ(store->OpenDatabases.OpenDbCount(), 0);
}

TEST_F(JetConversionTest, AConversionThatFailsOnTheDiskLeavesTheOriginalAlone)
{
    VX_REQUIRE_FIXTURES(fixtures);
    const QString path = Copy(fixtures);
    const QByteArray original = ReadFile(path);
    // Every box is answered with its first button: "Con&vert", then "&Close".
    struct Titles : services::BoxScript {
        services::MessageAnswer Answer(const services::MessageRequest& request) override
        {
            shown << request.title;
            return {};
        }
        QStringList shown;
    } titles;
    services::BoxScript* script = std::exchange(app->Boxes, &titles);
    // Each pass makes a later write fail, until one asks for a write the conversion never reaches.
    // Were there 20 writes, the passes for 1, 8 and 15 would fail and the one for 22 would go
    // through. Steps of 7 spread the failures over the conversion without a pass for every write.
    for (long long nth = 1;; nth += 7) {
        titles.shown.clear();
        dao::faults::FailWrite(nth);
        const bool opened = CodeDatabaseOpen(*store, path, false, false);
        // Asked before Disarm, which ends the fault; and disarmed before the checks, so that their
        // own work with files cannot run into it.
        const bool fired = dao::faults::Fired();
        dao::faults::Disarm();
        // No write was made to fail, so this pass is a whole conversion, and the loop ends with
        // the database converted.
        if (!fired) {
            EXPECT_TRUE(opened);
            break;
        }
        EXPECT_FALSE(opened) << "write " << nth;
        // The whole list is compared: the question, then one message about the failure, and
        // nothing more.
        EXPECT_EQ(titles.shown,
            (QStringList { QStringLiteral("The database is in an older format."),
                QStringLiteral("Could not convert database") }))
            << "write " << nth;
        EXPECT_EQ(ReadFile(path), original) << "write " << nth;
        // The pattern has a star in front too, and hidden files count, so that a half-written file
        // under a longer or a dotted name is found.
        EXPECT_EQ(QDir(folder).entryList({ QStringLiteral("*Team*") }, QDir::Files | QDir::Hidden),
            QStringList { QStringLiteral("Team Code.vxb") })
            << "write " << nth;
        // Keeps the loop from running on for ever should the fault fire on every pass.
        ASSERT_LT(nth, 5000);
    }
    app->Boxes = script;
    // Only the last pass got this far: the original now lies beside the converted file.
    EXPECT_EQ(ReadFile(path + QStringLiteral(".jet")), original);
}

TEST_F(JetConversionTest, AConvertedDatabaseKeepsEveryRowUnderItsOldIds)
{
    VX_REQUIRE_FIXTURES(fixtures);
    const QString path = Copy(fixtures);
    const QByteArray original = ReadFile(path);
    boxes->Expect({ { QStringLiteral("Convert database"), QStringLiteral("Con&vert") } });
    ASSERT_TRUE(CodeDatabaseOpen(*store, path, false, false));
    EXPECT_EQ(ReadFile(path + QStringLiteral(".jet")), original) << "the original lies beside it";
    // This is the only database open, so the count is also its index.
    const int index = store->OpenDatabases.OpenDbCount();
    EXPECT_EQ(tree->Text(services::mGlobals::DatabaseKey(index)), QStringLiteral("Team Code"));

    // Rows are looked up by the ids they had in the Jet file, since other rows refer to them:
    // folder 8 names folder 3 as its parent, and an attachment names item 5. New ids would break
    // such links without any error.
    EXPECT_EQ(One(index, QStringLiteral("SELECT Name FROM Categories WHERE Categ = 3")),
        QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(
        One(index, QStringLiteral("SELECT Parent FROM Categories WHERE Categ = 8")), QStringLiteral("3"));
    EXPECT_TRUE(One(index, QStringLiteral("SELECT Notes FROM Categories WHERE Categ = 8"))
                    .startsWith(QStringLiteral("{\\rtf")));
    EXPECT_EQ(
        One(index, QStringLiteral("SELECT Name FROM CodeChunks WHERE CodeId = 5")), QStringLiteral("Twice"));
    EXPECT_EQ(One(index, QStringLiteral("SELECT Name FROM CodeChunks WHERE CodeId = 40")),
        QStringLiteral("frmMain"));
    EXPECT_FALSE(One(index, QStringLiteral("SELECT Code FROM CodeChunks WHERE CodeId = 12")).isEmpty());
    EXPECT_EQ(One(index, QStringLiteral("SELECT count(*) AS N FROM Members WHERE CodeId = 5")),
        QStringLiteral("2"));

    // The binaries come back through the store's own readers.
    dao::Recordset& attachments = *store->OpenDatabases.OpenDbAttachments(index);
    const qint32 attachment
        = One(index, QStringLiteral("SELECT AttachmentID FROM Attachments WHERE CodeID = 5")).toInt();
    ASSERT_TRUE(GetFileFromRecordset(
        *store, attachments, attachment, QStringLiteral("File"), folder + QStringLiteral("a.bin")));
    EXPECT_EQ(ReadFile(folder + QStringLiteral("a.bin")), Modulo251(40000));
    dao::Recordset& code = *store->OpenDatabases.OpenDbCodeChunks(index);
    code.SetIndex(QStringLiteral("PrimaryKey"));
    // The blob is read from the record the recordset stands on, so the item must be found first.
    ASSERT_TRUE(code.Seek(QStringLiteral("="), { Variant(40) }));
    CDbBlobField blob(&app->ErrorReport);
    ASSERT_TRUE(
        blob.GetFileFromRecordset(code, QStringLiteral("Designer"), folder + QStringLiteral("c.frx")));
    // The two binaries have different sizes on purpose of coverage: 32768 is a whole number of
    // 4096-byte blocks, 40000 is not, so the last block is tried both full and partly filled.
    EXPECT_EQ(ReadFile(folder + QStringLiteral("c.frx")), Modulo251(32768));

    // New rows go on after the old ids; it opens again without a question.
    const qint32 next = AddItem(index, QStringLiteral("New"), 3, CodeType::Module, QString());
    // Item 40 came over with its id, so a lower number here would mean that the counting had begun
    // afresh among the old ids.
    EXPECT_GT(next, 40);
    CodeDatabaseClose(*store, index);
    EXPECT_TRUE(CodeDatabaseOpen(*store, path, false, false));
}

// Jet files damaged at random (bytes of the header and the catalog changed, a
// page wiped, a field made to end before it starts, the file cut short),
// opened as a user opens them and with every box answered "Con&vert" and then
// "&Close": the open gives a message or a database whose items can be shown,
// and the original's bytes are never lost: the file is as it was, or it lies
// beside the converted one. The reader runs with the address checks where the
// build has them, and no report of them may fall on its own code.
TEST_F(JetConversionTest, RandomlyDamagedJetFilesGiveAMessageOrADatabaseAndKeepTheOriginal)
{
    VX_REQUIRE_FIXTURES(fixtures);
    // Plays both parts, the script for the boxes and the presenter of the error report, so that
    // messages from either side land in the same two lists. The empty answer stands for the first
    // button.
    struct AnswerAll : services::BoxScript, services::MessagePresenter {
        services::MessageAnswer Answer(const services::MessageRequest& request) override
        {
            shown << request.title;
            texts << request.text;
            return {};
        }
        services::MessageAnswer ShowMessage(const services::MessageRequest& request) override
        {
            return Answer(request);
        }
        QStringList shown;
        QStringList texts;
    } answers;
    // The reader is a program of its own, so its checks report from outside this process; reports
    // gathers them. The default program is set back at the end.
    dao::jet::SetDefaultReaderProgram(test::jetdamage::CheckedReader());
    test::jetdamage::ReaderReports reports;
    services::BoxScript* script = std::exchange(app->Boxes, &answers);
    services::MessagePresenter* presenter = app->ErrorReport.Presenter();
    app->ErrorReport.SetPresenter(&answers);
    app->AppSettings.SaveSetting(
        QStringLiteral("General"), QStringLiteral("ReportErrors"), Variant(QStringLiteral("False")));

    const int count = qEnvironmentVariableIntValue("VORLEX_DAMAGE_COUNT") > 0
        ? qEnvironmentVariableIntValue("VORLEX_DAMAGE_COUNT")
        : 8;
    QRandomGenerator random(static_cast<quint32>(qEnvironmentVariableIntValue("VORLEX_DAMAGE_SEED")) + 3);
    // Apart, so that the other damage of a seed stays what it was.
    QRandomGenerator rows(static_cast<quint32>(qEnvironmentVariableIntValue("VORLEX_DAMAGE_SEED")) + 4);
    // Taken in turn: even rounds damage the first file, odd rounds the second.
    const QStringList sources { fixtures + QStringLiteral("jet/jet-format.vxb"),
        fixtures + QStringLiteral("jet/older.mdb") };
    constexpr int kPage = 4096;
    int opened = 0;
    int shownItems = 0;
    for (int round = 0; round < count; ++round) {
        SCOPED_TRACE(round);
        QByteArray bytes = ReadFile(sources[round % sources.size()]);
        const int pages = static_cast<int>(bytes.size() / kPage);
        // From 1 to 39 hits, as the upper bound is left out. Two in three fall in bytes 0 to
        // 16383, so a source must be at least four pages long.
        const int hits = random.bounded(1, 40);
        for (int i = 0; i < hits; ++i) {
            // Most land in the header and the first pages, where the catalog is.
            const int at = random.bounded(3) ? random.bounded(4 * kPage)
                                             : random.bounded(static_cast<int>(bytes.size()));
            bytes[at] = static_cast<char>(random.bounded(256));
        }
        // The page is picked from 1 up, so the first page, with the header, is never wiped whole.
        if (random.bounded(3) == 0)
            bytes.replace(qsizetype(random.bounded(1, pages)) * kPage, kPage, QByteArray(kPage, '\0'));
        if (rows.bounded(3) == 0)
            test::jetdamage::NegativeFieldLengthAtRandom(bytes, rows);
        // Cut last, because the steps above reckon with the full length. The new length can be
        // anything from 0 to one byte less than before.
        if (random.bounded(5) == 0)
            bytes.truncate(random.bounded(static_cast<int>(bytes.size())));
        const QString name = QStringLiteral("Damaged%1").arg(round);
        const QString path = folder + name + QStringLiteral(".vxb");
        WriteFile(path, bytes);
        answers.shown.clear();
        answers.texts.clear();
        if (CodeDatabaseOpen(*store, path, false, false)) {
            ++opened;
            const int index = store->OpenDatabases.OpenDbCount();
            // Inside this block rows is the result of the query and hides the random generator of
            // that name.
            auto rows = store->OpenDatabases.OpenDbDatabase(index)->OpenQuery(
                QStringLiteral("SELECT CodeId FROM CodeChunks ORDER BY CodeId"));
            // The ids are gathered first, 50 at most, and the query is let go before any item is
            // shown: showing one writes to the Cache, and an open query would still be reading the
            // same database.
            QList<qint32> ids;
            for (; !rows->IsEOF() && ids.size() < 50; rows->MoveNext())
                ids.append(rows->Value(QStringLiteral("CodeId")).ToLong());
            rows.reset();
            dao::Recordset* items = store->OpenDatabases.OpenDbCodeChunks(index);
            for (const qint32 id : ids) {
                items->SetIndex(QStringLiteral("PrimaryKey"));
                if (items->Seek(QStringLiteral("="), { Variant(id) })) {
                    // No try here, unlike in the browsing of damaged files: this database was
                    // written anew by the conversion, and an Error that came out of showing an
                    // item would fail the test.
                    store->CodeGetter->LoadCodeInRTF(index, id, false, true, false);
                    ++shownItems;
                }
            }
            CloseAllCodeDatabases(*store);
        } else {
            EXPECT_FALSE(answers.shown.isEmpty()) << "a refusal says why";
        }
        // Taken after every round, so that a report is listed under the round that caused it.
        for (const QString& fault : reports.TakeReaderFaults())
            ADD_FAILURE() << fault.toStdString();
        // "runtime error:" is how the undefined behaviour checks begin a finding; none may turn up
        // in a message to the user.
        for (const QString& text : answers.texts)
            EXPECT_FALSE(text.contains(QLatin1String("runtime error:"))) << text.toStdString();
        // The damaged original stays, whole: in place, or beside the converted file.
        const QString beside = path + QStringLiteral(".jet");
        // Compared with == and not with EXPECT_EQ, as either place will do, and a failure does not
        // print whole files.
        EXPECT_TRUE(ReadFile(path) == bytes || (QFileInfo::exists(beside) && ReadFile(beside) == bytes))
            << answers.shown.join(u'|').toStdString();
        // The pattern for round 1 would also match the files of round 10, but those do not exist
        // yet, because the rounds count upwards.
        for (const QString& left :
            QDir(folder).entryList({ name + QStringLiteral("*") }, QDir::Files | QDir::Hidden))
            EXPECT_TRUE(left == name + QStringLiteral(".vxb") || left == name + QStringLiteral(".vxb.jet"))
                << left.toStdString();
    }
    // answers ends with this function, so nothing may go on pointing to it.
    app->Boxes = script;
    app->ErrorReport.SetPresenter(presenter);
    dao::jet::SetDefaultReaderProgram({});
    // The test also passes when no file opens, so the figures tell how much of it was really
    // tried.
    std::printf("[ figures  ] %d damaged Jet files: %d opened, %d items shown\n", count, opened, shownItems);
}

} // namespace
} // namespace vx::test
