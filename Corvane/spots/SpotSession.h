#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QObject>
#include <QString>
// clang-format on

#include "Corvane/analysis/AnalysisShown.h"
#include "Corvane/analysis/BoardSlots.h"
#include "Corvane/analysis/FilterModel.h"
#include "Corvane/analysis/HighlightModel.h"
#include "Corvane/analysis/SpotCards.h"
#include "Corvane/app/UndoManager.h"
#include "Corvane/equity/EquityLiveModel.h"
#include "Corvane/equity/EquityRequest.h"
#include "Corvane/hands/PlayedHandSession.h"
#include "Corvane/hands/SpotReplayStore.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/spots/DeadCards.h"
#include "Corvane/spots/SpotOverrides.h"
#include "Corvane/updates/AnalyticsRecorder.h"
#include "CorvaneCore/base/RawValueTable.h"
#include "CorvaneCore/base/Uuid.h"
#include "CorvaneCore/board/BoardAnalyzer.h"
#include "CorvaneCore/cards/CardMask.h"
#include "CorvaneCore/equity/EquityCalculator.h"
#include "CorvaneCore/ranges/HandRange.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

class Executor;
class Preferences;

// The seat a new spot selects first.
enum class SpotStartsWith : std::uint8_t { hero, villain };

inline constexpr auto spotStartsWithTexts = rawValueTable<SpotStartsWith>("hero", "villain");

constexpr std::string_view rawValue(SpotStartsWith seat)
{
    return spotStartsWithTexts.text(seat);
}

// The preference that holds it.
inline constexpr std::string_view spotStartsWithKey = "spotStartsWith";

// "hero" starts on the Hero; any other text, and none, on villain 1.
SpotStartsWith spotStartsWith(const std::optional<QString>& stored);
SpotStartsWith spotStartsWith(const Preferences& defaults);

// One open spot, the document behind one tab: the range, grid and filters of each of its four
// seats (slot 0 the Hero, 1 to 3 the villains), the board editor, the dead cards, the notes, the
// Analysis overrides, the engine's analyzer and calculator, the live equity and the spot's own
// undo history. It is not stored itself: the spot store writes it into a record and rebuilds
// it from one. Lives on the GUI thread.
//
// A slot outside 0...3 is refused everywhere: lookups give nothing, queries an empty result,
// changes do nothing.
class SpotSession final : public QObject,
                          public SpotOverrideCarrier,
                          public SpotDeadCardCarrier,
                          public SpotCards,
                          public AnalysedSpot,
                          public EquitySpot,
                          public PlayedHandSession {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY notesChanged)
    Q_PROPERTY(bool isDraft READ isDraft WRITE setIsDraft NOTIFY isDraftChanged)
    Q_PROPERTY(corvane::SpotOverrides analysisOverrides READ analysisOverrides WRITE setAnalysisOverrides NOTIFY
                   analysisOverridesChanged)
    Q_PROPERTY(std::vector<std::string> deadCards READ deadCards WRITE setDeadCards NOTIFY deadCardsChanged)
    Q_PROPERTY(quint64 equityExactCards READ equityExactCards WRITE setEquityExactCards NOTIFY equityExactCardsChanged)
    Q_PROPERTY(corvane::SpotSession::VillainFlags villainsPresent READ villainsPresent WRITE setVillainsPresent NOTIFY
                   villainsPresentChanged)
    Q_PROPERTY(int activeCast READ activeCast WRITE setActiveCast NOTIFY activeCastChanged)
    Q_PROPERTY(bool heroPresent READ heroPresent WRITE setHeroPresent NOTIFY heroPresentChanged)
    Q_PROPERTY(bool handEntryOpen READ handEntryOpen WRITE setHandEntryOpen NOTIFY handEntryOpenChanged)

