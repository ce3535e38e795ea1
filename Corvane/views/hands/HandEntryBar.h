#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QPointer>
#include <QWidget>
// clang-format on

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/hands/SpotReplayStore.h"
#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/CardMask.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace corvane {

class AppSettings;
struct NamedColor;
class CardGridPicker;
class CardSlotChip;
class InWindowPanelAnchor;
class MacTextField;
class MacToggle;
class PlainTextButton;
class PushButton;
class SegmentedControl;
class SpotSession;
class SpotStore;

// The bar under the entry form's felt through which the user enters a hand: the moves open to the
// player to act (fold, check or call, bet or raise to an amount in big blinds, all in), the cards
// of the street to deal, or the winners, shown cards and the Hero's cards at the showdown. The
// bar keeps no copy of the hand: it shows the stage of the plan it is handed, and every click
// becomes a new plan written at once as the spot's replay, after which the host hands it the
// stored plan again. Its own state is the amount text and the card being picked.
class HandEntryBar final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        SpotSession& session;
        SpotStore& store;
        const AppSettings& settings;
        // "Finish".
        std::function<void()> onFinish;
    };

    // The card the picker fills: a board slot, a card a villain showed, or one of the Hero's.
    struct BoardPick {
        int slot = 0;
        bool operator==(const BoardPick&) const = default;
    };
    struct ShownPick {
        std::string playerID;
        int index = 0;
        bool operator==(const ShownPick&) const = default;
    };
    struct HeroPick {
        int index = 0;
        bool operator==(const HeroPick&) const = default;
    };
    using PickTarget = std::variant<BoardPick, ShownPick, HeroPick>;

    HandEntryBar(Inputs inputs, const Theme& theme, QWidget* parent = nullptr);
    ~HandEntryBar() override;

    // Shows the face of the plan's stage; the same plan again changes nothing.
    void setPlan(SpotReplayStore::Plan plan);
    const SpotReplayStore::Plan& plan() const { return mPlan; }

    // Writes the plan as the spot's replay with the board's cards in its streets, the lone player
    // left as the winner of a hand folded out to him, and keeps the entry open; nothing without a
    // stored spot.
    static void commit(const SpotReplayStore::Plan& plan, SpotSession& session, SpotStore& store);
    // The player's name on the bar: "BTN (H)" ("H" without a position) for the Hero, else the
    // position, else the ID; the ID for a player the plan lacks.
    static QString playerLabel(const std::string& playerID, const SpotReplayStore::Plan& plan);

    // The cards the picker leaves out: the board's known cards, the dead cards, every hole and
    // shown card of the plan.
    CardMask usedCards() const;
    // The card into the pick target, then the plan written; a board card deals its street once
    // the street's slots are full.
    void pick(Card card);
    void removeCard(const PickTarget& target);
    void setPicking(std::optional<PickTarget> target);
    const std::optional<PickTarget>& picking() const { return mPicking; }

    const QString& amountText() const { return mAmountText; }
    QLabel* headline() const { return mHeadline; }
    // "↶ undo last", dimmed while there is nothing to take back.
    PlainTextButton* undoButton() const { return mUndo; }
    // The face's push button with the title; null without one.
    PushButton* button(const QString& title) const;
    MacTextField* amountField() const { return mAmount; }
    SegmentedControl* winners() const { return mWinners; }
    // At the showdown, the question for the first pot that none of the winners was in.
    SegmentedControl* potWinner() const { return mPotWinner; }
    MacToggle* showedToggle() const { return mShowed; }
    // The face's card chips, by what they pick.
    const std::vector<std::pair<PickTarget, CardSlotChip*>>& chips() const { return mChips; }
    QLabel* skipNote() const { return mSkipNote; }
    InWindowPanelAnchor* pickerAnchor() const { return mPickerAnchor; }
    CardGridPicker* picker() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void buildActing(QVBoxLayout& rows);
    void buildBoard(QVBoxLayout& rows, HHStreet street);
    void buildShowdown(QVBoxLayout& rows);
    void resetAmount();
    void raise();
    // The plan written, from the plan the bar shows.
    void write(const SpotReplayStore::Plan& next);
    std::vector<std::string> winnerIDs() const;
    QWidget* makePicker();
    // The picker's header: "Deal a card", "BB shows", "Your cards".
    QString pickStatus(const PickTarget& target) const;
    // Ends a face's first row.
    void addUndo(QHBoxLayout& row);
    PushButton* addButton(QHBoxLayout& row, const QString& title, std::function<void()> action);
    CardSlotChip* addChip(QHBoxLayout& row, const PickTarget& target, std::optional<Card> card);
    QLabel* addText(QHBoxLayout& row, const QString& text, bool strong, const NamedColor& color);

    Inputs mInputs;
    ControlEnvironment mEnv;
    SpotReplayStore::Plan mPlan;
    bool mBuilt = false;
    QString mAmountText;
    QString mAmountKey;
    std::optional<PickTarget> mPicking;

    QVBoxLayout* mColumn = nullptr;
    QPointer<QWidget> mFace;
    QLabel* mHeadline = nullptr;
    PlainTextButton* mUndo = nullptr;
    std::vector<PushButton*> mButtons;
    MacTextField* mAmount = nullptr;
    SegmentedControl* mWinners = nullptr;
    SegmentedControl* mPotWinner = nullptr;
    MacToggle* mShowed = nullptr;
    QLabel* mSkipNote = nullptr;
    std::vector<std::pair<PickTarget, CardSlotChip*>> mChips;
    InWindowPanelAnchor* mPickerAnchor = nullptr;
    QPointer<QWidget> mPicker;
};

} // namespace corvane
