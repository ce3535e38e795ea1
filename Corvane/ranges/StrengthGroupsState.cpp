/*
 * Keeps the preflop strength groups as one JSON document in the preferences, and turns that
 * document into presets, classifiers and edited copies. load passes the stored text through read
 * and the Decoder, sets the text aside when something in it was unreadable, and uses fallback when
 * no document comes out. The remaining functions work on a loaded value: effective puts a preset's
 * buckets in place, applyRangeTexts loosens the buckets from their preset, and adoptLooseBuckets
 * gives loose ones a preset again. Nothing is cached between calls, so a change lasts only when
 * save follows it.
 */
#include "Corvane/ranges/StrengthGroupsState.h"

#include "Corvane/platform/Preferences.h"
#include "Corvane/platform/QStringText.h"
#include "CorvaneCore/cards/ComboSet.h"
#include "CorvaneCore/ranges/RangeStringCodec.h"
#include "CorvanePersistence/startup/SystemLog.h"

#include <QByteArray>
#include <QSet>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

using namespace Qt::StringLiterals;
using nlohmann::json;

namespace corvane {

const QString StrengthGroupsState::storageKey = u"preflopStrengthGroups"_s;
const QString StrengthGroupsState::backupKey = u"preflopStrengthGroupsBackup"_s;
const QString StrengthGroupsState::presetOverrideKey = u"preflopStrengthPreset"_s;
const QStringList StrengthGroupsState::typeFamilies{u"Pocket Pairs"_s, u"Broadway"_s, u"Aces"_s, u"Connectors"_s};

namespace {

// The two legacy keys are read in fallback and left in place, so a document that later cannot be
// read at all is migrated from them again.
const QString legacyPremiumKey = u"analysisPremiumRange"_s;
const QString legacyPlayableKey = u"analysisPlayableRange"_s;
const QString trashName = u"Trash"_s;
// Serves both as the migrated preset's name and as the active preset, which must match exactly for
// preset to find it.
const QString migratedPresetName = u"Migrated 3-tier"_s;

// The size is passed along so that a null character inside the text does not cut it short.
std::string utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// Reads a stored document field by field: a missing field takes its default, and a field or
// list entry that is present but unreadable is left out and remembered, so the caller can keep
// the original text aside.
class Decoder {
public:
    // The flag is set by the reading functions and never cleared, so one Decoder serves one
    // document and the answer is complete only after document has returned.
    bool droppedSomething() const { return mDropped; }

    StrengthGroupsState document(const json& object)
    {
        StrengthGroupsState state;
        // The version is carried through and written back by toText; no field is read differently
        // because of it.
        state.schemaVersion = integer(object, "schemaVersion").value_or(1);
        state.buckets = buckets(object, "buckets");
        state.remainderName = string(object, "remainderName").value_or(trashName);
        state.activePreset = string(object, "activePreset");
        state.userPresets = presets(object, "userPresets");
        state.typeVisibility = visibility(object, "typeVisibility");
        return state;
    }

private:
    // The field when present and of the wanted kind; nothing otherwise.
    const json* field(const json& object, const char* key, json::value_t type)
    {
        // A missing key is ordinary and leaves the flag alone; only a value of the wrong kind sets
        // it.
        const auto it = object.find(key);
        if (it == object.end())
            return nullptr;
        // The kinds are compared exactly, so a null under a string key counts as unreadable rather
        // than missing.
        if (it->type() != type) {
            mDropped = true;
            return nullptr;
        }
        // Points into the parsed document, which has to outlive the pointer; read holds it until
        // decoding is done.
        return &*it;
    }

    std::optional<QString> string(const json& object, const char* key)
    {
        const json* value = field(object, key, json::value_t::string);
        if (!value)
            return std::nullopt;
        return toQString(value->get_ref<const std::string&>());
    }

