/*
 * Checks the type styles in two layers. Plain tests cover the arithmetic that turns a nominal
 * size, a tracking and a scale into drawn values, and need no fonts. The fixture's tests build
 * real fonts and look at what was resolved: size, weight, face, digit widths and glyph coverage.
 * Many of them loop over the shared table of named styles, so a style added there is checked too.
 */
#include "Corvane/components/design/ComponentCatalogue.h"
#include "Corvane/components/design/TypeStyle.h"
#include "CorvaneCore/cards/Suit.h"
#include "tests/Corvane/components/design/TypeStyleTestSupport.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRawFont>
#include <QScreen>
#include <QStringList>

#include <gtest/gtest.h>

#include <limits>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// Logical pixels of a font drawn on the screen (and on images, which take its DPI).
double drawnPixels(const QFont& font)
{
    // A point is 1/72 inch, so at 96 dots per inch a font of 9.75 points gives 13 pixels. Tests
    // compare pixels this way because the point size alone depends on the screen.
    return font.pointSizeF() * QGuiApplication::primaryScreen()->logicalDotsPerInchY() / 72.0;
}

class TypeStyleFonts : public GuiTest {};

} // namespace

TEST(TypeStyle, OnlyPieceStylesShrinkBelowScaleOne)
{
    for (const test::NamedStyle& s : test::typeStyles) {
        SCOPED_TRACE(s.name);
        EXPECT_DOUBLE_EQ(s.style->pixelSize(1), s.style->size);
        EXPECT_DOUBLE_EQ(s.style->pixelSize(2), 2 * s.style->size);
        // Below 1 the flag decides: a piece style halves, the others stay at their nominal size.
        EXPECT_DOUBLE_EQ(s.style->pixelSize(0.5), s.style->scalesWithPiece ? s.style->size / 2 : s.style->size);
    }
    EXPECT_DOUBLE_EQ(TypeStyle::body.pixelSize(0.8), 13);
    // The nominal size is 12.5, and 12.5 x 0.8 = 10; body, at 13, does not go below it.
    EXPECT_DOUBLE_EQ(TypeStyle::cellLabel.pixelSize(0.8), 10);
    EXPECT_DOUBLE_EQ(TypeStyle::body.pixelSize(1.25), 16.25);
    EXPECT_DOUBLE_EQ(TypeStyle::cellLabel.pixelSize(1.25), 15.625);
}

