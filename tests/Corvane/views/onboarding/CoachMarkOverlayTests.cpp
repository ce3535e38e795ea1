// The tour over the main window with the sample spot, walked with clicks and keys: the coach
// mark at each target, its fades, the column's scrolling and the replay from the Help menu.
#include "Corvane/analysis/BoardSlots.h"
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/FirstLaunch.h"
#include "Corvane/app/StoreCalls.h"
#include "Corvane/components/design/Block.h"
#include "Corvane/components/design/CoachMark.h"
#include "Corvane/components/design/ConfirmationAlert.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/components/design/SpotTabStrip.h"
#include "Corvane/components/poker/CastChip.h"
#include "Corvane/onboarding/TourAnchors.h"
#include "Corvane/onboarding/TourTransitionRunner.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/spots/SampleSpot.h"
#include "Corvane/spots/SampleSpotID.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/TabManager.h"
#include "Corvane/views/analysis/StatsView.h"
#include "Corvane/views/home/StartPage.h"
#include "Corvane/views/main/BlockColumnsView.h"
#include "Corvane/views/main/ContentView.h"
#include "Corvane/views/main/HandHeader.h"
#include "Corvane/views/main/TourTargets.h"
#include "Corvane/views/main/WorkspaceView.h"
#include "Corvane/views/onboarding/CoachMarkOverlay.h"
#include "Corvane/views/onboarding/OnboardingReplay.h"
#include "Corvane/views/onboarding/TourColumnReporter.h"
#include "Corvane/views/ranges/MatrixView.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/WindowTestSupport.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QListView>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::windowtest;
using namespace Qt::StringLiterals;

