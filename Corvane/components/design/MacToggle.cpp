/*
 * Lays out and paints a checkbox or switch whose setting lives in a binding. Options go through
 * apply(), which rebuilds the label, updates the accessible texts and size policy, copies the
 * binding's value and places the label. Layout, painting and the focus ring all start from
 * indicatorSize() and the height of the first line, so they stay aligned. A press ends in
 * nextCheckState(), which writes the binding and reads it back; the button's own checked flag is
 * only a copy for display.
 */
#include "Corvane/components/design/MacToggle.h"

#include "Corvane/components/design/MacControlLabel.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace corvane {

MacToggle::MacToggle(Binding<bool> isOn, Options options, const Theme& theme, QWidget* parent)
    : QAbstractButton(parent), mIsOn(std::move(isOn)), mOptions(std::move(options)), mEnv(this, theme)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    // stateChanged redoes only the ring, while scaleChanged goes through placeLabel(), which moves
    // the label, announces new size hints and ends in updateRing().
    connect(&mEnv, &ControlEnvironment::stateChanged, this, &MacToggle::updateRing);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &MacToggle::placeLabel);
    apply();
}

void MacToggle::setOptions(Options options)
{
    mOptions = std::move(options);
    apply();
}

void MacToggle::apply()
{
    // The old label is deleted at once, so a pointer taken earlier from label() must not be kept
    // across setOptions(). The null matters too: the geometry methods read it as "no label shown".
    delete mLabel;
    mLabel = nullptr;
    if (mOptions.showsLabel) {
        mLabel = new MacControlLabel(mOptions.label, mOptions.caption, mEnv.theme(), this);
        // Presses on the label reach the button underneath, so clicking the text toggles as well.
        mLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A child created after its parent is already visible stays hidden until it is shown, as
        // happens when setOptions() runs later.
        mLabel->show();
    }
    // The label names the control whether or not it shows.
    setText(mOptions.label);
    setAccessibleName(mOptions.label);
    setAccessibleDescription(mOptions.caption.value_or(QString()));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(mOptions.showsLabel);
    setSizePolicy(policy);
    mEnv.setSwitch(mOptions.isEnabled, mOptions.whyDisabled, mOptions.help);
    refresh();
    updateGeometry();
    placeLabel();
}

void MacToggle::refresh()
{
    // setChecked() does not pass through nextCheckState(), so copying the value here never writes
    // back to the binding.
    setChecked(mIsOn.get());
    update();
}

MacControlLabel* MacToggle::label() const
{
    return mLabel;
}

QSizeF MacToggle::indicatorSize(Kind kind, MacControlSize size, double ws)
{
    // The sizes below are multiplied by the control text's effective scale: at a factor of 1.5 a
    // regular checkbox is 21 by 21 and a regular switch 57 by 33.
    const double grow = TypeStyle::control.effectiveScale(ws);
    if (kind == Kind::checkbox) {
        switch (size) {
        case MacControlSize::mini: return QSizeF(10, 10) * grow;
        case MacControlSize::small: return QSizeF(12, 12) * grow;
        case MacControlSize::regular: break;
        }
        return QSizeF(14, 14) * grow;
    }
    switch (size) {
    case MacControlSize::mini: return QSizeF(26, 15) * grow;
    case MacControlSize::small: return QSizeF(32, 18) * grow;
    case MacControlSize::regular: break;
    }
    return QSizeF(38, 22) * grow;
}

// The taller of indicator and title line, in which both are centred. A 22-high switch beside a
// 16-high title gives 22, so the switch starts at 0 and the title at 3.
double MacToggle::firstLineHeight() const
{
    const QSizeF indicator = indicatorSize();
    return std::max(indicator.height(), mLabel ? mLabel->titleLineHeight() : 0.0);
}

double MacToggle::labelWidth(double width) const
{
    // Clamped so that a very narrow widget gives the label no negative width: 15 - 14 - 6 becomes
    // 0.
    return std::max(0.0, width - indicatorSize().width() - labelGap);
}

QRectF MacToggle::indicatorRect() const
{
    const QSizeF indicator = indicatorSize();
    const double top = (firstLineHeight() - indicator.height()) / 2;
    // A switch moves to the right edge only when a label fills the space before it; alone, it
    // starts at 0 like a checkbox.
    const double left = mLabel && mOptions.kind == Kind::switch_ ? width() - indicator.width() : 0;
    return {QPointF(left, top), indicator};
}

void MacToggle::placeLabel()
{
    if (mLabel) {
        const double top = (firstLineHeight() - mLabel->titleLineHeight()) / 2;
        const double left = mOptions.kind == Kind::checkbox ? indicatorSize().width() + labelGap : 0;
        const double width = labelWidth(this->width());
        // toAlignedRect() rounds outwards, so fractional metrics do not cut off the label's last
        // row or column.
        mLabel->setGeometry(QRectF(left, top, width, mLabel->contentHeight(width)).toAlignedRect());
    }
    updateGeometry();
    updateRing();
}

