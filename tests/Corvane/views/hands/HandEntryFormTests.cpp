/*
 * Exercises the hand-entry form of a block view end to end: a plan is built by the engine or
 * clicked together, kept in a spot store and read back through the view. SetUp attaches a fresh
 * six-handed plan to a stored spot and opens hand entry in the session. The view takes its content
 * from the store, so the helpers follow a stored plan or a click with a refresh. The free
 * functions build longer plans without a widget, for tests that begin on a later street. The last
 * test also saves pictures of the form.
 */
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/poker/BoardSelectorView.h"
#include "Corvane/hands/HandEntryEngine.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/HandEntryAssembly.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/updates/AnalyticsRecorder.h"
#include "Corvane/views/analysis/BlockCard.h"
#include "Corvane/views/hands/HandBlockView.h"
#include "Corvane/views/hands/HandEntryBar.h"
#include "Corvane/views/hands/HandEntryForm.h"
#include "Corvane/views/hands/HandFeltV4View.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace corvane;
using Plan = SpotReplayStore::Plan;
using Move = HandEntryEngine::Move;
using namespace Qt::StringLiterals;

namespace handentryformtest {

// A fresh 6-max hand, the Hero on the button, as the setup sheet stores it.
Plan freshSixMax()
{
    return HandEntryAssembly::spotPlan(HandEntrySetup::Setup{}).replay;
}

// The hand with the moves recorded in turn.
Plan played(Plan plan, const std::vector<Move>& moves)
{
    // The engine returns a new plan for each move, so the result is fed back in before the next
    // one. The parameter is a copy, which leaves the caller's plan as it was.
    for (const Move& move : moves)
        plan = HandEntryEngine::record(move, plan);
    return plan;
}

// UTG raises, everyone else folds but the button, who calls; the flop is dealt.
Plan onTheFlop()
{
    // The moves name no seat: each belongs to whoever is to act, here UTG, HJ, CO, the button, the
    // small blind and the big blind in turn. A big blind is 100 chips, so 250 is a raise to 2.5.
    Plan plan = played(freshSixMax(), {Move::raiseTo(250), Move::fold(), Move::fold(), Move::checkOrCall(),
                                       Move::fold(), Move::fold()});
    // The board is passed as five slots, with empty strings for the turn and the river that are
    // not dealt yet.
    return HandEntryEngine::advance(plan, {"7d", "2c", "9s", "", ""});
}

// The Hand block of a stored hand entered by hand, in a window of its own, its content read
// from the store at every refresh.
class HandEntryFormTest : public spotstoretest::SpotStoreTest {
protected:
    void SetUp() override
    {
        SpotStoreTest::SetUp();
        // The spot comes first because the session takes its id and the plan is attached to it
        // below.
        stored = storedSpot("New hand · 6-max");
        session.setSpotID(stored->id());
        session.setName(u"New hand · 6-max"_s);
        session.setIsDraft(false);
        store->write(session);
        session.setHandEntryOpen(true);
        // The view is still null here, so the plan is stored without a refresh.
        store_(freshSixMax());
        // The board hooks as the workspace sets them.
        session.boardSlots().setOnManualEdit([this] { HandManualEdit::willEditBoard(session, *store); });
        session.boardSlots().setOnManualEditApplied(
            [this](const BoardSlots::Strings& board) { HandManualEdit::boardEdited(board, session, *store); });
        window = std::make_unique<QWidget>();
        context = new WorkspaceContext(window.get());
        // The view gets references to the fixture's members and a callback that looks the spot up
        // anew each time, giving no content if the spot is gone.
        view = new HandBlockView({session, *store, *defaults, bus, settings,
                                  [this]() -> std::optional<HandBlockContent> {
                                      const auto spot = store->spotModel(stored->id());
                                      return spot ? HandBlockContent::make(*spot, *store) : std::nullopt;
                                  }},
                                 theme, window.get());
        window->resize(520, 900);
        view->setGeometry(0, 0, 520, 900);
        window->show();
        // Lets the show and resize events arrive before a test asks what is visible.
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // The window destroys its child widgets, and the view among them refers to the session,
        // the store and the theme, so it has to go while those still exist.
        window.reset();
        SpotStoreTest::TearDown();
    }

    void store_(const Plan& plan)
    {
        SpotReplayStore::attach(plan, *store->spotModel(stored->id()), *store, true);
        if (view)
            view->refresh();
    }
    // Reads from the store and not from the view, so a test sees what was really written. The spot
    // must already have a replay.
    Plan storedPlan() const { return SpotReplayStore::plan(*store->spotModel(stored->id())->replay()); }

    HandEntryForm& form() const { return *view->entryForm(); }

