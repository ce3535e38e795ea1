/*
 * Draws the controls for typing in a poker hand step by step, as rows that depend on the stage
 * HandEntryEngine finds in mPlan: a seat to act, a street to deal, or the end of the hand. A click
 * builds a new plan with the engine and sends it through write and commit to the spot store. mPlan
 * itself changes in setPlan, which rebuilds the rows, so a written plan shows once it comes back
 * that way. Board cards are the exception: they live in the session's BoardSlots and are merged
 * into the plan on commit. mPicking names the slot being filled and must agree with the popover
 * that holds the card grid.
 */
#include "Corvane/views/hands/HandEntryBar.h"

#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PlainTextButton.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/SegmentedControl.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/poker/CardGridPicker.h"
#include "Corvane/components/poker/CardSlotChip.h"
#include "Corvane/hands/HandBlockDisplay.h"
#include "Corvane/hands/HandEntryEngine.h"
#include "Corvane/hands/HandEntrySetup.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "CorvanePersistence/library/SpotModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

const QString undoText = u"↶ undo last"_s;
constexpr PlayingCard::Size chipSize{36, 46, 13, 14};

PushButton::Spec smallSpec(QString title)
{
    return {std::move(title), MacControlSize::small, false, true, false, std::nullopt, std::nullopt, std::nullopt};
}

// The board slots a street deals: flop 0 to 2, turn 3, river 4.
std::pair<int, int> streetSlots(HHStreet street)
{
    // The second number is exclusive, so the difference is the count of cards: 3 - 0 = 3 for the
    // flop, 4 - 3 = 1 for the turn. A street that is neither flop nor turn gets the river's slot.
    switch (street) {
    case HHStreet::flop: return {0, 3};
    case HHStreet::turn: return {3, 4};
    default: return {4, 5};
    }
}

// The pointer goes into plan.players, so it must not be kept once that plan is assigned or its
// players change. An unknown id gives null.
const SpotReplayStore::PlayerPlan* playerOf(const std::string& playerID, const SpotReplayStore::Plan& plan)
{
    for (const SpotReplayStore::PlayerPlan& player : plan.players)
        if (player.playerID == playerID)
            return &player;
    return nullptr;
}

// Gives the first player flagged as hero, or null when the plan has none; callers then work with
// an empty hand. The pointer lives as long as the plan's player list.
const SpotReplayStore::PlayerPlan* heroOf(const SpotReplayStore::Plan& plan)
{
    for (const SpotReplayStore::PlayerPlan& player : plan.players)
        if (player.isHero)
            return &player;
    return nullptr;
}

// The row is joined to its parent layout before anything is put in it, so widgets added later
// become children of mFace and are deleted with it. Callers must not delete the row.
QHBoxLayout* newRow(QVBoxLayout& rows, double spacing)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(std::lround(spacing)));
    rows.addLayout(row);
    return row;
}

// The ranking with the player taken out when he is in it, else among the best hands.
HandEntryEngine::Ranking toggled(HandEntryEngine::Ranking ranking, const std::string& playerID)
{
    const auto has = [&playerID](const std::vector<std::string>& group) {
        return std::ranges::find(group, playerID) != group.end();
    };
    // With A first and B second, [[A], [B]], toggling A gives [[B]] and B moves up to the best
    // group; toggling C instead gives [[A, C], [B]].
    if (std::ranges::any_of(ranking, has)) {
        for (std::vector<std::string>& group : ranking)
            std::erase(group, playerID);
        // A group left empty would keep its rank, and the next player marked could join a group
        // that stands above or beside nobody.
        std::erase_if(ranking, [](const std::vector<std::string>& group) { return group.empty(); });
        return ranking;
    }
    // front() on an empty vector is undefined, so the first winner needs a group made for him.
    if (ranking.empty())
        ranking.emplace_back();
    ranking.front().push_back(playerID);
    return ranking;
}

// An index past the end gives no card, which addChip draws as an empty slot. A negative index
// turns into a huge unsigned number and ends the same way.
std::optional<Card> cardAt(const std::vector<std::string>& cards, int index)
{
    return std::size_t(index) < cards.size() ? Card::from(cards[std::size_t(index)]) : std::nullopt;
}

} // namespace

// The bar

