/*
 * Pins down the catalogue of Analysis settings and how stored preferences become the values the
 * sections are built from. The catalogue tests compare the list, its choices and its defaults with
 * literal tables. The reader tests write a preferences file, open it and put an
 * AnalysisSettingsReader over it, with or without a spot's override lookup in front. The last test
 * follows those values into sectionSettings, where the board's cards decide the street and whether
 * the paired-board breakdown applies.
 */
#include "Corvane/analysis/AnalysisCatalog.h"
#include "Corvane/analysis/AnalysisSettingsReader.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::AnalysisCatalog;
using namespace preferencestest;

namespace {

// The result of Card::from is dereferenced unchecked, so the texts must name real cards; the
// Unknown card has no place here.
std::vector<Card> cardList(std::initializer_list<const char*> texts)
{
    std::vector<Card> result;
    for (const char* text : texts)
        result.push_back(*Card::from(text));
    return result;
}

// A spot's overrides as the spot's override layer answers them: its own text, else the default.
AnalysisSettingsReader::OverrideLookup spotWith(std::map<std::string, std::string> overrides)
{
    // The map is moved into the lambda, so the lookup owns its overrides and stays valid after the
    // call that built it. It returns a string by value, so no reference to appWide gets out.
    return [overrides = std::move(overrides)](std::string_view key, const std::string& appWide) {
        const auto it = overrides.find(std::string(key));
        return it == overrides.end() ? appWide : it->second;
    };
}

} // namespace

TEST(AnalysisSettings, ListsTheNineSettingsWithTheirTextsDefaultsAndStreets)
{
    const std::set<int> every{3, 4, 5};
    // Rows stand in catalogue order and are matched by index. An on/off setting has 0 choices and
    // "true" or "false" as its default; the others have a choice's raw text.
    const struct {
        std::string_view key, section, title;
        std::optional<std::string_view> caption;
        std::string_view defaultRaw;
        std::size_t choices;
        std::set<int> streets;
    } expected[] = {
        {"analysisPercentageBars", "Rows", "Percentage bars", "Off: rows show only their share and combos.", "true", 0,
         every},
        {"analysisBoardPlays", "Board plays", "Board plays section",
         "Hands that only play the board get their own section, and the other rows leave them out.", "true", 0, every},
        {"analysisPairedBreakdown", "Board plays", "Paired-board breakdown",
         "On a paired board, No Made Hands is split by kicker.", "true", 0, every},
        {"analysisPocketPairRow", "Pairs", "Pocket Pair (below top) row",
         "A row for pocket pairs below top pair. Off: One Pair’s rows don’t add up to it.", "false", 0, every},
        {"analysisHighCardsPlacement", "High cards", "Overcards and high cards", std::nullopt, "nomade", 4, every},
        {"analysisHighCardRows", "High cards", "High-card rows",
         "Hands in these rows leave Air in Bluff Candidates. Ace high always does.", "A", 3, every},
        {"analysisDrawHistory",
         "Draws",
         "Draw history (river)",
         "On the river, a Draw History row shows the draws that missed. Its hands count in their own rows "
         "too.",
         "false",
         0,
         {5}},
        {"analysisBackdoorPlacement", "Backdoor draws", "Backdoor draws", std::nullopt, "fold", 3, {3}},
        {"analysisBackdoorOnlyRow",
         "Backdoor draws",
         "Backdoor-only hands row (flop)",
         "A row for hands whose only draw is a backdoor one. They count in the backdoor rows either way.",
         "false",
         0,
         {3}},
    };
    // This has to stop the test on a mismatch: the loop runs over settings() and would read past
    // the end of the table if the catalogue were longer.
    ASSERT_EQ(settings().size(), std::size(expected));
    for (std::size_t i = 0; i < settings().size(); ++i) {
        const Setting& s = settings()[i];
        SCOPED_TRACE(std::string(expected[i].key));
        EXPECT_EQ(s.key, expected[i].key);
        EXPECT_EQ(s.section, expected[i].section);
        EXPECT_EQ(s.title, expected[i].title);
        EXPECT_EQ(s.caption, expected[i].caption);
        EXPECT_EQ(s.defaultRaw, expected[i].defaultRaw);
        EXPECT_EQ(s.choices.size(), expected[i].choices);
        EXPECT_EQ(s.streets, expected[i].streets);
        // Compares addresses, not contents: the lookup by key must lead to the very object in
        // settings(), not to a copy of it.
        EXPECT_EQ(settingByKey().at(s.key), &s);
        // Runs past both ends of the valid streets 3 to 5, so that preflop (0) and out-of-range
        // numbers are shown to be refused.
        for (int street : {0, 1, 2, 3, 4, 5, 6})
            EXPECT_EQ(s.appliesToStreet(street), expected[i].streets.contains(street)) << street;
    }
}

