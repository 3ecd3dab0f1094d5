// A read of a file on a thread of its own, made while the file is opened: what
// it saw holds only for the same file, with nothing committed to it since.
#include "DaoFixture.h"

#include "DbPartner.h"
#include "platform/dao/ReadAhead.h"

#include <QFile>
#include <cstdio>
#include <future>
#include <stdexcept>

namespace vx::dao::test {
namespace {

class ReadAheadTest : public DaoTest {
protected:
    void SetUp() override
    {
        DaoTest::SetUp();
        path = folder + QStringLiteral("lib.vxb");
        auto db = NewDatabase();
        AddItem(*db, Variant(0), QStringLiteral("first"));
        AddItem(*db, Variant(0), QStringLiteral("second"));
    }
    // A read of the items' names that tells when it has read them.
    std::unique_ptr<ReadAhead> ReadNames(const QString& file)
    {
        return std::make_unique<ReadAhead>(file, [this](Database& db) {
            db.ReadRows(QStringLiteral("SELECT Name FROM Items ORDER BY Id"), {},
                [this](const QueryRow& row) { names << row.Text(0); });
            read.set_value();
        });
    }
    void WaitForTheRead() { read.get_future().wait(); }

    QString path;
    QStringList names;
    std::promise<void> read;
};

TEST_F(ReadAheadTest, WhatWasReadHoldsForTheSameFileUnchanged)
{
    const auto ahead = ReadNames(path);
    // Opened under another name of the same file.
    const auto current = workspace.OpenDatabase(folder + QStringLiteral("./lib.vxb"));
    EXPECT_TRUE(ahead->IsFor(*current));
    EXPECT_TRUE(ahead->Finish(*current));
    EXPECT_EQ(names, (QStringList { "first", "second" }));
    // The read's connection is gone: the current one writes as ever.
    EXPECT_EQ(current->Execute(QStringLiteral("UPDATE Items SET Name = 'third' WHERE Id = 2")), 1);
}

TEST_F(ReadAheadTest, ACommitAfterTheReadByThisProcessOrAnotherDropsIt)
{
    for (const bool here : { true, false }) {
        SCOPED_TRACE(here ? "this process" : "another process");
        names.clear();
        read = {};
        const auto ahead = ReadNames(path);
        WaitForTheRead();
        const auto current = workspace.OpenDatabase(path);
        if (here) {
            // Waits for the read to give its lock up, then commits.
            current->Execute(QStringLiteral("UPDATE Items SET Name = 'changed' WHERE Id = 1"));
        } else {
            ahead->Finish(*current); // the read is over and its lock given up
            vx::test::DbPartner other;
            other.Expect(QStringLiteral("open ") + path);
            other.Expect(QStringLiteral("exec UPDATE Items SET Name = 'elsewhere' WHERE Id = 2"));
        }
        EXPECT_FALSE(ahead->Finish(*current));
        EXPECT_TRUE(ahead->IsFor(*current));
    }
}

TEST_F(ReadAheadTest, WritesNotYetCommittedThroughTheCurrentConnectionDropIt)
{
    const auto ahead = ReadNames(path);
    WaitForTheRead();
    const auto current = workspace.OpenDatabase(path);
    Transaction transaction(workspace);
    current->Execute(QStringLiteral("UPDATE Items SET Name = 'pending' WHERE Id = 1"));
    EXPECT_FALSE(ahead->Finish(*current));
    transaction.Rollback();
    EXPECT_TRUE(ahead->Finish(*current));
}

TEST_F(ReadAheadTest, AnotherFileOrAFileThatTookTheNameIsNotTheOneRead)
{
    const auto ahead = ReadNames(path);
    auto other = NewDatabase(QStringLiteral("other.vxb"));
    EXPECT_FALSE(ahead->IsFor(*other));
    EXPECT_FALSE(ahead->Finish(*other));
    other->Close();
    ASSERT_EQ(std::rename(QFile::encodeName(folder + QStringLiteral("other.vxb")).constData(),
                  QFile::encodeName(path).constData()),
        0);
    const auto current = workspace.OpenDatabase(path);
    EXPECT_FALSE(ahead->IsFor(*current));
    EXPECT_FALSE(ahead->Finish(*current));
}

TEST_F(ReadAheadTest, AFailedReadIsNotTaken)
{
    const auto current = workspace.OpenDatabase(path);
    ReadAhead throwing(path, [](Database&) { throw std::runtime_error("no"); });
    EXPECT_FALSE(throwing.Finish(*current));
    ReadAhead badQuery(
        path, [](Database& db) { db.OpenQuery(QStringLiteral("SELECT Nothing FROM Nowhere")); });
    EXPECT_FALSE(badQuery.Finish(*current));
    ReadAhead missing(folder + QStringLiteral("missing.vxb"), [](Database&) {});
    EXPECT_FALSE(missing.IsFor(*current));
    EXPECT_FALSE(missing.Finish(*current));
}

} // namespace
} // namespace vx::dao::test
