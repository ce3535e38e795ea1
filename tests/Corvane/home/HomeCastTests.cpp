/*
 * Checks which seats HomeCast reports for a spot and how often it reads the store to find them,
 * along with Home's shortcut hints and the keys of its cards. The fixture replaces HomeCast's
 * sweep, the read of all stored member identifiers, with one that counts its runs and can be made
 * to fail. What a sweep finds is kept while the event loop has not turned, so the tests step from
 * turn to turn with nextTurn() and compare the count.
 */
#include "Corvane/home/HomeAction.h"
#include "Corvane/home/HomeCardProbe.h"
#include "Corvane/home/HomeCast.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/library/SpotMemberModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/store/ModelContainer.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "CorvanePersistence/store/StoreError.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// The spot belongs to no context, and slots are taken as given, unsorted and out of range
// included, so the filtering is left to HomeCast.
std::shared_ptr<SpotModel> castTestSpot(const std::vector<std::int64_t>& seats)
{
    auto spot = std::make_shared<SpotModel>();
    std::vector<std::shared_ptr<SpotMemberModel>> members;
    for (const std::int64_t slot : seats) {
        members.push_back(std::make_shared<SpotMemberModel>());
        members.back()->setSlot(slot);
    }
    spot->setMembers(members);
    return spot;
}

// A library file of the test's own; counts the member reads and can make them fail.
class HomeCastTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        container =
            PersistenceController::container(false, std::filesystem::path(dir.path().toStdString()) / "Cast.store");
        // The count goes up before the throw, so a failed read is counted as well.
        HomeCast::setSweep([this](ModelContext& context) {
            ++reads;
            if (failReads)
                throw StoreError(10, "disk I/O error");
            return context.fetchIdentifiers(SpotMemberModel::entity());
        });
    }
    void TearDown() override
    {
        // The sweep captures `this`, so it is cleared before the container and the fixture go
        // away.
        HomeCast::setSweep({});
        container.reset();
        GuiTest::TearDown();
    }

    std::shared_ptr<SpotModel> storedSpot(const std::vector<std::int64_t>& seats)
    {
        auto spot = castTestSpot(seats);
        container->mainContext().insert(spot);
        container->mainContext().save();
        return spot;
    }

    static void nextTurn() { QCoreApplication::processEvents(); }

    QTemporaryDir dir;
    std::unique_ptr<ModelContainer> container;
    int reads = 0;
    bool failReads = false;
};

} // namespace

