/*
 * Decides which change a coach-mark tour makes next, from what the user does, which tab shows and
 * how far the guided spot has come. applyStep and checkGuidedProgress do not move the phase
 * themselves: they leave a pending transition, which phases() spells out as timed pieces for a
 * runner that writes phase and reveal back through the setters. While a transition is pending,
 * both ignore further input, so it must be cleared before the tour can go on. start and finish act
 * at once, and finish also drops the connections watchGuidedSpot made.
 */
#include "Corvane/onboarding/OnboardingTour.h"

#include "Corvane/analysis/AnalysisFolding.h"
#include "Corvane/analysis/BlockVisibility.h"
#include "Corvane/analysis/BoardSlots.h"
#include "Corvane/analysis/WorkspaceBlocks.h"
#include "Corvane/onboarding/TourAnchors.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/spots/SampleSpotID.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/TabManager.h"
#include "CorvanePersistence/library/SpotModel.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

using Step = OnboardingTour::Step;
using Advance = Step::Advance;
using Target = OnboardingTour::Target;

const QString filtersBlockKey = u"blockFiltersVisible"_s;
// One row goes by two keys: applyStep compares this one with the row key of an action, while
// markTopPairOpened stores the group key below among the open groups.
const std::string topPairKey = "topPair";
const std::string topPairGroup = "p.onePair";

Step tableStep(int number, QString title, QString message, Advance advance, Target target, bool guided)
{
    return {number, std::move(title), std::move(message), std::move(advance), target, guided};
}

// Changes the value and says so, or leaves an equal value without a word.
template<typename Value>
bool assign(Value& stored, Value value)
{
    // An empty optional differs from one that holds a value, so the first outcome in
    // watchGuidedSpot gets through even when it is false or the first enum value.
    if (stored == value)
        return false;
    stored = std::move(value);
    return true;
}

} // namespace

const Step& OnboardingTour::homeStep()
{
    static const Step step{std::nullopt,
                           u"Here are your spots"_s,
                           u"Your spots live here, with "_s + u"the ranges you save and your hand histories"_s +
                               u". New Spot starts your own; first, let’s go through the sample together."_s,
                           Advance::button(u"Open Sample"_s),
                           Target::sampleCard,
                           false};
    return step;
}

// The position in this table is Phase::index, one less than the number shown. applyStep and
// scrollTarget go by a step's target and advance kind, so changing either here changes how the
// tour moves on: the topPair step waits for that row to be kept, and the last step waits for a
// newSpot action.
const std::vector<Step>& OnboardingTour::sampleSteps()
{
    static const std::vector<Step> steps{
        tableStep(1, u"His range"_s,
                  u"These colored cells are Villain 1’s range: every hand he opens from the button. "
                  u"Click a chip above to see another player’s."_s,
                  Advance::button(u"Next"_s), Target::grid, false),
        tableStep(2, u"The board"_s,
                  u"Click a card to change it. The grid, Analysis and Equity follow at once, and Ctrl+Z "
                  u"puts it back."_s,
                  Advance::button(u"Next"_s), Target::board, false),
        tableStep(3, u"How his range hits"_s,
                  u"Analysis sorts his hands by what they make on this flop. Click Top Pair to keep only "
                  u"those hands."_s,
                  Advance::instruction(u"Click Top Pair to go on"_s), Target::topPair, false),
        tableStep(4, u"Your jacks against his range"_s,
                  u"Equity is your hand against his whole range, whatever Filters keep. Inside his range "
                  u"splits it: the rows under 50% beat you now."_s,
                  Advance::button(u"Next"_s), Target::equity, false),
        tableStep(5, u"Your own spot"_s,
                  u"Now make one: a new spot, a range in each seat and a flop. Four short steps."_s,
                  Advance::button(u"Start"_s), Target::newSpot, false),
    };
    return steps;
}

