/*
 * Draws and drives a push button whose look, keys and enabled state come from one Spec. setSpec
 * stores a changed Spec and runs apply, which carries it over to the Qt button, rebuilds the
 * shortcuts and refreshes size, paint and focus ring. Mouse, Space, Return and shortcuts all end
 * in the clicked signal, which calls the action. Measuring and painting split on isOn: OnLook
 * supplies the numbers for the on look, controlMetrics those for the other, and bezelRect is the
 * frame that painting and ring share.
 */
#include "Corvane/components/design/PushButton.h"

#include "Corvane/components/design/AccessibleFactory.h"
#include "Corvane/components/design/ButtonAccessible.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>

#include <cmath>

namespace corvane {

namespace {

bool isPlainReturn(const QKeyEvent& event)
{
    // Enter on the number pad carries KeypadModifier, so that flag is masked out first;
    // Shift+Return and other combinations still fail the test.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

} // namespace

double PushButton::OnLook::height() const
{
    switch (size) {
    case MacControlSize::mini: return 16 * scale;
    case MacControlSize::small: return 22 * scale;
    case MacControlSize::regular: break;
    }
    return 24 * scale;
}

double PushButton::OnLook::padding() const
{
    // Mini and small share the narrower padding; at scale 1.5 it is 15 a side, against 21 for
    // regular.
    return (size == MacControlSize::regular ? 14 : 10) * scale;
}

QFont PushButton::OnLook::font() const
{
    return TypeStyle::control.font(scale, QFont::DemiBold);
}

PushButton::PushButton(Spec spec, std::function<void()> action, const Theme& theme, QWidget* parent)
    : QAbstractButton(parent), mSpec(std::move(spec)), mAction(std::move(action)), mEnv(this, theme)
{
    // A button that is on stays a button, checked, rather than a check box.
    QAccessible::installFactory(accessibleThrough<PushButton, ButtonAccessible, QAccessible::Button>);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // mAction is looked up at the time of the click, so setAction takes effect without a new
    // connection, and an empty action makes the click do nothing.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (mAction)
            mAction();
    });
    connect(&mEnv, &ControlEnvironment::stateChanged, this, &PushButton::updateRing);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &PushButton::updateRing);
    apply();
}

void PushButton::setSpec(Spec spec)
{
    // An equal Spec stops here, which spares rebuilding the shortcuts and a new layout pass. The
    // action is not part of the comparison.
    if (spec == mSpec)
        return;
    mSpec = std::move(spec);
    apply();
}

void PushButton::apply()
{
    setText(mSpec.title);
    // Checkable comes before checked, because Qt ignores setChecked(true) on a button that is not
    // checkable.
    setCheckable(mSpec.isOn);
    setChecked(mSpec.isOn);

    qDeleteAll(mShortcuts);
    mShortcuts.clear();
    // Return and Enter are separate keys to Qt, so a default button needs both. Being the default
    // wins over mSpec.shortcut, which is then not installed.
    QList<QKeySequence> keys;
    if (mSpec.isDefault)
        keys = {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)};
    else if (mSpec.shortcut)
        keys = {*mSpec.shortcut};
    for (const QKeySequence& key : keys) {
        auto* shortcut = new QShortcut(key, this);
        // A QShortcut answers anywhere in its window by default, so the key can arrive while
        // another widget has the focus. click() sends it down the same path as a mouse click.
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (isEnabled() && isVisible())
                click();
        });
        mShortcuts.append(shortcut);
    }

    mEnv.setSwitch(mSpec.isEnabled, mSpec.whyDisabled, mSpec.help);
    updateGeometry();
    update();
    // The ring depends on the new Spec's size and look and on isEnabled(), so it is worked out
    // after those are in place.
    updateRing();
}

QFont PushButton::titleFont() const
{
    if (mSpec.isOn)
        return OnLook{mSpec.size, ws()}.font();
    return TypeStyle::control.font(ws());
}

double PushButton::bezelHeight() const
{
    if (mSpec.isOn)
        return OnLook{mSpec.size, ws()}.height();
    return controlMetrics(mSpec.size, ws()).height;
}

double PushButton::padding() const
{
    if (mSpec.isOn)
        return OnLook{mSpec.size, ws()}.padding();
    return controlMetrics(mSpec.size, ws()).padding;
}

QRectF PushButton::bezelRect() const
{
    // The bezel spans the full width and is centred vertically when the layout gives more height:
    // a 24-high bezel in a 40-high widget starts at 8.
    const double height = bezelHeight();
    return {0, (this->height() - height) / 2, double(width()), height};
}

