#include "Corvane/spots/SpotSession.h"

#include "Corvane/platform/Preferences.h"
#include "CorvaneCore/base/Executor.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace preferencestest;
using namespace Qt::StringLiterals;

namespace {

using Texts = std::vector<std::string>;

// A board editor that holds the known cards it is given and the undo manager it was linked to.
class FakeBoard final : public SpotBoard {
public:
    CardMask knownCards() const override { return cards; }
    void setSessionUndoManager(UndoManager* undoManager) override { linked = undoManager; }

    CardMask cards = 0;
    UndoManager* linked = nullptr;
};

class SpotSessionTest : public ::testing::Test {
protected:
    SpotSessionTest()
    {
        auto owned = std::make_unique<FakeBoard>();
        board = owned.get();
        session = std::make_unique<SpotSession>(executor, EquityLiveModel::Compute{}, AnalyticsRecorder{},
                                                std::move(owned));
    }

    // Paints the seat's range with the combinations at full weight.
    void paint(int slot, std::initializer_list<const char*> combos)
    {
        MatrixModel& model = *session->seatModel(slot);
        WeightedRange range;
        for (const char* text : combos)
            range.set(combo(text), 1.0);
        model.setWeighted(range);
        model.recompose();
    }

    InlineExecutor executor;
    FakeBoard* board = nullptr;
    std::unique_ptr<SpotSession> session;
};

TEST_F(SpotSessionTest, ANewSessionHoldsTheHeroAloneUntitledWithTwoHundredUndoLevels)
{
    EXPECT_TRUE(session->heroPresent());
    EXPECT_EQ(session->villainsPresent(), (SpotSession::VillainFlags{false, false, false}));
    EXPECT_EQ(session->activeCast(), 0);
    EXPECT_EQ(session->name(), u""_s);
    EXPECT_EQ(session->displayName(), u"Untitled"_s);
    EXPECT_EQ(session->spotID(), std::nullopt);
    EXPECT_FALSE(session->isDraft());
    EXPECT_EQ(session->draftBirthCast(), std::nullopt);
    EXPECT_EQ(session->undoManager().levels(), 200);
    EXPECT_EQ(board->linked, &session->undoManager());
    EXPECT_FALSE(session->analyzer()->persistState());
    EXPECT_TRUE(session->analyzer()->board().empty());
    for (int slot = 0; slot < SpotSession::seatCount; ++slot) {
        EXPECT_EQ(session->seatModel(slot)->mirror(), session->seatMirror(slot));
        EXPECT_FALSE(session->seatMirror(slot)->persistState());
    }

    session->setName(u"Squeeze"_s);
    EXPECT_EQ(session->displayName(), u"Squeeze"_s);
}

TEST_F(SpotSessionTest, TheStartingSeatComesFromThePreference)
{
    const struct {
        std::optional<QString> stored;
        SpotStartsWith expected;
    } cases[] = {
        {u"hero"_s, SpotStartsWith::hero},       {u"villain"_s, SpotStartsWith::villain},
        {u"Hero"_s, SpotStartsWith::villain},    {u""_s, SpotStartsWith::villain},
        {std::nullopt, SpotStartsWith::villain},
    };
    PreferencesFile file;
    const auto prefs = file.open();
    const QString key = QString::fromLatin1(spotStartsWithKey);
    for (const auto& c : cases) {
        if (c.stored)
            prefs->setString(key, *c.stored);
        else
            prefs->remove(key);
        EXPECT_EQ(spotStartsWith(*prefs), c.expected);
    }
    EXPECT_EQ(rawValue(SpotStartsWith::hero), "hero");
    EXPECT_EQ(spotStartsWithTexts.find("villain"), SpotStartsWith::villain);
}

TEST_F(SpotSessionTest, ANewDraftStartsOnItsSeat)
{
    session->layOutNewDraft(SpotStartsWith::villain);
    EXPECT_TRUE(session->isDraft());
    EXPECT_EQ(session->draftBirthCast(), SpotStartsWith::villain);
    EXPECT_EQ(session->villainsPresent(), (SpotSession::VillainFlags{true, false, false}));
    EXPECT_EQ(session->activeCast(), 1);
    EXPECT_TRUE(session->heroPresent());

    auto owned = std::make_unique<FakeBoard>();
    SpotSession heroDraft(executor, {}, {}, std::move(owned));
    heroDraft.layOutNewDraft(SpotStartsWith::hero);
    EXPECT_EQ(heroDraft.villainsPresent(), (SpotSession::VillainFlags{false, false, false}));
    EXPECT_EQ(heroDraft.activeCast(), 0);
    EXPECT_EQ(heroDraft.draftBirthCast(), SpotStartsWith::hero);
}

TEST_F(SpotSessionTest, ActivatingASeatNeedsItToBePresent)
{
    int moves = 0;
    QObject::connect(session.get(), &SpotSession::activeCastChanged, [&] { ++moves; });
    int runs = 0;
    const auto count = [&](MatrixModel&) { ++runs; };

    EXPECT_FALSE(session->activateCast(2, count));
    EXPECT_FALSE(session->activateCast(4, count));
    EXPECT_FALSE(session->activateCast(-1, count));
    EXPECT_EQ(session->activeCast(), 0);

    session->setVillainsPresent({false, true, false});
    EXPECT_TRUE(session->activateCast(2, [&](MatrixModel& model) {
        ++runs;
        EXPECT_EQ(&model, session->seatModel(2));
    }));
    EXPECT_EQ(session->activeCast(), 2);
    EXPECT_EQ(&session->activeModel(), session->seatModel(2));
    EXPECT_EQ(&session->activeFilters(), session->seatFilters(2));

    session->setHeroPresent(false);
    EXPECT_FALSE(session->activateCast(0, count));
    EXPECT_EQ(session->activeCast(), 2);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(moves, 1);
}

TEST_F(SpotSessionTest, ASlotOutsideTheFourSeatsIsRefused)
{
    session->setActiveCast(4);
    session->setActiveCast(-1);
    session->setProperty("activeCast", 9);
    EXPECT_EQ(session->activeCast(), 0);
    EXPECT_EQ(session->seatModel(4), nullptr);
    EXPECT_EQ(session->seatFilters(-1), nullptr);
    EXPECT_EQ(session->seatMirror(4), nullptr);
    EXPECT_TRUE(session->liveCombos(4).empty());
    EXPECT_EQ(session->liveComboCountLine(-1), QString());
    EXPECT_EQ(session->rangeSizeLine(7), QString());
    EXPECT_FALSE(session->isSeatPresent(4));
}

TEST_F(SpotSessionTest, DeadCardsLeaveTheLiveCombinations)
{
    paint(0, {"AhAs", "KdKc", "QsQh"});
    session->setDeadCards({"Ah", "Kd"});
    const std::vector<WeightedCombination> live = session->liveCombos(0);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0], (WeightedCombination{combo("QsQh"), 1.0}));
    // The seat's range itself keeps them.
    EXPECT_EQ(session->heroModel().composed().size(), 3);
}

