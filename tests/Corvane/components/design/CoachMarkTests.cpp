/*
 * Tests the coach mark at two levels: the layout calculation alone, with a fixed area and card
 * size, and the live widget over a shown window with a target button. The widget tests build a
 * spec, hand it to a mark and change the mark through setSpec. After such a change they look up
 * labels and buttons again, because a new spec can replace the children.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/CoachMark.h"
#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "tests/Corvane/components/design/PanelTestSupport.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

using Side = InWindowPlacement::Side;

// The same size as the fixture's window, so numbers from the layout tests carry over to the widget
// tests.
constexpr QSizeF area{1200, 800};
constexpr QSizeF markCard{304, 150};

// Puts the target and viewport first and fills in the shared area, so a case names only what it
// varies. The size can be overridden to stand for a card that has no height yet.
CoachMark::Layout resolve(std::optional<QRectF> target, std::optional<QRectF> viewport = std::nullopt,
                          std::optional<Side> preferred = std::nullopt, QSizeF size = markCard)
{
    return CoachMark::resolve(target, viewport, preferred, area, size);
}

// The labels of a card from top to bottom.
QStringList labelTexts(const CoachMark& mark)
{
    // Hidden labels are found too, so a list of exactly two texts means that no further label
    // exists, not just that none is visible.
    auto labels = mark.findChildren<QLabel*>();
    // findChildren does not sort by position on screen, so the order has to come from the y
    // coordinates.
    std::sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
    QStringList texts;
    for (QLabel* label : labels)
        texts << label->text();
    return texts;
}

class CoachMarkTest : public GuiTest {
protected:
    // The base set-up runs first, before any widget is made. The window is activated last because
    // focus and shortcuts in Qt depend on the active window. The target covers 550 to 650 by 385
    // to 415, so its centre is (600, 400), the centre of the window.
    void SetUp() override
    {
        GuiTest::SetUp();
        theme = std::make_unique<Theme>(ThemeMode::light);
        window = std::make_unique<QWidget>();
        window->resize(1200, 800);
        target = new QPushButton(u"Deal flop"_s, window.get());
        target->setGeometry(550, 385, 100, 30);
        activate(*window);
    }
    // The window goes before the theme, so no widget in it outlives the theme. Marks are locals of
    // the test bodies, so they are already gone and have left their parent's child list, which
    // keeps the window from deleting them a second time.
    void TearDown() override
    {
        window.reset();
        theme.reset();
        GuiTest::TearDown();
    }

    CoachMark::Spec spec(CoachMark::Advance advance = CoachMark::Advance::button(u"Next"_s, {}))
    {
        CoachMark::Spec s;
        // The button is a direct child of the window, so its geometry is already in the window's
        // coordinates, the ones in which the mark is placed.
        s.target = QRectF(target->geometry());
        s.title = u"Deal a flop"_s;
        s.message = u"Every street you deal re-sorts the range into what it makes."_s;
        s.advance = std::move(advance);
        return s;
    }

    std::unique_ptr<Theme> theme;
    std::unique_ptr<QWidget> window;
    // Owned by the window, so the pointer is valid only until TearDown resets the window.
    QPushButton* target = nullptr;
};

} // namespace

// Each case rules out a place beside the target in its own way. The viewport case ends at y 300,
// above a target that starts at 400, and the outside case has its centre at x 1190 + 20 = 1210,
// past the width of 1200.
TEST(CoachMarkLayout, WithoutAPlaceNextToTheTargetTheCardIsCentred)
{
    struct Case {
        const char* name;
        std::optional<QRectF> target;
        std::optional<QRectF> viewport;
    };
    const Case cases[] = {
        {"no target", std::nullopt, std::nullopt},
        {"zero width", QRectF(600, 400, 0, 20), std::nullopt},
        {"zero height", QRectF(600, 400, 40, 0), std::nullopt},
        {"hidden by the viewport", QRectF(600, 400, 40, 20), QRectF(0, 0, 1200, 300)},
        {"centre outside", QRectF(1190, 400, 40, 20), std::nullopt},
        {"card fits nowhere", QRectF(0, 0, 1200, 800), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CoachMark::Layout layout = resolve(c.target, c.viewport);
        EXPECT_TRUE(layout.measured);
        // The centred frame is (1200 - 304) / 2 = 448 from the left and (800 - 150) / 2 = 325 from
        // the top.
        EXPECT_EQ(layout.cardFrame, QRectF(448, 325, 304, 150));
        EXPECT_FALSE(layout.target);
        // The side still reads below when the card is centred, so it says nothing about placement
        // by itself; the missing target and the empty arrow do.
        EXPECT_EQ(layout.side, Side::below);
        EXPECT_TRUE(layout.arrow.isEmpty());
        EXPECT_FALSE(layout.arrowBase);
    }
}

TEST(CoachMarkLayout, AnUnmeasuredCardIsCentredAndInvisible)
{
    // The target is one that a measured card could sit beside, so it is the zero height alone that
    // leads to the centred layout without a target.
    const CoachMark::Layout layout = resolve(QRectF(580, 390, 40, 20), std::nullopt, std::nullopt, QSizeF(304, 0));
    EXPECT_FALSE(layout.measured);
    EXPECT_EQ(layout.cardFrame.center(), QPointF(600, 400));
    EXPECT_FALSE(layout.target);
}

TEST(CoachMarkLayout, TheCardSitsNextToItsTargetWithTheArrowOnIt)
{
    struct Case {
        const char* name;
        QRectF target;
        std::optional<Side> preferred;
        QRectF frame;
        Side side;
        // Both values are measured along the card's edge from its left or top end. The first
        // follows the target's centre and may fall off the card, while the second stays within the
        // edge.
        double arrowX;
        double arrowBase;
    };
    // In the first case the target's centre is x 600, so the card starts at 600 - 152 = 448 and
    // its top is 410 + 17 = 427. In the left edge case the centre is x 5, the card is held at 14,
    // and the arrow's x becomes 5 - 14 = -9 while its base stops at 21.
    const Case cases[] = {
        // Centred under a button in the middle, the arrow in the middle of the top edge.
        {"below", {580, 390, 40, 20}, std::nullopt, {448, 427, 304, 150}, Side::below, 152, 152},
        // A block wider than the card takes the card on its right; the arrow counts from the top.
        {"right", {100, 100, 600, 100}, std::nullopt, {717, 75, 304, 150}, Side::right, 75, 75},
        // Near the left edge the card keeps the margin and the arrow's base keeps 21 from the end.
        {"left edge", {0, 300, 10, 20}, std::nullopt, {14, 337, 304, 150}, Side::below, -9, 21},
        {"preferred above", {580, 390, 40, 20}, Side::above, {448, 223, 304, 150}, Side::above, 152, 152},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CoachMark::Layout layout = resolve(c.target, std::nullopt, c.preferred);
        EXPECT_EQ(layout.cardFrame, c.frame);
        EXPECT_EQ(layout.side, c.side);
        EXPECT_EQ(layout.arrow, QSizeF(18, 9));
        EXPECT_DOUBLE_EQ(layout.arrowX, c.arrowX);
        // Has to be fatal, because the next line dereferences the optional.
        ASSERT_TRUE(layout.arrowBase);
        EXPECT_DOUBLE_EQ(*layout.arrowBase, c.arrowBase);
        EXPECT_EQ(layout.target, c.target);
    }
}

TEST(CoachMarkLayout, TheViewportClipsTheTarget)
{
    // The viewport ends at y 150, so only the upper 50 of the target's 100 remain. The card hangs
    // from that visible edge at 167, not from the target's own bottom at 200.
    const CoachMark::Layout layout = resolve(QRectF(100, 100, 100, 100), QRectF(0, 0, 1200, 150));
    EXPECT_EQ(layout.target, QRectF(100, 100, 100, 50));
    EXPECT_EQ(layout.cardFrame.top(), 150 + 17);
}

TEST_F(CoachMarkTest, RingsItsTargetFourPointsOutside)
{
    CoachMark mark(spec(), *theme, window.get());
    ASSERT_TRUE(mark.ringRect());
    // The rectangle is the target grown by 6 on each side: 550 - 6 = 544 and 100 + 12 = 112. That
    // is the gap of 4 plus the ring's width of 2, so it describes the ring's outer edge.
    EXPECT_EQ(*mark.ringRect(), QRectF(544, 379, 112, 42));
    EXPECT_DOUBLE_EQ(mark.ringRadius(), 12);
    EXPECT_DOUBLE_EQ(mark.spec().ring.width, 2);

    // Without a target nothing is ringed.
    CoachMark::Spec centred = spec();
    centred.target.reset();
    mark.setSpec(centred);
    EXPECT_FALSE(mark.ringRect());
}

// Follows one mark through placement, a resize of its window and a longer message. The widget is
// only as large as the card, which is why a click elsewhere still reaches the window's own
// controls.
TEST_F(CoachMarkTest, TheCardIsPlacedAndFollowsItsArea)
{
    CoachMark mark(spec(), *theme, window.get());
    EXPECT_EQ(mark.width(), 304);
    const QRectF frame = mark.resolvedLayout().cardFrame;
    EXPECT_EQ(QRectF(mark.geometry()), frame);
    EXPECT_EQ(frame.top(), 415 + 17);
    EXPECT_EQ(mark.resolvedLayout().side, Side::below);

    // The area still reaches the target under the ring.
    EXPECT_EQ(window->childAt(600, 400), target);
    EXPECT_EQ(window->childAt(20, 20), nullptr);

    // The resize alone must move the card; no setSpec follows it. Below the target the card would
    // start at 432, leaving 68 of the new height, so it flips above.
    window->resize(1200, 500);
    EXPECT_EQ(mark.resolvedLayout().side, Side::above);
    // QRect::bottom() is one less than the real edge, hence the + 1 before comparing with the gap
    // of 17 over the target's top.
    EXPECT_EQ(mark.geometry().bottom() + 1, 385 - 17);

    // A longer message makes the card taller.
    const int height = mark.height();
    CoachMark::Spec longer = spec();
    longer.message = longer.message.repeated(4);
    mark.setSpec(longer);
    EXPECT_GT(mark.height(), height);
    EXPECT_DOUBLE_EQ(mark.cardSize().height(), mark.height());
}

TEST_F(CoachMarkTest, TheStepLineComesFirstOnlyWithACount)
{
    CoachMark mark(spec(), *theme, window.get());
    EXPECT_EQ(labelTexts(mark), (QStringList{u"Deal a flop"_s, spec().message}));

    CoachMark::Spec counted = spec();
    counted.count = CoachMark::Count{3, 7};
    mark.setSpec(counted);
    // value(0) returns an empty string for an empty list, so a missing label fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(labelTexts(mark).value(0), u"3 of 7"_s);
    auto labels = mark.findChildren<QLabel*>();
    const auto step = std::find_if(labels.begin(), labels.end(), [](QLabel* l) { return l->text() == u"3 of 7"_s; });
    ASSERT_NE(step, labels.end());
    EXPECT_EQ((*step)->font(), TypeStyle::caption.font(1, std::nullopt, true));
}

TEST_F(CoachMarkTest, TheSkipButtonAnswersEscapeAndTheDefaultButtonReturn)
{
    // The callbacks capture these counters by reference, so they are declared before the mark and
    // outlive it.
    int skips = 0;
    int advances = 0;
    CoachMark::Spec withSkip = spec(CoachMark::Advance::button(u"Next"_s, [&] { ++advances; }));
    withSkip.dismissLabel = u"Skip tour"_s;
    withSkip.onSkip = [&] { ++skips; };
    CoachMark mark(withSkip, *theme, window.get());
    EXPECT_EQ(mark.findChildren<QAbstractButton*>().size(), 2);

    pressKey(Qt::Key_Escape, Qt::NoModifier, u"\x1b"_s);
    EXPECT_EQ(skips, 1);
    pressKey(Qt::Key_Return, Qt::NoModifier, u"\r"_s);
    EXPECT_EQ(advances, 1);
    // Qt treats the keypad's Enter as a key of its own, separate from Return, so it needs its own
    // check.
    pressKey(Qt::Key_Enter, Qt::KeypadModifier, u"\r"_s);
    EXPECT_EQ(advances, 2);

    // The tour's default push button, small, with nothing but its title.
    PushButton* next = mark.findChild<PushButton*>();
    ASSERT_NE(next, nullptr);
    // Compares the whole spec, so a change to any field shows up here. The shortcut is empty
    // although Return has just worked; the button is marked as default instead.
    EXPECT_EQ(next->spec(), (PushButton::Spec{.title = u"Next"_s,
                                              .size = MacControlSize::small,
                                              .isDefault = true,
                                              .isEnabled = true,
                                              .isOn = false,
                                              .whyDisabled = std::nullopt,
                                              .help = std::nullopt,
                                              .shortcut = std::nullopt}));
    next->click();
    EXPECT_EQ(advances, 3);

    // Without a skip label there is no skip button and Escape does nothing.
    CoachMark::Spec noSkip = withSkip;
    // Only the label is removed and onSkip stays set, which shows that the label decides whether
    // Escape and the button exist.
    noSkip.dismissLabel.reset();
    mark.setSpec(noSkip);
    EXPECT_EQ(mark.findChildren<QAbstractButton*>().size(), 1);
    pressKey(Qt::Key_Escape, Qt::NoModifier, u"\x1b"_s);
    EXPECT_EQ(skips, 1);
}

TEST_F(CoachMarkTest, TheNextStepReplacesAFocusedButtonAndItsRing)
{
    CoachMark mark(spec(), *theme, window.get());
    mark.findChild<PushButton*>()->setFocus(Qt::TabFocusReason);
    // The focus ring is a direct child of the mark, not of the button, so deleting the button
    // would not take the ring along through Qt's ownership.
    ASSERT_EQ(mark.findChildren<FocusRingOverlay*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);

    CoachMark::Spec next = spec(CoachMark::Advance::button(u"Done"_s, {}));
    next.count = CoachMark::Count{5, 5};
    mark.setSpec(next);
    // No event loop runs between setSpec and these checks, so the old button and its ring must be
    // gone from the mark by the time setSpec returns. Removal that waits for a later event would
    // leave them to be found here.
    const auto buttons = mark.findChildren<PushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.front()->spec().title, u"Done"_s);
    EXPECT_TRUE(mark.findChildren<FocusRingOverlay*>().isEmpty());
}

TEST_F(CoachMarkTest, AnInstructionSitsAtTheTrailingEndInsteadOfAButton)
{
    CoachMark mark(spec(CoachMark::Advance::instruction(u"Click a flop card"_s)), *theme, window.get());
    EXPECT_EQ(mark.findChild<PushButton*>(), nullptr);
    auto labels = mark.findChildren<QLabel*>();
    const auto instruction =
        std::find_if(labels.begin(), labels.end(), [](QLabel* l) { return l->text() == u"Click a flop card"_s; });
    ASSERT_NE(instruction, labels.end());
    // QRect::right() is one less than the real edge, so the label ends at 288, which is 16 short
    // of the card's width of 304.
    EXPECT_EQ((*instruction)->geometry().right() + 1, 304 - 16);
}

TEST_F(CoachMarkTest, AZoomedWorkspaceLeavesTheCardAtScaleOne)
{
    // The window owns the context. It is in place with its scale before the mark is built, so the
    // mark is created inside a zoomed workspace.
    auto* context = new WorkspaceContext(window.get());
    context->setScale(1.5);
    CoachMark mark(spec(), *theme, window.get());
    // Scaled by 1.5 the card would be 456 wide. The checks below repeat this for the button's
    // scale, font and bezel and for the message font, since each could pick up the zoom
    // separately.
    EXPECT_EQ(mark.width(), 304);
    PushButton* next = mark.findChild<PushButton*>();
    ASSERT_NE(next, nullptr);
    EXPECT_DOUBLE_EQ(next->ws(), 1);
    EXPECT_EQ(next->titleFont(), TypeStyle::control.font(1));
    EXPECT_DOUBLE_EQ(next->bezelRect().height(), controlMetrics(MacControlSize::small, 1).height);
    auto labels = mark.findChildren<QLabel*>();
    const auto message =
        std::find_if(labels.begin(), labels.end(), [this](QLabel* l) { return l->text() == spec().message; });
    ASSERT_NE(message, labels.end());
    EXPECT_EQ((*message)->font(), TypeStyle::body.font(1));
}
