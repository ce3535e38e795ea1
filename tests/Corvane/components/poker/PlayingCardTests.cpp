/*
 * Pins down how a playing card turns its state into colours, border, opacity, shadow, note, sizes
 * and fonts. Most tests build a Spec, a plain description of a card, and ask it for the result
 * without any widget. Small helpers each add one state to a Spec and can be nested, and tables of
 * named cases list what combined states must give. The last test checks that the widget joins
 * these pieces: its size, its readout for assistive tools and the deck taken from the settings.
 */
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/poker/PlayingCard.h"
#include "tests/Corvane/components/poker/PlayingCardTestSupport.h"

#include <QAccessible>

#include <gtest/gtest.h>

#include <vector>

using namespace corvane;
using namespace corvane::cardtest;
using namespace Qt::StringLiterals;

namespace playingcardtests {

using CardFace = PlayingCard::Face;
using InUseLook = PlayingCard::InUseLook;

// The colours of the card's roles, light / dark.
const NamedColor cardFace = lightDark(0xFFFFFF, 0x2A323A);
// The fill of a marked card, which wins over both the in-use fill and the plain face.
const NamedColor markedFill = lightDark(0xE1EBE8, 0x22332F);
// The fill, border and ink of a sunk card are this, sunkBorder and muted; muted also borders empty
// slots and dashed cards.
const NamedColor sunkFill = lightDark(0xF4F5F7, 0x1C2228);
const NamedColor cardBorder = lightDark(0xD7DCE2, 0x2F3841);
const NamedColor sunkBorder = lightDark(0xE3E6EA, 0x2A323A);
const NamedColor muted = lightDark(0x78808B, 0x737D89);
// Borders both a target and a marked card.
const NamedColor accent = lightDark(0x497169, 0x6A9E93);
const NamedColor danger = lightDark(0xC42A21, 0xF47067);
const NamedColor primary = lightDark(0x1B2128, 0xE7EAEE);
const NamedColor secondary = lightDark(0x5C6570, 0xA0A9B4);
// Blue and green appear only in the four-colour deck, for diamonds and clubs. Hearts stay on
// danger and spades on primary in both decks.
const NamedColor blue = lightDark(0x1A6FD8, 0x4E9BFF);
const NamedColor green = lightDark(0x1E8A3E, 0x35C065);
// Stands for an outline chosen by the caller. It equals none of the card's own colours, so a
// violet border can only come from the outline.
const NamedColor violet = lightDark(0x8A63D2, 0xA585E8);

// The base for the helpers below: a face and a deck, with every other state at its default.
PlayingCard::Spec spec(CardFace face, CardColorMode deck = CardColorMode::twoColor)
{
    PlayingCard::Spec made;
    made.face = std::move(face);
    made.deck = deck;
    return made;
}

// Takes the spec by value and returns it, as the other helpers do, so states can be stacked:
// marked(inUse(spec(ace), InUseLook::dashed)) is a card in both states.
PlayingCard::Spec inUse(PlayingCard::Spec made, InUseLook look)
{
    made.isInUse = true;
    made.inUseLook = look;
    return made;
}

PlayingCard::Spec target(PlayingCard::Spec made)
{
    made.isTarget = true;
    return made;
}

PlayingCard::Spec marked(PlayingCard::Spec made)
{
    made.isMarked = true;
    return made;
}

// An empty note still counts as used twice. The card keeps its danger border and ink and only the
// text is left out.
PlayingCard::Spec twice(PlayingCard::Spec made, QString note = u"Dealt twice"_s)
{
    made.usedTwice = std::move(note);
    return made;
}

PlayingCard::Spec outlined(PlayingCard::Spec made)
{
    made.outline = violet;
    return made;
}

struct ColourCase {
    const char* name;
    PlayingCard::Spec spec;
    // No value means the card paints no background and what lies behind it shows through.
    std::optional<NamedColor> fill;
    NamedColor border;
    NamedColor ink;
};

// The combined rows fix the precedence. For the border, target or marked comes first, then used
// twice, then the outline, then the in-use or slot border, and last the plain one. For the ink,
// used twice comes before in use, and that before the suit. The outline changes neither fill nor
// ink.
std::vector<ColourCase> colourCases()
{
    using Deck = CardColorMode;
    // Spades have the same ink in both decks, so the ace shows what a state changes without the
    // deck playing a part.
    const CardFace ace = CardFace::of(card("As"));
    return {
        {"two colours: spades", spec(ace), cardFace, cardBorder, primary},
        {"two colours: hearts", spec(CardFace::of(card("Kh"))), cardFace, cardBorder, danger},
        {"two colours: diamonds", spec(CardFace::of(card("Qd"))), cardFace, cardBorder, danger},
        {"two colours: clubs", spec(CardFace::of(card("Jc"))), cardFace, cardBorder, primary},
        {"four colours: spades", spec(ace, Deck::fourColor), cardFace, cardBorder, primary},
        {"four colours: hearts", spec(CardFace::of(card("Kh")), Deck::fourColor), cardFace, cardBorder, danger},
        {"four colours: diamonds", spec(CardFace::of(card("Qd")), Deck::fourColor), cardFace, cardBorder, blue},
        {"four colours: clubs", spec(CardFace::of(card("Jc")), Deck::fourColor), cardFace, cardBorder, green},
        {"rank", spec(CardFace::of(Rank::ten)), cardFace, cardBorder, primary},
        {"empty slot", spec(CardFace::slot(u"Turn"_s)), std::nullopt, muted, secondary},
        {"Unknown card", spec(CardFace::unknown()), cardFace, cardBorder, secondary},
        {"Unknown slot", spec(CardFace::unknownSlot()), std::nullopt, muted, secondary},
        {"blank", spec(CardFace::blank()), std::nullopt, muted, secondary},
        {"blank target", target(spec(CardFace::blank())), std::nullopt, accent, secondary},
        {"target", target(spec(ace)), cardFace, accent, primary},
        {"marked", marked(spec(ace)), markedFill, accent, primary},
        {"marked in use", marked(inUse(spec(ace), InUseLook::dashed)), markedFill, accent, secondary},
        {"in use, sunk", inUse(spec(CardFace::of(card("Kh"))), InUseLook::sunk), sunkFill, sunkBorder, muted},
        {"in use, dashed", inUse(spec(CardFace::of(card("Kh"))), InUseLook::dashed), std::nullopt, muted, secondary},
        {"in use, sunk rank", inUse(spec(CardFace::of(Rank::ace)), InUseLook::sunk), sunkFill, sunkBorder, muted},
        {"used twice", twice(spec(ace)), cardFace, danger, danger},
        {"used twice in use", twice(inUse(spec(CardFace::of(card("Qd")), Deck::fourColor), InUseLook::sunk)), sunkFill,
         danger, danger},
        {"used twice, dashed in use", twice(inUse(spec(ace), InUseLook::dashed)), std::nullopt, danger, danger},
        {"used twice rank", twice(spec(CardFace::of(Rank::two))), cardFace, danger, danger},
        {"used twice target", target(twice(spec(ace))), cardFace, accent, danger},
        {"used twice marked", marked(twice(spec(ace))), markedFill, accent, danger},
        {"outline", outlined(spec(ace)), cardFace, violet, primary},
        {"outline on a slot", outlined(spec(CardFace::slot(std::nullopt))), std::nullopt, violet, secondary},
        {"outline in use", outlined(inUse(spec(ace), InUseLook::sunk)), sunkFill, violet, muted},
        {"outline target", outlined(target(spec(ace))), cardFace, accent, primary},
        {"outline marked", outlined(marked(spec(ace))), markedFill, accent, primary},
        {"outline used twice", outlined(twice(spec(ace))), cardFace, danger, danger},
    };
}

// Widths are in points at scale 1, whereas dash lengths follow QPen, which counts them in
// multiples of the pen's width.
struct StrokeCase {
    const char* name;
    PlayingCard::Spec spec;
    double width;
    QList<qreal> dashes; // in pen widths; empty when solid
};

// The width follows the same precedence as the border colour: 2 for target or marked, 1.5 for used
// twice or an outline, 1 for a plain dashed border and 0.5 for a plain solid one. Dashes are 3
// points on and 2 off at any width, so the pattern is divided by it: a 2 point pen gives 1.5 and
// 1, a 1.5 point pen 2 and 4/3. Target and used twice turn a dashed border solid; marked and the
// outline keep it dashed.
std::vector<StrokeCase> strokeCases()
{
    const CardFace ace = CardFace::of(card("As"));
    return {
        {"card", spec(ace), 0.5, {}},
        {"target", target(spec(ace)), 2, {}},
        {"marked", marked(spec(ace)), 2, {}},
        {"used twice", twice(spec(ace)), 1.5, {}},
        {"outline", outlined(spec(ace)), 1.5, {}},
        {"in use, sunk", inUse(spec(ace), InUseLook::sunk), 0.5, {}},
        {"in use, dashed", inUse(spec(ace), InUseLook::dashed), 1, {3, 2}},
        {"in use, dashed, marked", marked(inUse(spec(ace), InUseLook::dashed)), 2, {1.5, 1}},
        {"blank", spec(CardFace::blank()), 1, {3, 2}},
        {"empty slot", spec(CardFace::slot(u"Flop"_s)), 1, {3, 2}},
        {"Unknown slot", spec(CardFace::unknownSlot()), 1, {3, 2}},
        {"blank target", target(spec(CardFace::blank())), 2, {}},
        {"blank marked", marked(spec(CardFace::blank())), 2, {1.5, 1}},
        {"blank used twice", twice(spec(CardFace::blank())), 1.5, {}},
        {"blank with an outline", outlined(spec(CardFace::blank())), 1.5, {2, 4.0 / 3}},
        {"Unknown card", spec(CardFace::unknown()), 0.5, {}},
    };
}

class PlayingCardTest : public CardTest {};

} // namespace playingcardtests

