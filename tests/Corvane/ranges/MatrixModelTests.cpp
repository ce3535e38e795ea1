#include "Corvane/ranges/ClassMeta.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/ranges/RangeSizeText.h"
#include "tests/Corvane/ranges/MatrixModelTestSupport.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

using Status = MatrixModel::FilterStatus;

// A model showing the given painted range, recomposed, with a mirror whose pushes are counted.
class MatrixModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.setMirror(mirror);
        mirrorConnection = mirror->cellsChanged.connect([this] { ++pushes; });
    }

    void paint(std::initializer_list<std::pair<const char*, double>> weights)
    {
        WeightedRange range = model.weighted();
        for (const auto& [text, weight] : weights)
            range.set(combo(text), weight);
        model.setWeighted(range);
        model.recompose();
    }

    static ComboSet wholeCell(int cell)
    {
        ComboSet set;
        for (const int index : ClassMeta::cellCombos(cell))
            set.insertAt(index);
        return set;
    }

    MatrixModel model;
    std::shared_ptr<HandRange> mirror = std::make_shared<HandRange>();
    Signal<>::Connection mirrorConnection;
    int pushes = 0;
};

} // namespace

TEST(ClassMeta, LabelsAndCombinationTable)
{
    EXPECT_EQ(ClassMeta::label(0, 0), u"AA"_s);
    EXPECT_EQ(ClassMeta::label(0, 1), u"AKs"_s);
    EXPECT_EQ(ClassMeta::label(1, 0), u"AKo"_s);
    EXPECT_EQ(ClassMeta::label(12, 11), u"32o"_s);
    EXPECT_EQ(ClassMeta::label(5, 5), u"99"_s);
    EXPECT_EQ(ClassMeta::label(13, 0), QString());

    int total = 0;
    for (int r = 0; r < 13; ++r)
        for (int c = 0; c < 13; ++c) {
            const ClassCombos& combos = ClassMeta::cellCombos(r, c);
            EXPECT_EQ(combos.size, r == c ? 6 : (r < c ? 4 : 12));
            const std::vector<HandCombo> expected = RangeCell{r, c, 0}.allCombos();
            for (int i = 0; i < combos.size; ++i)
                EXPECT_EQ(HandCombo::fromIndex(combos.index[std::size_t(i)]), expected[std::size_t(i)]);
            total += combos.size;
        }
    EXPECT_EQ(total, COMBO_NB);
    EXPECT_EQ(ClassMeta::cellCombos(-1, 3).size, 0);
    EXPECT_EQ(ClassMeta::cellCombos(169).size, 0);
}

TEST_F(MatrixModelTest, ANewModelIsEmptyAndPushesZeros)
{
    mirror->setWeight(0.7, 3, 4);
    EXPECT_EQ(model.totalWeight(), 0.0);
    for (int r = 0; r < 13; ++r)
        for (int c = 0; c < 13; ++c)
            EXPECT_EQ(model.cellStatus(r, c, {}, {}, 0), Status::notInRange);
    pushes = 0;
    model.pushFrequenciesToMirror();
    EXPECT_EQ(pushes, 1);
    for (const auto& row : mirror->cells())
        for (const RangeCell& cell : row)
            EXPECT_EQ(cell.weight, 0.0);
}

TEST_F(MatrixModelTest, RecomposeMakesOneChangeAndOneMirrorPush)
{
    int weighted = 0;
    int composed = 0;
    QObject::connect(&model, &MatrixModel::weightedChanged, [&] { ++weighted; });
    QObject::connect(&model, &MatrixModel::composedChanged, [&] { ++composed; });
    WeightedRange range;
    range.set(combo("AsKs"), 1);
    model.setWeighted(range);
    EXPECT_EQ(weighted, 1);
    EXPECT_EQ(composed, 0);
    EXPECT_EQ(pushes, 0);

    model.recompose();
    EXPECT_EQ(composed, 1);
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(model.composed(), range);
    EXPECT_DOUBLE_EQ(mirror->cell(0, 1).weight, 0.25);
}

TEST_F(MatrixModelTest, AMirrorThatIsGoneIsSkipped)
{
    mirrorConnection.disconnect();
    mirror.reset();
    EXPECT_EQ(model.mirror(), nullptr);
    paint({{"AsKs", 1}});
    EXPECT_EQ(model.totalWeight(), 1.0);
}

TEST_F(MatrixModelTest, SuitedCellWithHalfItsCombinations)
{
    paint({{"AsKs", 1}, {"AhKh", 1}});
    EXPECT_EQ(model.cellWeights(0, 1), (MatrixModel::CellWeights{2, 4, false, 0.5}));
    EXPECT_EQ(mirror->cell(0, 1).weight, 0.5);
}

TEST_F(MatrixModelTest, UniformPairAndItsFrequency)
{
    fillCell(model, AA, 0.25);
    EXPECT_EQ(model.cellWeights(0, 0), (MatrixModel::CellWeights{6, 6, true, 0.25}));
    EXPECT_EQ(model.frequency(0, 0, 0), 1.5);
    EXPECT_EQ(model.frequency(0, 0, cards({"Ac"})), 0.75);
    EXPECT_EQ(model.totalWeight(), 1.5);
}