HandEntryBar::HandEntryBar(Inputs inputs, const Theme& theme, QWidget* parent)
    : QWidget(parent), mInputs(std::move(inputs)), mEnv(this, theme)
{
    setAccessibleName(u"Hand entry"_s);
    mColumn = new QVBoxLayout(this);
    mPickerAnchor = inWindowPopover(this, QString(), theme, [this] { return makePicker(); });
    // Handles a popover closed without a pick: the target is still set, so it is dropped and the
    // rows are redrawn without its mark. pick and setPicking change mPicking before they close the
    // popover, so this finds it empty and does nothing.
    connect(mPickerAnchor, &InWindowPanelAnchor::presentedChanged, this, [this](bool presented) {
        if (!presented && mPicking) {
            mPicking.reset();
            rebuild();
        }
    });
    // Sizes and colours are worked out while the rows are built, so a change of scale or
    // appearance needs new rows.
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] { rebuild(); });
    connect(&theme, &Theme::appearanceChanged, this, [this] { rebuild(); });
    // Board chips copy their slot when they are made and go stale when the board changes. The
    // other stages draw no board chips and can keep their rows.
    connect(&mInputs.session.boardSlots(), &BoardSlots::cardSlotsChanged, this, [this] {
        if (HandEntryEngine::state(mPlan).stage.board())
            rebuild();
    });
    rebuild();
}

HandEntryBar::~HandEntryBar()
{
    // Cuts the link before the members are destroyed: a presentedChanged signal sent while the
    // base class is being torn down would otherwise run the lambda on an mPicking that no longer
    // exists.
    disconnect(mPickerAnchor, nullptr, this, nullptr);
}

void HandEntryBar::setPlan(SpotReplayStore::Plan plan)
{
    // An equal plan keeps the present widgets, and with them the keyboard focus.
    if (mBuilt && plan == mPlan)
        return;
    mPlan = std::move(plan);
    rebuild();
}

// A hero in seat BTN reads "BTN (H)", and "H" without a position. Another player shows his
// position, or his id when that is empty; an id the plan doesn't know is shown as it is.
QString HandEntryBar::playerLabel(const std::string& playerID, const SpotReplayStore::Plan& plan)
{
    const SpotReplayStore::PlayerPlan* player = playerOf(playerID, plan);
    if (!player)
        return QString::fromStdString(playerID);
    const QString position = QString::fromStdString(player->position);
    if (player->isHero)
        return position.isEmpty() ? u"H"_s : position + u" (H)"_s;
    return position.isEmpty() ? QString::fromStdString(playerID) : position;
}

void HandEntryBar::rebuild()
{
    mBuilt = true;
    const double ws = mEnv.ws();
    // Rounded to whole pixels, halves away from zero: at a scale of 1.5 the side margin is 13.5
    // and becomes 14, the top one 10.5 and becomes 11.
    mColumn->setContentsMargins(int(std::lround(9 * ws)), int(std::lround(7 * ws)), int(std::lround(9 * ws)),
                                int(std::lround(7 * ws)));
    // Deletion is deferred because a rebuild can start inside a click on one of the old face's own
    // children, as when a chip calls setPicking. Deleting at once would destroy the chip while its
    // callback is running. Hiding keeps the old rows from showing beside the new ones.
    if (mFace) {
        mFace->hide();
        mFace->deleteLater();
    }
    // These point to children of the old face. A builder sets just the ones its stage has, so the
    // rest must be null, or resetAmount and the accessors would reach widgets that are about to be
    // deleted.
    mHeadline = nullptr;
    mUndo = nullptr;
    mButtons.clear();
    mAmount = nullptr;
    mWinners = nullptr;
    mPotWinner = nullptr;
    mShowed = nullptr;
    mSkipNote = nullptr;
    mChips.clear();

    mFace = new QWidget(this);
    auto* rows = new QVBoxLayout(mFace);
    rows->setContentsMargins(0, 0, 0, 0);
    const HandEntryEngine::State state = HandEntryEngine::state(mPlan);
    rows->setSpacing(int(std::lround((state.stage.showdown() ? 7 : 6) * ws)));
    // The order matters to the builders: buildActing and buildShowdown dereference their stage
    // without a check, so a stage that is neither acting nor board has to be a showdown.
    if (state.stage.acting())
        buildActing(*rows);
    else if (const std::optional<HHStreet> street = state.stage.board())
        buildBoard(*rows, *street);
    else
        buildShowdown(*rows);
    // The three builders place the undo button in their own headline row; its state and its action
    // are the same for all of them and are set here once.
    if (mUndo) {
        mUndo->setEnabled(state.canUndo);
        connect(mUndo, &QAbstractButton::clicked, this, [this] { write(HandEntryEngine::takeBack(mPlan)); });
    }
    mColumn->addWidget(mFace);
    mFace->show();
    // Comes after the builders because it fills the amount field that buildActing may just have
    // made.
    resetAmount();
}