TEST(AnalysisSettings, OffersTheChoicesOfEachSettingInOrder)
{
    using Choices = std::vector<Choice>;
    // Vector equality checks the order as well as the texts. In these three settings the first
    // choice is also the default.
    EXPECT_EQ(
        settingByKey().at("analysisHighCardsPlacement")->choices,
        (Choices{{"nomade", "In No Made Hands"}, {"sep", "Own section"}, {"made", "In Made Hands"}, {"hide", "Hide"}}));
    EXPECT_EQ(settingByKey().at("analysisHighCardRows")->choices,
              (Choices{{"A", "Ace high"}, {"AK", "Ace and king high"}, {"AKQ", "Ace, king and queen high"}}));
    EXPECT_EQ(settingByKey().at("analysisBackdoorPlacement")->choices,
              (Choices{{"fold", "In Draws"}, {"sep", "Own section"}, {"hide", "Hide"}}));
    EXPECT_EQ(needsHighCardsText(), "Needs Overcards and high cards shown");
}

TEST(AnalysisSettings, IsOnByDefaultOnlyWhereTheDefaultIsTrue)
{
    // The placement and row settings default to a choice text such as "nomade", which is not
    // "true", so they count as off. So does a key that isn't in the catalogue.
    const std::pair<std::string_view, bool> cases[] = {
        {"analysisPercentageBars", true},      {"analysisBoardPlays", true},    {"analysisPairedBreakdown", true},
        {"analysisPocketPairRow", false},      {"analysisDrawHistory", false},  {"analysisBackdoorOnlyRow", false},
        {"analysisHighCardsPlacement", false}, {"analysisHighCardRows", false}, {"analysisBackdoorPlacement", false},
        {"blockBoardVisible", false},
    };
    for (const auto& [key, on] : cases)
        EXPECT_EQ(settingIsOn(key), on) << key;
}

TEST(AnalysisSettings, ReadsTheAppWideValueOrTheDefault)
{
    PreferencesFile file;
    file.write("analysisBoardPlays=false\n"
               "analysisPocketPairRow=1\n"
               "analysisHighCardRows=AKQ\n"
               "analysisBackdoorPlacement=sideways\n");
    const auto defaults = file.open();
    const AnalysisSettingsReader reader(*defaults);
    // Choice texts aren't checked against the list: "sideways" is no backdoor choice, yet it comes
    // back as stored. A key without a line in the file gives the catalogue default, as "nomade"
    // does here.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"analysisBoardPlays", "false"},
        // Only a stored Boolean counts for an on/off setting.
        {"analysisPocketPairRow", "false"},
        {"analysisPairedBreakdown", "true"},
        {"analysisHighCardRows", "AKQ"},
        {"analysisBackdoorPlacement", "sideways"},
        {"analysisHighCardsPlacement", "nomade"},
        {"notASetting", ""},
    };
    for (const auto& [key, text] : cases) {
        // Without an override lookup both calls must agree; they part only for a spot.
        EXPECT_EQ(reader.appWideText(key), text) << key;
        EXPECT_EQ(reader.text(key), text) << key;
    }
    EXPECT_FALSE(reader.isOn("analysisBoardPlays"));
    EXPECT_TRUE(reader.isOn("analysisPercentageBars"));
}