// The two instruction steps have no button and move on through checkGuidedProgress. The ranges
// target of the second is only a starting value, which currentStep replaces with the seat that is
// due. The analysis target marks the end: advancing there dismisses the tour.
const std::vector<Step>& OnboardingTour::guidedSteps()
{
    static const std::vector<Step> steps{
        tableStep(1, u"A new spot"_s,
                  u"It’s yours: a seat for you and one for Villain 1, empty for now. Save Spot keeps it "
                  u"under a name."_s,
                  Advance::button(u"Next"_s), Target::castPair, true),
        tableStep(2, u"A range in each seat"_s,
                  u"Villain 1 is selected: pick his range from Ranges, BTN Open say. Then click Hero’s "
                  u"chip and pick his."_s,
                  Advance::instruction(u"Pick both to go on"_s), Target::ranges, true),
        tableStep(3, u"A flop"_s, u"Click a slot to pick a card, or let Random Flop deal three."_s,
                  Advance::instruction(u"Add a flop to go on"_s), Target::board, true),
        tableStep(4, u"What it makes"_s,
                  u"Analysis sorts the selected range by what it makes on your flop. Click a chip above "
                  u"to see the other seat’s."_s,
                  Advance::button(u"Done"_s), Target::analysis, true),
    };
    return steps;
}

const ToastSpec& OnboardingTour::farewellToast()
{
    static const ToastSpec toast{u"Help ▸ Take the Tour brings this back."_s, false};
    return toast;
}

// Turns a change into the ordered list the runner plays. For example, advanceSample with doIt and
// scrolls both set gives beat 0.3, fade out 0.15, next step, scroll, fade in 0.2; with neither
// set, the beat and the scroll drop out.
std::vector<OnboardingTour::TransitionPhase> OnboardingTour::phases(const Change& change, bool reduceMotion)
{
    using P = TransitionPhase;
    const P scroll = P::scroll(reduceMotion ? ScrollMotion::jump() : ScrollMotion::animated(0.3));
    const auto advance = [&](P step) {
        std::vector<P> list;
        if (change.doIt)
            list.push_back(P::beat(0.3));
        // The mark is hidden before the step changes, so it does not jump to its new target in
        // view, and the scroll comes after the step because it heads for the new target.
        list.push_back(P::fadeOut(0.15));
        list.push_back(step);
        if (change.scrolls)
            list.push_back(scroll);
        list.push_back(P::fadeIn(0.2));
        return list;
    };
    switch (change.kind) {
    case Change::Kind::advanceSample: return advance(P::advanceSampleStep());
    case Change::Kind::advanceGuided: return advance(P::advanceGuidedStep());
    // No fade out here: start() has gone through finish(), which leaves the mark hidden.
    case Change::Kind::sheetClosed:
    case Change::Kind::replayFromHome: return {P::beat(0.6), P::fadeIn(0.2)};
    // The beat is longer than the crossfade before it, 0.5 against 0.25 seconds, so the mark fades
    // in on a tab that has finished switching. The guided spot below does the same with 0.4.
    case Change::Kind::openSample: return {P::fadeOut(0.15), P::openSample(0.25), P::beat(0.5), P::fadeIn(0.2)};
    case Change::Kind::openGuidedSpot: return {P::fadeOut(0.15), P::openGuidedSpot(0.25), P::beat(0.4), P::fadeIn(0.2)};
    case Change::Kind::retargetGuidedRanges:
        return {P::beat(0.3), P::fadeOut(0.15), P::moveGuidedRangeMark(), P::fadeIn(0.2)};
    case Change::Kind::dismiss: return {P::fadeOut(0.15), P::finishWithToast(farewellToast())};
    }
    return {};
}

OnboardingTour::OnboardingTour(QObject* parent) : HomeTour(parent), mAnchors(new TourAnchors(this))
{
    // The replay ID is derived from phase and transition and has no setter, so it is worked out
    // again after every change and compared with the last one sent. The signal emitted here does
    // not lead back to changed(), so this cannot loop.
    connect(this, &OnboardingTour::changed, this, [this] {
        if (assign(mReplay, replaySampleSpotID()))
            emit replaySampleSpotIDChanged();
    });
}

OnboardingTour::~OnboardingTour()
{
    // The connections have to go before the members do: the base class would drop them too, but
    // only after mGuidedRanges and the rest are already destroyed.
    for (const QMetaObject::Connection& connection : mGuidedObservers)
        disconnect(connection);
}

void OnboardingTour::setPhase(std::optional<Phase> phase)
{
    // Always heard: the views follow every step, even one written again.
    mPhase = phase;
    emit phaseChanged();
    emit changed();
}