public:
    static constexpr int seatCount = 4;
    static constexpr int undoLevels = 200;
    // Villains 1, 2 and 3.
    using VillainFlags = std::array<bool, 3>;
    using ModelOperation = std::function<void(MatrixModel&)>;

    // The executor runs the analyzer's and the calculator's work and must outlive the session.
    SpotSession(Executor& executor, EquityLiveModel::Compute compute, AnalyticsRecorder analytics,
                QObject* parent = nullptr);
    ~SpotSession() override;

    // The tab's identity; never stored.
    const Uuid& id() const { return mId; }
    // The stored spot's id; none until the first write creates the record.
    std::optional<Uuid> spotID() const override { return mSpotID; }
    void setSpotID(std::optional<Uuid> spotID) { mSpotID = spotID; }

    const QString& name() const { return mName; }
    void setName(const QString& name);
    // The name, or "Untitled" while it is empty.
    QString displayName() const;
    const QString& notes() const { return mNotes; }
    void setNotes(const QString& notes);

    bool isDraft() const { return mIsDraft; }
    void setIsDraft(bool isDraft);
    // The seat a new draft started with; none for every other spot.
    std::optional<SpotStartsWith> draftBirthCast() const { return mDraftBirthCast; }
    void setDraftBirthCast(std::optional<SpotStartsWith> seat) { mDraftBirthCast = seat; }
    // Lays out a new draft: villain 1 present and selected when it starts with a villain, the
    // Hero alone otherwise. The Hero stays present either way.
    void layOutNewDraft(SpotStartsWith seat);

    const SpotOverrides& analysisOverrides() const override { return mAnalysisOverrides; }
    void setAnalysisOverrides(SpotOverrides overrides) override;

    // Always normalised: at most eight distinct cards in their canonical texts.
    const std::vector<std::string>& deadCards() const override { return mDeadCards; }
    // Stores the list normalised, whatever it holds.
    void setDeadCards(std::vector<std::string> deadCards) override;
    // A click on a card of the Dead Cards picker. A dead card is taken out again; otherwise a
    // card in use stays where it is, and so does a ninth card. With an index of an existing
    // entry the card replaces it, else it is appended.
    void pickDeadCard(Card card, std::optional<int> index = std::nullopt);

    // The cards of exact hands on the Equity block's card slots (the Hero's and a villain's).
    CardMask equityExactCards() const { return mEquityExactCards; }
    void setEquityExactCards(CardMask cards);

    // What the board and its pickers keep clear of: the dead cards that read as cards, and the
    // exact Equity cards.
    CardMask deadCardMask() const override;
    CardMask exactEquityCardMask() const override { return mEquityExactCards; }

    // True while the session is rebuilt from its record or rebound to the workspace; edits
    // made meanwhile are not unwritten edits.
    bool isRestoring() const { return mIsRestoring; }
    void setIsRestoring(bool restoring) { mIsRestoring = restoring; }
    // A closed session is never written again.
    bool isClosed() const { return mIsClosed; }
    void setIsClosed(bool closed) { mIsClosed = closed; }
    bool hasUnwrittenEdit() const { return mHasUnwrittenEdit; }
    void setHasUnwrittenEdit(bool unwritten)
    {
        mHasUnwrittenEdit = unwritten;
        if (unwritten)
            ++mUnwrittenMarks;
    }
    // Counts the times the session was marked unwritten: a write that lands later than it was
    // made clears the mark only when no edit came after it.
    std::uint64_t unwrittenMarks() const { return mUnwrittenMarks; }
    bool hasClosedDraftSibling() const { return mHasClosedDraftSibling; }
    void setHasClosedDraftSibling(bool closed) { mHasClosedDraftSibling = closed; }
    bool hasAnalyzed() const { return mHasAnalyzed; }
    void setHasAnalyzed(bool analyzed) { mHasAnalyzed = analyzed; }
    // The Analysis result the spot shows; none until the pipeline first publishes one.
    const std::optional<AnalysisShown>& analysisShown() const override { return mAnalysisShown; }
    // Announced on every publication, also of equal values.
    void setAnalysisShown(AnalysisShown shown);

    // Seats by slot; nothing outside 0...3.
    MatrixModel* seatModel(int slot);
    const MatrixModel* seatModel(int slot) const;
    std::shared_ptr<HandRange> seatMirror(int slot) const;
    FilterModel* seatFilters(int slot);
    const FilterModel* seatFilters(int slot) const;
    MatrixModel& heroModel() { return *mModels[0]; }
    FilterModel& heroFilters() { return *mFilters[0]; }

    const VillainFlags& villainsPresent() const override { return mVillainsPresent; }
    void setVillainsPresent(const VillainFlags& present);
    bool heroPresent() const { return mHeroPresent; }
    void setHeroPresent(bool present);
    // Whether the slot's seat takes part in the spot.
    bool isSeatPresent(int slot) const;

    // The selected seat, 0...3.
    int activeCast() const { return mActiveCast; }
    // Selects the slot without asking whether its seat is present; callers do. The seat left
    // behind keeps no active group.
    void setActiveCast(int slot);
    // Selects the slot when its seat is present and runs the operation on its range model;
    // false, and nothing changes, for an absent seat.
    bool activateCast(int slot, const ModelOperation& operation);
    MatrixModel& activeModel() { return *mModels[std::size_t(mActiveCast)]; }
    FilterModel& activeFilters() { return *mFilters[std::size_t(mActiveCast)]; }
    // The grid highlight of hovered and pinned Analysis rows.
    HighlightModel& highlight() { return mHighlight; }

    bool handEntryOpen() const { return mHandEntryOpen; }
    void setHandEntryOpen(bool open);

    // Every seat's grid selection emptied and its active group ended.
    void clearSelections();

    // The seat's composed range without the combinations that hold a dead card.
    std::vector<WeightedCombination> liveCombos(int slot) const override;
    // The board's cards, the exact Equity cards and the dead cards: what the pickers leave out.
    CardMask usedCards() const;
    // The cards no seat's combination can hold: the analyzer's known board and the dead cards.
    CardMask blockedCards() const;
    // The analyzer's board decides whether filters can be used: with the Unknown card on it
    // every seat's filter is cleared and unavailable, without it every one is available again.
    void syncFilterAvailability(const BoardAnalyzer::Board& board);

    // "12.5 combos": the seat's composed weight that no blocked card touches.
    QString liveComboCountLine(int slot) const;
    // "12.5 combos in range · 0.9% of all hands".
    QString rangeSizeLine(int slot) const;

    UndoManager& undoManager() { return mUndoManager; }
    BoardSlots& boardSlots() { return mBoardSlots; }
    const BoardSlots& boardSlots() const { return mBoardSlots; }
    // Binds the board to the spot's analyzer and makes it the window's board. The pipeline calls
    // it when the window shows this spot, not before: only the shown spot's board may push.
    void attachBoard() { mBoardSlots.attach(mAnalyzer); }
    const std::shared_ptr<BoardAnalyzer>& analyzer() const override { return mAnalyzer; }
    EquityCalculator& equity() { return mEquity; }
    EquityLiveModel& liveEquity() { return mLiveEquity; }
    const EquityLiveModel& liveEquity() const { return mLiveEquity; }

    // The equity request for the spot as it stands under the live model's sides and Next Card
    // villain.
    EquityCalcInputs equityInputs() const;
    // The Equity block is shown: seeds the sides from the played hand, or from the sample hand
    // the caller finds for the spot, the first time per open spot, then asks for a round.
    void openEquitySides(const std::optional<SpotReplayStore::Plan>& plan,
                         const std::optional<std::array<Card, 2>>& sampleHand);
    // Publishes a change of sides, keeps the exact Equity cards in step and asks for a round.
    void updateLiveEquitySides(const EquitySides& sides);
    const AnalyticsRecorder& analytics() const { return mAnalytics; }

