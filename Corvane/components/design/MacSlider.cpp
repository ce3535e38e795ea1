/*
 * Draws a slider and turns pointer, key and accessibility input into values. All three meet in
 * propose(), which rounds and bounds the number, writes it to the binding, then repaints and moves
 * the focus ring. The widget keeps no copy of the value: knobRect(), spec() and the accessible
 * object read the binding each time, so a caller that changes it has to call refresh().
 * trackRect() and knobRect() hold the geometry that painting, hit testing, dragging and the ring
 * share.
 */
#include "Corvane/components/design/MacSlider.h"

#include "Corvane/components/design/AccessibleFactory.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// The width a track takes when nothing fixes it, and the least it shrinks to.
constexpr double naturalTrack = 120;
constexpr double leastTrack = 40;

} // namespace

// The slider reads as one: its name, its value text (the number without one) and a value an
// assistive technology may set, stored as a key press would store it.
class MacSlider::Accessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit Accessible(MacSlider* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The value interface is the second base class, so its part of the object lies at another
        // address. The cast moves the pointer there before the type is lost in void*.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text text) const override
    {
        if (text != QAccessible::Value)
            return QAccessibleWidget::text(text);
        return slider()->mOptions.valueText.value_or(MacTextField::numberText(slider()->mValue.get()));
    }

    QVariant currentValue() const override { return slider()->mValue.get(); }
    // Qt keeps key and mouse input from a disabled widget, but this call arrives directly, so the
    // check is made here. A variant that does not convert to a number counts as 0 and is then
    // brought inside the bounds.
    void setCurrentValue(const QVariant& value) override
    {
        if (slider()->isEnabled())
            slider()->propose(value.toDouble());
    }
    QVariant maximumValue() const override { return slider()->mOptions.bounds.upper; }
    QVariant minimumValue() const override { return slider()->mOptions.bounds.lower; }
    // Matches the step of the arrow keys.
    QVariant minimumStepSize() const override { return 1.0; }

private:
    MacSlider* slider() const { return static_cast<MacSlider*>(widget()); }
};

MacSlider::MacSlider(Binding<double> value, Options options, std::function<void(bool)> onEditingChanged,
                     const Theme& theme, QWidget* parent)
    : QWidget(parent), mValue(std::move(value)), mOptions(std::move(options)),
      mOnEditingChanged(std::move(onEditingChanged)), mEnv(this, theme)
{
    // Runs for each slider, but Qt keeps a factory that is already installed only once.
    QAccessible::installFactory(accessibleThrough<MacSlider, Accessible>);
    setFocusPolicy(Qt::StrongFocus);
    // The ring surrounds the knob, whose size and place depend on the scale, so it is set again on
    // scale changes as well as on state changes.
    connect(&mEnv, &ControlEnvironment::stateChanged, this, &MacSlider::updateRing);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &MacSlider::updateRing);
    apply();
}

MacSlider::Spec MacSlider::spec() const
{
    // Filled by position, in the order in which Spec declares its members; reordering them there
    // means reordering them here.
    return {mOptions.name,      mOptions.bounds,      mValue.get(),         mOptions.size,
            mOptions.showsName, mOptions.valueText,   mOptions.widestValue, mOptions.trackWidth,
            mOptions.isEnabled, mOptions.whyDisabled, mOptions.help};
}

// New bounds do not rewrite the bound value. If it now lies outside them, knobRect() shows the
// knob at the nearer end and the number stays as it is until the next proposal.
void MacSlider::setOptions(Options options)
{
    mOptions = std::move(options);
    apply();
}

