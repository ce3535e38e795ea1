#pragma once

#include "Corvane/analysis/AnalysisSettingsReader.h"
#include "CorvaneCore/base/RawValueTable.h"
#include "CorvanePersistence/library/SpotFields.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace corvane {

// A spot's own values for Analysis settings: setting key to raw value, in the form the
// app-wide settings store them. An absent key means the app-wide value applies.
using SpotOverrides = std::map<std::string, std::string>;

// Something that keeps a spot's overrides: the open spot or its stored record.
class SpotOverrideCarrier {
public:
    virtual const SpotOverrides& analysisOverrides() const = 0;
    virtual void setAnalysisOverrides(SpotOverrides overrides) = 0;

    // Reads the map, lets change edit a copy and writes it back in one assignment.
    template<typename Change>
    void modifyAnalysisOverrides(Change&& change)
    {
        SpotOverrides overrides = analysisOverrides();
        change(overrides);
        setAnalysisOverrides(std::move(overrides));
    }

protected:
    ~SpotOverrideCarrier() = default;
};

// One layer of the chain that resolves a setting's raw value.
class AnalysisSettingLayer {
public:
    virtual ~AnalysisSettingLayer() = default;
    virtual std::optional<std::string> value(std::string_view key) const = 0;
};

// The spot's layer: answers only the overridable keys the spot has a value for.
class SpotOverrideLayer final : public AnalysisSettingLayer {
public:
    // The ten settings a spot may override; any other key in a spot's map is never read.
    static constexpr const auto& overridableKeys = SpotFields::overrideKeys;

    explicit SpotOverrideLayer(SpotOverrides overrides) : mOverrides(std::move(overrides)) {}

    const SpotOverrides& overrides() const { return mOverrides; }
    std::optional<std::string> value(std::string_view key) const override;

    // The effective raw value: the spot's override of an overridable key, else the global
    // value. The spot's map is read at each call. Without a spot, always the global value.
    static std::string value(std::string_view key, const SpotOverrideCarrier* spot, std::string globalValue);

    // The spot layer of the Analysis settings reader. The spot must outlive the lookup; without
    // a spot the lookup is empty and every setting keeps its app-wide value.
    static AnalysisSettingsReader::OverrideLookup lookup(const SpotOverrideCarrier* spot);

    // The strength preset the spot names for its own preflop rows, for
    // StrengthGroupsState::effective; none without a spot or without that override.
    static std::optional<QString> strengthPresetOverride(const SpotOverrideCarrier* spot);

private:
    SpotOverrides mOverrides;
};

// The last layer: the app-wide value, for every key.
class GlobalDefaultLayer final : public AnalysisSettingLayer {
public:
    explicit GlobalDefaultLayer(std::string raw) : mRaw(std::move(raw)) {}

    std::optional<std::string> value(std::string_view) const override { return mRaw; }

private:
    std::string mRaw;
};

// The places of the Analysis tree that show an override mark.
enum class SpotOverrideMarkSite : std::uint8_t {
    highCardTiers,
    highCardsBlock,
    boardPlaysSection,
    pairedBreakdown,
    backdoorDraws,
    backdoorOnlyRow,
    drawHistory,
    pocketPairRow,
};

inline constexpr auto spotOverrideMarkSiteTexts =
    rawValueTable<SpotOverrideMarkSite>("highCardTiers", "highCardsBlock", "boardPlaysSection", "pairedBreakdown",
                                        "backdoorDraws", "backdoorOnlyRow", "drawHistory", "pocketPairRow");

constexpr std::string_view rawValue(SpotOverrideMarkSite site)
{
    return spotOverrideMarkSiteTexts.text(site);
}

// Exactly one of the raw values; nothing for any other text.
constexpr std::optional<SpotOverrideMarkSite> spotOverrideMarkSite(std::string_view raw)
{
    return spotOverrideMarkSiteTexts.find(raw);
}

// The site an overridden key marks; "analysisPercentageBars", "preflopStrengthPreset" and every
// key outside the ten mark none.
std::optional<SpotOverrideMarkSite> markSite(std::string_view key);

// Which Analysis sections a spot governs with its own settings.
struct SpotOverrideMarks {
    // The values the Analysis view resolved for the spot when it built the marks, by which it
    // decides whether a marked site is on screen.
    struct Panel {
        int street = 0;
        std::string highCardsPlacement;
        std::string backdoorPlacement;
        bool boardPlays = false;
        bool pairedBoard = false;
        bool pocketPairRow = false;

        bool operator==(const Panel&) const = default;
    };

    // The spot's overridden keys that are overridable; empty without a spot.
    std::set<std::string, std::less<>> pinned;
    Panel panel;

    SpotOverrideMarks(const SpotOverrideCarrier* spot, Panel panel);

    std::set<SpotOverrideMarkSite> sites() const;
};

} // namespace corvane
