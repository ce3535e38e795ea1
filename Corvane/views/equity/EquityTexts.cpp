/*
 * Draws the equity page's small painted pieces: text in one type style, a filled dot and a rounded
 * panel. The text widget answers Qt's layout questions and paints from the same font and line
 * height, so the size it asks for matches the lines it draws. Each widget owns a
 * ControlEnvironment that supplies the scale and the appearance. Text and dot react to its
 * scaleChanged signal by working out their size again, while the panel reads both values only when
 * it paints.
 */
#include "Corvane/views/equity/EquityTexts.h"

#include "Corvane/components/design/AccessibleFactory.h"
#include "Corvane/components/design/FocusRing.h"

#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace corvane {

EquityText::EquityText(Look look, const Theme& theme, QWidget* parent)
    : QWidget(parent), mLook(std::move(look)), mEnv(this, theme)
{
    // Qt drops its factories with the application object, and skips one it already has.
    QAccessible::installFactory(accessibleThrough<EquityText, QAccessibleWidget, QAccessible::StaticText>);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] { apply(); });
    apply();
}

void EquityText::apply()
{
    // Only an uncut line holds its natural size; cut and wrapping texts may shrink or grow with
    // the layout.
    const bool fixed = mLook.flow == Flow::line;
    QSizePolicy policy(fixed ? QSizePolicy::Fixed : QSizePolicy::Preferred,
                       fixed ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    policy.setHeightForWidth(mLook.flow == Flow::wrap);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

void EquityText::setText(const QString& text)
{
    setAccessibleName(text);
    // The accessible name is written before this test, so a caller that wants another name must
    // set it after each call, even with the same text.
    if (text == mText)
        return;
    mText = text;
    updateGeometry();
    update();
}

void EquityText::setColor(const NamedColor& color)
{
    if (color == mLook.color)
        return;
    mLook.color = color;
    update();
}

QFont EquityText::textFont() const
{
    return mLook.style.font(ws(), mLook.weight, mLook.digits);
}

double EquityText::lineHeight() const
{
    return mLook.style.lineHeightAt(ws());
}

double EquityText::naturalWidth() const
{
    return mMeasures.naturalWidth(WrappedText(mText, textFont(), lineHeight()));
}

int EquityText::lineCount(double width) const
{
    if (mLook.flow != Flow::wrap)
        return 1;
    return mMeasures.lineCount(WrappedText(mText, textFont(), lineHeight()), width);
}

QSize EquityText::sizeHint() const
{
    double width = naturalWidth();
    // The limit is in points: 200 at a scale of 1.5 caps the width at 300 pixels.
    if (mLook.maxWidth > 0)
        width = std::min(width, mLook.maxWidth * ws());
    const int w = int(std::ceil(width));
    return {w, heightForWidth(w)};
}

QSize EquityText::minimumSizeHint() const
{
    if (mLook.flow == Flow::line)
        return sizeHint();
    // A zero width lets the layout squeeze the text down to a cut tail or more lines.
    return {0, int(std::ceil(lineHeight()))};
}

int EquityText::heightForWidth(int width) const
{
    return int(std::ceil(lineCount(width) * lineHeight()));
}

void EquityText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor color = mLook.color.resolve(mEnv.appearance());
    if (mLook.flow == Flow::wrap) {
        WrappedText(mText, textFont(), lineHeight()).paint(painter, {0, 0}, width(), color);
        return;
    }
    const QFont font = textFont();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(color);
    const QRectF line(0, 0, width(), lineHeight());
    // The half pixel keeps rounding in the measures from cutting a text that just fits.
    const QString shown = metrics.elidedText(mText, Qt::ElideRight, width() + 0.5);
    // Text wider than the widget starts at the left edge instead of at a negative position.
    const double left = mLook.trailing ? std::max(0.0, width() - metrics.horizontalAdvance(shown)) : 0;
    painter.drawText(QPointF(left, centredBaseline(line, metrics)), shown);
    if (hasFocus()) {
        const FocusRing& ring = FocusRing::standard();
        const double inset = ring.width;
        ring.paint(painter, QRectF(rect()).adjusted(inset, inset, -inset, -inset), mEnv.appearance());
    }
}

EquityDot::EquityDot(const NamedColor& color, const Theme& theme, QWidget* parent)
    : QWidget(parent), mColor(color), mEnv(this, theme)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] { apply(); });
    apply();
}

void EquityDot::apply()
{
    // At a scale of 1.5 the 7 points give 10.5, which lround takes to 11 pixels.
    const int length = int(std::lround(side * mEnv.ws()));
    setFixedSize(length, length);
}

void EquityDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(mColor.resolve(mEnv.appearance()));
    painter.drawEllipse(QRectF(rect()));
}

EquityPanelBox::EquityPanelBox(const Theme& theme, QWidget* parent) : QWidget(parent), mEnv(this, theme) {}

void EquityPanelBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double r = radius * mEnv.ws();
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), r, r);
    painter.fillPath(path, fill().resolve(mEnv.appearance()));
}

} // namespace corvane
