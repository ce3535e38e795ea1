/*
 * Keeps one board's cards, category totals and highlight, and stores the board as a JSON array of
 * card texts. setBoard announces a new board but starts no analysis, so the totals stay as they
 * were until analyze, analyzeSync or setStats publishes others. Both analyses end in publish,
 * which replaces the totals and the category map from which the highlight draws its combinations.
 * The background run works on a copied Snapshot and reaches the analyzer only through its
 * finishing callback.
 */
#include "CorvaneCore/board/BoardAnalyzer.h"

#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvaneCore/board/BlankFill.h"
#include "CorvaneCore/board/BoardCategorizer.h"
#include "CorvaneCore/ranges/HandRange.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace corvane {

namespace {

// Part of the stored format: with another text, an Unknown card in a board saved earlier would go
// to Card::from.
constexpr std::string_view UNKNOWN_TEXT = "?";

// At most five entries; a card seen earlier on the board reads as Unknown.
BoardAnalyzer::Board normalized(BoardAnalyzer::Board board)
{
    if (board.size() > BoardAnalyzer::MAX_BOARD_SIZE)
        board.resize(BoardAnalyzer::MAX_BOARD_SIZE);
    CardMask seen = 0;
    // A repeat is blanked, not erased, so later cards keep their places: {A, A, B} becomes {A,
    // Unknown, B}.
    for (auto& entry : board) {
        if (!entry)
            continue;
        if (seen & entry->mask())
            entry.reset();
        else
            seen |= entry->mask();
    }
    return board;
}

// What the background analysis works from, taken on the main thread.
struct Snapshot {
    BoardAnalyzer::Board board;
    std::vector<Card> concreteBoard;
    std::vector<BoardAnalyzer::WeightedCombo> villain;
    std::vector<BoardAnalyzer::WeightedCombo> combos;
    std::optional<std::string> highlightedKey;
};

struct Outcome {
    HandStats stats;
    CategoryMap members;
};

// An empty board has no Unknown entry, so it takes the first path. Villain cards are filtered out
// by hand only for BlankFill; categorize does that itself.
Outcome compute(const Snapshot& s, ThreadPool* pool, std::stop_token stop)
{
    const bool hasUnknown = std::any_of(s.board.begin(), s.board.end(), [](const auto& e) { return !e; });
    if (!hasUnknown) {
        auto result = BoardCategorizer::categorize(s.concreteBoard, s.villain, s.combos, true);
        return {result.stats, result.members};
    }
    CardMask dead = 0;
    for (const auto& [combo, weight] : s.villain)
        dead |= combo.mask();
    std::vector<BoardAnalyzer::WeightedCombo> live;
    for (const auto& entry : s.combos)
        if (!(entry.first.mask() & dead))
            live.push_back(entry);
    return {BlankFill::stats(s.board, live, dead, pool, std::move(stop)), CategoryMap()};
}

} // namespace

BoardAnalyzer::BoardAnalyzer(bool persistState, KeyValueStore* store, Executor& executor)
    : mPersistState(persistState), mStore(store), mAnalyzeTask(executor)
{
    if (mPersistState)
        loadBoard();
}

// Members are destroyed in reverse order, so mAnalyzeTask, declared last, goes before the state
// its callback writes.
BoardAnalyzer::~BoardAnalyzer() = default;

void BoardAnalyzer::setBoard(Board board)
{
    mBoard = normalized(std::move(board));
    boardChanged();
    if (mPersistState)
        saveBoard();
}

std::vector<Card> BoardAnalyzer::concreteBoard() const
{
    std::vector<Card> cards;
    for (const auto& entry : mBoard)
        if (entry)
            cards.push_back(*entry);
    return cards;
}

void BoardAnalyzer::setStats(const HandStats& stats)
{
    mStats = stats;
    statsChanged();
}

void BoardAnalyzer::clearHighlight()
{
    setHighlightedKey(std::nullopt);
    setHighlightedCombos(std::nullopt);
}

// Leaves the highlighted combinations alone, so callers here set them next; the signal fires even
// for an unchanged key.
void BoardAnalyzer::setHighlightedKey(std::optional<std::string> key)
{
    mHighlightedKey = std::move(key);
    highlightedKeyChanged();
}

void BoardAnalyzer::setHighlightedCombos(std::optional<ComboSet> combos)
{
    mHighlightedCombos = std::move(combos);
    highlightedCombosChanged();
}

