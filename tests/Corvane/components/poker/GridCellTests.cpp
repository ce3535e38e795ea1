/*
 * Checks how a grid cell turns a spec into a picture. A spec goes through small static functions
 * for sizes and colours, drawing() gathers their answers for a given rectangle into a Drawing, and
 * paint() puts the result on a painter. The tests start from inRange(), change a few fields and
 * mostly read the Drawing, which needs no pixels; painted() is used where layers and opacity have
 * to be seen in an image. The last tests wrap a spec in a widget to check repaints and
 * accessibility.
 */
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/poker/GridCell.h"
#include "tests/Corvane/components/poker/ValueComponentTestSupport.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QAccessible>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <limits>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace grid_cell_tests {

class GridCellTest : public GuiTest {};

using Look = GridCell::FilterLook;
using Strength = GridCell::Strength;

// Widths expected below are fractions of this 40, so half a weight or share comes out as 20.
const QRectF cellRect(0, 0, 40, 30);

// An in-range suited class of weight 1 in a 30-point cell at scale 1.
GridCell::Spec inRange()
{
    // Filter, display, hue, tone, rings and fade keep their defaults. Several tests rely on that,
    // for instance where the range colour is expected to be the plain suited one.
    GridCell::Spec spec;
    spec.label = u"AKs"_s;
    spec.kind = CellKind::suited;
    spec.count = u"4"_s;
    spec.weight = 1;
    spec.inRange = true;
    spec.cellHeight = 30;
    return spec;
}

QImage painted(const GridCell::Spec& spec, Appearance appearance = Appearance::light)
{
    // The image is 80 by 60 pixels at a pixel ratio of 2, so it holds the 40 by 30 cell exactly.
    // Pixel positions read from it are twice the cell's own coordinates.
    QImage image(QSize(80, 60), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    GridCell::paint(painter, cellRect, spec, appearance);
    // Painting has to be finished before the image is handed to the caller.
    painter.end();
    return image;
}

TEST_F(GridCellTest, TheCountShowsFromThirtyUnscaledPointsOrWhileHovered)
{
    struct Case {
        double cellHeight;
        double scale;
        bool hovered;
        bool shows;
    };
    // The height is divided by the scale before it is compared with 30: 59.8 / 2 is 29.9 and hides
    // the count, while 60 / 2 and 45 / 1.5 are exactly 30 and show it. Hovering shows it below
    // that height too.
    for (const Case& c : {Case{29.9, 1, false, false}, Case{29.9, 1, true, true}, Case{30, 1, false, true},
                          Case{59.8, 2, false, false}, Case{60, 2, false, true}, Case{45, 1.5, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.cellHeight << " at " << c.scale << (c.hovered ? " hovered" : ""));
        GridCell::Spec spec = inRange();
        spec.cellHeight = c.cellHeight;
        spec.scale = c.scale;
        spec.isHovered = c.hovered;
        EXPECT_EQ(GridCell::showsCount(spec), c.shows);
        // The rectangle stays 30 high in these cases, so the decision must come from the spec's
        // cellHeight and not from the rectangle being drawn into.
        EXPECT_EQ(GridCell::drawing(spec, cellRect).count.has_value(), c.shows);
    }
}

TEST_F(GridCellTest, LabelAndCountSizesFollowTheHeightWithinTheirClamps)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double cellHeight;
        double scale;
        double label;
        double count;
    };
    // A height of 40 gives a label of 12.4, or 0.31 of the height. At that ratio 48 would give
    // 14.88 and is held at 14, and 25 would give 7.75 and is raised to 10. The limits grow with
    // the scale, so 96 at 2 gives 28. NaN, infinity and a negative height fall back to the lower
    // limit, so infinity doesn't end up at the upper one.
    for (const Case& c : {Case{48, 1, 14, 11.5}, Case{25, 1, 10, 10}, Case{96, 2, 28, 23}, Case{40, 1, 12.4, 10},
                          Case{nan, 1, 10, 10}, Case{inf, 1, 10, 10}, Case{-5, 1, 10, 10}}) {
        SCOPED_TRACE(testing::Message() << c.cellHeight << " at " << c.scale);
        GridCell::Spec spec = inRange();
        spec.cellHeight = c.cellHeight;
        spec.scale = c.scale;
        // Hovering keeps the count in the drawing for the low and invalid heights, which would
        // otherwise leave no count to measure.
        spec.isHovered = true;
        EXPECT_DOUBLE_EQ(GridCell::labelSize(spec), c.label);
        EXPECT_DOUBLE_EQ(GridCell::countSize(spec), c.count);
        // A wide cell draws both at those sizes, in the cell styles' fonts.
        const GridCell::Drawing d = GridCell::drawing(spec, QRectF(0, 0, 400, 100));
        EXPECT_DOUBLE_EQ(d.label.size, c.label);
        // A cell style's font takes a factor, not a size: the wanted size over the style's own,
        // 12.5 for the label and 10 for the count. A label of 12.4 therefore asks for 0.992.
        EXPECT_DOUBLE_EQ(d.label.font.pointSizeF(), TypeStyle::cellLabel.font(c.label / 12.5).pointSizeF());
        ASSERT_TRUE(d.count);
        EXPECT_DOUBLE_EQ(d.count->size, c.count);
        EXPECT_EQ(d.count->font, TypeStyle::cellCount.font(c.count / 10, std::nullopt, true));
    }
}