namespace coachmarkoverlaytests {

using Tour = OnboardingTour;
using Target = Tour::Target;
using Side = InWindowPlacement::Side;

// Pauses that end on the next turn of the event loop.
class NextTurnTourPause final : public TourPause {
public:
    // The length of the pause is ignored, which keeps the tests fast while the steps still come in
    // their real order. A second start() replaces the stored function, so a pause that is still
    // waiting no longer wakes anyone.
    void start(double, std::function<void()> wake) override
    {
        mWake = std::make_shared<std::function<void()>>(std::move(wake));
        // The timer holds a weak pointer and nothing of this object. After stop(), a new start()
        // or the destructor, lock() fails and the timer does nothing.
        QTimer::singleShot(0, [weak = std::weak_ptr(mWake)] {
            // The lock keeps the function alive while it runs, even if it calls start() or stop()
            // on this pause. It is moved out before the call, so it runs at most once.
            if (const auto wake = weak.lock(); wake && *wake)
                std::exchange(*wake, {})();
        });
    }
    // Dropping the one lasting owner is what cancels: the timer still fires but finds nothing to
    // lock.
    void stop() override { mWake.reset(); }

private:
    // Null when no pause was started or it was stopped. After the wake it points to an empty
    // function.
    std::shared_ptr<std::function<void()>> mWake;
};

// A settings value holds a flag that is true for topPair, equity and analysis, then the preferred
// side, the ring's corner radius and the label of the dismiss link. The tests below meet the last
// three again in the mark's spec.
TEST(CoachMarkOverlaySettings, EachTargetHasItsSideRingAndSkipLink)
{
    using S = CoachMarkOverlay::Settings;
    const QString skip = u"Skip Tour"_s;
    struct Case {
        Target target;
        bool guided;
        S settings;
    };
    // The board is listed twice because its side depends on the guided flag: no preference in the
    // sample, left in the guided spot. Analysis, the last guided step, has no dismiss link.
    const Case cases[] = {
        {Target::sampleCard, false, {false, Side::below, 12, skip}},
        {Target::grid, false, {false, std::nullopt, 6, skip}},
        {Target::board, false, {false, std::nullopt, 6, skip}},
        {Target::board, true, {false, Side::left, 6, skip}},
        {Target::topPair, false, {true, std::nullopt, 6, skip}},
        {Target::equity, false, {true, std::nullopt, 6, skip}},
        {Target::newSpot, false, {false, Side::below, 12, u"Not Now"_s}},
        {Target::castPair, true, {false, Side::below, 12, skip}},
        {Target::heroChip, true, {false, Side::below, 12, skip}},
        {Target::ranges, true, {false, Side::left, 6, skip}},
        {Target::analysis, true, {true, Side::left, 6, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.target));
        EXPECT_EQ(CoachMarkOverlay::settings(c.target, c.guided), c.settings);
    }
}

// Holds a complete ContentView over models that outlive it. Tests start the tour, press the mark's
// own buttons and wait with revealedStep() before they look at anything. The helpers build on one
// another: walkSampleTo() goes through startOnHome(), click() and keepTopPair().
class CoachMarkOverlayTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        open();
    }

    // Builds the window, and builds it anew when a test calls it again with a first launch sheet.
    // Null means that no sheet is up.
    void open(FirstLaunch* firstLaunch = nullptr)
    {
        // The old window goes before the new one is built, so two never share the models at the
        // same time.
        content.reset();
        ContentView::Services services = models.services();
        // Swaps the tour's timed pauses for ones that end on the next turn, so a transition need
        // not be waited out in full.
        services.tourPause = [] { return std::make_unique<NextTurnTourPause>(); };
        services.makeSample = [this] { return makeSample(); };
        services.firstLaunch = firstLaunch;
        content = std::make_unique<ContentView>(services);
        content->resize(1400, 900);
        content->tabs().setStore(models.store.get());
        // The library belongs to the models and survives a second open(). The sample is seeded
        // once, and the assertion that seeding took place applies to that first time.
        if (!seeded) {
            ASSERT_TRUE(
                SampleSpot::seedIfNeeded(*models.store, *models.defaults, false, [this] { return makeSample(); }));
            seeded = true;
        }
        content->show();
        content->activateWindow();
        // Key presses, such as Escape on the last step, need an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(content.get()));
    }

    void TearDown() override
    {
        // The window uses the models and the services made from them, so it is taken down before
        // the base class cleans up.
        content.reset();
        GuiTest::TearDown();
    }

    std::unique_ptr<SpotSession> makeSample()
    {
        // The second argument is where WorkspaceViewTests.cpp passes computeEquityRound. It is
        // left empty here, as the tour is checked by its marks and not by equity figures.
        return SampleSpot::make(models.executor, {}, AnalyticsRecorder{}, RangeStore::openRaises());
    }

    Tour& tour() const { return content->tour(); }
    TabManager& tabs() const { return content->tabs(); }
    // May be null, so revealedStep() and button() test it before use.
    CoachMark* mark() const { return content->coachMarks().mark(); }
    // Null on Home, because the cast fails for a page that is not a WorkspaceView.
    WorkspaceView* front() const { return qobject_cast<WorkspaceView*>(content->currentPage()); }

    // Waits until the mark shows a revealed step with this title and nothing is pending.
    ::testing::AssertionResult revealedStep(const QString& title)
    {
        const bool shown = QTest::qWaitFor(
            [&] {
                // The title alone would come too early: the mark can carry it while it is still
                // fading in, and a click at that point does nothing. The other conditions make
                // sure that the next press counts.
                return mark() && mark()->spec().title == title && tour().revealed() && !tour().transition() &&
                       mark()->isInteractive() && mark()->opacity() == 1;
            },
            5000);
        if (shown)
            return ::testing::AssertionSuccess();
        // Names the step that is showing instead, which tells a tour that is stuck from one that
        // went too far.
        return ::testing::AssertionFailure() << "no revealed step \"" << title.toStdString() << "\", showing \""
                                             << (mark() ? mark()->spec().title.toStdString() : "no mark") << "\"";
    }

    QAbstractButton* button(const QString& text) const
    {
        if (!mark())
            return nullptr;
        // Hidden buttons are passed over, so the result also tells whether the step offers that
        // button at all. One test uses this to check that there is no Next.
        for (QAbstractButton* found : mark()->findChildren<QAbstractButton*>())
            if (found->text() == text && found->isVisible())
                return found;
        return nullptr;
    }

    void click(QAbstractButton* target) const
    {
        // A null button is a fatal failure, but it returns from this helper alone. The caller goes
        // on and usually stops at its next revealedStep().
        ASSERT_TRUE(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }

    // The target's frame in the content's coordinates.
    QRectF frameOf(const QWidget* widget) const
    {
        // Tests compare this exactly with the mark's target, so it must use the same origin, the
        // content's top left corner.
        return QRectF(QRect(widget->mapTo(content.get(), QPoint(0, 0)), widget->size()));
    }

    void startOnHome()
    {
        // Starts the tour the way closing the first launch sheet does, which leads to the step on
        // Home.
        tour().start(Tour::Change::sheetClosed(), *models.defaults);
        ASSERT_TRUE(revealedStep(u"Here are your spots"_s));
    }

    // Opens the sample from the Home step and walks to the given sample step (1-based).
    void walkSampleTo(int number)
    {
        startOnHome();
        click(button(u"Open Sample"_s));
        ASSERT_TRUE(revealedStep(u"His range"_s));
        const QString titles[] = {u"His range"_s, u"The board"_s, u"How his range hits"_s};
        // The cap of 3 keeps the index inside the titles. For number 2 the loop runs once and ends
        // on "The board"; for 3, 4 and 5 it runs twice and ends on "How his range hits".
        for (int step = 1; step < std::min(number, 3); ++step) {
            click(button(u"Next"_s));
            ASSERT_TRUE(revealedStep(titles[step]));
        }
        // The third step has no Next button. The way on is a click on the Top Pair row.
        if (number > 3) {
            // A fatal failure in a helper returns from that helper only; the macro passes the stop
            // on to this function.
            ASSERT_NO_FATAL_FAILURE(keepTopPair());
        }
        if (number > 4) {
            click(button(u"Next"_s));
            ASSERT_TRUE(revealedStep(u"Your own spot"_s));
        }
    }

    // Null on Home and wherever the front page has no stats, which keepTopPair() relies on while
    // it waits.
    StatsView* stats() const { return front() ? front()->findChild<StatsView*>() : nullptr; }

    void keepTopPair()
    {
        // The row appears once the stats are laid out. stats() is tested first because
        // topPairRow() uses it without a check.
        ASSERT_TRUE(QTest::qWaitFor([&] { return stats() && topPairRow(); }, 5000));
        const StatsView::Row* row = topPairRow();
        // The rows are drawn by the view and are not widgets, so the click goes to the view at the
        // centre of the row's rectangle.
        QTest::mouseClick(stats(), Qt::LeftButton, {}, row->rect.center().toPoint());
        ASSERT_TRUE(revealedStep(u"Your jacks against his range"_s));
    }

    const StatsView::Row* topPairRow() const
    {
        // Looks for the key that a click on the row reports, so the row's wording and position may
        // change freely.
        for (const StatsView::Row& row : stats()->currentLayout().rows)
            if (row.click.key == std::string("topPair"))
                return &row;
        return nullptr;
    }

    // Declared before the content so that it is destroyed after it.
    WindowModels models;
    std::unique_ptr<ContentView> content;
    bool seeded = false;
};