void MacSlider::apply()
{
    setAccessibleName(mOptions.name);
    setSizePolicy(mOptions.trackWidth ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    mEnv.setSwitch(mOptions.isEnabled, mOptions.whyDisabled, mOptions.help);
    updateGeometry();
    update();
    updateRing();
}

// Rounding comes first, so that a fractional bound survives it: with bounds 0.5 to 9.5, a proposed
// 9.7 rounds to 10 and is lowered to 9.5, and 0.2 rounds to 0 and is raised to 0.5.
double MacSlider::storedValue(double proposed, const Bounds& bounds)
{
    double value = std::round(proposed);
    // Equality is included because std::round turns -0.3 into negative zero, which compares equal
    // to a lower bound of 0 and is replaced by it here.
    if (value <= bounds.lower)
        value = bounds.lower;
    if (bounds.upper < value)
        value = bounds.upper;
    return value;
}

// Measured in the same font that paintEvent() draws the value with, so the two have to change
// together. A widest value alone still yields a width, which is why callers check for a value text
// themselves.
std::optional<double> MacSlider::valueColumnWidth(const std::optional<QString>& valueText,
                                                  const std::optional<QString>& widestValue, double scale)
{
    const std::optional<QString>& text = widestValue ? widestValue : valueText;
    if (!text)
        return std::nullopt;
    const QFontMetricsF metrics(TypeStyle::control.font(scale, std::nullopt, true));
    return std::ceil(metrics.horizontalAdvance(*text));
}

double MacSlider::knobDiameter() const
{
    // Like the other controls' metrics, the knob grows with the text above scale 1.
    const double grow = TypeStyle::control.effectiveScale(ws());
    switch (mOptions.size) {
    case MacControlSize::mini: return 11 * grow;
    case MacControlSize::small: return 14 * grow;
    case MacControlSize::regular: break;
    }
    // Reached by the regular size: 18 at an effective scale of 1, 27 at 1.5.
    return 18 * grow;
}

double MacSlider::rowHeight() const
{
    const TypeStyle& style = TypeStyle::control;
    return std::max(knobDiameter(), style.lineHeight * style.effectiveScale(ws()));
}

double MacSlider::nameWidth() const
{
    if (!mOptions.showsName)
        return 0;
    return QFontMetricsF(TypeStyle::control.font(ws())).horizontalAdvance(mOptions.name);
}

QRectF MacSlider::nameRect() const
{
    return {0, 0, std::ceil(nameWidth()), double(height())};
}

// A fixed track takes its scaled width whatever the row offers; otherwise the track gets what the
// name and value column leave. At scale 1, a 300 pixel row with a 40 pixel name and a 30 pixel
// column has its track from 48 with a width of 300 - 48 - 38 = 214.
QRectF MacSlider::trackRect() const
{
    const double spacing = gap * ws();
    const double left = mOptions.showsName ? nameRect().right() + spacing : 0;
    double width = 0;
    if (mOptions.trackWidth) {
        width = *mOptions.trackWidth * ws();
    } else {
        const std::optional<double> column = valueColumnWidth(mOptions.valueText, mOptions.widestValue, ws());
        const double right = mOptions.valueText && column ? spacing + *column : 0;
        width = std::max(0.0, this->width() - left - right);
    }
    return {left, 0, width, double(height())};
}

// The whole knob stays inside the track, so its left edge travels the track width less one
// diameter. With bounds 0 to 10, value 5, a 120 pixel track from 0 and a diameter of 18, it starts
// at 0.5 * 102 = 51 and its centre is at 60. An empty range puts the knob at the left instead of
// dividing by zero.
QRectF MacSlider::knobRect() const
{
    const QRectF track = trackRect();
    const double diameter = knobDiameter();
    const double span = mOptions.bounds.upper - mOptions.bounds.lower;
    const double fraction = span > 0 ? std::clamp((mValue.get() - mOptions.bounds.lower) / span, 0.0, 1.0) : 0.0;
    const double x = track.left() + fraction * std::max(0.0, track.width() - diameter);
    return {x, track.center().y() - diameter / 2, diameter, diameter};
}

std::optional<QRectF> MacSlider::valueRect() const
{
    if (!mOptions.valueText)
        return std::nullopt;
    const double column = valueColumnWidth(mOptions.valueText, mOptions.widestValue, ws()).value_or(0);
    return QRectF(trackRect().right() + gap * ws(), 0, column, double(height()));
}

QSize MacSlider::sizeHint() const
{
    const double spacing = gap * ws();
    double width = mOptions.trackWidth ? *mOptions.trackWidth * ws() : naturalTrack;
    if (mOptions.showsName)
        width += std::ceil(nameWidth()) + spacing;
    if (mOptions.valueText)
        width += spacing + valueColumnWidth(mOptions.valueText, mOptions.widestValue, ws()).value_or(0);
    return {int(std::ceil(width)), int(std::ceil(rowHeight()))};
}

QSize MacSlider::minimumSizeHint() const
{
    if (mOptions.trackWidth)
        return sizeHint();
    const QSize natural = sizeHint();
    // Swaps the natural track inside the hint for the least one, so a flexible slider can shrink
    // by 80 pixels while its name and value column keep their room.
    return {int(std::ceil(natural.width() - naturalTrack + leastTrack)), natural.height()};
}

void MacSlider::resizeEvent(QResizeEvent*)
{
    updateRing();
}

void MacSlider::refresh()
{
    update();
    QAccessibleValueChangeEvent event(this, mValue.get());
    QAccessible::updateAccessibility(&event);
}

// The value is written first because refresh() and updateRing() read it back from the binding. The
// write happens even if the stored number has not changed.
void MacSlider::propose(double value)
{
    mValue.set(storedValue(value, mOptions.bounds));
    refresh();
    updateRing();
}

// The inverse of knobRect(): x is where the knob's centre should go. In the example there, x = 60
// gives (60 - 9) / 102 = 0.5 and so 5. A pointer beyond the ends gives a fraction below 0 or above
// 1, which storedValue() brings back to a bound.
void MacSlider::dragTo(double x)
{
    const QRectF track = trackRect();
    const double diameter = knobDiameter();
    const double travel = track.width() - diameter;
    // A track no wider than the knob leaves no travel to divide by.
    if (travel <= 0) {
        propose(mOptions.bounds.lower);
        return;
    }
    const double fraction = (x - track.left() - diameter / 2) / travel;
    propose(mOptions.bounds.lower + fraction * (mOptions.bounds.upper - mOptions.bounds.lower));
}

void MacSlider::mousePressEvent(QMouseEvent* event)
{
    const QRectF track = trackRect();
    // Only the horizontal position counts, so a press anywhere in the row's height over the track
    // starts a drag, while one on the name or the value text does not.
    if (event->button() != Qt::LeftButton || event->position().x() < track.left() ||
        event->position().x() > track.right()) {
        QWidget::mousePressEvent(event);
        return;
    }
    mDragging = true;
    // Reported before the first value is written, and the end only after the last, so all writes
    // of a drag fall between the two calls.
    if (mOnEditingChanged)
        mOnEditingChanged(true);
    dragTo(event->position().x());
}

void MacSlider::mouseMoveEvent(QMouseEvent* event)
{
    // Qt keeps sending moves to the widget that took the press, so the drag goes on when the
    // pointer leaves the track.
    if (mDragging)
        dragTo(event->position().x());
}

void MacSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (!mDragging || event->button() != Qt::LeftButton)
        return;
    dragTo(event->position().x());
    mDragging = false;
    if (mOnEditingChanged)
        mOnEditingChanged(false);
}

