/*
 * Draws a floating message bubble and runs its life from post to removal. A refresh reads the
 * owner's slot, shows or updates the bubble and starts a timed wait tied to the slot's generation.
 * When the wait ends, the slot is emptied if its generation still matches, and the bubble fades
 * out and is deleted. Sizes flow from the measured message to the bubble, then to the widget with
 * its shadow room, and painting uses the same rectangles. Waiting and fading are passed in as
 * functions, so the host depends on neither the clock nor the animation.
 */
#include "Corvane/components/design/Toast.h"

#include "Corvane/components/design/AccessibleFactory.h"
#include "Corvane/components/design/LiftedSurface.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Shadow.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QAccessibleWidget>
#include <QEasingCurve>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QShowEvent>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/timerfd.h>

#include <cmath>
#include <cstdint>
#include <unistd.h>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

const QString checkMark = u"\u2713"_s;

// A one-shot wait on the boot-time clock, which keeps counting while the machine is
// suspended, so a toast never outlives its time by a sleep of the laptop.
class ContinuousWait : public QObject {
public:
    ContinuousWait(std::chrono::nanoseconds after, std::function<void()> wake) : mWake(std::move(wake))
    {
        // A zero expiry would disarm the timer.
        const std::chrono::nanoseconds due = std::max(after, std::chrono::nanoseconds(1));
        mFd = timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        if (mFd >= 0) {
            itimerspec spec{};
            // The timer takes whole seconds and the remaining nanoseconds apart: 2750 ms becomes 2
            // s and 750,000,000 ns.
            spec.it_value.tv_sec = time_t(due.count() / 1'000'000'000);
            spec.it_value.tv_nsec = long(due.count() % 1'000'000'000);
            if (timerfd_settime(mFd, 0, &spec, nullptr) == 0) {
                mNotifier = new QSocketNotifier(mFd, QSocketNotifier::Read, this);
                connect(mNotifier, &QSocketNotifier::activated, this, &ContinuousWait::fire);
                return;
            }
            ::close(mFd);
            mFd = -1;
        }
        // Without a boot-time timer the monotonic clock is the nearest there is.
        QTimer::singleShot(std::chrono::ceil<std::chrono::milliseconds>(due), Qt::PreciseTimer, this,
                           &ContinuousWait::fire);
    }

    ~ContinuousWait() override
    {
        // The notifier watches the descriptor, so it goes before the descriptor is closed.
        delete mNotifier;
        if (mFd >= 0)
            ::close(mFd);
    }

private:
    // Reached from the notifier or from the fallback timer, which has no notifier and nothing to
    // read. Moving the callback into a local first makes a second call do nothing, and keeps the
    // callable alive while it runs even if it destroys this object.
    void fire()
    {
        if (mNotifier) {
            mNotifier->setEnabled(false);
            std::uint64_t expirations = 0;
            [[maybe_unused]] const ssize_t read = ::read(mFd, &expirations, sizeof expirations);
        }
        if (std::function<void()> wake = std::exchange(mWake, {}))
            wake();
    }

    std::function<void()> mWake;
    int mFd = -1;
    QSocketNotifier* mNotifier = nullptr;
};

} // namespace

Toast::Toast(Spec spec, const Theme& theme, QWidget* parent)
    : QWidget(parent), mSpec(std::move(spec)), mEnv(this, theme)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    QAccessible::installFactory(accessibleThrough<Toast, QAccessibleWidget, QAccessible::Notification>);
    setAccessibleName(mSpec.message);
}

void Toast::setSpec(Spec spec)
{
    if (spec == mSpec)
        return;
    mSpec = std::move(spec);
    setAccessibleName(mSpec.message);
    updateGeometry();
    update();
}

QFont Toast::font() const
{
    return TypeStyle::control.font(ws());
}

double Toast::lineHeight() const
{
    return TypeStyle::control.lineHeight * TypeStyle::control.effectiveScale(ws());
}

QMarginsF Toast::padding() const
{
    return {14 * ws(), 8 * ws(), 14 * ws(), 8 * ws()};
}

