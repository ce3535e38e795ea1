#include "Corvane/views/hands/HandEntryBar.h"

#include "Corvane/components/design/PushButton.h"
#include "Corvane/hands/HandEntryEngine.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "CorvanePersistence/library/SpotModel.h"

#include <QHBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

PushButton::Spec moveSpec(QString title, bool enabled = true)
{
    return {std::move(title), MacControlSize::small, false, enabled, false, std::nullopt, std::nullopt, std::nullopt};
}

// The first slot of the street and the slot after its last.
std::pair<int, int> streetSlots(HHStreet street)
{
    switch (street) {
    case HHStreet::flop:
        return {0, 3};
    case HHStreet::turn:
        return {3, 4};
    default:
        return {4, 5};
    }
}

} // namespace

HandEntryBar::HandEntryBar(Inputs inputs, const Theme& theme, QWidget* parent)
    : QWidget(parent), mInputs(std::move(inputs)), mEnv(this, theme)
{
    setAccessibleName(u"Hand entry moves"_s);
    mRow = new QHBoxLayout(this);
    mRow->setContentsMargins(0, 0, 0, 0);
    const auto move = [this](HandEntryEngine::Move chosen) {
        return [this, chosen] { apply(HandEntryEngine::record(chosen, mPlan)); };
    };
    mFold = new PushButton(moveSpec(u"Fold"_s), move(HandEntryEngine::Move::fold()), theme, this);
    mCall = new PushButton(moveSpec(u"Check"_s), move(HandEntryEngine::Move::checkOrCall()), theme, this);
    mRaise = new PushButton(
        moveSpec(u"Raise"_s),
        [this] {
            if (const HandEntryEngine::Seat* seat = HandEntryEngine::state(mPlan).stage.acting())
                apply(HandEntryEngine::record(HandEntryEngine::Move::raiseTo(seat->defaultRaiseTo), mPlan));
        },
        theme, this);
    mAllIn = new PushButton(moveSpec(u"All in"_s), move(HandEntryEngine::Move::allIn()), theme, this);
    mDeal = new PushButton(moveSpec(u"Deal"_s), [this] { deal(); }, theme, this);
    mUndo = new PushButton(moveSpec(u"Undo"_s), [this] { apply(HandEntryEngine::takeBack(mPlan)); }, theme, this);
    for (PushButton* button : {mFold, mCall, mRaise, mAllIn, mDeal, mUndo})
        mRow->addWidget(button, 0, Qt::AlignVCenter);
    mRow->addStretch(1);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this,
            [this] { mRow->setSpacing(int(std::lround(6 * mEnv.ws()))); });
    mRow->setSpacing(int(std::lround(6 * mEnv.ws())));
    setPlan({});
}

void HandEntryBar::setPlan(SpotReplayStore::Plan plan)
{
    mPlan = std::move(plan);
    const HandEntryEngine::State state = HandEntryEngine::state(mPlan);
    const HandEntryEngine::Seat* seat = state.stage.acting();
    mFold->setVisible(seat);
    mCall->setVisible(seat);
    mRaise->setVisible(seat && seat->canRaise);
    mAllIn->setVisible(seat);
    if (seat)
        mCall->setSpec(moveSpec(seat->toCall == 0 ? u"Check"_s : u"Call"_s));
    mDeal->setVisible(state.stage.board().has_value());
    mUndo->setSpec(moveSpec(u"Undo"_s, state.canUndo));
}

void HandEntryBar::apply(const SpotReplayStore::Plan& next)
{
    commit(next, mInputs.session, mInputs.store);
}

void HandEntryBar::deal()
{
    const std::optional<HHStreet> street = HandEntryEngine::state(mPlan).stage.board();
    if (!street)
        return;
    BoardSlots& board = mInputs.session.boardSlots();
    apply(HandEntryEngine::advance(mPlan, board.cardStrings()));
    const auto [first, end] = streetSlots(*street);
    for (int slot = first; slot < end; ++slot)
        if (board.cardSlots()[std::size_t(slot)].isEmpty()) {
            if (mInputs.pickBoard)
                mInputs.pickBoard(slot);
            return;
        }
}

void HandEntryBar::commit(const SpotReplayStore::Plan& plan, SpotSession& session, SpotStore& store)
{
    const std::optional<Uuid> id = session.spotID();
    if (!id)
        return;
    SpotReplayStore::Plan next = HandEntryEngine::withBoard(plan, session.boardSlots().cardStrings());
    const HandEntryEngine::State state = HandEntryEngine::state(next);
    if (const HandEntryEngine::Stage::Showdown* showdown = state.stage.showdown();
        showdown && showdown->foldedOut && next.winners.empty() && showdown->contenders.size() == 1)
        next = HandEntryEngine::rebuild(next, {showdown->contenders.front()}, {}, std::nullopt);
    session.setHandEntryOpen(true);
    const std::shared_ptr<SpotModel> spot = store.spotModel(*id);
    if (!spot)
        return;
    SpotReplayStore::attach(next, *spot, store, true);
    store.refresh();
}

} // namespace corvane
