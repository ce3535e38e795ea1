#pragma once

#include "Corvane/components/design/ControlConventions.h"

#include <QProgressBar>

class QVariantAnimation;

namespace corvane {

// The import sheet's thin progress bar: a 3-point track with an accent fill from the leading
// edge to the fraction, which moves there ease-in-out over 0.4 s. Hidden, it keeps its room.
class HHImportProgressBar final : public QProgressBar {
    Q_OBJECT

public:
    static constexpr double trackHeight = 3; // unscaled, as the corner radius
    static constexpr int steps = 1000;

    HHImportProgressBar(const QString& name, const Theme& theme, QWidget* parent = nullptr);

    // The fraction the fill moves to (0…1).
    double fraction() const { return double(value()) / steps; }
    void setFraction(double fraction);
    // The fill as drawn now, on its way to the fraction.
    double drawnFraction() const { return mDrawn; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ControlEnvironment mEnv;
    QVariantAnimation* mMove = nullptr;
    double mDrawn = 0;
};

} // namespace corvane
