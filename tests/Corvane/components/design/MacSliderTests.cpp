/*
 * Checks how a MacSlider turns pointer and key input into stored values, and how it lays out its
 * name, track and value column. Most tests bind a slider to a local double, act on the widget and
 * then read that double or the slider's rectangles. The double is declared before the slider so
 * that it outlives it. Each slider is resized to its size hint before its geometry is read,
 * because the rectangles depend on the widget's size.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/MacSlider.h"
#include "Corvane/components/design/TypeStyle.h"
#include "tests/Corvane/components/design/ControlTestSupport.h"

#include <QFontMetricsF>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

MacSlider::Options sliderOptions()
{
    // The values are positional, so they must stay in the order in which MacSlider::Options
    // declares its fields. Tests change their own copy by field name.
    return {{0, 100},     u"Top"_s, true,         u"7%"_s,     u"100%"_s, MacControlSize::regular,
            std::nullopt, true,     std::nullopt, std::nullopt};
}

class MacSliderTest : public ControlTest {
protected:
    // The x of the knob's centre for a value, on the slider's track.
    static double xFor(const MacSlider& slider, double value)
    {
        // The knob's centre stays half a knob inside each end, so it travels the track's width
        // less one knob. With an 18-wide knob on a 1018-wide track and bounds 0 to 100, 34.4 lies
        // 9 + 344 = 353 from the track's left. The bounds must differ, or this divides by zero.
        const QRectF track = slider.trackRect();
        const double knob = slider.knobRect().width();
        const MacSlider::Bounds bounds = slider.spec().bounds;
        return track.left() + knob / 2 +
               (value - bounds.lower) / (bounds.upper - bounds.lower) * (track.width() - knob);
    }
};

} // namespace

TEST(MacSliderValue, StoresWholeNumbersInsideTheBounds)
{
    struct Case {
        double proposed, lower, upper, stored;
    };
    // Rounding comes first and clamping last, so a fractional bound can itself be stored: 9.8
    // rounds to 10 and is then held at 9.5, and 0.4 rounds to 0 and is raised to 0.5. Halves round
    // away from zero, so -2.5 becomes -3.
    const Case cases[] = {
        {34.4, 0, 100, 34}, {34.5, 0, 100, 35}, {-3, 0, 100, 0},   {140, 0, 100, 100}, {0.4, 0.5, 10, 0.5},
        {9.6, 0.5, 10, 10}, {2.5, -5, 5, 3},    {-2.5, -5, 5, -3}, {9.8, 0, 9.5, 9.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proposed);
        EXPECT_DOUBLE_EQ(MacSlider::storedValue(c.proposed, {c.lower, c.upper}), c.stored);
    }
}

TEST_F(MacSliderTest, TheValueColumnKeepsTheWidestValuesWidth)
{
    const QFontMetricsF metrics(TypeStyle::control.font(1, std::nullopt, true));
    EXPECT_EQ(MacSlider::valueColumnWidth(u"7%"_s, u"100%"_s, 1), std::ceil(metrics.horizontalAdvance(u"100%"_s)));
    // Without a widest text the current value's text sets the width; with neither there is no
    // width at all.
    EXPECT_EQ(MacSlider::valueColumnWidth(u"7%"_s, std::nullopt, 1), std::ceil(metrics.horizontalAdvance(u"7%"_s)));
    EXPECT_FALSE(MacSlider::valueColumnWidth(std::nullopt, std::nullopt, 1));

    double value = 7;
    MacSlider slider(Binding<double>::of(value), sliderOptions(), {}, theme);
    slider.resize(slider.sizeHint());
    const QRectF column = *slider.valueRect();
    EXPECT_DOUBLE_EQ(column.width(), std::ceil(metrics.horizontalAdvance(u"100%"_s)));
    EXPECT_DOUBLE_EQ(column.right(), slider.width());

    MacSlider::Options bare = sliderOptions();
    bare.valueText.reset(); // a widest value alone draws no column
    MacSlider plain(Binding<double>::of(value), bare, {}, theme);
    plain.resize(plain.sizeHint());
    EXPECT_FALSE(plain.valueRect());
    // With no column the track runs to the widget's right edge.
    EXPECT_DOUBLE_EQ(plain.trackRect().right(), plain.width());
}

TEST_F(MacSliderTest, AFixedTrackFollowsTheScale)
{
    double value = 50;
    QWidget root;
    auto* context = new WorkspaceContext(&root);
    MacSlider::Options fixed = sliderOptions();
    fixed.trackWidth = 120;
    auto* slider = new MacSlider(Binding<double>::of(value), fixed, {}, theme, &root);
    // The scale changes after the slider exists, so this also covers a slider picking up a later
    // change: 120 × 1.5 = 180. The size hint is read afterwards to match the new scale.
    context->setScale(1.5);
    slider->resize(slider->sizeHint());
    EXPECT_DOUBLE_EQ(slider->trackRect().width(), 180);
    EXPECT_DOUBLE_EQ(slider->trackRect().left() - slider->nameRect().right(), 12);
}

TEST_F(MacSliderTest, ADragStoresRoundedValuesAndReportsItsStartAndEnd)
{
    double value = 7;
    std::vector<bool> editing;
    MacSlider::Options fixed = sliderOptions();
    fixed.trackWidth = 1018; // the knob's centre travels 1000 pixels, a tenth per pixel
    MacSlider slider(
        Binding<double>::of(value), fixed, [&](bool on) { editing.push_back(on); }, theme);
    slider.resize(slider.sizeHint());
    showActive(slider);
    const int y = slider.height() / 2;
    // The press alone moves the value from 7 to 34, before any mouse move, and reports the start
    // of editing.
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(int(std::round(xFor(slider, 34.4))), y));
    EXPECT_EQ(editing, std::vector<bool>{true});
    EXPECT_DOUBLE_EQ(value, 34);
    // One pixel further crosses the rounding point, from 34.4 to 34.5, so the stored value steps
    // to 35.
    QTest::mouseMove(&slider, QPoint(int(std::round(xFor(slider, 34.5))), y));
    EXPECT_DOUBLE_EQ(value, 35);
    QTest::mouseMove(&slider, QPoint(int(slider.trackRect().right()) + 40, y));
    // One pixel inside the track's end is still past the last centre the knob can reach, half a
    // knob from that end, so the release keeps 100.
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(int(slider.trackRect().right()) - 1, y));
    EXPECT_DOUBLE_EQ(value, 100); // beyond the end stores the bound
    EXPECT_EQ(editing, (std::vector<bool>{true, false}));
}

TEST_F(MacSliderTest, TheKeyboardStepsByWholeNumbers)
{
    double value = 0.5;
    MacSlider::Options half = sliderOptions();
    half.bounds = {0.5, 10};
    MacSlider slider(Binding<double>::of(value), half, {}, theme);
    slider.resize(slider.sizeHint());
    showActive(slider);
    slider.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&slider, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(value, 2); // 1.5 rounds away from zero
    QTest::keyClick(&slider, Qt::Key_Left);
    EXPECT_DOUBLE_EQ(value, 1);
    QTest::keyClick(&slider, Qt::Key_Left);
    // Stepping down from 1 gives 0, which the lower bound raises to 0.5.
    EXPECT_DOUBLE_EQ(value, 0.5);
    QTest::keyClick(&slider, Qt::Key_End);
    EXPECT_DOUBLE_EQ(value, 10);
    // The slider's own spec must agree with the bound double after the change.
    EXPECT_DOUBLE_EQ(slider.spec().value, 10);
}

TEST_F(MacSliderTest, AHiddenNameStillNamesTheSlider)
{
    double value = 3;
    QWidget container;
    MacSlider::Options hidden = sliderOptions();
    hidden.showsName = false;
    hidden.whyDisabled = u"Pick a seat first."_s;
    auto* slider = new MacSlider(Binding<double>::of(value), hidden, {}, theme, &container);
    slider->resize(slider->sizeHint());
    EXPECT_EQ(slider->accessibleName(), u"Top"_s);
    EXPECT_DOUBLE_EQ(slider->trackRect().left(), 0);
    // Only the parent is disabled here; the slider must notice this through it and show the reason
    // as its tooltip.
    container.setEnabled(false);
    EXPECT_EQ(slider->toolTip(), plainToolTip(u"Pick a seat first."_s));
}
