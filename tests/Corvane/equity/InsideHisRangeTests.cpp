/*
 * Checks the panel that sorts a villain's combinations into four bands of Hero's equity and names
 * the hand classes that are ahead of Hero. Panel bundles the arguments of Inside::make with a
 * default that yields rows; a test changes one or more of them, calls make and unwraps the body
 * with rowsOf. The figures come from the result's per-combination entries or, without a result,
 * from an average's quarters. The tally cache lives in Panel, so repeated make calls share it and
 * its counter shows when the entries were tallied again.
 */
#include "Corvane/equity/InsideHisRange.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

using Inputs = EquityCalcInputs;
using Inside = EquityInsideRange;
using InsideHeadline = EquityInsideRange::Headline;

// Hero's equity against the combination is wins plus half the ties, over the runouts: 21 wins and
// 1 tie in 44 give 21.5 / 44, or 48.9%.
VillainComboEquity comboEquity(const char* text, double weight, int wins, int ties, int runouts)
{
    return {combo(text), weight, wins, ties, runouts};
}

// Hero 9h9d against villain 1's range on Ks7d2c.
Inputs readoutInputs()
{
    Inputs inputs;
    inputs.hero = Inputs::Hand{card("9h"), card("9d")};
    const std::vector<WeightedCombination> range{{combo("QsQh"), 1.0}, {combo("AsAh"), 1.0}};
    inputs.villain = Inputs::VillainRange{1, ComboWeights::collecting(range)};
    inputs.board = {card("Ks"), card("7d"), card("2c")};
    return inputs;
}

// The entries need not match the range in readoutInputs; the bands are built from what the result
// lists.
EquityResult perComboResult(std::vector<VillainComboEquity> entries)
{
    EquityResult result;
    result.perCombo = std::move(entries);
    return result;
}

// The defaults give a panel with rows: Hero wins 2 of 44 runouts against QsQh, so queens are ahead
// of him.
struct Panel {
    InsideHeadline headline = InsideHeadline::readout;
    std::optional<Inputs> inputs = readoutInputs();
    std::optional<EquityResult> result = perComboResult({comboEquity("QsQh", 1, 2, 0, 44)});
    std::optional<EquityAverage> average;
    Inside::TallyCache cache;

    std::optional<Inside> make() { return Inside::make(headline, inputs, result, average, cache); }
};

// Throws when there is no panel or when its body is a note, so a test fails here instead of
// reading rows that do not exist.
Inside::Rows rowsOf(const std::optional<Inside>& panel)
{
    return std::get<Inside::Rows>(panel.value().body);
}

TEST(InsideHisRangeTest, NoPanelOrANoteUntilOneVillainsRangeMeetsABoard)
{
    const std::optional<Inside> nothing;
    const Inside eachNote{
        Inside::Note{u"Pick one villain in the pop-up to see inside his range. All villains at once comes later."_s}};
    const Inside flopNote{Inside::Note{u"Shows from the flop on."_s}};

    // Each case starts from a fresh Panel and breaks one condition. The lambdas capture nothing,
    // which lets them convert to plain function pointers.
    const std::vector<std::pair<void (*)(Panel&), std::optional<Inside>>> cases{
        {[](Panel& p) { p.inputs.reset(); }, nothing},
        {[](Panel& p) { p.inputs->hero = Inputs::Range{}; }, nothing},
        {[](Panel& p) {
             p.headline = InsideHeadline::each;
             // The note must appear even before a result has landed, so the headline counts for
             // more than the missing result.
             p.result.reset();
         },
         eachNote},
        {[](Panel& p) { p.headline = InsideHeadline::other; }, nothing},
        {[](Panel& p) { p.result.reset(); }, nothing},
        {[](Panel& p) {
             p.inputs->villain = Inputs::Hand{card("Qs"), card("Qh")};
         },
         nothing},
        {[](Panel& p) { p.inputs->villain = Inputs::Each{}; }, nothing},
        {[](Panel& p) { p.inputs->board.clear(); }, flopNote},
        {[](Panel& p) {
             // One entry has no weight and the other no runouts, so nothing is left to put in a
             // band.
             p.result = perComboResult({comboEquity("QsQh", 0, 2, 0, 44), comboEquity("AsAh", 1, 0, 0, 0)});
         },
         nothing},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Panel panel;
        cases[i].first(panel);
        EXPECT_EQ(panel.make(), cases[i].second) << "case " << i;
    }
}

TEST(InsideHisRangeTest, BandsTakeTheirLowerEdgeAndRowsComeBestFirst)
{
    Panel panel;
    // 75 %, 50 % and 25 % exactly, and 0 %; a share of 0.1 % in the 25-50 band.
    panel.result = perComboResult({
        comboEquity("AsAh", 0.899, 3, 0, 4),
        comboEquity("QsQh", 0.1, 1, 0, 2),
        comboEquity("JsJh", 0.001, 1, 0, 4),
        comboEquity("TsTh", 0.0, 0, 0, 4),
    });
    const Inside::Rows rows = rowsOf(panel.make());
    ASSERT_EQ(rows.rows.size(), 4u);
    // The weights add up to 1, so each share is the weight itself. The 0.001 band is drawn with a
    // fill of 0.006 to stay visible, while the band with no weight keeps 0 and is marked empty.
    // The two bands from 50% up count as wins for Hero.
    const std::vector<Inside::Row> expected{
        {u"Over 75%"_s, u"0.9"_s, u"89.9%"_s, 0.899, true, false},
        {u"50–75%"_s, u"0.1"_s, u"10.0%"_s, 0.1, true, false},
        {u"25–50%"_s, u"<0.01"_s, u"0.1%"_s, 0.006, false, false},
        {u"Under 25%"_s, u"0"_s, u"0.0%"_s, 0.0, false, true},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rows.rows[i].label, expected[i].label) << i;
        EXPECT_EQ(rows.rows[i].combos, expected[i].combos) << i;
        EXPECT_EQ(rows.rows[i].share, expected[i].share) << i;
        EXPECT_DOUBLE_EQ(rows.rows[i].fill, expected[i].fill) << i;
        EXPECT_EQ(rows.rows[i].isWin, expected[i].isWin) << i;
        EXPECT_EQ(rows.rows[i].isEmpty, expected[i].isEmpty) << i;
    }
    // 0.899 + 0.1 + 0.001 is one combination, hence the singular.
    EXPECT_EQ(rows.subtitle, u"his 1 combo, by Hero’s equity against each"_s);
}