QMarginsF Toast::shadowMargins()
{
    return LiftedSurface::margins(Shadow::floating());
}

// ToastHost::sizeHint() calls this on every query, so an unchanged limit must return early;
// otherwise each size query would request another layout and repaint.
void Toast::setWidthLimit(std::optional<double> width)
{
    if (width == mWidthLimit)
        return;
    mWidthLimit = width;
    updateGeometry();
    update();
}

// Without a limit the room equals the line's own width, so the message stays on one line. With a
// limit of 200 at scale 1 and no check mark, the room is 200 - 14 - 14 = 172: a message 150 wide
// stays single, one 300 wide wraps.
QSizeF Toast::messageSize() const
{
    const QFontMetricsF metrics(font());
    const double line = metrics.horizontalAdvance(mSpec.message);
    const QMarginsF pad = padding();
    const double check = mSpec.happened ? metrics.horizontalAdvance(checkMark) + spacing() : 0;
    const double room = mWidthLimit ? *mWidthLimit - pad.left() - pad.right() - check : line;
    if (line <= room)
        return {line, lineHeight()};
    // Wrapped at word ends within the room, each line as tall as the single one.
    const QRectF wrapped =
        metrics.boundingRect(QRectF(0, 0, std::max(room, 1.0), 1e6), Qt::TextWordWrap, mSpec.message);
    // The font's own height serves only to count the lines, which are then given the style's line
    // height. Rounding absorbs small differences: a height of 50 at a line spacing of 17 gives
    // 2.94, so 3 lines.
    const double lines = std::max(1.0, std::round(wrapped.height() / metrics.lineSpacing()));
    return {std::min(wrapped.width(), std::max(room, 1.0)), lines * lineHeight()};
}

// Adds back the same padding, check mark and gap that messageSize() took off the limit. The two
// must change together, or the bubble outgrows its limit.
QSizeF Toast::bubbleSize() const
{
    const QFontMetricsF metrics(font());
    const QSizeF message = messageSize();
    double text = message.width();
    if (mSpec.happened)
        text += metrics.horizontalAdvance(checkMark) + spacing();
    const QMarginsF pad = padding();
    return {pad.left() + text + pad.right(), pad.top() + message.height() + pad.bottom()};
}

QRectF Toast::bubbleRect() const
{
    // Centred in what the shadow's room leaves, which is deeper below than above.
    const QSizeF size = bubbleSize();
    const QRectF room = QRectF(rect()) - shadowMargins();
    return {room.center().x() - size.width() / 2, room.center().y() - size.height() / 2, size.width(), size.height()};
}

std::optional<QRectF> Toast::checkRect() const
{
    if (!mSpec.happened)
        return std::nullopt;
    const QRectF bubble = bubbleRect();
    const QMarginsF pad = padding();
    // The box is one line high even when the message wraps, which keeps the mark beside the first
    // line.
    return QRectF(bubble.left() + pad.left(), bubble.top() + pad.top(),
                  QFontMetricsF(font()).horizontalAdvance(checkMark), lineHeight());
}

QRectF Toast::messageRect() const
{
    const QRectF bubble = bubbleRect();
    const QMarginsF pad = padding();
    double left = bubble.left() + pad.left();
    if (const std::optional<QRectF> check = checkRect())
        left = check->right() + spacing();
    const QSizeF message = messageSize();
    return {left, bubble.top() + pad.top(), message.width(), message.height()};
}

QSize Toast::sizeHint() const
{
    const QSizeF size = bubbleSize();
    const QMarginsF room = shadowMargins();
    // Rounded up, since a fraction cut off here would leave the bubble and its shadow short of
    // room.
    return {int(std::ceil(room.left() + size.width() + room.right())),
            int(std::ceil(room.top() + size.height() + room.bottom()))};
}

