/*
 * Keeps the five slots of a board and takes each manual change through one sequence: announce it,
 * record the slots as they stand, replace them, push them to the analyzer, then report the new
 * strings. An open gesture folds its changes into one undo step and one report, while the analyzer
 * is still updated at each of them. setBoard and reseed only replace the slots, so a board that
 * comes in through them is neither recorded nor sent back.
 */
#include "Corvane/analysis/BoardSlots.h"

#include "Corvane/analysis/CardPickerRules.h"
#include "Corvane/analysis/SpotCards.h"
#include "Corvane/app/UndoManager.h"
#include "Corvane/platform/ProcessEnvironment.h"
#include "CorvanePersistence/startup/SystemLog.h"

#include <QProcessEnvironment>

#include <algorithm>

namespace corvane {

using namespace Qt::StringLiterals;

namespace {

// Slot has no default constructor, so all five slots are spelled out.
constexpr BoardSlots::Slots emptyBoard()
{
    return {BoardSlots::Slot::empty(), BoardSlots::Slot::empty(), BoardSlots::Slot::empty(), BoardSlots::Slot::empty(),
            BoardSlots::Slot::empty()};
}

constexpr std::string_view UNKNOWN_TEXT = "?";

// Set only by attach(); reads as none once that board is gone.
QPointer<BoardSlots>& activeReference()
{
    static QPointer<BoardSlots> active;
    return active;
}

bool& traceFlag()
{
    // The environment is read on the first call only; a later setTraceReseeds overwrites this same
    // flag.
    static bool on = processEnvironment().contains(u"CORVANE_P8_TRACE"_s);
    return on;
}

// ["Ah", "", "?"]: the list as the trace shows it.
std::string listText(const std::vector<std::string>& items)
{
    std::string text = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += '"' + items[i] + '"';
    }
    return text + "]";
}

} // namespace

BoardSlots::BoardSlots(QObject* parent) : QObject(parent), mSlots(emptyBoard()) {}

BoardSlots::~BoardSlots() = default;

UndoManager* BoardSlots::sessionUndoManager() const
{
    return mUndoManager;
}

void BoardSlots::setSessionUndoManager(UndoManager* undoManager)
{
    mUndoManager = undoManager;
}

void BoardSlots::setExplicitTarget(std::optional<int> slot)
{
    if (slot && (*slot < 0 || *slot >= slotCount))
        slot.reset();
    mExplicitTarget = slot;
    emit explicitTargetChanged();
}

void BoardSlots::openGesture(const QString& name)
{
    mGestureName = name;
    mGestureRecorded = false;
}

void BoardSlots::closeGesture()
{
    // The gesture's state is cleared before the callback runs, so an edit made from within the
    // callback counts as one outside the gesture.
    const bool edited = mGestureEdited;
    mGestureName.reset();
    mGestureRecorded = false;
    mGestureEdited = false;
    if (edited && mOnManualEditApplied)
        mOnManualEditApplied(cardStrings());
}

void BoardSlots::place(std::optional<Card> card)
{
    // The target is settled first, so a full board causes no announcement and no undo step.
    const std::optional<int> target = targetSlot();
    if (!target)
        return;
    manualEdit();
    // Must come before setState, because the undo step copies mSlots as it is at this moment.
    recordUndo(u"Board Change"_s);
    Slots next = mSlots;
    next[std::size_t(*target)] = card ? Slot::of(*card) : Slot::unknown();
    // Dropping the explicit target sends the next card to the first empty slot again.
    setState(next, std::nullopt);
    changed();
}

bool BoardSlots::placeAdvancing(std::optional<Card> card)
{
    const std::optional<int> target = targetSlot();
    if (!target)
        return false;
    place(card);
    // Read after place, so the slot just filled counts as taken.
    std::array<bool, slotCount> filled{};
    for (std::size_t i = 0; i < mSlots.size(); ++i)
        filled[i] = !mSlots[i].isEmpty();
    // When no slot is found, the target stays cleared by place, and targetSlot falls back to the
    // first empty slot.
    const std::optional<int> advanced = CardPickerRules::nextOpenBoardSlot(*target, filled);
    if (!advanced)
        return false;
    setExplicitTarget(advanced);
    return true;
}

