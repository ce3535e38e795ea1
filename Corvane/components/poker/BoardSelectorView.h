#pragma once

// Qt first: moc reads <concepts>, which the engine's headers bring in, only after a Qt header.
// clang-format off
#include <QPointer>
#include <QWidget>
// clang-format on

#include "Corvane/analysis/BoardGhosts.h"
#include "Corvane/analysis/BoardSlots.h"
#include "Corvane/analysis/CardPickerRules.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/poker/CardPicker.h"
#include "Corvane/equity/NextCardModel.h"
#include "CorvaneCore/base/Signal.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <random>

class QHBoxLayout;

namespace corvane {

class AppSettings;
class CardSlotChip;
class InWindowPanelAnchor;
class PushButton;
class SpotCards;
class WorkspaceText;

// The Board block: the spot's five board slots as card slot chips with a divider before the
// turn and the river, a hint while the board is empty, and "Clear" and "Random flop". A click on
// a slot aims the board at it and opens the card picker in a popover over the row; the picker
// follows the advancing target and closes when the street is full. Empty slots of a played hand
// still to come show its cards as ghosts that ask to move the replay instead. Every edit goes
// through BoardSlots; the view keeps only whether the picker is open.
class BoardSelectorView : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        BoardSlots& board;
        // Dead cards and exact Equity hands: taken in the picker, left out of a random flop.
        const SpotCards& cards;
        // The analyzer whose board the slots adopt when the view shows and whenever it changes.
        std::shared_ptr<BoardAnalyzer> analyzer = nullptr;
        // The Next Card model the turn and river picker colour by; none leaves them plain.
        std::function<NextCardModel()> nextCard = {};
        // The picker's colour switch; none keeps it in the view, on.
        std::optional<Binding<bool>> colorsOn = std::nullopt;
        // Shuffles the random flop, for repeatable tests; none takes the system's generator.
        std::mt19937* random = nullptr;
    };

    // Points before the scale, but the divider's width, which is one pixel at every scale.
    static constexpr double spacing = 8;
    static constexpr double buttonSpacing = 6;
    static constexpr double dividerWidth = 1;
    static constexpr double dividerHeight = 52;
    static constexpr double dividerPadding = 5;
    static const NamedColor dividerColor;

    BoardSelectorView(Inputs inputs, const Theme& theme, const AppSettings& settings, QWidget* parent = nullptr);
    ~BoardSelectorView() override;

    // The played hand's replay plan; ghosts show while its cursor has cards still to come.
    void setGhostPlan(const std::optional<BoardGhosts::Plan>& plan);
    const std::optional<BoardGhosts::Plan>& ghostPlan() const { return mPlan; }
    const std::optional<BoardGhosts>& ghosts() const { return mGhosts; }
    // Takes the analyzer's board into the slots, for a board changed outside the block.
    void adoptAnalyzerBoard();
    // The Next Card reading moved on (a round landed after the board changed): an open picker
    // takes its new colours.
    void nextCardChanged();

    bool isPickerOpen() const { return mPickerOpen; }
    // "Flop · card 2 of 3", "Turn" or "River", by the board's target.
    QString pickerLabel() const;
    CardPicker* picker() const { return mPicker; }
    InWindowPanelAnchor* pickerAnchor() const { return mAnchor; }
    CardSlotChip* chip(int slot) const { return mChips[std::size_t(slot)]; }
    QWidget* divider(int index) const { return mDividers[std::size_t(index)]; }
    QWidget* slotsRow() const { return mRow; }
    WorkspaceText* hint() const { return mHint; }
    PushButton* clearButton() const { return mClear; }
    PushButton* randomButton() const { return mRandomButton; }

    // The street that deals board card slot in the plan: the first whose board reaches past it.
    static std::optional<HHStreet> streetDealing(const BoardGhosts::Plan& plan, int slot);

signals:
    // A ghost card asks for the played hand's replay to move to its street.
    void replayCursorRequested(HHStreet street);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void select(int slot);
    void openPicker(int slot);
    void closePicker();
    void pick(std::optional<Card> card);
    void pickerClosed();
    void dealRandomFlop();
    void refresh();
    void applyScale();
    std::optional<Card> ghostCard(int slot) const;
    QWidget* makePicker();
    CardPickerUse pickerUse() const;

    BoardSlots& mBoard;
    const SpotCards& mCards;
    std::shared_ptr<BoardAnalyzer> mAnalyzer;
    Signal<>::Connection mAnalyzerWatch;
    std::function<NextCardModel()> mNextCard;
    bool mColorsOnHere = true;
    Binding<bool> mColorsOn;
    std::mt19937* mRandom;
    const Theme& mTheme;
    const AppSettings& mSettings;
    ControlEnvironment mEnv;

    std::optional<BoardGhosts::Plan> mPlan;
    std::optional<BoardGhosts> mGhosts;
    bool mPickerOpen = false;

    QWidget* mRow = nullptr;
    std::array<CardSlotChip*, BoardSlots::slotCount> mChips{};
    std::array<QWidget*, 2> mDividers{};
    WorkspaceText* mHint = nullptr;
    QHBoxLayout* mButtons = nullptr;
    PushButton* mClear = nullptr;
    PushButton* mRandomButton = nullptr;
    InWindowPanelAnchor* mAnchor = nullptr;
    QPointer<CardPicker> mPicker;
};

} // namespace corvane