TEST_F(SpotSessionTest, UsedAndBlockedCardsGatherTheirSources)
{
    board->cards = cards({"As", "Kd"});
    session->setEquityExactCards(cards({"2c"}));
    session->setDeadCards({"7h", "zz"});
    session->analyzer()->setBoard({card("Qs"), std::nullopt, card("Jc")});

    EXPECT_EQ(session->usedCards(), cards({"As", "Kd", "2c", "7h"}));
    EXPECT_EQ(session->blockedCards(), cards({"Qs", "Jc", "7h"}));
}

TEST_F(SpotSessionTest, TheSeatLinesCountLiveCombinationsAndTheRangeSize)
{
    paint(1, {"AhAs", "AdAc", "KsKh"});
    session->setDeadCards({"Ah"});
    session->analyzer()->setBoard({card("Ks")});
    EXPECT_EQ(session->liveComboCountLine(1), u"1 combo"_s);
    EXPECT_EQ(session->rangeSizeLine(1), u"3 combos in range · 0.2% of all hands"_s);
    EXPECT_EQ(session->liveComboCountLine(2), u"0 combos"_s);
}

TEST_F(SpotSessionTest, AnUnknownBoardCardMakesEveryFilterUnavailable)
{
    for (int slot = 0; slot < SpotSession::seatCount; ++slot) {
        session->seatFilters(slot)->setMode(StatFilterMode::keep, "pair");
        session->seatFilters(slot)->update(FilterContext({{combo("AsAh"), 1.0}}, FilterContext::Members{}),
                                           true);
    }
    session->syncFilterAvailability({card("As"), std::nullopt, card("2c")});
    for (int slot = 0; slot < SpotSession::seatCount; ++slot) {
        const FilterModel& filters = *session->seatFilters(slot);
        EXPECT_FALSE(filters.filterAvailable());
        EXPECT_EQ(filters.lastContext(), std::nullopt);
        EXPECT_FALSE(filters.isActive());
    }

    session->syncFilterAvailability({card("As"), card("Kd"), card("2c")});
    for (int slot = 0; slot < SpotSession::seatCount; ++slot) {
        EXPECT_TRUE(session->seatFilters(slot)->filterAvailable());
        EXPECT_FALSE(session->seatFilters(slot)->isActive());
    }
}