TEST_F(GridCellTest, PairsAreBoldAndOtherClassesMedium)
{
    GridCell::Spec spec = inRange();
    EXPECT_EQ(GridCell::drawing(spec, cellRect).label.font.weight(), QFont::Medium);
    spec.label = u"AA"_s;
    // The kind is changed together with the label text, so the spec stays a consistent pair.
    spec.kind = CellKind::pair;
    EXPECT_EQ(GridCell::drawing(spec, cellRect).label.font.weight(), QFont::Bold);
}

TEST_F(GridCellTest, ALabelShrinksToSixTenthsBeforeItIsCut)
{
    GridCell::Spec spec = inRange();
    spec.cellHeight = 40;
    // The full size follows the spec's height of 40, which is 12.4, and doesn't depend on the
    // rectangle. The drawings below narrow the rectangle alone, so any smaller size comes from
    // fitting the width.
    const double full = GridCell::labelSize(spec);
    // Measured in a rectangle wide enough for the label to keep its full size, using the drawing's
    // own font.
    const double natural =
        QFontMetricsF(GridCell::drawing(spec, QRectF(0, 0, 400, 40)).label.font).horizontalAdvance(spec.label);

    // A little too narrow: a smaller size, the whole label.
    const GridCell::Drawing shrunk = GridCell::drawing(spec, QRectF(0, 0, natural * 0.85 + 2, 40));
    EXPECT_LT(shrunk.label.size, full);
    EXPECT_GE(shrunk.label.size, 0.6 * full);
    EXPECT_EQ(shrunk.label.text, spec.label);

    // Far too narrow: the least size, cut with an ellipsis.
    const GridCell::Drawing cut = GridCell::drawing(spec, QRectF(0, 0, natural * 0.4 + 2, 40));
    // The width would call for about 0.4 of the size, which is under the floor of 0.6. The label
    // stops at 0.6 × 12.4 = 7.44 and loses text instead.
    EXPECT_DOUBLE_EQ(cut.label.size, 0.6 * full);
    EXPECT_TRUE(cut.label.text.endsWith(u'…')) << cut.label.text.toStdString();
}

TEST_F(GridCellTest, OnlyAWeightShortOfWholeShowsItsBar)
{
    struct Case {
        double weight;
        std::optional<double> length;
    };
    // A weight within rounding noise of 1 counts as whole, so 0.9999999995 gets no bar. A negative
    // weight is held at zero: the bar is still present, with no length.
    for (const Case& c :
         {Case{1, std::nullopt}, Case{0.9999999995, std::nullopt}, Case{0.5, 20}, Case{0.25, 10}, Case{-0.5, 0}}) {
        SCOPED_TRACE(c.weight);
        GridCell::Spec spec = inRange();
        spec.weight = c.weight;
        const GridCell::Drawing d = GridCell::drawing(spec, cellRect);
        ASSERT_EQ(d.weightBar.has_value(), c.length.has_value());
        // With no bar expected there is nothing to dereference below.
        if (!c.length)
            continue;
        // From the leading edge, 2.5 high, centred 1.5 above the bottom, in a halo 1 wider all round.
        EXPECT_EQ(*d.weightBar, QRectF(0, 30 - 1.5 - 1.25, *c.length, 2.5));
        // For a weight of 0.5 the bar is at 0, 27.25 and measures 20 by 2.5. The halo then starts
        // at -1, 26.25 and measures 22 by 4.5, so it reaches past the cell's left edge.
        EXPECT_EQ(*d.weightHalo, d.weightBar->adjusted(-1, -1, 1, 1));
    }
    GridCell::Spec ghost = inRange();
    ghost.weight = 0.5;
    // A ghost look takes the bar away even though the weight is short of whole.
    ghost.filter = Look::ghost();
    EXPECT_FALSE(GridCell::drawing(ghost, cellRect).weightBar);
}

