// A FIFO, a folder or a device where a code database or the registry file is
// expected: refused or set aside with a message, and never opened to find
// out (an open of a FIFO waits for a writer that never comes).
#include "StoreFixture.h"

#include "platform/registry/Registry.h"
#include "store/JetConversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vx::test {
namespace {

// Runs work; should it still run after some seconds, something opened the
// FIFO and waits on it: the watch opens the other end so that the wait ends,
// and the test fails.
class FifoWatch {
public:
    explicit FifoWatch(const QString& fifo)
        : m_fifo(QFile::encodeName(fifo))
    {
    }
    template <typename Work> void Run(Work&& work)
    {
        std::atomic<bool> done = false;
        std::thread watch([&] {
            for (int i = 0; i < 100 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            while (!done) {
                const int fd = ::open(m_fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    m_hung = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        work();
        done = true;
        watch.join();
        EXPECT_FALSE(m_hung) << "the FIFO was opened and waited on";
    }

private:
    QByteArray m_fifo;
    bool m_hung = false;
};

struct SpecialEntry {
    const char* name;
    const char* reason;
};
const SpecialEntry kEntries[] = {
    { "fifo", "pipe (FIFO)" },
    { "folder", "folder" },
    { "device", "device" },
};

// Makes the entry at path; a device is a link to /dev/null, which root and
// everyone else may read.
void Make(const SpecialEntry& entry, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (qstrcmp(entry.name, "fifo") == 0)
        ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
    else if (qstrcmp(entry.name, "folder") == 0)
        ASSERT_TRUE(QDir().mkpath(path));
    else
        ASSERT_EQ(::symlink("/dev/null", name.constData()), 0);
}

class SpecialDatabaseFileTest : public StoreTest { };

TEST_F(SpecialDatabaseFileTest, AnythingButAFileIsRefusedWithAMessageWithoutOpeningIt)
{
    for (const SpecialEntry& entry : kEntries) {
        SCOPED_TRACE(entry.name);
        const QString path = folder + QString::fromLatin1(entry.name) + QStringLiteral(".vxb");
        Make(entry, path);
        boxes->Expect({ { QStringLiteral("Could not open database") } });
        FifoWatch(path).Run([&] {
            EXPECT_FALSE(store::IsJetFormat(path));
            EXPECT_FALSE(store::mDatabaseSupport::CodeDatabaseOpen(*store, path, false, false));
        });
        ASSERT_EQ(boxes->Pending(), 0);
        const services::MessageRequest& box = boxes->Shown().last();
        EXPECT_TRUE(box.text.contains(path)) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QString::fromLatin1(entry.reason))) << box.text.toStdString();
        EXPECT_TRUE(store->OpenDatabases.OpenIndexes().empty());
        // Nothing was put in its place.
        struct stat status { };
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
        EXPECT_FALSE(S_ISREG(status.st_mode));
    }
    // A sound database still opens beside them.
    EXPECT_NO_FATAL_FAILURE(Open(NewDatabase(QStringLiteral("Sound.vxb"))));
}

TEST(SpecialRegistryFileTest, AnythingButAFileIsSetAsideAsADamagedOneAndTheRegistryStartsEmpty)
{
    for (const SpecialEntry& entry : kEntries) {
        SCOPED_TRACE(entry.name);
        const QString folder = NewFolder(QStringLiteral("registry-") + QString::fromLatin1(entry.name));
        const QString file = folder + QStringLiteral("Registry");
        Make(entry, file);
        registry::Registry registry(file);
        FifoWatch(file).Run([&] {
            EXPECT_FALSE(registry.GetValue(
                registry::Root::CurrentUser, QStringLiteral("Software"), QStringLiteral("X")));
        });
        const std::optional<QString> report = registry.TakeDamageReport();
        ASSERT_TRUE(report);
        EXPECT_TRUE(report->contains(QString::fromLatin1(entry.reason))) << report->toStdString();
        // Set aside under a name of its own, kind and all; the next write
        // makes a real file.
        const QStringList aside = QDir(folder).entryList({ QStringLiteral("Registry.damaged-*") },
            QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_EQ(aside.size(), 1);
        registry.SetValue(registry::Root::CurrentUser, QStringLiteral("Software"), QStringLiteral("X"),
            registry::Value::String(QStringLiteral("written")));
        EXPECT_TRUE(QFileInfo(file).isFile());
        registry::Registry again(file);
        const auto value
            = again.GetValue(registry::Root::CurrentUser, QStringLiteral("Software"), QStringLiteral("X"));
        ASSERT_TRUE(value);
        EXPECT_EQ(value->text, QStringLiteral("written"));
        EXPECT_FALSE(again.TakeDamageReport());
    }
}

} // namespace
} // namespace vx::test
