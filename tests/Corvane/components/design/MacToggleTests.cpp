/*
 * Drives a toggle by mouse and keyboard and checks that the Binding, not the widget, holds the
 * truth: a click asks the binding for the opposite value, and the toggle then shows what the
 * binding says. Other cases measure where the indicator and label sit, and how the tooltip follows
 * the enabled state. Options are fixed when a toggle is built, so a test adjusts them beforehand.
 */
#include "Corvane/components/design/MacControlLabel.h"
#include "Corvane/components/design/MacToggle.h"
#include "tests/Corvane/components/design/ControlTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

// The values are positional and must keep the order of the fields in MacToggle::Options.
MacToggle::Options toggleOptions(MacToggle::Kind kind, bool showsLabel = true)
{
    return {u"Round to whole hands"_s,
            kind,
            MacControlSize::regular,
            u"Counts whole classes only."_s,
            showsLabel,
            true,
            std::nullopt,
            std::nullopt};
}

class MacToggleTest : public ControlTest {};

} // namespace

TEST_F(MacToggleTest, AClickOrSpaceWritesTheOppositeOfTheBinding)
{
    bool on = false;
    MacToggle toggle(Binding<bool>::of(on), toggleOptions(MacToggle::Kind::checkbox), theme);
    showFitted(toggle);
    EXPECT_FALSE(toggle.isChecked());
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_TRUE(on);
    EXPECT_TRUE(toggle.isChecked());
    // A click on the label toggles too.
    QTest::mouseClick(&toggle, Qt::LeftButton, {}, toggle.label()->geometry().center());
    // The click went to the toggle itself, at the label's centre in the toggle's coordinates. The
    // value runs false, true, false, and Space below makes it true again.
    EXPECT_FALSE(on);
    toggle.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&toggle, Qt::Key_Space);
    EXPECT_TRUE(on);
}

TEST_F(MacToggleTest, ABindingThatRefusesKeepsTheToggleAsItWas)
{
    bool on = true;
    int asked = 0;
    // The setter counts the request but leaves the value alone. A toggle that flipped its own
    // state on a click would show unchecked while the binding still says true.
    Binding<bool> locked{[&] { return on; }, [&](const bool&) { ++asked; }};
    MacToggle toggle(locked, toggleOptions(MacToggle::Kind::switch_), theme);
    showFitted(toggle);
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(toggle.isChecked());
}

TEST_F(MacToggleTest, ACheckboxLeadsItsLabelAndASwitchFollowsIt)
{
    bool on = false;
    MacToggle checkbox(Binding<bool>::of(on), toggleOptions(MacToggle::Kind::checkbox), theme);
    MacToggle sw(Binding<bool>::of(on), toggleOptions(MacToggle::Kind::switch_), theme);
    checkbox.resize(checkbox.sizeHint());
    sw.resize(sw.sizeHint());
    EXPECT_DOUBLE_EQ(checkbox.indicatorRect().left(), 0);
    // A regular checkbox indicator is 14 wide, and the label starts one gap after it.
    EXPECT_EQ(checkbox.label()->x(), int(14 + MacToggle::labelGap));
    EXPECT_DOUBLE_EQ(sw.indicatorRect().right(), sw.width());
    EXPECT_EQ(sw.label()->x(), 0);
    EXPECT_EQ(MacToggle::indicatorSize(MacToggle::Kind::switch_, MacControlSize::mini), QSizeF(26, 15));
    // Title and caption: 16 + 2 + 14.
    EXPECT_EQ(checkbox.sizeHint().height(), 32);
}

TEST_F(MacToggleTest, WithoutItsLabelTheControlStandsAloneAndIsStillNamed)
{
    bool on = false;
    MacToggle toggle(Binding<bool>::of(on), toggleOptions(MacToggle::Kind::switch_, false), theme);
    EXPECT_FALSE(toggle.label());
    EXPECT_TRUE(toggle.findChildren<MacControlLabel*>().isEmpty());
    // With no label the size is just that of the regular switch, with no gap left over. The title
    // and caption survive as accessible texts.
    EXPECT_EQ(toggle.sizeHint(), QSize(38, 22));
    EXPECT_EQ(toggle.accessibleName(), u"Round to whole hands"_s);
    EXPECT_EQ(toggle.accessibleDescription(), u"Counts whole classes only."_s);
}

TEST_F(MacToggleTest, AToggleInADisabledContainerCannotBeToggledAndTellsWhy)
{
    bool on = false;
    QWidget container;
    MacToggle::Options off = toggleOptions(MacToggle::Kind::checkbox);
    off.whyDisabled = u"Pick a range first."_s;
    off.help = u"Rounds the top percentage"_s;
    auto* toggle = new MacToggle(Binding<bool>::of(on), off, theme, &container);
    container.resize(300, 60);
    toggle->resize(toggle->sizeHint());
    // A fatal failure inside the helper returns from the helper alone; this wrapper makes it end
    // the test too.
    ASSERT_NO_FATAL_FAILURE(showActive(container));
    // The toggle's own options stay as they were; it takes its disabled state from the parent.
    // Both the tooltip and the refusal of clicks must follow that inherited state, and the help
    // text returns once the container is enabled again.
    container.setEnabled(false);
    EXPECT_EQ(toggle->toolTip(), plainToolTip(u"Pick a range first."_s));
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(on);
    container.setEnabled(true);
    EXPECT_EQ(toggle->toolTip(), plainToolTip(u"Rounds the top percentage"_s));
}