TEST_F(GridCellTest, APartialLookKeepsASliverOfTheRangeColourOverATintedGhost)
{
    struct Case {
        double share;
        double width;
    };
    // The share is held between 0 and 1 and multiplied by the width of 40, with a least width of
    // 2. A share of 0 or -1 therefore still leaves a strip of 2, and a share of 2 fills the cell
    // and no more.
    for (const Case& c : {Case{0, 2}, Case{0.5, 20}, Case{1, 40}, Case{2, 40}, Case{-1, 2}}) {
        SCOPED_TRACE(c.share);
        GridCell::Spec spec = inRange();
        spec.filter = Look::partial(c.share);
        const GridCell::Drawing d = GridCell::drawing(spec, cellRect);
        ASSERT_TRUE(d.rangeFill);
        EXPECT_EQ(*d.rangeFill, QRectF(0, 0, c.width, 30));
        EXPECT_EQ(d.rangeColor, Palette::cellSuited);
        // The ghost colour and the hue tint are set for a full share as well, not just where the
        // strip leaves room for them.
        EXPECT_EQ(d.ghostFill, Palette::cellGhostFill);
        EXPECT_EQ(d.hueTint, Palette::cellSuited);
    }
}

TEST_F(GridCellTest, ADeletedLookPaintsExactlyAsNoLook)
{
    // Weight 1 has no weight bar and 0.4 has one, and hovering adds its ring, so the two looks are
    // compared with those parts both present and absent.
    for (const double weight : {1.0, 0.4}) {
        for (const bool hovered : {false, true}) {
            SCOPED_TRACE(testing::Message() << weight << (hovered ? " hovered" : ""));
            GridCell::Spec plain = inRange();
            plain.weight = weight;
            plain.isHovered = hovered;
            GridCell::Spec deleted = plain;
            deleted.filter = Look::deleted();
            // Comparing whole images checks the visible result, whatever the two Drawings hold.
            // The dark appearance is compared separately because it resolves to other colours.
            EXPECT_EQ(painted(deleted), painted(plain));
            EXPECT_EQ(painted(deleted, Appearance::dark), painted(plain, Appearance::dark));
        }
    }
}

TEST_F(GridCellTest, ADeadCellInRangeShowsTheSlashAndHidesItsFillBarAndCount)
{
    // The cell is in range, has a weight short of whole and is high enough for a count, so without
    // the death flag the fill, bar and count would be drawn.
    GridCell::Spec spec = inRange();
    spec.weight = 0.5;
    spec.isDead = true;
    const GridCell::Drawing d = GridCell::drawing(spec, cellRect);
    EXPECT_FALSE(d.rangeFill);
    EXPECT_FALSE(d.weightBar);
    // The same ink as a cell that isn't in range.
    EXPECT_EQ(hexes(d.textColor), std::pair(0x646D78u, 0x8A949Fu));
    ASSERT_TRUE(d.slash);
    // The slash rises from the bottom left to the top right, 2 inside the edges of the 40 by 30
    // cell.
    EXPECT_EQ(*d.slash, QLineF(2, 28, 38, 2));

    // Hovering adds its ring to a dead cell, but it can't bring the count back: death wins over
    // the hover rule.
    spec.isHovered = true;
    const GridCell::Drawing hovered = GridCell::drawing(spec, cellRect);
    ASSERT_TRUE(hovered.hoverRing);
    EXPECT_EQ(*hovered.hoverRing, (GridCell::Ring{Palette::accent, 0.85, 1.3, false}));
    EXPECT_FALSE(hovered.count);
}

