#pragma once

#include "Corvane/equity/EquityLiveModel.h"
#include "Corvane/spots/SampleSpotID.h"
#include "Corvane/updates/AnalyticsRecorder.h"
#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/preflop/SavedRange.h"
#include "CorvaneCore/ranges/WeightedRange.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace corvane {

class Executor;
class Preferences;
class SpotSession;
class SpotStore;

// The sample spot a new user finds on Home and the onboarding tour runs over.
namespace SampleSpot {

// A second id Home treats as the sample: 5A3D1E00-0000-4000-8000-0000000004A3.
inline constexpr Uuid alternateSampleSpotID{
    Uuid::Bytes{0x5A, 0x3D, 0x1E, 0x00, 0x00, 0x00, 0x40, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xA3}};

inline constexpr std::string_view seededKey = "sampleSpotSeeded";
inline constexpr std::string_view tourPendingKey = "onboardingTourPending";
inline constexpr std::string_view homeSpotEverOpenedKey = "homeSpotEverOpened";

inline constexpr std::string_view name = "Pocket Jacks Meet the Ace (Again)";
inline constexpr std::string_view notes = "Jacks again. He raises the button, you call, and the flop brings an ace.\n"
                                          "Does he have it? Ask his range, not your gut.";
inline constexpr std::array<std::string_view, 5> board{"As", "7d", "2c", "", ""};
// The preset villain 1 opens with, as its cleaned name reads.
inline constexpr std::string_view villainPreset = "BTN Open";

// J♥ then J♦.
using Hand = std::array<Card, 2>;
inline constexpr Hand heroHand{Card(Rank::jack, Suit::hearts), Card(Rank::jack, Suit::diamonds)};
// The Hero's only combination at full weight.
WeightedRange heroRange();

// The position label of a seat of the sample when no played hand gives one: "BB" for the
// Hero, "BTN" for villain 1, none for the others.
std::optional<QString> position(int slot);

// A preset name without a trailing "~45%"-style share, and with "3bet" written "3-Bet".
QString cleanedPresetName(const QString& name);
// The first preset whose cleaned name is the villain's preset, or none.
const SavedRange* villainPresetAmong(const std::vector<SavedRange>& presets);

// A new, unsaved spot holding the sample, made as any new spot is; it has no spotID yet.
std::unique_ptr<SpotSession> make(Executor& executor, EquityLiveModel::Compute compute, AnalyticsRecorder analytics,
                                  const std::vector<SavedRange>& presets);

using Maker = std::function<std::unique_ptr<SpotSession>()>;

// Stores the sample once for a new user: not while an error-tier start-up alert waits, not
// into a library that holds spots or could not be read, and never again once it was seeded or
// the user opened a spot from Home. True when it was stored.
bool seedIfNeeded(SpotStore& store, Preferences& defaults, bool errorAlertWaiting, const Maker& make);

} // namespace SampleSpot

// J♥ J♦ when the spot is the stored sample, its Hero is present and the Hero's composed range is
// still exactly the sample's; otherwise none.
std::optional<SampleSpot::Hand> sampleHeroHand(const SpotSession& session);

} // namespace corvane
