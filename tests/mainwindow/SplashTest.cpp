// The splash picture: drawn once from its SVG, then taken from the cache
// folder, and drawn again when the cached file is missing, damaged or of
// another size.
#include "mainwindow/FSplash.h"
#include "platform/basic/System.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace vx::test {
namespace {

QStringList CachedFiles()
{
    return QDir(QuilmarCacheFolder()).entryList({ QStringLiteral("Splash-*") }, QDir::Files, QDir::Name);
}

class SplashPictureTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear()
    {
        QFile::remove(QuilmarCacheFolder());
        QDir(QuilmarCacheFolder()).removeRecursively();
    }
};

} // namespace

TEST_F(SplashPictureTest, DrawnOnceThenReadFromTheCacheTheSame)
{
    const QImage drawn = mainwindow::SplashPicture(QSize(398, 244), 1.0).toImage();
    ASSERT_EQ(drawn.size(), QSize(398, 244));
    // The picture is not blank: its artwork differs from the white ground.
    EXPECT_NE(drawn.pixel(40, 40), drawn.pixel(drawn.width() - 2, drawn.height() - 2));
    const QStringList files = CachedFiles();
    ASSERT_EQ(files.size(), 1);

    // A cached file that is not the drawing would show through: mark it.
    const QString path = QuilmarCacheFolder() + u'/' + files.first();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype firstPixel = bytes.size() - drawn.sizeInBytes();
    ASSERT_GT(firstPixel, 0);
    bytes[firstPixel + 1] = char(0x12);
    file.seek(0);
    file.write(bytes);
    file.close();
    const QImage again = mainwindow::SplashPicture(QSize(398, 244), 1.0).toImage();
    EXPECT_NE(again.pixel(0, 0), drawn.pixel(0, 0));
    EXPECT_EQ(again.pixel(200, 120), drawn.pixel(200, 120));
}

TEST_F(SplashPictureTest, ADamagedCacheOrAnotherSizeIsDrawnAgain)
{
    const QImage drawn = mainwindow::SplashPicture(QSize(398, 244), 1.0).toImage();
    const QString path = QuilmarCacheFolder() + u'/' + CachedFiles().value(0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not a picture");
    file.close();
    EXPECT_EQ(mainwindow::SplashPicture(QSize(398, 244), 1.0).toImage(), drawn);
    EXPECT_GT(QFileInfo(path).size(), drawn.sizeInBytes()) << "the damaged file is written again";
    // Cut short, it is drawn again too.
    ASSERT_TRUE(QFile::resize(path, QFileInfo(path).size() - 100));
    EXPECT_EQ(mainwindow::SplashPicture(QSize(398, 244), 1.0).toImage(), drawn);

    // A screen at 200% has its own file, at twice the pixels.
    const QPixmap doubled = mainwindow::SplashPicture(QSize(398, 244), 2.0);
    EXPECT_EQ(doubled.size(), QSize(796, 488));
    EXPECT_EQ(doubled.devicePixelRatio(), 2.0);
    EXPECT_EQ(CachedFiles().size(), 2);
}

TEST_F(SplashPictureTest, AFolderThatCannotBeWrittenStillGivesThePicture)
{
    // A plain file where the cache folder should be.
    QDir().mkpath(QFileInfo(QuilmarCacheFolder()).path());
    QFile blocker(QuilmarCacheFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(mainwindow::SplashPicture(QSize(398, 244), 1.0).size(), QSize(398, 244));
}

} // namespace vx::test
