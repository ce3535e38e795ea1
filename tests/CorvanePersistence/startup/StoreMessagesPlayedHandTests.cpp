/*
 * Pins, word for word, what a user reads when a tournament summary, its context note or a player
 * label cannot be stored. Each text names what failed, says what state the stored data is in,
 * tells the user what to repeat, and closes with the system's own words.
 */
#include "CorvanePersistence/startup/StoreMessages.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(StoreMessages, PlayedHandTextsAreExact)
{
    const SystemError full{SystemError::Domain::posix, 5, "Input/output error", {}};
    // The error's description carries no closing period; the message adds it, so "Input/output
    // error" ends as "Input/output error."
    const std::string detail = " The system says: Input/output error.";
    EXPECT_EQ(StoreMessages::summaryNotRecorded("Sunday Million", full),
              "Corvane could not read the tournament summaries it holds, so the summary for \u201CSunday "
              "Million\u201D was not recorded and the library is as it was. Import the summary file again in a "
              "moment." +
                  detail);
    EXPECT_EQ(StoreMessages::contextNoteNotSaved(full),
              "Corvane could not read the tournament summary, so your latest change to its context note was not "
              "saved and the stored note is as it was. Edit the note again in a moment." +
                  detail);
    EXPECT_EQ(StoreMessages::playerLabelNotSaved(full),
              "Corvane could not read the player labels, so the new label was not saved and the player keeps the "
              "label they had. Label the player again in a moment." +
                  detail);
    EXPECT_EQ(StoreMessages::playerLabelNotRemoved(full),
              "Corvane could not read the player labels, so the label was not removed and the player keeps it. "
              "Remove it again in a moment." +
                  detail);
}