TEST_F(SpotSessionTest, StoredDeadCardsAreAlwaysNormalised)
{
    int changes = 0;
    QObject::connect(session.get(), &SpotSession::deadCardsChanged, [&] { ++changes; });
    session->setDeadCards({"ah", "AH", "Ah", "x", "Kd"});
    EXPECT_EQ(session->deadCards(), (Texts{"Ah", "Kd"}));
    session->setDeadCards({"Ah", "Kd", "kd"});
    EXPECT_EQ(changes, 1);

    EXPECT_TRUE(session->setProperty("deadCards", QVariant::fromValue(Texts{"qs", "Qs"})));
    EXPECT_EQ(session->property("deadCards").value<Texts>(), (Texts{"Qs"}));
}

TEST_F(SpotSessionTest, PickingADeadCardTakesItOutAndPickingAgainPutsItBack)
{
    session->setDeadCards({"Ah", "Kd", "2c"});
    session->pickDeadCard(card("Ah"));
    EXPECT_EQ(session->deadCards(), (Texts{"Kd", "2c"}));
    session->pickDeadCard(card("Ah"));
    EXPECT_EQ(session->deadCards(), (Texts{"Kd", "2c", "Ah"}));
    // An index past the list appends.
    session->pickDeadCard(card("9s"), 7);
    EXPECT_EQ(session->deadCards(), (Texts{"Kd", "2c", "Ah", "9s"}));
}

TEST_F(SpotSessionTest, WithEightDeadCardsOnlyAReplacementGetsIn)
{
    const Texts eight{"2s", "3s", "4s", "5s", "6s", "7s", "8s", "9s"};
    session->setDeadCards(eight);
    session->pickDeadCard(card("Ah"));
    EXPECT_EQ(session->deadCards(), eight);
    session->pickDeadCard(card("Ah"), 2);
    EXPECT_EQ(session->deadCards(), (Texts{"2s", "3s", "Ah", "5s", "6s", "7s", "8s", "9s"}));
}

TEST_F(SpotSessionTest, ACardInUseCannotBeDead)
{
    board->cards = cards({"As"});
    session->setEquityExactCards(cards({"Kh"}));
    session->setDeadCards({"2c"});
    session->pickDeadCard(card("As"));
    session->pickDeadCard(card("Kh"));
    session->pickDeadCard(card("Kh"), 0);
    EXPECT_EQ(session->deadCards(), (Texts{"2c"}));
}

TEST_F(SpotSessionTest, PublishedPropertiesAnnounceChangesAndAreReachableByName)
{
    int overrides = 0;
    QObject::connect(session.get(), &SpotSession::analysisOverridesChanged, [&] { ++overrides; });
    session->modifyAnalysisOverrides([](SpotOverrides& map) { map["analysisBoardPlays"] = "false"; });
    session->setAnalysisOverrides({{"analysisBoardPlays", "false"}});
    EXPECT_EQ(overrides, 1);
    EXPECT_EQ(session->property("analysisOverrides").value<SpotOverrides>(),
              (SpotOverrides{{"analysisBoardPlays", "false"}}));

    EXPECT_TRUE(session->setProperty("villainsPresent",
                                     QVariant::fromValue(SpotSession::VillainFlags{false, false, true})));
    EXPECT_TRUE(session->isSeatPresent(3));
    EXPECT_TRUE(session->setProperty("name", u"Flop bet"_s));
    EXPECT_EQ(session->name(), u"Flop bet"_s);
    EXPECT_TRUE(session->setProperty("handEntryOpen", true));
    EXPECT_TRUE(session->handEntryOpen());
    EXPECT_EQ(session->property("equityExactCards").toULongLong(), 0u);
}

void recordNothing(const AnalyticsEvent&) {}

TEST_F(SpotSessionTest, TheLiveEquityModelKeepsTheRecorderItWasGiven)
{
    using Record = void (*)(const AnalyticsEvent&);
    SpotSession spot(executor, {}, AnalyticsRecorder{&recordNothing}, std::make_unique<FakeBoard>());
    ASSERT_NE(spot.liveEquity().analytics().record.target<Record>(), nullptr);
    EXPECT_EQ(*spot.liveEquity().analytics().record.target<Record>(), &recordNothing);
    EXPECT_EQ(*spot.analytics().record.target<Record>(), &recordNothing);
    EXPECT_FALSE(spot.liveEquity().compute());
}

} // namespace
