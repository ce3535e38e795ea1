#pragma once

#include "Corvane/components/design/MacSlider.h"
#include "Corvane/ranges/TopPercentSlider.h"

class QWidget;

namespace corvane {

class Theme;

// The range tools card's "Top" slider: the setup the slider state describes, made into the
// design system's slider. The state stays free of widgets; this is where the two meet.
namespace TopPercentSliderControl {

MacSlider::Options options(const TopPercentSliderState::Slider& setup);

// The slider over the bound percent, telling the setup's handler when a drag starts and ends.
// The value text is the setup's: after percent changes, the card hands the slider the options
// of a new setup.
MacSlider* make(Binding<double> percent, const TopPercentSliderState::Slider& setup, const Theme& theme,
                QWidget* parent = nullptr);

} // namespace TopPercentSliderControl

} // namespace corvane