// Generates a setter that stores first, then emits the value's own signal and changed(), so
// listeners read the new value. An equal value returns early, which also stops a handler that
// writes the same value back from starting a loop.
#define CORVANE_TOUR_SETTER(name, member, Type, signal)                                                                \
    void OnboardingTour::name(Type value)                                                                              \
    {                                                                                                                  \
        if (!assign(member, std::move(value)))                                                                         \
            return;                                                                                                    \
        emit signal();                                                                                                 \
        emit changed();                                                                                                \
    }

CORVANE_TOUR_SETTER(setInFront, mInFront, bool, inFrontChanged)
CORVANE_TOUR_SETTER(setRevealed, mRevealed, bool, revealedChanged)
CORVANE_TOUR_SETTER(setTransition, mTransition, std::optional<Change>, transitionChanged)
CORVANE_TOUR_SETTER(setFadeDuration, mFadeDuration, double, fadeDurationChanged)
CORVANE_TOUR_SETTER(setTabCrossfadeDuration, mTabCrossfadeDuration, std::optional<double>, tabCrossfadeDurationChanged)
CORVANE_TOUR_SETTER(setGuidedRanges, mGuidedRanges, GuidedRanges, guidedRangesChanged)
CORVANE_TOUR_SETTER(setGuidedRangeTarget, mGuidedRangeTarget, Target, guidedRangeTargetChanged)
CORVANE_TOUR_SETTER(setGuidedHasFlop, mGuidedHasFlop, bool, guidedHasFlopChanged)

#undef CORVANE_TOUR_SETTER

void OnboardingTour::setColumn(std::optional<Column> column)
{
    // No signal goes out: the column is only read at the moment a change is queued, when
    // scrollNeed measures it.
    mColumn = std::move(column);
}

// The step is worked out on each call from phase, front state and guided range target, so nothing
// has to be kept in step with them. An index outside the table makes at() throw.
std::optional<Step> OnboardingTour::currentStep() const
{
    if (!mInFront || !mPhase)
        return std::nullopt;
    switch (mPhase->kind) {
    case Phase::Kind::home: return homeStep();
    case Phase::Kind::sample: return sampleSteps().at(std::size_t(mPhase->index));
    case Phase::Kind::guided: {
        Step step = guidedSteps().at(std::size_t(mPhase->index));
        // Guided step 2 has one text but two places to point at: the Ranges block while Villain 1
        // lacks a range, then Hero's chip. The step is a copy, so the shared table stays as it is.
        if (step.target == Target::ranges)
            step.target = mGuidedRangeTarget;
        return step;
    }
    }
    return std::nullopt;
}

std::optional<Uuid> OnboardingTour::currentTabID() const
{
    if (!mPhase || mPhase->kind == Phase::Kind::home)
        return std::nullopt;
    return mPhase->tabID;
}

// Set only between start() with replayFromHome and the clearing of that transition; a tour started
// with sheetClosed gives none.
std::optional<Uuid> OnboardingTour::replaySampleSpotID() const
{
    if (mTransition == Change::replayFromHome() && mPhase == Phase::home())
        return sampleSpotID;
    return std::nullopt;
}

bool OnboardingTour::isSampleCardTarget(const Uuid& spotID, bool enabled, bool excluded) const
{
    return enabled && !excluded && mPhase == Phase::home() && spotID == sampleSpotID;
}

std::optional<double> OnboardingTour::crossfadeDuration(const std::optional<Uuid>& tab) const
{
    // Home has no tab ID, so a switch to Home gets no crossfade from here.
    return ownsTab(tab) ? mTabCrossfadeDuration : std::nullopt;
}

bool OnboardingTour::isRunningSample(const std::optional<Uuid>& tab) const
{
    return mInFront && tab && mPhase && mPhase->kind == Phase::Kind::sample && mPhase->tabID == *tab;
}

bool OnboardingTour::ownsTab(const std::optional<Uuid>& tab) const
{
    const auto current = currentTabID();
    return mInFront && tab && current && *current == *tab;
}

