/*
 * Drives HandSetupEditor the way a sheet would: typed text goes in, then a commit, step, sit,
 * format switch or start makes it count, and the setup, the shown texts and the two callbacks
 * reveal the outcome. A rig owns the editor and logs both callbacks in one list, which lets a test
 * check their order. Within a test the steps build on each other, since a refused entry is
 * expected to leave the value accepted before it.
 */
#include "Corvane/hands/HandSetupEditor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace corvane;
using SetupOfSheet = HandSetupEditor::Setup;

namespace {

// An editor opened at a size, recording when the sheet closes and what it hands on.
struct HandSetupEditorRig {
    // The callbacks capture this, so a rig has to stay where it was built; a copied or moved one
    // would still write to the old object.
    explicit HandSetupEditorRig(int handed = 6)
        : editor(
              handed, [this] { events.push_back("dismiss"); },
              [this](const SetupOfSheet& setup) {
                  events.push_back("start");
                  started.push_back(setup);
              })
    {
        editor.appear();
    }

    // Members are built in this order and destroyed in reverse, so both logs exist for as long as
    // the editor that writes to them.
    std::vector<std::string> events;
    std::vector<SetupOfSheet> started;
    HandSetupEditor editor;
};

TEST(HandSetupEditor, UntouchedStartClosesThenHandsOnTheDefaultsOnce)
{
    HandSetupEditorRig rig;
    EXPECT_EQ(rig.editor.allText(), "100");
    EXPECT_EQ(rig.editor.anteText(), "0");
    EXPECT_EQ(rig.editor.seatText("CO"), "100");
    rig.editor.start();
    EXPECT_EQ(rig.events, (std::vector<std::string>{"dismiss", "start"}));
    // ASSERT rather than EXPECT, because front() on an empty vector is undefined.
    ASSERT_EQ(rig.started.size(), 1u);
    const SetupOfSheet& setup = rig.started.front();
    EXPECT_EQ(setup.handed, 6);
    EXPECT_EQ(setup.stackBB, 100);
    EXPECT_TRUE(setup.overrides.empty());
    EXPECT_EQ(setup.anteBB, 0);
    EXPECT_EQ(setup.anteFormat, HHAnteFormat::bigBlind);
    EXPECT_EQ(setup.heroPosition, "BTN");
}

TEST(HandSetupEditor, OpensAtTheSizeAskedForWithinTwoToNine)
{
    // A size outside 2 to 9 falls back to 6 instead of the nearest bound: 12 opens as 6, not 9.
    // The hero starts on the button, except at two seats, where that seat is called SB.
    for (auto [asked, handed, hero] :
         {std::tuple{2, 2, "SB"}, {9, 9, "BTN"}, {0, 6, "BTN"}, {1, 6, "BTN"}, {12, 6, "BTN"}}) {
        SCOPED_TRACE(asked);
        HandSetupEditorRig rig(asked);
        EXPECT_EQ(rig.editor.setup().handed, handed);
        EXPECT_EQ(rig.editor.hero(), hero);
        EXPECT_EQ(rig.editor.seatText("BB"), "100");
    }
    EXPECT_EQ(HandSetupEditor::sizeText(2), "heads-up");
    EXPECT_EQ(HandSetupEditor::sizeText(6), "6-max");
}

TEST(HandSetupEditor, AStepPastTwoOrNineOnlyCommitsAndAHeroTheTableLosesMovesToTheButton)
{
    HandSetupEditorRig nine(9);
    nine.editor.setAllText("40");
    // The table stays at nine, yet the step still commits the typed 40.
    nine.editor.step(+1);
    EXPECT_EQ(nine.editor.setup().handed, 9);
    EXPECT_EQ(nine.editor.setup().stackBB, 40);

    HandSetupEditorRig two(2);
    two.editor.setAnteText("1");
    two.editor.step(-1);
    EXPECT_EQ(two.editor.setup().handed, 2);
    EXPECT_EQ(two.editor.setup().anteBB, 1);

    // UTG2 has a seat at nine players but not at eight, so the step down leaves the hero without
    // one. A position not at the table shows empty text, while UTG1 keeps the common 40.
    nine.editor.sit("UTG2");
    nine.editor.step(-1);
    EXPECT_EQ(nine.editor.setup().handed, 8);
    EXPECT_EQ(nine.editor.setup().heroPosition, "BTN");
    EXPECT_EQ(nine.editor.seatText("UTG2"), "");
    EXPECT_EQ(nine.editor.seatText("UTG1"), "40");
}

TEST(HandSetupEditor, TheStackForEveryoneTakesOnlyAFiniteNumberAboveZeroUpToTheCap)
{
    struct Case {
        const char* typed;
        double stack;
        const char* shown;
    };
    // Refused text leaves the default of 100. Parsing is all or nothing: "1,5" must not become 1,
    // nor "0x10" become 16. 1e300 is finite but over the cap, while 1000000 itself is accepted.
    // Surrounding spaces are ignored.
    const Case cases[] = {
        {"abc", 100, "100"}, {"0", 100, "100"},           {"-3", 100, "100"},       {"1,5", 100, "100"},
        {"", 100, "100"},    {"1e300", 100, "100"},       {"2000000", 100, "100"},  {"inf", 100, "100"},
        {"nan", 100, "100"}, {"0x10", 100, "100"},        {"100.0", 100, "100"},    {" 40 ", 40, "40"},
        {"1.5", 1.5, "1.5"}, {"1000000", 1e6, "1000000"}, {"12.34", 12.34, "12.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        HandSetupEditorRig rig;
        rig.editor.setAllText(c.typed);
        rig.editor.commit();
        // An exact comparison on purpose: 12.34 is stored whole although the field shows 12.3.
        EXPECT_EQ(rig.editor.setup().stackBB, c.stack);
        EXPECT_EQ(rig.editor.allText(), c.shown);
        for (const char* position : {"BTN", "SB", "BB", "UTG", "HJ", "CO"})
            EXPECT_EQ(rig.editor.seatText(position), c.shown) << position;
        EXPECT_TRUE(rig.editor.setup().overrides.empty());
    }
}

TEST(HandSetupEditor, ASeatStackOtherThanTheCommonOneIsAnExceptionUntilANewCommonStack)
{
    HandSetupEditorRig rig;
    rig.editor.setSeatText("CO", "250");
    rig.editor.commit();
    EXPECT_TRUE(rig.editor.hasException("CO"));
    EXPECT_EQ(rig.editor.seatText("CO"), "250");
    EXPECT_EQ(rig.editor.setup().overrides, (std::map<std::string, double>{{"CO", 250}}));

    // Typing the common stack's own value removes the exception instead of storing an override of
    // 100.
    rig.editor.setSeatText("CO", "100");
    rig.editor.commit();
    EXPECT_FALSE(rig.editor.hasException("CO"));

    // A new common stack drops every exception, committed or only typed.
    rig.editor.setSeatText("CO", "250");
    rig.editor.commit();
    rig.editor.setSeatText("HJ", "30");
    rig.editor.setAllText("80");
    rig.editor.start();
    ASSERT_EQ(rig.started.size(), 1u);
    EXPECT_EQ(rig.started.front().stackBB, 80);
    EXPECT_TRUE(rig.started.front().overrides.empty());

    HandSetupEditorRig refused;
    for (const char* typed : {"0", "-5", "x", "2000000"}) {
        refused.editor.setSeatText("SB", typed);
        refused.editor.commit();
        EXPECT_EQ(refused.editor.seatText("SB"), "100") << typed;
    }
    EXPECT_TRUE(refused.editor.setup().overrides.empty());
}

TEST(HandSetupEditor, TinyStacksAndAntesAreKeptAsTypedAndShownShortened)
{
    HandSetupEditorRig rig;
    rig.editor.setSeatText("BB", "0.004");
    rig.editor.commit();
    EXPECT_EQ(rig.editor.setup().overrides.at("BB"), 0.004);
    EXPECT_EQ(rig.editor.seatText("BB"), "<0.01");
    // The field now reads "<0.01", which is not a number; committing it again must not disturb the
    // stored 0.004.
    rig.editor.commit();
    EXPECT_EQ(rig.editor.setup().overrides.at("BB"), 0.004);

    const struct {
        const char* typed;
        double ante;
        const char* shown;
    } antes[] = {{"0.125", 0.125, "0.13"}, {"-1", 0.125, "0.13"}, {"0", 0, "0"}, {"2000000", 0, "0"}};
    // One rig serves all rows, so a refused row repeats the row before: "-1" keeps 0.125 and
    // "2000000" keeps 0. Unlike a stack, an ante may be zero. 0.125 lies exactly halfway and must
    // show as 0.13; rounding half to even would give 0.12.
    for (const auto& c : antes) {
        SCOPED_TRACE(c.typed);
        rig.editor.setAnteText(c.typed);
        rig.editor.commit();
        EXPECT_EQ(rig.editor.setup().anteBB, c.ante);
        EXPECT_EQ(rig.editor.anteText(), c.shown);
    }
}

TEST(HandSetupEditor, SittingAndTheSwitchCommitWhatWasTypedFirst)
{
    HandSetupEditorRig rig;
    rig.editor.setSeatText("CO", "250");
    rig.editor.sit("CO");
    EXPECT_EQ(rig.editor.setup().heroPosition, "CO");
    EXPECT_TRUE(rig.editor.hasException("CO"));

    rig.editor.setAnteText("0.5");
    // No commit() comes before this, so the 0.5 can only have been taken in by the switch itself.
    rig.editor.setAnteFormat(HHAnteFormat::perPlayer);
    EXPECT_EQ(rig.editor.setup().anteFormat, HHAnteFormat::perPlayer);
    EXPECT_EQ(rig.editor.setup().anteBB, 0.5);
}

TEST(HandSetupEditor, CancelClosesAndHandsNothingOn)
{
    HandSetupEditorRig rig;
    rig.editor.setAllText("40");
    rig.editor.cancel();
    EXPECT_EQ(rig.events, (std::vector<std::string>{"dismiss"}));
    EXPECT_TRUE(rig.started.empty());
    // The typed 40 was never committed, so the setup still holds the default.
    EXPECT_EQ(rig.editor.setup().stackBB, 100);
}

} // namespace