using namespace playingcardtests;

TEST(PlayingCardSpecTest, ColoursFollowTheFirstRuleThatMatches)
{
    // The trace names the case, as a failed comparison alone would not tell which row it came
    // from.
    for (const ColourCase& row : colourCases()) {
        SCOPED_TRACE(row.name);
        // Fill, border and ink are decided separately, so a state may win one and lose another: a
        // marked card in use, dashed, has the marked fill but the in-use ink.
        EXPECT_EQ(row.spec.fill(), row.fill);
        EXPECT_EQ(row.spec.border(), row.border);
        EXPECT_EQ(row.spec.ink(), row.ink);
    }
}

TEST(PlayingCardSpecTest, BordersAreSolidOrDashedThreeOnTwoOffInPoints)
{
    for (const StrokeCase& row : strokeCases()) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(row.spec.borderWidth(), row.width);
        EXPECT_EQ(row.spec.hasDashedBorder(), !row.dashes.isEmpty());
        const QList<qreal> dashes = row.spec.dashPattern();
        // Stops here when the lengths differ, since the loop indexes both lists by one of them.
        ASSERT_EQ(dashes.size(), row.dashes.size());
        for (qsizetype i = 0; i < dashes.size(); ++i)
            EXPECT_DOUBLE_EQ(dashes[i], row.dashes[i]);
    }
}