// Ends the tour from any state and is harmless when none runs. The observers go first, so that no
// range or board signal can queue a change while the rest is being reset. mGuidedRanges,
// mGuidedHasFlop and mFadeDuration keep their last values; watchGuidedSpot writes the first two
// afresh for the next guided spot.
std::optional<ToastSpec> OnboardingTour::finish(std::optional<ToastSpec> toast)
{
    for (const QMetaObject::Connection& connection : mGuidedObservers)
        disconnect(connection);
    mGuidedObservers.clear();
    setPhase(std::nullopt);
    setTransition(std::nullopt);
    setTabCrossfadeDuration(std::nullopt);
    setRevealed(false);
    setInFront(true);
    mDefaults = nullptr;
    mColumn.reset();
    setGuidedRangeTarget(Target::ranges);
    return toast;
}

void OnboardingTour::start(Change change, Preferences& defaults)
{
    // finish() has to come first: it clears mDefaults, and it empties the transition, so that
    // restarting with the same change still counts as new and is signalled. The phase is set
    // before the transition, so whoever hears of the change already finds the tour on Home.
    finish();
    mDefaults = &defaults;
    setPhase(Phase::home());
    setTransition(change);
}

// An empty result means either that the tour has started or that the recent spots could not be
// read, in which case nothing happens. When the question comes back, no tour has been started and
// a running one is left alone.
std::optional<Confirmation> OnboardingTour::replay(TabManager& tabs, SpotStore& store, Preferences& defaults)
{
    store.refresh();
    if (store.recentsUnreadable())
        return std::nullopt;
    const auto& spots = store.recents();
    const bool present =
        std::ranges::any_of(spots, [](const auto& spot) { return spot && spot->id() == sampleSpotID; });
    if (present) {
        // Home is selected before the tour starts, because selectedTabChanged ends a tour that is
        // told of a tab while replayFromHome is pending.
        tabs.setActiveID(std::nullopt);
        start(Change::replayFromHome(), defaults);
        return std::nullopt;
    }
    Confirmation question;
    question.question = u"The sample spot is gone"_s;
    question.message = u"The tour runs on it. Add a fresh copy to your spots?"_s;
    question.answers = {{u"Add Sample"_s, Confirmation::Answer::Role::plain},
                        {u"Cancel"_s, Confirmation::Answer::Role::cancel}};
    return question;
}

void OnboardingTour::selectedTabChanged(const std::optional<Uuid>& tab)
{
    if (!mPhase)
        return;
    // A sample or guided tour survives a switch to another tab: it only goes behind and comes to
    // the front again with its own tab.
    if (mPhase->kind != Phase::Kind::home) {
        setInFront(tab && *tab == mPhase->tabID);
        // The reported frames are dropped when the tour's tab is left, so a later scroll decision
        // cannot rest on them.
        if (!mInFront)
            mColumn.reset();
        // The user may have met the step's condition while the tour was behind, when currentStep
        // gives none and progress checks do nothing, so the check is made again here.
        checkGuidedProgress();
        return;
    }
    if (!tab) {
        setInFront(true);
    } else if (mTransition == Change::sheetClosed() || mTransition == Change::replayFromHome()) {
        // The user left Home before the first coach mark came up.
        finish();
    } else {
        // With any other transition, or none, the Home step just waits behind the tab and returns
        // when Home is selected again.
        setInFront(false);
    }
}

void OnboardingTour::tabsChanged(const TabManager& tabs)
{
    const auto current = currentTabID();
    const bool open =
        current && std::ranges::any_of(tabs.sessions(), [&](const auto& session) { return session->id() == *current; });
    // On the Home step there is no tab that could close, so the call only passes on the active
    // tab. Otherwise the tour's tab must still be among the sessions, even if another one is
    // active.
    if (!current || open)
        selectedTabChanged(tabs.activeID());
    else
        finish();
}

