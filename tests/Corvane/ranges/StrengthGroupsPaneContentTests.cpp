/*
 * Checks the content behind a strength-groups pane. Each pane test makes a StrengthGroupsState
 * with documentOf, hands it to StrengthGroupsPaneContent and reads back rows, grid cells and
 * texts; the tests share no state. Rows and cells rest on one counting rule: a combination belongs
 * to the first group that lists it, and what no group takes falls to a remainder row at the end.
 * The matrix tests need no document and check the geometry that turns a point into a cell index.
 */
#include "Corvane/components/design/StrengthColors.h"
#include "Corvane/ranges/StrengthGroupsPaneContent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <optional>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

using Bucket = StrengthGroupsState::Bucket;

StrengthGroupsState documentOf(std::vector<Bucket> buckets, QString remainder = u"Trash"_s)
{
    StrengthGroupsState state;
    state.buckets = std::move(buckets);
    state.remainderName = std::move(remainder);
    return state;
}

// Includes the remainder row, so the sum should be 1326, the number of two-card hands from 52
// cards (52 * 51 / 2).
int comboSum(const StrengthGroupsPaneContent& content)
{
    return std::accumulate(content.rows.begin(), content.rows.end(), 0,
                           [](int sum, const StrengthGroupsPaneContent::Row& row) { return sum + row.combos; });
}

TEST(StrengthGroupsPaneContent, CountsAddUpToEveryCombinationForOneToSevenGroups)
{
    // The list mixes awkward inputs: B repeats A's AA, C names AhKh both through AKs and by
    // itself, D is empty and F is no valid range. The total must hold for each prefix of the list.
    const std::vector<Bucket> seven{
        {u"A"_s, u"AA"_s},  {u"B"_s, u"AA,KK"_s}, {u"C"_s, u"AKs,AhKh"_s}, {u"D"_s, u""_s},
        {u"E"_s, u"22+"_s}, {u"F"_s, u"XYZ"_s},   {u"G"_s, u"A2o+"_s},
    };
    for (std::size_t n = 1; n <= seven.size(); ++n) {
        SCOPED_TRACE(n);
        const StrengthGroupsPaneContent content(documentOf({seven.begin(), seven.begin() + std::ptrdiff_t(n)}));
        ASSERT_EQ(content.rows.size(), n + 1);
        EXPECT_EQ(comboSum(content), 1326);
        EXPECT_TRUE(content.rows.back().isTrash);
        EXPECT_EQ(content.rows.back().range, u"every other hand"_s);
    }
    for (const StrengthGroupsState::Preset& preset : StrengthGroupsState::builtInPresets()) {
        SCOPED_TRACE(preset.name.toStdString());
        EXPECT_EQ(comboSum(StrengthGroupsPaneContent(documentOf(preset.buckets))), 1326);
    }
}

TEST(StrengthGroupsPaneContent, AHandListedTwiceCountsForTheFirstGroupOnly)
{
    const StrengthGroupsPaneContent content(documentOf({{u"Top"_s, u"QQ+"_s}, {u"Next"_s, u"AKs, QQ+"_s}}));
    ASSERT_EQ(content.rows.size(), 3u);
    // QQ+ is three pairs of six combinations, 18. The second group lists QQ+ again but keeps just
    // the four of AKs, which leaves 1326 - 22 = 1304 for the remainder.
    EXPECT_EQ(content.rows[0].combos, 18);
    EXPECT_EQ(content.rows[0].range, u"AA,KK,QQ"_s);
    EXPECT_EQ(content.rows[1].combos, 4);
    EXPECT_EQ(content.rows[1].range, u"AKs"_s);
    EXPECT_EQ(content.rows[2].combos, 1326 - 22);
}

TEST(StrengthGroupsPaneContent, SwatchesFollowThePaletteOfTheGroupCount)
{
    const StrengthGroupsPaneContent content(documentOf({{u"A"_s, u"AA"_s}, {u"B"_s, u"KK"_s}, {u"C"_s, u"QQ"_s}}));
    // A tone is a position plus the number of tones, remainder included: three groups give a count
    // of 4, and position 3 is the remainder.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(content.rows[std::size_t(i)].swatch, (StrengthTone{i, 4}));
    EXPECT_EQ(content.rows[3].swatch, (StrengthTone{3, 4}));
    EXPECT_TRUE(content.rows[3].swatch.isRemainder());
}