TEST_F(GridCellTest, TheTextColourFollowsDeathLookDisplayAndRange)
{
    struct Case {
        const char* name;
        bool inRange;
        bool dead;
        std::optional<Look> look;
        GridCell::Display display;
        std::pair<std::uint32_t, std::uint32_t> ink;
    };
    const GridCell::Display range = GridCell::Display::range();
    // The cases fix an order of precedence. Death comes first, then a ghost or out-of-range look,
    // then whether the class is in range, and the strength display last, so a strong cell out of
    // range keeps the muted ink. A partial look has no ink of its own and lets the later rules
    // decide.
    for (const Case& c : {
             Case{"in range", true, false, std::nullopt, range, {0x1B2128, 0xE7EAEE}},
             Case{"not in range", false, false, std::nullopt, range, {0x646D78, 0x8A949F}},
             Case{"dead beats ghost", true, true, Look::ghost(), range, {0x646D78, 0x8A949F}},
             Case{"ghost", true, false, Look::ghost(), range, {0xBEC5CD, 0x3E4854}},
             Case{"out of range look", false, false, Look::outOfRange(), range, {0xCDD3DA, 0x2E353E}},
             Case{"on strong",
                  true,
                  false,
                  std::nullopt,
                  GridCell::Display::strength(Strength::strong),
                  {0xFFFFFF, 0x0E141B}},
             Case{"on none",
                  true,
                  false,
                  std::nullopt,
                  GridCell::Display::strength(Strength::none),
                  {0x3F4750, 0xB3BCC6}},
             Case{"on a draw",
                  true,
                  false,
                  Look::partial(0.5),
                  GridCell::Display::strength(Strength::draw),
                  {0x1B2128, 0xE7EAEE}},
             Case{"strong but out of range",
                  false,
                  false,
                  std::nullopt,
                  GridCell::Display::strength(Strength::strong),
                  {0x646D78, 0x8A949F}},
         }) {
        SCOPED_TRACE(c.name);
        GridCell::Spec spec = inRange();
        spec.inRange = c.inRange;
        spec.isDead = c.dead;
        spec.filter = c.look;
        spec.display = c.display;
        EXPECT_EQ(hexes(GridCell::textColor(spec)), c.ink);
    }
}

TEST_F(GridCellTest, AStrengthDisplayFillsInItsStrengthButTintsWithTheHue)
{
    GridCell::Spec spec = inRange();
    spec.display = GridCell::Display::strength(Strength::strong);
    spec.hue = GridCell::Hue::group(3);
    // The group colour is set but doesn't reach the fill: the strength display takes over the
    // range colour, and the hue is left for the tint of ghost and partial looks.
    EXPECT_EQ(hexes(GridCell::drawing(spec, cellRect).rangeColor), std::pair(0x4A6FAEu, 0x7B9EDDu));
    for (const Look look : {Look::ghost(), Look::partial(0.3)}) {
        spec.filter = look;
        EXPECT_EQ(GridCell::drawing(spec, cellRect).hueTint, Palette::group(3));
    }

    // The rows are matched by position with allStrengths, so its order matters here. The first row
    // is the strong fill checked above.
    const std::array<std::pair<std::uint32_t, std::uint32_t>, 5> strengths{
        {{0x4A6FAE, 0x7B9EDD}, {0x86A4D6, 0x48658F}, {0xC1D0EA, 0x34455F}, {0x9CCDB1, 0x2F5B45}, {0xD6DBE1, 0x20262C}}};
    for (std::size_t i = 0; i < strengths.size(); ++i)
        EXPECT_EQ(hexes(GridCell::strengthColor(GridCell::allStrengths[i])), strengths[i]);
}

