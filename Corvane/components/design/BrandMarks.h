#pragma once

#include "Corvane/components/design/Theme.h"

#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace corvane {

// The product's mark, drawn: an accent tile holding a smaller outlined square whose lower-right
// half is solid, and beside it the word "Corvane" in two colours.

// The sizes of a tile of a given side.
struct BrandTileGeometry {
    double side = 0;
    double cornerRadius = 0; // 0.22 × side
    double inner = 0;        // the inner square's side, 0.56 × side
    double innerRadius = 0;  // 0.22 × inner
    double strokeWidth = 0;  // 0.115 × inner

    static BrandTileGeometry of(double side);
};

// The triangle below the diagonal rising from the bottom-left to the top-right corner.
QPainterPath brandDiagonalHalf(const QRectF& rect);

// Paints a tile filling square (a square rectangle).
void paintBrandTile(QPainter& painter, const QRectF& square, Appearance appearance);

class BrandTileMark : public QWidget {
    Q_OBJECT

public:
    BrandTileMark(double size, const Theme& theme, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double mSize;
    const Theme& mTheme;
};

// The tile and the word, vertically centred, markSize × 0.375 apart. The word is bodyStrong at
// fontSize (never below its nominal 13), bold.
class CorvaneBrandMark : public QWidget {
    Q_OBJECT

public:
    CorvaneBrandMark(double markSize, double fontSize, const Theme& theme, QWidget* parent = nullptr);

    double spacing() const { return mMarkSize * 0.375; }
    QFont wordFont() const;
    QRectF tileRect() const;
    QRectF wordRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double wordWidth() const;
    double wordHeight() const;

    double mMarkSize;
    double mFontSize;
    const Theme& mTheme;
};

} // namespace corvane
