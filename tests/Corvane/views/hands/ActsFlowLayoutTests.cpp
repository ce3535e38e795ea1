/*
 * Checks a layout that sets items side by side and starts a new line where the next item no longer
 * fits. The first two tests call the static line and size functions with plain sizes and
 * callbacks, so they need no widgets. The last one runs real widgets through heightForWidth and
 * setGeometry and expects the same arithmetic there.
 */
#include "Corvane/views/hands/ActsFlowLayout.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using namespace corvane;

namespace actsflowlayouttest {

using Sizes = std::vector<QSizeF>;

// Keeps just the item indexes of each line, so a test can compare the breaks alone. The doubled
// height of a narrowed item never shows in this result.
std::vector<std::vector<int>> lineIndexes(const Sizes& sizes, double width, double spacing)
{
    const auto lines = ActsFlowLayout::lines(
        int(sizes.size()), [&sizes](int i) { return sizes[std::size_t(i)]; },
        [&sizes](int i, double w) { return QSizeF(w, sizes[std::size_t(i)].height() * 2); }, width, spacing);
    std::vector<std::vector<int>> indexes;
    for (const ActsFlowLayout::RowBox& line : lines) {
        indexes.emplace_back();
        for (const ActsFlowLayout::Item& item : line.items)
            indexes.back().push_back(item.index);
    }
    return indexes;
}

TEST(ActsFlowLayout, ItemsShareALineWhileXPlusTheirWidthFits)
{
    const Sizes three(3, QSizeF(40, 10));
    struct Case {
        double width;
        std::vector<std::vector<int>> lines;
    };
    // Three items of 40 with two gaps of 3.5 need exactly 127, so 126 pushes the third down. A
    // line narrower than an item still takes one item.
    const Case cases[] = {
        {127, {{0, 1, 2}}},
        {126, {{0, 1}, {2}}},
        {40, {{0}, {1}, {2}}},
        {10, {{0}, {1}, {2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(lineIndexes(three, c.width, 3.5), c.lines);
    }
}

TEST(ActsFlowLayout, AWideItemIsNarrowedToTheLineOnALineOfItsOwn)
{
    const Sizes sizes{QSizeF(20, 10), QSizeF(300, 12), QSizeF(20, 14)};
    const auto natural = [&sizes](int i) { return sizes[std::size_t(i)]; };
    const auto narrowed = [](int, double w) { return QSizeF(w, 30); };
    const auto lines = ActsFlowLayout::lines(3, natural, narrowed, 100, 3.5);
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[1].items.front().size, QSizeF(100, 30));
    EXPECT_EQ(lines[1].height, 30);
    // The size is the offered width, the lines' heights and the gaps between them.
    EXPECT_EQ(ActsFlowLayout::sizeThatFits(100.0, 3, natural, narrowed, 3.5, 3), QSizeF(100, 10 + 30 + 14 + 2 * 3));
    // Without an offered width all three items share one line, so the height is that of the
    // tallest, 14.
    EXPECT_EQ(ActsFlowLayout::sizeThatFits(std::nullopt, 3, natural, narrowed, 3.5, 3),
              QSizeF(ActsFlowLayout::unboundedWidth, 14));
    EXPECT_EQ(ActsFlowLayout::sizeThatFits(100.0, 0, natural, narrowed, 3.5, 3), QSizeF(100, 0));
}

class ActsFlowLayoutWidgets : public GuiTest {};

TEST_F(ActsFlowLayoutWidgets, PlacesWidgetsTopLeftLineByLine)
{
    QWidget host;
    auto* flow = new ActsFlowLayout(3.5, 3, &host);
    std::vector<QWidget*> items;
    for (int height : {10, 16, 12}) {
        auto* item = new QWidget(&host);
        item->setFixedSize(40, height);
        flow->addWidget(item);
        items.push_back(item);
    }
    EXPECT_EQ(flow->heightForWidth(127), 16);
    EXPECT_EQ(flow->heightForWidth(126), 16 + 3 + 12);
    flow->setGeometry(QRect(0, 0, 126, 40));
    // The second item starts at 40 + 3.5 = 43.5, which lands on pixel 44 with its width still 40.
    EXPECT_EQ(items[1]->geometry(), QRect(44, 0, 40, 16));
    EXPECT_EQ(items[2]->geometry().topLeft(), QPoint(0, 19));
}

} // namespace actsflowlayouttest