TEST_F(GridCellTest, TheRangeColourComesFromTheGroupTheNeutralOrTheKindAndTone)
{
    struct Case {
        GridCell::Hue hue;
        CellKind kind;
        GridCell::Tone tone;
        std::pair<std::uint32_t, std::uint32_t> fill;
    };
    using Tone = GridCell::Tone;
    // A group or neutral hue decides the colour by itself, whereas byType looks at the kind and
    // then the tone. Group indexes of -1 and 9 must still give a colour, and they give two
    // different ones.
    for (const Case& c : {
             Case{GridCell::Hue::group(-1), CellKind::pair, Tone::strong, {0xA28128, 0xC9A84E}},
             Case{GridCell::Hue::group(9), CellKind::pair, Tone::strong, {0x1F8FA9, 0x3FB3CC}},
             Case{GridCell::Hue::neutral(), CellKind::suited, Tone::soft, {0xAEB7C1, 0x6E7C89}},
             Case{GridCell::Hue::byType(), CellKind::pair, Tone::strong, {0x79B3A9, 0x2F6E62}},
             Case{GridCell::Hue::byType(), CellKind::pair, Tone::soft, {0xA7D2C9, 0x2C4B45}},
             Case{GridCell::Hue::byType(), CellKind::suited, Tone::strong, {0x759DC9, 0x2E5A86}},
             Case{GridCell::Hue::byType(), CellKind::suited, Tone::soft, {0xADC6E6, 0x2A3D54}},
             Case{GridCell::Hue::byType(), CellKind::offsuit, Tone::strong, {0xBD9876, 0x7A5238}},
             Case{GridCell::Hue::byType(), CellKind::offsuit, Tone::soft, {0xDDC4AC, 0x4C3D33}},
         }) {
        SCOPED_TRACE(testing::Message() << int(c.hue.kind) << " " << c.hue.index << " " << int(c.kind));
        GridCell::Spec spec = inRange();
        spec.hue = c.hue;
        spec.kind = c.kind;
        spec.tone = c.tone;
        EXPECT_EQ(hexes(GridCell::rangeColor(spec)), c.fill);
        // Both functions agree because the display is the default one. A strength display is what
        // sets the fill and the hue apart.
        EXPECT_EQ(hexes(GridCell::hueColor(spec)), c.fill);
    }
}

TEST_F(GridCellTest, LooksAndRingsLayerInTheirOrder)
{
    GridCell::Spec spec = inRange();
    // This look is set on a cell that is in range, so the outside fill and a range fill over the
    // whole cell are both present. The selection and group rings can be shown together as well.
    spec.filter = Look::outOfRange();
    spec.isSelected = true;
    spec.groupRing = 2;
    const GridCell::Drawing d = GridCell::drawing(spec, cellRect);
    EXPECT_EQ(d.outsideFill, Palette::cellOutsideFill);
    EXPECT_EQ(d.rangeFill, cellRect);
    EXPECT_EQ(d.radius, 4);
    EXPECT_EQ(d.selectionRing, (GridCell::Ring{Palette::textPrimary, 0.9, 2, true}));
    EXPECT_EQ(d.groupRing, (GridCell::Ring{Palette::group(2), 1, 2, false}));
    EXPECT_FALSE(d.hoverRing);
    EXPECT_FALSE(d.stickyRing);

    // Rings and the slash keep their widths at scale 2; the radius and the weight bar grow.
    spec.scale = 2;
    // Height and rectangle are doubled along with the scale, so the cell is the same one seen
    // larger.
    spec.cellHeight = 60;
    // A bar appears only for a weight short of whole and a cell that isn't dead. The out-of-range
    // look is still set and, unlike ghost, lets the bar through.
    spec.weight = 0.5;
    spec.isDead = false;
    const GridCell::Drawing scaled = GridCell::drawing(spec, QRectF(0, 0, 80, 60));
    EXPECT_EQ(scaled.radius, 8);
    EXPECT_EQ(scaled.selectionRing->width, 2);
    EXPECT_EQ(scaled.weightBar->height(), 5);
}

TEST_F(GridCellTest, TheStickyRingShowsWhenTheBodyIsFadedOut)
{
    GridCell::Spec spec = inRange();
    spec.stickyRing = true;
    // The fade is applied to the body alone. The ring is drawn outside it, or a cell faded to 0
    // would lose its ring too.
    spec.fade = 0;
    const GridCell::Drawing d = GridCell::drawing(spec, cellRect);
    EXPECT_EQ(d.stickyRing, (GridCell::Ring{Palette::accent, 1, 1.5, false}));
    EXPECT_EQ(d.fade, 0);
    const QImage image = painted(spec);
    // The ring's middle on the left edge at mid height, in full accent; nothing inside it.
    EXPECT_EQ(image.pixelColor(1, 30).rgb(), Palette::accent.resolve(Appearance::light).rgb());
    // Alpha is checked as well as colour, since rgb() leaves it out. The pixel after it is the
    // middle of the cell, where fill, label and count must all be gone.
    EXPECT_EQ(image.pixelColor(1, 30).alpha(), 255);
    EXPECT_EQ(image.pixelColor(40, 30).alpha(), 0);
}

