/*
 * Checks what a launch after an update says, decided from the previous version, the running
 * version and the stored release alone. A real update gives a note when the stored release matches
 * the running version and has notes, a toast when it does not, and nothing is said without a step
 * upwards.
 */
#include "Corvane/updates/UpdateNote.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// Two more than a note shows, so the cut to three is visible in the expected text.
const QStringList updateNoteFiveNotes{u"One"_s, u"Two"_s, u"Three"_s, u"Four"_s, u"Five"_s};

} // namespace

TEST(AfterUpdateDecision, AnUpdateWithTheRunningVersionsNotesIsANote)
{
    const std::optional<AfterUpdate> decided =
        AfterUpdate::decide(u"1.2"_s, u"1.3"_s, ReleaseInfo{u"1.3"_s, updateNoteFiveNotes});
    ASSERT_TRUE(decided);
    const UpdateNote expected{
        u"Corvane is now 1.3"_s, u"Updated from 1.2."_s, {u"One"_s, u"Two"_s, u"Three"_s}, std::nullopt};
    EXPECT_EQ(decided->shown, (std::variant<UpdateNote, ToastSpec>(expected)));

    // 1.3.0 is the running 1.3; the texts stay as recorded.
    const std::optional<AfterUpdate> written =
        AfterUpdate::decide(u"1.2"_s, u"1.3-beta"_s, ReleaseInfo{u"1.3.0"_s, {u"A"_s}});
    ASSERT_TRUE(written);
    ASSERT_TRUE(std::holds_alternative<UpdateNote>(written->shown));
    EXPECT_EQ(std::get<UpdateNote>(written->shown).title, u"Corvane is now 1.3-beta"_s);
}

TEST(AfterUpdateDecision, AnUpdateWithoutTheRunningVersionsNotesIsAToast)
{
    const ToastSpec toast{u"Updated to Corvane 1.3"_s, true};
    // No notes, notes of another version, and no release at all: each leads to the same toast.
    const std::vector<std::optional<ReleaseInfo>> releases{ReleaseInfo{u"1.3"_s, {}},
                                                           ReleaseInfo{u"1.4"_s, {u"Later news"_s}}, std::nullopt};
    for (const std::optional<ReleaseInfo>& release : releases) {
        const std::optional<AfterUpdate> decided = AfterUpdate::decide(u"1.2"_s, u"1.3"_s, release);
        ASSERT_TRUE(decided) << (release ? release->version.toStdString() : "none");
        EXPECT_EQ(decided->shown, (std::variant<UpdateNote, ToastSpec>(toast)));
    }
}

TEST(AfterUpdateDecision, NoUpdateSaysNothing)
{
    const ReleaseInfo stored{u"1.3"_s, {u"News"_s}};
    // The stored notes would suit 1.3, so the silence comes from the versions: equal, lower, equal
    // but spelled 1.3.0, no previous one, no running one, and a previous text that is no version.
    const std::vector<std::pair<std::optional<QString>, std::optional<QString>>> cases{
        {u"1.3"_s, u"1.3"_s},     {u"1.3"_s, u"1.2"_s},     {u"1.3"_s, u"1.3.0"_s},
        {std::nullopt, u"1.3"_s}, {u"1.2"_s, std::nullopt}, {u"abc"_s, u"1.3"_s},
    };
    for (const auto& [previous, running] : cases)
        EXPECT_FALSE(AfterUpdate::decide(previous, running, stored))
            << previous.value_or(u"-"_s).toStdString() << " to " << running.value_or(u"-"_s).toStdString();
}

TEST(AfterUpdateDecision, TheNewestVersionMessageNamesTheVersionWhenThereIsOne)
{
    EXPECT_EQ(newestVersionMessage(u"1.3"_s), u"Corvane 1.3 is the newest version."_s);
    EXPECT_EQ(newestVersionMessage(std::nullopt), u"Corvane is the newest version."_s);
}