TEST(TypeStyle, ScalesThatAreNoPositiveNumberDrawAtOne)
{
    for (double scale :
         {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(scale);
        // A piece style is the telling case, as it follows scales below 1 and would otherwise
        // shrink to nothing at 0.
        EXPECT_DOUBLE_EQ(TypeStyle::cellLabel.effectiveScale(scale), 1);
        EXPECT_DOUBLE_EQ(TypeStyle::body.effectiveScale(scale), 1);
    }
}

TEST(TypeStyle, TrackingFollowsTheEffectiveScale)
{
    EXPECT_DOUBLE_EQ(TypeStyle::eyebrow.pixelSize(1.5), 15);
    // 1.2 at scale 1, times 1.5. Negative tracking scales the same way: display has -0.38, which
    // doubles to -0.76 below.
    EXPECT_NEAR(TypeStyle::eyebrow.tracking(1.5), 1.8, 1e-12);
    // Below 1 an ordinary style keeps its nominal tracking too.
    EXPECT_NEAR(TypeStyle::eyebrow.tracking(0.5), 1.2, 1e-12);
    EXPECT_NEAR(TypeStyle::display.tracking(2), -0.76, 1e-12);
    // Counting catches a style that gains or loses tracking without this test being told.
    int tracked = 0;
    for (const test::NamedStyle& s : test::typeStyles)
        tracked += s.style->tracking(1) != 0;
    // display, title, eyebrow and sectionCaps.
    EXPECT_EQ(tracked, 4);
}

TEST(TypeStyle, StylesCompareOnEveryField)
{
    TypeStyle copy = TypeStyle::control;
    EXPECT_EQ(copy, TypeStyle::control);
    // Changes a single field that has no effect at scale 1, so an equality that compared drawn
    // sizes would miss it.
    copy.scalesWithPiece = true;
    EXPECT_NE(copy, TypeStyle::control);
    EXPECT_NE(TypeStyle::body, TypeStyle::bodyStrong); // only the weight differs
}

TEST_F(TypeStyleFonts, EyebrowAtOneAndAHalf)
{
    // The font has to carry the scaled tracking as absolute pixels; percentage spacing would read
    // the 1.8 as something else.
    const QFont font = TypeStyle::eyebrow.font(1.5);
    EXPECT_NEAR(drawnPixels(font), 15, 1e-6);
    EXPECT_EQ(font.letterSpacingType(), QFont::AbsoluteSpacing);
    // QFont keeps spacing in 64ths of a pixel.
    EXPECT_NEAR(font.letterSpacing(), 1.8, 1.0 / 64);
    EXPECT_EQ(font.weight(), QFont::DemiBold);
}

TEST_F(TypeStyleFonts, AWeightOverrideLeavesTheStyleAlone)
{
    const QFont bold = TypeStyle::control.font(1, QFont::Bold);
    EXPECT_EQ(bold.weight(), QFont::Bold);
    EXPECT_NEAR(drawnPixels(bold), 12, 1e-6);
    // The override goes into the returned font; the shared style object must keep its weight for
    // the next caller.
    EXPECT_EQ(TypeStyle::control.weight, QFont::Normal);
    EXPECT_EQ(TypeStyle::control.font(1).weight(), QFont::Normal);
}

TEST_F(TypeStyleFonts, TheMonospacedDesignWinsOverTheDigitFlag)
{
    // Some monospaced faces do not call themselves fixed-pitch; what counts is the advances.
    const QFont mono = TypeStyle::mono.font(1, std::nullopt, true);
    // QFontInfo reports the family that was matched, not the one requested, so a silent fallback
    // fails here.
    EXPECT_EQ(QFontInfo(mono).family(), TypeStyle::monospacedFamily());
    const QFontMetricsF metrics(mono);
    const double advance = metrics.horizontalAdvance(QStringLiteral("i"));
    for (const QString& text : {QStringLiteral("W"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("8")})
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(text), advance) << text.toStdString();
}

TEST_F(TypeStyleFonts, EachWeightDrawsAFaceOfItsOwn)
{
    struct Case {
        QFont lighter;
        QFont heavier;
    };
    // Each pair sets a style's own weight against another. For cellLabel its own weight is the
    // heavier side, for heading the lighter.
    const Case cases[] = {
        {TypeStyle::body.font(1), TypeStyle::body.font(1, QFont::Medium)},
        {TypeStyle::cellLabel.font(1, QFont::Normal), TypeStyle::cellLabel.font(1)},
        {TypeStyle::heading.font(1), TypeStyle::heading.font(1, QFont::Bold)},
        {TypeStyle::body.font(1), TypeStyle::bodyStrong.font(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lighter.weight() << " / " << c.heavier.weight());
        // QRawFont gives the physical face. If two weights fell back to one face, with the bolder
        // merely synthesised, the style names would be equal.
        const QRawFont lighter = QRawFont::fromFont(c.lighter);
        const QRawFont heavier = QRawFont::fromFont(c.heavier);
        EXPECT_EQ(lighter.familyName(), TypeStyle::interfaceFamily());
        EXPECT_EQ(heavier.familyName(), TypeStyle::interfaceFamily());
        EXPECT_NE(lighter.styleName(), heavier.styleName());
        EXPECT_LT(lighter.weight(), heavier.weight());
    }
}

TEST_F(TypeStyleFonts, EveryCharacterTheDesignShowsHasAGlyph)
{
    QStringList texts{u"\u24D8 \u2713 \u2715 \u00B7 \u2026 \u2019 \u201C\u201D \u2013 \u2014 \u00D7"_s,
                      u"\u2605 \u2606 \u2190 \u2192 \u2191 \u2193"_s};
    for (const Suit suit : allSuits)
        texts << QString::fromUtf8(symbol(suit).data(), qsizetype(symbol(suit).size()));
    for (const ComponentCatalogue::Entry& entry : ComponentCatalogue::all())
        texts << entry.name << entry.states;
    // Each style is tried with each text, since styles differ in family and weight and a glyph
    // present in one face may be absent from another.
    for (const test::NamedStyle& named : test::typeStyles) {
        SCOPED_TRACE(named.name);
        const QFont font = named.style->font(1);
        for (const QString& text : texts)
            EXPECT_EQ(TypeStyle::undrawnCharacters(font, text), QString()) << text.toStdString();
    }
}

TEST_F(TypeStyleFonts, DigitsHaveOneWidth)
{
    // With proportional digits "1111" would be narrower than "8888", and a changing figure would
    // shift what follows it.
    const QFontMetricsF metrics(TypeStyle::display.font(1));
    const double one = metrics.horizontalAdvance(QStringLiteral("1111"));
    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("8888")), one);
    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("0000")), one);
}

TEST_F(TypeStyleFonts, SmallCapsKeepTheSize)
{
    const QFont font = TypeStyle::sectionCaps.font(1);
    EXPECT_EQ(font.capitalization(), QFont::SmallCaps);
    // Small capitals come from the font's capitalization setting, so the nominal 11 pixels must
    // not be reduced as well.
    EXPECT_NEAR(drawnPixels(font), 11, 1e-6);
}

TEST_F(TypeStyleFonts, PieceStylesShrinkWithTheirPiece)
{
    EXPECT_NEAR(drawnPixels(TypeStyle::cellLabel.font(0.8)), 10, 1e-6);
    EXPECT_NEAR(drawnPixels(TypeStyle::body.font(0.8)), 13, 1e-6);
    // Above 1 a piece style grows like the others: 2 x 12.5 = 25.
    EXPECT_NEAR(drawnPixels(TypeStyle::cellLabel.font(2)), 25, 1e-6);
}
