/*
 * Builds a round remove button on top of SymbolButton, which draws the cross-in-circle symbol. The
 * scale and tone go into a Look handed to the base class, and this class adds the disc behind the
 * cross, the circular click area and the placement at a card's corner. Drawing and hit testing
 * both start from symbolRect(), so they stay aligned.
 */
#include "Corvane/components/poker/PlayingCardRemoveButton.h"

#include "Corvane/components/design/TypeStyle.h"

#include <QPainter>

#include <cmath>

namespace corvane {

namespace {

// The drawing's circle has radius 10 of its 24 units; the cross shows through its cut-out, so a
// disc of the cross colour lies under it, just inside the circle's edge.
constexpr double circleShare = 10.0 / 24.0;
constexpr double discShare = 9.6 / 24.0;

} // namespace

// look() is static because the base class needs its result before this class's members exist. The
// theme is kept by reference and has to outlive the button.
PlayingCardRemoveButton::PlayingCardRemoveButton(QString help, double scale, Tone tone, std::function<void()> action,
                                                 const Theme& theme, QWidget* parent)
    : SymbolButton(look(scale, tone), theme, parent), mHelp(std::move(help)), mScale(scale), mTone(tone), mTheme(theme)
{
    setHelp(mHelp, mHelp);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        // An empty action is allowed; a click then does nothing.
        if (action)
            action();
    });
}

const NamedColor& PlayingCardRemoveButton::crossColor(Tone tone)
{
    return tone == Tone::danger ? Palette::pureWhite : Palette::surface;
}

const NamedColor& PlayingCardRemoveButton::circleColor(Tone tone)
{
    return tone == Tone::danger ? Palette::danger : Palette::textSecondary;
}

SymbolButton::Look PlayingCardRemoveButton::look(double scale, Tone tone)
{
    return {Symbol::xmarkCircleFill,
            circleColor(tone),
            [scale](double) { return SymbolButton::side(TypeStyle::body, scale); },
            {}};
}

void PlayingCardRemoveButton::setScale(double scale)
{
    if (scale == mScale)
        return;
    mScale = scale;
    setLook(look(scale, mTone));
}

// Takes the corner in the parent's coordinates. At scale 2 a corner at (100, 50) moves to (110,
// 40), and a button 24 wide gets its left edge at 86. setScale() does not call this, so the caller
// places the button again after a change of scale.
void PlayingCardRemoveButton::placeAt(const QPointF& cardTopRight)
{
    const QSize size = sizeHint();
    const QPointF topRight = cardTopRight + QPointF(offset, -offset) * mScale;
    setGeometry(int(std::lround(topRight.x() - size.width())), int(std::lround(topRight.y())), size.width(),
                size.height());
}

QRectF PlayingCardRemoveButton::circle() const
{
    const QRectF square = symbolRect();
    // A symbol square of 24 gives a radius of 10 and a circle 20 across.
    const double radius = square.width() * circleShare;
    return {square.center() - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)};
}

// The widget is a rectangle, so a distance test keeps clicks in its corners from counting; the
// circle's edge itself still counts.
bool PlayingCardRemoveButton::hitButton(const QPoint& position) const
{
    const QRectF round = circle();
    const QPointF from = QPointF(position) - round.center();
    return std::hypot(from.x(), from.y()) <= round.width() / 2;
}

void PlayingCardRemoveButton::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(isDown() ? 0.6 : 1.0);
        const QRectF square = symbolRect();
        const double radius = square.width() * discShare;
        painter.setPen(Qt::NoPen);
        painter.setBrush(crossColor(mTone).resolve(mTheme.appearance()));
        painter.drawEllipse(square.center(), radius, radius);
    }
    SymbolButton::paintEvent(event);
}

} // namespace corvane
