#include "platform/controls/ImageList.h"
#include "platform/basic/Error.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

using namespace vx::controls;

namespace {

// Opaque only in the left half of the first column of a 16-unit picture: at
// 100% that is half a pixel, at 200% exactly one.
const QByteArray kHairline
    = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16' width='16' height='16'>"
      "<rect x='0' y='0' width='0.5' height='16' fill='#000'/></svg>";

TEST(ImageListTest, PicturesAreDrawnAfreshAtEachScale)
{
    ImageList images;
    images.AddSvg("Sub", kHairline);

    const QImage large = images.Pixmap("Sub", 2.0).toImage();
    ASSERT_EQ(large.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(large.pixel(0, 10)), 255);
    EXPECT_EQ(qAlpha(large.pixel(1, 10)), 0);

    const QImage normal = images.Pixmap("Sub", 1.0).toImage();
    ASSERT_EQ(normal.size(), QSize(16, 16));
    EXPECT_GT(qAlpha(normal.pixel(0, 10)), 0);
    EXPECT_LT(qAlpha(normal.pixel(0, 10)), 255);
}

TEST(ImageListTest, EachSizeAndTheGreyedPictureAreKeptApart)
{
    const QIcon icon = SvgIcon(kHairline);
    // Asked in turn, and again: a picture kept for one size or mode must
    // never stand in for another.
    for (int round = 0; round < 2; ++round) {
        const QImage normal = icon.pixmap(QSize(32, 32)).toImage();
        const QImage greyed = icon.pixmap(QSize(32, 32), QIcon::Disabled).toImage();
        const QImage small = icon.pixmap(QSize(16, 16)).toImage();
        ASSERT_EQ(normal.size(), QSize(32, 32));
        ASSERT_EQ(small.size(), QSize(16, 16));
        EXPECT_EQ(qAlpha(normal.pixel(0, 10)), 255);
        EXPECT_EQ(qAlpha(greyed.pixel(0, 10)), 127); // half as strong
        EXPECT_LT(qAlpha(small.pixel(0, 10)), 255);
    }
}

TEST(ImageListTest, KeysPositionsCopiesAndOverlays)
{
    ImageList images;
    images.AddSvg("SimpleCode", kHairline);
    images.AddSvg({}, kHairline); // reached by position only
    images.AddCopy("frm", "SimpleCode");

    EXPECT_EQ(images.Count(), 3);
    EXPECT_EQ(images.IndexOf("frm"), 2);
    EXPECT_EQ(images.IndexOf("Frm"), -1);
    EXPECT_EQ(images.KeyAt(1), "");
    EXPECT_FALSE(images.IconAt(1).isNull());
    EXPECT_TRUE(images.Icon("missing").isNull());
    EXPECT_TRUE(images.Pixmap("missing").isNull());

    EXPECT_THROW(images.AddSvg("frm", kHairline), vx::Error);
    EXPECT_THROW(images.AddSvg("broken", "<svg"), vx::Error);
    EXPECT_THROW(images.AddCopy("js", "missing"), vx::Error);
    EXPECT_THROW(images.SetOverlay(1, "missing"), vx::Error);
    EXPECT_EQ(images.Count(), 3);

    EXPECT_TRUE(images.Overlay(2).isNull());
    images.SetOverlay(2, "SimpleCode");
    EXPECT_FALSE(images.Overlay(2).isNull());
}

} // namespace
