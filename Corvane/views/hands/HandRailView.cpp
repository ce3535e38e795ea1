/*
 * Draws and drives the replay rail of a hand: a slider over its steps, a row of street marks, step
 * buttons, speed pills and a position text. The current step is not stored here but read and
 * written through a binding, and moveTo is the one place that writes it. Slider, buttons, keys and
 * playback all end in moveTo, which clamps, refreshes the children and then reports the move.
 * Input by hand calls stop first, so a pending wait cannot add a step of its own. Playback is a
 * chain of single waits on a RailClock: restartPlay starts the first, and tick moves on and asks
 * for the next.
 */
#include "Corvane/views/hands/HandRailView.h"

#include "Corvane/components/design/MacSlider.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

const TypeStyle& railStyle()
{
    return TypeStyle::caption;
}

const TypeStyle& markStyle()
{
    return TypeStyle::eyebrow;
}

// The rail's own clock: a precise single-shot timer.
class TimerRailClock final : public RailClock {
public:
    explicit TimerRailClock(QObject* owner) : mTimer(new QTimer(owner))
    {
        mTimer->setSingleShot(true);
        mTimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(mTimer, &QTimer::timeout, mTimer, [this] {
            // Empties mFire before calling it, because the callback may call start again from
            // inside (tick does). Clearing it afterwards would throw away the callback just stored
            // for the next wait.
            if (mFire)
                std::exchange(mFire, {})();
        });
    }

    void start(int milliseconds, std::function<void()> fire) override
    {
        mFire = std::move(fire);
        mTimer->start(milliseconds);
    }
    void stop() override
    {
        mTimer->stop();
        // Also lets go of whatever the callback captured, so a stopped clock has nothing left to
        // call.
        mFire = {};
    }

private:
    QTimer* mTimer;
    std::function<void()> mFire;
};

// Shared by buttons and pills: a filled rounded box with a half-unit outline.
void paintBox(QPainter& painter, const QRectF& box, double radius, const QColor& fill, const QColor& outline)
{
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(outline, 0.5));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the pen's width, so the whole stroke falls inside the box. Drawn on the box
    // itself, its outer half would be clipped at the widget's edge.
    const QRectF inner = box.adjusted(0.25, 0.25, -0.25, -0.25);
    painter.drawRoundedRect(inner, radius, radius);
}

} // namespace

// Returns the stored factory by reference, so assigning to it changes the clock of rails built
// afterwards. A rail asks it only when its constructor was given no clock.
RailClock::Factory& RailClock::factory()
{
    static Factory made = [](QObject* owner) -> std::unique_ptr<RailClock> {
        return std::make_unique<TimerRailClock>(owner);
    };
    return made;
}

// Step buttons

RailStepButton::RailStepButton(Glyph glyph, QString name, const Theme& theme, QWidget* parent)
    : QAbstractButton(parent), mGlyph(glyph), mEnv(this, theme)
{
    // A button never takes the keyboard focus, since the keys that step and play are handled by
    // the rail itself.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setGlyph(glyph, std::move(name));
}

// Play and next show the same sign, so the accessible name is what tells them apart.
void RailStepButton::setGlyph(Glyph glyph, QString name)
{
    mGlyph = glyph;
    setText(glyphText(glyph));
    setAccessibleName(name);
    update();
}

QString RailStepButton::glyphText(Glyph glyph)
{
    switch (glyph) {
    case Glyph::first: return u"⏮"_s;
    case Glyph::previous: return u"◀"_s;
    case Glyph::play: return u"▶"_s;
    case Glyph::pause: return u"❚❚"_s;
    case Glyph::next: return u"▶"_s;
    case Glyph::last: return u"⏭"_s;
    }
    return {};
}

QSize RailStepButton::sizeHint() const
{
    const double ws = mEnv.ws();
    // Rounded to whole pixels: at a scale of 1.1, 26.4 by 17.6 becomes 26 by 18.
    return QSizeF(24 * ws, 16 * ws).toSize();
}

