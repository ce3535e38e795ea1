/*
 * Settles which value of an Analysis setting holds for a spot, putting the spot's stored value
 * before the app-wide one, and works out which places of the Analysis tree get an override mark.
 * The static functions take the spot as a pointer that may be null, and a null spot means no
 * overrides. They read the spot's map at the moment of asking, whereas SpotOverrideMarks takes the
 * keys once, when it is built.
 */
#include "Corvane/spots/SpotOverrides.h"

#include "Corvane/ranges/StrengthGroupsState.h"

#include <algorithm>
#include <array>
#include <utility>

namespace corvane {

namespace {

struct KeySite {
    std::string_view key;
    SpotOverrideMarkSite site;
};

// Keep the count equal to the rows: a larger one still compiles and leaves rows with an empty key
// that map to highCardTiers, the enum's first value.
constexpr std::array<KeySite, 8> siteTable{{
    {"analysisHighCardRows", SpotOverrideMarkSite::highCardTiers},
    {"analysisHighCardsPlacement", SpotOverrideMarkSite::highCardsBlock},
    {"analysisBoardPlays", SpotOverrideMarkSite::boardPlaysSection},
    {"analysisPairedBreakdown", SpotOverrideMarkSite::pairedBreakdown},
    {"analysisBackdoorPlacement", SpotOverrideMarkSite::backdoorDraws},
    {"analysisBackdoorOnlyRow", SpotOverrideMarkSite::backdoorOnlyRow},
    {"analysisDrawHistory", SpotOverrideMarkSite::drawHistory},
    {"analysisPocketPairRow", SpotOverrideMarkSite::pocketPairRow},
}};

bool isOverridable(std::string_view key)
{
    return std::ranges::find(SpotOverrideLayer::overridableKeys, key) != SpotOverrideLayer::overridableKeys.end();
}

} // namespace

std::optional<std::string> SpotOverrideLayer::value(std::string_view key) const
{
    return SpotFields::overrideValue(mOverrides, key);
}

std::string SpotOverrideLayer::value(std::string_view key, const SpotOverrideCarrier* spot, std::string globalValue)
{
    // The chain is the spot's layer, then the global one, which answers every key.
    if (spot)
        if (std::optional<std::string> own = SpotFields::overrideValue(spot->analysisOverrides(), key))
            return std::move(*own);
    return globalValue;
}

AnalysisSettingsReader::OverrideLookup SpotOverrideLayer::lookup(const SpotOverrideCarrier* spot)
{
    if (!spot)
        return {};
    // The lambda keeps the bare pointer and asks again for each key, so an override edited after
    // this call is seen through the same lookup.
    return [spot](std::string_view key, const std::string& appWide) { return value(key, spot, appWide); };
}

std::optional<QString> SpotOverrideLayer::strengthPresetOverride(const SpotOverrideCarrier* spot)
{
    if (!spot)
        return std::nullopt;
    const std::optional<std::string> name =
        SpotFields::overrideValue(spot->analysisOverrides(), StrengthGroupsState::presetOverrideKey.toStdString());
    if (!name)
        return std::nullopt;
    // The name is passed on as stored. Whether a preset has that name is for the caller to check,
    // as SpotPreflopEditor::overridePreset does.
    return QString::fromStdString(*name);
}

std::optional<SpotOverrideMarkSite> markSite(std::string_view key)
{
    const auto it = std::ranges::find(siteTable, key, &KeySite::key);
    if (it == siteTable.end())
        return std::nullopt;
    return it->site;
}

SpotOverrideMarks::SpotOverrideMarks(const SpotOverrideCarrier* spot, Panel panel) : panel(std::move(panel))
{
    if (!spot)
        return;
    // Only the keys are copied, so marks built earlier don't follow a later edit of the spot's
    // map.
    for (const auto& [key, value] : spot->analysisOverrides())
        if (isOverridable(key))
            pinned.insert(key);
}

std::set<SpotOverrideMarkSite> SpotOverrideMarks::sites() const
{
    std::set<SpotOverrideMarkSite> marked;
    for (const std::string& key : pinned)
        if (const auto site = markSite(key))
            marked.insert(*site);
    return marked;
}

} // namespace corvane