TEST(AnalysisSettings, LetsASpotOverrideWithTrueOrFalseAndPassesChoiceTextsOn)
{
    PreferencesFile file;
    // Set app-wide to the opposite of the catalogue default, so the test can tell which of the two
    // an unusable override falls back to.
    file.write("analysisDrawHistory=true\n");
    const auto defaults = file.open();
    const AnalysisSettingsReader spot(*defaults, spotWith({{"analysisBoardPlays", "false"},
                                                           {"analysisPocketPairRow", "true"},
                                                           {"analysisDrawHistory", "yes"},
                                                           {"analysisPairedBreakdown", ""},
                                                           {"analysisHighCardsPlacement", "bluff"}}));
    EXPECT_FALSE(spot.isOn("analysisBoardPlays"));
    EXPECT_TRUE(spot.isOn("analysisPocketPairRow"));
    // The spot's "yes" is neither true nor false, so the app-wide true stands; the catalogue
    // default would have been false.
    EXPECT_TRUE(spot.isOn("analysisDrawHistory"));
    EXPECT_TRUE(spot.isOn("analysisPairedBreakdown"));
    // A choice text is passed on even if it isn't one of the listed choices. appWideText skips the
    // spot's override and still gives the default.
    EXPECT_EQ(spot.text("analysisHighCardsPlacement"), "bluff");
    EXPECT_EQ(spot.appWideText("analysisHighCardsPlacement"), "nomade");
    EXPECT_EQ(spot.text("analysisHighCardRows"), "A");
}

TEST(AnalysisSettings, ResolvesTheSectionSettingsForTheSpotAndItsBoard)
{
    PreferencesFile file;
    file.write("analysisHighCardsPlacement=made\n"
               "analysisHighCardRows=AK\n"
               "analysisBackdoorOnlyRow=true\n");
    const auto defaults = file.open();
    const AnalysisSettingsReader app(*defaults);

    // Fields not set here keep the struct's own defaults, and the comparison covers them too, so
    // those defaults must agree with the catalogue's.
    SectionSettings flop;
    flop.street = 3;
    // True because the flop holds a pair of kings and the breakdown is on by default; the unpaired
    // flop below differs in this field alone.
    flop.relMode = true;
    flop.highCardsPlacement = "made";
    flop.highCardRows = "AK";
    flop.backdoorOnlyRow = true;
    EXPECT_EQ(app.sectionSettings(cardList({"Kh", "Kd", "7c"})), flop);

    SectionSettings unpaired = flop;
    unpaired.relMode = false;
    EXPECT_EQ(app.sectionSettings(cardList({"Kh", "Qd", "7c"})), unpaired);

    // A full house on the board makes no board-only hand the breakdown splits.
    SectionSettings river = unpaired;
    // The street is the number of cards on the board. backdoorOnlyRow stays true although that
    // setting applies to the flop only: values are not filtered by street here.
    river.street = 5;
    EXPECT_EQ(app.sectionSettings(cardList({"Kh", "Kd", "Kc", "7c", "7d"})), river);

    SectionSettings preflop = unpaired;
    // An empty board gives street 0 and still carries the stored placement and rows.
    preflop.street = 0;
    EXPECT_EQ(app.sectionSettings({}), preflop);

    const AnalysisSettingsReader noPlays(
        *defaults, spotWith({{"analysisBoardPlays", "false"}, {"analysisBackdoorPlacement", "hide"}}));
    // Starts from the unpaired settings, so relMode is expected to be false on a paired flop:
    // turning the board plays section off also turns off the breakdown, whose own setting is still
    // true.
    SectionSettings off = unpaired;
    off.boardPlays = false;
    off.backdoorPlacement = "hide";
    EXPECT_EQ(noPlays.sectionSettings(cardList({"Kh", "Kd", "7c"})), off);

    // Here the board plays section stays on and the board pairs twice, so the breakdown setting
    // alone keeps relMode false.
    const AnalysisSettingsReader noBreakdown(*defaults, spotWith({{"analysisPairedBreakdown", "false"}}));
    EXPECT_FALSE(noBreakdown.sectionSettings(cardList({"Kh", "Kd", "7c", "7s"})).relMode);
}
