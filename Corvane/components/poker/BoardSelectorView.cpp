/*
 * Shows the board as a row of slot chips and keeps them, the hint, the Clear button and an open
 * picker in step with BoardSlots. Edits go to mBoard, whose signals lead back to refresh(), which
 * works the whole view out again instead of applying a single change. A click runs through
 * select(): a ghost emits a replay request, while any other slot becomes the target and the anchor
 * presents the picker. Closing ends in pickerClosed(), reached through the anchor's
 * presentedChanged, which clears both mPickerOpen and the explicit target.
 */
#include "Corvane/components/poker/BoardSelectorView.h"

#include "Corvane/analysis/SpotCards.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/design/WorkspaceText.h"
#include "Corvane/components/poker/CardPicker.h"
#include "Corvane/components/poker/CardSlotChip.h"
#include "Corvane/components/poker/PlayingCard.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace corvane {

const NamedColor BoardSelectorView::dividerColor{{0xE3E6EA}, {0x2A323A}};

namespace {

// Slots 0 to 2 belong to the flop and 3 to the turn; any other index reads as the river, so
// callers must keep to the board's range.
QString emptyLabel(int slot)
{
    return slot < 3 ? u"Flop"_s : slot == 3 ? u"Turn"_s : u"River"_s;
}

// No street gives the neutral word, so a ghost whose street is not in the plan still gets a
// readable tooltip, "Jump to the street". The return after the switch serves a value that matches
// none of the cases.
QString streetWord(std::optional<HHStreet> street)
{
    if (!street)
        return u"street"_s;
    switch (*street) {
    case HHStreet::preflop: return u"preflop"_s;
    case HHStreet::flop: return u"flop"_s;
    case HHStreet::turn: return u"turn"_s;
    case HHStreet::river: return u"river"_s;
    }
    return u"street"_s;
}

// The thin line that sets the turn and the river off: one pixel in the middle of its padding.
class StreetDivider : public QWidget {
public:
    StreetDivider(const Theme& theme, QWidget* parent) : QWidget(parent), mTheme(theme)
    {
        setAccessibleName(u"Street divider"_s);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // Only the padding and the height scale, the line does not: at scale 1 the widget is 2 * 5 + 1
    // = 11 wide and 52 high.
    void setScale(double ws)
    {
        mPadding = BoardSelectorView::dividerPadding * ws;
        setFixedSize(qRound(2 * mPadding + BoardSelectorView::dividerWidth),
                     qRound(BoardSelectorView::dividerHeight * ws));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The left edge is rounded so the line starts on a whole logical pixel at fractional
        // scales: at 1.5 the padding is 7.5 and the line stands at x = 8.
        painter.fillRect(QRectF(qRound(mPadding), 0, BoardSelectorView::dividerWidth, height()),
                         BoardSelectorView::dividerColor.resolve(mTheme.appearance()));
    }

private:
    const Theme& mTheme;
    double mPadding = BoardSelectorView::dividerPadding;
};

// Assistive technology reads the divider as a separator, not as an empty pane.
class StreetDividerAccessible : public QAccessibleWidget {
public:
    explicit StreetDividerAccessible(QWidget* divider) : QAccessibleWidget(divider, QAccessible::Separator) {}
};

// The class name is no help here: StreetDivider has no Q_OBJECT, so Qt knows it by its base class
// and only the cast tells it from other widgets. Null leaves the object to Qt's other factories.
QAccessibleInterface* streetDividerAccessible(const QString&, QObject* object)
{
    auto* divider = dynamic_cast<StreetDivider*>(object);
    return divider ? new StreetDividerAccessible(divider) : nullptr;
}

PushButton::Spec buttonSpec(QString title, bool enabled, QString help)
{
    return {.title = std::move(title),
            .size = MacControlSize::small,
            .isDefault = false,
            .isEnabled = enabled,
            .isOn = false,
            .whyDisabled = std::nullopt,
            .help = std::move(help),
            .shortcut = std::nullopt};
}

} // namespace

// The board, the cards, the theme and the settings are kept as references and must outlive the
// view. The fallback for the colour switch is made from mColorsOnHere, which has to stay declared
// before mColorsOn so that it is initialised first.
BoardSelectorView::BoardSelectorView(Inputs inputs, const Theme& theme, const AppSettings& settings, QWidget* parent)
    : QWidget(parent), mBoard(inputs.board), mCards(inputs.cards), mAnalyzer(std::move(inputs.analyzer)),
      mNextCard(std::move(inputs.nextCard)), mColorsOn(inputs.colorsOn.value_or(Binding<bool>::of(mColorsOnHere))),
      mRandom(inputs.random), mTheme(theme), mSettings(settings), mEnv(this, theme)
{
    // Each new view installs the factory again; Qt keeps one entry for the same function.
    QAccessible::installFactory(streetDividerAccessible);
    setAccessibleName(u"Board"_s);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    mRow = new QWidget(this);
    mRow->setAccessibleName(u"Board slots"_s);
    auto* row = new QHBoxLayout(mRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int slot = 0; slot < BoardSlots::slotCount; ++slot) {
        // A divider goes in ahead of slots 3 and 4, so slot - 3 fills entries 0 and 1 of
        // mDividers.
        if (slot >= 3) {
            auto* divider = new StreetDivider(theme, mRow);
            mDividers[std::size_t(slot - 3)] = divider;
            row->addWidget(divider, 0, Qt::AlignVCenter);
        }
        // The chip starts with empty options and gets its content from the refresh() that ends the
        // constructor. Both lambdas copy slot, so each chip keeps its own index after the loop
        // moves on.
        auto* chip = new CardSlotChip(
            {}, [this, slot] { select(slot); }, [this, slot] { mBoard.remove(slot); }, theme, settings, mRow);
        mChips[std::size_t(slot)] = chip;
        row->addWidget(chip, 0, Qt::AlignVCenter);
    }
    row->addStretch();
    column->addWidget(mRow);

    mHint = new WorkspaceText(TypeStyle::row, Palette::textSecondary, WorkspaceText::Flow::line, theme, this);
    mHint->setText(u"Add a flop: click a slot, or Random Flop."_s);
    column->addWidget(mHint);

    auto* buttons = mButtons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    mClear = new PushButton(
        buttonSpec(u"Clear"_s, false, u"Empty the whole board"_s), [this] { mBoard.clear(); }, theme, this);
    mClear->setAccessibleName(u"Clear"_s);
    mRandomButton = new PushButton(
        buttonSpec(u"Random flop"_s, true, u"Deal a uniform random flop (replaces the board)"_s),
        [this] { dealRandomFlop(); }, theme, this);
    mRandomButton->setAccessibleName(u"Random flop"_s);
    buttons->addWidget(mClear, 0, Qt::AlignVCenter);
    buttons->addWidget(mRandomButton, 0, Qt::AlignVCenter);
    buttons->addStretch();
    column->addLayout(buttons);

    // This label is only a starting value; openPicker() sets it again once the clicked slot is the
    // target.
    mAnchor = inWindowPopover(mRow, pickerLabel(), theme, [this] { return makePicker(); }, {});
    connect(mAnchor, &InWindowPanelAnchor::presentedChanged, this, [this](bool presented) {
        if (!presented)
            pickerClosed();
    });

    connect(&mBoard, &BoardSlots::cardSlotsChanged, this, [this] { refresh(); });
    // The target can move without a card changing, and the highlighted chip and the picker's label
    // depend on it, so it needs its own connection.
    connect(&mBoard, &BoardSlots::explicitTargetChanged, this, [this] { refresh(); });
    if (mAnalyzer)
        mAnalyzerWatch = mAnalyzer->boardChanged.connect([this] { adoptAnalyzerBoard(); });
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] { applyScale(); });
    applyScale();
    refresh();
}