QLabel* HandEntryBar::addText(QHBoxLayout& row, const QString& text, bool strong, const NamedColor& color)
{
    auto* label = new QLabel(text);
    label->setFont(TypeStyle::caption.font(mEnv.ws(), strong ? std::optional(QFont::DemiBold) : std::nullopt));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color.resolve(mEnv.appearance()));
    label->setPalette(palette);
    // Player ids and positions end up in these labels; plain text keeps a "<" in them from being
    // read as markup.
    label->setTextFormat(Qt::PlainText);
    row.addWidget(label);
    return label;
}

void HandEntryBar::addUndo(QHBoxLayout& row)
{
    // The padding keeps the focus ring off the title.
    mUndo = new PlainTextButton(undoText, TypeStyle::caption, QSizeF(5, 3),
                                {.help = u"Take back the last action"_s, .disabledOpacity = 0.45}, mEnv.theme());
    mUndo->setAccessibleName(u"Undo last action"_s);
    row.addWidget(mUndo, 0, Qt::AlignVCenter);
}

PushButton* HandEntryBar::addButton(QHBoxLayout& row, const QString& title, std::function<void()> action)
{
    auto* button = new PushButton(smallSpec(title), std::move(action), mEnv.theme());
    button->setAccessibleName(title);
    row.addWidget(button);
    // Kept so that button() can find it by title until the next rebuild.
    mButtons.push_back(button);
    return button;
}

CardSlotChip* HandEntryBar::addChip(QHBoxLayout& row, const PickTarget& target, std::optional<Card> card)
{
    CardSlotChip::Options options;
    // For a board target the card argument is ignored and the slot is read from the session, which
    // owns the board; the other targets show the card passed in.
    const bool board = std::holds_alternative<BoardPick>(target);
    if (board)
        options.slot = mInputs.session.boardSlots().cardSlots()[std::size_t(std::get<BoardPick>(target).slot)];
    else
        options.slot = card ? BoardSlots::Slot::of(*card) : BoardSlots::Slot::empty();
    options.size = chipSize;
    // An empty mPicking equals no target, so no chip is marked while nothing is being picked.
    options.isTarget = mPicking == target;
    options.emptyHelp = board ? u"Deal this card"_s : u"Add a card"_s;
    options.filledHelp = board ? u"Click to replace; ✕ to remove"_s : u"Click to replace"_s;
    // The callbacks hold their own copy of target, since callers pass a temporary that is gone
    // long before a click.
    auto* chip = new CardSlotChip(
        options, [this, target] { setPicking(target); }, [this, target] { removeCard(target); }, mEnv.theme(),
        mInputs.settings);
    if (options.slot.isEmpty())
        chip->setAccessibleName(u"Add a card"_s);
    row.addWidget(chip, 0, Qt::AlignVCenter);
    mChips.emplace_back(target, chip);
    return chip;
}

