#pragma once

#include "Corvane/components/design/ControlConventions.h"

#include <QAbstractButton>
#include <QMarginsF>

namespace corvane {

class Theme;

// A Home button without chrome: its labels are its look, and its whole rectangle, margins
// included, takes the click. Focused from the keyboard it shows the design's focus ring, by
// default a little way out from its text; Space and Return press it.
class HomePlainButton final : public QAbstractButton {
    Q_OBJECT

public:
    explicit HomePlainButton(const Theme& theme, QWidget* parent = nullptr);

    // Where the ring goes: around the button less these insets, with the corners of that
    // rectangle, both in points at scale 1; a row that fills its card draws it inside itself.
    void setRingShape(double cornerRadius, const QMarginsF& insets);
    // The tooltip, as plain text; it stays when the button moves into its place.
    void setHelp(const QString& help);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateRing();

    ControlEnvironment mEnv;
    double mRingRadius = 4;
    QMarginsF mRingInsets{-4, -1, -4, -1};
};

} // namespace corvane
