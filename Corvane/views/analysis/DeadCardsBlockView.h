#pragma once

// Qt first: moc reads <concepts>, which the engine's headers bring in, only after a Qt header.
// clang-format off
#include <QPointer>
#include <QString>
#include <QWidget>
// clang-format on

#include "Corvane/analysis/CardPickerRules.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/poker/CardPicker.h"
#include "Corvane/components/poker/PlayingCard.h"
#include "CorvaneCore/cards/Card.h"

#include <optional>
#include <vector>

class QHBoxLayout;

namespace corvane {

class AppSettings;
class CardSlotChip;
class ChipFlowLayout;
class InWindowPanelAnchor;
class Note;
class PushButton;
class SpotSession;

// The Dead Cards block: the spot's dead cards as a row of card slots with one empty slot after
// them while fewer than eight are dead, Clear, and a line on what dead cards do. A click on a
// slot opens the card picker in a popover over the row, aimed at that card or at the end of
// the list; it stays open across picks, each later pick adding at the end. Every edit goes
// through the session; the view keeps only whether the picker is open and the card it aims at.
class DeadCardsBlockView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int limit = 8;
    // At scale 1.
    static constexpr double rowSpacing = 10;
    static constexpr double chipSpacing = 6;
    static constexpr double footSpacing = 10;
    static constexpr PlayingCard::Size chipSize{.width = 30, .height = 40, .rank = 13, .unknown = 14};

    DeadCardsBlockView(SpotSession& session, const Theme& theme, const AppSettings& settings,
                       QWidget* parent = nullptr);
    ~DeadCardsBlockView() override;

    // The session's dead cards that read as cards.
    std::vector<Card> deadCards() const;
    // Where the next pick goes: the card aimed at, else the end of the list while there is room.
    std::optional<int> targetIndex() const;
    bool isPickerOpen() const { return mPickerOpen; }
    // "Dead Cards · 3 marked"
    QString pickerLabel() const;

    // One chip per dead card in list order, then the empty slot while there is room.
    std::vector<CardSlotChip*> chips() const;
    // The empty slot, null at eight cards.
    CardSlotChip* emptySlot() const;
    QWidget* slotsRow() const { return mRow; }
    PushButton* clearButton() const { return mClear; }
    Note* caption() const { return mCaption; }
    CardPicker* picker() const { return mPicker; }
    InWindowPanelAnchor* pickerAnchor() const { return mAnchor; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openPicker(std::optional<int> target);
    void pick(std::optional<Card> card);
    void pickerClosed();
    void refresh();
    void applyScale();
    QWidget* makePicker();

    SpotSession& mSession;
    const Theme& mTheme;
    const AppSettings& mSettings;
    ControlEnvironment mEnv;
    bool mPickerOpen = false;
    std::optional<int> mExplicitTarget;

    QWidget* mRow = nullptr;
    ChipFlowLayout* mFlow = nullptr;
    std::vector<CardSlotChip*> mCardChips;
    CardSlotChip* mEmpty = nullptr;
    QHBoxLayout* mFoot = nullptr;
    PushButton* mClear = nullptr;
    Note* mCaption = nullptr;
    InWindowPanelAnchor* mAnchor = nullptr;
    QPointer<CardPicker> mPicker;
};

} // namespace corvane