void HandEntryBar::buildActing(QVBoxLayout& rows)
{
    const double ws = mEnv.ws();
    const HandEntryEngine::Seat seat = *HandEntryEngine::state(mPlan).stage.acting();
    const SpotReplayStore::PlayerPlan* player = playerOf(seat.playerID, mPlan);
    QHBoxLayout* first = newRow(rows, 7 * ws);
    mHeadline = addText(*first,
                        QString::fromStdString(seat.position) + (player && player->isHero ? u" (you)"_s : QString()) +
                            u" to act"_s,
                        true, Palette::accent);
    addUndo(*first);
    first->addStretch(1);

    QHBoxLayout* second = newRow(rows, 6 * ws);
    // The move is fixed when the button is made, but mPlan is read at the click, so the move is
    // added to the plan the bar holds at that moment.
    const auto record = [this](HandEntryEngine::Move move) {
        return [this, move] { write(HandEntryEngine::record(move, mPlan)); };
    };
    addButton(*second, u"Fold"_s, record(HandEntryEngine::Move::fold()));
    // Check and call are one move to the engine; the amount owed decides the wording alone.
    const QString call =
        seat.toCall == 0
            ? u"Check"_s
            : u"Call "_s + QString::fromStdString(HandBlockDisplay::bbNumber(seat.toCall, mPlan.bigBlindChips, true));
    addButton(*second, call, record(HandEntryEngine::Move::checkOrCall()));
    if (seat.canRaise) {
        // The button reads "Bet" at level 0 and "Raise to" above it. Either way raise() does the
        // work, with the same field.
        addButton(*second, HandEntryEngine::walk(mPlan).level != 0 ? u"Raise to"_s : u"Bet"_s, [this] { raise(); });
        // The field reads and writes mAmountText instead of keeping the text itself, so what was
        // typed outlives a rebuild, which replaces the field.
        mAmount = new MacTextField(
            {[this] { return mAmountText; }, [this](const QString& text) { mAmountText = text; }},
            {.label = u"Raise to, in big blinds"_s, .kind = MacTextField::Kind::amount, .size = MacControlSize::small},
            mEnv.theme());
        mAmount->setFixedWidth(int(std::lround(54 * ws)));
        // Return in the field does the same as the button. If the editor isn't a QLineEdit the
        // cast gives null and the button remains the way to raise.
        if (auto* line = qobject_cast<QLineEdit*>(mAmount->editor()))
            connect(line, &QLineEdit::returnPressed, this, [this] { raise(); });
        second->addWidget(mAmount, 0, Qt::AlignVCenter);
        addText(*second, u"bb"_s, false, Palette::textSecondary);
    }
    addButton(*second, u"All-in"_s, record(HandEntryEngine::Move::allIn()));
    second->addStretch(1);
}

void HandEntryBar::buildBoard(QVBoxLayout& rows, HHStreet street)
{
    const double ws = mEnv.ws();
    const auto [firstSlot, endSlot] = streetSlots(street);
    const int count = endSlot - firstSlot;
    QHBoxLayout* first = newRow(rows, 7 * ws);
    mHeadline = addText(*first,
                        u"Deal the "_s + QString::fromUtf8(rawValue(street)) + u" — pick "_s + QString::number(count) +
                            (count == 1 ? u" card"_s : u" cards"_s),
                        true, Palette::textPrimary);
    addUndo(*first);
    first->addStretch(1);

    QHBoxLayout* second = newRow(rows, 6 * ws);
    const BoardSlots& board = mInputs.session.boardSlots();
    bool anyEmpty = false;
    for (int slot = firstSlot; slot < endSlot; ++slot) {
        // No card is passed because addChip takes board cards from the session.
        addChip(*second, BoardPick{slot}, std::nullopt);
        anyEmpty = anyEmpty || board.cardSlots()[std::size_t(slot)].isEmpty();
    }
    // Both titles run the same step, with the board's cards read at the click. An empty slot
    // changes the wording and adds the note, but doesn't hold the hand up.
    addButton(*second, anyEmpty ? u"Skip"_s : u"Deal"_s,
              [this] { write(HandEntryEngine::advance(mPlan, mInputs.session.boardSlots().cardStrings())); });
    if (anyEmpty)
        mSkipNote = addText(*second, u"— BOARD fills it later"_s, false, Palette::textSecondary);
    second->addStretch(1);
}