// Only the dashed look fades, to 0.45; the sunk look stays opaque and shows its state by colours
// and a cross. The cross needs a full card, so a sunk rank has none. A shadow needs a lifted card
// that is neither in use nor slot-like, and an Unknown card does cast one.
TEST(PlayingCardSpecTest, InUseLooksFadeOrSinkAndOnlyFreeRealCardsCastAShadow)
{
    struct Case {
        const char* name;
        PlayingCard::Spec spec;
        double opacity;
        bool shadow;
        bool cross;
    };
    const CardFace king = CardFace::of(card("Kh"));
    const std::vector<Case> cases{
        {"card", spec(king), 1, true, false},
        {"Unknown card", spec(CardFace::unknown()), 1, true, false},
        {"rank", spec(CardFace::of(Rank::king)), 1, true, false},
        {"marked", marked(spec(king)), 1, true, false},
        {"dashed in use", inUse(spec(king), InUseLook::dashed), 0.45, false, false},
        {"sunk in use", inUse(spec(king), InUseLook::sunk), 1, false, true},
        {"sunk in use rank", inUse(spec(CardFace::of(Rank::king)), InUseLook::sunk), 1, false, false},
        {"empty slot", spec(CardFace::slot(u"River"_s)), 1, false, false},
        {"Unknown slot", spec(CardFace::unknownSlot()), 1, false, false},
        {"blank", spec(CardFace::blank()), 1, false, false},
    };
    // Copied rather than referenced, because the loop changes the spec.
    for (Case row : cases) {
        SCOPED_TRACE(row.name);
        // The shadow column holds for a lifted card. The same spec is then checked flat, where no
        // row may cast a shadow.
        row.spec.lifted = true;
        EXPECT_DOUBLE_EQ(row.spec.opacity(), row.opacity);
        EXPECT_EQ(row.spec.showsShadow(), row.shadow);
        EXPECT_EQ(row.spec.showsCross(), row.cross);
        row.spec.lifted = false;
        EXPECT_FALSE(row.spec.showsShadow());
    }
}

