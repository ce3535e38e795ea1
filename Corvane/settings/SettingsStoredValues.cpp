/*
 * Gives the settings panes typed access to single preference keys, with a default for each read
 * that yields no value. Getters go through flag or text, which ask the preferences again on every
 * call, so nothing is cached and a write shows in the next read. The Analysis getters take a
 * further step through analysisFlag or analysisText, which fetch the default from the catalogue;
 * the others name their default on the spot. Setters write straight through without checking the
 * value.
 */
#include "Corvane/settings/SettingsStoredValues.h"

#include "Corvane/analysis/AnalysisCatalog.h"
#include "Corvane/platform/Preferences.h"

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// These four keys are shared by their getter and setter, and their defaults stand in the getters
// below, not in the catalogue.
const QString cellColorKey = u"matrixCellColorMode"_s;
const QString autoTagsKey = u"homeShowAutoTags"_s;
const QString startsWithKey = u"spotStartsWith"_s;
const QString tagSortKey = u"homeTagSort"_s;

} // namespace

bool SettingsStoredValues::flag(const QString& key, bool fallback) const
{
    return mDefaults.boolean(key).value_or(fallback);
}

QString SettingsStoredValues::text(const QString& key, const QString& fallback) const
{
    return mDefaults.string(key).value_or(fallback);
}

bool SettingsStoredValues::analysisFlag(const char* key) const
{
    // The default is looked up on each call, even when the preference holds a value, because it is
    // an argument of flag.
    return flag(QString::fromLatin1(key), AnalysisCatalog::settingIsOn(key));
}

QString SettingsStoredValues::analysisText(const char* key) const
{
    const auto& byKey = AnalysisCatalog::settingByKey();
    const auto found = byKey.find(key);
    // A key the catalogue lacks gets empty text as its default, so the iterator is never
    // dereferenced at the end.
    const std::string_view fallback = found == byKey.end() ? std::string_view() : found->second->defaultRaw;
    // The length is passed along because a string_view need not end in a zero byte.
    return text(QString::fromLatin1(key), QString::fromUtf8(fallback.data(), static_cast<qsizetype>(fallback.size())));
}

QString SettingsStoredValues::cellColorRaw() const
{
    // The default is a stored value, not a label: the settings row for the grid colors shows "By
    // type" as "Strong".
    return text(cellColorKey, u"By type"_s);
}
void SettingsStoredValues::setCellColorRaw(const QString& raw)
{
    mDefaults.setString(cellColorKey, raw);
}
bool SettingsStoredValues::showBars() const
{
    return analysisFlag("analysisPercentageBars");
}
void SettingsStoredValues::setShowBars(bool on)
{
    // The Analysis keys are spelled out in both getter and setter; the two spellings have to stay
    // equal, or a written value would not be read back.
    mDefaults.setBoolean(u"analysisPercentageBars"_s, on);
}
QString SettingsStoredValues::hcRows() const
{
    return analysisText("analysisHighCardRows");
}
void SettingsStoredValues::setHcRows(const QString& raw)
{
    mDefaults.setString(u"analysisHighCardRows"_s, raw);
}
bool SettingsStoredValues::showPocketPair() const
{
    return analysisFlag("analysisPocketPairRow");
}
void SettingsStoredValues::setShowPocketPair(bool on)
{
    mDefaults.setBoolean(u"analysisPocketPairRow"_s, on);
}
bool SettingsStoredValues::showBackdoorOnly() const
{
    return analysisFlag("analysisBackdoorOnlyRow");
}
void SettingsStoredValues::setShowBackdoorOnly(bool on)
{
    mDefaults.setBoolean(u"analysisBackdoorOnlyRow"_s, on);
}
bool SettingsStoredValues::showDrawHistory() const
{
    return analysisFlag("analysisDrawHistory");
}
void SettingsStoredValues::setShowDrawHistory(bool on)
{
    mDefaults.setBoolean(u"analysisDrawHistory"_s, on);
}
QString SettingsStoredValues::hcPlacement() const
{
    return analysisText("analysisHighCardsPlacement");
}
void SettingsStoredValues::setHcPlacement(const QString& raw)
{
    mDefaults.setString(u"analysisHighCardsPlacement"_s, raw);
}
QString SettingsStoredValues::bdPlacement() const
{
    return analysisText("analysisBackdoorPlacement");
}
void SettingsStoredValues::setBdPlacement(const QString& raw)
{
    mDefaults.setString(u"analysisBackdoorPlacement"_s, raw);
}
bool SettingsStoredValues::showBoardPlays() const
{
    return analysisFlag("analysisBoardPlays");
}
void SettingsStoredValues::setShowBoardPlays(bool on)
{
    mDefaults.setBoolean(u"analysisBoardPlays"_s, on);
}
bool SettingsStoredValues::showPairedBreakdown() const
{
    return analysisFlag("analysisPairedBreakdown");
}
void SettingsStoredValues::setShowPairedBreakdown(bool on)
{
    mDefaults.setBoolean(u"analysisPairedBreakdown"_s, on);
}
bool SettingsStoredValues::showAutoTags() const
{
    return flag(autoTagsKey, true);
}
void SettingsStoredValues::setShowAutoTags(bool on)
{
    mDefaults.setBoolean(autoTagsKey, on);
}
QString SettingsStoredValues::startsWithRaw() const
{
    // Again the stored value, which the "Starts with" row shows as "Villain 1 range".
    return text(startsWithKey, u"villain"_s);
}
void SettingsStoredValues::setStartsWithRaw(const QString& raw)
{
    mDefaults.setString(startsWithKey, raw);
}
QString SettingsStoredValues::tagSortRaw() const
{
    return text(tagSortKey, u"az"_s);
}
void SettingsStoredValues::setTagSortRaw(const QString& raw)
{
    mDefaults.setString(tagSortKey, raw);
}

} // namespace corvane