void HandEntryBar::buildShowdown(QVBoxLayout& rows)
{
    const double ws = mEnv.ws();
    const HandEntryEngine::State state = HandEntryEngine::state(mPlan);
    // rebuild has already ruled out the other two stages, so the showdown is there to be
    // dereferenced.
    const HandEntryEngine::Stage::Showdown showdown = *state.stage.showdown();
    QHBoxLayout* first = newRow(rows, 7 * ws);
    mHeadline = addText(*first, showdown.foldedOut ? u"Hand over — who won?"_s : u"River complete — who won?"_s, true,
                        Palette::textPrimary);
    addText(*first,
            u"pot "_s + QString::fromStdString(HandBlockDisplay::bbText(
                            state.pot, mPlan.moneyUnit == HHMoneyUnit::cents, mPlan.bigBlindChips)),
            false, Palette::textSecondary);
    addUndo(*first);
    first->addStretch(1);

    QHBoxLayout* winnersRow = newRow(rows, 6 * ws);
    std::vector<SegmentedControl::Segment<std::string>> segments;
    for (const std::string& id : showdown.contenders)
        segments.push_back({id, playerLabel(id, mPlan), std::nullopt});
    // The marked segments come from the plan's winners, while a click edits the ranking. Clicking
    // one player therefore leaves the others marked, which is how a split pot is entered.
    mWinners =
        new SegmentedControl(segments, std::function<bool(const std::string&)>([this](const std::string& id) {
                                 const std::vector<std::string> ids = winnerIDs();
                                 return std::ranges::find(ids, id) != ids.end();
                             }),
                             std::function<void(const std::string&)>([this](const std::string& id) {
                                 write(HandEntryEngine::ranked(
                                     mPlan, toggled(HandEntryEngine::currentRanking(mPlan), id), {}, std::nullopt));
                             }),
                             {u"Winners"_s, MacControlSize::small, 0, true, std::nullopt, std::nullopt}, mEnv.theme());
    winnersRow->addWidget(mWinners, 0, Qt::AlignVCenter);
    winnersRow->addStretch(1);

    // A pot none of the marked winners was in still needs its own.
    const HandEntryEngine::Ranking ranking = HandEntryEngine::currentRanking(mPlan);
    const std::vector<HandEntryEngine::Pot> pots = HandEntryEngine::pots(mPlan);
    const auto shared = HandEntryEngine::shares(pots, ranking);
    // shared runs parallel to pots. The question is held back until a first winner is marked, and
    // a pot is passed over when it has a winner or nobody contends for it. Say A, B and C are in
    // the main pot and B and C in a side pot: marking A leaves the side pot without a share, so B
    // and C are offered.
    for (std::size_t at = 0; at < pots.size() && !ranking.empty(); ++at) {
        if (!shared[at].empty() || pots[at].contenders.empty())
            continue;
        QHBoxLayout* row = newRow(rows, 6 * ws);
        const QString question =
            u"Who won the "_s + QString::fromStdString(HandBlockDisplay::potName(at, pots.size())) + u" ("_s +
            QString::fromStdString(
                HandBlockDisplay::bbText(pots[at].chips, mPlan.moneyUnit == HHMoneyUnit::cents, mPlan.bigBlindChips)) +
            u")?"_s;
        addText(*row, question, false, Palette::textSecondary);
        std::vector<SegmentedControl::Segment<std::string>> potSegments;
        for (const std::string& id : pots[at].contenders)
            potSegments.push_back({id, playerLabel(id, mPlan), std::nullopt});
        // Nothing is ever shown as chosen: an answer gives the pot its winner, and the next build
        // leaves the question out.
        auto* pick = new SegmentedControl(
            potSegments, std::function<bool(const std::string&)>([](const std::string&) { return false; }),
            std::function<void(const std::string&)>([this, ranking](const std::string& id) {
                // The answer goes in as a new group below the present ones, so the winners already
                // marked keep their pots: [[A]] becomes [[A], [B]] when B takes the side pot.
                HandEntryEngine::Ranking next = ranking;
                next.push_back({id});
                write(HandEntryEngine::ranked(mPlan, next, {}, std::nullopt));
            }),
            {question, MacControlSize::small, 0, true, std::nullopt, std::nullopt}, mEnv.theme());
        mPotWinner = pick;
        row->addWidget(pick, 0, Qt::AlignVCenter);
        row->addStretch(1);
        // One question at a time, because the answer may settle later pots too; the loop looks
        // again on the next rebuild.
        break;
    }

    const double labelWidth = 84 * ws;
    for (const std::string& id : HandEntryEngine::contenders(mPlan)) {
        QHBoxLayout* row = newRow(rows, 6 * ws);
        QLabel* label = addText(*row, playerLabel(id, mPlan) + u" shows"_s, false, Palette::textSecondary);
        label->setFixedWidth(int(std::lround(labelWidth)));
        const SpotReplayStore::PlayerPlan* player = playerOf(id, mPlan);
        const std::vector<std::string> shown = player ? player->shownCards : std::vector<std::string>{};
        // Two chips are drawn whatever is known: with one shown card, index 0 is filled and index
        // 1 is an empty slot to click.
        for (int index = 0; index < 2; ++index)
            addChip(*row, ShownPick{id, index}, cardAt(shown, index));
        row->addStretch(1);
    }

    QHBoxLayout* heroRow = newRow(rows, 6 * ws);
    QLabel* yours = addText(*heroRow, u"Your cards"_s, false, Palette::textSecondary);
    yours->setFixedWidth(int(std::lround(labelWidth)));
    const SpotReplayStore::PlayerPlan* hero = heroOf(mPlan);
    const std::vector<std::string> hole = hero ? hero->holeCards : std::vector<std::string>{};
    for (int index = 0; index < 2; ++index)
        addChip(*heroRow, HeroPick{index}, cardAt(hole, index));
    // The box is offered to a hero who is still contending; one who folded has no showdown to show
    // at.
    if (hero && std::ranges::find(showdown.contenders, hero->playerID) != showdown.contenders.end()) {
        // Without hole cards there is nothing to turn over: the box stays off.
        const bool shows = !hole.empty() && HandEntryEngine::heroShowed(mPlan);
        mShowed =
            new MacToggle({[shows] { return shows; },
                           [this](const bool&) {
                               // Looks the hero up again at the click, since the plan may have
                               // been replaced after the box was built. The new value comes from
                               // flipping the plan's own flag, not from the box's argument.
                               const SpotReplayStore::PlayerPlan* heroNow = heroOf(mPlan);
                               if (!heroNow || heroNow->holeCards.empty())
                                   return;
                               write(HandEntryEngine::finish(mPlan, HandEntryEngine::currentRanking(mPlan),
                                                             heroNow->holeCards, !HandEntryEngine::heroShowed(mPlan)));
                           }},
                          {u"showed"_s, MacToggle::Kind::checkbox, MacControlSize::small, std::nullopt, true,
                           !hole.empty(), std::nullopt,
                           shows ? u"On: you turned these over. Click if you mucked."_s
                                 : u"Off: you mucked. Click if you showed them."_s},
                          mEnv.theme());
        heroRow->addWidget(mShowed, 0, Qt::AlignVCenter);
    }
    heroRow->addStretch(1);
    // Writes nothing itself: the edits made above were committed click by click.
    addButton(*heroRow, u"Finish"_s, [this] {
        if (mInputs.onFinish)
            mInputs.onFinish();
    });
}

