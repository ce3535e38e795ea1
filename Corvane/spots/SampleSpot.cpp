/*
 * Builds the sample spot, stores it once for a new user and recognises it later. seedIfNeeded runs
 * its checks first, calls the maker only when they pass, and sets its flags only after the store
 * has taken the spot. make and sampleHeroHand both go through heroRange, so the range installed
 * and the range recognised stay the same.
 */
#include "Corvane/spots/SampleSpot.h"

#include "Corvane/platform/Preferences.h"
#include "Corvane/platform/QStringText.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "CorvaneCore/cards/HandCombo.h"

#include <QRegularExpression>

#include <unordered_map>

using namespace Qt::StringLiterals;

namespace corvane {

namespace SampleSpot {

namespace {

constexpr int heroSlot = 0;
constexpr int villainSlot = 1;

} // namespace

WeightedRange heroRange()
{
    return WeightedRange(std::unordered_map<HandCombo, double>{{HandCombo(heroHand[0], heroHand[1]), 1.0}});
}

std::optional<QString> position(int slot)
{
    switch (slot) {
    case heroSlot: return u"BB"_s;
    case villainSlot: return u"BTN"_s;
    default: return std::nullopt;
    }
}

QString cleanedPresetName(const QString& name)
{
    // Needs white space before the tilde and the share at the very end: "BTN Open ~45.5%" becomes
    // "BTN Open", while a share in mid-name stays.
    static const QRegularExpression share(u"\\s+~\\d+(\\.\\d+)?%$"_s);
    // The word boundaries leave "3bets" alone; "BB 3BET" becomes "BB 3-Bet".
    static const QRegularExpression threeBet(u"\\b3bet\\b"_s, QRegularExpression::CaseInsensitiveOption);
    QString cleaned = name;
    cleaned.remove(share);
    cleaned.replace(threeBet, u"3-Bet"_s);
    return cleaned;
}

const SavedRange* villainPresetAmong(const std::vector<SavedRange>& presets)
{
    const QString wanted = toQString(villainPreset);
    // The result points into the caller's vector and is valid only while that vector lives
    // unchanged.
    for (const SavedRange& preset : presets)
        if (cleanedPresetName(QString::fromStdString(preset.name)) == wanted)
            return &preset;
    return nullptr;
}

std::unique_ptr<SpotSession> make(Executor& executor, EquityLiveModel::Compute compute, AnalyticsRecorder analytics,
                                  const std::vector<SavedRange>& presets)
{
    auto session = std::make_unique<SpotSession>(executor, std::move(compute), std::move(analytics));
    session->setName(toQString(name));
    session->setNotes(toQString(notes));
    session->boardSlots().setBoard(BoardSlots::Strings(board.begin(), board.end()));

    MatrixModel& hero = session->heroModel();
    hero.setWeighted(heroRange());
    hero.recompose();

    // The flags leave out the Hero, so index 0 is villain 1.
    SpotSession::VillainFlags present = session->villainsPresent();
    present[0] = true;
    session->setVillainsPresent(present);
    session->setActiveCast(villainSlot);
    // Without a matching preset the villain is still present and selected, with the range the new
    // session gave it.
    if (const SavedRange* preset = villainPresetAmong(presets))
        session->seatModel(villainSlot)->applyTopPercent(preset->weights);
    return session;
}

bool seedIfNeeded(SpotStore& store, Preferences& defaults, bool errorAlertWaiting, const Maker& make)
{
    store.refreshListed();
    if (errorAlertWaiting || !store.recents().empty() || store.recentsUnreadable() ||
        defaults.readsAsTrue(toQString(seededKey)) || defaults.readsAsTrue(toQString(homeSpotEverOpenedKey)))
        return false;
    // A null sample or a refused insert returns before any flag is set, so a later call may try
    // again.
    const std::unique_ptr<SpotSession> sample = make();
    if (!sample || !store.insertSampleSpot(*sample, sampleSpotID))
        return false;
    defaults.setBoolean(toQString(seededKey), true);
    // A tour value already there is kept, even when it is false.
    if (!defaults.contains(toQString(tourPendingKey)))
        defaults.setBoolean(toQString(tourPendingKey), true);
    return true;
}

} // namespace SampleSpot

std::optional<SampleSpot::Hand> sampleHeroHand(const SpotSession& session)
{
    if (session.spotID() != sampleSpotID || !session.heroPresent())
        return std::nullopt;
    const MatrixModel* hero = session.seatModel(0);
    // The match is exact: one more combination or another weight for the jacks gives none.
    if (!hero || !(hero->composed() == SampleSpot::heroRange()))
        return std::nullopt;
    return SampleSpot::heroHand;
}

} // namespace corvane
