/*
 * Checks the slider for a top percentage of hands: the setup it is built with, what a drag does to
 * the bound number, and how it looks at two workspace scales. The tests share one path: the
 * fixture's state supplies both the percent to bind and the slider's setup, and the factory turns
 * the two into a MacSlider. Values the user drags come back through the binding into the state.
 * Texts travel in the setup, so they are current only after a new setup has been handed over.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/TopPercentSliderControl.h"
#include "tests/Corvane/components/design/ControlTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

class TopPercentSliderControlTest : public ControlTest {
protected:
    // Sliders write into its percent through the binding, so it has to outlive them; as a fixture
    // member it outlasts the locals of a test body.
    TopPercentSliderState state;
};

} // namespace

TEST_F(TopPercentSliderControlTest, TheSliderTakesTheStatesSetup)
{
    state.percent = 25;
    std::unique_ptr<MacSlider> slider(
        TopPercentSliderControl::make(Binding<double>::of(state.percent), state.slider({}), theme));
    // Listed in the field order of the spec. The 110 is the track width at scale 1, which the
    // rendering test measures on screen.
    const MacSlider::Spec expected{u"Top"_s,
                                   {0, 100},
                                   25,
                                   MacControlSize::small,
                                   true,
                                   u"25%"_s,
                                   u"100%"_s,
                                   110,
                                   true,
                                   std::nullopt,
                                   u"Select the strongest X% of hands (ranking chosen in Settings)"_s};
    EXPECT_EQ(slider->spec(), expected);
    EXPECT_EQ(slider->accessibleName(), u"Top"_s);
    EXPECT_EQ(slider->toolTip(), plainToolTip(*expected.help));

    // A new setup after the value moved brings its value text.
    state.percent = 7;
    // The setup is requested again after the percent changed, because the text "7%" is part of it.
    // The widest text stays "100%", so the room kept for the figure does not change with the
    // value.
    slider->setOptions(TopPercentSliderControl::options(state.slider({})));
    EXPECT_EQ(slider->spec().value, 7);
    EXPECT_EQ(slider->spec().valueText, u"7%"_s);
    EXPECT_EQ(slider->spec().widestValue, u"100%"_s);
}

TEST_F(TopPercentSliderControlTest, ADragWritesThePercentAndReportsItsStartAndEnd)
{
    std::vector<bool> editing;
    std::unique_ptr<MacSlider> slider(TopPercentSliderControl::make(
        Binding<double>::of(state.percent), state.slider([&](bool on) { editing.push_back(on); }), theme));
    ASSERT_NO_FATAL_FAILURE(showFitted(*slider));

    // Read after the slider is shown, when it has its final size.
    const QRectF track = slider->trackRect();
    const int y = slider->height() / 2;
    QTest::mousePress(slider.get(), Qt::LeftButton, {}, QPoint(int(track.center().x()), y));
    EXPECT_EQ(editing, std::vector<bool>{true});
    // The press point is cut to whole pixels. On a track of 110 for 100 percent one pixel is about
    // 0.9, which the tolerance of 1 covers.
    EXPECT_NEAR(state.percent, 50, 1);
    EXPECT_EQ(state.percent, std::round(state.percent));
    // Lets go 20 pixels past the track's end with no move event between: the release itself sets
    // the value, and it is held at 100.
    QTest::mouseRelease(slider.get(), Qt::LeftButton, {}, QPoint(int(track.right()) + 20, y));
    EXPECT_EQ(state.percent, 100);
    EXPECT_EQ(editing, (std::vector<bool>{true, false}));
}

TEST_F(TopPercentSliderControlTest, RendersInLightAndDarkAtTwoScales)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    state.percent = 35;
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        for (const double scale : {1.0, 1.5}) {
            // Declared before the window, so it is destroyed after the widgets that use it.
            Theme shown(mode);
            WindowBackdrop window(shown);
            (new WorkspaceContext(&window))->setScale(scale);
            auto* row = new QHBoxLayout(&window);
            row->setContentsMargins(16, 12, 16, 12);
            MacSlider* slider =
                TopPercentSliderControl::make(Binding<double>::of(state.percent), state.slider({}), shown);
            // The layout gives the slider to the window, which deletes it.
            row->addWidget(slider);
            row->addStretch();
            // At least 280 wide; the 0 leaves the height to the size hint.
            window.resize(window.sizeHint().expandedTo(QSize(280, 0)));
            window.show();
            QApplication::processEvents();
            // The track grows with the workspace scale: 165 at 1.5.
            EXPECT_DOUBLE_EQ(slider->trackRect().width(), 110 * scale);

            QImage image(window.size() * 2, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(2);
            window.render(&image);
            const QString file = folder.filePath(u"top-percent-slider-%1-ws%2.png"_s.arg(
                mode == ThemeMode::dark ? u"dark"_s : u"light"_s, QString::number(scale)));
            EXPECT_TRUE(image.save(file));
        }
    }
}