// A fixture test, unlike the other spec tests, since noteSize measures text and Qt needs a running
// application for its fonts.
TEST_F(PlayingCardTest, TheUsedTwiceNoteShowsEvenInUseButNotWhenEmpty)
{
    const CardFace ace = CardFace::of(card("As"));
    EXPECT_EQ(twice(spec(ace)).note(), u"Dealt twice"_s);
    EXPECT_EQ(twice(inUse(spec(ace), InUseLook::sunk)).note(), u"Dealt twice"_s);
    EXPECT_EQ(twice(inUse(spec(ace), InUseLook::dashed)).note(), u"Dealt twice"_s);
    const PlayingCard::Spec silent = twice(spec(ace), QString());
    // An empty note is reported as no note, so that no room is kept for it, while the border still
    // shows the conflict.
    EXPECT_EQ(silent.note(), std::nullopt);
    EXPECT_EQ(silent.border(), danger);
    EXPECT_EQ(spec(ace).note(), std::nullopt);
    EXPECT_TRUE(PlayingCard::noteSize(silent, 1).isEmpty());
    EXPECT_GT(PlayingCard::noteSize(twice(spec(ace)), 1).width(), 0);
}

// A face is equal only when both its kind and what it carries match. The ace of spades and the
// bare rank ace differ in kind; a slot with a label and one without differ in what they carry.
TEST(PlayingCardSpecTest, FacesAreEqualByKindAndPayload)
{
    EXPECT_EQ(CardFace::of(card("As")), CardFace::of(card("As")));
    EXPECT_NE(CardFace::of(card("As")), CardFace::of(card("Ah")));
    EXPECT_NE(CardFace::of(card("As")), CardFace::of(Rank::ace));
    EXPECT_EQ(CardFace::slot(u"Turn"_s), CardFace::slot(u"Turn"_s));
    EXPECT_NE(CardFace::slot(u"Turn"_s), CardFace::slot(std::nullopt));
    EXPECT_NE(CardFace::unknown(), CardFace::unknownSlot());
    // A blank counts as a slot and an Unknown card does not, which is what separates their fills
    // and borders.
    EXPECT_TRUE(CardFace::blank().isSlotLike());
    EXPECT_FALSE(CardFace::unknown().isSlotLike());
}

// U+FE0E after a suit asks for the plain text glyph, which takes the ink colour, instead of a
// coloured emoji.
TEST(PlayingCardSpecTest, TheTenReadsTAndSuitsCarryTheTextPresentationSelector)
{
    EXPECT_EQ(PlayingCard::rankText(Rank::ten), u"T"_s);
    EXPECT_EQ(PlayingCard::rankText(Rank::ace), u"A"_s);
    EXPECT_EQ(PlayingCard::suitText(Suit::spades), u"\u2660\uFE0E"_s);
    EXPECT_EQ(PlayingCard::suitText(Suit::hearts), u"\u2665\uFE0E"_s);
    EXPECT_EQ(PlayingCard::suitText(Suit::diamonds), u"\u2666\uFE0E"_s);
    EXPECT_EQ(PlayingCard::suitText(Suit::clubs), u"\u2663\uFE0E"_s);
    // The spoken name leaves the selector out, as it matters only for drawing.
    EXPECT_EQ(CardFace::of(card("Td")).accessibleName(), u"T\u2666"_s);
}