// A step whose target is unknown must stay out of sight, even though the tour itself already
// counts as revealed. Marking the row again lets the waiting step appear.
TEST_F(CoachMarkOverlayTest, TheHomeStepRingsTheSampleRowAndWaitsWhileItIsUnmarked)
{
    QListView& list = *static_cast<StartPage*>(content->homePage())->blockView();
    tour().anchors().unmark(Target::sampleCard, list.viewport());
    tour().start(Tour::Change::sheetClosed(), *models.defaults);
    // A fixed wait, because the test is for something that must not happen and there is no state
    // to wait for.
    QTest::qWait(100);
    EXPECT_TRUE(tour().revealed());
    EXPECT_FALSE(content->coachMarks().shownStep());
    EXPECT_TRUE(!mark() || !mark()->isVisible());

    TourTargets::markSampleRow(tour(), list);
    ASSERT_TRUE(revealedStep(u"Here are your spots"_s));
    const CoachMark::Spec& spec = mark()->spec();
    // The Home step stands outside the numbered steps, which start at 1 of 5 in the sample.
    EXPECT_EQ(spec.count, std::nullopt);
    EXPECT_EQ(spec.preferredSide, Side::below);
    EXPECT_EQ(spec.ring.cornerRadius, 12);
    EXPECT_EQ(spec.dismissLabel, u"Skip Tour"_s);
    ASSERT_TRUE(spec.target);
    // The ring is around the sample's list row.
    const QRectF row = *spec.target;
    EXPECT_TRUE(frameOf(list.viewport()).contains(row.center()));
    EXPECT_GT(row.width(), 200);
    EXPECT_TRUE(button(u"Open Sample"_s));
    EXPECT_EQ(mark()->resolvedLayout().side, Side::below);
}

