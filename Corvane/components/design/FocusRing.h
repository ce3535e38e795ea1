#pragma once

#include "Corvane/components/design/Palette.h"

#include <QMarginsF>
#include <QPointer>
#include <QProxyStyle>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace corvane {

class Theme;

// The ring a focused control draws instead of the platform's focus frame: an inner border of
// a rounded rectangle lying entirely outside the view, gap away from its edge, its corners
// concentric with the view's.
struct FocusRing {
    NamedColor color;
    double width = 2;
    double cornerRadius = 6; // of the view the ring surrounds

    // Accent, width 2, corner radius 6.
    static const FocusRing& standard();

    // The ring's outer rectangle: view extended by width + gap on every side.
    QRectF outerRect(const QRectF& view, double gap = 0) const;
    double outerRadius(double gap = 0) const { return cornerRadius + width + gap; }

    void paint(QPainter& painter, const QRectF& view, Appearance appearance, double gap = 0) const;

    bool operator==(const FocusRing&) const = default;
};

// Draws a focus ring around a target widget. It lives beside the target in the target's
// parent, follows its geometry and visibility, and lets every mouse event through. While it is
// off the overlay is hidden and takes nothing.
class FocusRingOverlay : public QWidget {
    Q_OBJECT

public:
    FocusRingOverlay(QWidget* target, const Theme& theme, FocusRing ring = FocusRing::standard(), double gap = 0);

    bool isOn() const { return mOn; }
    void setOn(bool on);
    void setRing(const FocusRing& ring);
    // The ring surrounds the target less these insets (a field without the error line under
    // it, a slider's knob); the whole target by default.
    void setInsets(const QMarginsF& insets);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    // The surrounded rectangle in the parent's coordinates.
    QRectF area() const;

    QPointer<QWidget> mTarget;
    const Theme& mTheme;
    FocusRing mRing;
    double mGap;
    QMarginsF mInsets;
    bool mOn = false;
};

// Keeps the style's own focus frame off the controls that draw the ring themselves.
class FocusRingOffStyle : public QProxyStyle {
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

} // namespace corvane
