/*
 * Keeps a row of card chips, a Clear button and a caption in step with the session's dead cards,
 * and edits them through a picker in a popover. Data goes one way: a click, a pick or a cross
 * calls the session, its change signals run refresh, and refresh rereads the cards and adjusts the
 * widgets. Whether the picker is open and which card it aims at is the view's own state, and
 * changes to it end in a refresh as well. The chip at position i stands for card i, which lets its
 * callbacks keep a fixed index.
 */
#include "Corvane/views/analysis/DeadCardsBlockView.h"

#include "Corvane/analysis/BoardSlots.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/poker/CardPicker.h"
#include "Corvane/components/poker/CardSlotChip.h"
#include "Corvane/spots/DeadCards.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/analysis/FlowLayouts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Enabled throughout, since refresh hides the button while there is nothing to clear.
PushButton::Spec clearSpec()
{
    return {.title = u"Clear"_s,
            .size = MacControlSize::small,
            .isDefault = false,
            .isEnabled = true,
            .isOn = false,
            .whyDisabled = std::nullopt,
            .help = u"Put every dead card back"_s,
            .shortcut = std::nullopt};
}

QString captionText(int count)
{
    // The limit is spelled out in the second text, so a new value for it needs a new wording too.
    return count < DeadCardsBlockView::limit ? u"Dead cards are out of the deck for every range."_s
                                             : u"Eight is the most. Click a card to change it."_s;
}

CardSlotChip::Options deadChipOptions(Card card, bool isTarget)
{
    CardSlotChip::Options options;
    options.slot = BoardSlots::Slot::of(card);
    options.size = DeadCardsBlockView::chipSize;
    options.isTarget = isTarget;
    options.emptyHelp = u"Add a card"_s;
    options.filledHelp = u"Click to change it, ✕ to put it back"_s;
    options.removeHelp = u"Put this card back"_s;
    options.removeTone = PlayingCardRemoveButton::Tone::quiet;
    options.removesByAction = true;
    return options;
}

CardSlotChip::Options emptyChipOptions(bool isTarget)
{
    CardSlotChip::Options options;
    options.size = DeadCardsBlockView::chipSize;
    options.isTarget = isTarget;
    options.emptyHelp = u"Mark a dead card"_s;
    options.filledHelp = u"Click to replace; ✕ to remove"_s;
    options.removeHelp = u"Remove this card"_s;
    options.removeTone = PlayingCardRemoveButton::Tone::danger;
    options.removesByAction = false;
    return options;
}

} // namespace

DeadCardsBlockView::DeadCardsBlockView(SpotSession& session, const Theme& theme, const AppSettings& settings,
                                       QWidget* parent)
    : QWidget(parent), mSession(session), mTheme(theme), mSettings(settings), mEnv(this, theme)
{
    setAccessibleName(u"Dead Cards"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    mRow = new QWidget(this);
    mRow->setAccessibleName(u"Dead card slots"_s);
    mFlow = new ChipFlowLayout(mRow);
    mEmpty = new CardSlotChip(
        emptyChipOptions(false), [this] { openPicker(std::nullopt); }, [] {}, theme, settings, mRow);
    column->addWidget(mRow);

    mFoot = new QHBoxLayout;
    mFoot->setContentsMargins(0, 0, 0, 0);
    mClear = new PushButton(
        clearSpec(), [this] { mSession.setDeadCards(normalizedDeadCards({})); }, theme, this);
    mClear->setAccessibleName(u"Clear"_s);
    mFoot->addWidget(mClear, 0, Qt::AlignVCenter);
    column->addLayout(mFoot);

    mAnchor = inWindowPopover(mRow, pickerLabel(), theme, [this] { return makePicker(); });
    connect(mAnchor, &InWindowPanelAnchor::presentedChanged, this, [this](bool presented) {
        if (!presented)
            pickerClosed();
    });

    connect(&session, &SpotSession::deadCardsChanged, this, &DeadCardsBlockView::refresh);
    // Changes to the exact cards and the board run refresh too, because it hands the session's
    // used cards to an open picker.
    connect(&session, &SpotSession::equityExactCardsChanged, this, &DeadCardsBlockView::refresh);
    connect(&session.boardSlots(), &BoardSlots::cardSlotsChanged, this, &DeadCardsBlockView::refresh);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &DeadCardsBlockView::applyScale);
    applyScale();
    refresh();
}

DeadCardsBlockView::~DeadCardsBlockView()
{
    // The anchor closes its panel; the session must not hear of it from a half-gone view.
    disconnect(mAnchor, nullptr, this, nullptr);
}

std::vector<Card> DeadCardsBlockView::deadCards() const
{
    return parseCards(mSession.deadCards());
}

std::optional<int> DeadCardsBlockView::targetIndex() const
{
    // A card aimed at wins even when the list is full, so one of eight can still be replaced.
    // Without one, three cards give index 3, the empty slot, and eight give none.
    if (mExplicitTarget)
        return mExplicitTarget;
    const int count = int(deadCards().size());
    return count < limit ? std::optional(count) : std::nullopt;
}

QString DeadCardsBlockView::pickerLabel() const
{
    return CardPickerRules::caption(CardPickerUse::dead(int(deadCards().size())).title());
}

std::vector<CardSlotChip*> DeadCardsBlockView::chips() const
{
    std::vector<CardSlotChip*> out = mCardChips;
    if (CardSlotChip* empty = emptySlot())
        out.push_back(empty);
    return out;
}

CardSlotChip* DeadCardsBlockView::emptySlot() const
{
    // Counts the chips, not the session's cards, so refresh must bring the chips up to date before
    // it calls chips() or this.
    return mCardChips.size() < std::size_t(limit) ? mEmpty : nullptr;
}