// The same link is pressed twice: first while the mark fades out, then after it is back.
TEST_F(CoachMarkOverlayTest, SkipTourDoesNothingWhileFadingOutAndDismissesOnceRevealed)
{
    startOnHome();
    // Begins the fade without changing the step, so the mark and its buttons are still there.
    tour().setRevealed(false);
    QCoreApplication::processEvents();
    QAbstractButton* skip = button(u"Skip Tour"_s);
    // button() returns visible buttons only, so the press below does land on the link. That
    // nothing follows is due to the mark not being interactive.
    ASSERT_TRUE(skip);
    QTest::mouseClick(skip, Qt::LeftButton, {}, skip->rect().center());
    EXPECT_EQ(tour().transition(), std::nullopt);
    EXPECT_FALSE(mark()->isInteractive());

    tour().setRevealed(true);
    QCoreApplication::processEvents();
    // A counter tells more than the message would: one more than before means that exactly one
    // toast was posted.
    const int before = content->toastSlot().generation;
    click(button(u"Skip Tour"_s));
    // The transition is set by the click itself, while the phase is cleared later, once the
    // transition has run. Hence the wait that follows.
    EXPECT_EQ(tour().transition(), Tour::Change::dismiss());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tour().phase(); }, 5000));
    EXPECT_EQ(content->toastSlot().generation, before + 1);
    ASSERT_TRUE(content->toastSlot().current);
    EXPECT_EQ(content->toastSlot().current->message, u"Help ▸ Take the Tour brings this back."_s);
}

// Follows the five sample steps and checks the widget behind each ring, then opens the new spot,
// where the count starts again at 1 of 4.
TEST_F(CoachMarkOverlayTest, TheSampleStepsPointAtTheirTargetsAndStartOpensTheGuidedSpot)
{
    ASSERT_NO_FATAL_FAILURE(walkSampleTo(1));
    WorkspaceView* page = front();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->session().spotID(), sampleSpotID);
    EXPECT_EQ(mark()->spec().count, (CoachMark::Count{1, 5}));
    // The ring's target must match the grid's frame exactly, so a mark that kept an old position
    // would fail.
    EXPECT_EQ(mark()->spec().target, frameOf(&page->grid()));

    click(button(u"Next"_s));
    ASSERT_TRUE(revealedStep(u"The board"_s));
    EXPECT_EQ(mark()->spec().preferredSide, std::nullopt);
    EXPECT_EQ(mark()->spec().target, frameOf(page->boardBlock()));

    click(button(u"Next"_s));
    ASSERT_TRUE(revealedStep(u"How his range hits"_s));
    EXPECT_EQ(mark()->spec().count, (CoachMark::Count{3, 5}));
    // This step goes on by a click in the page, so it offers a hint in place of the button.
    EXPECT_FALSE(button(u"Next"_s));
    EXPECT_EQ(mark()->spec().advance.text, u"Click Top Pair to go on"_s);
    EXPECT_TRUE(mark()->spec().viewport);

    ASSERT_NO_FATAL_FAILURE(keepTopPair());
    EXPECT_EQ(mark()->spec().count, (CoachMark::Count{4, 5}));
    click(button(u"Next"_s));
    ASSERT_TRUE(revealedStep(u"Your own spot"_s));
    EXPECT_EQ(mark()->spec().dismissLabel, u"Not Now"_s);
    EXPECT_EQ(mark()->spec().ring.cornerRadius, 12);
    EXPECT_EQ(mark()->spec().target, frameOf(content->tabStrip()->newSpotButton()));

    // Counted before the press: Start must open one more spot and leave the sample's tab in place.
    const std::size_t open = tabs().sessions().size();
    click(button(u"Start"_s));
    ASSERT_TRUE(revealedStep(u"A new spot"_s));
    EXPECT_EQ(tabs().sessions().size(), open + 1);
    EXPECT_EQ(mark()->spec().count, (CoachMark::Count{1, 4}));
    WorkspaceView* guided = front();
    ASSERT_TRUE(guided && guided != page);
    // Hero and Villain 1 both sit in the new spot: the mark rings both chips.
    HandHeader& header = guided->handHeader();
    // The target is the smallest rectangle around the two chips, so any gap between them is ringed
    // too.
    EXPECT_EQ(mark()->spec().target, frameOf(header.chip(0)).united(frameOf(header.chip(1))));
}