TEST(StrengthGroupsPaneContent, ACellTakesTheColoursOfItsMajorityGroupTheLowerOnATie)
{
    // AKs split two and two, AQs three to one for the second group, KQs wholly in the remainder.
    const StrengthGroupsPaneContent content(documentOf({
        {u"First"_s, u"AsKs,AhKh,AsQs"_s},
        {u"Second"_s, u"AdKd,AcKc,AhQh,AdQd,AcQc"_s},
    }));
    EXPECT_EQ(content.cells[1].label, u"AKs"_s);
    EXPECT_EQ(content.cells[1].tone, (StrengthTone{0, 3}));
    EXPECT_EQ(content.cells[2].tone, (StrengthTone{1, 3}));
    // Cells are numbered row * 13 + column, both running from ace down to two, so 13 + 2 is king
    // row, queen column: KQs.
    EXPECT_EQ(content.cells[13 + 2].tone, (StrengthTone{2, 3}));
    EXPECT_TRUE(content.cells[13 + 2].tone.isRemainder());

    const std::vector<std::vector<double>> shares = StrengthGroupsPaneContent::cellShares(
        documentOf({{u"First"_s, u"AsKs,AhKh,AsQs"_s}, {u"Second"_s, u"AdKd,AcKc,AhQh,AdQd,AcQc"_s}}).classifier());
    // A share is the part of the cell's four suited combinations that a group holds, remainder
    // last. AQs has one of four in First and three in Second, hence 0.25 and 0.75.
    EXPECT_EQ(shares[1], (std::vector<double>{0.5, 0.5, 0}));
    EXPECT_EQ(shares[2], (std::vector<double>{0.25, 0.75, 0}));
}

TEST(StrengthGroupsPaneContent, CellsAreLabelledInGridOrder)
{
    const StrengthGroupsPaneContent content(documentOf({{u"A"_s, u"AA"_s}}));
    ASSERT_EQ(content.cells.size(), 169u);
    struct Case {
        int index;
        const char16_t* label;
        bool isPair;
    };
    // Right of the diagonal is suited, left of it offsuit: 11 * 13 + 12 = 155 is 32s, while 12 *
    // 13 + 11 = 167 is 32o.
    for (const Case& c : {Case{0, u"AA", true}, Case{1, u"AKs", false}, Case{12, u"A2s", false},
                          Case{13, u"AKo", false}, Case{156, u"A2o", false}, Case{12 * 13 + 11, u"32o", false},
                          Case{11 * 13 + 12, u"32s", false}, Case{168, u"22", true}}) {
        EXPECT_EQ(content.cells[std::size_t(c.index)].label, QString::fromUtf16(c.label));
        EXPECT_EQ(content.cells[std::size_t(c.index)].isPair, c.isPair);
    }
}

TEST(StrengthGroupsPaneContent, PresetLabelRemainderNameAndTexts)
{
    StrengthGroupsState state = documentOf({{u"A"_s, u"AA"_s}}, QString());
    state.userPresets = {{u"Mine"_s, state.buckets, u"Rest"_s}};
    struct Case {
        std::optional<QString> active;
        QString shown;
    };
    // The default preset is shown without its suffix, and having no active preset reads as Custom.
    for (const Case& c :
         {Case{u"Corvane 5-tier (default)"_s, u"Corvane 5-tier"_s}, Case{u"Classic 3-tier"_s, u"Classic 3-tier"_s},
          Case{u"Mine"_s, u"Mine"_s}, Case{std::nullopt, u"Custom"_s}}) {
        state.activePreset = c.active;
        const StrengthGroupsPaneContent content(state);
        EXPECT_EQ(content.preset, c.shown);
        EXPECT_EQ(content.rows.back().name, u"Trash"_s);
        EXPECT_EQ(content.yourPresets, state.userPresets);
        EXPECT_EQ(content.editGroups, u"Edit Groups\u2026"_s);
        EXPECT_EQ(content.line, u"Corvane\u2019s presets stay as they are: editing one makes a copy that is yours."_s);
    }
}

