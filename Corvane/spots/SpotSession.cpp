/*
 * Holds the state of one open spot: its texts and flags, board, dead cards and overrides, and for
 * each seat a range model, a mirror of it and a set of filters. Slot 0 is the Hero and the
 * following slots are the villains. Most setters return early when the value is unchanged and
 * otherwise store it and emit one signal, so repeating a call is harmless to listeners. Seat
 * lookups answer null for a slot out of range. For equity, the chosen sides are stored in the live
 * model first, and each request is then built from the session and those sides.
 */
#include "Corvane/spots/SpotSession.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/equity/EquityRequest.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/ranges/RangeSizeText.h"
#include "Corvane/spots/SeatOperations.h"
#include "CorvanePersistence/library/SpotFields.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// The group's card stays open; only the membership clicks stop.
void endActiveGroup(MatrixModel& model)
{
    // toggleActive is used as an off switch here, which works only because it is given the group
    // that is active now.
    if (const std::optional<Uuid> active = model.activeGroupID())
        model.toggleActive(*active);
}

} // namespace

SpotStartsWith spotStartsWith(const std::optional<QString>& stored)
{
    // Only the exact text "hero" selects the Hero; a missing or different value gives the villain.
    return stored && *stored == u"hero"_s ? SpotStartsWith::hero : SpotStartsWith::villain;
}

SpotStartsWith spotStartsWith(const Preferences& defaults)
{
    return spotStartsWith(defaults.string(QString::fromLatin1(spotStartsWithKey)));
}

// mLiveEquity is built from mAnalytics, so the class must declare mAnalytics first: members are
// initialized in the order of declaration, not in that of this list.
SpotSession::SpotSession(Executor& executor, EquityLiveModel::Compute compute, AnalyticsRecorder analytics,
                         QObject* parent)
    : QObject(parent), mAnalyzer(std::make_shared<BoardAnalyzer>(false, nullptr, executor)), mEquity(executor),
      mAnalytics(std::move(analytics)), mLiveEquity(executor, std::move(compute), mAnalytics)
{
    for (int slot = 0; slot < seatCount; ++slot) {
        mModels[slot] = std::make_unique<MatrixModel>();
        mMirrors[slot] = std::make_shared<HandRange>();
        mFilters[slot] = std::make_unique<FilterModel>();
        mModels[slot]->setMirror(mMirrors[slot]);
    }
    // All seats and the board get the same undo manager, so their edits share one history.
    for (const auto& model : mModels)
        model->setSessionUndoManager(&mUndoManager);
    mBoardSlots.setSessionUndoManager(&mUndoManager);
    mBoardSlots.setTraceName(QString::fromStdString(mId.uuidString()));
    // The played-hand reader reads the spot again after every board change.
    connect(&mBoardSlots, &BoardSlots::cardSlotsChanged, this, [this] { announceBoardSlotsChange(); });
}

SpotSession::~SpotSession() = default;

void SpotSession::setName(const QString& name)
{
    if (mName == name)
        return;
    mName = name;
    emit nameChanged();
}

QString SpotSession::displayName() const
{
    return mName.isEmpty() ? u"Untitled"_s : mName;
}

void SpotSession::setNotes(const QString& notes)
{
    if (mNotes == notes)
        return;
    mNotes = notes;
    emit notesChanged();
}

void SpotSession::setIsDraft(bool isDraft)
{
    if (mIsDraft == isDraft)
        return;
    mIsDraft = isDraft;
    emit isDraftChanged();
}

// Starting with the villain makes only the first villain present and selects slot 1; starting with
// the Hero leaves no villain and selects slot 0. Whether the Hero is present is not touched.
void SpotSession::layOutNewDraft(SpotStartsWith seat)
{
    mDraftBirthCast = seat;
    setIsDraft(true);
    const bool onVillain = seat == SpotStartsWith::villain;
    setVillainsPresent({onVillain, false, false});
    setActiveCast(onVillain ? 1 : 0);
}

void SpotSession::setAnalysisShown(AnalysisShown shown)
{
    // Stored without a comparison, so this emits at each call, even for an equal value.
    mAnalysisShown = std::move(shown);
    emit analysisShownChanged();
}

void SpotSession::setAnalysisOverrides(SpotOverrides overrides)
{
    if (mAnalysisOverrides == overrides)
        return;
    mAnalysisOverrides = std::move(overrides);
    emit analysisOverridesChanged();
}

void SpotSession::setDeadCards(std::vector<std::string> deadCards)
{
    // The comparison uses the normalized list, so input that comes out the same after normalizing
    // emits nothing.
    std::vector<std::string> normalized = normalizedDeadCards(deadCards);
    if (mDeadCards == normalized)
        return;
    mDeadCards = std::move(normalized);
    emit deadCardsChanged();
}

void SpotSession::pickDeadCard(Card card, std::optional<int> index)
{
    const std::vector<Card> dead = parseCards(mDeadCards);
    // A missing, negative or too large index means append: with two dead cards, index 1 replaces
    // the second and index 2 adds a third.
    const bool appends = !index || *index < 0 || std::size_t(*index) >= dead.size();
    // Picking a card that is already dead takes it out. This comes before the limit below, so it
    // still works when the list is full.
    if (const auto it = std::ranges::find(dead, card); it != dead.end()) {
        removeDeadCard(int(it - dead.begin()));
        return;
    }
    // A card in use elsewhere in the spot is ignored. The limit stops only appending, so a full
    // list still lets one card replace another.
    if ((usedCards() & card.mask()) || (appends && dead.size() >= SpotFields::maxDeadCards))
        return;
    if (appends)
        addDeadCard(card);
    else
        replaceDeadCard(*index, card);
}

