/*
 * Checks the functions that decide what a Home tags row shows for a spot: the draft badge, the
 * chips in order, and a chip's tooltip. Spots are built in memory by tagsRowSpot, so no store or
 * widget is involved. The flags passed beside the spot say whether the row is a list row and
 * whether auto tags are on, and the set holds the archived tags.
 */
#include "Corvane/home/HomeTagsRow.h"
#include "CorvanePersistence/library/SpotImportMeta.h"
#include "CorvanePersistence/library/SpotModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace corvane {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace that
// holds HomeTagsRow. The prefix tells apart two chips with the same text in a failure message.
void PrintTo(const HomeTagsRow::Chip& chip, std::ostream* out)
{
    *out << (chip.isAuto ? "auto " : "") << chip.text.toStdString();
}
} // namespace corvane

namespace {

using Chip = HomeTagsRow::Chip;
using Chips = std::vector<Chip>;

std::shared_ptr<SpotModel> tagsRowSpot(const std::string& name, std::vector<std::string> tags, bool draft = false)
{
    auto spot = std::make_shared<SpotModel>();
    spot->setName(name);
    spot->setTags(std::move(tags));
    spot->setIsDraft(draft);
    // Three cards make the street "flop", which is the auto tag the tests below expect.
    spot->setBoardSlots({"As", "Kd", "7h"});
    return spot;
}

TEST(HomeTagsRow, TheBadgeIsForNamedDraftsInListRowsAlone)
{
    struct Case {
        std::string name;
        bool draft, listRow, badge;
    };
    for (const Case& c : {Case{"Named", true, true, true}, Case{"", true, true, false},
                          Case{"Named", true, false, false}, Case{"Named", false, true, false}})
        EXPECT_EQ(HomeTagsRow::showsDraftBadge(*tagsRowSpot(c.name, {}, c.draft), c.listRow), c.badge)
            << c.name << c.draft << c.listRow;
}

TEST(HomeTagsRow, CardsAndDraftsShowNoChips)
{
    const auto spot = tagsRowSpot("Spot", {"mine"});
    EXPECT_EQ(HomeTagsRow::chips(*spot, false, {}, true), Chips{});
    EXPECT_EQ(HomeTagsRow::chips(*tagsRowSpot("Draft", {"mine"}, true), true, {}, true), Chips{});
}

TEST(HomeTagsRow, UserTagsComeFirstInStoredOrderThenTheAutoTags)
{
    const auto spot = tagsRowSpot("Spot", {"Zeta", "flop", "alpha"});
    // "flop" appears twice: a user tag does not suppress the auto tag of the same text.
    EXPECT_EQ(HomeTagsRow::chips(*spot, true, {}, true),
              (Chips{{u"Zeta"_s, false}, {u"flop"_s, false}, {u"alpha"_s, false}, {u"flop"_s, true}}));
    EXPECT_EQ(HomeTagsRow::chips(*spot, true, {}, false),
              (Chips{{u"Zeta"_s, false}, {u"flop"_s, false}, {u"alpha"_s, false}}));
    EXPECT_EQ(HomeTagsRow::chips(*tagsRowSpot("Bare", {}), true, {}, false), Chips{});
}

TEST(HomeTagsRow, AnArchivedTagHidesTheUsersTagButNotTheAutoTag)
{
    const auto spot = tagsRowSpot("Spot", {" Flop\n", "kept"});
    // The stored tag " Flop\n" is matched by the archived "flop", so the comparison ignores case
    // and surrounding whitespace.
    EXPECT_EQ(HomeTagsRow::chips(*spot, true, {u"flop"_s}, true), (Chips{{u"kept"_s, false}, {u"flop"_s, true}}));
}

TEST(HomeTagsRow, AnImportedCashSpotOnTheRiverNamesItsStreetItsImportAndItsGame)
{
    const auto spot = tagsRowSpot("Spot", {"mine"});
    // Five cards move the auto tag from flop to river.
    spot->setBoardSlots({"As", "Kd", "7h", "2c", "3d"});
    spot->setImportMeta(std::make_shared<SpotImportMeta>("hands.txt", "h1", "Game", "cash", StoreDate{}, StoreDate{}));
    const Chips chips = HomeTagsRow::chips(*spot, true, {}, true);
    EXPECT_EQ(chips, (Chips{{u"mine"_s, false}, {u"river"_s, true}, {u"imported"_s, true}, {u"cash"_s, true}}));
    EXPECT_EQ(HomeTagsRow::toolTip(chips[0]), QString());
    EXPECT_EQ(HomeTagsRow::toolTip(chips[1]),
              u"Auto tag: the board’s street. Settings → Home → “Show auto tags” hides them."_s);
}

} // namespace