// Slots 0 to 3 count as seats: {3, 0, 1} comes back as 0, 1, 3, while {4, 2, -1, 2} loses 4 and -1
// and keeps both 2s. Spots never stored give their seats too.
TEST_F(HomeCastTest, SeatsAreTheHeroAndVillainSlotsInOrderWithRepeatsKept)
{
    const auto heroAndTwo = storedSpot({3, 0, 1});
    const auto outOfRange = storedSpot({4, 2, -1, 2});
    nextTurn();
    EXPECT_EQ(HomeCast::castSlots(*heroAndTwo), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(HomeCast::castSlots(*outOfRange), (std::vector<int>{2, 2}));
    EXPECT_EQ(HomeCast::castSlots(*castTestSpot({2, 0, 7})), (std::vector<int>{0, 2}));
    EXPECT_TRUE(HomeCast::castSlots(*castTestSpot({})).empty());
}

TEST_F(HomeCastTest, AMemberTheStoreNoLongerHoldsIsLeftOut)
{
    const auto spot = storedSpot({0, 1, 2});
    {
        // A second context deletes the member behind the main context's back. The spot still lists
        // three members, so only the stored identifiers can reveal that slot 1 is gone.
        ModelContext other(*container);
        for (const auto& member : other.fetch<SpotMemberModel>())
            if (member->slot() == 1)
                other.remove(*member);
        other.save();
    }
    ASSERT_EQ(spot->members()->size(), 3u);
    nextTurn();
    EXPECT_EQ(HomeCast::castSlots(*spot), (std::vector<int>{0, 2}));
}

TEST_F(HomeCastTest, OneTurnReadsTheMembersOnceAndALaterTurnOnlyOnceTheyChanged)
{
    const auto first = storedSpot({0, 1});
    const auto second = storedSpot({0, 2});
    nextTurn();
    // Starts the count afresh, leaving out any read made while the spots were stored. Two spots
    // asked about in one turn must then share a single read.
    reads = 0;
    HomeCast::castSlots(*first);
    HomeCast::castSlots(*second);
    EXPECT_EQ(reads, 1);
    nextTurn();
    HomeCast::castSlots(*first);
    EXPECT_EQ(reads, 1) << "nothing changed since";

    // A new member unsaved, then saved under its own key, then one removed: each is read.
    auto added = std::make_shared<SpotMemberModel>();
    added->setSlot(3);
    container->mainContext().insert(added);
    nextTurn();
    HomeCast::castSlots(*first);
    EXPECT_EQ(reads, 2);
    container->mainContext().save();
    nextTurn();
    HomeCast::castSlots(*first);
    EXPECT_EQ(reads, 3);
    nextTurn();
    HomeCast::castSlots(*first);
    EXPECT_EQ(reads, 3);
    // The front member holds slot 0 of {0, 2}, so only seat 2 is left, and the removal costs one
    // more read.
    container->mainContext().remove(*second->members()->front());
    nextTurn();
    EXPECT_EQ(HomeCast::castSlots(*second), (std::vector<int>{2}));
    EXPECT_EQ(reads, 4);
}

TEST_F(HomeCastTest, AFailedReadShowsNoSeatsAndIsLoggedOnceUntilAReadSucceeds)
{
    preferencestest::LogCapture log;
    const auto spot = storedSpot({0, 1});
    nextTurn();
    failReads = true;
    // Each turn tries again and fails, but the three failures give one log line and an empty
    // result instead of an exception.
    for (int turn = 0; turn < 3; ++turn) {
        EXPECT_TRUE(HomeCast::castSlots(*spot).empty());
        nextTurn();
    }
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[HomeCast] member identity sweep failed: disk I/O error"}));
    failReads = false;
    // The loop ended on a new turn, so this call reads again. Its success also rearms the log,
    // which is why the later failure adds a second line.
    EXPECT_EQ(HomeCast::castSlots(*spot), (std::vector<int>{0, 1}));
    // A new spot's members make the next turn read again.
    storedSpot({0, 2});
    nextTurn();
    failReads = true;
    HomeCast::castSlots(*spot);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(HomeAction, ShortcutHintsReadAsTheMenusWriteThem)
{
    EXPECT_EQ(shortcutText(HomeAction::newSpot), u"Ctrl+N"_s);
    EXPECT_EQ(shortcutText(HomeAction::newHand), u"Ctrl+Shift+N"_s);
    EXPECT_EQ(shortcutText(HomeAction::importCrange), u"Ctrl+Shift+I"_s);
    // An action without a shortcut gives an empty text.
    EXPECT_EQ(shortcutText(HomeAction::rangeLibrary), QString());
}

// Raw text is matched with its case, so "allspots" finds no section. A key joins section and spot,
// which keeps apart two cards showing the same spot, and a name on a card is distinct from one in
// a row.
TEST(HomeCardProbe, SectionsReadTheirExactRawTextAndCardsOfOneSpotDiffer)
{
    using HomeCardProbe::Section;
    EXPECT_EQ(HomeCardProbe::sectionFromRawValue(u"allSpots"_s), Section::allSpots);
    EXPECT_EQ(HomeCardProbe::sectionFromRawValue(u"allspots"_s), std::nullopt);
    EXPECT_EQ(HomeCardProbe::rawValue(Section::recents), u"recents"_s);
    const Uuid spot = Uuid::random();
    const HomeCardProbe::Key starred{Section::starred, spot};
    EXPECT_NE(starred, (HomeCardProbe::Key{Section::allSpots, spot}));
    EXPECT_EQ(HomeCardProbe::NameSite::onCard(starred), HomeCardProbe::NameSite::onCard({Section::starred, spot}));
    EXPECT_NE(HomeCardProbe::NameSite::onCard(starred), HomeCardProbe::NameSite::row());
    EXPECT_EQ(HomeCardProbe::NameSite::row(), HomeCardProbe::NameSite::row());
}