TEST(PlayingCardMetricsTest, TheCardScalesWithItsTypeWhileSlotTextKeepsItsSize)
{
    struct Case {
        PlayingCard::Size size;
        double scale;
        QSizeF card;
        // The plus is given as a type size; its drawn side is 1.2 times that, so 12 gives 14.4.
        double radius, rank, suit, gap, unknown, plus, street, note;
    };
    const PlayingCard::Size small{19, 26, 9, 9};
    // Radius and suit follow the card's proportions: a width of 30 gives 6 · 30 / 42, about 4.29,
    // and a rank of 12.5 gives 12.5 · 14 / 17, about 10.29. The gap is 1 at the standard and
    // picker sizes and 0 at the small one. Plus, street and note depend on the scale alone and do
    // not shrink below scale 1: at 0.5 they stay 12, 11 and 11 while the card halves to 21 by 28.
    const std::vector<Case> cases{
        {PlayingCard::Size::standard, 1, {42, 56}, 6, 17, 14, 1, 20, 12, 11, 11},
        {PlayingCard::Size::standard, 0.5, {21, 28}, 3, 8.5, 7, 0.5, 10, 12, 11, 11},
        {PlayingCard::Size::standard, 1.5, {63, 84}, 9, 25.5, 21, 1.5, 30, 18, 16.5, 16.5},
        {{30, 40, 12.5, 14}, 1, {30, 40}, 180.0 / 42, 12.5, 12.5 * 14 / 17, 1, 14, 12, 11, 11},
        {small, 1, {19, 26}, 6 * 19.0 / 42, 9, 9.0 * 14 / 17, 0, 9, 12, 11, 11},
        {small, 2, {38, 52}, 12 * 19.0 / 42, 18, 18.0 * 14 / 17, 0, 18, 24, 22, 22},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.card.width());
        SCOPED_TRACE(row.scale);
        const PlayingCard::Metrics metrics = PlayingCard::Metrics::of(row.size, row.scale);
        EXPECT_EQ(metrics.card, row.card);
        EXPECT_DOUBLE_EQ(metrics.cornerRadius, row.radius);
        EXPECT_DOUBLE_EQ(metrics.rankSize, row.rank);
        EXPECT_DOUBLE_EQ(metrics.suitSize, row.suit);
        EXPECT_DOUBLE_EQ(metrics.rankSuitGap, row.gap);
        EXPECT_DOUBLE_EQ(metrics.unknownSize, row.unknown);
        EXPECT_DOUBLE_EQ(metrics.plusSide, 1.2 * row.plus);
        EXPECT_DOUBLE_EQ(metrics.streetSize, row.street);
        EXPECT_DOUBLE_EQ(metrics.noteSize, row.note);
        // Unlike the note's type, its spacing has no lower limit and drops to 1 at scale 0.5.
        EXPECT_DOUBLE_EQ(metrics.noteSpacing, 2 * row.scale);
    }
}

TEST_F(PlayingCardTest, FontsTakeTheSizesOfTheMetrics)
{
    // Against the body style's 13 points at scale 1, so only ratios of point sizes count.
    const double body = TypeStyle::body.font(1).pointSizeF();
    // Scale 0.5 is included because there the street and note fonts hold their size while the
    // fonts on the card halve.
    for (const double scale : {0.5, 1.0, 1.5}) {
        SCOPED_TRACE(scale);
        const PlayingCard::Size& size = PlayingCard::Size::standard;
        const PlayingCard::Metrics metrics = PlayingCard::Metrics::of(size, scale);
        // Dividing by the body size cancels how points are mapped on the platform. At scale 1.5
        // the rank font must be 25.5 / 13 times the body font.
        EXPECT_NEAR(PlayingCard::rankFont(size, scale).pointSizeF() / body * 13, metrics.rankSize, 1e-9);
        EXPECT_NEAR(PlayingCard::suitFont(size, scale).pointSizeF() / body * 13, metrics.suitSize, 1e-9);
        EXPECT_NEAR(PlayingCard::unknownFont(size, scale).pointSizeF() / body * 13, metrics.unknownSize, 1e-9);
        EXPECT_NEAR(PlayingCard::streetFont(scale).pointSizeF() / body * 13, metrics.streetSize, 1e-9);
        EXPECT_NEAR(PlayingCard::noteFont(scale).pointSizeF() / body * 13, metrics.noteSize, 1e-9);
        EXPECT_EQ(PlayingCard::rankFont(size, scale).weight(), QFont::DemiBold);
        EXPECT_EQ(PlayingCard::suitFont(size, scale).weight(), QFont::Normal);
    }
}