void RailStepButton::paintEvent(QPaintEvent*)
{
    const double ws = mEnv.ws();
    const Appearance appearance = mEnv.appearance();
    const bool prominent = mGlyph == Glyph::play || mGlyph == Glyph::pause;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    paintBox(painter, box, 4 * ws, (prominent ? Palette::accent : Palette::surface).resolve(appearance),
             (prominent ? Palette::accent : Palette::border).resolve(appearance));
    const QColor ink = (prominent ? Palette::onAccent : Palette::textPrimary).resolve(appearance);
    const QFont font = railStyle().font(ws);
    const QString glyph = text();
    const QFontMetricsF metrics(font);
    // Testing one QChar at a time is enough because every sign lies in the basic plane and needs
    // no surrogate pair. If one is absent from the font, the shapes below are drawn instead.
    const bool inFont = std::all_of(glyph.begin(), glyph.end(), [&metrics](QChar c) { return metrics.inFont(c); });
    if (inFont) {
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(box, Qt::AlignCenter, glyph);
        return;
    }
    // The same signs as shapes: triangles, bars, a bar beside a triangle.
    const double h = 7 * ws;
    const QPointF c = box.center();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    // Takes the tip and the side it points to; the upright edge lies 0.85 of the height behind the
    // tip.
    const auto triangle = [&painter, h](QPointF tip, bool right) {
        const double w = h * 0.85;
        const double back = right ? tip.x() - w : tip.x() + w;
        painter.drawPolygon(QPolygonF{tip, QPointF(back, tip.y() - h / 2), QPointF(back, tip.y() + h / 2)});
    };
    const double bar = 1.6 * ws;
    switch (mGlyph) {
    case Glyph::play:
    // At scale 1 the height is 7 and the width 5.95, so the tip sits 3.15 right of the centre and
    // the back edge 2.8 left of it, which looks centred.
    case Glyph::next: triangle(QPointF(c.x() + h * 0.45, c.y()), true); break;
    case Glyph::previous: triangle(QPointF(c.x() - h * 0.45, c.y()), false); break;
    case Glyph::pause:
        // The bars run from -2.4 to -0.8 and from 0.8 to 2.4 about the centre, leaving a gap as
        // wide as one bar.
        painter.drawRect(QRectF(c.x() - 2.4 * ws, c.y() - h / 2, bar, h));
        painter.drawRect(QRectF(c.x() + 0.8 * ws, c.y() - h / 2, bar, h));
        break;
    case Glyph::first:
        // The triangle's tip touches the bar's inner edge: at scale 1 the bar covers -4.2 to -2.6
        // and the tip is at -2.6. The last sign mirrors this.
        painter.drawRect(QRectF(c.x() - h * 0.6, c.y() - h / 2, bar, h));
        triangle(QPointF(c.x() - h * 0.6 + bar, c.y()), false);
        break;
    case Glyph::last:
        painter.drawRect(QRectF(c.x() + h * 0.6 - bar, c.y() - h / 2, bar, h));
        triangle(QPointF(c.x() + h * 0.6 - bar, c.y()), true);
        break;
    }
}

// Speed pills

RailSpeedPill::RailSpeedPill(double speed, const Theme& theme, QWidget* parent)
    : QRadioButton(parent), mSpeed(speed), mEnv(this, theme)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setText(QString::fromStdString(HandRail::speedLabel(speed)));
    setPlainToolTip(*this, u"Play at "_s + text());
}

QSize RailSpeedPill::sizeHint() const
{
    const double ws = mEnv.ws();
    return QSizeF(HandRail::speedPillWidth(ws, railStyle().font(ws)), 14 * ws).toSize();
}

void RailSpeedPill::paintEvent(QPaintEvent*)
{
    const double ws = mEnv.ws();
    const Appearance appearance = mEnv.appearance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool current = isChecked();
    paintBox(painter, QRectF(rect()), 3 * ws, (current ? Palette::accent : Palette::surface).resolve(appearance),
             (current ? Palette::accent : Palette::border).resolve(appearance));
    painter.setFont(railStyle().font(ws, current ? QFont::DemiBold : QFont::Normal));
    painter.setPen((current ? Palette::onAccent : Palette::textSecondary).resolve(appearance));
    painter.drawText(QRectF(rect()), Qt::AlignCenter, text());
}

// The mark row: each street's letter over its first step, the current step's in accent.

class HandRailView::MarkRow final : public QWidget {
public:
    explicit MarkRow(HandRailView* rail) : QWidget(rail), mRail(rail)
    {
        // Presses fall through to the rail, which takes the focus.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const double ws = mRail->mEnv.ws();
        const Appearance appearance = mRail->mEnv.appearance();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont font = markStyle().font(ws);
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        const std::vector<HandRail::Step>& steps = mRail->mSteps;
        const std::int64_t current = mRail->index();
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (!steps[i].mark)
                continue;
            const QString mark = QString::fromStdString(*steps[i].mark);
            const double x = markX(i, steps.size(), width());
            const double w = metrics.horizontalAdvance(mark);
            // Compared as signed numbers, so a negative index accents no mark.
            painter.setPen((std::int64_t(i) == current ? Palette::accent : Palette::textSecondary).resolve(appearance));
            // Centred on its step, but kept inside the row so an end mark is not cut.
            const double left = std::clamp(x - w / 2 - 1, 0.0, std::max(0.0, width() - w - 2));
            // The box is 2 wider than the text, one unit on each side, which is why left steps
            // back by a further 1.
            painter.drawText(QRectF(left, 5 * ws - metrics.height() / 2, w + 2, metrics.height()), Qt::AlignCenter,
                             mark);
        }
    }

