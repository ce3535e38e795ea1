/*
 * Checks how a 13 by 13 table of weights becomes a small picture: square() sorts one position into
 * a kind, size() gives the extent and paint() draws the whole. The kinds and sizes are compared
 * with expected values, while the drawing is saved as images.
 */
#include "Corvane/views/ranges/RangePicture.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

using Square = RangePicture::Square;

RangePicture::Weights fullGrid(double weight)
{
    return RangePicture::Weights(13, std::vector<double>(13, weight));
}

TEST(RangePictureSquare, AnyWeightAboveZeroShowsTheClassKind)
{
    RangePicture::Weights weights = fullGrid(0);
    weights[0][0] = 0.01; // AA
    weights[0][1] = 1;    // AKs
    weights[1][0] = 0.5;  // AKo
    weights[2][2] = -0.3;
    weights[12][12] = 0;
    struct Case {
        int row, column;
        Square expected;
    };
    // The diagonal holds pairs, a column beyond the row is suited and one before it offsuit. A
    // weight of 0.01 is enough to show, while -0.3 counts as empty like 0.
    for (const Case& c : {Case{0, 0, Square::pair}, Case{0, 1, Square::suited}, Case{1, 0, Square::offsuit},
                          Case{2, 2, Square::empty}, Case{12, 12, Square::empty}, Case{5, 7, Square::empty}})
        EXPECT_EQ(RangePicture::square(weights, c.row, c.column), c.expected) << c.row << "," << c.column;
}

TEST(RangePictureSquare, MissingRowsAndColumnsAreEmpty)
{
    EXPECT_EQ(RangePicture::square({}, 0, 0), Square::empty);
    // Row 1 has a single column, so (1, 1) is as absent as (2, 0), whose row does not exist.
    const RangePicture::Weights shortRows{{1, 1}, {1}};
    EXPECT_EQ(RangePicture::square(shortRows, 0, 1), Square::suited);
    EXPECT_EQ(RangePicture::square(shortRows, 0, 2), Square::empty);
    EXPECT_EQ(RangePicture::square(shortRows, 1, 1), Square::empty);
    EXPECT_EQ(RangePicture::square(shortRows, 2, 0), Square::empty);
}

TEST(RangePictureSize, IsThirteenCellsSquareWithAFixedFrame)
{
    EXPECT_EQ(RangePicture::size(2), QSizeF(26, 26));
    EXPECT_EQ(RangePicture::size(4), QSizeF(52, 52));
    EXPECT_EQ(RangePicture::accessibleName(), u"The range on the grid"_s);
}

// A range of pairs, suited and offsuit hands with rows beyond the grid, as the switcher draws it.
TEST(RangePictureRender, IsDrawnInLightAndDarkAtTwoScales)
{
    RangePicture::Weights weights = fullGrid(0);
    // Fills the corner where row + column is below 9: 45 squares, made up of 5 pairs, 20 suited
    // and 20 offsuit.
    for (int row = 0; row < 13; ++row)
        for (int column = 0; column < 13; ++column)
            weights[std::size_t(row)][std::size_t(column)] = row + column < 9 ? 0.4 : 0;
    // A fourteenth row, 20 columns long, that has no place on the grid.
    weights.push_back(std::vector<double>(20, 1));
    QDir().mkpath(QStringLiteral(CORVANE_RENDER_DIR));
    for (const auto& [appearance, name] :
         {std::pair{Appearance::light, u"light"_s}, std::pair{Appearance::dark, u"dark"_s}})
        for (const double scale : {1.0, 1.5})
            for (const double cell : {2.0, 4.0}) {
                // Leaves a margin of 4 around the picture. With cells of 2 that is 26 + 8 = 34, or
                // 204 pixels at scale 1.5 times 4.
                const QSizeF size = RangePicture::size(cell) + QSizeF(8, 8);
                QImage image((size * scale * 4).toSize(), QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(scale * 4);
                image.fill(appearance == Appearance::light ? Qt::white : Qt::black);
                QPainter painter(&image);
                RangePicture::paint(painter, QPointF(4, 4), weights, cell, appearance);
                // Painting has to end before the image is saved.
                painter.end();
                EXPECT_TRUE(image.save(QStringLiteral(CORVANE_RENDER_DIR) +
                                       u"/range-picture-cell%1-%2x-%3.png"_s.arg(cell).arg(scale).arg(name)));
            }
}

} // namespace