TEST(PlayingCardMetricsTest, TheLiftShadowIsOneDropPerAppearanceAtTheScale)
{
    const std::vector<Shadow::Drop> light = PlayingCard::liftShadow().dropLayers(false, 1);
    ASSERT_EQ(light.size(), 1u);
    EXPECT_EQ(light[0].layer, (ShadowLayer{0, 1, 3, 0, false, 16, 24, 40, 0.12}));
    // The drawn radius is half the 3 in the layer, so 1.5.
    EXPECT_DOUBLE_EQ(light[0].radius, 1.5);
    const std::vector<Shadow::Drop> dark = PlayingCard::liftShadow().dropLayers(true, 1);
    ASSERT_EQ(dark.size(), 1u);
    EXPECT_EQ(dark[0].layer, (ShadowLayer{0, 2, 6, 0, false, 0, 0, 0, 0.45}));
    // At a scale the drawn drop is the token's at that scale.
    for (const bool isDark : {false, true}) {
        // The scale goes in once on each side, when the drop is resolved here and when the shadow
        // is made in the next line. Passing it in both places would scale the shadow twice.
        const Shadow::Drop token = PlayingCard::liftShadow().dropLayers(isDark, 1.5)[0];
        const Shadow::Drop drawn = PlayingCard::liftShadow(1.5).dropLayers(isDark, 1)[0];
        EXPECT_DOUBLE_EQ(drawn.radius, token.radius);
        EXPECT_DOUBLE_EQ(drawn.x, token.x);
        EXPECT_DOUBLE_EQ(drawn.y, token.y);
    }
}

TEST_F(PlayingCardTest, TheWidgetHoldsItsCardAndShadowAndReadsAsTheCard)
{
    PlayingCard::Options options;
    options.face = PlayingCard::Face::of(card("Ah"));
    options.lifted = true;
    auto* shown = new PlayingCard(options, 1.5, theme, *settings, window.get());
    // A lifted card keeps room around it for its shadow, so the widget is larger than the 63 by 84
    // card, which is the standard 42 by 56 at 1.5.
    const QMarginsF room = PlayingCard::shadowMargins(1.5);
    EXPECT_EQ(shown->sizeHint(),
              QSize(int(std::ceil(63 + room.left() + room.right())), int(std::ceil(84 + room.top() + room.bottom()))));
    // No layout manages this widget, so it must be given its size before cardRect() can be
    // compared.
    shown->resize(shown->sizeHint());
    EXPECT_EQ(shown->cardRect().size(), QSizeF(63, 84));
    EXPECT_DOUBLE_EQ(shown->cardRect().top(), room.top());

    QAccessibleInterface* readout = QAccessible::queryAccessibleInterface(shown);
    ASSERT_TRUE(readout);
    EXPECT_EQ(readout->role(), QAccessible::Graphic);
    EXPECT_EQ(readout->text(QAccessible::Name), u"A\u2665"_s);

    // The deck comes from the settings.
    EXPECT_EQ(shown->spec().ink(), danger);
    // Hearts have the same ink in both decks, so the card becomes a diamond, whose ink tells the
    // decks apart: danger with two colours, blue with four.
    options.face = PlayingCard::Face::of(card("Ad"));
    shown->setOptions(options);
    // The mode changes after the card has its options, so the widget must follow the settings and
    // not keep the deck it was made with.
    settings->setCardColorMode(CardColorMode::fourColor);
    EXPECT_EQ(shown->spec().ink(), blue);

    // A note wider than the card widens the widget, below the card.
    options.usedTwice = u"Also on the board"_s;
    // Without the lift no shadow room is added, so the hint is made up of just the card and the
    // note.
    options.lifted = false;
    shown->setOptions(options);
    const QSizeF note = PlayingCard::noteSize(shown->spec(), 1.5);
    // The width is the larger of card and note. The 3 in the height is the note's spacing, 2
    // points at scale 1.5.
    EXPECT_EQ(shown->sizeHint(),
              QSize(int(std::ceil(std::max(63.0, note.width()))), int(std::ceil(84 + 3 + note.height()))));
    // The interface obtained earlier is asked again: it must report the current note and not the
    // state at the time of the query.
    EXPECT_EQ(readout->text(QAccessible::Description), u"Also on the board"_s);
}