private:
    HandRailView* mRail;
};

// The rail

HandRailView::HandRailView(std::vector<HandRail::Step> steps, Binding<std::int64_t> at, OnMove onMove, bool autoFocus,
                           const Theme& theme, std::unique_ptr<RailClock> clock, QWidget* parent)
    : QWidget(parent), mSteps(std::move(steps)), mIndex(std::move(at)), mOnMove(std::move(onMove)),
      mAutoFocus(autoFocus), mEnv(this, theme), mClock(clock ? std::move(clock) : RailClock::factory()(this))
{
    // The rail is the single focus stop; its slider, buttons and pills all refuse focus.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(u"Replay rail"_s);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The getter answers an empty rail first, since clamping to count() - 1 would then have its
    // bounds reversed. The range never collapses to a point: ten steps give 0 to 9, while one or
    // none give 0 to 1.
    mScrubber = new MacSlider(
        Binding<double>{
            [this] { return mSteps.empty() ? 0.0 : double(std::clamp<std::int64_t>(index(), 0, count() - 1)); },
            [this](const double& value) { scrub(value); }},
        MacSlider::Options{{0, double(std::max<std::int64_t>(count(), 2) - 1)},
                           scrubberName,
                           false,
                           std::nullopt,
                           std::nullopt,
                           MacControlSize::mini,
                           std::nullopt,
                           count() > 1,
                           std::nullopt,
                           std::nullopt},
        {}, theme, this);
    mScrubber->setFocusPolicy(Qt::NoFocus);
    mScrubber->installEventFilter(this);
    column->addWidget(mScrubber);
    mMarks = new MarkRow(this);
    column->addWidget(mMarks);

    auto* controls = new QVBoxLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    using Glyph = RailStepButton::Glyph;
    // The order is relied on below: the connections go by position, and refresh takes button 2 to
    // be play.
    const std::array<std::pair<Glyph, QString>, 5> buttons{
        std::pair{Glyph::first, u"First step"_s}, std::pair{Glyph::previous, u"Previous step"_s},
        std::pair{Glyph::play, u"Play"_s}, std::pair{Glyph::next, u"Next step"_s},
        std::pair{Glyph::last, u"Last step"_s}};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        mButtons[i] = new RailStepButton(buttons[i].first, buttons[i].second, theme, this);
        row->addWidget(mButtons[i], 0, Qt::AlignVCenter);
    }
    connect(mButtons[0], &QAbstractButton::clicked, this, [this] {
        stop();
        moveTo(0);
    });
    connect(mButtons[1], &QAbstractButton::clicked, this, [this] {
        stop();
        // May ask for -1 at the first step; moveTo clamps it.
        moveTo(index() - 1);
    });
    connect(mButtons[2], &QAbstractButton::clicked, this, [this] { togglePlay(); });
    connect(mButtons[3], &QAbstractButton::clicked, this, [this] {
        stop();
        moveTo(index() + 1);
    });
    connect(mButtons[4], &QAbstractButton::clicked, this, [this] {
        stop();
        moveTo(count() - 1);
    });
    row->addStretch(1);
    auto* pills = new QHBoxLayout;
    pills->setContentsMargins(0, 0, 0, 0);
    for (std::size_t i = 0; i < mPills.size(); ++i) {
        mPills[i] = new RailSpeedPill(HandRail::speeds[i], theme, this);
        mPills[i]->setChecked(HandRail::speeds[i] == mSpeed);
        pills->addWidget(mPills[i], 0, Qt::AlignVCenter);
        connect(mPills[i], &QAbstractButton::clicked, this, [this, i] { setSpeed(HandRail::speeds[i]); });
    }
    row->addLayout(pills);
    controls->addLayout(row);
    mPosition = new QLabel(this);
    mPosition->setTextFormat(Qt::PlainText);
    mPosition->setAttribute(Qt::WA_TransparentForMouseEvents);
    controls->addWidget(mPosition);
    column->addLayout(controls);

    for (QWidget* child : std::initializer_list<QWidget*>{mButtons[0], mButtons[1], mButtons[2], mButtons[3],
                                                          mButtons[4], mPills[0], mPills[1], mPills[2]})
        child->installEventFilter(this);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] { applyScale(); });
    // The position text keeps its colour in its palette, which a new appearance must replace.
    connect(&theme, &Theme::appearanceChanged, this, [this] { applyScale(); });
    applyScale();
    refresh();
}