void Toast::paintEvent(QPaintEvent*)
{
    const Appearance appearance = mEnv.appearance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath bubble;
    bubble.addRoundedRect(bubbleRect(), cornerRadius(), cornerRadius());
    LiftedSurface::paint(painter, bubble, Palette::surface.resolve(appearance), Shadow::floating(), appearance);

    painter.setFont(font());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
    if (const std::optional<QRectF> check = checkRect()) {
        painter.setPen(Palette::accent.resolve(appearance));
        painter.drawText(*check, flags, checkMark);
    }
    painter.setPen(Palette::textPrimary.resolve(appearance));
    const QRectF message = messageRect();
    // A box taller than one line means messageSize() wrapped the text, so it must be drawn with
    // wrapping too; a single line is centred on its height instead.
    if (message.height() > lineHeight())
        painter.drawText(message, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip, mSpec.message);
    else
        painter.drawText(message, flags, mSpec.message);
}

ToastHost::Sleep ToastHost::continuousSleep()
{
    return [](std::chrono::nanoseconds after, std::function<void()> wake) -> std::unique_ptr<QObject> {
        return std::make_unique<ContinuousWait>(after, std::move(wake));
    };
}

ToastHost::Fade ToastHost::opacityFade()
{
    return [](QWidget& bubble, bool in, std::function<void()> done) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(bubble.graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(&bubble);
            // A bubble entering for the first time starts transparent, so it does not flash at
            // full strength before the animation begins.
            effect->setOpacity(in ? 0 : 1);
            bubble.setGraphicsEffect(effect);
        }
        // A new fade replaces the one under way, whose done is then never called.
        delete effect->findChild<QPropertyAnimation*>(QString(), Qt::FindDirectChildrenOnly);
        // The bubble owns the effect and the effect owns the animation, so deleting the bubble
        // also ends the fade, without calling done.
        auto* animation = new QPropertyAnimation(effect, "opacity", effect);
        animation->setDuration(int(fadeFor.count()));
        // Starting from the present opacity lets a reversed fade turn round without a jump: a fade
        // in interrupted at 0.4 fades out from 0.4.
        animation->setStartValue(effect->opacity());
        animation->setEndValue(in ? 1.0 : 0.0);
        animation->setEasingCurve(in ? QEasingCurve::OutQuad : QEasingCurve::InQuad);
        QObject::connect(animation, &QPropertyAnimation::finished, effect, [&bubble, in, done = std::move(done)] {
            // Faded in, the bubble paints directly, not through an offscreen pass on every repaint
            // (nor missing from a rendered picture of its window); a fade out puts the effect back.
            // The effect owns the animation that is finishing, so it goes on the next turn, unless
            // a fade out has begun by then.
            if (in)
                QTimer::singleShot(0, &bubble, [&bubble] {
                    auto* faded = qobject_cast<QGraphicsOpacityEffect*>(bubble.graphicsEffect());
                    const auto* running =
                        faded ? faded->findChild<QPropertyAnimation*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
                    // Opacity alone does not settle it: a fade out that has just begun may still
                    // stand at 1, and removing the effect would delete its animation.
                    if (faded && faded->opacity() >= 1 && !(running && running->state() == QAbstractAnimation::Running))
                        bubble.setGraphicsEffect(nullptr);
                });
            done();
        });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    };
}

// Shows what the slot already holds, but starts no wait; that is left to showEvent(). An empty
// fade function makes the bubble appear and vanish at once.
ToastHost::ToastHost(Binding<ToastSlot> slot, const Theme& theme, QWidget* parent, Sleep sleep, Fade fade)
    : QWidget(parent), mSlot(std::move(slot)), mTheme(theme), mSleep(std::move(sleep)), mFade(std::move(fade))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    showBubble(mSlot.get().current);
}

ToastHost::~ToastHost() = default;

void ToastHost::refresh()
{
    const ToastSlot slot = mSlot.get();
    showBubble(slot.current);
    // The generation stays recorded after its wait ends, so refreshing again without a post does
    // not extend the time. While generation 3 is waited for, a refresh at 3 leaves the wait
    // running and one at 4 starts it anew.
    if (isVisible() && mWaitingFor != slot.generation)
        startWait();
}

