/*
 * Turns the slider state's plain description into a design system slider: options translates the
 * fields, and make adds the binding, the editing handler and the theme.
 */
#include "Corvane/components/design/TopPercentSliderControl.h"

#include <utility>

namespace corvane {

namespace {

MacControlSize controlSize(TopPercentSliderState::Slider::Size size)
{
    using Size = TopPercentSliderState::Slider::Size;
    switch (size) {
    case Size::mini: return MacControlSize::mini;
    case Size::small: return MacControlSize::small;
    // Regular leaves the switch and shares the return below, which also covers a value outside the
    // enum.
    case Size::regular: break;
    }
    return MacControlSize::regular;
}

} // namespace

MacSlider::Options TopPercentSliderControl::options(const TopPercentSliderState::Slider& setup)
{
    // Filled by position, so the order here must follow the order MacSlider::Options expects.
    return {{setup.lower, setup.upper}, setup.name,       setup.showsName, setup.valueText,   setup.widestValue,
            controlSize(setup.size),    setup.trackWidth, setup.isEnabled, setup.whyDisabled, setup.help};
}

MacSlider* TopPercentSliderControl::make(Binding<double> percent, const TopPercentSliderState::Slider& setup,
                                         const Theme& theme, QWidget* parent)
{
    return new MacSlider(std::move(percent), options(setup), setup.onEditingChanged, theme, parent);
}

} // namespace corvane
