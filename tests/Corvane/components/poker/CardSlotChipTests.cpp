/*
 * Checks a small chip that shows one board slot as a card and reports clicks to select it or
 * remove its card. The fixture counts both callbacks, and each test sets up the chip through
 * Options, some replacing them later with setOptions on the same chip. Hovering the card decides
 * when the remove button shows; accessibility can offer the same removal as a named action, and
 * both depend on the slot being filled and not a ghost.
 */
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/poker/CardSlotChip.h"
#include "tests/Corvane/components/poker/PlayingCardTestSupport.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::cardtest;
using namespace Qt::StringLiterals;

namespace cardslotchiptests {

using Slot = BoardSlots::Slot;

class CardSlotChipTest : public CardTest {
protected:
    CardSlotChip& make(CardSlotChip::Options options)
    {
        chip = new CardSlotChip(
            std::move(options), [this] { ++selected; }, [this] { ++removed; }, theme, *settings, window.get());
        show(*chip);
        return *chip;
    }

    static CardSlotChip::Options holding(Slot slot)
    {
        CardSlotChip::Options options;
        options.slot = slot;
        options.emptyLabel = u"Turn"_s;
        return options;
    }

    // Moves the pointer onto the card, as a real pointer does.
    void pointAtCard() { QTest::mouseMove(chip, chip->cardRect().center().toPoint()); }
    // Into the room below the card.
    void pointAway() { QTest::mouseMove(chip, QPoint(1, chip->height() - 1)); }
    // isVisibleTo asks whether the button is hidden relative to the chip, so the answer does not
    // depend on whether the window is on screen.
    bool showsRemoveButton() const { return chip->removeButton()->isVisibleTo(chip); }

    QStringList actions() const
    {
        // Asked afresh on each call, because setOptions may change the list while the chip lives.
        return QAccessible::queryAccessibleInterface(chip)->actionInterface()->actionNames();
    }

    CardSlotChip* chip = nullptr;
    int selected = 0;
    int removed = 0;
};

} // namespace cardslotchiptests

using namespace cardslotchiptests;

TEST_F(CardSlotChipTest, AnEmptySlotShowsItsStreetUnderThePlusAndOffersNoRemoval)
{
    make(holding(Slot::empty()));
    EXPECT_EQ(chip->card().face, PlayingCard::Face::slot(u"Turn"_s));
    EXPECT_FALSE(chip->isFilled());
    EXPECT_EQ(chip->toolTip(), plainToolTip(u"Add a card"_s));
    pointAtCard();
    EXPECT_TRUE(chip->isHovering());
    // Being hovered is not enough to show the button; the slot must also be filled.
    EXPECT_FALSE(showsRemoveButton());
    QTest::mouseClick(chip, Qt::LeftButton, {}, chip->cardRect().center().toPoint());
    EXPECT_EQ(selected, 1);
}

TEST_F(CardSlotChipTest, TheUnknownCardCountsAsFilledAndOffersTheRemoveButtonOnHover)
{
    make(holding(Slot::unknown()));
    EXPECT_EQ(chip->card().face, PlayingCard::Face::unknown());
    EXPECT_TRUE(chip->isFilled());
    EXPECT_EQ(chip->toolTip(), plainToolTip(u"Click to replace; ✕ to remove"_s));
    EXPECT_FALSE(showsRemoveButton());
    pointAtCard();
    ASSERT_TRUE(showsRemoveButton());
    // The button overhangs the card: the pointer on it still counts as over the chip.
    PlayingCardRemoveButton* button = chip->removeButton();
    QTest::mouseMove(button, button->circle().center().toPoint());
    EXPECT_TRUE(showsRemoveButton());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->circle().center().toPoint());
    EXPECT_EQ(removed, 1);
    // The click stays with the button and does not reach the chip as a selection.
    EXPECT_EQ(selected, 0);
    // This point is still inside the widget but below the card, so hover follows the card and not
    // the widget's bounds.
    pointAway();
    EXPECT_FALSE(chip->isHovering());
    EXPECT_FALSE(showsRemoveButton());
}