// Only the kind of the change counts here, not its flags. From sample index 1 the next target is
// topPair and is returned; from index 0 it is board, which gives none. On the last step the next
// index is past the table, so there is no target either.
std::optional<Target> OnboardingTour::scrollTarget(const Change& change) const
{
    if (!mPhase)
        return std::nullopt;
    std::optional<Target> target;
    const auto next = std::size_t(mPhase->index + 1);
    if (change.kind == Change::Kind::advanceSample && mPhase->kind == Phase::Kind::sample &&
        next < sampleSteps().size())
        target = sampleSteps()[next].target;
    else if (change.kind == Change::Kind::advanceGuided && mPhase->kind == Phase::Kind::guided &&
             next < guidedSteps().size())
        target = guidedSteps()[next].target;
    if (target == Target::topPair || target == Target::equity || target == Target::analysis)
        return target;
    return std::nullopt;
}

// A target that is not reported, or has an empty frame, asks for no scroll, since there is nothing
// to measure.
bool OnboardingTour::needsScroll(Target target, const Column& column)
{
    const auto found = column.targets.find(target);
    if (found == column.targets.end())
        return false;
    const QRectF& frame = found->second;
    const QRectF& viewport = column.viewport;
    if (frame.isEmpty() || viewport.isEmpty())
        return false;
    if (frame.top() < viewport.top())
        return true;
    // A frame taller than the viewport can never fit, so only as much of it as fits has to show.
    // With a viewport from 0 to 600, a frame at 500 that is 200 high ends at 700 and needs a
    // scroll; one at 0 that is 900 high counts as 600 and does not.
    return viewport.bottom() < frame.top() + std::min(viewport.height(), frame.height());
}

bool OnboardingTour::scrollNeed(const Change& change) const
{
    const auto target = scrollTarget(change);
    return target && mColumn && needsScroll(*target, *mColumn);
}

void OnboardingTour::applyStep(const StepAction& action, BlockVisibility* blocks)
{
    // Input counts only while the mark is faded in, in front and no change is pending, so a second
    // click during a transition cannot skip a step.
    const auto step = currentStep();
    if (!mRevealed || !step || mTransition || !mPhase)
        return;
    const bool instruction = step->advance.kind == Advance::Kind::instruction;
    switch (mPhase->kind) {
    case Phase::Kind::home:
        if (action.kind == StepAction::Kind::advance)
            setTransition(Change::openSample());
        return;
    case Phase::Kind::sample:
        if (action.kind == StepAction::Kind::advance) {
            // An instruction step cannot be advanced by button, and the last sample step leaves
            // only through the newSpot action below, which opens the guided spot instead of a
            // sixth step.
            if (instruction || mPhase->index == int(sampleSteps().size()) - 1)
                return;
            // The inner change serves only to find the next target; its own scrolls flag is not
            // read, so false will do.
            setTransition(Change::advanceSample(false, scrollNeed(Change::advanceSample(false, false))));
        } else if (action.kind == StepAction::Kind::newSpot) {
            if (step->target == Target::newSpot)
                setTransition(Change::openGuidedSpot());
        } else if (step->target == Target::topPair && action.rowKey == topPairKey) {
            // The Filters block folds, so that the Equity block the next step shows comes closer.
            if (blocks && !blocks->isFolded(filtersBlockKey)) {
                blocks->store().setBoolean(Blocks::foldedKey(filtersBlockKey), true);
                blocks->reload();
            }
            setTransition(Change::advanceSample(true, scrollNeed(Change::advanceSample(true, false))));
        }
        return;
    case Phase::Kind::guided:
        // Instruction steps are left to checkGuidedProgress, so an advance action acts only on the
        // first and the last guided step.
        if (action.kind != StepAction::Kind::advance || instruction)
            return;
        if (step->target == Target::analysis)
            setTransition(Change::dismiss());
        else
            setTransition(Change::advanceGuided(false, scrollNeed(Change::advanceGuided(false, false))));
        return;
    }
}

// Called whenever the ranges, the flop or the front tab change. A call during a pending change or
// while the mark is hidden does nothing and is not remembered, so it has to be made again
// afterwards for the progress to count.
void OnboardingTour::checkGuidedProgress()
{
    const auto step = currentStep();
    if (mTransition || !mRevealed || !step || !step->isGuided)
        return;
    const auto advance = [this] {
        setTransition(Change::advanceGuided(true, scrollNeed(Change::advanceGuided(true, false))));
    };
    if (step->target == Target::board) {
        if (mGuidedHasFlop)
            advance();
        return;
    }
    if (step->target != Target::ranges && step->target != Target::heroChip)
        return;
    // Both seats ready moves on, whichever seat the mark points at. Otherwise the mark is moved
    // only if it is at the wrong seat: once Villain 1 has a range, needsHero meets the ranges
    // target and queues a retarget; if that range is emptied again, needsVillain meets heroChip
    // and sends the mark back.
    if (mGuidedRanges == GuidedRanges::ready)
        advance();
    else if ((mGuidedRanges == GuidedRanges::needsVillain && step->target != Target::ranges) ||
             (mGuidedRanges == GuidedRanges::needsHero && step->target != Target::heroChip))
        setTransition(Change::retargetGuidedRanges());
}

