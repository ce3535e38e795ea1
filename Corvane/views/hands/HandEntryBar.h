#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
#include <QWidget>

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/hands/SpotReplayStore.h"

#include <functional>

class QHBoxLayout;

namespace corvane {

class PushButton;
class SpotSession;
class SpotStore;

// The row of moves under the entry form's felt: the moves open to the player to act, the deal of
// the next street, and the way back. Every click becomes a new plan written at once as the
// spot's replay; the bar keeps no copy of the hand and shows the plan it is handed.
class HandEntryBar final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        SpotSession& session;
        SpotStore& store;
        // Asks for a card of the board slot, once its street is dealt.
        std::function<void(int slot)> pickBoard;
    };

    HandEntryBar(Inputs inputs, const Theme& theme, QWidget* parent = nullptr);

    // Shows the moves of the plan's stage.
    void setPlan(SpotReplayStore::Plan plan);
    const SpotReplayStore::Plan& plan() const { return mPlan; }

    // Writes the plan as the spot's replay with the board's cards in its streets, the lone player
    // left as the winner of a hand folded out to him, and the entry kept open; nothing without a
    // stored spot.
    static void commit(const SpotReplayStore::Plan& plan, SpotSession& session, SpotStore& store);

    PushButton* foldButton() const { return mFold; }
    PushButton* callButton() const { return mCall; }
    PushButton* raiseButton() const { return mRaise; }
    PushButton* allInButton() const { return mAllIn; }
    PushButton* dealButton() const { return mDeal; }
    PushButton* undoButton() const { return mUndo; }

private:
    void apply(const SpotReplayStore::Plan& next);
    void deal();

    Inputs mInputs;
    SpotReplayStore::Plan mPlan;
    ControlEnvironment mEnv;
    QHBoxLayout* mRow = nullptr;
    PushButton* mFold = nullptr;
    PushButton* mCall = nullptr;
    PushButton* mRaise = nullptr;
    PushButton* mAllIn = nullptr;
    PushButton* mDeal = nullptr;
    PushButton* mUndo = nullptr;
};

} // namespace corvane