QWidget* HandRailView::markRow() const
{
    return mMarks;
}

HandRailView::~HandRailView()
{
    // The default clock's timer is a child of this widget, so it is deleted only by the base
    // destructor, after mClock is gone. Stopping here keeps it from firing into either object.
    mClock->stop();
}

void HandRailView::applyScale()
{
    const double ws = mEnv.ws();
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->setSpacing(int(std::lround(2 * ws)));
    mMarks->setFixedHeight(int(std::lround(11 * ws)));
    // Finds the layouts by the order the constructor added them: slider, marks, then controls;
    // inside controls the button row comes first, and the pills are the row's last item. Adding or
    // moving an item there must be matched here, or the casts meet the wrong item.
    auto* controls = static_cast<QVBoxLayout*>(column->itemAt(2)->layout());
    controls->setSpacing(int(std::lround(3 * ws)));
    auto* row = static_cast<QHBoxLayout*>(controls->itemAt(0)->layout());
    row->setSpacing(int(std::lround(4 * ws)));
    auto* pills = static_cast<QHBoxLayout*>(row->itemAt(row->count() - 1)->layout());
    pills->setSpacing(int(std::lround(2 * ws)));
    pills->setContentsMargins(int(std::lround(4 * ws)), 0, 0, 0);
    QFont font = railStyle().font(ws);
    mPosition->setFont(font);
    QPalette palette = mPosition->palette();
    palette.setColor(QPalette::WindowText, Palette::textSecondary.resolve(mEnv.appearance()));
    mPosition->setPalette(palette);
    // A fixed height keeps the rail from changing size when the text is empty.
    mPosition->setFixedHeight(int(std::ceil(railStyle().lineHeightAt(ws))));
    // Their size hints depend on the scale, and the layout asks for them again only when told.
    for (RailStepButton* button : mButtons)
        button->updateGeometry();
    for (RailSpeedPill* pill : mPills)
        pill->updateGeometry();
    // Must follow the font change, since the text is shortened to fit using the label's own font.
    updatePosition();
}

std::int64_t HandRailView::index() const
{
    return mIndex.get();
}

// Milliseconds between steps: 1200 at speed 1, 600 at speed 2, and never under 60, which is
// reached at speed 20. A speed that is zero, negative or not finite counts as 1.
int HandRailView::delay(double speed)
{
    if (!std::isfinite(speed) || speed <= 0)
        return 1200;
    return int(std::lround(std::max(1200 / speed, 60.0)));
}

// The x of a step's mark, spread evenly between insets of 8 at both ends. For five steps in a
// width of 216, step 2 lies at 8 + 0.5 * 200 = 108. Under a width of 16 the insets shrink to half
// the width, so all marks meet in the middle; a lone step sits at the left inset.
double HandRailView::markX(std::size_t offset, std::size_t count, double width)
{
    const double inset = width <= 0 ? 0 : std::min(width * 0.5, 8.0);
    if (count < 2)
        return inset;
    const double at = double(std::min(offset, count - 1)) / double(count - 1);
    return inset + at * (std::max(width, 0.0) - 2 * inset);
}

// Leaves the bound index and any running playback alone. If the list got shorter, the slider's
// getter clamps an index past the end until the next move.
void HandRailView::setSteps(std::vector<HandRail::Step> steps)
{
    if (steps == mSteps)
        return;
    mSteps = std::move(steps);
    // Repeats the constructor's options, so the two lists must be kept alike; just the range and
    // the count() > 1 entry depend on the steps.
    mScrubber->setOptions({{0, double(std::max<std::int64_t>(count(), 2) - 1)},
                           scrubberName,
                           false,
                           std::nullopt,
                           std::nullopt,
                           MacControlSize::mini,
                           std::nullopt,
                           count() > 1,
                           std::nullopt,
                           std::nullopt});
    refresh();
}

// Brings the children into line with the bound index, mPlaying and mSpeed, and has to run after a
// change to one of them.
void HandRailView::refresh()
{
    mScrubber->refresh();
    using Glyph = RailStepButton::Glyph;
    mButtons[2]->setGlyph(mPlaying ? Glyph::pause : Glyph::play, mPlaying ? u"Pause"_s : u"Play"_s);
    // The pills are radio buttons under one parent, so checking one unchecks the others. A click
    // has already changed the checks by itself; this sets them from mSpeed.
    for (RailSpeedPill* pill : mPills)
        pill->setChecked(pill->speed() == mSpeed);
    mMarks->update();
    updatePosition();
}