// Returns a copy, so the highlighted set does not depend on mCategoryMap, which the next publish
// overwrites.
std::optional<ComboSet> BoardAnalyzer::membersOf(std::string_view key) const
{
    if (const ComboSet* members = mCategoryMap.find(key))
        return *members;
    return std::nullopt;
}

void BoardAnalyzer::selectCategory(std::string_view key)
{
    if (mHighlightedKey == key) {
        setHighlightedKey(std::nullopt);
        setHighlightedCombos(std::nullopt);
        return;
    }
    setHighlightedKey(std::string(key));
    setHighlightedCombos(membersOf(key));
}

// The map must be replaced before membersOf reads it. Without a key the highlighted combinations
// stay as they are and their signal does not fire.
void BoardAnalyzer::publish(const HandStats& stats, const CategoryMap& members, const std::optional<std::string>& key)
{
    mStats = stats;
    statsChanged();
    mCategoryMap = members;
    if (key)
        setHighlightedCombos(membersOf(*key));
}

void BoardAnalyzer::analyzeSync(const HandRange& range)
{
    const auto combos = range.allWeightedCombos();
    const auto result = BoardCategorizer::categorize(concreteBoard(), mVillainWeightedCombos, combos, true);
    publish(result.stats, result.members, mHighlightedKey);
}

FilterContext BoardAnalyzer::filterContext(const HandRange& range) const
{
    const auto combos = range.allWeightedCombos();
    return filterContext(concreteBoard(), combos, mVillainWeightedCombos);
}

void BoardAnalyzer::analyze(const HandRange& range)
{
    Snapshot snapshot{mBoard, concreteBoard(), mVillainWeightedCombos, range.allWeightedCombos(), mHighlightedKey};
    // Fetched here so that the work lambda needs no access to the analyzer; only the finishing
    // callback captures it.
    ThreadPool* pool = mAnalyzeTask.pool();
    mAnalyzeTask.start(
        [snapshot = std::move(snapshot), pool](std::stop_token stop) {
            return std::pair{compute(snapshot, pool, std::move(stop)), snapshot.highlightedKey};
        },
        [this](std::pair<Outcome, std::optional<std::string>>&& done) {
            publish(done.first.stats, done.first.members, done.second);
        });
}

void BoardAnalyzer::saveBoard() const
{
    if (!mStore)
        return;
    // Starting from an explicit array makes an empty board dump as [], which loadBoard accepts; a
    // default json value would dump as null and be refused.
    nlohmann::json entries = nlohmann::json::array();
    for (const auto& entry : mBoard)
        entries.push_back(entry ? entry->description() : std::string(UNKNOWN_TEXT));
    mStore->setData(boardKey, entries.dump());
}

void BoardAnalyzer::loadBoard()
{
    if (!mStore)
        return;
    const auto bytes = mStore->data(boardKey);
    if (!bytes)
        return;
    // With exceptions turned off, malformed text gives a discarded value instead of throwing.
    const auto json = nlohmann::json::parse(*bytes, nullptr, false);
    if (json.is_discarded() || !json.is_array())
        return;
    // get_ref throws on a value that is not a string, so a single such entry rejects the whole
    // board before anything is assigned.
    if (!std::all_of(json.begin(), json.end(), [](const auto& v) { return v.is_string(); }))
        return;
    Board board;
    for (const auto& v : json) {
        const auto& text = v.template get_ref<const std::string&>();
        board.push_back(text == UNKNOWN_TEXT ? std::nullopt : Card::from(text));
    }
    // When persisting, the assignment writes the normalised text back.
    setBoard(std::move(board));
}

HandStats BoardAnalyzer::stats(std::span<const Card> board, std::span<const WeightedCombo> combos)
{
    return BoardCategorizer::categorize(board, {}, combos, false).stats;
}

FilterContext BoardAnalyzer::filterContext(std::span<const Card> board, std::span<const WeightedCombo> combos,
                                           std::span<const WeightedCombo> villain)
{
    auto result = BoardCategorizer::categorize(board, villain, combos, true);
    return FilterContext(std::move(result.validCombos), result.members);
}

// One categorize pass serves both results. Unlike stats, these totals leave out combinations that
// share a card with the villain's.
BoardAnalysis BoardAnalyzer::analysis(std::span<const Card> board, std::span<const WeightedCombo> combos,
                                      std::span<const WeightedCombo> villain)
{
    auto result = BoardCategorizer::categorize(board, villain, combos, true);
    return {result.stats, FilterContext(std::move(result.validCombos), result.members)};
}

} // namespace corvane