void MacToggle::resizeEvent(QResizeEvent*)
{
    placeLabel();
}

bool MacToggle::hasHeightForWidth() const
{
    return mLabel != nullptr;
}

int MacToggle::heightForWidth(int width) const
{
    const QSizeF indicator = indicatorSize();
    if (!mLabel)
        return int(std::ceil(indicator.height()));
    const double top = (firstLineHeight() - mLabel->titleLineHeight()) / 2;
    // The title's offset counts towards the height: with a 22-high switch, a 16-high title and 40
    // of label content this is max(22, 3 + 40) = 43.
    return int(std::ceil(std::max(firstLineHeight(), top + mLabel->contentHeight(labelWidth(width)))));
}

QSize MacToggle::sizeHint() const
{
    const QSizeF indicator = indicatorSize();
    const double width = mLabel ? indicator.width() + labelGap + mLabel->sizeHint().width() : indicator.width();
    // The height is asked for at the rounded-up width, the same one the hint reports.
    return {int(std::ceil(width)), heightForWidth(int(std::ceil(width)))};
}

QSize MacToggle::minimumSizeHint() const
{
    const QSizeF indicator = indicatorSize();
    // The label may shrink to no width, but the indicator and the gap stay. The height is the one
    // for the preferred width, not for this narrow one.
    return {int(std::ceil(indicator.width() + (mLabel ? labelGap : 0))), sizeHint().height()};
}

void MacToggle::nextCheckState()
{
    // The binding decides: it may refuse the change.
    mIsOn.set(!mIsOn.get());
    setChecked(mIsOn.get());
}

void MacToggle::updateRing()
{
    if (!mEnv.hasKeyboardFocus() || !isEnabled()) {
        mEnv.setRing(std::nullopt);
        return;
    }
    const QRectF indicator = indicatorRect();
    // The same corner radii as in painting: 3.5 for a 14-high checkbox, 11 for a 22-high switch.
    const double radius = mOptions.kind == Kind::checkbox ? indicator.height() / 4 : indicator.height() / 2;
    // The margins run from the widget's edges to the indicator, so the ring leaves the label out.
    // A 38-wide switch in a 200-wide labelled toggle has 162 on the left and 0 on the right.
    mEnv.setRing(
        FocusRing{Palette::accent, FocusRing::standard().width, radius},
        QMarginsF(indicator.left(), indicator.top(), width() - indicator.right(), height() - indicator.bottom()));
}

void MacToggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    if (mOptions.kind == Kind::checkbox)
        paintCheckbox(painter, indicatorRect());
    else
        paintSwitch(painter, indicatorRect());
}

void MacToggle::paintCheckbox(QPainter& painter, const QRectF& box)
{
    const Appearance appearance = mEnv.appearance();
    const double radius = box.height() / 4;
    if (!isChecked()) {
        const QColor fill = (isDown() ? Palette::surfaceHover : Palette::surface).resolve(appearance);
        paintBezel(painter, box, radius, fill, Palette::borderDashed.resolve(appearance));
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush((isDown() ? Palette::accentStrong : Palette::accent).resolve(appearance));
    painter.drawRoundedRect(box, radius, radius);
    // The tick, drawn in a 14-unit box.
    const double unit = box.width() / 14;
    // In a 21-wide box the unit is 1.5, so the tick starts 5.25 across and 10.8 down, with a
    // stroke 2.7 wide.
    QPainterPath tick;
    tick.moveTo(box.left() + 3.5 * unit, box.top() + 7.2 * unit);
    tick.lineTo(box.left() + 6 * unit, box.top() + 9.8 * unit);
    tick.lineTo(box.left() + 10.6 * unit, box.top() + 4.4 * unit);
    painter.setPen(QPen(Palette::onAccent.resolve(appearance), 1.8 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
}

void MacToggle::paintSwitch(QPainter& painter, const QRectF& track)
{
    const Appearance appearance = mEnv.appearance();
    const double radius = track.height() / 2;
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush((isDown() ? Palette::accentStrong : Palette::accent).resolve(appearance));
        painter.drawRoundedRect(track, radius, radius);
    } else {
        paintBezel(painter, track, radius, Palette::track.resolve(appearance), Palette::border.resolve(appearance));
    }
    // At an effective scale of 1 a 38 by 22 track has a knob of 22 - 4 = 18, with its left edge at
    // 2 when off and at 38 - 2 - 18 = 18 when on.
    const double inset = 2 * TypeStyle::control.effectiveScale(mEnv.ws());
    const double knob = track.height() - 2 * inset;
    const double left = isChecked() ? track.right() - inset - knob : track.left() + inset;
    // The knob stays opaque when switched off, so the track does not show through it.
    const double opacity = painter.opacity();
    painter.setOpacity(1);
    paintBezel(painter, QRectF(left, track.top() + inset, knob, knob), knob / 2,
               (isEnabled() ? Palette::pureWhite : Palette::surfaceSunken).resolve(appearance),
               Palette::border.resolve(appearance));
    painter.setOpacity(opacity);
}

} // namespace corvane