TEST_F(MatrixModelTest, UniformToleratesDifferencesBelowOneBillionth)
{
    paint({{"AsKs", 0.5}, {"AhKh", 0.5 + 5e-10}, {"AdKd", 0.5}, {"AcKc", 0.5}});
    EXPECT_TRUE(model.cellWeights(0, 1).uniform);
    paint({{"AhKh", 0.5 + 2e-9}});
    EXPECT_FALSE(model.cellWeights(0, 1).uniform);
}

TEST_F(MatrixModelTest, CellStateReadsThePaintedRangeAndCellWeightsTheComposedOne)
{
    fillCell(model, AA, 1);
    RangeGroup spadesOnly;
    spadesOnly.cells = {AA};
    spadesOnly.suitRule = {SuitRuleScope::contains, {Suit::spades}, {}};
    model.setGroups({spadesOnly});
    model.recompose();
    EXPECT_EQ(model.cellState(0, 0), (MatrixModel::CellWeights{6, 6, true, 1.0}));
    EXPECT_EQ(model.cellWeights(0, 0), (MatrixModel::CellWeights{3, 6, false, 0.5}));
    EXPECT_EQ(mirror->cell(0, 0).weight, 0.5);
    EXPECT_EQ(model.composed(), RangeGroup::applySuitRules(model.weighted(), model.groups()));

    const MatrixModel::ComposedCombos combos = model.composedCombos();
    EXPECT_TRUE(combos.hasGroups);
    EXPECT_EQ(combos.combos.size(), 3u);
    for (const auto& [c, weight] : combos.combos) {
        EXPECT_TRUE(c.card2().suit() == Suit::spades || c.card1().suit() == Suit::spades);
        EXPECT_EQ(weight, 1.0);
    }
}

TEST_F(MatrixModelTest, EveryWeightedCombinationBlockedMakesTheCellBlocked)
{
    paint({{"AsKs", 1}, {"AsKh", 1}});
    const CardMask board = cards({"As"});
    EXPECT_EQ(model.cellStatus(0, 1, {}, {}, board), Status::blocked);
    EXPECT_EQ(model.frequency(0, 1, board), 0.0);
    EXPECT_EQ(model.cellWeights(0, 1).weightedCount, 1);
}

TEST_F(MatrixModelTest, StatusUnderFilters)
{
    fillCell(model, AKo, 0.5);
    const CardMask none = 0;
    EXPECT_EQ(model.cellStatus(1, 0, wholeCell(AKo), {}, none), Status::allPass);
    EXPECT_EQ(model.cellStatus(1, 0, setOf({"AsKh"}), {}, none), Status::partial);
    // Nothing passes: deleted only when every live combination is deleted.
    EXPECT_EQ(model.cellStatus(1, 0, {}, wholeCell(AKo), none), Status::deleted);
    EXPECT_EQ(model.cellStatus(1, 0, {}, setOf({"AsKh"}), none), Status::ghost);
    EXPECT_EQ(model.cellStatus(1, 0, {}, {}, none), Status::ghost);
    // A blocked combination that is not deleted does not keep the cell from being deleted.
    ComboSet deletedButOne = wholeCell(AKo);
    ComboSet withoutSpadeAce;
    for (const HandCombo c : deletedButOne)
        if (c.card1() != card("As"))
            withoutSpadeAce.insert(c);
    EXPECT_EQ(model.cellStatus(1, 0, {}, withoutSpadeAce, cards({"As"})), Status::deleted);
    EXPECT_EQ(model.cellStatus(0, 0, {}, {}, none), Status::notInRange);
}

TEST_F(MatrixModelTest, NearlyAllPassingIsAllPass)
{
    // Live weight 3, of which 2.9999999995 passes.
    paint({{"AsKs", 1}, {"AhKh", 1}, {"AdKd", 1 - 5e-10}, {"AcKc", 5e-10}});
    const ComboSet passing = setOf({"AsKs", "AhKh", "AdKd"});
    const MatrixModel::LiveWeight weight = model.liveWeight(0, 1, passing, 0);
    EXPECT_DOUBLE_EQ(weight.live, 3.0);
    EXPECT_DOUBLE_EQ(weight.passing, 3.0 - 5e-10);
    EXPECT_EQ(model.cellStatus(0, 1, passing, {}, 0), Status::allPass);
}

TEST_F(MatrixModelTest, StatusThresholds)
{
    // A live weight of at most 1e-12 reads as blocked; a passing weight of at most 1e-9 as none.
    paint({{"AsKs", 1e-13}});
    EXPECT_EQ(model.cellStatus(0, 1, setOf({"AsKs"}), {}, 0), Status::blocked);
    paint({{"AsKs", 1}, {"AhKh", 5e-10}});
    EXPECT_EQ(model.cellStatus(0, 1, setOf({"AhKh"}), setOf({"AsKs"}), 0), Status::ghost);
    EXPECT_EQ(model.cellStatus(0, 1, setOf({"AhKh"}), setOf({"AsKs", "AhKh"}), 0), Status::deleted);
    paint({{"AhKh", 2e-9}});
    EXPECT_EQ(model.cellStatus(0, 1, setOf({"AhKh"}), {}, 0), Status::partial);
}