void HandRailView::updatePosition()
{
    const std::int64_t at = index();
    // The sign is tested before the cast, which would turn -1 into a huge offset.
    const QString text = at < 0 ? QString() : QString::fromStdString(HandRail::stepLabel(mSteps, std::size_t(at)));
    mPosition->setText(QFontMetricsF(mPosition->font()).elidedText(text, Qt::ElideRight, std::max(0, width())));
    // Keeps the whole text for screen readers even when the label shows it cut short.
    mPosition->setAccessibleName(text);
}

// Out-of-range targets are allowed: at step 9 of ten, a move to 10 is clamped to 9, equals the old
// index and ends without a report.
void HandRailView::moveTo(std::int64_t target)
{
    if (mSteps.empty())
        return;
    target = std::clamp<std::int64_t>(target, 0, count() - 1);
    const std::int64_t old = index();
    if (target == old)
        return;
    mIndex.set(target);
    // Done before the report, so mOnMove finds the rail already showing the new step.
    refresh();
    if (mOnMove)
        mOnMove(old, target);
}

void HandRailView::stop()
{
    if (!mPlaying)
        return;
    mPlaying = false;
    // With mPlaying now false this just cancels the pending wait and redraws the play button.
    restartPlay();
}

void HandRailView::togglePlay()
{
    if (mPlaying) {
        stop();
        return;
    }
    // Play on the last step starts over from the first.
    if (index() >= count() - 1)
        moveTo(0);
    mPlaying = true;
    restartPlay();
}

void HandRailView::setSpeed(double speed)
{
    // Choosing the current speed again must not restart the running wait, so only the checks are
    // set again.
    if (speed == mSpeed) {
        refresh();
        return;
    }
    mSpeed = speed;
    // While playing, a full wait at the new speed begins; while paused, nothing starts.
    restartPlay();
}

// Stops playback even when the value rounds to the current step. A value of 3.6 goes to step 4.
void HandRailView::scrub(double value)
{
    stop();
    moveTo(std::int64_t(std::round(value)));
}

// A change of playing or speed starts the wait anew.
void HandRailView::restartPlay()
{
    // Cancels the old wait first, so two chains of ticks never run side by side.
    mClock->stop();
    if (mPlaying)
        mClock->start(delay(mSpeed), [this] { tick(); });
    refresh();
}

void HandRailView::tick()
{
    if (!mPlaying)
        return;
    // The last step gets a full wait too: with three steps from the first, two ticks move and the
    // third ends playback.
    if (index() < count() - 1) {
        moveTo(index() + 1);
        // Asked again because moveTo runs mOnMove, which may have stopped playback.
        if (mPlaying)
            mClock->start(delay(mSpeed), [this] { tick(); });
        return;
    }
    mPlaying = false;
    refresh();
}

QSize HandRailView::sizeHint() const
{
    return {int(std::ceil(320 * mEnv.ws())), layout()->sizeHint().height()};
}

void HandRailView::keyPressEvent(QKeyEvent* event)
{
    const std::optional<HandRail::Move> move = HandRail::move(event->key(), event->modifiers());
    if (!move) {
        // An ignored key travels on to the parent widget, so shortcuts there still work.
        event->ignore();
        return;
    }
    switch (*move) {
    case HandRail::Move::back:
        stop();
        moveTo(index() - 1);
        break;
    case HandRail::Move::forward:
        stop();
        moveTo(index() + 1);
        break;
    case HandRail::Move::playPause: togglePlay(); break;
    }
    event->accept();
}

void HandRailView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

// Every control gives the rail the focus before it acts.
bool HandRailView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched != this)
        setFocus(Qt::MouseFocusReason);
    // The press is passed on, not consumed, so the control still acts on it.
    return QWidget::eventFilter(watched, event);
}

void HandRailView::showEvent(QShowEvent*)
{
    // Just the first showing takes the focus; hiding and showing the rail again leaves it where it
    // is.
    if (mAutoFocus && !mFocusedOnce) {
        mFocusedOnce = true;
        setFocus(Qt::OtherFocusReason);
    }
}

// A rail off the screen does not play on.
void HandRailView::hideEvent(QHideEvent*)
{
    // Showing the rail again does not resume playback.
    stop();
}

void HandRailView::resizeEvent(QResizeEvent*)
{
    // The text is cut to the rail's width, so a new width needs it cut afresh.
    updatePosition();
}

} // namespace corvane