signals:
    void nameChanged();
    void notesChanged();
    void isDraftChanged();
    void analysisOverridesChanged();
    void deadCardsChanged();
    void equityExactCardsChanged();
    void villainsPresentChanged();
    void activeCastChanged();
    void heroPresentChanged();
    void handEntryOpenChanged();
    void analysisShownChanged();

private:
    static bool isSlot(int slot) { return slot >= 0 && slot < seatCount; }

    const Uuid mId = Uuid::random();
    std::optional<Uuid> mSpotID;
    QString mName;
    QString mNotes;
    bool mIsDraft = false;
    std::optional<SpotStartsWith> mDraftBirthCast;
    SpotOverrides mAnalysisOverrides;
    std::vector<std::string> mDeadCards;
    CardMask mEquityExactCards = 0;
    bool mIsRestoring = false;
    bool mIsClosed = false;
    bool mHasUnwrittenEdit = false;
    std::uint64_t mUnwrittenMarks = 0;
    bool mHasClosedDraftSibling = false;
    bool mHasAnalyzed = false;
    std::optional<AnalysisShown> mAnalysisShown;

    // By slot: the Hero first, then villains 1 to 3.
    std::array<std::unique_ptr<MatrixModel>, seatCount> mModels;
    std::array<std::shared_ptr<HandRange>, seatCount> mMirrors;
    std::array<std::unique_ptr<FilterModel>, seatCount> mFilters;
    VillainFlags mVillainsPresent{};
    int mActiveCast = 0;
    bool mHeroPresent = true;
    bool mHandEntryOpen = false;
    HighlightModel mHighlight;

    UndoManager mUndoManager{undoLevels};
    BoardSlots mBoardSlots;
    std::shared_ptr<BoardAnalyzer> mAnalyzer;
    EquityCalculator mEquity;
    AnalyticsRecorder mAnalytics;
    EquityLiveModel mLiveEquity;
};

} // namespace corvane
