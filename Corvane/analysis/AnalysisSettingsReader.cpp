/*
 * Resolves a setting in two steps: appWideText finds the app-wide text, then the override
 * function, if there is one, gets that text and has the last word. sectionSettings gathers the
 * resolved values into the one struct that section building reads.
 */
#include "Corvane/analysis/AnalysisSettingsReader.h"

#include "Corvane/analysis/AnalysisCategorySets.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/platform/QStringText.h"

namespace corvane {

namespace {

const AnalysisCatalog::Setting* settingOf(std::string_view key)
{
    const auto& byKey = AnalysisCatalog::settingByKey();
    const auto it = byKey.find(key);
    return it == byKey.end() ? nullptr : it->second;
}

} // namespace

// Only a reference to the preferences is kept, so they must outlive the reader; each call reads
// them afresh.
AnalysisSettingsReader::AnalysisSettingsReader(const Preferences& defaults, OverrideLookup overrides)
    : mDefaults(defaults), mOverrides(std::move(overrides))
{
}

std::string AnalysisSettingsReader::appWideText(std::string_view key) const
{
    const AnalysisCatalog::Setting* setting = settingOf(key);
    if (!setting)
        return {};
    if (setting->isOnOff()) {
        const bool on = mDefaults.boolean(toQString(key)).value_or(setting->defaultRaw == "true");
        return on ? "true" : "false";
    }
    if (const auto stored = mDefaults.string(toQString(key)))
        return stored->toStdString();
    return std::string(setting->defaultRaw);
}

std::string AnalysisSettingsReader::text(std::string_view key) const
{
    std::string appWide = appWideText(key);
    return mOverrides ? mOverrides(key, appWide) : appWide;
}

bool AnalysisSettingsReader::isOn(std::string_view key) const
{
    const std::string appWide = appWideText(key);
    // Does not go through text(), because the app-wide value is still needed as the fallback: with
    // "true" app-wide and an override of "maybe", the setting stays on. An unknown key is off
    // unless the override says "true".
    const std::string resolved = mOverrides ? mOverrides(key, appWide) : appWide;
    if (resolved == "true" || resolved == "false")
        return resolved == "true";
    return appWide == "true";
}

AnalysisCatalog::SectionSettings AnalysisSettingsReader::sectionSettings(std::span<const Card> placedBoard) const
{
    AnalysisCatalog::SectionSettings s;
    // The count of placed cards, so a flop with an Unknown turn still gives 3.
    s.street = int(placedBoard.size());
    s.boardPlays = isOn("analysisBoardPlays");
    // The breakdown needs the board-plays section and a board that plays by itself.
    s.relMode = s.boardPlays && isOn("analysisPairedBreakdown") && boardOnlyRows(placedBoard).has_value();
    s.highCardsPlacement = text("analysisHighCardsPlacement");
    s.highCardRows = text("analysisHighCardRows");
    s.backdoorPlacement = text("analysisBackdoorPlacement");
    s.backdoorOnlyRow = isOn("analysisBackdoorOnlyRow");
    return s;
}

} // namespace corvane
