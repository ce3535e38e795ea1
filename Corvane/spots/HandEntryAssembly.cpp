/*
 * Builds the spot for a hand typed in by the user and names it from its cards and streets.
 * spotPlan works out the values without touching the library; start then applies them to a new
 * session, writes it, and attaches the replay to the stored spot. That order matters, because the
 * stored spot is looked up by the id the session has after the write.
 */
#include "Corvane/spots/HandEntryAssembly.h"

#include "Corvane/spots/SeatOperations.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/TabManager.h"
#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/HandCombo.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace corvane::HandEntryAssembly {

namespace {

constexpr int villainSlots = 3;

// Hero's hole cards as one holding, or "hand".
std::string heroPart(const SpotReplayStore::Plan& plan)
{
    const auto hero = std::ranges::find_if(plan.players, &SpotReplayStore::PlayerPlan::isHero);
    if (hero == plan.players.end() || hero->holeCards.size() != 2)
        return "hand";
    const auto first = Card::from(hero->holeCards[0]);
    const auto second = Card::from(hero->holeCards[1]);
    // Unreadable or equal cards are joined as they stand, so "Ah" twice gives "AhAh"; a HandCombo
    // is built only from two different, readable cards.
    if (!first || !second || *first == *second)
        return hero->holeCards[0] + hero->holeCards[1];
    return HandCombo(*first, *second).description();
}

} // namespace

SpotPlan spotPlan(const HandEntrySetup::Setup& setup)
{
    SpotPlan plan;
    plan.replay = HandEntrySetup::plan(setup);
    const auto villains = CastSeatContents::playedHandVillains(plan.replay);
    plan.name = u"New hand · "_s + QString::number(plan.replay.players.size()) + u"-max"_s;
    plan.villainSlotCount = std::min(villainSlots, int(villains.size()));
    for (const auto& villain : villains)
        plan.seatedVillainPositions.push_back(villain.position);
    // Five villains give 3 slots and an overflow of 2, with all five positions listed. One villain
    // would give -2, which is raised to 0; the cast to int keeps that subtraction signed.
    plan.overflowCount = std::max(0, int(villains.size()) - villainSlots);
    return plan;
}

SpotSession& start(const SpotPlan& plan, SpotStore& store, TabManager& tabs)
{
    SpotSession& session = tabs.newDraftSession(std::nullopt);
    session.setName(plan.name);
    session.setIsDraft(false);
    // The slots fill from the first: a count of 2 marks the first two present and the third
    // absent.
    session.setVillainsPresent({plan.villainSlotCount >= 1, plan.villainSlotCount >= 2, plan.villainSlotCount >= 3});
    session.setActiveCast(0);
    session.setHandEntryOpen(true);
    // A first write that failed leaves the spot open with its edits unwritten; a replay stored
    // now would only fail with it.
    if (!store.write(session) || !session.spotID())
        return session;
    if (const auto spot = store.spotModel(*session.spotID())) {
        SpotReplayStore::attach(plan.replay, *spot, store, true);
        store.refresh();
    }
    return session;
}

HHStreet deepestStreet(const SpotReplayStore::Plan& plan)
{
    // The maximum follows the order of the HHStreet values, so the streets of the plan need not be
    // sorted.
    HHStreet deepest = HHStreet::preflop;
    for (const auto& street : plan.streets)
        deepest = std::max(deepest, street.street);
    return deepest;
}

QString spotName(const SpotReplayStore::Plan& plan)
{
    return QString::fromStdString(heroPart(plan)) + u" · "_s + QString::fromUtf8(rawValue(deepestStreet(plan))) +
           u" · manual"_s;
}

} // namespace corvane::HandEntryAssembly
