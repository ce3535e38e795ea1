#pragma once

#include "CorvaneCore/preflop/PreflopClassifier.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace corvane {

class Preferences;

// The preflop strength groups: named buckets, strongest first, and a remainder that takes
// every hand no bucket lists; the preset the buckets come from, the user's own presets and
// which hand-type families show in the Analysis. One document lives in the preferences and
// nothing holds it in memory: readers load it when they need it, writers save it whole.
struct StrengthGroupsState {
    struct Bucket {
        QString name;
        // Range-string notation; what the codec cannot read gives no hand.
        QString range;

        bool operator==(const Bucket&) const = default;
    };

    struct Preset {
        QString name;
        std::vector<Bucket> buckets;
        QString remainderName;

        bool operator==(const Preset&) const = default;
    };

    // A built-in preset's name and the label it is shown under.
    struct PresetLabel {
        QString name;
        QString label;
    };

    // The preference that holds the document as JSON text.
    static const QString storageKey;
    // Where the text of a stored document that could not be read in full is kept aside.
    static const QString backupKey;
    // The per-spot setting that names the preset a spot uses instead of the global one.
    static const QString presetOverrideKey;
    // The families the Preflop settings write into typeVisibility.
    static const QStringList typeFamilies;

    int schemaVersion = 1;
    std::vector<Bucket> buckets;
    QString remainderName;
    // None: the buckets are loose edits that belong to no preset.
    std::optional<QString> activePreset;
    std::vector<Preset> userPresets;
    // A family missing from the map is shown.
    std::map<QString, bool> typeVisibility;

    bool operator==(const StrengthGroupsState&) const = default;

    // The stored document, or the fallback (which is then stored) when none can be read.
    // A document with unreadable parts reads with their defaults, and its text is kept
    // under backupKey, so nothing the user made is lost when it is saved again.
    static StrengthGroupsState load(Preferences& defaults);
    // Replaces the stored document.
    void save(Preferences& defaults) const;
    // The document migrated from the older Premium and Playable preferences when either is
    // stored, else the default one; stored before it is returned.
    static StrengthGroupsState fallback(Preferences& defaults);
    // The launch step: loads the document and gives loose buckets a preset of their own, so
    // every launch starts with a document that names its active preset.
    static StrengthGroupsState prepareAtLaunch(Preferences& defaults);

    // "Corvane 5-tier (default)" and "Classic 3-tier", fresh from the engine's defaults.
    static std::vector<Preset> builtInPresets();
    // The built-in presets' names with their labels, in the same order.
    static const std::vector<PresetLabel>& builtInPresetLabels();
    // The label a built-in preset is shown under; any other name shows as itself.
    static QString displayLabel(const QString& presetName);

    // The first built-in preset, then user preset, with exactly this name.
    std::optional<Preset> preset(const QString& name) const;

    // The groups a spot's preflop Analysis uses: the preset the spot's own override names,
    // else the active preset's stored definition, else the document's loose buckets.
    // spotOverride is the spot's presetOverrideKey override, none without a spot or override.
    static StrengthGroupsState effective(const std::optional<QString>& spotOverride,
                                         const StrengthGroupsState& defaults);

    // At most the first seven buckets; no bucket at all gives the classifier's own default.
    PreflopClassifier classifier() const;

    // With no active preset, the buckets become the user preset "Custom" (or the first free
    // "Custom N") and that preset becomes active.
    StrengthGroupsState adoptLooseBuckets() const;

    // The buckets with every combination left only in the first bucket that holds it; every
    // range comes back written in the weighted style.
    static std::vector<Bucket> exclusiveBuckets(const std::vector<Bucket>& buckets);

    // Range texts by bucket index, as the editor and the brush hand them around.
    using RangeTexts = std::map<int, QString>;
    // Writes each text into the bucket of its index, skipping indexes outside the buckets; the
    // edited buckets then belong to no preset until they are saved under a name.
    void applyRangeTexts(const RangeTexts& texts);

    // The built-in names and labels, then the user presets' names.
    QStringList takenPresetNames() const;
    // Whether the candidate, as given, equals a taken name ignoring case.
    bool isPresetNameTaken(const QString& candidate) const;

    // The document as compact JSON text, and read back; reading never fails.
    QString toText() const;
    struct Reading;
    static Reading read(const QString& text);
};

// What a stored text gave: the document, unless the text is no JSON object, and whether
// anything in it was present but unreadable (and so dropped).
struct StrengthGroupsState::Reading {
    std::optional<StrengthGroupsState> state;
    bool droppedSomething = false;
};

// The base, or the base followed by a blank and the first number from 2 that no name of the
// list takes, compared without letter case.
QString uniqueName(const QString& base, const QStringList& names);

} // namespace corvane