BoardSelectorView::~BoardSelectorView()
{
    // The anchor closes its panel; the board must not hear of it from a half-gone view.
    disconnect(mAnchor, nullptr, this, nullptr);
}

// BoardGhosts::of() may return nothing for a plan, so mPlan can be set while mGhosts is empty. The
// click and drawing code therefore asks mGhosts, through ghostCard(), and not mPlan.
void BoardSelectorView::setGhostPlan(const std::optional<BoardGhosts::Plan>& plan)
{
    mPlan = plan;
    mGhosts = plan ? BoardGhosts::of(*plan) : std::nullopt;
    refresh();
}

// There is no refresh() here: the view redraws when BoardSlots reports its changed slots. Without
// an analyzer the slots stay as they are.
void BoardSelectorView::adoptAnalyzerBoard()
{
    if (mAnalyzer)
        mBoard.reseed(mAnalyzer->board());
}

// The reading feeds nothing but the picker's colours, so a closed picker leaves nothing to redraw.
// refresh() calls mNextCard again for the new model.
void BoardSelectorView::nextCardChanged()
{
    if (mPickerOpen)
        refresh();
}

QString BoardSelectorView::pickerLabel() const
{
    return CardPickerRules::caption(pickerUse().title());
}

// When the board has no target the use falls back to slot 4, the river, so the label and the
// picker's inputs are defined even then.
CardPickerUse BoardSelectorView::pickerUse() const
{
    return CardPickerUse::board(mBoard.targetSlot().value_or(4));
}

