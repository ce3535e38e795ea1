#pragma once

#include "CorvanePersistence/library/RangeModel.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

namespace corvane {

class MatrixModel;
class RangeLibrary;

// The entries of a Ranges menu that load a range into a seat: the user's saved ranges, then
// the built-in presets, in sections titled as the menu shows them. Built afresh for each
// opening of a menu, so a range saved or deleted elsewhere shows at the next one. GUI thread.
struct RangeLoadItems {
    enum class Part : std::uint8_t { saved, presets };

    // 13 rows of 13 class weights, rows and columns from ace down to two.
    using Weights = std::vector<std::vector<double>>;

    struct Item {
        QString label;
        // A saved range, loaded by its combination weights; or a preset's class weights.
        std::variant<std::shared_ptr<const RangeModel>, Weights> source;

        // A saved range replaces the seat's range as one step "Apply Range"; a preset sets the
        // class weights as a "Top %" step, merged with a top-percentage change or preset load
        // just before it.
        void load(MatrixModel& model) const;
    };

    struct Section {
        QString title;
        std::vector<Item> items;
    };

    static constexpr const char* savedTitle = "Saved";
    static constexpr const char* openRaisesTitle = "Presets — Open Raises";
    static constexpr const char* defenseTitle = "Presets — Defense";

    // Saved: one section "Saved" with the library's ranges in its order, titled by name; none
    // when the library holds no range (or could not be read). Presets: the open raises, then
    // the defence ranges, each labelled by its cleaned name.
    static std::vector<Section> sections(Part part, const RangeLibrary& library);
    // The same over a list of saved ranges, for callers without a library.
    static std::vector<Section> savedSections(const std::vector<std::shared_ptr<RangeModel>>& saved);
    static std::vector<Section> presetSections();
};

} // namespace corvane
