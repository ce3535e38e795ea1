#pragma once

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Palette.h"

#include <QRectF>
#include <QWidget>

namespace corvane {

// The price box's meter: a track, Hero's equity filled from the leading edge (green once it
// reaches the price, red below it) and a marker at the equity the call needs, standing out
// above and below the track.
class EquityPriceMeter final : public QWidget {
    Q_OBJECT

public:
    // Points before the scale.
    static constexpr double trackWidth = 100;
    static constexpr double trackHeight = 8;
    static constexpr double markerWidth = 2;
    static constexpr double markerHeight = 16;
    static constexpr double markerRadius = 1;

    // fill and mark are fractions of the track, held within 0...1.
    EquityPriceMeter(double fill, double mark, bool reaches, const Theme& theme, QWidget* parent = nullptr);

    double fill() const { return mFill; }
    double mark() const { return mMark; }
    bool reaches() const { return mReaches; }
    const NamedColor& fillColor() const { return mReaches ? Palette::positive : Palette::negative; }

    // In the widget: the track, the filled part (empty at 0) and the marker.
    QRectF trackRect() const;
    QRectF fillRect() const;
    QRectF markerRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double mFill;
    double mMark;
    bool mReaches;
    ControlEnvironment mEnv;
};

} // namespace corvane