QSize PushButton::sizeHint() const
{
    const double text = QFontMetricsF(titleFont()).horizontalAdvance(mSpec.title);
    // Rounding up keeps a fractional title width from being elided at the hinted size. An on,
    // regular button at scale 1 with a 40.3-wide title asks for 40.3 + 28 = 68.3, so 69 by 24.
    return {int(std::ceil(text + 2 * padding())), int(std::ceil(bezelHeight()))};
}

QSize PushButton::minimumSizeHint() const
{
    // Room for an ellipsis: a title that does not fit is cut short.
    const double ellipsis = QFontMetricsF(titleFont()).horizontalAdvance(QChar(0x2026));
    return {int(std::ceil(ellipsis + 2 * padding())), int(std::ceil(bezelHeight()))};
}

void PushButton::updateRing()
{
    if (!mEnv.hasKeyboardFocus() || !isEnabled()) {
        mEnv.setRing(std::nullopt);
        return;
    }
    const QRectF bezel = bezelRect();
    const double radius = mSpec.isOn ? OnLook{mSpec.size, ws()}.radius() : controlMetrics(mSpec.size, ws()).radius;
    // The margins pull the ring in from the widget's edges to the bezel: with a 24-high bezel in a
    // 40-high widget, 8 at the top and 8 at the bottom.
    mEnv.setRing(FocusRing{Palette::accent, FocusRing::standard().width, radius},
                 QMarginsF(0, bezel.top(), 0, height() - bezel.bottom()));
}

bool PushButton::event(QEvent* event)
{
    // A focused button takes Return itself, before the window's default button does.
    if (event->type() == QEvent::ShortcutOverride && isPlainReturn(*static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt deliver the key as an ordinary press instead of a
        // shortcut; keyPressEvent then turns it into the click.
        event->accept();
        return true;
    }
    // The ring's margins derive from the widget's height, so a new size needs them computed again.
    if (event->type() == QEvent::Resize)
        updateRing();
    return QAbstractButton::event(event);
}

void PushButton::keyPressEvent(QKeyEvent* event)
{
    if (isPlainReturn(*event)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PushButton::nextCheckState()
{
    // Whether the button is on is its Spec's to say, not the click's.
}

void PushButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bezel = bezelRect();
    if (mSpec.isOn)
        paintOn(painter, bezel);
    else
        paintOff(painter, bezel);
}

void PushButton::paintOff(QPainter& painter, const QRectF& bezel)
{
    const Appearance appearance = mEnv.appearance();
    const ControlMetrics metrics = controlMetrics(mSpec.size, ws());
    // A switched-off default button loses its tint, as the platform's does.
    const bool tinted = mSpec.isDefault && isEnabled();
    // The opacity stays on the painter, so it fades bezel, outline and title alike.
    if (!isEnabled())
        painter.setOpacity(0.5);
    QColor fill = Palette::surface.resolve(appearance);
    QColor outline = Palette::border.resolve(appearance);
    QColor ink = Palette::textPrimary.resolve(appearance);
    if (tinted) {
        fill = (isDown() ? Palette::accentStrong : Palette::accent).resolve(appearance);
        // Outline and fill share one colour here, so a tinted button shows no separate border,
        // pressed or not.
        outline = fill;
        ink = Palette::onAccent.resolve(appearance);
    } else if (isDown()) {
        fill = Palette::surfaceHover.resolve(appearance);
    }
    paintBezel(painter, bezel, metrics.radius, fill, outline);

    const QRectF textRect = bezel.adjusted(metrics.padding, 0, -metrics.padding, 0);
    const QFont font = titleFont();
    painter.setFont(font);
    painter.setPen(ink);
    const QString title = QFontMetricsF(font).elidedText(mSpec.title, Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, title);
}

void PushButton::paintOn(QPainter& painter, const QRectF& bezel)
{
    const Appearance appearance = mEnv.appearance();
    const OnLook look{mSpec.size, ws()};
    if (isDown())
        painter.setOpacity(OnLook::pressedOpacity);
    const double radius = look.radius();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::accentSoft.resolve(appearance));
    painter.drawRoundedRect(bezel, radius, radius);
    // A pen is centred on its path, so the path moves in by half the line width to keep the line
    // inside the bezel. The radius shrinks with it, from 6 to 5.5 at scale 1, so the corners stay
    // concentric.
    const double half = OnLook::outlineWidth / 2;
    painter.setPen(QPen(Palette::accent.resolve(appearance), OnLook::outlineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(bezel.adjusted(half, half, -half, -half), radius - half, radius - half);

    const QRectF textRect = bezel.adjusted(look.padding(), 0, -look.padding(), 0);
    const QFont font = look.font();
    painter.setFont(font);
    painter.setPen(Palette::accentStrong.resolve(appearance));
    const QString title = QFontMetricsF(font).elidedText(mSpec.title, Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, title);
}

} // namespace corvane