TEST(StrengthGroupsPaneContent, GroupsPastTheSeventhCountForTheRemainder)
{
    std::vector<Bucket> nine;
    const char16_t* pairs[] = {u"AA", u"KK", u"QQ", u"JJ", u"TT", u"99", u"88", u"77", u"66"};
    for (const char16_t* pair : pairs)
        nine.push_back({QString::fromUtf16(pair), QString::fromUtf16(pair)});
    const StrengthGroupsPaneContent content(documentOf(nine));
    ASSERT_EQ(content.rows.size(), 8u);
    EXPECT_EQ(content.rows[6].name, u"88"_s);
    // Seven pairs of six combinations keep their own rows; 77 and 66 join the remainder, which
    // counts 1326 - 42 = 1284.
    EXPECT_EQ(content.rows[7].combos, 1326 - 7 * 6);
    EXPECT_EQ(comboSum(content), 1326);
    // 77 sits on the diagonal at row 7, and takes the remainder's colours as drawn.
    const StrengthTone sevens = content.cells[7 * 13 + 7].tone;
    EXPECT_TRUE(sevens.isRemainder());
    EXPECT_EQ(StrengthColors::step(sevens.index, sevens.groupCount), StrengthColors::remainderStep());
    const StrengthTone eights = content.cells[6 * 13 + 6].tone;
    EXPECT_EQ(StrengthColors::step(eights.index, eights.groupCount), StrengthColors::palette(7)[6]);
}

TEST(StrengthGroupsPaneContent, ADocumentWithoutGroupsShowsTheGroupItIsCountedBy)
{
    const StrengthGroupsPaneContent content(documentOf({}));
    ASSERT_EQ(content.rows.size(), 2u);
    EXPECT_EQ(content.rows[0].name, u"Premium"_s);
    // With no buckets a Premium group is used for counting: 34 combinations, as many as QQ+, AKs
    // and AKo hold.
    EXPECT_EQ(content.rows[0].combos, 3 * 6 + 4 + 12);
    EXPECT_EQ(comboSum(content), 1326);
}

TEST(StrengthGroupsMatrix, TheTwoScreensMetrics)
{
    using StrengthGroupsMatrix::Metrics;
    EXPECT_EQ(StrengthGroupsMatrix::editorMetrics, (Metrics{34, 30, 2, 3, 11.5}));
    EXPECT_EQ(StrengthGroupsMatrix::settingsPaneMetrics, (Metrics{25, 25, 2, 3, 10}));
    // Thirteen cells and twelve gaps: 13 * 34 + 12 * 2 = 466 across and 13 * 30 + 12 * 2 = 414
    // down.
    EXPECT_EQ(StrengthGroupsMatrix::editorMetrics.width(), 466);
    EXPECT_EQ(StrengthGroupsMatrix::editorMetrics.height(), 414);
    EXPECT_EQ(StrengthGroupsMatrix::settingsPaneMetrics.width(), 349);
}

TEST(StrengthGroupsMatrix, PointsFallInTheCellBeforeAGapAndNowhereOutside)
{
    const double nan = std::nan("");
    struct Case {
        QPointF point;
        std::optional<int> cell;
    };
    // One step is cell plus gap, 36 across and 32 down, and the gap belongs to the cell before it:
    // x 35 is still column 0, x 36 is column 1. The far edges, negative points and NaN give no
    // cell.
    for (const Case& c : {
             Case{{0, 0}, 0},
             Case{{33.9, 29.9}, 0},
             Case{{35, 0}, 0},
             Case{{36, 0}, 1},
             Case{{0, 31.9}, 0},
             Case{{0, 32}, 13},
             Case{{465.9, 413.9}, 168},
             Case{{466, 0}, std::nullopt},
             Case{{0, 414}, std::nullopt},
             Case{{-0.1, 5}, std::nullopt},
             Case{{5, -0.1}, std::nullopt},
             Case{{nan, 5}, std::nullopt},
         }) {
        SCOPED_TRACE(testing::Message() << c.point.x() << "," << c.point.y());
        EXPECT_EQ(StrengthGroupsMatrix::editorMetrics.cellIndex(c.point), c.cell);
    }
    // The step from one cell to the next is zero here, across in the first and down in the second
    // (-2 + 2), so there is no grid to index and the result must be empty.
    EXPECT_EQ((StrengthGroupsMatrix::Metrics{0, 10, 0, 0, 0}).cellIndex({0, 0}), std::nullopt);
    EXPECT_EQ((StrengthGroupsMatrix::Metrics{10, -2, 2, 0, 0}).cellIndex({0, 0}), std::nullopt);
}

} // namespace
