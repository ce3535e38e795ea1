#pragma once

#include "Corvane/components/design/MatrixCellColorMode.h"

#include <QRectF>
#include <QWidget>

#include <array>

namespace corvane {

class Theme;

// "AA", "AKs" and "AKo" as the range grids colour a pair, a suited and an offsuit cell under a
// grid-colour mode: three cells 34 by 22, 2 apart, read by a screen reader as one picture.
class SampleCellsView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int cellWidth = 34;
    static constexpr int cellHeight = 22;
    static constexpr int cellSpacing = 2;

    SampleCellsView(MatrixCellColorMode mode, const Theme& theme, QWidget* parent = nullptr);

    MatrixCellColorMode mode() const { return mMode; }
    void setMode(MatrixCellColorMode mode);
    // The cells' frames, left to right.
    std::array<QRectF, 3> cellRects() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Theme& mTheme;
    MatrixCellColorMode mMode;
};

} // namespace corvane
