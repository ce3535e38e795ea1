#include "Corvane/spots/SpotOverrideEditor.h"

#include <algorithm>
#include <string>

namespace corvane {

bool SpotOverrideEditor::isOverridable(std::string_view key)
{
    return std::ranges::find(SpotOverrideLayer::overridableKeys, key) != SpotOverrideLayer::overridableKeys.end();
}

bool SpotOverrideEditor::hasOverride(std::string_view key) const
{
    return isOverridable(key) && mSpot.analysisOverrides().contains(std::string(key));
}

bool SpotOverrideEditor::hasKnownOverrides() const
{
    return std::ranges::any_of(SpotOverrideLayer::overridableKeys,
                               [this](std::string_view key) { return hasOverride(key); });
}

void SpotOverrideEditor::useDefault(std::string_view key)
{
    if (hasOverride(key))
        mSpot.modifyAnalysisOverrides([key](SpotOverrides& overrides) { overrides.erase(std::string(key)); });
}

void SpotOverrideEditor::clearAll()
{
    if (!mSpot.analysisOverrides().empty())
        mSpot.setAnalysisOverrides({});
}

} // namespace corvane