void BoardSlots::remove(int slot)
{
    if (slot < 0 || slot >= slotCount || mSlots[std::size_t(slot)].isEmpty())
        return;
    manualEdit();
    recordUndo(u"Board Change"_s);
    Slots next = mSlots;
    next[std::size_t(slot)] = Slot::empty();
    // Aiming at the emptied slot matters when an earlier one is empty too: with slots 1 and 3
    // empty after removing 3, the next card goes to 3, not to 1.
    setState(next, slot);
    changed();
}

void BoardSlots::clear()
{
    manualEdit();
    recordUndo(u"Clear Board"_s);
    setState(emptyBoard(), std::nullopt);
    changed();
}

void BoardSlots::setBoard(const Strings& board)
{
    // Starting from an empty board blanks the slots that a short list does not reach.
    Slots next = emptyBoard();
    for (std::size_t i = 0; i < std::min(board.size(), next.size()); ++i) {
        if (board[i] == UNKNOWN_TEXT)
            next[i] = Slot::unknown();
        else if (const std::optional<Card> card = Card::from(board[i]))
            next[i] = Slot::of(*card);
    }
    setState(next, std::nullopt);
}

void BoardSlots::dealRandomFlop(const SpotCards& spot, std::mt19937& random)
{
    const CardMask available = FULL_DECK & ~(spot.deadCardMask() | spot.exactEquityCardMask());
    std::vector<Card> deck;
    for (CardMask rest = available; rest;)
        deck.push_back(popLowest(rest));
    std::shuffle(deck.begin(), deck.end(), random);
    // The clear below records the gesture's single step, holding the board from before the deal;
    // the placements after it add none. One undo therefore brings the old board back.
    openGesture(u"Random Flop"_s);
    clear();
    // The clear left no explicit target, so the cards land in slots 0, 1 and 2. A deck of fewer
    // than three cards fills fewer slots.
    for (std::size_t i = 0; i < std::min<std::size_t>(3, deck.size()); ++i)
        place(deck[i]);
    closeGesture();
}

void BoardSlots::dealRandomFlop(const SpotCards& spot)
{
    // Seeded once and shared by all boards, so successive deals continue one random sequence.
    static std::mt19937 random{std::random_device{}()};
    dealRandomFlop(spot, random);
}

void BoardSlots::placeBoard(const Strings& board)
{
    openGesture(u"Board Change"_s);
    clear();
    for (const std::string& text : board) {
        const std::optional<Card> card = Card::from(text);
        if (!card)
            break;
        // Once the five slots are full, place finds no target and further cards change nothing.
        place(*card);
    }
    closeGesture();
}

void BoardSlots::attach(const std::shared_ptr<BoardAnalyzer>& analyzer)
{
    mAnalyzer = analyzer;
    // Set before the push, which does nothing for a board that is not the active one.
    activeReference() = this;
    pushToAnalyzer();
}

void BoardSlots::pushToAnalyzer()
{
    const std::shared_ptr<BoardAnalyzer> analyzer = mAnalyzer.lock();
    if (!analyzer || !isActive())
        return;
    BoardAnalyzer::Board board = analyzerBoard();
    if (board != analyzer->board())
        analyzer->setBoard(std::move(board));
}

void BoardSlots::reseed(const BoardAnalyzer::Board& board)
{
    // The comparison stops at the first empty slot. With Ah, an empty slot and Kd, an analyzer
    // board of just Ah counts as equal, and Kd stays in its slot.
    if (!isActive() || analyzerBoard() == board)
        return;
    if (traceReseeds()) {
        std::vector<std::string> given;
        for (const std::optional<Card>& entry : board)
            given.push_back(entry ? entry->description() : "nil");
        const std::string name = mTraceName.isEmpty() ? std::string("unnamed spot") : mTraceName.toStdString();
        SystemLog::write("[P8TRACE] reseed " + name + ": " + listText(cardStrings()) + " -> " + listText(given));
    }
    Slots next = emptyBoard();
    for (std::size_t i = 0; i < std::min(board.size(), next.size()); ++i)
        next[i] = board[i] ? Slot::of(*board[i]) : Slot::unknown();
    setState(next, std::nullopt);
}

