/*
 * Checks the sort orders that RecordOrder applies to stored records, and the order number it works
 * out for the next folder. Small builders make the records in memory, the tests pass them in out
 * of order, and fields turns each sorted list into strings so that one comparison covers the whole
 * order. Several inputs share a sort key on purpose, so the expected lists also pin how ties are
 * settled. No store is opened here.
 */
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/RangeGroupModel.h"
#include "CorvanePersistence/library/RangeModel.h"
#include "CorvanePersistence/library/RecordOrder.h"
#include "CorvanePersistence/library/ReplayAction.h"
#include "CorvanePersistence/library/ReplayPlayer.h"
#include "CorvanePersistence/library/ReplayStreet.h"
#include "CorvanePersistence/library/ReplayWinner.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// The records are dereferenced as they are visited, so the list must hold no null pointers. An
// empty list gives an empty vector.
template<typename T, typename Field>
std::vector<std::string> fields(const RecordOrder::Records<T>& records, Field&& field)
{
    std::vector<std::string> texts;
    for (const auto& record : records)
        texts.push_back(field(*record));
    return texts;
}

std::shared_ptr<RangeGroupModel> orderedGroup(const char* name, std::int64_t orderIndex)
{
    auto record = std::make_shared<RangeGroupModel>();
    record->setName(name);
    record->setOrderIndex(orderIndex);
    return record;
}

std::shared_ptr<FolderModel> folder(const char* id, std::int64_t order, std::int64_t createdSeconds)
{
    // The id text has to parse, because the result is dereferenced at once. It doubles as the
    // name, which lets a test read the sorted ids back through name().
    return std::make_shared<FolderModel>(*Uuid::parse(id), id, order, StoreDate{std::chrono::seconds(createdSeconds)},
                                         1);
}

std::shared_ptr<RangeModel> range(const char* name, std::vector<std::string> tags, std::int64_t updatedSeconds)
{
    return std::make_shared<RangeModel>(Uuid::random(), name, std::move(tags), RangeModel::ComboWeights{}, std::nullopt,
                                        "", StoreDate{}, StoreDate{std::chrono::seconds(updatedSeconds)}, 1);
}

} // namespace

TEST(RecordOrder, ChildrenReadInTheirOwnOrderNotTheStoredOne)
{
    // b1 and b2 share index 1 and are expected in the order they were passed in.
    const auto groups = RecordOrder::groups(
        std::vector{orderedGroup("c", 2), orderedGroup("a", 0), orderedGroup("b1", 1), orderedGroup("b2", 1)});
    EXPECT_EQ(fields(groups, [](const auto& g) { return g.name(); }), (std::vector<std::string>{"a", "b1", "b2", "c"}));
    // A relation that holds no value must read as an empty list.
    EXPECT_TRUE(RecordOrder::groups(std::nullopt).empty());

    std::vector<std::shared_ptr<ReplayPlayer>> players;
    // p2 and q2 both sit in seat 2, so they come out next to each other, ahead of seats 4 and 7.
    for (const auto& [id, seat] : {std::pair{"p7", 7}, {"p2", 2}, {"p4", 4}, {"q2", 2}})
        players.push_back(std::make_shared<ReplayPlayer>(id, seat, "", 0, false, std::vector<std::string>{},
                                                         std::vector<std::string>{}));
    EXPECT_EQ(fields(RecordOrder::players(players), [](const auto& p) { return p.playerID(); }),
              (std::vector<std::string>{"p2", "q2", "p4", "p7"}));

    std::vector<std::shared_ptr<ReplayStreet>> streets;
    // Streets follow the order of play, not the alphabet, and the unrecognised "odd" goes behind
    // river.
    for (const char* name : {"river", "odd", "preflop", "turn", "flop"})
        streets.push_back(std::make_shared<ReplayStreet>(name, std::vector<std::string>{}, 0));
    EXPECT_EQ(fields(RecordOrder::streets(streets), [](const auto& s) { return s.streetRaw(); }),
              (std::vector<std::string>{"preflop", "flop", "turn", "river", "odd"}));

    std::vector<std::shared_ptr<ReplayAction>> actions;
    for (const auto& [id, index] : {std::pair{"c", 2}, {"a", 0}, {"b", 1}})
        actions.push_back(std::make_shared<ReplayAction>(id, "call", 0, false, index));
    EXPECT_EQ(fields(RecordOrder::actions(actions), [](const auto& a) { return a.playerID(); }),
              (std::vector<std::string>{"a", "b", "c"}));

    std::vector<std::shared_ptr<ReplayWinner>> winners{
        std::make_shared<ReplayWinner>("b", 5), std::make_shared<ReplayWinner>("a", 9),
        std::make_shared<ReplayWinner>("a", 3), std::make_shared<ReplayWinner>("B", 1)};
    // Player id decides first, with uppercase "B" ahead of lowercase "a". The two "a" wins are
    // then ordered by amount, 3 before 9, although 9 was passed in first.
    EXPECT_EQ(fields(RecordOrder::winners(winners),
                     [](const auto& w) { return w.playerID() + std::to_string(w.amountChips()); }),
              (std::vector<std::string>{"B1", "a3", "a9", "b5"}));
}

TEST(RecordOrder, FoldersByOrderThenCreationThenIdentifierText)
{
    const char* a = "00000000-0000-4000-8000-00000000000A";
    const char* b = "00000000-0000-4000-8000-00000000000B";
    const char* c = "00000000-0000-4000-8000-00000000000C";
    const char* d = "00000000-0000-4000-8000-00000000000D";
    // b, a and c share order 0. b leads with creation time 3, a and c tie on 9 and fall back to
    // the id text, and d comes last because its order is 1, despite its earlier time of 5.
    const auto folders = RecordOrder::folders({folder(d, 1, 5), folder(c, 0, 9), folder(b, 0, 3), folder(a, 0, 9)});
    EXPECT_EQ(fields(folders, [](const auto& f) { return f.name(); }), (std::vector<std::string>{b, a, c, d}));

    EXPECT_EQ(RecordOrder::nextFolderOrder({}), 0);
    auto fifth = folder(c, 5, 0);
    RecordOrder::Records<FolderModel> three{folder(a, 0, 0), folder(b, 1, 0), fifth};
    // The result is the highest order plus one, not the number of folders: orders 0, 1 and 5 give
    // 6, and once 5 is popped, 0 and 1 give 2.
    EXPECT_EQ(RecordOrder::nextFolderOrder(three), 6);
    three.pop_back();
    EXPECT_EQ(RecordOrder::nextFolderOrder(three), 2);
}

TEST(RecordOrder, SavedRangesLeaveOutTheWorkingRangeNewestFirst)
{
    // The "__working__" tag makes a range the working one, not its name: the next range has the
    // same name without the tag and stays in the list.
    const auto working = range("Working Range", {"x", "__working__"}, 50);
    const auto named = range("Working Range", {}, 10);
    // The tag match is case-sensitive, so "__Working__" leaves this an ordinary range.
    const auto older = range("older", {"__Working__"}, 5);
    const auto newer = range("newer", {}, 20);
    const auto tie = range("tie", {}, 10);
    EXPECT_TRUE(RecordOrder::isWorkingRange(*working));
    EXPECT_FALSE(RecordOrder::isWorkingRange(*named));
    // Update times run 20, 10, 10, 5. The two ranges at 10 keep the order they were passed in.
    EXPECT_EQ(
        fields(RecordOrder::savedRanges({working, named, older, newer, tie}), [](const auto& r) { return r.name(); }),
        (std::vector<std::string>{"newer", "Working Range", "tie", "older"}));
}
