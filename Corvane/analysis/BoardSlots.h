#pragma once

// Qt first: moc reads <concepts>, which the engine's headers bring in, only after a Qt header.
// clang-format off
#include <QObject>
#include <QPointer>
#include <QString>
// clang-format on

#include "CorvaneCore/board/BoardAnalyzer.h"
#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/CardMask.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace corvane {

class SpotCards;
class UndoManager;

// The editable board of one open spot: three flop slots, the turn and the river, each empty,
// holding a card or holding the Unknown card "?". Every board edit becomes an undo step here,
// reaches the spot's analyzer from here, and is announced here as a manual edit.
//
// Only the active board (the one last attached, the spot shown in the window) writes into its
// analyzer or takes a board from it; other boards keep their slots until attached again.
class BoardSlots final : public QObject {
    Q_OBJECT

public:
    class Slot {
    public:
        enum class Kind : std::uint8_t { empty, card, unknown };

        static constexpr Slot empty() { return Slot(Kind::empty, 0); }
        static constexpr Slot unknown() { return Slot(Kind::unknown, 0); }
        static constexpr Slot of(Card card) { return Slot(Kind::card, std::uint8_t(card.index())); }

        constexpr Kind kind() const { return mKind; }
        constexpr bool isEmpty() const { return mKind == Kind::empty; }
        constexpr std::optional<Card> card() const
        {
            return mKind == Kind::card ? std::optional<Card>(Card::fromIndex(mCard)) : std::nullopt;
        }

        constexpr bool operator==(const Slot&) const = default;

    private:
        constexpr Slot(Kind kind, std::uint8_t card) : mKind(kind), mCard(card) {}

        Kind mKind;
        std::uint8_t mCard;
    };

    static constexpr int slotCount = 5;
    using Slots = std::array<Slot, slotCount>;
    // One text per slot: "" empty, "?" Unknown, else the card as "Ah". The spot stores this form.
    using Strings = std::vector<std::string>;

    explicit BoardSlots(QObject* parent = nullptr);
    ~BoardSlots() override;

    // Always five: flop 1, flop 2, flop 3, turn, river. (Not "slots": Qt takes that word.)
    const Slots& cardSlots() const { return mSlots; }

    // The slot the next card goes into when the user or the model chose one.
    std::optional<int> explicitTarget() const { return mExplicitTarget; }
    // An index outside 0-4 clears the choice.
    void setExplicitTarget(std::optional<int> slot);

    // Runs just before every manual change, and before an undo or redo of one.
    void setOnManualEdit(std::function<void()> callback) { mOnManualEdit = std::move(callback); }
    // Runs with the board strings after a manual change, or once when a gesture that changed
    // the board closes.
    void setOnManualEditApplied(std::function<void(const Strings&)> callback)
    {
        mOnManualEditApplied = std::move(callback);
    }

    // The spot's undo manager, held weakly.
    UndoManager* sessionUndoManager() const;
    void setSessionUndoManager(UndoManager* undoManager);

    // Names the spot in trace lines; the session sets it to the spot's id.
    void setTraceName(QString name) { mTraceName = std::move(name); }

    // Every change until closeGesture() becomes one undo step of this name.
    void openGesture(const QString& name);
    // Ends the open gesture; reports the board once when the gesture changed it.
    void closeGesture();
    const std::optional<QString>& openGestureName() const { return mGestureName; }
    bool gestureRecorded() const { return mGestureRecorded; }
    bool gestureEdited() const { return mGestureEdited; }

    // Puts the card (the Unknown card for none) into the target slot: one "Board Change" step.
    // A full board with no explicit target is left alone.
    void place(std::optional<Card> card);
    // place, then aims at the next open slot of the same street; true when the target moved on.
    bool placeAdvancing(std::optional<Card> card);
    // Empties one slot and aims at it: one "Board Change" step. Later slots keep their cards.
    void remove(int slot);
    // Empties the board: one "Clear Board" step, also for an empty board.
    void clear();
    // Reads board strings (at most five); "?" is the Unknown card, a text that is no card leaves
    // its slot empty. No undo step, no callback, no push.
    void setBoard(const Strings& board);

    // "Random Flop": clears the board and deals three cards from the deck shuffled uniformly,
    // leaving out the spot's dead cards and the cards of its exact Equity hands.
    void dealRandomFlop(const SpotCards& spot, std::mt19937& random);
    void dealRandomFlop(const SpotCards& spot);
    // "Board Change" of a played-hand edit: clears the board and places the strings in order
    // up to the first one that is no card.
    void placeBoard(const Strings& board);

    // Binds the spot's analyzer (held weakly), makes this the active board and pushes.
    void attach(const std::shared_ptr<BoardAnalyzer>& analyzer);
    // Writes the analyzer board into the analyzer when it differs; only for the active board.
    void pushToAnalyzer();
    // Takes the analyzer's board into the slots when it differs; only for the active board.
    // No undo step, no callback, no push back.
    void reseed(const BoardAnalyzer::Board& board);
    bool isActive() const { return activeBoard() == this; }
    static BoardSlots* activeBoard();

    // explicitTarget, else the first empty slot, else none.
    std::optional<int> targetSlot() const;
    Strings cardStrings() const;
    // The slots up to the first empty one, an Unknown card as an absent entry.
    BoardAnalyzer::Board analyzerBoard() const;
    // The cards of the card slots, behind an empty slot too.
    CardMask knownCards() const;
    // True when a slot is not empty; an Unknown card counts.
    bool hasAnyCard() const;

    // Whether reseeds are traced: CORVANE_P8_TRACE present in the environment, read once.
    static bool traceReseeds();
    static void setTraceReseeds(bool on);

signals:
    void cardSlotsChanged();
    void explicitTargetChanged();

private:
    void setState(const Slots& next, std::optional<int> target);
    void manualEdit();
    // After a change: push, then mark the gesture or report the board.
    void changed();
    // Registers the step that brings back the slots as they are now.
    void recordUndo(const QString& name);
    // The undo and redo handler.
    void restore(const Slots& next, const QString& name);

    Slots mSlots;
    std::optional<int> mExplicitTarget;
    std::function<void()> mOnManualEdit;
    std::function<void(const Strings&)> mOnManualEditApplied;
    std::weak_ptr<BoardAnalyzer> mAnalyzer;
    QPointer<UndoManager> mUndoManager;
    QString mTraceName;
    std::optional<QString> mGestureName;
    bool mGestureRecorded = false;
    bool mGestureEdited = false;
};

} // namespace corvane