TEST(InsideHisRangeTest, SubtitleCountsHisWholeRange)
{
    Panel panel;
    std::vector<VillainComboEquity> entries;
    for (const char* text : {"AsAh", "AsAd", "AsAc", "AhAd", "AhAc", "AdAc"})
        entries.push_back(comboEquity(text, 1, 2, 0, 44));
    for (const char* text : {"KhKd", "KhKc", "KdKc", "QsQh", "QsQd", "QsQc"})
        entries.push_back(comboEquity(text, 1, 1, 0, 44));
    // Twelve entries of weight 1, all in the lowest band and spread over three classes, must still
    // add up to 12.
    panel.result = perComboResult(entries);
    EXPECT_EQ(rowsOf(panel.make()).subtitle, u"his 12 combos, by Hero’s equity against each"_s);
}

TEST(InsideHisRangeTest, AnAverageGivesTheBandsAndNoClassLine)
{
    Panel panel;
    panel.result.reset();
    // The quarters run from the lowest band to the highest, the reverse of the rows: the 4 lands
    // in the first row and the 1 in the last. Their sum of 10 gives the first row its 40%.
    panel.average = EquityAverage{NextCard::Street::turn, 45, 40, 38, 4, 58, {1, 2, 3, 4}};
    const Inside::Rows rows = rowsOf(panel.make());
    EXPECT_EQ(rows.rows[0].combos, u"4"_s);
    EXPECT_EQ(rows.rows[3].combos, u"1"_s);
    EXPECT_EQ(rows.rows[0].share, u"40.0%"_s);
    EXPECT_EQ(rows.beatYouNow, std::nullopt);
    EXPECT_EQ(rows.subtitle, u"his 10 combos, by Hero’s equity against each"_s);
    // An average has no per-combination entries, so the tally must not run.
    EXPECT_EQ(panel.cache.counts(), 0);
}

TEST(InsideHisRangeTest, BeatYouNowListsTheClassesAheadWorstForHeroFirst)
{
    const std::vector<VillainComboEquity> kept{
        comboEquity("AsAh", 1, 2, 0, 44),
        comboEquity("QsQh", 1, 2, 0, 44),
        comboEquity("QdQc", 1, 2, 0, 44),
        comboEquity("AsKd", 1, 10, 0, 44),
        comboEquity("AdQd", 1, 10, 0, 44),
        comboEquity("AcKc", 1, 10, 0, 44),
        // Exactly one half: not ahead; one tie short of it: ahead.
        comboEquity("8s8h", 1, 22, 0, 44),
        comboEquity("6s6h", 1, 21, 1, 44),
    };
    // Equal equities are not left in input order: QQ with two combinations goes before AA with
    // one, and AKs and AQs go before AKo, although AsKd is listed ahead of them. The 7 is every
    // entry but the eights.
    EXPECT_EQ(Inside::beatYouNow(kept), (Inside::BeatYouNow{u"QQ · AA · AKs · AQs · AKo · 66"_s, u"7 combos"_s}));
    EXPECT_EQ(Inside::beatYouNow(std::span(kept).subspan(6, 1)), std::nullopt);
}

TEST(InsideHisRangeTest, ClassLineSkipsEntriesWithoutWeightOrRunouts)
{
    Panel panel;
    panel.result = perComboResult({
        comboEquity("QsQh", 0.5, 0, 0, 44),
        comboEquity("JsJh", 0, 0, 0, 44),
        comboEquity("TsTh", 1, 0, 0, 0),
        comboEquity("AsAh", 1, 44, 0, 44),
    });
    const Inside::Rows rows = rowsOf(panel.make());
    // Aces lose to Hero on every runout, so they are missing from the class line but still count
    // in the subtitle: 0.5 + 1 = 1.5. The tens have weight but no runouts and count in neither.
    EXPECT_EQ(rows.beatYouNow, (Inside::BeatYouNow{u"QQ"_s, u"0.5 combos"_s}));
    EXPECT_EQ(rows.subtitle, u"his 1.5 combos, by Hero’s equity against each"_s);
}

TEST(InsideHisRangeTest, TheTallyIsCountedOncePerShownRound)
{
    Panel panel;
    const auto first = panel.make();
    EXPECT_EQ(panel.make(), first);
    EXPECT_EQ(panel.cache.counts(), 1);

    // Hero now wins 40 of 44, so a stale tally would still list the queens.
    panel.result = perComboResult({comboEquity("QsQh", 1, 40, 0, 44)});
    const auto second = panel.make();
    EXPECT_NE(second, first);
    EXPECT_EQ(rowsOf(second).beatYouNow, std::nullopt);
    EXPECT_EQ(panel.cache.counts(), 2);

    // The result stays the same here; a change in the request alone must also cause a new count.
    panel.inputs->dead = cards({"3h"});
    panel.make();
    EXPECT_EQ(panel.cache.counts(), 3);
}

} // namespace
