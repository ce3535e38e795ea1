#include "Corvane/app/AppIcon.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

class AppIconTest : public GuiTest {};

// The pixel at (x, y) counted from the lower-left corner, as the icon's geometry is written.
QColor pixelFromBottom(const QImage& image, int x, int y)
{
    return image.pixelColor(x, image.height() - 1 - y);
}

} // namespace

TEST_F(AppIconTest, At1024TheTileIs824AtMargin100)
{
    const QImage icon = AppIcon::render(1024);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(1024, 1024));
    EXPECT_EQ(icon.format(), QImage::Format_RGBA8888_Premultiplied);
    const QColor mark(0x49, 0x71, 0x69);

    struct Case {
        int x, y;
        bool inTile;
    };
    // Transparent outside the tile, mark colour inside it but outside the mark.
    const Case edges[] = {{99, 512, false},
                          {100, 512, true},
                          {923, 512, true},
                          {924, 512, false},
                          {512, 99, false},
                          {512, 100, true},
                          {512, 923, true},
                          {512, 924, false},
                          {0, 0, false},
                          {1023, 1023, false},
                          // The corners are rounded off (radius about 184): the tile's corner pixel is clear.
                          {101, 101, false},
                          {200, 200, true}};
    for (const Case& c : edges) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const QColor pixel = pixelFromBottom(icon, c.x, c.y);
        if (c.inTile)
            EXPECT_EQ(pixel, mark);
        else
            EXPECT_EQ(pixel.alpha(), 0);
    }
}

TEST_F(AppIconTest, TheMarksLowerRightHalfIsFilled)
{
    const QImage icon = AppIcon::render(1024);
    const QColor white(Qt::white);
    const QColor mark(0x49, 0x71, 0x69);
    // The rounded square spans 181.28 to 642.72 from the tile's corner: 281.28 to 742.72 here.
    EXPECT_EQ(pixelFromBottom(icon, 640, 380), white); // below the rising diagonal
    EXPECT_EQ(pixelFromBottom(icon, 380, 640), mark);  // above it: open
    EXPECT_EQ(pixelFromBottom(icon, 512, 742), white); // the top edge's stroke
    EXPECT_EQ(pixelFromBottom(icon, 281, 512), white); // the left edge's stroke
    EXPECT_EQ(pixelFromBottom(icon, 512, 775), mark);  // past the stroke's outer half (26.5)
    EXPECT_EQ(pixelFromBottom(icon, 200, 512), mark);
}

TEST_F(AppIconTest, ScalesAndRefusesEmptySizes)
{
    const QImage small = AppIcon::render(64);
    ASSERT_EQ(small.size(), QSize(64, 64));
    EXPECT_EQ(small.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(small.pixelColor(32, 8), QColor(0x49, 0x71, 0x69));
    EXPECT_TRUE(AppIcon::render(0).isNull());
    EXPECT_TRUE(AppIcon::render(-5).isNull());

    const QIcon icon = AppIcon::icon();
    EXPECT_EQ(icon.availableSizes().size(), qsizetype(AppIcon::hicolorSizes.size()));
}

TEST_F(AppIconTest, WritesEveryHicolorSize)
{
    QTemporaryDir theme;
    ASSERT_TRUE(theme.isValid());
    ASSERT_TRUE(AppIcon::writeHicolorIcons(theme.path(), QStringLiteral("corvane")));
    for (int size : AppIcon::hicolorSizes) {
        SCOPED_TRACE(size);
        const QImage written(QDir(theme.path()).filePath(QStringLiteral("%1x%1/apps/corvane.png").arg(size)));
        EXPECT_EQ(written.size(), QSize(size, size));
    }

    // A theme folder that is a file cannot take the sizes.
    const QString blocked = QDir(theme.path()).filePath(QStringLiteral("file"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(AppIcon::writeHicolorIcons(blocked, QStringLiteral("corvane")));
}
