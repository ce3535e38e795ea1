#pragma once

#include "CorvaneCore/base/LatestRun.h"
#include "CorvaneCore/base/Signal.h"
#include "CorvaneCore/board/BoardAnalysis.h"
#include "CorvaneCore/board/CategoryMap.h"
#include "CorvaneCore/board/FilterContext.h"
#include "CorvaneCore/board/HandStats.h"
#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/ComboSet.h"
#include "CorvaneCore/cards/HandCombo.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane {

class Executor;
class HandRange;
class KeyValueStore;

// The observable front for one board: the chosen board cards (nil for an Unknown card), the
// category totals of the last analysed range, and the highlighted category with its
// combinations. Analyses run at once or in the background, where a newer request supersedes
// the older one and only the latest publishes. Instances are used on the main thread only;
// the static members are pure and may run anywhere.
class BoardAnalyzer {
public:
    using WeightedCombo = std::pair<HandCombo, double>;
    using Board = std::vector<std::optional<Card>>;

    static constexpr std::string_view boardKey = "board_v1";
    // A board holds the flop, the turn and the river at most.
    static constexpr std::size_t MAX_BOARD_SIZE = 5;

    // With persistState the board is loaded from the store at once and saved on every
    // assignment; without it the store is never touched by assignments.
    BoardAnalyzer(bool persistState, KeyValueStore* store, Executor& executor);
    ~BoardAnalyzer();

    BoardAnalyzer(const BoardAnalyzer&) = delete;
    BoardAnalyzer& operator=(const BoardAnalyzer&) = delete;

    const Board& board() const { return mBoard; }
    // Keeps the first five entries and reads a card that repeats an earlier one as Unknown;
    // saves when persisting, also when nothing changed.
    void setBoard(Board board);
    // The known cards of the board in order.
    std::vector<Card> concreteBoard() const;

    const HandStats& stats() const { return mStats; }
    // Publishes totals computed elsewhere (the Analysis pipeline's); the category members stay.
    void setStats(const HandStats& stats);
    bool persistState() const { return mPersistState; }

    // Combinations whose cards are dead for every analysis of this analyzer.
    const std::vector<WeightedCombo>& villainWeightedCombos() const { return mVillainWeightedCombos; }
    void setVillainWeightedCombos(std::vector<WeightedCombo> combos) { mVillainWeightedCombos = std::move(combos); }

    const std::optional<std::string>& highlightedKey() const { return mHighlightedKey; }
    void setHighlightedKey(std::optional<std::string> key);
    // The members of the highlighted category in the last analysis; nothing when it had none.
    const std::optional<ComboSet>& highlightedCombos() const { return mHighlightedCombos; }

    // No category highlighted, no members shown.
    void clearHighlight();
    // Highlights the key, or clears the highlight when the key is already highlighted.
    void selectCategory(std::string_view key);

    // Categorises the known cards at once (Unknown cards left out) and publishes; a running
    // background analysis goes on.
    void analyzeSync(const HandRange& range);
    // Analyses in the background and publishes on the main thread, unless a newer analyze
    // came first. A board holding an Unknown card is averaged over the cards it may be.
    void analyze(const HandRange& range);
    // The filter context of the range on the known cards; changes nothing.
    FilterContext filterContext(const HandRange& range) const;

    void saveBoard() const;
    // Reads the stored board; missing or unreadable data leaves the board as it is.
    void loadBoard();

    // The totals of the combos on the board, with no villain.
    static HandStats stats(std::span<const Card> board, std::span<const WeightedCombo> combos);
    static FilterContext filterContext(std::span<const Card> board, std::span<const WeightedCombo> combos,
                                       std::span<const WeightedCombo> villain);
    static BoardAnalysis analysis(std::span<const Card> board, std::span<const WeightedCombo> combos,
                                  std::span<const WeightedCombo> villain);

    Signal<> boardChanged;
    Signal<> statsChanged;
    Signal<> highlightedKeyChanged;
    Signal<> highlightedCombosChanged;

private:
    void publish(const HandStats& stats, const CategoryMap& members, const std::optional<std::string>& key);
    void setHighlightedCombos(std::optional<ComboSet> combos);
    std::optional<ComboSet> membersOf(std::string_view key) const;

    Board mBoard;
    HandStats mStats;
    std::vector<WeightedCombo> mVillainWeightedCombos;
    bool mPersistState;
    std::optional<std::string> mHighlightedKey;
    std::optional<ComboSet> mHighlightedCombos;
    CategoryMap mCategoryMap;

    KeyValueStore* mStore;
    LatestRun mAnalyzeTask;
};

} // namespace corvane
