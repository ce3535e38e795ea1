/*
 * Gives two layouts boxes of known size and compares the heights and positions that come back with
 * sums done by hand. The fixture builds a fresh host, layout and set of boxes on request, and
 * placement is read from the boxes after setGeometry. Counting chips per row is a static function,
 * so it is tested on numbers alone, without widgets.
 */
#include "Corvane/views/analysis/FlowLayouts.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace corvane;

namespace {

// A box of a fixed size that it also asks for.
class Box final : public QWidget {
public:
    Box(QSize size, QWidget* parent) : QWidget(parent), mSize(size) {}
    QSize sizeHint() const override { return mSize; }

private:
    QSize mSize;
};

class FlowLayoutsTest : public GuiTest {
protected:
    // Replacing the host deletes the previous layout and boxes, so a reference from an earlier
    // call must not be used after the next one. The host owns the boxes; the list only points at
    // them.
    template<typename Layout>
    Layout& layoutOf(const std::vector<QSize>& sizes, double gap)
    {
        host = std::make_unique<QWidget>();
        boxes.clear();
        auto* layout = new Layout(host.get());
        layout->setGap(gap);
        for (const QSize& size : sizes) {
            auto* box = new Box(size, host.get());
            layout->addWidget(box);
            boxes.push_back(box);
        }
        return *layout;
    }

    std::unique_ptr<QWidget> host;
    std::vector<QWidget*> boxes;
};

TEST_F(FlowLayoutsTest, FlowWrapsGreedilyAndTheFirstItemOfARowNeverWraps)
{
    FlowLayoutLite& flow = layoutOf<FlowLayoutLite>({{100, 20}, {100, 30}, {100, 25}}, 4);
    // Two boxes take 100 + 4 + 100 = 204 of 210, and a third would need 308. The taller box sets
    // the first row's height.
    EXPECT_EQ(flow.heightForWidth(210), 30 + 4 + 25);
    flow.setGeometry(QRect(0, 0, 210, 100));
    EXPECT_EQ(boxes[1]->geometry(), QRect(104, 0, 100, 30));
    EXPECT_EQ(boxes[2]->geometry(), QRect(0, 34, 100, 25));

    // Without a width it wraps at 320: three of 100 fit, a fourth would not.
    FlowLayoutLite& wide = layoutOf<FlowLayoutLite>({{100, 10}, {100, 10}, {100, 10}, {100, 10}}, 4);
    EXPECT_EQ(wide.sizeHint(), QSize(320, 10 + 4 + 10));

    // An item wider than the row stays first on its row and overflows.
    FlowLayoutLite& over = layoutOf<FlowLayoutLite>({{300, 10}, {50, 10}}, 4);
    over.setGeometry(QRect(5, 5, 200, 100));
    EXPECT_EQ(boxes[0]->geometry(), QRect(5, 5, 300, 10));
    EXPECT_EQ(boxes[1]->geometry(), QRect(5, 19, 50, 10));
}

TEST(ChipFlowLayoutRows, CountsFitTheWidthAndNeverDivideByNothing)
{
    const double infinite = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        int count;
        double width;
        double chip;
        double gap;
        std::vector<int> rows;
    };
    // 30 + 6 + 30 = 66 fits in 100 and a third chip would need 102, hence two a row. In the last
    // case width divided by chip overflows even a double, yet the row must stop at the three chips
    // there are.
    const Case cases[] = {
        {"five of 30 in 100", 5, 100, 30, 6, {2, 2, 1}},       {"narrower than a chip", 3, 10, 30, 6, {1, 1, 1}},
        {"no width: one row", 4, infinite, 30, 6, {4}},        {"no chips", 0, 100, 30, 6, {}},
        {"chip and gap of no width", 3, 100, 0, 0, {1, 1, 1}}, {"width no number", 2, std::nan(""), 30, 6, {1, 1}},
        {"width beyond an int", 3, 1e300, 1e-300, 0, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChipFlowLayout::rowCounts(c.count, c.width, c.chip, c.gap), c.rows);
    }
}

TEST_F(FlowLayoutsTest, ChipsTakeTheFirstChipsSizeInFullRows)
{
    ChipFlowLayout& chips = layoutOf<ChipFlowLayout>({{30, 20}, {50, 40}, {30, 20}, {30, 20}, {30, 20}}, 6);
    EXPECT_EQ(chips.sizeHint(), QSize(5 * 30 + 4 * 6, 20));
    EXPECT_EQ(chips.sizeFor(100), QSizeF(66, 3 * 20 + 2 * 6));
    EXPECT_EQ(chips.heightForWidth(100), 3 * 20 + 2 * 6);
    chips.setGeometry(QRect(0, 0, 100, 80));
    // This box asks for 50 by 40 but gets the first one's 30 by 20.
    EXPECT_EQ(boxes[1]->geometry(), QRect(36, 0, 30, 20));
    EXPECT_EQ(boxes[2]->geometry(), QRect(0, 26, 30, 20));
    EXPECT_EQ(boxes[4]->geometry(), QRect(0, 52, 30, 20));
}

} // namespace