TEST_F(CardSlotChipTest, AGhostIsFadedNeverOffersRemovalAndStillReportsClicks)
{
    CardSlotChip::Options options = holding(Slot::of(card("9c")));
    options.isGhost = true;
    // Removal by action is asked for here, so its absence below comes from the ghost state and not
    // from a missing request.
    options.removesByAction = true;
    make(options);
    EXPECT_DOUBLE_EQ(CardSlotChip::ghostOpacity, 0.28);
    EXPECT_EQ(chip->toolTip(), plainToolTip(u"Jump to this street"_s));
    pointAtCard();
    EXPECT_FALSE(showsRemoveButton());
    EXPECT_FALSE(chip->offersRemoveAction());
    EXPECT_EQ(actions(), QStringList{QAccessibleActionInterface::pressAction()});
    QTest::mouseClick(chip, Qt::LeftButton, {}, chip->cardRect().center().toPoint());
    EXPECT_EQ(selected, 1);
}

TEST_F(CardSlotChipTest, TheRemovalIsAnAccessibilityActionOnlyWhenAskedFor)
{
    CardSlotChip::Options options = holding(Slot::of(card("Kd")));
    options.removeHelp = u"Remove this card (later cards keep their streets)"_s;
    make(options);
    QAccessibleInterface* readout = QAccessible::queryAccessibleInterface(chip);
    ASSERT_TRUE(readout);
    EXPECT_EQ(readout->role(), QAccessible::Button);
    EXPECT_EQ(readout->text(QAccessible::Name), u"K\u2666"_s);
    EXPECT_EQ(actions(), QStringList{QAccessibleActionInterface::pressAction()});

    options.removesByAction = true;
    // The readout fetched earlier is kept across setOptions and has to reflect the new options.
    chip->setOptions(options);
    EXPECT_EQ(actions(), (QStringList{QAccessibleActionInterface::pressAction(), options.removeHelp}));
    // The action's name is the help text itself, so the caller's wording is also the key that
    // triggers the removal.
    readout->actionInterface()->doAction(options.removeHelp);
    EXPECT_EQ(removed, 1);
    readout->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(selected, 1);

    // An empty slot has nothing to remove.
    options.slot = Slot::empty();
    chip->setOptions(options);
    EXPECT_EQ(actions(), QStringList{QAccessibleActionInterface::pressAction()});
    // With no card to name, the accessible name falls back to the empty label.
    EXPECT_EQ(readout->text(QAccessible::Name), u"Turn"_s);
}

TEST_F(CardSlotChipTest, TheTargetChangesOnlyTheBorder)
{
    CardSlotChip::Options options = holding(Slot::of(card("Ah")));
    make(options);
    const QSize size = chip->sizeHint();
    const QRectF card = chip->cardRect();
    PlayingCard::Spec plain = chip->card();

    options.isTarget = true;
    chip->setOptions(options);
    const PlayingCard::Spec aimed = chip->card();
    EXPECT_EQ(chip->sizeHint(), size);
    EXPECT_EQ(chip->cardRect(), card);
    EXPECT_EQ(aimed.border(), lightDark(0x497169, 0x6A9E93));
    EXPECT_DOUBLE_EQ(aimed.borderWidth(), 2);
    EXPECT_EQ(aimed.fill(), plain.fill());
    EXPECT_EQ(aimed.ink(), plain.ink());
    plain.isTarget = true;
    // Setting the flag on the earlier copy must make the two specs equal, which shows that no
    // other compared field changed.
    EXPECT_EQ(aimed, plain);
}

TEST_F(CardSlotChipTest, OnlyTheCardTakesClicksAndTheChipKeepsRoomForItsShadowAndButton)
{
    make(holding(Slot::of(card("2s"))));
    for (const double ws : {1.0, 1.5}) {
        SCOPED_TRACE(ws);
        context->setScale(ws);
        EXPECT_EQ(chip->cardRect().size(), QSizeF(42 * ws, 56 * ws));
        const QMarginsF room = CardSlotChip::margins(ws);
        EXPECT_GE(room.top(), 5 * ws);
        EXPECT_GE(room.right(), 5 * ws);
        // The bottom is exactly the shadow's margin, while the top and right checks are lower
        // limits.
        EXPECT_EQ(room.bottom(), PlayingCard::shadowMargins(ws).bottom());
        EXPECT_DOUBLE_EQ(chip->cardRect().left(), room.left());
    }
    context->setScale(1);
    // Back at scale 1 the chip is shown again before clicking, so the points below are taken at
    // the final size.
    show(*chip);
    // The top margin is at least 5, so y 1 lies above the card; the second click is one pixel
    // inside the opposite corner.
    QTest::mouseClick(chip, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(selected, 0);
    QTest::mouseClick(chip, Qt::LeftButton, {}, chip->cardRect().bottomRight().toPoint() - QPoint(1, 1));
    EXPECT_EQ(selected, 1);
}
