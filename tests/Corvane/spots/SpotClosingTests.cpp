/*
 * Checks what happens around closing a spot: the question asked for a draft, the trimming of a
 * typed name, and the test for a draft that holds nothing worth asking about. For the last one,
 * the fixture lays out a new draft for a seat, a case applies one edit, and isPristineDraft judges
 * the session together with the preferences.
 */
#include "Corvane/spots/SpotClosing.h"
#include "Corvane/spots/SpotSession.h"
#include "CorvaneCore/base/Executor.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <functional>
#include <memory>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

TEST(SpotClosing, DraftQuestionNamesTheDraftAndOffersThreeAnswers)
{
    using Role = DraftCloseQuestion::Answer::Role;
    const DraftCloseQuestion prompt = draftClosePrompt(u"Untitled 2"_s);
    EXPECT_EQ(prompt.question, u"Close the draft \u201CUntitled 2\u201D?"_s);
    EXPECT_EQ(prompt.message,
              u"A draft isn\u2019t saved yet. Save names it and keeps it. Delete removes it for good."_s);
    // Vectors compare element by element, so the order of the answers is checked along with their
    // texts and roles.
    const std::vector<DraftCloseQuestion::Answer> answers{
        {u"Save\u2026"_s, Role::plain}, {u"Delete Draft"_s, Role::destructive}, {u"Cancel"_s, Role::cancel}};
    EXPECT_EQ(prompt.answers, answers);
}

TEST(SpotClosing, TrimsSpacesAndTabsButNotLineBreaks)
{
    EXPECT_EQ(trimmedSpotName(u" \tRiver\t "_s), u"River"_s);
    // QString compares a null and an empty string as equal, so this only asks for an empty result.
    EXPECT_EQ(trimmedSpotName(u"   "_s), QString());
    // The line break stops the trimming at the front, while the space at the end still goes.
    EXPECT_EQ(trimmedSpotName(u"\nRiver "_s), u"\nRiver"_s);
}

class PristineDraftTest : public GuiTest {
protected:
    // The seat goes in twice, as the birth cast and as the layout. isPristineDraft goes by the
    // birth cast before the spotStartsWith setting, so a hero draft is pristine even when the
    // setting does not say hero.
    std::unique_ptr<SpotSession> draft(SpotStartsWith seat)
    {
        auto session = std::make_unique<SpotSession>(executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
        session->setDraftBirthCast(seat);
        session->layOutNewDraft(seat);
        return session;
    }

    InlineExecutor executor;
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults = file.open();
};

TEST_F(PristineDraftTest, AnythingEnteredMakesADraftTouched)
{
    struct Case {
        const char* what;
        SpotStartsWith seat;
        std::function<void(SpotSession&)> enter;
        bool pristine;
    };
    const Case cases[] = {
        {"new villain draft", SpotStartsWith::villain, [](SpotSession&) {}, true},
        {"new hero draft", SpotStartsWith::hero, [](SpotSession&) {}, true},
        {"a name and a draft flag", SpotStartsWith::villain,
         [](SpotSession& s) {
             // Neither a name nor the draft flag counts as something entered, so this draft stays
             // pristine.
             s.setName(u"River"_s);
             s.setIsDraft(false);
         },
         true},
        {"notes", SpotStartsWith::villain, [](SpotSession& s) { s.setNotes(u"x"_s); }, false},
        {"a dead card", SpotStartsWith::villain, [](SpotSession& s) { s.setDeadCards({"Ah"}); }, false},
        {"an override", SpotStartsWith::villain,
         [](SpotSession& s) {
             // The key is arbitrary: an override counts as an edit even when it names no known
             // setting.
             s.setAnalysisOverrides({{"k", "v"}});
         },
         false},
        {"Hero selected", SpotStartsWith::villain, [](SpotSession& s) { s.setActiveCast(0); }, false},
        {"villain 1 on a hero draft", SpotStartsWith::hero,
         [](SpotSession& s) {
             s.setVillainsPresent({true, false, false});
         },
         false},
        {"the Unknown card", SpotStartsWith::villain, [](SpotSession& s) { s.boardSlots().setBoard({"?"}); }, false},
        {"a range", SpotStartsWith::villain, [](SpotSession& s) { s.heroModel().applyRangeString(u"AA"_s); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a session of its own, so one edit cannot leak into the next verdict.
        const auto session = draft(c.seat);
        c.enter(*session);
        EXPECT_EQ(isPristineDraft(*session, *defaults), c.pristine);
    }
}

TEST_F(PristineDraftTest, WithoutABirthSeatTheSettingDecides)
{
    auto session = draft(SpotStartsWith::hero);
    // Without a birth cast the seat to compare with comes from the spotStartsWith preference. The
    // draft itself is not edited between the two checks; only the preference changes, and the
    // verdict turns from false to true.
    session->setDraftBirthCast(std::nullopt);
    EXPECT_FALSE(isPristineDraft(*session, *defaults));
    defaults->setString(u"spotStartsWith"_s, u"hero"_s);
    EXPECT_TRUE(isPristineDraft(*session, *defaults));
}

} // namespace