// The first slice longer than the index wins, which relies on the plan listing its streets in
// order of play. With slices of 3, 4 and 5 cards, slot 3 passes over the flop, since 3 > 3 fails,
// and gives the turn.
std::optional<HHStreet> BoardSelectorView::streetDealing(const BoardGhosts::Plan& plan, int slot)
{
    for (const BoardGhosts::Street& street : plan.streets)
        if (std::ssize(street.boardSlice) > slot)
            return street.street;
    return std::nullopt;
}

// The constructor only subscribes to the analyzer, so the first showing is what brings its current
// board into the slots.
void BoardSelectorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    adoptAnalyzerBoard();
}

// A slot that holds anything hides its ghost. Text that does not parse as a card counts as no
// ghost, and the slot then acts as an ordinary empty one.
std::optional<Card> BoardSelectorView::ghostCard(int slot) const
{
    if (!mGhosts || !mBoard.cardSlots()[std::size_t(slot)].isEmpty())
        return std::nullopt;
    const std::optional<std::string>& text = mGhosts->cards[std::size_t(slot)];
    return text ? Card::from(*text) : std::nullopt;
}

void BoardSelectorView::select(int slot)
{
    // A non-empty ghostCard() also proves that mGhosts is set, which the dereference below needs.
    // A ghost whose street is not found does nothing; it never falls through to the picker.
    if (ghostCard(slot)) {
        // A ghost moves the replay; the board stays as it is.
        if (const std::optional<HHStreet> street = streetDealing(mGhosts->plan, slot))
            emit replayCursorRequested(*street);
        return;
    }
    openPicker(slot);
}

// The target comes first because pickerLabel() is derived from it. The picker itself may not exist
// until the anchor presents it, so the refresh() that fills it has to come last.
void BoardSelectorView::openPicker(int slot)
{
    mBoard.setExplicitTarget(slot);
    mPickerOpen = true;
    mAnchor->setLabel(pickerLabel());
    mAnchor->setPresented(true);
    // The new picker learns its use and taken cards here.
    refresh();
}

void BoardSelectorView::closePicker()
{
    mAnchor->setPresented(false);
}

// The flag drops before the target does, so a refresh() set off by the target's signal already
// draws no highlight and leaves the picker alone. The closing refresh() covers the case where the
// target was already clear and nothing was signalled.
void BoardSelectorView::pickerClosed()
{
    mPickerOpen = false;
    mBoard.setExplicitTarget(std::nullopt);
    refresh();
}