void SpotSession::setEquityExactCards(CardMask cards)
{
    if (mEquityExactCards == cards)
        return;
    mEquityExactCards = cards;
    emit equityExactCardsChanged();
}

CardMask SpotSession::deadCardMask() const
{
    return maskOf(parseCards(mDeadCards));
}

MatrixModel* SpotSession::seatModel(int slot)
{
    return isSlot(slot) ? mModels[std::size_t(slot)].get() : nullptr;
}

const MatrixModel* SpotSession::seatModel(int slot) const
{
    return isSlot(slot) ? mModels[std::size_t(slot)].get() : nullptr;
}

std::shared_ptr<HandRange> SpotSession::seatMirror(int slot) const
{
    return isSlot(slot) ? mMirrors[std::size_t(slot)] : nullptr;
}

FilterModel* SpotSession::seatFilters(int slot)
{
    return isSlot(slot) ? mFilters[std::size_t(slot)].get() : nullptr;
}

const FilterModel* SpotSession::seatFilters(int slot) const
{
    return isSlot(slot) ? mFilters[std::size_t(slot)].get() : nullptr;
}

void SpotSession::setVillainsPresent(const VillainFlags& present)
{
    if (mVillainsPresent == present)
        return;
    mVillainsPresent = present;
    emit villainsPresentChanged();
}

void SpotSession::setHeroPresent(bool present)
{
    if (mHeroPresent == present)
        return;
    mHeroPresent = present;
    emit heroPresentChanged();
}

bool SpotSession::isSeatPresent(int slot) const
{
    if (!isSlot(slot))
        return false;
    return slot == 0 ? mHeroPresent : mVillainsPresent[std::size_t(slot - 1)];
}

void SpotSession::setActiveCast(int slot)
{
    if (!isSlot(slot) || slot == mActiveCast)
        return;
    // Must run before mActiveCast changes, while activeModel() still gives the seat being left.
    // Whether the new seat is present is not checked here; activateCast does that.
    endActiveGroup(activeModel());
    mActiveCast = slot;
    emit activeCastChanged();
}

bool SpotSession::activateCast(int slot, const ModelOperation& operation)
{
    if (!isSeatPresent(slot))
        return false;
    // Does nothing if the seat is already active, but the operation below still runs on that
    // seat's model.
    setActiveCast(slot);
    if (operation)
        operation(*mModels[std::size_t(slot)]);
    return true;
}

void SpotSession::setHandEntryOpen(bool open)
{
    if (mHandEntryOpen == open)
        return;
    mHandEntryOpen = open;
    emit handEntryOpenChanged();
}

void SpotSession::clearSelections()
{
    // Covers every seat, absent ones included, since each slot has a model from construction on.
    for (const auto& model : mModels)
        model->clearSelection();
    for (const auto& model : mModels)
        endActiveGroup(*model);
    mHighlight.clearKeys();
}

std::vector<WeightedCombination> SpotSession::liveCombos(int slot) const
{
    const MatrixModel* model = seatModel(slot);
    if (!model)
        return {};
    // Takes out only combos that meet the dead cards. Board cards are not considered here, unlike
    // in liveComboCountLine, which avoids both.
    return removingDeadCards(model->composedCombos().combos, mDeadCards);
}

CardMask SpotSession::usedCards() const
{
    return corvane::usedCards(mBoardSlots, *this);
}

CardMask SpotSession::blockedCards() const
{
    return maskOf(mAnalyzer->concreteBoard()) | deadCardMask();
}

void SpotSession::syncFilterAvailability(const BoardAnalyzer::Board& board)
{
    // One unset card is enough to count as unknown. An empty board has none, so it leaves the
    // filters available.
    const bool hasUnknown = std::ranges::any_of(board, [](const std::optional<Card>& card) { return !card; });
    for (const auto& filters : mFilters) {
        if (hasUnknown)
            filters->update(std::nullopt, false);
        else
            filters->setFilterAvailable(true);
    }
}

QString SpotSession::liveComboCountLine(int slot) const
{
    const MatrixModel* model = seatModel(slot);
    if (!model)
        return {};
    return countNoun(u"combo", totalWeightAvoiding(model->composedCombos().combos, blockedCards()));
}

QString SpotSession::rangeSizeLine(int slot) const
{
    const MatrixModel* model = seatModel(slot);
    if (!model)
        return {};
    // Uses the model's total weight without taking out board or dead cards, so it can differ from
    // the live count of the same seat.
    const RangeSizeText size(model->totalWeight());
    return size.countText + u' ' + size.noun + u" · "_s + size.shareText;
}

EquityCalcInputs SpotSession::equityInputs() const
{
    return corvane::equityInputs(*this, mLiveEquity.sides(), mLiveEquity.nextCardVillain());
}

void SpotSession::openEquitySides(const std::optional<SpotReplayStore::Plan>& plan,
                                  const std::optional<std::array<Card, 2>>& sampleHand)
{
    // The sides are seeded only at the first opening. Later calls just ask for a new calculation,
    // so sides chosen since then are not overwritten.
    if (mLiveEquity.sidesOpened()) {
        mLiveEquity.request(equityInputs());
        return;
    }
    mLiveEquity.setSidesOpened(true);
    const PlayedHandVillains villains = [](const SpotReplayStore::Plan& played) {
        return CastSeatContents::playedHandVillains(played);
    };
    updateLiveEquitySides(seededSides(mLiveEquity.sides(), plan, mHeroPresent, sampleHand, villains));
}

void SpotSession::updateLiveEquitySides(const EquitySides& sides)
{
    // equityInputs reads the sides back from mLiveEquity, so they must be stored before the
    // request below or it would be built from the old ones.
    mLiveEquity.setSides(sides);
    setEquityExactCards(corvane::equityExactCards(sides));
    mLiveEquity.request(equityInputs());
}

} // namespace corvane