    // Does without field because the library stores whole numbers under two kinds: parsed numbers
    // from zero up as unsigned, negative ones as signed. So 3 takes the first branch and -1 the
    // second, while 3000000000 and 2.5 fit neither and are dropped.
    std::optional<int> integer(const json& object, const char* key)
    {
        const auto it = object.find(key);
        if (it == object.end())
            return std::nullopt;
        if (it->is_number_unsigned() && it->get<std::uint64_t>() <= std::uint64_t(INT_MAX))
            return int(it->get<std::uint64_t>());
        // An unsigned number also answers yes to is_number_integer. Without the second test,
        // 18446744073709551615 would wrap to -1 in the signed conversion and pass the range check.
        if (it->is_number_integer() && !it->is_number_unsigned()) {
            const auto number = it->get<std::int64_t>();
            if (number >= INT_MIN && number <= INT_MAX)
                return int(number);
        }
        mDropped = true;
        return std::nullopt;
    }

    std::vector<StrengthGroupsState::Bucket> buckets(const json& object, const char* key)
    {
        std::vector<StrengthGroupsState::Bucket> result;
        if (const json* list = field(object, key, json::value_t::array)) {
            // Entries keep their stored order, which ranks the buckets; when one is dropped, the
            // later ones move up.
            for (const json& entry : *list) {
                std::optional<QString> name;
                std::optional<QString> range;
                if (entry.is_object()) {
                    name = string(entry, "name");
                    range = string(entry, "range");
                }
                // string sets no flag for a missing key, so a bucket that lacks its name or range
                // is flagged here. An empty text is still a value and is kept.
                if (name && range)
                    result.push_back({*name, *range});
                else
                    mDropped = true;
            }
        }
        return result;
    }

    std::vector<StrengthGroupsState::Preset> presets(const json& object, const char* key)
    {
        std::vector<StrengthGroupsState::Preset> result;
        if (const json* list = field(object, key, json::value_t::array)) {
            for (const json& entry : *list) {
                // A preset is found by its name alone, so the name is the one part it cannot do
                // without.
                std::optional<QString> name = entry.is_object() ? string(entry, "name") : std::nullopt;
                if (!name) {
                    mDropped = true;
                    continue;
                }
                // Unreadable buckets cost the preset only those buckets: it stays in the list, if
                // need be with none, and the flag makes load keep the original text.
                result.push_back(
                    {*name, buckets(entry, "buckets"), string(entry, "remainderName").value_or(trashName)});
            }
        }
        return result;
    }

    std::map<QString, bool> visibility(const json& object, const char* key)
    {
        std::map<QString, bool> result;
        if (const json* map = field(object, key, json::value_t::object)) {
            for (const auto& [family, shown] : map->items()) {
                // Only true and false count; a 1 or a "true" in quotes is dropped, and the family
                // then shows like any other missing from the map.
                if (shown.is_boolean())
                    result[toQString(family)] = shown.get<bool>();
                else
                    mDropped = true;
            }
        }
        return result;
    }

