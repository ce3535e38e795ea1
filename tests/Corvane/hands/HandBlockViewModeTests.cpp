/*
 * Checks two things about hand blocks: the view mode, matched strictly by name with a fallback to
 * text when it is read from preferences, and player aliases, told apart by source and player
 * together. The mode test writes preference files, while the label test fills a test store and
 * then makes its fetches fail. The tests share no state.
 */
#include "Corvane/hands/AliasRenamePop.h"
#include "Corvane/hands/HandBlockViewMode.h"
#include "Corvane/hands/PlayerAliases.h"
#include "CorvanePersistence/library/PlayerAlias.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/Corvane/hands/PlayedHandTestStore.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace preferencestest;
using namespace Qt::StringLiterals;

namespace handblockviewmodetest {

TEST(HandBlockViewMode, TheStoredModeReadsOnlyTheExactTableAndLine)
{
    struct Case {
        QByteArray line;
        HandBlockViewMode expected;
    };
    // Matching is exact and case-sensitive, so Line is as unknown as felt. An unknown value, an
    // empty one and a missing key all read as text.
    const Case cases[] = {
        {"handBlockViewMode=line", HandBlockViewMode::line},
        {"handBlockViewMode=table", HandBlockViewMode::table},
        {"handBlockViewMode=text", HandBlockViewMode::text},
        {"handBlockViewMode=Line", HandBlockViewMode::text},
        {"handBlockViewMode=felt", HandBlockViewMode::text},
        {"handBlockViewMode=", HandBlockViewMode::text},
        {"", HandBlockViewMode::text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // A file of its own per case: QSettings caches a file it has read by its path.
        PreferencesFile file;
        file.write(c.line + '\n');
        EXPECT_EQ(storedHandBlockViewMode(*file.open()), c.expected);
    }
}

TEST(HandBlockViewMode, RawValuesAreTheThreeNamesInOrder)
{
    std::vector<std::string_view> names;
    for (HandBlockViewMode mode : allHandBlockViewModes)
        names.push_back(rawValue(mode));
    EXPECT_EQ(names, (std::vector<std::string_view>{"text", "table", "line"}));
    // Parsing a raw name has no fallback of its own: an empty or wrongly cased name gives nullopt,
    // not text.
    EXPECT_EQ(handBlockViewModeFromRaw("table"), HandBlockViewMode::table);
    EXPECT_EQ(handBlockViewModeFromRaw(""), std::nullopt);
    EXPECT_EQ(handBlockViewModeFromRaw("Table"), std::nullopt);
}

TEST(AliasRenamePop, StatesDifferByKeyForTheSameTarget)
{
    // Equality covers the key as well as the target. The last check keeps key A and changes only
    // the position, from BB to SB.
    const HandBlockDisplay::AliasRenameTarget target{"4711", "fish77", "BB"};
    const AliasRenamePop::State a{u"A"_s, target};
    const AliasRenamePop::State b{u"B"_s, target};
    EXPECT_NE(a, b);
    EXPECT_EQ(a, (AliasRenamePop::State{u"A"_s, target}));
    EXPECT_NE(a, (AliasRenamePop::State{u"A"_s, {"4711", "fish77", "SB"}}));
}

TEST(AliasRenamePop, TheLabelIsTheFirstOfThatSourceAndPlayer)
{
    handtest::TestStore store;
    // setPlayerAlias takes alias, player, source, while the PlayerAlias constructor below takes
    // source, player, alias.
    PlayerAliases::setPlayerAlias("Big Fish", "fish77", "4711", store);
    PlayerAliases::setPlayerAlias("Other Fish", "fish77", "day1.txt", store);
    // A second row for the same pair, as an older library may hold.
    store.mainContext().insert(std::make_shared<PlayerAlias>("4711", "fish77", "Later"));
    store.mainContext().save();

    EXPECT_EQ(HandBlockDisplay::aliasLabel("4711", "fish77", store), "Big Fish");
    EXPECT_EQ(HandBlockDisplay::aliasLabel("day1.txt", "fish77", store), "Other Fish");
    EXPECT_EQ(HandBlockDisplay::aliasLabel("4712", "fish77", store), std::nullopt);
    EXPECT_EQ(HandBlockDisplay::aliasLabel("4711", "reg", store), std::nullopt);

    // A failed fetch reads as no alias, so the label found above becomes nullopt.
    store.failingFetches = {"PlayerAlias"};
    EXPECT_EQ(HandBlockDisplay::aliasLabel("4711", "fish77", store), std::nullopt);
}

} // namespace handblockviewmodetest
