/*
 * Checks the remove button's colours, its place at a card's corner, and its clicks. Buttons are
 * made as children of the fixture's window and report each removal by raising a counter, so a test
 * can tell one call from none or two.
 */
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/poker/PlayingCardRemoveButton.h"
#include "tests/Corvane/components/poker/PlayingCardTestSupport.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::cardtest;
using namespace Qt::StringLiterals;

namespace removebuttontests {

using Tone = PlayingCardRemoveButton::Tone;

class RemoveButtonTest : public CardTest {
protected:
    // The window owns the button, and the callback captures the fixture, so the button must not
    // outlive it; TearDown resets the window first.
    PlayingCardRemoveButton* make(double scale, Tone tone)
    {
        return new PlayingCardRemoveButton(
            u"Remove this card"_s, scale, tone, [this] { ++removed; }, theme, window.get());
    }

    int removed = 0;
};

} // namespace removebuttontests

using namespace removebuttontests;

TEST(PlayingCardRemoveButtonColours, DangerIsAWhiteCrossOnRedAndQuietTheSurfaceOnSecondaryInk)
{
    EXPECT_EQ(PlayingCardRemoveButton::crossColor(Tone::danger), lightDark(0xFFFFFF, 0xFFFFFF));
    EXPECT_EQ(PlayingCardRemoveButton::circleColor(Tone::danger), lightDark(0xC42A21, 0xF47067));
    EXPECT_EQ(PlayingCardRemoveButton::crossColor(Tone::quiet), lightDark(0xFFFFFF, 0x232A31));
    EXPECT_EQ(PlayingCardRemoveButton::circleColor(Tone::quiet), lightDark(0x5C6570, 0xA0A9B4));
}

TEST_F(RemoveButtonTest, SitsFiveTimesTheScaleRightOfAndAboveTheCornerItIsPlacedAt)
{
    for (const double scale : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        PlayingCardRemoveButton* button = make(scale, Tone::danger);
        button->placeAt(QPointF(100, 40));
        // QRect::right() is one less than the true edge, hence the added 1. At scale 1.5 the edge
        // is 107.5, rounded to 108, and the top 32.5, rounded to 33.
        EXPECT_EQ(button->geometry().right() + 1, qRound(100 + 5 * scale));
        EXPECT_EQ(button->geometry().top(), qRound(40 - 5 * scale));
        // The body style's 13 points, as a symbol square.
        EXPECT_EQ(button->size(), QSize(int(std::ceil(1.2 * 13 * scale)), int(std::ceil(1.2 * 13 * scale))));
        delete button;
    }
}

TEST_F(RemoveButtonTest, OneClickOnTheCircleIsOneCallAndItsCornersTakeNone)
{
    PlayingCardRemoveButton* button = make(2, Tone::quiet);
    button->placeAt(QPointF(60, 10));
    window->resize(80, 60);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The click goes to the circle's centre, as only the circle takes clicks.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->circle().center().toPoint());
    EXPECT_EQ(removed, 1);
    // This point is inside the square widget, 32 pixels a side at scale 2, but outside the circle,
    // so the counter must stay at 1.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(removed, 1);

    EXPECT_EQ(button->toolTip(), plainToolTip(u"Remove this card"_s));
    QAccessibleInterface* readout = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(readout);
    EXPECT_EQ(readout->role(), QAccessible::Button);
    EXPECT_EQ(readout->text(QAccessible::Name), u"Remove this card"_s);
}