std::vector<std::string> HandEntryBar::winnerIDs() const
{
    std::vector<std::string> ids;
    for (const SpotReplayStore::WinnerPlan& winner : mPlan.winners)
        ids.push_back(winner.playerID);
    return ids;
}

// Refilled when the acting seat or its default raise changes; typing holds until then.
void HandEntryBar::resetAmount()
{
    const HandEntryEngine::State state = HandEntryEngine::state(mPlan);
    const HandEntryEngine::Seat* seat = state.stage.acting();
    // The key is position and default raise in chips, such as "BTN/600". Without an acting seat it
    // is empty, so after a board stage the field is refilled even for the same seat and raise.
    const QString key =
        seat ? QString::fromStdString(seat->position) + u"/"_s + QString::number(seat->defaultRaiseTo) : QString();
    if (key != mAmountKey) {
        mAmountKey = key;
        if (seat)
            mAmountText =
                QString::fromStdString(HandBlockDisplay::bbNumber(seat->defaultRaiseTo, mPlan.bigBlindChips, false));
    }
    // Needed even when the key is unchanged, because the field is new after a rebuild and has to
    // take over the kept text.
    if (mAmount)
        mAmount->refresh();
}

void HandEntryBar::raise()
{
    const HandEntryEngine::Seat* seat = HandEntryEngine::state(mPlan).stage.acting();
    if (!seat)
        return;
    // Uses mAmountText, which the field's setter fills, so the button and the Return key raise by
    // the same text. It is written in big blinds, hence the big blind's size in chips.
    const std::int64_t chips =
        HandEntrySetup::chips(mAmountText.toStdString(), seat->defaultRaiseTo, mPlan.bigBlindChips);
    write(HandEntryEngine::record(HandEntryEngine::Move::raiseTo(chips), mPlan));
}

// Leaves mPlan alone. Code after a write must not count on the bar holding the new plan, as that
// depends on a call to setPlan.
void HandEntryBar::write(const SpotReplayStore::Plan& next)
{
    commit(next, mInputs.session, mInputs.store);
}

