/*
 * Checks a segmented control from two sides: its width arithmetic through static functions, and a
 * live control driven by synthetic mouse and key events. The live tests keep the chosen value in a
 * local variable or set, give the control a way to read and write it, act on the control, and
 * compare that variable with what spec() and the segment buttons report. The state therefore sits
 * outside the control, and a change made behind its back needs refresh() before it shows.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/SegmentedControl.h"
#include "tests/Corvane/components/design/ControlTestSupport.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

enum class ContentMode { text, table, line };

// A room of 0 is not above any count of segments, so by roomWidth's rule it reserves no extra
// width.
SegmentedControl::Options segmentedOptions(int room = 0)
{
    return {u"View"_s, MacControlSize::regular, room, true, std::nullopt, std::nullopt};
}

std::vector<SegmentedControl::Segment<ContentMode>> modes()
{
    // Just the first segment carries help; the tooltip test needs one segment with help and one
    // without.
    return {{ContentMode::text, u"Text"_s, u"The hand as text"_s},
            {ContentMode::table, u"Table"_s, std::nullopt},
            {ContentMode::line, u"Line"_s, std::nullopt}};
}

class SegmentedControlTest : public ControlTest {
protected:
    // Finds a segment by its place among the child buttons, so it relies on the segments being
    // created in order with no other QAbstractButton ahead of them. at() needs an index in range.
    QAbstractButton* segment(SegmentedControl& control, int index)
    {
        return control.findChildren<QAbstractButton*>().at(index);
    }
};

} // namespace

// A segment is as wide as its widest title plus padding: 40 + 24 = 64 for regular and 40 + 16 = 56
// for small, so a room of 3 gives 192 and 168. roomWidth has no value unless the room is above the
// count.
TEST(SegmentedControlWidth, RoomSetsTheWidthOnlyWhenThereAreFewerSegments)
{
    const std::vector<double> titles{40, 30};
    const double regular = SegmentedControl::segmentWidth(titles, MacControlSize::regular, 1);
    const double small = SegmentedControl::segmentWidth(titles, MacControlSize::small, 1);
    EXPECT_DOUBLE_EQ(*SegmentedControl::roomWidth(2, 3, regular), 192);
    EXPECT_DOUBLE_EQ(*SegmentedControl::roomWidth(2, 3, small), 168);
    // mini takes regular's padding, not small's.
    EXPECT_DOUBLE_EQ(SegmentedControl::segmentWidth(titles, MacControlSize::mini, 1), regular);
    // With no titles just the padding is left: 2 × 24 = 48.
    EXPECT_DOUBLE_EQ(*SegmentedControl::roomWidth(0, 2, SegmentedControl::segmentWidth({}, MacControlSize::regular, 1)),
                     48);
    // The scale shrinks the padding and takes the title widths as given: 40 + 24 × 0.5 = 52.
    EXPECT_DOUBLE_EQ(SegmentedControl::segmentWidth(titles, MacControlSize::regular, 0.5), 52);
    EXPECT_FALSE(SegmentedControl::roomWidth(2, 0, regular));
    EXPECT_FALSE(SegmentedControl::roomWidth(2, 2, regular));
    EXPECT_FALSE(SegmentedControl::roomWidth(3, 2, regular));
}

TEST_F(SegmentedControlTest, AControlWithLessThanItsRoomLinesUpWithAFullSibling)
{
    ContentMode mode = ContentMode::text;
    std::vector<SegmentedControl::Segment<ContentMode>> two = modes();
    two.pop_back();
    SegmentedControl full(modes(), Binding<ContentMode>::of(mode), segmentedOptions(), theme);
    SegmentedControl short_(two, Binding<ContentMode>::of(mode), segmentedOptions(3), theme);
    // The product is rounded up once, after multiplying, so a fractional segment width does not
    // add up to three roundings.
    EXPECT_EQ(short_.sizeHint().width(), int(std::ceil(3 * short_.segmentWidth())));
    EXPECT_DOUBLE_EQ(short_.segmentWidth(), full.segmentWidth()); // widest title "Table" in both
    EXPECT_EQ(short_.sizeHint(), full.sizeHint());
}

TEST_F(SegmentedControlTest, ChoosingOneWritesItsValueIntoTheBinding)
{
    ContentMode mode = ContentMode::text;
    SegmentedControl control(modes(), Binding<ContentMode>::of(mode), segmentedOptions(), theme);
    control.resize(control.sizeHint());
    showActive(control);
    EXPECT_EQ(control.spec().chosen, std::vector<int>{0});
    EXPECT_FALSE(control.spec().allowsSeveral);
    QTest::mouseClick(segment(control, 2), Qt::LeftButton);
    EXPECT_EQ(mode, ContentMode::line);
    EXPECT_EQ(control.spec().chosen, std::vector<int>{2});
    EXPECT_TRUE(segment(control, 2)->isChecked());
    EXPECT_FALSE(segment(control, 0)->isChecked());

    // A value that no segment has shows none chosen.
    mode = ContentMode(7);
    // Assigning to the plain variable tells the control nothing, so it has to be asked to read the
    // binding again.
    control.refresh();
    EXPECT_TRUE(control.spec().chosen.empty());
}

TEST_F(SegmentedControlTest, SeveralAtOnceAsksToggleAndShowsWhatIsOnAnswers)
{
    std::set<int> on{0, 2};
    std::vector<int> toggled;
    // A toggle that keeps at least one segment on.
    auto toggle = [&](const int& value) {
        // Recorded before the refusal below, so toggled lists what was asked for, not what took
        // effect.
        toggled.push_back(value);
        if (on.count(value) && on.size() == 1)
            return;
        // erase() returns 0 when the value was off, and that is the case in which it is switched
        // on.
        if (!on.erase(value))
            on.insert(value);
    };
    std::vector<SegmentedControl::Segment<int>> segments{
        {0, u"Flop"_s, std::nullopt}, {1, u"Turn"_s, std::nullopt}, {2, u"River"_s, std::nullopt}};
    SegmentedControl control(segments, std::function<bool(const int&)>([&](const int& v) { return on.count(v) > 0; }),
                             std::function<void(const int&)>(toggle), segmentedOptions(), theme);
    control.resize(control.sizeHint());
    showActive(control);

    const SegmentedControl::Spec spec = control.spec();
    EXPECT_EQ(spec.chosen, (std::vector<int>{0, 2}));
    EXPECT_TRUE(spec.allowsSeveral);
    EXPECT_EQ(spec.titles, (QStringList{u"Flop"_s, u"Turn"_s, u"River"_s}));

    QTest::mouseClick(segment(control, 0), Qt::LeftButton);
    EXPECT_EQ(control.spec().chosen, std::vector<int>{2});
    QTest::mouseClick(segment(control, 2), Qt::LeftButton); // refused: the last one stays on
    EXPECT_EQ(toggled, (std::vector<int>{0, 2}));
    EXPECT_EQ(control.spec().chosen, std::vector<int>{2});
    // The button still agrees with the set although it was clicked, because the toggle left 2 in
    // place.
    EXPECT_TRUE(segment(control, 2)->isChecked());
}

TEST_F(SegmentedControlTest, TheKeyboardMovesBetweenSegmentsAndSpaceChooses)
{
    ContentMode mode = ContentMode::table;
    SegmentedControl control(modes(), Binding<ContentMode>::of(mode), segmentedOptions(), theme);
    control.resize(control.sizeHint());
    showActive(control);
    control.setFocus(Qt::TabFocusReason);
    // Focus starts on the chosen segment, here index 1, rather than on the first.
    EXPECT_EQ(control.focusedSegment(), 1);
    QTest::keyClick(&control, Qt::Key_Right);
    QTest::keyClick(&control, Qt::Key_Right); // stays on the last
    EXPECT_EQ(control.focusedSegment(), 2);
    // The arrow keys move the focus alone; the binding keeps its value until Space is pressed.
    EXPECT_EQ(mode, ContentMode::table);
    QTest::keyClick(&control, Qt::Key_Space);
    EXPECT_EQ(mode, ContentMode::line);
    EXPECT_EQ(control.accessibleName(), u"View"_s);
}

TEST_F(SegmentedControlTest, SegmentsCarryTheirHelpUntilTheControlIsOffForAReason)
{
    ContentMode mode = ContentMode::text;
    QWidget container;
    SegmentedControl::Options off = segmentedOptions();
    off.whyDisabled = u"Import a hand first."_s;
    // The container owns the control and deletes it at the end of the test.
    auto* control = new SegmentedControl(modes(), Binding<ContentMode>::of(mode), off, theme, &container);
    EXPECT_EQ(segment(*control, 0)->toolTip(), plainToolTip(u"The hand as text"_s));
    EXPECT_TRUE(segment(*control, 1)->toolTip().isEmpty()); // falls through to the control's
    // Disabling the parent disables the control too, with its own options untouched. The segments
    // drop their help so that the reason shows wherever the pointer rests.
    container.setEnabled(false);
    EXPECT_EQ(control->toolTip(), plainToolTip(u"Import a hand first."_s));
    EXPECT_TRUE(segment(*control, 0)->toolTip().isEmpty());
    // The parent is enabled again first, so that the option alone turns the control off in the
    // checks that follow.
    container.setEnabled(true);
    off.isEnabled = false;
    control->setOptions(off);
    EXPECT_EQ(control->toolTip(), plainToolTip(u"Import a hand first."_s));
    EXPECT_FALSE(control->spec().isEnabled);
}