TEST_F(MatrixModelTest, LiveWeightCountsOnlyUnblockedWeightedCombinations)
{
    paint({{"AsKs", 1}, {"AhKh", 0.5}});
    EXPECT_EQ(model.liveWeight(0, 1, setOf({"AsKs", "AdKd"}), 0), (MatrixModel::LiveWeight{1, 1.5}));
    EXPECT_EQ(model.liveWeight(0, 1, setOf({"AsKs"}), cards({"Ks"})), (MatrixModel::LiveWeight{0, 0.5}));
    EXPECT_EQ(model.liveWeight(0, 1, {}, 0), (MatrixModel::LiveWeight{0, 1.5}));
}

TEST_F(MatrixModelTest, LiveCombosAndCellHelpTexts)
{
    fillCell(model, AKo, 1);
    const ComboSet spadeAces = setOf({"AsKh", "AsKd", "AsKc"});
    EXPECT_EQ(model.liveCombos(1, 0, spadeAces, 0), u"A\u2660x \u00B7 3"_s);
    EXPECT_EQ(model.cellHelp(1, 0, spadeAces, 0), u"A\u2660x \u00B7 3/12"_s);

    const ComboSet mixed = setOf({"AsKh", "AhKs", "AdKc"});
    EXPECT_EQ(model.liveCombos(1, 0, mixed, 0), u"3"_s);
    EXPECT_EQ(model.cellHelp(1, 0, mixed, 0), u"3/12"_s);

    EXPECT_EQ(model.liveCombos(1, 0, {}, 0), std::nullopt);
    EXPECT_EQ(model.cellHelp(1, 0, {}, 0), u"0/12"_s);

    // The blocked king of hearts leaves two of the spade aces live.
    EXPECT_EQ(model.cellHelp(1, 0, spadeAces, cards({"Kh"})), u"A\u2660x \u00B7 2/9"_s);
}

TEST_F(MatrixModelTest, PositionsOffTheGridReadAsEmptyCells)
{
    fillCell(model, AA, 1);
    for (const auto& [r, c] : std::vector<std::pair<int, int>>{{-1, 0}, {0, 13}, {13, 13}, {1000, -1000}}) {
        EXPECT_EQ(model.cellWeights(r, c), (MatrixModel::CellWeights{0, 0, true, 0.0}));
        EXPECT_EQ(model.cellState(r, c).comboCount, 0);
        EXPECT_EQ(model.frequency(r, c, 0), 0.0);
        EXPECT_EQ(model.cellStatus(r, c, wholeCell(AA), {}, 0), Status::notInRange);
        EXPECT_EQ(model.liveCombos(r, c, wholeCell(AA), 0), std::nullopt);
        EXPECT_EQ(model.cellHelp(r, c, wholeCell(AA), 0), u"0/0"_s);
    }
}

TEST_F(MatrixModelTest, AverageWeightOverListedCells)
{
    fillCell(model, AA, 1);
    using Cell = ClassMeta::Cell;
    EXPECT_EQ(model.averageWeight(std::vector<Cell>{}), 0.0);
    EXPECT_DOUBLE_EQ(model.averageWeight(std::vector<Cell>{{0, 0}, {0, 1}}), 0.6);
    EXPECT_DOUBLE_EQ(model.averageWeight(std::vector<Cell>{{0, 0}, {0, 0}, {0, 1}}), 0.75);
    EXPECT_EQ(model.averageWeight(std::vector<Cell>{{0, 0}, {20, 0}}), 1.0);
}

TEST(RangeSizeText, CountNounAndShare)
{
    struct Case {
        double combos;
        RangeSizeText text;
    };
    const auto text = [](const char16_t* count, const char16_t* noun, const char16_t* share) {
        RangeSizeText t(0);
        t.countText = QString::fromUtf16(count);
        t.noun = QString::fromUtf16(noun);
        t.shareText = QString::fromUtf16(share);
        return t;
    };
    const std::vector<Case> cases{
        {0, text(u"0", u"combos in range", u"0.0% of all hands")},
        {1, text(u"1", u"combo in range", u"0.1% of all hands")},
        {1.04, text(u"1", u"combo in range", u"0.1% of all hands")},
        {0.5, text(u"0.5", u"combos in range", u"<0.1% of all hands")},
        {1.5, text(u"1.5", u"combos in range", u"0.1% of all hands")},
        {132.6, text(u"132.6", u"combos in range", u"10.0% of all hands")},
        {1326, text(u"1326", u"combos in range", u"100.0% of all hands")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combos);
        EXPECT_EQ(RangeSizeText(c.combos), c.text);
    }
}
