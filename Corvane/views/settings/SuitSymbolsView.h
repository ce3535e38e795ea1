#pragma once

#include "Corvane/app/AppSettings.h"

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

#include <array>

namespace corvane {

class Theme;

// The four suit symbols in the colours of a deck colouring, 7 apart in the body style. A new
// colouring recolours them over 0.2 s, easing in and out.
class SuitSymbolsView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int spacing = 7;
    static constexpr int recolorMilliseconds = 200;

    SuitSymbolsView(CardColorMode mode, const Theme& theme, QWidget* parent = nullptr);

    CardColorMode mode() const { return mMode; }
    void setMode(CardColorMode mode);
    // The colour a symbol is drawn in now, spades first.
    QColor symbolColor(int index) const;
    QVariantAnimation& recolor() { return mRecolor; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<QColor, 4> colorsOf(CardColorMode mode) const;

    const Theme& mTheme;
    CardColorMode mMode;
    CardColorMode mFrom;
    QVariantAnimation mRecolor;
};

} // namespace corvane
