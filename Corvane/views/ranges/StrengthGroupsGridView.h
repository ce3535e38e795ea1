#pragma once

#include "Corvane/ranges/StrengthGroupsPaneContent.h"

#include <QFont>
#include <QRectF>
#include <QWidget>

#include <vector>

namespace corvane {

class Theme;

// The 13x13 hand classes coloured by strength group: each class a rounded tile in its group's
// fill with its label on it, laid out exactly by the metrics (no padding), so a point maps to a
// tile by Metrics::cellIndex. It only draws; the editor lays its brush over it. Accessibility
// reads it as one picture that hides its tiles.
class StrengthGroupsGridView : public QWidget {
    Q_OBJECT

public:
    using Cell = StrengthGroupsPaneContent::Cell;
    using Metrics = StrengthGroupsMatrix::Metrics;

    StrengthGroupsGridView(const Theme& theme, Metrics metrics, QWidget* parent = nullptr);

    const Metrics& metrics() const { return mMetrics; }
    const std::vector<Cell>& cells() const { return mCells; }
    // Repaints only the tiles whose cell changed. Tiles missing from a short list are not drawn.
    void setCells(std::vector<Cell> cells);

    // The tile of a cell index (row * 13 + column) in the grid's own coordinates.
    QRectF tileRect(int cell) const;
    // The label type at the metrics' label size: bold on pairs, medium elsewhere.
    static QFont labelFont(const Metrics& metrics, bool isPair);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Theme& mTheme;
    Metrics mMetrics;
    std::vector<Cell> mCells;
};

} // namespace corvane