// After the first step the tour advances by what happens in the spot, so this test edits the
// models directly instead of pressing Next.
TEST_F(CoachMarkOverlayTest, TheGuidedStepsFollowTheSpotAndEscapeOnTheLastEndsTheTour)
{
    ASSERT_NO_FATAL_FAILURE(walkSampleTo(5));
    click(button(u"Start"_s));
    ASSERT_TRUE(revealedStep(u"A new spot"_s));
    click(button(u"Next"_s));
    ASSERT_TRUE(revealedStep(u"A range in each seat"_s));
    WorkspaceView* page = front();
    ASSERT_TRUE(page);
    EXPECT_EQ(mark()->spec().preferredSide, Side::left);
    EXPECT_EQ(mark()->spec().target, frameOf(&page->handHeader().rangesMenu()));

    SpotSession& spot = page->session();
    // Filling the villain's range does not change the step, it moves the target to the Hero's
    // chip. The title stays the same, so the wait has to look at the target and not use
    // revealedStep().
    spot.seatModel(1)->fillAll(1.0);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return tour().guidedRangeTarget() == Target::heroChip && tour().revealed() && !tour().transition(); },
        5000));
    // The mark takes the new target's frame after the tour has settled, so this is a second wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return mark()->spec().target == frameOf(page->handHeader().chip(0)); }, 5000));
    // With both seats filled, the step is complete and the tour goes on to the flop.
    spot.heroModel().fillAll(1.0);
    ASSERT_TRUE(revealedStep(u"A flop"_s));
    EXPECT_EQ(mark()->spec().preferredSide, Side::left);
    spot.boardSlots().placeBoard({"Ks", "7d", "2c"});
    ASSERT_TRUE(revealedStep(u"What it makes"_s));
    EXPECT_EQ(mark()->spec().count, (CoachMark::Count{4, 4}));
    EXPECT_EQ(mark()->spec().dismissLabel, std::nullopt);
    EXPECT_TRUE(mark()->spec().viewport);

    const int before = content->toastSlot().generation;
    // Sent to the native window, so the key takes the normal route through Qt's delivery and not
    // straight to the mark.
    QTest::keyClick(content->windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tour().phase(); }, 5000));
    EXPECT_EQ(content->toastSlot().generation, before + 1);
    // The mark object remains after the tour and is merely faded to 0, which is why it can still
    // be asked for its opacity.
    EXPECT_TRUE(QTest::qWaitFor([&] { return mark()->opacity() == 0; }, 5000));
}

