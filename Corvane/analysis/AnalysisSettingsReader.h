#pragma once

#include "Corvane/analysis/AnalysisCatalog.h"
#include "CorvaneCore/cards/Card.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace corvane {

class Preferences;

// One spot's Analysis settings. A setting's app-wide value is what the preferences hold under
// its key (for an on/off setting only a stored Boolean counts), else the table's default; the
// spot's override layer then answers with the spot's own value or that app-wide one.
class AnalysisSettingsReader {
public:
    // The spot's text for a setting key, given the app-wide text as the default. Empty when
    // there is no spot: every setting keeps its app-wide value.
    using OverrideLookup = std::function<std::string(std::string_view key, const std::string& appWide)>;

    explicit AnalysisSettingsReader(const Preferences& defaults, OverrideLookup overrides = {});

    // "true" or "false" for an on/off setting, else the stored text; empty for a key that names
    // no setting.
    std::string appWideText(std::string_view key) const;
    // The spot's text, passed on unchanged even when it is none of the setting's choices.
    std::string text(std::string_view key) const;
    // An override of "true" or "false" decides; any other text keeps the app-wide value.
    bool isOn(std::string_view key) const;

    // The settings that pick each section's rows, for the board's placed cards (Unknown cards
    // left out).
    AnalysisCatalog::SectionSettings sectionSettings(std::span<const Card> placedBoard) const;

private:
    const Preferences& mDefaults;
    OverrideLookup mOverrides;
};

} // namespace corvane
