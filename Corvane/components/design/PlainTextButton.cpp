/*
 * Measures, draws and rescales a text-only button from a type style and a padding. mEnv supplies
 * the workspace scale, the appearance and the keyboard-focus state. Its scaleChanged signal runs
 * applyScale, which sets the font that sizeHint and paintEvent read back, while stateChanged only
 * repaints.
 */
#include "Corvane/components/design/PlainTextButton.h"

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>

#include <cmath>
#include <utility>

namespace corvane {

PlainTextButton::PlainTextButton(const QString& title, TypeStyle style, QSizeF padding, const Theme& theme,
                                 QWidget* parent)
    : PlainTextButton(title, style, padding, Options{}, theme, parent)
{
}

PlainTextButton::PlainTextButton(const QString& title, TypeStyle style, QSizeF padding, Options options,
                                 const Theme& theme, QWidget* parent)
    : QAbstractButton(parent), mStyle(style), mPadding(padding), mOptions(std::move(options)), mEnv(this, theme)
{
    setText(title);
    setAccessibleName(title);
    if (mOptions.help)
        mEnv.setSwitch(true, std::nullopt, mOptions.help);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &PlainTextButton::applyScale);
    connect(&mEnv, &ControlEnvironment::stateChanged, this, qOverload<>(&QWidget::update));
    // Sets the first font here instead of waiting for a scale change.
    applyScale();
}

QSize PlainTextButton::sizeHint() const
{
    const double ws = mEnv.ws();
    const QFontMetricsF metrics(font());
    // Rounded up so a fractional size does not cut the title: an advance of 40.2 with a padding of
    // 3 at scale 1 gives 47.
    return {int(std::ceil(metrics.horizontalAdvance(text()) + 2 * mPadding.width() * ws)),
            int(std::ceil(mStyle.lineHeightAt(ws) + 2 * mPadding.height() * ws))};
}

void PlainTextButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pressed and disabled factors multiply into the colour's own alpha, so they add to each
    // other's dimming.
    QColor ink = Palette::textSecondary.resolve(mEnv.appearance());
    if (isDown())
        ink.setAlphaF(ink.alphaF() * 0.7);
    if (!isEnabled())
        ink.setAlphaF(ink.alphaF() * mOptions.disabledOpacity);
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (hasFocus() && mEnv.hasKeyboardFocus())
        FocusRing::standard().paint(painter, QRectF(rect()).adjusted(3, 3, -3, -3), mEnv.appearance());
}

void PlainTextButton::keyPressEvent(QKeyEvent* event)
{
    // Return clicks on the press itself; other keys, Space among them, go to QAbstractButton,
    // which clicks on Space's release.
    if (isReturnKey(*event)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PlainTextButton::applyScale()
{
    setFont(mStyle.font(mEnv.ws()));
    // Has to follow the font change, because the layout then asks sizeHint again and that measures
    // with font().
    updateGeometry();
    update();
}

} // namespace corvane
