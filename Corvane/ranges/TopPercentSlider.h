#pragma once

#include "CorvaneCore/preflop/HandClassRef.h"

#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace corvane {

class AppSettings;
class MatrixModel;

// The "Top" slider of the range tools: its value, and whether the program moved it last, so
// that moving it back to 0 after a clear does not itself select hands. One per workspace.
struct TopPercentSliderState {
    // What the range tools card hands the design-system slider; its value is percent.
    struct Slider {
        enum class Size { mini, small, regular };

        double lower = 0;
        double upper = 100;
        QString name;
        bool showsName = true;
        QString valueText;
        QString widestValue; // the value label reserves the width of this text
        Size size = Size::small;
        double trackWidth = 0;
        bool isEnabled = true;
        std::optional<QString> whyDisabled;
        QString help;
        std::function<void(bool)> onEditingChanged; // true when a drag starts, false when it ends
    };

    double percent = 0; // 0...100
    bool programmatic = false;

    Slider slider(std::function<void(bool)> onEditingChanged) const;

    // After percent changed: a move of the program's own is dropped (and the flag cleared), a
    // user's move selects the strongest percent of hands on the seat's model.
    void percentChanged(MatrixModel& model, const AppSettings& settings);
    // The user let go of the slider: the next drag becomes a new undo step.
    static void editingEnded(MatrixModel& model);
    // The card's clear: one "Clear Range" step, and the slider back at 0 without a "Top %" step.
    void clearRange(MatrixModel& model);

    bool operator==(const TopPercentSliderState&) const = default;
};

// The workspace's Top % action: the class weights that select the strongest percent of all 1326
// combinations along the ranking order.
namespace TopPercentSelection {

// Without wholeHands the last class reached is taken in part. With it, whole classes are added
// at their current mean painted weight (1 where that is 0) while the running count stays within
// the target, and the first class past it joins when it overshoots by no more than leaving it
// out would fall short.
std::vector<std::vector<double>> weights(double percent, std::span<const HandClassRef> order, bool wholeHands,
                                         const MatrixModel& model);

// The weights for the ranking and rounding chosen in Settings, applied as a "Top %" step.
void apply(MatrixModel& model, double percent, const AppSettings& settings);

} // namespace TopPercentSelection

} // namespace corvane