    bool mDropped = false;
};

// Writes the keys that Decoder::buckets reads, for the document's own buckets and for each
// preset's; the two must change together.
json encode(const std::vector<StrengthGroupsState::Bucket>& buckets)
{
    // Starting from an explicit array makes an empty list come out as [], where a default value
    // would be null and read back as unreadable.
    json list = json::array();
    for (const StrengthGroupsState::Bucket& bucket : buckets)
        list.push_back({{"name", utf8(bucket.name)}, {"range", utf8(bucket.range)}});
    return list;
}

// Keeps the text of a document that could not be read in full, once per distinct text, so
// a later save cannot take the user's presets with it.
void keepAside(Preferences& defaults, const QString& text, bool readable)
{
    // load does not rewrite a partly readable document, so the same text comes by on every load
    // until the next save; stopping here avoids a log line each time.
    if (defaults.string(StrengthGroupsState::backupKey) == text)
        return;
    // There is one place for such a text: a different one replaces the one kept before.
    defaults.setString(StrengthGroupsState::backupKey, text);
    const std::string key = utf8(StrengthGroupsState::backupKey);
    if (readable)
        SystemLog::write("[StrengthGroups] parts of the stored strength groups could not be read and are left out; "
                         "the whole text is kept under '" +
                         key + "'");
    else
        SystemLog::write("[StrengthGroups] the stored strength groups could not be read; their text is kept under '" +
                         key + "' and the groups start again from the defaults");
}

} // namespace

StrengthGroupsState StrengthGroupsState::load(Preferences& defaults)
{
    // The file format drops the quotes of a document written into the file by hand and splits
    // it at its commas; the line as written is the document.
    std::optional<QString> text = defaults.writtenText(storageKey);
    // Remembered because a text found this way has to be stored again in the ordinary form once it
    // has been read.
    const bool asWritten = text.has_value();
    if (!text)
        text = defaults.string(storageKey);
    if (!text)
        return fallback(defaults);
    Reading reading = read(*text);
    // Has to run before fallback, which stores a fresh document over the very text being kept.
    if (reading.droppedSomething || !reading.state)
        keepAside(defaults, *text, reading.state.has_value());
    if (!reading.state)
        return fallback(defaults);
    // Kept as one text from now on: the file format's own form of the line would not read.
    if (asWritten)
        defaults.setString(storageKey, *text);
    // The state may lack the dropped parts while the preferences still hold the full text; only a
    // later save replaces it.
    return std::move(*reading.state);
}

// Writes every field, so a state loaded earlier overwrites whatever another writer has saved
// since. Load, change and save in one go.
void StrengthGroupsState::save(Preferences& defaults) const
{
    defaults.setString(storageKey, toText());
}

StrengthGroupsState StrengthGroupsState::fallback(Preferences& defaults)
{
    // An empty legacy text counts as stored: it was the user's choice.
    const std::optional<QString> premium = defaults.string(legacyPremiumKey);
    const std::optional<QString> playable = defaults.string(legacyPlayableKey);
    StrengthGroupsState state;
    state.remainderName = trashName;
    // One stored legacy text is enough to migrate, and the other bucket takes the engine's
    // default: with only the premium text stored, Playable gets defaultPlayable.
    if (premium || playable) {
        state.buckets = {
            {u"Premium"_s, premium.value_or(toQString(PreflopClassifier::defaultPremium))},
            {u"Playable"_s, playable.value_or(toQString(PreflopClassifier::defaultPlayable))},
        };
        state.activePreset = migratedPresetName;
        // The buckets are stored twice, as the document's own and as a preset, because effective
        // looks up the active preset by name and takes its definition.
        state.userPresets = {{migratedPresetName, state.buckets, trashName}};
        state.save(defaults);
        SystemLog::write("[StrengthGroups] migrated legacy Premium/Playable \u2192 user preset 'Migrated 3-tier'");
        return state;
    }
    // The five-tier preset comes first in the list. It is copied, since the list is a temporary
    // that is gone after this line.
    const Preset standard = builtInPresets().front();
    state.buckets = standard.buckets;
    state.activePreset = standard.name;
    // Stored at once, so the next load finds a document and does not come back here.
    state.save(defaults);
    return state;
}

StrengthGroupsState StrengthGroupsState::prepareAtLaunch(Preferences& defaults)
{
    StrengthGroupsState state = load(defaults);
    // Loose buckets remain when edits were saved without a preset name. A document that names a
    // preset is returned without another write.
    if (!state.activePreset) {
        state = state.adoptLooseBuckets();
        state.save(defaults);
    }
    return state;
}

// Built anew on each call from the engine's ranges. A document with a built-in preset active
// therefore gets the engine's present ranges through effective, even when the buckets stored with
// it differ.
std::vector<StrengthGroupsState::Preset> StrengthGroupsState::builtInPresets()
{
    const std::vector<PresetLabel>& labels = builtInPresetLabels();
    // The presets take their names by position, so this function and the label list have to keep
    // the same order.
    Preset fiveTier{labels[0].name, {}, trashName};
    for (const PreflopClassifier::StrengthBucket& bucket : PreflopClassifier::defaultFiveTier())
        fiveTier.buckets.push_back({toQString(bucket.name), toQString(bucket.range)});
    Preset classic{labels[1].name,
                   {{u"Premium"_s, toQString(PreflopClassifier::defaultPremium)},
                    {u"Playable"_s, toQString(PreflopClassifier::defaultPlayable)}},
                   trashName};
    return {std::move(fiveTier), std::move(classic)};
}

const std::vector<StrengthGroupsState::PresetLabel>& StrengthGroupsState::builtInPresetLabels()
{
    // The name is what documents store and preset compares; the label is only for display.
    // Changing a name would leave stored documents pointing at no preset, and effective would then
    // use the buckets they carry. The list is built on the first call and stays for the life of
    // the program, so references to it remain valid.
    static const std::vector<PresetLabel> labels{
        {u"Corvane 5-tier (default)"_s, u"Corvane 5-tier"_s},
        {u"Classic 3-tier"_s, u"Classic 3-tier"_s},
    };
    return labels;
}

QString StrengthGroupsState::displayLabel(const QString& presetName)
{
    // Only names are matched, with letter case: "Corvane 5-tier (default)" becomes "Corvane
    // 5-tier", and a label passed in comes back unchanged.
    for (const PresetLabel& builtIn : builtInPresetLabels())
        if (builtIn.name == presetName)
            return builtIn.label;
    return presetName;
}

std::optional<StrengthGroupsState::Preset> StrengthGroupsState::preset(const QString& name) const
{
    // Built-ins first, so a user preset never shadows one of the same name.
    for (Preset& builtIn : builtInPresets())
        if (builtIn.name == name)
            return std::move(builtIn);
    // The result is a copy; changing it does not change the preset in userPresets.
    for (const Preset& own : userPresets)
        if (own.name == name)
            return own;
    return std::nullopt;
}

StrengthGroupsState StrengthGroupsState::effective(const std::optional<QString>& spotOverride,
                                                   const StrengthGroupsState& defaults)
{
    const QString wanted = spotOverride.value_or(defaults.activePreset.value_or(QString()));
    std::optional<Preset> chosen = defaults.preset(wanted);
    if (!chosen)
        return defaults;
    // Only the three fields a preset defines are replaced; the user presets and type visibility
    // stay the document's. The result is for reading: saving it would store a spot's override as
    // the active preset for everyone.
    StrengthGroupsState state = defaults;
    state.buckets = std::move(chosen->buckets);
    state.remainderName = std::move(chosen->remainderName);
    state.activePreset = std::move(chosen->name);
    return state;
}

// Uses the buckets as they stand and does not look up activePreset, so call effective first when
// the preset's definition is wanted. The order is kept, as it ranks the groups.
PreflopClassifier StrengthGroupsState::classifier() const
{
    std::vector<PreflopClassifier::StrengthBucket> list;
    list.reserve(buckets.size());
    for (const Bucket& bucket : buckets)
        list.push_back({utf8(bucket.name), utf8(bucket.range)});
    return PreflopClassifier(list, utf8(remainderName));
}

StrengthGroupsState StrengthGroupsState::adoptLooseBuckets() const
{
    // Makes a repeated call harmless: once a preset is active, the state comes back as it is.
    if (activePreset)
        return *this;
    QStringList names;
    for (const PresetLabel& builtIn : builtInPresetLabels())
        names << builtIn.name;
    for (const Preset& own : userPresets)
        names << own.name;
    StrengthGroupsState state = *this;
    // The search ignores letter case: with user presets "custom" and "Custom 2", the new one is
    // "Custom 3".
    const QString name = uniqueName(u"Custom"_s, names);
    state.userPresets.push_back({name, buckets, remainderName});
    state.activePreset = name;
    return state;
}

// Walks the buckets from first to last and notes each combination the first time a bucket holds
// it; later buckets have it set to zero.
std::vector<StrengthGroupsState::Bucket> StrengthGroupsState::exclusiveBuckets(const std::vector<Bucket>& buckets)
{
    ComboSet claimed;
    std::vector<Bucket> result;
    result.reserve(buckets.size());
    for (const Bucket& bucket : buckets) {
        WeightedRange range = RangeStringCodec::parse(utf8(bucket.range));
        for (int i = 0; i < COMBO_NB; ++i) {
            // A combination without weight is not claimed, so a later bucket can still hold it.
            if (range.weightAt(i) <= 0)
                continue;
            const HandCombo combo = HandCombo::fromIndex(i);
            // Any positive weight claims the whole combination: held at 0.25 in the first bucket
            // and 1 in the second, it stays at 0.25 in the first and leaves the second altogether.
            if (claimed.contains(combo))
                range.setAt(i, 0);
            else
                claimed.insert(combo);
        }
        // A bucket left with no hands is still returned, so result indexes match those of the
        // input.
        result.push_back({bucket.name, toQString(RangeStringCodec::serialize(range, RangeStringCodec::Style::upi))});
    }
    return result;
}

void StrengthGroupsState::applyRangeTexts(const RangeTexts& texts)
{
    for (const auto& [index, text] : texts)
        if (index >= 0 && std::size_t(index) < buckets.size())
            buckets[std::size_t(index)].range = text;
    // Without this, effective would replace the edited buckets with the preset's stored
    // definition. It happens even when no text was written.
    activePreset.reset();
}

QStringList StrengthGroupsState::takenPresetNames() const
{
    QStringList names;
    // Labels count as taken too, since a user preset called "Corvane 5-tier" would look just like
    // the built-in one on screen.
    for (const PresetLabel& builtIn : builtInPresetLabels())
        names << builtIn.name << builtIn.label;
    for (const Preset& own : userPresets)
        names << own.name;
    return names;
}

bool StrengthGroupsState::isPresetNameTaken(const QString& candidate) const
{
    // A preset's own name is in the list as well, so a rename that changes only letter case is
    // reported as taken.
    const QStringList names = takenPresetNames();
    return std::any_of(names.begin(), names.end(),
                       [&candidate](const QString& name) { return name.compare(candidate, Qt::CaseInsensitive) == 0; });
}

QString StrengthGroupsState::toText() const
{
    json presets = json::array();
    for (const Preset& own : userPresets)
        presets.push_back(
            {{"name", utf8(own.name)}, {"buckets", encode(own.buckets)}, {"remainderName", utf8(own.remainderName)}});
    // An explicit object makes an empty map come out as {}, which Decoder::visibility accepts;
    // null would count as unreadable.
    json visibility = json::object();
    for (const auto& [family, shown] : typeVisibility)
        visibility[utf8(family)] = shown;
    // The library keeps object keys sorted, so equal states give equal text whatever the order
    // here.
    json document = {
        {"schemaVersion", schemaVersion}, {"buckets", encode(buckets)},   {"remainderName", utf8(remainderName)},
        {"userPresets", presets},         {"typeVisibility", visibility},
    };
    // With no active preset the key is left out rather than written as null, which field would
    // take for an unreadable value.
    if (activePreset)
        document["activePreset"] = utf8(*activePreset);
    // QString gives well-formed UTF-8, so replacing never changes a user's text.
    return toQString(document.dump(-1, ' ', false, json::error_handler_t::replace));
}

StrengthGroupsState::Reading StrengthGroupsState::read(const QString& text)
{
    // With exceptions turned off, broken text gives a discarded value instead of a throw.
    const json document = json::parse(utf8(text), nullptr, false);
    // Valid JSON such as [] is refused too. The empty Reading has its dropped flag unset, which is
    // why load tests the state separately.
    if (document.is_discarded() || !document.is_object())
        return {};
    Decoder decoder;
    // Decoding has to finish before the flag is asked for, because the flag fills up along the
    // way.
    StrengthGroupsState state = decoder.document(document);
    return {std::move(state), decoder.droppedSomething()};
}

// Compares in lower case but returns the base in its own spelling: "Custom" against "CUSTOM" and
// "custom 2" gives "Custom 3".
QString uniqueName(const QString& base, const QStringList& names)
{
    QSet<QString> lowered;
    for (const QString& name : names)
        lowered.insert(name.toLower());
    const QString loweredBase = base.toLower();
    if (!lowered.contains(loweredBase))
        return base;
    // Needs no upper limit: the list is finite, so some number is free.
    for (int n = 2;; ++n) {
        const QString suffix = u' ' + QString::number(n);
        if (!lowered.contains(loweredBase + suffix))
            return base + suffix;
    }
}

} // namespace corvane