// The reporter writes the frames of the column's targets for the tour and also scrolls to them.
// The counter of writes shows when it had something new to say.
TEST_F(CoachMarkOverlayTest, TheColumnIsWrittenOnShowAndOnAFrameChangeAndScrollsToItsTargets)
{
    // On the Top Pair step its group is open.
    ASSERT_NO_FATAL_FAILURE(walkSampleTo(3));
    WorkspaceView* page = front();
    ASSERT_TRUE(page);
    auto* reporter = page->blockColumns().findChild<TourColumnReporter*>();
    ASSERT_TRUE(reporter);
    ASSERT_TRUE(tour().column());
    // Make the column short enough to scroll.
    content->resize(1400, 640);
    QTest::qWait(100);
    const int writes = reporter->writes();
    // Nothing moved: nothing written.
    reporter->report();
    EXPECT_EQ(reporter->writes(), writes);

    QScrollBar* bar = page->blockColumns().verticalScrollBar();
    // Without room to scroll, every bar value below would be 0 and the checks would prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    struct Case {
        Target target;
        Tour::ScrollMotion motion;
    };
    for (const Case& c :
         {Case{Target::equity, Tour::ScrollMotion::jump()}, Case{Target::topPair, Tour::ScrollMotion::animated(0.3)},
          Case{Target::analysis, Tour::ScrollMotion::jump()}}) {
        SCOPED_TRACE(int(c.target));
        // Starts from the far end, so that there is a distance to cover: the bottom for analysis,
        // the top for the other two.
        bar->setValue(c.target == Target::analysis ? bar->maximum() : 0);
        QCoreApplication::processEvents();
        // Asked before the scroll starts, as the value the bar is expected to end on.
        const std::optional<int> wanted = reporter->scrollValue(c.target);
        ASSERT_TRUE(wanted);
        tour().column()->scroll(c.target, c.motion);
        // A jump has arrived when the call returns. The animated scroll must not have, which shows
        // that it really moves over time.
        if (c.motion.kind == Tour::ScrollMotion::Kind::jump) {
            EXPECT_EQ(bar->value(), *wanted);
        } else {
            EXPECT_NE(bar->value(), *wanted);
            EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() == *wanted; }, 3000));
        }
        QCoreApplication::processEvents();
        const QRectF frame = reporter->frames().at(c.target);
        const double height = page->blockColumns().viewport()->height();
        // At either end of its range the bar may have stopped short, and the target cannot line
        // up. Otherwise Top Pair sits in the middle, at 200 for a viewport 400 high, and the other
        // targets at the top edge, within one pixel.
        if (*wanted > bar->minimum() && *wanted < bar->maximum()) {
            if (c.target == Target::topPair)
                EXPECT_NEAR(frame.center().y(), height / 2, 1);
            else
                EXPECT_NEAR(frame.top(), 0, 1);
        }
    }
    // The scrolls moved the frames: each move was written.
    EXPECT_GT(reporter->writes(), writes);
}