BoardSlots* BoardSlots::activeBoard()
{
    return activeReference().data();
}

std::optional<int> BoardSlots::targetSlot() const
{
    // The explicit target may be a filled slot; place then replaces its card.
    if (mExplicitTarget)
        return mExplicitTarget;
    const auto empty = std::find_if(mSlots.begin(), mSlots.end(), [](const Slot& s) { return s.isEmpty(); });
    if (empty == mSlots.end())
        return std::nullopt;
    return int(empty - mSlots.begin());
}

BoardSlots::Strings BoardSlots::cardStrings() const
{
    Strings strings;
    for (const Slot& slot : mSlots) {
        if (const std::optional<Card> card = slot.card())
            strings.push_back(card->description());
        else
            strings.emplace_back(slot.isEmpty() ? std::string_view() : UNKNOWN_TEXT);
    }
    return strings;
}

BoardAnalyzer::Board BoardSlots::analyzerBoard() const
{
    BoardAnalyzer::Board board;
    for (const Slot& slot : mSlots) {
        // The analyzer's board has no form for a gap: Ah, Kd, empty, 7c becomes Ah, Kd, and 7c is
        // left out until the gap is filled.
        if (slot.isEmpty())
            break;
        board.push_back(slot.card());
    }
    return board;
}

CardMask BoardSlots::knownCards() const
{
    CardMask cards = 0;
    for (const Slot& slot : mSlots)
        if (const std::optional<Card> card = slot.card())
            cards |= card->mask();
    return cards;
}

bool BoardSlots::hasAnyCard() const
{
    return std::any_of(mSlots.begin(), mSlots.end(), [](const Slot& s) { return !s.isEmpty(); });
}

bool BoardSlots::traceReseeds()
{
    return traceFlag();
}

void BoardSlots::setTraceReseeds(bool on)
{
    traceFlag() = on;
}

void BoardSlots::setState(const Slots& next, std::optional<int> target)
{
    // Both fields are set before either signal goes out, so a listener to the first signal already
    // reads the new target. The signals are sent even when the values stay the same.
    mSlots = next;
    mExplicitTarget = target;
    emit cardSlotsChanged();
    emit explicitTargetChanged();
}

void BoardSlots::manualEdit()
{
    if (mOnManualEdit)
        mOnManualEdit();
}

void BoardSlots::changed()
{
    // The push happens inside a gesture too; only the report waits for closeGesture.
    pushToAnalyzer();
    if (mGestureName)
        mGestureEdited = true;
    else if (mOnManualEditApplied)
        mOnManualEditApplied(cardStrings());
}

void BoardSlots::recordUndo(const QString& name)
{
    if (!mUndoManager || !mUndoManager->isRegistrationEnabled())
        return;
    QString stepName = name;
    if (mGestureName) {
        // Only the first edit of a gesture registers a step. Its copy of the slots predates the
        // whole gesture, so later edits need none of their own.
        if (mGestureRecorded)
            return;
        stepName = *mGestureName;
        mGestureRecorded = true;
    }
    const Slots before = mSlots;
    mUndoManager->beginGroup();
    mUndoManager->registerUndo(this, [this, before, stepName] { restore(before, stepName); });
    mUndoManager->setActionName(stepName);
    mUndoManager->endGroup();
}

void BoardSlots::restore(const Slots& next, const QString& name)
{
    manualEdit();
    if (mUndoManager) {
        // Taken before setState replaces the slots. The opposite step runs this same function with
        // the boards swapped, which lets undo and redo alternate under one name.
        const Slots now = mSlots;
        mUndoManager->registerUndo(this, [this, now, name] { restore(now, name); });
        mUndoManager->setActionName(name);
    }
    // Ends a gesture that is still open. A later closeGesture then finds no edit and does not
    // report again, as the restored board is reported below.
    mGestureName.reset();
    mGestureRecorded = false;
    mGestureEdited = false;
    setState(next, std::nullopt);
    pushToAnalyzer();
    if (mOnManualEditApplied)
        mOnManualEditApplied(cardStrings());
}

} // namespace corvane
