/*
 * Turns saved ranges or built-in presets into titled menu sections, and loads a chosen entry into
 * a seat's matrix. Each item carries its own source, so load needs neither the library nor the
 * section it came from.
 */
#include "Corvane/spots/RangeLoadItems.h"

#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/spots/SampleSpot.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "CorvanePersistence/library/RangeConversions.h"

#include <type_traits>

namespace corvane {

namespace {

RangeLoadItems::Section presetSection(const char* title, const std::vector<SavedRange>& presets)
{
    RangeLoadItems::Section section{QString::fromUtf8(title), {}};
    // Only the label is cleaned; the weights are taken as the preset has them.
    for (const SavedRange& preset : presets)
        section.items.push_back({SampleSpot::cleanedPresetName(QString::fromStdString(preset.name)), preset.weights});
    return section;
}

} // namespace

void RangeLoadItems::Item::load(MatrixModel& model) const
{
    std::visit(
        [&model](const auto& loaded) {
            // The decay strips the const reference of the visitor's argument; without it the
            // comparison would never be true. A null saved range loads nothing.
            if constexpr (std::is_same_v<std::decay_t<decltype(loaded)>, Weights>)
                model.applyTopPercent(loaded);
            else if (loaded)
                model.applyRange(RangeConversions::weightedRange(loaded->comboWeights()));
        },
        source);
}

std::vector<RangeLoadItems::Section> RangeLoadItems::sections(Part part, const RangeLibrary& library)
{
    return part == Part::saved ? savedSections(library.savedRanges()) : presetSections();
}

std::vector<RangeLoadItems::Section>
RangeLoadItems::savedSections(const std::vector<std::shared_ptr<RangeModel>>& saved)
{
    // An empty list gives no section at all, not a title with nothing under it.
    if (saved.empty())
        return {};
    Section section{QString::fromUtf8(savedTitle), {}};
    // The item shares ownership, so the range outlives its removal from the list while the item
    // exists.
    for (const std::shared_ptr<RangeModel>& range : saved)
        section.items.push_back({QString::fromStdString(range->name()), std::shared_ptr<const RangeModel>(range)});
    return {std::move(section)};
}

std::vector<RangeLoadItems::Section> RangeLoadItems::presetSections()
{
    return {presetSection(openRaisesTitle, RangeStore::openRaises()),
            presetSection(defenseTitle, RangeStore::defenseRanges())};
}

} // namespace corvane