    void click(QWidget* widget)
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(widget);
        ASSERT_TRUE(widget->isVisibleTo(window.get()));
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        QApplication::processEvents();
        // Events run on both sides of the refresh: first whatever the click set off, then the
        // layout work that the new content asks for.
        view->refresh();
        QApplication::processEvents();
    }

    std::vector<std::size_t> actingSeats() const
    {
        // Collects all acting seats, so comparing with a list of one also proves that no second
        // seat is marked. With nobody to act the list is empty.
        std::vector<std::size_t> out;
        const auto& seats = form().felt()->state().seats;
        for (std::size_t i = 0; i < seats.size(); ++i)
            if (seats[i].isActing)
                out.push_back(i);
        return out;
    }

    // Members are built in this order and destroyed in reverse: the session needs the executor,
    // the settings need the preferences, and those need their file.
    InlineExecutor executor;
    std::shared_ptr<SpotModel> stored;
    SpotSession session{executor, EquityLiveModel::Compute{}, AnalyticsRecorder{}};
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults = file.open();
    AppSettings settings{*defaults, AppSettings::AppearanceSetter{}};
    Theme theme{ThemeMode::light};
    CommandBus bus;
    std::unique_ptr<QWidget> window;
    // Both raw pointers are valid only while the window lives.
    WorkspaceContext* context = nullptr;
    HandBlockView* view = nullptr;
};