TEST_F(CoachMarkOverlayTest, TakeTheTourStartsOverOrAsksForTheSampleFirst)
{
    // The request carries the tabs of the window it is meant for, and the window compares them
    // with its own.
    const auto takeTheTour = [&](MenuTabs* tabs) { models.bus.postTakeTheTour(tabs); };
    // Another window's request does nothing here.
    TabManager other(*models.defaults, models.executor, {}, AnalyticsRecorder{});
    takeTheTour(&other);
    EXPECT_EQ(tour().phase(), std::nullopt);

    // With the sample: Home and the tour at once, no question.
    tabs().newSpot(SpotStartsWith::hero);
    takeTheTour(&tabs());
    EXPECT_FALSE(content->tourReplay().question());
    EXPECT_EQ(tabs().activeID(), std::nullopt);
    EXPECT_EQ(tour().transition(), Tour::Change::replayFromHome());
    ASSERT_TRUE(revealedStep(u"Here are your spots"_s));
    // Ends this run, so that the phase checks below start from no tour.
    tour().finish();

    // Without it: the question; Cancel leaves the library as it is.
    auto sample = models.store->spotModel(sampleSpotID);
    ASSERT_TRUE(sample);
    tabs().deleteSpot(*sample);
    ASSERT_FALSE(models.store->spotModel(sampleSpotID));
    // Cancel has to come first: after Add Sample the library holds the sample again and the
    // question would not be asked.
    for (const QString& answer : {u"Cancel"_s, u"Add Sample"_s}) {
        SCOPED_TRACE(answer.toStdString());
        takeTheTour(&tabs());
        ASSERT_TRUE(content->tourReplay().question());
        QMessageBox* box = content->tourReplay().alert().box();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), u"The sample spot is gone"_s);
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* found : box->buttons())
            if (found->text() == answer)
                chosen = found;
        ASSERT_TRUE(chosen);
        chosen->click();
        EXPECT_FALSE(content->tourReplay().question());
        // A fixed wait, since after Cancel nothing is supposed to happen.
        QTest::qWait(50);
        // One value decides both checks: the sample is in the library and the tour has started, or
        // neither.
        const bool added = answer == u"Add Sample"_s;
        EXPECT_EQ(models.store->spotModel(sampleSpotID) != nullptr, added);
        EXPECT_EQ(tour().phase().has_value(), added);
    }
    ASSERT_TRUE(revealedStep(u"Here are your spots"_s));
    // The sample added back has "(Again)" in its name.
    EXPECT_EQ(QString::fromStdString(models.store->spotModel(sampleSpotID)->name()),
              u"Pocket Jacks Meet the Ace (Again)"_s);
}

// Both ways to fail must end alike: no sample in the library and no tour running.
TEST_F(CoachMarkOverlayTest, AddSampleStopsOnAnUnreadableLibraryOrAFailedInsert)
{
    auto sample = models.store->spotModel(sampleSpotID);
    ASSERT_TRUE(sample);
    tabs().deleteSpot(*sample);
    // Kept to put the working calls back after each case. The store is shared by both.
    const auto plainFetch = models.store->calls.fetch;
    const auto plainSave = models.store->calls.save;
    const SystemError full{SystemError::Domain::other, 0, "disk full", "disk full"};
    struct Case {
        const char* name;
        bool unreadable;
    };
    for (const Case& c : {Case{"unreadable", true}, Case{"failed insert", false}}) {
        SCOPED_TRACE(c.name);
        models.bus.postTakeTheTour(&tabs());
        ASSERT_TRUE(content->tourReplay().question());
        // The faults go in after the question is up, so they hit the adding of the sample and not
        // the decision to ask.
        if (c.unreadable)
            models.store->calls.fetch =
                [full](ModelContext&, const FetchDescriptor<SpotModel>&) -> std::vector<std::shared_ptr<SpotModel>> {
                throw StoreCallFailure(full);
            };
        else
            models.store->calls.save = [full](ModelContext&) { throw StoreCallFailure(full); };
        QMessageBox* box = content->tourReplay().alert().box();
        ASSERT_TRUE(box);
        for (QAbstractButton* found : box->buttons())
            if (found->text() == u"Add Sample"_s)
                found->click();
        QTest::qWait(50);
        // Restored before the checks, because refresh() and the lookup have to read the real
        // library, and the next case needs it to work.
        models.store->calls.fetch = plainFetch;
        models.store->calls.save = plainSave;
        models.store->refresh();
        // Also the precondition of the second case: with a sample in the library there would be no
        // question to answer.
        EXPECT_FALSE(models.store->spotModel(sampleSpotID));
        EXPECT_EQ(tour().phase(), std::nullopt);
    }
}

// Here a sample exists, so without the sheet the same request would start the tour at once.
TEST_F(CoachMarkOverlayTest, TakeTheTourDoesNothingWhileTheFirstLaunchSheetIsUp)
{
    FirstLaunch sheet(FirstLaunch::Step::welcome, *models.defaults, {}, {});
    // SetUp() opened a window without a sheet; this replaces it with one that has it.
    ASSERT_NO_FATAL_FAILURE(open(&sheet));
    models.bus.postTakeTheTour(&tabs());
    EXPECT_FALSE(content->tourReplay().question());
    EXPECT_EQ(tour().phase(), std::nullopt);
}

} // namespace coachmarkoverlaytests

