/*
 * Checks the short note that names the street the cursor is on, and that it stays away when there
 * is nothing to say. Each case hands a small built hand, or none, to the same note, so a text from
 * one case must be gone in the next.
 */
#include "Corvane/components/design/Theme.h"
#include "Corvane/views/hands/BoardCursorNote.h"
#include "tests/Corvane/support/GuiTest.h"

#include <gtest/gtest.h>

#include <optional>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace boardcursornotetest {

// A hand dealt to the river, or ended on the flop, with its cursor at a street.
HandBlockContent boardCursorHand(std::optional<HHStreet> cursor, bool toTheRiver)
{
    HandBlockContent hand;
    // Each street lists the whole board so far and not just its new card, so the turn has four
    // cards and the river five.
    hand.plan.streets = {{HHStreet::preflop, {}, 0, {}}, {HHStreet::flop, {"Ah", "7d", "2c"}, 0, {}}};
    if (toTheRiver) {
        hand.plan.streets.push_back({HHStreet::turn, {"Ah", "7d", "2c", "Ks"}, 0, {}});
        hand.plan.streets.push_back({HHStreet::river, {"Ah", "7d", "2c", "Ks", "3h"}, 0, {}});
    }
    // The cursor is held both in the plan and in the block itself, and the two are kept equal
    // here.
    hand.plan.cursorStreet = cursor;
    hand.cursor = cursor;
    return hand;
}

class BoardCursorNoteTest : public GuiTest {};

TEST_F(BoardCursorNoteTest, SaysTheCursorsStreetOnlyWhileCardsAreStillToCome)
{
    struct Case {
        const char* name;
        std::optional<HandBlockContent> hand;
        QString text;
    };
    // The flop is silent when it is the hand's last street, just as the river is on a full board.
    const Case cases[] = {
        {"the turn of a five-card board", boardCursorHand(HHStreet::turn, true), u"at the turn"_s},
        {"preflop", boardCursorHand(HHStreet::preflop, true), u"preflop"_s},
        {"the river", boardCursorHand(HHStreet::river, true), QString()},
        {"no cursor", boardCursorHand(std::nullopt, true), QString()},
        {"the flop of a hand that ended there", boardCursorHand(HHStreet::flop, false), QString()},
        {"no hand", std::nullopt, QString()},
    };
    Theme theme{ThemeMode::light};
    BoardCursorNote note(theme);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        note.setContent(c.hand);
        EXPECT_EQ(note.text(), c.text);
        EXPECT_EQ(!note.isHidden(), !c.text.isEmpty());
    }
}

} // namespace boardcursornotetest
