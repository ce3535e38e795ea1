#pragma once

#include "Corvane/analysis/AnalysisCategorySets.h"
#include "Corvane/analysis/AnalysisTree.h"
#include "CorvaneCore/board/HandStats.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The sections of the Analysis tree with their rows as they stand before the section frame,
// for one build: the board's facts, the spot's settings resolved once, and the row tables.
class AnalysisTreeRows {
public:
    struct Board {
        // Three cards or more, none of the flop's the Unknown card; an Unknown turn or river
        // does not count.
        bool hasFlop = false;
        bool river = false;
        bool holdsUnknown = false;
        bool empty = true;
        // 3, 4 or 5 on a known flop; 2 for an Unknown flop card.
        int street = 0;
    };

    struct Section {
        QString title;
        std::optional<std::string> key;
        std::optional<QString> caption;
        bool pinned = false;
        // Blockers repeat hands of the sections above, and the fold ids leave them out.
        bool listsFoldIDs = true;
        std::vector<StatNode> rows;
    };

    // The source and the sums must outlive the rows.
    AnalysisTreeRows(const AnalysisTreeSource& source, AnalysisTreeSums& sums);

    const Board& board() const { return mBoard; }

    // Board plays, made hands, draws, backdoor draws, high cards, no made hands and blockers,
    // those the board and the settings call for, in this order.
    std::vector<Section> postflopSections() const;
    // Strength, then Type.
    std::vector<Section> preflopSections() const;

private:
    using Field = double HandStats::*;

    bool pinned(std::string_view settingKey) const;
    bool isLive(std::string_view settingKey) const;

    StatNode row(std::string_view key, double n) const;
    StatNode contextRow(std::string_view key) const;
    StatNode adjustedRow(std::string_view key, double count) const;
    StatNode relRow(std::string_view key, Field field) const;
    double relCount(Field field) const;
    std::string relKey(std::string_view key) const;

    std::vector<StatNode> boardPlaysRows() const;
    std::vector<StatNode> madeRows() const;
    std::vector<StatNode> drawRows() const;
    std::vector<StatNode> backdoorRows() const;
    std::vector<StatNode> highCardsRows() const;
    std::vector<StatNode> noMadeRows() const;
    std::vector<StatNode> blockerRows() const;
    std::vector<StatNode> strengthRows() const;
    std::vector<StatNode> typeRows() const;

    StatNode highCardRow() const;
    StatNode overcardsRow() const;
    StatNode bluffCandidatesRow() const;
    StatNode airRow() const;
    StatNode drawHistoryRow() const;

    const AnalysisTreeSource& mSource;
    AnalysisTreeSums& mSums;
    HandStats mStats;
    Board mBoard;

    bool mBoardPlays = false;
    // The board pairs by itself: its board-only key and note.
    std::optional<BoardOnlyRow> mPairedBoard;
    // Board plays on, the paired-board breakdown on and a paired board.
    bool mBreakdown = false;
    bool mPocketPairRow = false;
    std::string mHighCardsPlacement;
    std::string mHighCardRows;
    // Empty where the setting does not apply to the street.
    std::string mBackdoorPlacement;
    bool mBackdoorOnlyRow = false;
    bool mDrawHistory = false;
};

} // namespace corvane