TEST_F(GridCellTest, AHalfFadedCellIsOneLayerAtHalfOpacity)
{
    GridCell::Spec spec = inRange();
    spec.fade = 0.5;
    const QImage image = painted(spec);
    // The range fill alone shows in the middle of the cell, at half its alpha, not blended
    // with the empty-cell colour under it.
    const QColor centre = image.pixelColor(6, 30);
    // Half of 255 is about 128. If the empty-cell colour and the range fill were each painted at
    // half opacity, they would cover three quarters together, and the alpha would be near 191.
    EXPECT_NEAR(centre.alpha(), 128, 2);
    const QColor fill = Palette::cellSuited.resolve(Appearance::light);
    // pixelColor turns the premultiplied value back into a plain colour. At half alpha that costs
    // some precision, hence the tolerance of 3.
    EXPECT_NEAR(centre.red(), fill.red(), 3);
    EXPECT_NEAR(centre.blue(), fill.blue(), 3);
}

TEST_F(GridCellTest, SampleSpecsFollowTheColourMode)
{
    struct Case {
        MatrixCellColorMode mode;
        GridCell::Tone tone;
        GridCell::Hue hue;
    };
    // The soft mode changes the tone and the neutral mode changes the hue, while byType uses the
    // strong tone with colours by kind.
    for (const Case& c : {Case{MatrixCellColorMode::soft, GridCell::Tone::soft, GridCell::Hue::byType()},
                          Case{MatrixCellColorMode::byType, GridCell::Tone::strong, GridCell::Hue::byType()},
                          Case{MatrixCellColorMode::neutral, GridCell::Tone::strong, GridCell::Hue::neutral()}}) {
        SCOPED_TRACE(rawValue(c.mode).toStdString());
        const std::array<GridCell::Spec, 3> specs = GridCell::sampleSpecs(c.mode, 30);
        const std::array<std::pair<QString, CellKind>, 3> classes{
            {{u"AA"_s, CellKind::pair}, {u"AKs"_s, CellKind::suited}, {u"AKo"_s, CellKind::offsuit}}};
        for (std::size_t i = 0; i < specs.size(); ++i) {
            // The whole spec is compared, so fields not set here must keep their defaults. That
            // includes the count: the samples carry none.
            GridCell::Spec expected;
            expected.label = classes[i].first;
            expected.kind = classes[i].second;
            expected.weight = 1;
            expected.inRange = true;
            expected.tone = c.tone;
            expected.hue = c.hue;
            expected.cellHeight = 30;
            EXPECT_EQ(specs[i], expected);
        }
    }
}

TEST_F(GridCellTest, AnEqualSpecSchedulesNoRepaint)
{
    Theme theme(ThemeMode::light);
    GridCell cell(inRange(), theme);
    cell.resize(40, 30);
    // An equal spec from a fresh call must be recognised by value. The hovered spec after it shows
    // that a real change is painted.
    EXPECT_EQ(paintsAfter(cell, [&] { cell.setSpec(inRange()); }), 0);
    GridCell::Spec hovered = inRange();
    hovered.isHovered = true;
    EXPECT_GT(paintsAfter(cell, [&] { cell.setSpec(hovered); }), 0);
}

TEST_F(GridCellTest, AScreenReaderReadsTheClassAndItsWeight)
{
    Theme theme(ThemeMode::light);
    GridCell::Spec spec = inRange();
    spec.weight = 0.5;
    spec.isSelected = true;
    GridCell cell(spec, theme);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&cell);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::Cell);
    EXPECT_EQ(accessible->text(QAccessible::Name), u"AKs"_s);
    EXPECT_EQ(accessible->text(QAccessible::Value), u"50%"_s);
    EXPECT_TRUE(accessible->state().selected);

    spec.isDead = true;
    // These two checks call the static function on the local spec, so the widget above isn't
    // updated. Death is added after the percentage, but a class that isn't in range reads as just
    // that, with neither weight nor death, though both are still set.
    EXPECT_EQ(GridCell::accessibleValue(spec), u"50%, dead"_s);
    spec.inRange = false;
    EXPECT_EQ(GridCell::accessibleValue(spec), u"not in range"_s);
}

} // namespace grid_cell_tests
