#pragma once

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Shadow.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QPainterPath;

namespace corvane {

class Theme;

// Paints a lifted surface for a target widget from behind it, in the target's parent, so the
// shadow can spread past the target's edges while the target keeps the surface's exact
// geometry. It follows the target's geometry, visibility and stacking, and takes no input.
// A target without a parent has nowhere behind it to draw; it paints its own surface then
// (paintInto), with the shadow cut at its edges. The backing goes when its target goes.
class LiftedBacking : public QWidget {
    Q_OBJECT

public:
    // shape gives the surface's outline in the target's coordinates for a target size.
    using Shape = std::function<QPainterPath(const QSizeF& size)>;

    LiftedBacking(QWidget* target, NamedColor fill, Shadow shadow, Shape shape, const Theme& theme);

    // Whether the backing draws the surface now (the target has a parent).
    bool isDrawing() const;
    // Paints the surface into the target itself; for a target without a parent.
    void paintInto(QPainter& painter) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QPointer<QWidget> mTarget;
    NamedColor mFill;
    Shadow mShadow;
    Shape mShape;
    const Theme& mTheme;
};

} // namespace corvane
