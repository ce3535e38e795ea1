/*
 * These tests pin down the orders a list of spots can be sorted in, how the chosen order is
 * stored, and how clicks extend or toggle a selection. Spots are built in memory with fixed ids
 * and dates, so each tie has a known outcome. For the pot order, the ratios are worked out from
 * the replays first and then handed to the sort. The selection tests need just ids and the list of
 * ids on screen, because a range is read from that list.
 */
#include "Corvane/home/HomeSelection.h"
#include "Corvane/home/HomeSpotSort.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "tests/Corvane/support/DefaultLocaleScope.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

using Spots = HomeSpotSort::Spots;

// Dates are offsets in seconds from one fixed moment, so results do not depend on the clock and a
// larger number is newer.
StoreDate sortTestAt(int seconds)
{
    return StoreDate{} + std::chrono::hours(24 * 365 * 50) + std::chrono::seconds(seconds);
}

// Ids differ in the last byte alone, so their text sorts by that number: id 3 comes before id 4.
Uuid sortTestID(std::uint8_t last)
{
    Uuid::Bytes bytes{};
    bytes[15] = last;
    return Uuid(bytes);
}

// All these spots share one creation date and start without an opened date, a starred date or a
// replay. A test sets what it needs and leaves the rest to tie.
std::shared_ptr<SpotModel> sortTestSpot(std::uint8_t id, const std::string& name = "Spot", int updated = 0)
{
    auto spot = std::make_shared<SpotModel>();
    spot->setId(sortTestID(id));
    spot->setName(name);
    spot->setCreatedAt(sortTestAt(0));
    spot->setUpdatedAt(sortTestAt(updated));
    return spot;
}

void sortTestPlayed(SpotModel& spot, std::int64_t pot, std::int64_t bigBlind)
{
    auto replay = std::make_shared<SpotReplay>();
    replay->setFinalPotChips(pot);
    replay->setBigBlindChips(bigBlind);
    spot.setReplay(replay);
}

std::vector<std::string> sortTestNames(const Spots& spots)
{
    std::vector<std::string> names;
    for (const auto& spot : spots)
        names.push_back(spot->name());
    return names;
}

// Takes its own copy of the spots, since sorting works in place, and uses one set of ratios for
// both the sort and the comparisons.
std::vector<std::string> sortedNames(HomeSpotSort order, Spots spots)
{
    const auto ratios = HomeSpotSort::potRatios(spots);
    order.sort(spots, ratios);
    // The sort and the comparison it is made of agree on every pair.
    for (std::size_t index = 1; index < spots.size(); ++index) {
        // The previous spot must come first and the reverse must be false. Two spots that compared
        // as equal would fail here, which is why ties have to end at the id.
        EXPECT_TRUE(order.areInIncreasingOrder(*spots[index - 1], *spots[index], ratios));
        EXPECT_FALSE(order.areInIncreasingOrder(*spots[index], *spots[index - 1], ratios));
    }
    return sortTestNames(spots);
}

using Names = std::vector<std::string>;

} // namespace

TEST(HomeSpotSort, DateOrdersAreNewestFirstAndTieByIdText)
{
    auto opened = sortTestSpot(1, "opened at 5", 1);
    opened->setLastOpenedAt(sortTestAt(5));
    auto never = sortTestSpot(2, "never opened, changed at 3", 3);
    auto sameA = sortTestSpot(4, "changed at 1, id 4", 1);
    auto sameB = sortTestSpot(3, "changed at 1, id 3", 1);
    // A spot that was never opened counts by its change date. That gives 5 for the opened one, 3
    // for the next, and 1 for the last two, where id 3 goes before id 4.
    EXPECT_EQ(sortedNames(HomeSpotSort::lastOpened, {sameA, never, opened, sameB}),
              (Names{"opened at 5", "never opened, changed at 3", "changed at 1, id 3", "changed at 1, id 4"}));
    // By change date the opened spot drops to 1 and ties with two others, so ids 1, 3 and 4 settle
    // their order.
    EXPECT_EQ(sortedNames(HomeSpotSort::lastChanged, {sameA, opened, never, sameB}),
              (Names{"never opened, changed at 3", "opened at 5", "changed at 1, id 3", "changed at 1, id 4"}));
    // The other three keep the shared creation date, so this one leads and the rest fall back to
    // id order.
    never->setCreatedAt(sortTestAt(9));
    EXPECT_EQ(sortedNames(HomeSpotSort::created, {sameA, opened, never, sameB}),
              (Names{"never opened, changed at 3", "opened at 5", "changed at 1, id 3", "changed at 1, id 4"}));
}