void ToastHost::startWait()
{
    // Destroying the earlier wait cancels it before the next one is made.
    mWait.reset();
    const ToastSlot slot = mSlot.get();
    mWaitingFor = slot.generation;
    if (!slot.current)
        return;
    const int noted = slot.generation;
    mWait = mSleep(showFor, [this, noted] {
        // The wait is still running the call that ends it.
        if (mWait)
            mWait.release()->deleteLater();
        clear(noted);
    });
}

// A wait started for generation 3 that ends when the slot is at 4 leaves the slot untouched, and
// the newer toast stays up.
void ToastHost::clear(int generation)
{
    ToastSlot slot = mSlot.get();
    if (slot.generation == generation) {
        slot.current.reset();
        mSlot.set(slot);
    }
    showBubble(mSlot.get().current);
}

// The bubble is absent, shown or leaving. A toast arriving while one is shown changes its content
// in place without a new fade; one arriving during the fade out takes over the same widget and
// fades it back in.
void ToastHost::showBubble(const std::optional<Toast::Spec>& spec)
{
    if (spec) {
        const bool entering = !mToast || mLeaving;
        if (!mToast) {
            mToast = new Toast(*spec, mTheme, this);
            mToast->setGeometry(rect());
            mToast->show();
        }
        mToast->setSpec(*spec);
        mLeaving = false;
        if (entering && mFade)
            mFade(*mToast, true, [] {});
        updateGeometry();
        return;
    }
    // A bubble already leaving is left alone, so repeated refreshes of an empty slot do not
    // restart its fade.
    if (!mToast || mLeaving)
        return;
    mLeaving = true;
    const QPointer<Toast> leaving = mToast;
    auto gone = [this, leaving] {
        // A fade may report its end after a new toast has reclaimed or replaced the bubble; then
        // there is nothing to remove.
        if (!leaving || leaving != mToast || !mLeaving)
            return;
        mLeaving = false;
        mToast->hide();
        mToast->deleteLater();
        // Dropped at once, ahead of the deferred deletion, so that the next toast builds a new
        // bubble and sizeHint() reports an empty size.
        mToast = nullptr;
        updateGeometry();
    };
    if (mFade)
        mFade(*mToast, false, gone);
    else
        gone();
}

QSize ToastHost::sizeHint() const
{
    if (!mToast)
        return {0, 0};
    // The bubble keeps 16 clear of either side of the view it floats over, and wraps to stay so.
    if (const QWidget* over = parentWidget(); over && over->width() > 0) {
        const QMarginsF shadow = Toast::shadowMargins();
        // The limit applies to the bubble alone, so the shadow's room comes off as well: over a
        // view 400 wide at scale 1 it is 400 - 32 = 368, less the shadow at both sides.
        mToast->setWidthLimit(over->width() - 2 * 16 * mToast->ws() - shadow.left() - shadow.right());
    }
    return mToast->sizeHint();
}

void ToastHost::placeAtBottom(const QRect& area, int inset)
{
    const QSize size = sizeHint();
    const int shadowBelow = size.isEmpty() ? 0 : int(std::lround(Toast::shadowMargins().bottom()));
    // With an area from 0 to 600, an inset of 20, a height of 60 and 10 of shadow below, the top
    // is 600 - 20 - 60 + 10 = 530. The host then ends at 590 and the bubble at 580, 20 above the
    // bottom.
    setGeometry(area.left() + (area.width() - size.width()) / 2,
                area.top() + area.height() - inset - size.height() + shadowBelow, size.width(), size.height());
    raise();
}

// A minimised window's views stay on screen as far as the wait is concerned.
void ToastHost::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        startWait();
}

void ToastHost::hideEvent(QHideEvent* event)
{
    if (event->spontaneous())
        return;
    // Dropping the wait cancels the coming clear, and forgetting its generation leaves none
    // counted as waited for.
    mWait.reset();
    mWaitingFor.reset();
}

void ToastHost::resizeEvent(QResizeEvent*)
{
    if (mToast)
        mToast->setGeometry(rect());
}

} // namespace corvane