TEST_F(HandEntryFormTest, BeforeAnyActionTheOpeningFeltAndFinishThenTheStripAndFinishEarly)
{
    ASSERT_TRUE(view->showsEntryForm());
    EXPECT_TRUE(form().capsule()->isVisibleTo(window.get()));
    EXPECT_EQ(form().capsule()->accessibleName(), u"entering"_s);
    EXPECT_FALSE(view->editButton()->isVisibleTo(window.get()));
    EXPECT_EQ(form().finishButton()->spec().title, u"Finish"_s);
    EXPECT_FALSE(form().strip()->isVisibleTo(window.get()));
    // A copy, since the click below changes what the felt shows.
    const HandBlockDisplay::FeltState opening = form().felt()->state();
    ASSERT_EQ(opening.seats.size(), 6u);
    EXPECT_TRUE(opening.board.empty());
    EXPECT_EQ(opening.street, "PREFLOP");
    // The players stand in seat order from the button: UTG, the fourth, is to act first.
    EXPECT_EQ(actingSeats(), std::vector<std::size_t>{3});

    click(form().bar()->button(u"Fold"_s));
    EXPECT_EQ(form().finishButton()->spec().title, u"Finish early"_s);
    ASSERT_TRUE(form().strip()->isVisibleTo(window.get()));
    EXPECT_EQ(form().strip()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(form().strip()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    const auto& elements = form().stripElements();
    // The strip begins with a mark for the street, so one action gives two elements.
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_TRUE(elements[0]->isMark());
    EXPECT_EQ(elements[0]->text(), u"PRE"_s);
    EXPECT_FALSE(elements[0]->fillColor());
    EXPECT_EQ(elements[1]->text(), u"UTG Fold"_s);
    EXPECT_EQ(actingSeats(), std::vector<std::size_t>{4});
}

TEST_F(HandEntryFormTest, ARandomFlopFromTheBoardBlockDealsTheFlop)
{
    // The same moves as in onTheFlop but without the deal: the betting is closed and the flop is
    // still missing.
    store_(played(freshSixMax(),
                  {Move::raiseTo(250), Move::fold(), Move::fold(), Move::checkOrCall(), Move::fold(), Move::fold()}));
    ASSERT_TRUE(form().bar()->headline());
    EXPECT_EQ(form().bar()->headline()->text(), u"Deal the flop — pick 3 cards"_s);
    // The fixed seed makes the run repeatable. The cards are not spelled out below, only compared
    // with the session's board.
    std::mt19937 random(7);
    // The block edits the session's own board slots, so its click goes through the manual-edit
    // hooks from SetUp, which carry the cards into the stored plan.
    auto* boardBlock = new BoardSelectorView({.board = session.boardSlots(), .cards = session, .random = &random},
                                             theme, settings, window.get());
    boardBlock->show();
    QTest::mouseClick(boardBlock->randomButton(), Qt::LeftButton, {}, boardBlock->randomButton()->rect().center());
    QApplication::processEvents();
    view->refresh();
    QApplication::processEvents();

    const Plan dealt = storedPlan();
    ASSERT_EQ(dealt.streets.size(), 2u);
    EXPECT_EQ(dealt.streets[1].street, HHStreet::flop);
    EXPECT_EQ(dealt.streets[1].boardSlice.size(), 3u);
    EXPECT_EQ(dealt.streets[1].boardSlice,
              HandEntryEngine::boardSlice(HHStreet::flop, session.boardSlots().cardStrings()));
    // Only UTG and the button are left, and the button acts last after the flop, so UTG opens.
    ASSERT_TRUE(form().bar()->headline());
    EXPECT_EQ(form().bar()->headline()->text(), u"UTG to act"_s);
}

TEST_F(HandEntryFormTest, AfterEachActionTheStripIsAsTallAsItsPillsAndTheStripSwitchStandsAside)
{
    EXPECT_FALSE(view->stripSwitch()->isVisibleTo(window.get()));
    for (int action = 1; action <= 3; ++action) {
        click(form().bar()->button(u"Fold"_s));
        // One street mark plus one pill per fold, so four elements after the third.
        ASSERT_EQ(form().stripElements().size(), std::size_t(action) + 1);
        for (const HandStripElementView* element : form().stripElements()) {
            EXPECT_TRUE(element->isVisibleTo(window.get()));
            EXPECT_GE(form().strip()->height(), element->sizeHint().height());
        }
    }
    click(form().finishButton());
    ASSERT_FALSE(view->showsEntryForm());
    EXPECT_TRUE(view->stripSwitch()->isVisibleTo(window.get()));
}

TEST_F(HandEntryFormTest, ARaisePillIsAccentFilledAndACallSurfaceFilled)
{
    // No amount is entered, so the raise goes to what the bar proposes: 2.5 big blinds, as the
    // label of the next button shows.
    click(form().bar()->button(u"Raise to"_s));
    click(form().bar()->button(u"Call 2.5"_s));
    const auto& elements = form().stripElements();
    ASSERT_EQ(elements.size(), 3u);
    const Appearance light = theme.appearance();
    EXPECT_TRUE(elements[1]->text().startsWith(u"UTG Raise"_s));
    EXPECT_EQ(elements[1]->fillColor(), Palette::accent.resolve(light));
    EXPECT_EQ(elements[1]->textColor(), Palette::surface.resolve(light));
    EXPECT_TRUE(elements[2]->text().startsWith(u"HJ Call"_s));
    EXPECT_EQ(elements[2]->fillColor(), Palette::surface.resolve(light));
    EXPECT_EQ(elements[2]->textColor(), Palette::textPrimary.resolve(light));
    // The stored street holds four actions while the strip shows two pills, so a pill's place is
    // not the index of its action.
    EXPECT_EQ(storedPlan().streets[0].actions.size(), 4u);
}

TEST_F(HandEntryFormTest, FinishAtTheRiverShowdownNamesTheSpotAndShowsTheHandWithEdit)
{
    Plan plan = onTheFlop();
    // With two players left, two checks close a street. Each advance then repeats the earlier
    // cards and adds one.
    plan = played(plan, {Move::checkOrCall(), Move::checkOrCall()});
    plan = HandEntryEngine::advance(plan, {"7d", "2c", "9s", "Ks", ""});
    plan = played(plan, {Move::checkOrCall(), Move::checkOrCall()});
    plan = HandEntryEngine::advance(plan, {"7d", "2c", "9s", "Ks", "3h"});
    plan = played(plan, {Move::checkOrCall(), Move::checkOrCall()});
    // The hole cards go in as Kd, Ah and come out in the name as AhKd, the ace first.
    plan = HandEntryEngine::finish(plan, {{"UTG"}}, {"Kd", "Ah"}, true);
    store_(plan);
    ASSERT_TRUE(HandEntryEngine::state(plan).stage.showdown());
    EXPECT_EQ(form().finishButton()->spec().title, u"Finish"_s);
    EXPECT_TRUE(actingSeats().empty());

    click(form().finishButton());
    EXPECT_FALSE(session.handEntryOpen());
    EXPECT_EQ(session.name(), u"AhKd · river · manual"_s);
    EXPECT_EQ(store->spotModel(stored->id())->name(), "AhKd · river · manual");
    EXPECT_FALSE(view->showsEntryForm());
    ASSERT_TRUE(view->editButton()->isVisibleTo(window.get()));
    EXPECT_EQ(view->editButton()->spec().title, u"Edit"_s);
    EXPECT_FALSE(form().capsule()->isVisibleTo(window.get()));
}

TEST_F(HandEntryFormTest, FinishEarlyOnTheFlopGivesResumeAndFinishWithoutStreetsKeepsTheForm)
{
    // No street has been recorded, so the name falls back to hand and preflop. Entry closes in the
    // session, yet the view keeps the form.
    click(form().finishButton());
    EXPECT_FALSE(session.handEntryOpen());
    EXPECT_EQ(store->spotModel(stored->id())->name(), "hand · preflop · manual");
    EXPECT_TRUE(view->showsEntryForm());

    // The finish above closed entry, so it is opened again before the longer plan is stored.
    session.setHandEntryOpen(true);
    store_(onTheFlop());
    EXPECT_EQ(form().finishButton()->spec().title, u"Finish early"_s);
    click(form().finishButton());
    EXPECT_TRUE(session.name().endsWith(u"flop · manual"_s));
    EXPECT_FALSE(view->showsEntryForm());
    // The button reads Resume for a hand stopped early, and Edit after the river showdown.
    EXPECT_EQ(view->editButton()->spec().title, u"Resume"_s);
    click(view->editButton());
    EXPECT_TRUE(view->showsEntryForm());
}

TEST_F(HandEntryFormTest, ACashHandsFeltPotIsDollarsAndBigBlindsFromTheEngine)
{
    Plan cash = freshSixMax();
    cash.moneyUnit = HHMoneyUnit::cents;
    // Keeps the button and the two blinds. Three antes of 50 make 150 and blinds of 50 and 100
    // another 150, hence a pot of 300 cents, or three big blinds.
    cash.players.resize(3);
    cash.anteFormat = HHAnteFormat::perPlayer;
    cash.anteChips = 50;
    ASSERT_EQ(HandEntryEngine::state(cash).pot, 300);
    const HandBlockDisplay::FeltState felt = HandEntryForm::feltState(cash);
    EXPECT_EQ(felt.pot, "$3.00 · 3 bb");
    EXPECT_EQ(felt.potChips, 300);
}

TEST_F(HandEntryFormTest, RendersTheFormBeforeAnyActionOnTheFlopAndAtTheShowdown)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    // After an all-in and a call there is no betting left, so the turn and the river follow with
    // no moves between them.
    Plan showdown = played(onTheFlop(), {Move::allIn(), Move::checkOrCall()});
    showdown = HandEntryEngine::advance(showdown, {"7d", "2c", "9s", "Ks", ""});
    showdown = HandEntryEngine::advance(showdown, {"7d", "2c", "9s", "Ks", "3h"});
    const std::pair<const char*, Plan> stages[] = {
        {"fresh", freshSixMax()},
        {"three", played(freshSixMax(), {Move::fold(), Move::fold(), Move::raiseTo(250)})},
        {"flop", played(onTheFlop(), {Move::raiseTo(400)})},
        {"showdown", showdown}};
    bool visible = true;
    auto* card = new BlockCard(u"Hand"_s, Binding<bool>::of(visible), {}, view->accessory(), view, theme, window.get());
    // Two themes, two scales and four stages make sixteen pictures.
    for (auto [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        theme.setMode(mode);
        for (const double ws : {1.0, 1.5}) {
            context->setScale(ws);
            for (const auto& [stage, plan] : stages) {
                store_(plan);
                // A plan without streets has no last one to take cards from, so the board is
                // emptied instead.
                session.boardSlots().setBoard(plan.streets.empty() ? std::vector<std::string>{}
                                                                   : plan.streets.back().boardSlice);
                const int width = int(std::lround(440 * ws));
                // Each new height lets the felt and the strip ask again; settle as the workspace does.
                for (int pass = 0; pass < 8; ++pass) {
                    // The height is asked for again after pending events until the card already
                    // has it. Eight passes bound the loop in case it never settles.
                    QApplication::processEvents();
                    const int height = card->heightForWidth(width);
                    if (card->size() == QSize(width, height))
                        break;
                    card->setGeometry(0, 0, width, height);
                }
                QApplication::processEvents();
                EXPECT_LE(form().bar()->geometry().right(), view->width());
                for (const HandStripElementView* element : form().stripElements()) {
                    // A pill may be neither cut off by the strip nor squeezed below its own size
                    // hint.
                    EXPECT_TRUE(element->isVisibleTo(form().strip()));
                    EXPECT_GE(form().strip()->height(), element->height());
                    EXPECT_GE(element->height(), element->sizeHint().height());
                }
                QImage image(card->size(), QImage::Format_ARGB32_Premultiplied);
                // Only the children are rendered, without the card's window background, so the
                // canvas colour is laid down first.
                image.fill(Palette::canvas.resolve(theme.appearance()));
                card->render(&image, {}, {}, QWidget::DrawChildren);
                // Gives names such as hand-entry-flop-dark-1.5x.png; scale 1 is written as 1x.
                const QString file = u"hand-entry-%1-%2-%3x.png"_s.arg(QString::fromLatin1(stage),
                                                                       QString::fromLatin1(name), QString::number(ws));
                EXPECT_TRUE(image.save(folder.filePath(file)));
            }
        }
    }
}

} // namespace handentryformtest
