#pragma once

#include "CorvaneCore/board/HandStats.h"

#include <QString>

#include <optional>
#include <set>
#include <string>

namespace corvane {

class AnalysedSpot;
struct AnalysisSectionTitle;

// The totals texts of the Analysis block, computed from what the pipeline published on a spot
// so that every view writes them alike: the header's count line, the summary with the share of
// made hands, and the share and count beside each section and row. Every share is of the
// statistics' total combinations.
struct AnalysisTotals {
    struct Figures {
        QString share;
        QString count;

        bool operator==(const Figures&) const = default;
    };
    struct CountLine {
        QString figure;
        QString words;

        bool operator==(const CountLine&) const = default;
    };

    HandStats stats;
    // A result has been published for the spot.
    bool landed = false;

    // The published statistics, else the analyzer's current ones.
    explicit AnalysisTotals(const AnalysedSpot& spot);
    AnalysisTotals(HandStats stats, bool landed) : stats(std::move(stats)), landed(landed) {}

    // "12.5% (3)": the share and the count in parentheses.
    QString figureText(double count) const;
    // The label with its figures once landed, unless the row is muted.
    AnalysisSectionTitle rowFigures(const QString& label, double count, bool muted) const;
    // "1,326" and "combos in range"; none before anything landed.
    std::optional<CountLine> countLine() const;
    // "12 combos · 25.0% made hands"; the count alone when muted or nothing is in range, and
    // the empty text before anything landed.
    QString madeLine(double made, bool muted) const;

    // The summary line of the spot: the made-hands share only on a board of three or more
    // cards whose published result carries a filter context.
    static QString madeFigures(const AnalysedSpot& spot);
    // The published result has dead cards, a range that is not empty and nothing left of it.
    static bool allCombosDead(const AnalysedSpot& spot);
};

struct AnalysisSectionTitle {
    QString name;
    std::optional<AnalysisTotals::Figures> figures;
};

// Sets of keys kept in one preference text.
namespace AnalysisCatalog {

// Sorted and joined with ","; the empty set gives the empty text.
std::string joinedKeys(const std::set<std::string>& keys);
// Split at every ","; empty pieces are dropped, nothing is trimmed.
std::set<std::string> splitKeys(const std::string& stored);

} // namespace AnalysisCatalog

} // namespace corvane
