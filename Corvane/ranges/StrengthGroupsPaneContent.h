#pragma once

#include "Corvane/ranges/StrengthGroupsState.h"

#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

namespace corvane {

// The colour step of a strength bucket: bucket index among groupCount buckets, the remainder
// counted (the remainder's index is groupCount - 1). Models name colours this way and views
// resolve them with StrengthColors::step when they draw, so models stay below the design system.
struct StrengthTone {
    int index = 0;
    int groupCount = 1;

    bool isRemainder() const { return index == groupCount - 1; }

    bool operator==(const StrengthTone&) const = default;
};

// What the strength-groups Settings pane and the editor window show of a document, computed in
// one pass: the groups with their colours, hand counts and range texts, the remainder row, and
// the 13x13 grid coloured by the group that holds most of each class.
struct StrengthGroupsPaneContent {
    struct Row {
        QString name;
        // Of the 1326 combinations.
        int combos = 0;
        // The group's fill.
        StrengthTone swatch;
        // Without the hands of earlier groups; "every other hand" for the remainder.
        QString range;
        bool isTrash = false;

        bool operator==(const Row&) const = default;
    };

    struct Cell {
        // "AA", "AKs", "AKo".
        QString label;
        // Of the group holding most of the cell's combinations, the lower group on a tie: the
        // cell is drawn in its fill, the label in its label colour.
        StrengthTone tone;
        bool isPair = false;

        bool operator==(const Cell&) const = default;
    };

    explicit StrengthGroupsPaneContent(const StrengthGroupsState& state);

    // The combinations of every bucket, the remainder last; they add up to 1326.
    static std::vector<int> bucketCombos(const PreflopClassifier& classifier);
    // For each of the 169 cells in row-major order, the share of its combinations per bucket.
    static std::vector<std::vector<double>> cellShares(const PreflopClassifier& classifier);

    // The active preset's display label, "Custom" when none is active.
    QString preset;
    // The groups in order (at most seven), then the remainder.
    std::vector<Row> rows;
    // Row-major, row * 13 + column.
    std::vector<Cell> cells;
    std::vector<StrengthGroupsState::Preset> yourPresets;
    QString editGroups;
    QString line;

    bool operator==(const StrengthGroupsPaneContent&) const = default;
};

namespace StrengthGroupsMatrix {

// The sizes of a strength-groups grid in points, and which cell a point falls in.
struct Metrics {
    double cellWidth = 0;
    double cellHeight = 0;
    // Between neighbouring cells, both ways.
    double gap = 0;
    double radius = 0;
    double labelSize = 0;

    double width() const;
    double height() const;

    // The cell index row * 13 + column under a point of the grid's own coordinates; a point in a
    // gap belongs to the cell before it. Nothing outside the grid.
    std::optional<int> cellIndex(QPointF point) const;

    bool operator==(const Metrics&) const = default;
};

inline constexpr Metrics editorMetrics{34, 30, 2, 3, 11.5};
inline constexpr Metrics settingsPaneMetrics{25, 25, 2, 3, 10};

} // namespace StrengthGroupsMatrix

} // namespace corvane