void HandEntryBar::commit(const SpotReplayStore::Plan& plan, SpotSession& session, SpotStore& store)
{
    // Without a spot there is nowhere to keep the plan, and the edit is dropped.
    const std::optional<Uuid> id = session.spotID();
    if (!id)
        return;
    // The board goes in first so that the stage below is judged with the cards now on the table.
    SpotReplayStore::Plan next = HandEntryEngine::withBoard(plan, session.boardSlots().cardStrings());
    const HandEntryEngine::State state = HandEntryEngine::state(next);
    // When everyone else has folded there is nothing to ask: with BTN as the one contender and no
    // winner yet, BTN is entered as the winner. Two contenders, or a winner already marked, leave
    // the plan as it is.
    if (const HandEntryEngine::Stage::Showdown* showdown = state.stage.showdown();
        showdown && showdown->foldedOut && next.winners.empty() && showdown->contenders.size() == 1)
        next = HandEntryEngine::rebuild(next, {showdown->contenders.front()}, {}, std::nullopt);
    // Set before the store is touched, so whatever reacts to the refresh already finds hand entry
    // open. It stays set even if the spot's model can't be found.
    session.setHandEntryOpen(true);
    const std::shared_ptr<SpotModel> spot = store.spotModel(*id);
    if (!spot)
        return;
    SpotReplayStore::attach(next, *spot, store, true);
    // Last, so that the refresh sees the attached plan.
    store.refresh();
}

// Joins the board, the dead cards and the players' hole and shown cards. Text that gives no card
// is skipped, and a card listed twice sets the same bit. The card in the slot being replaced
// counts as used too.
CardMask HandEntryBar::usedCards() const
{
    CardMask used = mInputs.session.boardSlots().knownCards();
    std::vector<std::string> texts = mInputs.session.deadCards();
    for (const SpotReplayStore::PlayerPlan& player : mPlan.players) {
        texts.insert(texts.end(), player.holeCards.begin(), player.holeCards.end());
        texts.insert(texts.end(), player.shownCards.begin(), player.shownCards.end());
    }
    for (const std::string& text : texts)
        if (const std::optional<Card> card = Card::from(text))
            used |= card->mask();
    return used;
}

void HandEntryBar::setPicking(std::optional<PickTarget> target)
{
    mPicking = std::move(target);
    // The label is set before the popover opens, so it names the new target from the start.
    if (mPicking)
        mPickerAnchor->setLabel(pickStatus(*mPicking));
    // With the popover already open, a click on another chip changes the target and updates it in
    // place instead of presenting it a second time.
    if (mPicking && mPickerAnchor->isPresented())
        mPickerAnchor->update();
    else
        mPickerAnchor->setPresented(mPicking.has_value());
    rebuild();
}

QString HandEntryBar::pickStatus(const PickTarget& target) const
{
    if (const auto* shown = std::get_if<ShownPick>(&target))
        return playerLabel(shown->playerID, mPlan) + u" shows"_s;
    return std::holds_alternative<HeroPick>(target) ? u"Your cards"_s : u"Deal a card"_s;
}

CardGridPicker* HandEntryBar::picker() const
{
    // The cast holds because makePicker is where mPicker is set, and it stores a CardGridPicker.
    return static_cast<CardGridPicker*>(mPicker.data());
}

QWidget* HandEntryBar::makePicker()
{
    // The anchor calls this when it needs content, so the target has to be set before the popover
    // is presented.
    if (!mPicking)
        return nullptr;
    // The used cards are a snapshot from this moment. Cancelling goes through the anchor, whose
    // presentedChanged handler then clears mPicking.
    auto* picker =
        new CardGridPicker({pickStatus(*mPicking), usedCards(), [this] { mPickerAnchor->setPresented(false); },
                            [this](Card card) { pick(card); }},
                           mEnv.theme(), mInputs.settings);
    mPicker = picker;
    return picker;
}