// An empty card is the picker's Unknown card and is placed like a known one. The picker stays open
// for the next slot while placeAdvancing() returns true and closes at the first false.
void BoardSelectorView::pick(std::optional<Card> card)
{
    // With no slot left to fill (a reseed filled the last one meanwhile) nothing is placed.
    if (!mBoard.targetSlot() || !mBoard.placeAdvancing(card))
        closePicker();
}

void BoardSelectorView::dealRandomFlop()
{
    if (mRandom)
        mBoard.dealRandomFlop(mCards, *mRandom);
    else
        mBoard.dealRandomFlop(mCards);
}

// The picker is built with empty inputs and no parent and is handed to the anchor. mPicker is a
// QPointer, so it turns null when the picker is destroyed, and refresh() tests it before use.
QWidget* BoardSelectorView::makePicker()
{
    mPicker = new CardPicker(
        {}, mColorsOn, [this] { closePicker(); }, [this](std::optional<Card> card) { pick(card); }, mTheme, mSettings);
    return mPicker;
}

void BoardSelectorView::refresh()
{
    const BoardSlots::Slots& current = mBoard.cardSlots();
    const std::optional<int> target = mBoard.targetSlot();
    for (int slot = 0; slot < BoardSlots::slotCount; ++slot) {
        CardSlotChip::Options options;
        options.size = PlayingCard::Size::standard;
        if (const std::optional<Card> ghost = ghostCard(slot)) {
            options.slot = BoardSlots::Slot::of(*ghost);
            options.isGhost = true;
            options.ghostHelp = u"Jump to the "_s + streetWord(streetDealing(mGhosts->plan, slot));
        } else {
            const QString label = emptyLabel(slot);
            options.slot = current[std::size_t(slot)];
            options.emptyLabel = label;
            // The board can have a target while the picker is closed, so the highlight also needs
            // mPickerOpen.
            options.isTarget = mPickerOpen && target == slot;
            options.emptyHelp = u"Add "_s + label.toLower() + u" card"_s;
            options.filledHelp = u"Click to replace; ✕ to remove"_s;
            options.removeHelp = u"Remove this card (later cards keep their streets)"_s;
            options.removeTone = PlayingCardRemoveButton::Tone::danger;
            options.removesByAction = false;
        }
        mChips[std::size_t(slot)]->setOptions(std::move(options));
    }

    const bool hasAnyCard = mBoard.hasAnyCard();
    mHint->setVisible(!hasAnyCard);
    mClear->setSpec(buttonSpec(u"Clear"_s, hasAnyCard, u"Empty the whole board"_s));

    if (!mPickerOpen)
        return;
    // Relabelling places the open panel again; only do it when the text moves on.
    if (const QString label = pickerLabel(); label != mAnchor->panel().label())
        mAnchor->setLabel(label);
    if (!mPicker)
        return;
    CardPicker::Inputs inputs;
    inputs.use = pickerUse();
    inputs.inUse = usedCards(mBoard, mCards);
    const int slot = inputs.use.slot();
    // Only the turn and the river are coloured; for a flop slot the colours keep their default.
    // Empty entries of the analyzer's board are left out, so the colours are worked out from known
    // cards alone.
    if (mNextCard && slot >= 3) {
        std::vector<Card> known;
        for (const std::optional<Card>& card : mBoard.analyzerBoard())
            if (card)
                known.push_back(*card);
        inputs.colors = BoardPickerColors::make(mNextCard(), slot, known);
    }
    // CardPicker::setInputs() returns early on equal inputs, so passing them on every refresh()
    // does not rebuild the picker.
    mPicker->setInputs(std::move(inputs));
}

// Spacings are rounded to whole pixels: at scale 1.25 the column gets 10 and the buttons 7.5,
// rounded to 8. The cast holds because the constructor fills mDividers with StreetDivider objects
// before it calls this.
void BoardSelectorView::applyScale()
{
    const double ws = mEnv.ws();
    layout()->setSpacing(qRound(spacing * ws));
    for (QWidget* divider : mDividers)
        static_cast<StreetDivider*>(divider)->setScale(ws);
    mButtons->setSpacing(qRound(buttonSpacing * ws));
}

} // namespace corvane
