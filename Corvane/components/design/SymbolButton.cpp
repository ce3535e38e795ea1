/*
 * Sizes, places and paints a button that is nothing but a symbol. The measures in mLook are called
 * anew with the current scale whenever a size or rectangle is asked for, so setLook() only has to
 * announce new geometry and repaint. The side function must be set, because only the frame
 * function is tested before use.
 */
#include "Corvane/components/design/SymbolButton.h"

#include "Corvane/components/design/TypeStyle.h"

#include <QPainter>

#include <cmath>

namespace corvane {

SymbolButton::SymbolButton(Look look, const Theme& theme, QWidget* parent)
    : QAbstractButton(parent), mLook(std::move(look)), mEnv(this, theme)
{
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

double SymbolButton::side(const TypeStyle& style, double ws)
{
    return 1.2 * style.pixelSize(ws);
}

void SymbolButton::setLook(Look look)
{
    mLook = std::move(look);
    updateGeometry();
    update();
}

void SymbolButton::setHelp(const QString& toolTip, const QString& accessibleName)
{
    // Through the environment, which keeps the tooltip when the button moves to a new parent.
    mEnv.setSwitch(true, std::nullopt, toolTip);
    setAccessibleName(accessibleName);
}

QSizeF SymbolButton::frameSize() const
{
    if (mLook.frame)
        return mLook.frame(ws());
    const double side = mLook.side(ws());
    return {side, side};
}

QRectF SymbolButton::symbolRect() const
{
    // In a button 30 wide, a square of 12 starts at x = (30 - 12) / 2 = 9.
    const double side = mLook.side(ws());
    return {(width() - side) / 2, (height() - side) / 2, side, side};
}

QSize SymbolButton::sizeHint() const
{
    // Rounded up so that the frame keeps its last part pixel: 17.6 becomes 18.
    const QSizeF frame = frameSize();
    return {int(std::ceil(frame.width())), int(std::ceil(frame.height()))};
}

void SymbolButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isDown() ? 0.6 : 1.0);
    paintSymbol(painter, mLook.symbol, symbolRect(), mLook.color.resolve(mEnv.appearance()));
}

} // namespace corvane