TEST(HomeSpotSort, ByNamePutsNamedSpotsFirstThenUntitledOnesByNumber)
{
    const Spots spots{sortTestSpot(1, "Untitled 10"), sortTestSpot(2, "btn open"),
                      sortTestSpot(3, "Untitled 2"),  sortTestSpot(4, ""),
                      sortTestSpot(6, "Alpha"),       sortTestSpot(5, "Alpha")};
    Spots sorted = spots;
    // The name order needs no ratios, so an empty map will do.
    HomeSpotSort(HomeSpotSort::az).sort(sorted, {});
    // An empty name counts as untitled and comes before the numbered ones, and 2 comes before 10.
    // The two "Alpha" spots tie by name, so id 5 precedes id 6.
    EXPECT_EQ(sortTestNames(sorted), (Names{"Alpha", "Alpha", "btn open", "", "Untitled 2", "Untitled 10"}));
    EXPECT_EQ(sorted[0]->id(), sortTestID(5));
}

TEST(HomeSpotSort, ByNameComparesDigitsByValueInTheCLocaleToo)
{
    // Plain text order would put "spot 10" before "spot 2". By value it is 1, 2, 9, 10, with the
    // "b" after 9 and the mixed case making no difference.
    const Spots spots{sortTestSpot(1, "spot 10"), sortTestSpot(2, "Spot 1"), sortTestSpot(3, "spot 2"),
                      sortTestSpot(4, "Spot 9b")};
    // C.UTF-8 is the locale a bare Debian falls back on.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        SCOPED_TRACE(locale.name().toStdString());
        // The sort is given no locale, so the default one is switched for this pass of the loop.
        const test::DefaultLocaleScope scope(locale);
        Spots sorted = spots;
        HomeSpotSort(HomeSpotSort::az).sort(sorted, {});
        EXPECT_EQ(sortTestNames(sorted), (Names{"Spot 1", "spot 2", "Spot 9b", "spot 10"}));
    }
}

TEST(HomeSpotSort, PotOrderComparesExactRatiosAndPutsSpotsWithoutAHandLast)
{
    auto tenBB = sortTestSpot(1, "1000/100", 9);
    sortTestPlayed(*tenBB, 1000, 100);
    auto twelveHalf = sortTestSpot(2, "250/20", 0);
    sortTestPlayed(*twelveHalf, 250, 20);
    auto threeOlder = sortTestSpot(3, "30/10 older", 1);
    sortTestPlayed(*threeOlder, 30, 10);
    auto threeNewer = sortTestSpot(4, "60/20 newer", 2);
    sortTestPlayed(*threeNewer, 60, 20);
    auto none = sortTestSpot(5, "no hand", 99);
    auto zeroBlind = sortTestSpot(6, "no big blind", 50);
    sortTestPlayed(*zeroBlind, 100, 0);
    // The ratios are 12.5, 10, 3 and 3, so a pot of 250 beats one of 1000. The equal ones go by
    // change date, 2 before 1. Spots without a usable ratio come last, again newest first: 99
    // before 50.
    EXPECT_EQ(sortedNames(HomeSpotSort::pot, {none, threeOlder, tenBB, zeroBlind, threeNewer, twelveHalf}),
              (Names{"250/20", "1000/100", "60/20 newer", "30/10 older", "no hand", "no big blind"}));

    // Pots near 2^62 over 3 chips: the cross products need more than 64 bits.
    constexpr std::int64_t big = std::int64_t{1} << 62;
    // Comparing a/b with c/d exactly means comparing a × d with c × b. Here that is about 3 ×
    // 2^62, or 1.38e19, above the signed 64-bit limit of about 9.22e18. A double could not tell
    // the two pots apart either.
    auto larger = sortTestSpot(7, "(2^62 + 1)/3");
    sortTestPlayed(*larger, big + 1, 3);
    auto smaller = sortTestSpot(8, "2^62/3");
    sortTestPlayed(*smaller, big, 3);
    EXPECT_EQ(sortedNames(HomeSpotSort::pot, {smaller, larger}), (Names{"(2^62 + 1)/3", "2^62/3"}));
}

TEST(HomeSpotSort, RatiosComeFromPlayedHandsWithPositivePotAndBlind)
{
    auto played = sortTestSpot(1);
    sortTestPlayed(*played, 300, 20);
    auto noPot = sortTestSpot(2);
    sortTestPlayed(*noPot, 0, 20);
    auto later = sortTestSpot(1);
    sortTestPlayed(*later, 500, 10);
    // The empty pot and the spot without a replay get no entry. Two spots share id 1, and the
    // later one in the list wins, so 500/10 replaces 300/20.
    const auto ratios = HomeSpotSort::potRatios({played, noPot, sortTestSpot(3), later});
    EXPECT_EQ(ratios.size(), 1u);
    EXPECT_EQ(ratios.at(sortTestID(1)), (HomeSpotSort::PotRatio{500, 10}));
}

