/*
 * Exercises player labels against a fresh TestStore in each test. Labels go in through
 * setPlayerAlias or directly as rows, and are then read back by pair, by source or by a text
 * search. The search yields a map from source to the ids whose labels match, and hasPlayer tests a
 * spot against that map through the spot's own source. The store also records what was persisted,
 * announced, reported and fetched, so the tests check the number and kind of writes as well as the
 * rows that remain.
 */
#include "Corvane/hands/PlayerAliases.h"
#include "CorvanePersistence/library/PlayerAlias.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/startup/StoreMessages.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/Corvane/hands/PlayedHandTestStore.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::PlayerAliases;
using handtest::planWithPlayers;
using handtest::storedSpot;
using handtest::TestStore;
using Texts = std::vector<std::string>;

namespace {

std::vector<std::shared_ptr<PlayerAlias>> aliasRows(TestStore& store)
{
    return store.mainContext().fetch<PlayerAlias>();
}

// Bypasses setPlayerAlias, so a test can set up duplicate rows or an empty source. The save goes
// straight to the context, which is why these rows leave no entry in persistReasons.
std::shared_ptr<PlayerAlias> storedRow(TestStore& store, std::string source, std::string player, std::string label)
{
    auto alias = std::make_shared<PlayerAlias>(std::move(source), std::move(player), std::move(label));
    store.mainContext().insert(alias);
    store.mainContext().save();
    return alias;
}

} // namespace

TEST(PlayerAliases, ALabelIsStoredTrimmedAndOnlyWhenItChanges)
{
    TestStore store;
    const auto row = setPlayerAlias("  Big Fish\n", "fish77", "4711", store);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->label(), "Big Fish");
    EXPECT_EQ(row->sourceID(), "4711");
    EXPECT_EQ(row->playerID(), "fish77");

    // The text is trimmed before it is compared with the stored label, so both calls return the
    // existing row without writing. One reason and one announcement remain after three calls.
    EXPECT_EQ(setPlayerAlias("Big Fish", "fish77", "4711", store), row);
    EXPECT_EQ(setPlayerAlias(" Big Fish\t", "fish77", "4711", store), row);
    EXPECT_EQ(store.persistReasons, Texts{"set player alias"});
    EXPECT_EQ(store.announcements, 1);

    // A real change updates the row in place: the pointer taken at the start now shows the new
    // label, and no second row appears.
    EXPECT_EQ(setPlayerAlias("Whale", "fish77", "4711", store), row);
    EXPECT_EQ(row->label(), "Whale");
    EXPECT_EQ(aliasRows(store).size(), 1u);
    EXPECT_EQ(store.persistReasons, (Texts{"set player alias", "set player alias"}));
}

TEST(PlayerAliases, ABlankLabelRemovesTheLabel)
{
    TestStore store;
    // With no row to remove, a blank label does nothing: null comes back and nothing is persisted.
    EXPECT_EQ(setPlayerAlias(" \n\t ", "p", "s", store), nullptr);
    EXPECT_TRUE(store.persistReasons.empty());

    setPlayerAlias("Nit", "p", "s", store);
    // With a row present, blank text takes the removal path, which has its own persist reason.
    // Null is the normal result here, but a failed fetch returns null too, so the return value
    // alone does not tell the two apart.
    EXPECT_EQ(setPlayerAlias("\n", "p", "s", store), nullptr);
    EXPECT_TRUE(aliasRows(store).empty());
    EXPECT_EQ(store.persistReasons, (Texts{"set player alias", "remove player alias"}));

    removePlayerAlias("p", "s", store);
    EXPECT_EQ(store.persistReasons.size(), 2u);
}

TEST(PlayerAliases, DuplicateRowsOfAPairCollapseIntoTheFirst)
{
    TestStore store;
    const auto first = storedRow(store, "s", "p", "Reg");
    storedRow(store, "s", "p", "Other");
    EXPECT_EQ(fetchPlayerAliases("p", "s", store).size(), 2u);
    // While duplicates exist, the first row decides what is shown: "Reg" wins over "Other".
    EXPECT_EQ(playerAliases("s", store), (std::map<std::string, std::string>{{"p", "Reg"}}));

    // The label already equals that of the first row, yet this call writes, because the surplus
    // row has to be deleted. Skipping the write on an unchanged label is right only when the pair
    // has a single row.
    EXPECT_EQ(setPlayerAlias("Reg", "p", "s", store), first);
    EXPECT_EQ(aliasRows(store), std::vector{first});
    EXPECT_EQ(store.persistReasons, Texts{"set player alias"});
}

TEST(PlayerAliases, LabelsBelongToTheirSource)
{
    TestStore store;
    setPlayerAlias("Maniac", "p", "100", store);
    setPlayerAlias("Rock", "p", "200", store);
    // A row with an empty source can exist in the store, but asking for the labels of the source
    // "" still gives an empty map.
    storedRow(store, "", "p", "Sourceless");
    EXPECT_EQ(playerAliases("100", store), (std::map<std::string, std::string>{{"p", "Maniac"}}));
    EXPECT_EQ(playerAliases("200", store), (std::map<std::string, std::string>{{"p", "Rock"}}));
    EXPECT_TRUE(playerAliases("", store).empty());
    EXPECT_EQ(fetchPlayerAliases("p", "100", store).size(), 1u);
}

