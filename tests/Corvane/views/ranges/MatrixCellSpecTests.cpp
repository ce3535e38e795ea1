/*
 * Checks how one cell of the hand matrix is described for drawing and for reading aloud: label,
 * count, hue, fade, filter look and help text. Each test prepares a MatrixModel and a Surroundings
 * value, then asks MatrixCellSpec for the result, so no widget is involved. The model starts with
 * AA and AKs in range, which leaves AKo as the out-of-range example. Surroundings keeps plain
 * pointers to combo sets, so a set handed to it must live until the last call that reads it.
 */
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/views/ranges/MatrixCellSpec.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace matrixcellspectest {

// Cells are numbered row by row as row * 13 + col: (0, 1) gives 1 and (1, 0) gives 13. The same
// two ranks are suited to the right of the diagonal and offsuit below it.
constexpr int AA = 0;
constexpr int AKs = 1;
constexpr int AKo = 13;

// Googletest builds a new fixture for each test, so neither painted cells nor pointers in the
// surroundings carry over to the next one.
class MatrixCellSpecTest : public ::testing::Test {
protected:
    MatrixCellSpecTest()
    {
        model.toggle(0, 0);
        model.toggle(0, 1);
    }

    // Splits the index back into row and column, 13 giving (1, 0), and reads the model and the
    // surroundings as they stand, so changes to either must come before the call.
    GridCell::Spec specOf(int index) const
    {
        return MatrixCellSpec::spec(model, index / 13, index % 13, around, false);
    }

    // A group over the cell shown in colour, keeping the given suits.
    void groupOf(int cell, SuitSet suits, bool highlighted)
    {
        RangeGroup group;
        group.name = u"Big aces"_s;
        group.cells = {cell};
        // An empty set puts no limit on the suits, which the case expecting all twelve
        // combinations relies on.
        group.suitRule.suits = suits;
        group.colorIndex = 3;
        group.isHighlighted = highlighted;
        // The list holds just this group, so a further call in a loop puts the new case's group in
        // place of the last one.
        model.installGroups({group});
    }

    MatrixModel model;
    MatrixCellSpec::Surroundings around;
};

TEST_F(MatrixCellSpecTest, ACellReadsItsClassAndTheComposedRange)
{
    around.colorMode = MatrixCellColorMode::soft;
    around.cellHeight = 24;
    around.ws = 1.5;
    const GridCell::Spec aks = specOf(AKs);
    EXPECT_EQ(aks.label, u"AKs"_s);
    EXPECT_EQ(aks.kind, CellKind::suited);
    EXPECT_EQ(aks.count, u"4"_s);
    EXPECT_TRUE(aks.inRange);
    EXPECT_DOUBLE_EQ(aks.weight, 1);
    EXPECT_EQ(aks.tone, GridCell::Tone::soft);
    EXPECT_EQ(aks.hue, GridCell::Hue::byType());
    EXPECT_DOUBLE_EQ(aks.cellHeight, 24);
    EXPECT_DOUBLE_EQ(aks.scale, 1.5);
    EXPECT_EQ(MatrixCellSpec::accessibleName(aks), u"AKs, 100%, 4 combos"_s);

    // AKo was never painted, so it has no count at all rather than a count of zero, and its spoken
    // name says so in words.
    const GridCell::Spec ako = specOf(AKo);
    EXPECT_EQ(ako.kind, CellKind::offsuit);
    EXPECT_FALSE(ako.inRange);
    EXPECT_EQ(ako.count, std::nullopt);
    EXPECT_EQ(MatrixCellSpec::accessibleName(ako), u"AKo, not in range"_s);

    around.colorMode = MatrixCellColorMode::neutral;
    EXPECT_EQ(specOf(AA).hue, GridCell::Hue::neutral());
    EXPECT_EQ(specOf(AA).kind, CellKind::pair);
}

TEST_F(MatrixCellSpecTest, AGroupShownInColourGivesItsHueAndTheSuitsItsRuleKeeps)
{
    struct Case {
        const char* name;
        SuitSet suits;
        bool highlighted;
        GridCell::Hue hue;
        QString count;
    };
    const Case cases[] = {
        // A♠K♥ and A♥K♠ show both suits.
        {"keeping spades and hearts", {Suit::spades, Suit::hearts}, true, GridCell::Hue::group(3), u"2 \u2660\u2665"_s},
        {"the same group with its colour hidden", {Suit::spades, Suit::hearts}, false, GridCell::Hue::byType(), u"2"_s},
        {"a rule that admits every combination", {}, true, GridCell::Hue::group(3), u"12"_s},
    };
    // AKo has to be in range first, since an unpainted cell has no count to compare. Of its twelve
    // combinations, two use just spades and hearts, hence 2. The suit symbols follow the number
    // only while the group's colour is shown.
    model.toggle(1, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        groupOf(AKo, c.suits, c.highlighted);
        const GridCell::Spec ako = specOf(AKo);
        EXPECT_EQ(ako.hue, c.hue);
        EXPECT_EQ(ako.count, c.count);
    }
}

TEST_F(MatrixCellSpecTest, ABlockedCellIsDeadWithoutCountOrFilterLook)
{
    const ComboSet none;
    // A pair of aces needs two of the four, and only the club is left, so all six combinations are
    // blocked. The filter is switched on as well to show that a dead cell still gets no filter
    // look.
    around.blocked = cards({"As", "Ah", "Ad"});
    around.filterActive = true;
    around.passing = &none;
    around.deleted = &none;
    const GridCell::Spec aa = specOf(AA);
    EXPECT_TRUE(aa.inRange);
    EXPECT_TRUE(aa.isDead);
    EXPECT_EQ(aa.count, std::nullopt);
    EXPECT_EQ(aa.filter, std::nullopt);
    EXPECT_EQ(MatrixCellSpec::help(model, 0, 0, around.blocked),
              u"Every combo is blocked by the board or dead cards"_s);
    // AKs keeps the combinations without the three aces: A♣K♣.
    EXPECT_FALSE(specOf(AKs).isDead);
}

TEST_F(MatrixCellSpecTest, PeeksPinsAndFiltersFadeAndLookAsTheirRulesSay)
{
    const ComboSet peek = setOf({"AsKs"});
    const ComboSet passing = setOf({"AsKs", "AhKh"});
    // These are all six combinations of AA, so the filter removes the whole class and not just a
    // part of it.
    const ComboSet deletedAA = setOf({"AsAh", "AsAd", "AsAc", "AhAd", "AhAc", "AdAc"});
    const ComboSet none;
    struct Case {
        const char* name;
        std::function<void(MatrixCellSpec::Surroundings&)> set;
        int cell;
        double fade;
        std::optional<GridCell::FilterLook> look;
        std::optional<QString> count;
        bool stickyRing;
    };
    // Builds a setter that refers to the given set instead of copying it, so only a named set that
    // outlives the loop may be passed. The passing set holds two of the four AKs combinations,
    // which gives 2/4 and a partial look of 0.5, and none of AA, which gives 0/6.
    const auto filtered = [&](const ComboSet& deleted) {
        return [&](MatrixCellSpec::Surroundings& a) {
            a.filterActive = true;
            a.passing = &passing;
            a.deleted = &deleted;
        };
    };
    const Case cases[] = {
        {"a peek without the class", [&](auto& a) { a.peek = &peek; }, AA, 0.28, {}, u"6"_s, false},
        {"a peek holding a combination", [&](auto& a) { a.peek = &peek; }, AKs, 1, {}, u"A\u2660x \u00B7 1"_s, false},
        {"pinned rows without the class", [&](auto& a) { a.sticky = &peek; }, AA, 0.28, {}, u"6"_s, false},
        {"pinned rows holding the class", [&](auto& a) { a.sticky = &peek; }, AKs, 1, {}, u"A\u2660x \u00B7 1"_s, true},
        {"a filter deleting every live combination", filtered(deletedAA), AA, 0.2, GridCell::FilterLook::deleted(),
         u"0/6"_s, false},
        {"a filter nothing of the class passes", filtered(none), AA, 1, GridCell::FilterLook::ghost(), u"0/6"_s, false},
        {"a filter half the class passes", filtered(none), AKs, 1, GridCell::FilterLook::partial(0.5), u"2/4"_s, false},
        {"a filter over a class out of range", filtered(none), AKo, 1, GridCell::FilterLook::outOfRange(), std::nullopt,
         false},
        {"a peek over an active filter drops its look",
         [&](auto& a) {
             // The filter is set first and the peek added to it, so both are active together. The
             // result equals that of the peek alone: a fade of 0.28 and a count of 6, not 0/6.
             filtered(none)(a);
             a.peek = &peek;
         },
         AA,
         0.28,
         {},
         u"6"_s,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset a peek from an earlier case would stay set and suppress the look of
        // the filter cases after it.
        around = {};
        c.set(around);
        const GridCell::Spec spec = specOf(c.cell);
        EXPECT_DOUBLE_EQ(spec.fade, c.fade);
        EXPECT_EQ(spec.filter, c.look);
        EXPECT_EQ(spec.count, c.count);
        EXPECT_EQ(spec.stickyRing, c.stickyRing);
    }
}

TEST_F(MatrixCellSpecTest, TheHelpAndRingFollowTheGroupBeingEdited)
{
    EXPECT_EQ(MatrixCellSpec::help(model, 0, 1, 0),
              u"Click: toggle \u00B7 Ctrl-click: this hand & stronger \u00B7 Shift-click: select for batch \u00B7 "
              u"Right-click: frequency"_s);
    groupOf(AKs, {}, true);
    // The id is read back from the model because groupOf returns nothing. Once the group is open
    // and active, the help text changes to that of editing, and AKs, its one member, gets a ring
    // with the group's colour index 3.
    const Uuid id = model.groups().front().id;
    model.setOpenGroup(id);
    model.toggleActive(id);
    ASSERT_EQ(model.activeGroupID(), id);
    EXPECT_EQ(MatrixCellSpec::help(model, 0, 1, 0), u"Click or drag to add or remove this hand \u00B7 Esc when done"_s);
    EXPECT_EQ(specOf(AKs).groupRing, 3);
    EXPECT_EQ(specOf(AA).groupRing, std::nullopt);
    model.toggleSelection(0, 0);
    EXPECT_TRUE(specOf(AA).isSelected);
    EXPECT_FALSE(specOf(AKs).isSelected);
}

} // namespace matrixcellspectest