TEST(HomeSpotSort, StarredSpotsAreNewestFirstWithAMissingDateLast)
{
    auto missing = sortTestSpot(1, "missing");
    auto old = sortTestSpot(2, "old");
    old->setStarredAt(sortTestAt(1));
    auto recent = sortTestSpot(3, "recent");
    recent->setStarredAt(sortTestAt(8));
    auto sameB = sortTestSpot(5, "old, id 5");
    sameB->setStarredAt(sortTestAt(1));
    // The undated spot has the lowest id, so it would lead if ids decided; a missing date outranks
    // that. The two starred at 1 are settled by id, 2 before 5.
    Spots spots{missing, sameB, old, recent};
    HomeSpotSort::sortStarred(spots);
    EXPECT_EQ(sortTestNames(spots), (Names{"recent", "old", "old, id 5", "missing"}));
}

TEST(HomeSpotSort, TheChosenOrderIsStoredByItsRawTextAndAnUnknownOneReadsAsLastChanged)
{
    EXPECT_EQ(HomeSpotSort::options(),
              (std::vector<HomeSpotSort>{HomeSpotSort::lastOpened, HomeSpotSort::created, HomeSpotSort::lastChanged,
                                         HomeSpotSort::az, HomeSpotSort::pot}));
    preferencestest::PreferencesFile file;
    // Nothing has been stored yet, so this is the default order.
    EXPECT_EQ(HomeSpotSort::load(*file.open()), HomeSpotSort::lastChanged);
    // Preferences are opened anew for each step, so the value has to travel through the file.
    HomeSpotSort(HomeSpotSort::pot).save(*file.open());
    EXPECT_EQ(file.open()->string(u"homeSpotSort"_s), u"pot"_s);
    EXPECT_EQ(HomeSpotSort::load(*file.open()), HomeSpotSort::pot);
    // One text names no order and the other differs in case from the order meant, so matching is
    // exact and both fall back to the default.
    for (const QByteArray& line : {QByteArray("homeSpotSort=name"), QByteArray("homeSpotSort=AZ")}) {
        preferencestest::PreferencesFile other;
        other.write(line + '\n');
        EXPECT_EQ(HomeSpotSort::load(*other.open()), HomeSpotSort::lastChanged);
    }
}

TEST(HomeSelection, ShiftExtendsFromTheAnchorInEitherDirectionAndTogglesWithoutOne)
{
    const std::vector<Uuid> onScreen{sortTestID(1), sortTestID(2), sortTestID(3), sortTestID(4), sortTestID(5)};
    HomeSelection::State state;
    // Without an anchor there is no range to draw, so the click selects the one spot and makes it
    // the anchor.
    state.extend(sortTestID(2), onScreen);
    EXPECT_EQ(state, (HomeSelection::State{{sortTestID(2)}, sortTestID(2), false}));
    // The range runs from anchor 2 to 4 with both ends included. The anchor stays put, so a
    // further extension would start from 2 again.
    state.extend(sortTestID(4), onScreen);
    EXPECT_EQ(state.ids, (std::set<Uuid>{sortTestID(2), sortTestID(3), sortTestID(4)}));
    EXPECT_EQ(state.anchor, sortTestID(2));

    HomeSelection::State upward{{}, sortTestID(5), true};
    // The clicked spot lies above the anchor, and the range is the same as if drawn downwards: 3,
    // 4, 5.
    upward.extend(sortTestID(3), onScreen);
    EXPECT_EQ(upward, (HomeSelection::State{{sortTestID(3), sortTestID(4), sortTestID(5)}, sortTestID(5), true}));
}

TEST(HomeSelection, ToggleMovesTheAnchorAndAnAnchorOffScreenMakesShiftAToggle)
{
    HomeSelection::State state{{sortTestID(1), sortTestID(2)}, sortTestID(2), true};
    // Spot 1 is taken out of the selection but still becomes the anchor, so an anchor need not be
    // selected.
    state.toggle(sortTestID(1));
    EXPECT_EQ(state, (HomeSelection::State{{sortTestID(2)}, sortTestID(1), true}));

    HomeSelection::State offScreen{{sortTestID(9)}, sortTestID(9), false};
    // Anchor 9 is not in the list, so no range can be measured. Spot 2 is toggled in, 9 stays
    // selected, and the anchor moves to 2.
    offScreen.extend(sortTestID(2), {sortTestID(1), sortTestID(2), sortTestID(3)});
    EXPECT_EQ(offScreen, (HomeSelection::State{{sortTestID(2), sortTestID(9)}, sortTestID(2), false}));
    // Now the anchor is on screen but the clicked spot 7 is not, which ends in a toggle as well.
    offScreen.extend(sortTestID(7), {sortTestID(1), sortTestID(2)});
    EXPECT_EQ(offScreen.ids, (std::set<Uuid>{sortTestID(2), sortTestID(7), sortTestID(9)}));
    EXPECT_EQ(offScreen.anchor, sortTestID(7));
}