namespace coachmarkoverlaytests {

// Walks the whole tour in one look and size, rendering every step into the render folder.
class CoachMarkOverlayRenderTest : public CoachMarkOverlayTest,
                                   public ::testing::WithParamInterface<std::pair<ThemeMode, double>> {};

// Produces eleven pictures per look and size, from the Home step to the window after the tour.
// Apart from the steps being reached, it checks that each file could be written and leaves the
// look to whoever opens them.
TEST_P(CoachMarkOverlayRenderTest, RendersEveryStep)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    {
        {
            const auto [mode, scale] = GetParam();
            const char* name = mode == ThemeMode::light ? "light" : "dark";
            // Content sizes the shell zooms to 1 and to 1.5.
            const QSize size = scale == 1.0 ? QSize(1400, 900) : QSize(2100, 1350);
            models.theme.setMode(mode);
            content->resize(size);
            QTest::qWait(50);
            int shot = 0;
            const auto render = [&] {
                QCoreApplication::processEvents();
                const QString file = folder.filePath(
                    u"tour-%1-%2@%3.png"_s.arg(++shot, 2, 10, QChar(u'0')).arg(QString::fromLatin1(name)).arg(scale));
                QImage image(content->size(), QImage::Format_ARGB32_Premultiplied);
                // A new QImage holds undefined pixels, so it is cleared before the content is
                // drawn over it.
                image.fill(Qt::transparent);
                content->render(&image);
                EXPECT_TRUE(image.save(file));
            };
            startOnHome();
            render();
            // Each button and the step it leads to; Top Pair is kept in between.
            const std::pair<QString, QString> presses[] = {
                {u"Open Sample"_s, u"His range"_s},   {u"Next"_s, u"The board"_s},
                {u"Next"_s, u"How his range hits"_s}, {u"Next"_s, u"Your own spot"_s},
                {u"Start"_s, u"A new spot"_s},        {u"Next"_s, u"A range in each seat"_s},
            };
            for (const auto& [label, title] : presses) {
                click(button(label));
                ASSERT_TRUE(revealedStep(title));
                render();
                // The next press in the table belongs to the step after this one, so Top Pair is
                // clicked here and that step gets its own picture.
                if (title == u"How his range hits"_s) {
                    ASSERT_NO_FATAL_FAILURE(keepTopPair());
                    // Gives the page time to settle after the click before the second picture.
                    QTest::qWait(400);
                    render();
                }
            }
            SpotSession& spot = front()->session();
            // Both ranges are set without a wait between them, so no picture is taken of the
            // moment when the target moves to the Hero's chip.
            spot.seatModel(1)->applyRangeString(u"22+,A2s+,K9s+,QTs+,JTs,ATo+,KJo+"_s);
            spot.heroModel().applyRangeString(u"TT+,AQs+,AKo"_s);
            ASSERT_TRUE(revealedStep(u"A flop"_s));
            render();
            spot.boardSlots().placeBoard({"Ks", "7d", "2c"});
            ASSERT_TRUE(revealedStep(u"What it makes"_s));
            QTest::qWait(200);
            render();
            click(button(u"Done"_s));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !tour().phase(); }, 5000));
            // Lets the mark fade, so that the last picture shows the window without the tour.
            QTest::qWait(300);
            render();
        }
    }
}

// Two looks times two scales. The look and the scale are part of the file name, so the four runs
// do not overwrite one another.
INSTANTIATE_TEST_SUITE_P(LooksAndScales, CoachMarkOverlayRenderTest,
                         ::testing::Values(std::pair{ThemeMode::light, 1.0}, std::pair{ThemeMode::light, 1.5},
                                           std::pair{ThemeMode::dark, 1.0}, std::pair{ThemeMode::dark, 1.5}));

} // namespace coachmarkoverlaytests