// Call it once for each guided spot: the connections add up in mGuidedObservers until finish()
// drops them. The handlers hold guarded pointers and return if the tour or the spot is gone.
void OnboardingTour::watchGuidedSpot(SpotSession& spot)
{
    const QPointer<OnboardingTour> tour(this);
    const QPointer<SpotSession> session(&spot);
    // The latest of the four seat values, delivered once now and then on every change of its
    // outcome; an equal outcome is dropped.
    auto lastRanges = std::make_shared<std::optional<GuidedRanges>>();
    const auto rangesChanged = [tour, session, lastRanges] {
        if (!tour || !session)
            return;
        const auto hasRange = [&](int slot) {
            const MatrixModel* model = session->seatModel(slot);
            return model && !model->composed().isEmpty();
        };
        // A seat is ready when its player is present and its range is not empty. Slot 0 is Hero
        // and slot 1 is Villain 1, who is index 0 among the villains. The villain is tested first,
        // so two empty seats give needsVillain.
        const bool villainReady = session->villainsPresent()[0] && hasRange(1);
        const bool heroReady = session->heroPresent() && hasRange(0);
        const GuidedRanges ranges = !villainReady ? GuidedRanges::needsVillain
                                    : heroReady   ? GuidedRanges::ready
                                                  : GuidedRanges::needsHero;
        // Each connection holds its own copy of the lambda, so the last outcome sits behind a
        // shared pointer; otherwise every copy would compare with a value of its own.
        if (!assign(*lastRanges, std::optional(ranges)))
            return;
        tour->setGuidedRanges(ranges);
        tour->checkGuidedProgress();
    };
    mGuidedObservers.push_back(connect(&spot.heroModel(), &MatrixModel::composedChanged, this, rangesChanged));
    if (MatrixModel* villain = spot.seatModel(1))
        mGuidedObservers.push_back(connect(villain, &MatrixModel::composedChanged, this, rangesChanged));
    mGuidedObservers.push_back(connect(&spot, &SpotSession::heroPresentChanged, this, rangesChanged));
    mGuidedObservers.push_back(connect(&spot, &SpotSession::villainsPresentChanged, this, rangesChanged));
    rangesChanged();

    // Three slots make a flop, Unknown cards among them. The board is the spot's own slots,
    // which every board edit changes; the analyzer hears of them only while it is attached.
    auto lastFlop = std::make_shared<std::optional<bool>>();
    const QPointer<BoardSlots> board(&spot.boardSlots());
    const auto boardChanged = [tour, board, lastFlop] {
        if (!tour || !board)
            return;
        // A turn or river card keeps this true. Going from two slots to three sets it, and falling
        // back below three clears it again.
        const bool hasFlop = board->analyzerBoard().size() > 2;
        if (!assign(*lastFlop, std::optional(hasFlop)))
            return;
        tour->setGuidedHasFlop(hasFlop);
        tour->checkGuidedProgress();
    };
    mGuidedObservers.push_back(connect(&spot.boardSlots(), &BoardSlots::cardSlotsChanged, this, boardChanged));
    // Delivers the present state, so a board that already has its flop counts without waiting for
    // an edit.
    boardChanged();
}

// Adds the group to the stored set and keeps the others that are open. If it is already there,
// nothing is written.
void OnboardingTour::markTopPairOpened(Preferences& defaults)
{
    std::set<std::string> open = AnalysisFolding::openIDs(defaults);
    if (open.contains(topPairGroup))
        return;
    open.insert(topPairGroup);
    AnalysisFolding::storeOpenIDs(defaults, open);
}

} // namespace corvane