void DeadCardsBlockView::openPicker(std::optional<int> target)
{
    // The target and the open flag are set before the anchor shows the panel. The refresh comes
    // last because a new picker starts with empty inputs and gets its real ones only there.
    mExplicitTarget = target;
    mPickerOpen = true;
    mAnchor->setLabel(pickerLabel());
    mAnchor->setPresented(true);
    refresh();
}

void DeadCardsBlockView::pick(std::optional<Card> card)
{
    if (!card)
        return;
    // The pick may rebuild the chips; the target it aimed at is spent either way.
    const std::optional<int> target = std::exchange(mExplicitTarget, std::nullopt);
    mSession.pickDeadCard(*card, target);
    // Refreshes even if the session reports no change, because the spent target moves the
    // highlight: with three cards and target 1, it goes from chip 1 to the empty slot at index 3.
    refresh();
}

void DeadCardsBlockView::pickerClosed()
{
    mPickerOpen = false;
    mExplicitTarget.reset();
    refresh();
}

QWidget* DeadCardsBlockView::makePicker()
{
    // The picker's close callback only asks the anchor to close; the open state is reset when the
    // anchor reports it.
    mPicker = new CardPicker(
        {}, {[] { return false; }, [](const bool&) {}}, [this] { mAnchor->setPresented(false); },
        [this](std::optional<Card> card) { pick(card); }, mTheme, mSettings);
    return mPicker;
}

void DeadCardsBlockView::refresh()
{
    const std::vector<Card> cards = deadCards();
    const int count = int(cards.size());
    const std::optional<int> target = targetIndex();

    // A chip whose ✕ removed its card may be the sender: it goes on a later turn.
    while (std::ssize(mCardChips) > count) {
        CardSlotChip* spare = mCardChips.back();
        mCardChips.pop_back();
        spare->hide();
        spare->deleteLater();
    }
    // Chips come and go at the end only, so the index captured here stays the chip's position.
    // With card 0 of three removed, the third chip goes and the first two take over the remaining
    // cards.
    while (std::ssize(mCardChips) < count) {
        const int index = int(mCardChips.size());
        mCardChips.push_back(new CardSlotChip(
            deadChipOptions(cards[std::size_t(index)], false), [this, index] { openPicker(index); },
            [this, index] { mSession.removeDeadCard(index); }, mTheme, mSettings, mRow));
        mCardChips.back()->installEventFilter(this);
    }
    for (int index = 0; index < count; ++index)
        mCardChips[std::size_t(index)]->setOptions(
            deadChipOptions(cards[std::size_t(index)], mPickerOpen && target == index));
    // At eight cards without an aimed-at card the target is empty and equals no index, so nothing
    // is highlighted.
    mEmpty->setOptions(emptyChipOptions(mPickerOpen && target == count));

    // Deleting a layout item leaves its chip alive; the chips belong to mRow and are put back in
    // list order.
    while (QLayoutItem* item = mFlow->takeAt(0))
        delete item;
    for (CardSlotChip* chip : chips()) {
        mFlow->addWidget(chip);
        chip->show();
    }
    mEmpty->setVisible(emptySlot() != nullptr);
    // Taking and adding items does not ask the layout to place them again.
    mFlow->invalidate();

    mClear->setVisible(count > 0);
    const QString text = captionText(count);
    if (!mCaption || mCaption->spec().text != text) {
        delete mCaption;
        mCaption = new Note(Note::Spec{text, false}, std::nullopt, {}, u"Dismiss"_s, mTheme, this);
        mFoot->addWidget(mCaption, 1, Qt::AlignVCenter);
    }
    updateGeometry();

    if (!mPickerOpen)
        return;
    // Relabelling places the open panel again; only do it when the text moves on.
    if (const QString label = pickerLabel(); label != mAnchor->panel().label())
        mAnchor->setLabel(label);
    if (!mPicker)
        return;
    CardPicker::Inputs inputs;
    inputs.use = CardPickerUse::dead(count);
    inputs.inUse = mSession.usedCards();
    inputs.marked = maskOf(cards);
    // Full means a pick has nowhere to go: eight cards with no target are full, eight with target
    // 2 are not, because that pick replaces a card.
    inputs.full = !mExplicitTarget && count >= limit;
    mPicker->setInputs(std::move(inputs));
}

bool DeadCardsBlockView::eventFilter(QObject* watched, QEvent* event)
{
    // A hovered chip's cross reaches over its neighbour's shadow room: it comes to the top.
    if (event->type() == QEvent::Enter)
        if (auto* chip = qobject_cast<CardSlotChip*>(watched))
            chip->raise();
    return QWidget::eventFilter(watched, event);
}

void DeadCardsBlockView::applyScale()
{
    const double ws = mEnv.ws();
    // The chips are laid out by their cards: their shadow and cross room may overlap, and the
    // row below keeps its distance from the cards, not from their shadows.
    const QMarginsF room = CardSlotChip::margins(ws);
    // If the shadow room below were 4 at scale 1, the spacing would be 10 - 4 = 6. More room than
    // spacing gives 0, not a negative value.
    layout()->setSpacing(std::max(0, qRound(rowSpacing * ws - room.bottom())));
    // This gap may go below zero, 6 - 4 - 4 = -2 for side margins of 4, so that neighbouring chips
    // overlap and their cards stay 6 apart.
    mFlow->setGap(chipSpacing * ws - room.left() - room.right());
    mFoot->setSpacing(qRound(footSpacing * ws));
}

} // namespace corvane
