/*
 * Checks a small row of five board cards: how slot texts become faces, how its size follows the
 * scale, and that it can be painted and saved as an image.
 */
#include "Corvane/components/poker/MiniBoardRow.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

using Face = PlayingCard::Face;

TEST(MiniBoardRowFaces, NamesCardsTheUnknownCardAndBlanksFromTheSlotTexts)
{
    // A text that names no card gives a blank, not the unknown card, which needs "?".
    const auto faces = MiniBoardRow::faces({"As", "?", "", "zz", "7h", "Kd"});
    EXPECT_EQ(faces[0], Face::of(Card(Rank::ace, Suit::spades)));
    EXPECT_EQ(faces[1], Face::unknown());
    EXPECT_EQ(faces[2], Face::blank());
    EXPECT_EQ(faces[3], Face::blank());
    EXPECT_EQ(faces[4], Face::of(Card(Rank::seven, Suit::hearts)));
    for (const Face& face : MiniBoardRow::faces({}))
        EXPECT_EQ(face, Face::blank());
    // Two texts still name five slots, as missing ones count as empty.
    EXPECT_EQ(MiniBoardRow::accessibleName({"As", "?"}), Face::of(Card(Rank::ace, Suit::spades)).accessibleName() +
                                                             u", Unknown card, Empty slot, Empty slot, Empty slot"_s);
}

TEST(MiniBoardRowSize, FiveCardsTwoRulesAndTheirSpacingScaleWithTheWorkspace)
{
    // 5 × 19 cards, 6 gaps of 3, two 1-point rules with ws on each side.
    EXPECT_EQ(MiniBoardRow::size(1), QSizeF(95 + 18 + 6, 26));
    // The rules stay 1 point wide while their spacing grows: at 2, one takes 1 + 2 × 2 = 5, so two
    // take 10 and not 12.
    EXPECT_EQ(MiniBoardRow::size(2), QSizeF(190 + 36 + 10, 52));
}

using MiniBoardRowRender = GuiTest;

TEST_F(MiniBoardRowRender, IsDrawnInLightAndDarkAtTwoScales)
{
    // QImage::save doesn't create folders, so the target must exist first.
    QDir().mkpath(QStringLiteral(CORVANE_RENDER_DIR));
    for (const auto& [appearance, name] :
         {std::pair{Appearance::light, u"light"_s}, std::pair{Appearance::dark, u"dark"_s}})
        for (const double ws : {1.0, 1.5}) {
            // The extra 12 leaves a margin of 6 all round, matching the offset passed to paint.
            const QSizeF size = MiniBoardRow::size(ws) + QSizeF(12, 12);
            QImage image((size * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(2);
            image.fill(appearance == Appearance::light ? Qt::white : QColor(0x1B2026));
            QPainter painter(&image);
            MiniBoardRow::paint(painter, QPointF(6, 6), {"As", "Kd", "7h", "?", ""}, ws, appearance,
                                CardColorMode::fourColor);
            painter.end();
            // Scale and appearance are both in the name, so the four images don't overwrite one
            // another.
            EXPECT_TRUE(
                image.save(QStringLiteral(CORVANE_RENDER_DIR) + u"/mini-board-row-%1x-%2.png"_s.arg(ws).arg(name)));
        }
}

} // namespace