void MacSlider::keyPressEvent(QKeyEvent* event)
{
    const Bounds& bounds = mOptions.bounds;
    // At least one step, so that short ranges still move: 0 to 100 gives 10, while 0 to 4 gives
    // 0.4, rounded to 0 and raised to 1.
    const double page = std::max(1.0, std::round((bounds.upper - bounds.lower) / 10));
    const double value = mValue.get();
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down: propose(value - 1); return;
    case Qt::Key_Right:
    case Qt::Key_Up: propose(value + 1); return;
    case Qt::Key_PageDown: propose(value - page); return;
    case Qt::Key_PageUp: propose(value + page); return;
    case Qt::Key_Home: propose(bounds.lower); return;
    case Qt::Key_End: propose(bounds.upper); return;
    default: QWidget::keyPressEvent(event);
    }
}

void MacSlider::updateRing()
{
    if (!mEnv.hasKeyboardFocus() || !isEnabled()) {
        mEnv.setRing(std::nullopt);
        return;
    }
    const QRectF knob = knobRect();
    // The margins are the distances from the widget's edges to the knob, and the radius is half
    // the knob's height, so the ring is a circle around the knob and not a frame around the row.
    mEnv.setRing(FocusRing{Palette::accent, FocusRing::standard().width, knob.height() / 2},
                 QMarginsF(knob.left(), knob.top(), width() - knob.right(), height() - knob.bottom()));
}

void MacSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = mEnv.appearance();
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QColor secondary = Palette::textSecondary.resolve(appearance);

    if (mOptions.showsName) {
        painter.setFont(TypeStyle::control.font(ws()));
        painter.setPen(secondary);
        painter.drawText(nameRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, mOptions.name);
    }

    const QRectF track = trackRect();
    const QRectF knob = knobRect();
    const double railHeight = 4 * TypeStyle::control.effectiveScale(ws());
    const QRectF rail(track.left(), track.center().y() - railHeight / 2, track.width(), railHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::border.resolve(appearance));
    painter.drawRoundedRect(rail, railHeight / 2, railHeight / 2);
    painter.setBrush(Palette::accent.resolve(appearance));
    // The filled part ends at the knob's centre, where the knob, painted afterwards, covers its
    // rounded end.
    painter.drawRoundedRect(QRectF(rail.left(), rail.top(), knob.center().x() - rail.left(), railHeight),
                            railHeight / 2, railHeight / 2);
    // The knob stays opaque when switched off, so the rail does not show through it.
    const double opacity = painter.opacity();
    painter.setOpacity(1);
    paintBezel(painter, knob, knob.height() / 2,
               (isEnabled() ? Palette::pureWhite : Palette::surfaceSunken).resolve(appearance),
               Palette::borderDashed.resolve(appearance));
    // Puts back the faded opacity, so that a disabled slider's value text matches its name.
    painter.setOpacity(opacity);

    if (const std::optional<QRectF> column = valueRect()) {
        painter.setFont(TypeStyle::control.font(ws(), std::nullopt, true));
        painter.setPen(secondary);
        // Without clipping, a value text wider than the column is still drawn whole.
        painter.drawText(*column, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                         *mOptions.valueText);
    }
}

} // namespace corvane