TEST(PlayerAliases, SearchMapMatchesLowerCasedLabels)
{
    TestStore store;
    setPlayerAlias("Big Fish", "fish77", "4711", store);
    setPlayerAlias("Fishy Reg", "reg", "cash.txt", store);
    const SearchMap both{{"4711", {"fish77"}}, {"cash.txt", {"reg"}}};
    const SearchMap bigFish{{"4711", {"fish77"}}};
    // Labels are lower-cased but the search text is not: "big" finds "Big Fish" and "Big" finds
    // nothing, so lower-casing the input is up to the caller. A match is a plain substring, spaces
    // included, so "g f" hits across the gap while "bigfish" misses. Empty text matches no label
    // instead of all of them.
    const std::pair<std::string, SearchMap> cases[] = {
        {"big", bigFish}, {"fish", both}, {"g f", bigFish}, {"bigfish", {}}, {"Big", {}}, {"", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(playerAliasMap(text, store), expected) << text;
}

TEST(PlayerAliases, SpotsAreFoundThroughTheirOwnSource)
{
    TestStore store;
    // A tournament's labels hold in every file of it; a cash game's only in its own file.
    const auto tournamentA = storedSpot(store, planWithPlayers("4711", {"hero", "fish77"}), "day1.txt");
    const auto tournamentB = storedSpot(store, planWithPlayers("4711", {"fish77"}), "day2.txt");
    const auto cashHere = storedSpot(store, planWithPlayers("", {"fish77"}), "cash.txt");
    const auto cashElsewhere = storedSpot(store, planWithPlayers("", {"fish77"}), "other.txt");
    // Shares its file name with tournamentA but has another tournament number. The number takes
    // precedence over the file, so a label of 4711 must not reach it.
    const auto otherTournament = storedSpot(store, planWithPlayers("999", {"fish77"}), "day1.txt");
    auto draft = storedSpot(store, planWithPlayers("4711", {"fish77"}), "day1.txt");
    // A draft is left out of the search even though its source and its player both match.
    draft->setIsDraft(true);
    const auto noReplay = storedSpot(store, std::nullopt, "day1.txt");
    EXPECT_EQ(aliasSource(*tournamentB), "4711");
    EXPECT_EQ(aliasSource(*cashHere), "cash.txt");
    EXPECT_EQ(aliasSource(*storedSpot(store, planWithPlayers("", {"x"}))), "");

    setPlayerAlias("Big Fish", "fish77", "4711", store);
    setPlayerAlias("Big Fish", "fish77", "cash.txt", store);
    // The map holds fish77 under "4711" and under "cash.txt". cashElsewhere has the same player,
    // but its source is "other.txt", so it is not found.
    const SearchMap map = playerAliasMap("fish", store);
    EXPECT_TRUE(hasPlayer(*tournamentA, map));
    EXPECT_TRUE(hasPlayer(*tournamentB, map));
    EXPECT_TRUE(hasPlayer(*cashHere, map));
    EXPECT_FALSE(hasPlayer(*cashElsewhere, map));
    EXPECT_FALSE(hasPlayer(*otherTournament, map));
    EXPECT_FALSE(hasPlayer(*draft, map));
    EXPECT_FALSE(hasPlayer(*noReplay, map));
    EXPECT_FALSE(hasPlayer(*tournamentA, {}));
}

TEST(PlayerAliases, AFailedFetchWritesNothingAndIsReported)
{
    TestStore store;
    storedRow(store, "s", "p", "Old");
    store.failingFetches = {"PlayerAlias"};
    // The existing rows are read before anything is written, so a failed fetch ends the call.
    // Going on as if the pair had no row would add a duplicate beside "Old".
    EXPECT_EQ(setPlayerAlias("New", "p", "s", store), nullptr);
    EXPECT_EQ(setPlayerAlias("  ", "p", "s", store), nullptr);
    // The reading functions answer a failed fetch with an empty result and report nothing; the two
    // reports checked below come from the two write attempts.
    EXPECT_TRUE(playerAliases("s", store).empty());
    EXPECT_TRUE(playerAliasMap("old", store).empty());

    store.failingFetches.clear();
    ASSERT_EQ(aliasRows(store).size(), 1u);
    EXPECT_EQ(aliasRows(store).front()->label(), "Old");
    EXPECT_FALSE(store.mainContext().hasChanges());
    EXPECT_TRUE(store.persistReasons.empty());
    const SystemError failure{SystemError::Domain::sqlite, 10, "disk I/O error", std::nullopt};
    EXPECT_EQ(store.reported,
              (Texts{StoreMessages::playerLabelNotSaved(failure), StoreMessages::playerLabelNotRemoved(failure)}));
}

TEST(PlayerAliases, APairAndASourcesLabelsAreReadThroughTheSourceIndexAlone)
{
    TestStore store;
    storedRow(store, "4711", "fish77", "Big Fish");
    storedRow(store, "4711", "shark", "Shark");
    storedRow(store, "9000", "fish77", "Other room");

    const auto pair = fetchPlayerAliases("fish77", "4711", store);
    ASSERT_EQ(pair.size(), 1u);
    EXPECT_EQ(pair.front()->label(), "Big Fish");
    EXPECT_EQ(playerAliases("4711", store),
              (std::map<std::string, std::string>{{"fish77", "Big Fish"}, {"shark", "Shark"}}));
    // One keyed fetch for each of the two reads above. The row under "9000" has the same player
    // id, so a lookup that ignored the source would have returned two rows for the pair.
    EXPECT_EQ(store.keyedFetches, 2);
    EXPECT_EQ(store.wholeFetches, 0);
}