void HandEntryBar::pick(Card card)
{
    if (!mPicking)
        return;
    // Copied and cleared before the popover closes; otherwise the presentedChanged handler would
    // find a target and rebuild in the middle of the pick.
    const PickTarget target = *mPicking;
    mPicking.reset();
    mPickerAnchor->setPresented(false);
    const std::string code = card.description();
    // Puts the code at index and closes gaps. {"Ah"} with "Kd" at 1 gives {"Ah", "Kd"}; an empty
    // list with "Kd" at 1 is first widened to two blanks and ends as {"Kd"}, so the card appears
    // in the first slot.
    const auto filled = [&code](std::vector<std::string> cards, int index) {
        if (cards.size() <= std::size_t(index))
            cards.resize(std::size_t(index) + 1);
        cards[std::size_t(index)] = code;
        std::erase(cards, std::string());
        return cards;
    };
    if (const auto* hero = std::get_if<HeroPick>(&target)) {
        const SpotReplayStore::PlayerPlan* player = heroOf(mPlan);
        const std::vector<std::string> cards =
            filled(player ? player->holeCards : std::vector<std::string>{}, hero->index);
        // The ranking and the showed flag are handed back as they stand, so that choosing a hole
        // card doesn't undo them.
        write(HandEntryEngine::finish(mPlan, HandEntryEngine::currentRanking(mPlan), cards,
                                      HandEntryEngine::heroShowed(mPlan)));
    } else if (const auto* shown = std::get_if<ShownPick>(&target)) {
        const SpotReplayStore::PlayerPlan* player = playerOf(shown->playerID, mPlan);
        const std::vector<std::string> cards =
            filled(player ? player->shownCards : std::vector<std::string>{}, shown->index);
        write(HandEntryEngine::ranked(mPlan, HandEntryEngine::currentRanking(mPlan), {{shown->playerID, cards}},
                                      std::nullopt));
    } else {
        const int slot = std::get<BoardPick>(target).slot;
        BoardSlots& board = mInputs.session.boardSlots();
        // Aims the board at the clicked slot, so the card lands there and not in a slot the board
        // would choose.
        board.setExplicitTarget(slot);
        // The board's edit hook deals the street once its slots are full.
        board.place(card);
    }
    // The chip's target mark has to go even when no new plan arrives, for setPlan skips one that
    // is equal.
    rebuild();
}

void HandEntryBar::removeCard(const PickTarget& target)
{
    if (const auto* board = std::get_if<BoardPick>(&target)) {
        mInputs.session.boardSlots().remove(board->slot);
        return;
    }
    if (const auto* shown = std::get_if<ShownPick>(&target)) {
        const SpotReplayStore::PlayerPlan* player = playerOf(shown->playerID, mPlan);
        // An index with no card behind it is ignored; erasing there would run past the end.
        if (!player || std::size_t(shown->index) >= player->shownCards.size())
            return;
        std::vector<std::string> cards = player->shownCards;
        // Later cards move down: taking index 0 from {"Ah", "Kd"} leaves {"Kd"} in the first slot.
        cards.erase(cards.begin() + shown->index);
        write(HandEntryEngine::ranked(mPlan, HandEntryEngine::currentRanking(mPlan), {{shown->playerID, cards}},
                                      std::nullopt));
        return;
    }
    // Board and shown picks have returned by now, so a hero pick is left. A further kind of target
    // would make std::get throw here.
    const int index = std::get<HeroPick>(target).index;
    const SpotReplayStore::PlayerPlan* hero = heroOf(mPlan);
    if (!hero || std::size_t(index) >= hero->holeCards.size())
        return;
    std::vector<std::string> cards = hero->holeCards;
    cards.erase(cards.begin() + index);
    write(HandEntryEngine::finish(mPlan, HandEntryEngine::currentRanking(mPlan), cards,
                                  HandEntryEngine::heroShowed(mPlan)));
}

// Matches the whole visible title, amount included for a call, and gives null when the present
// stage has no such button. The pointer is good until the next rebuild.
PushButton* HandEntryBar::button(const QString& title) const
{
    for (PushButton* button : mButtons)
        if (button->spec().title == title)
            return button;
    return nullptr;
}

void HandEntryBar::paintEvent(QPaintEvent*)
{
    const double ws = mEnv.ws();
    const Appearance appearance = mEnv.appearance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline is drawn inside the edge: half its width in.
    const QRectF frame = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    QColor fill = Palette::surface.resolve(appearance);
    // Multiplies the colour's own alpha instead of replacing it: an opaque surface ends at 0.6,
    // one at 0.5 at 0.3.
    fill.setAlphaF(fill.alphaF() * 0.6);
    painter.setBrush(fill);
    painter.setPen(QPen(Palette::divider.resolve(appearance), 0.5));
    painter.drawRoundedRect(frame, 6 * ws, 6 * ws);
}

} // namespace corvane
