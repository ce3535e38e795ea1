#pragma once

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/SymbolButton.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>

namespace corvane {

// The small round button a caller lays over a card's top-right corner to remove the card: a
// cross in a filled circle, in two colours. Only the circle takes clicks; each click calls the
// action once.
class PlayingCardRemoveButton : public SymbolButton {
    Q_OBJECT

public:
    enum class Tone : std::uint8_t { danger, quiet };

    // How far the button sits right of and above the corner it is placed at, before the scale.
    static constexpr double offset = 5;

    PlayingCardRemoveButton(QString help, double scale, Tone tone, std::function<void()> action, const Theme& theme,
                            QWidget* parent = nullptr);

    static const NamedColor& crossColor(Tone tone);
    static const NamedColor& circleColor(Tone tone);

    const QString& help() const { return mHelp; }
    double scale() const { return mScale; }
    void setScale(double scale);
    Tone tone() const { return mTone; }

    // Puts the button's top-right corner at a card's top-right corner, moved by the offset.
    void placeAt(const QPointF& cardTopRight);
    // The circle the button draws and takes clicks in.
    QRectF circle() const;

protected:
    bool hitButton(const QPoint& position) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    static Look look(double scale, Tone tone);

    QString mHelp;
    double mScale;
    Tone mTone;
    const Theme& mTheme;
};

} // namespace corvane
