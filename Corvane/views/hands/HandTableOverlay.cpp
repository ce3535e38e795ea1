/*
 * Shows the open spot's played hand on a centred card over a scrim: titles, felt and replay rail.
 * seed() fetches the hand and sets the starting step, and showContent() builds the felt and rail
 * the first time and updates them afterwards. The current step lives in mRail.index, which the
 * rail reads and writes through a binding; railMoved() then redraws the felt and passes on a
 * change of street. Without a hand to show, the overlay asks to be closed through the same close()
 * as the button and Escape.
 */
#include "Corvane/views/hands/HandTableOverlay.h"

#include "Corvane/components/design/LiftedSurface.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Shadow.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/hands/FeltV4Metrics.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/hands/HandBlockView.h"
#include "Corvane/views/hands/HandFeltV4View.h"
#include "Corvane/views/hands/HandRailView.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// "×" without a bezel, in the tertiary ink.
class OverlayCloseButton final : public QAbstractButton {
public:
    OverlayCloseButton(const Theme& theme, QWidget* parent) : QAbstractButton(parent), mEnv(this, theme)
    {
        setText(u"×"_s);
        setAccessibleName(u"Close"_s);
        // Reached with Tab only: a click on it doesn't take the focus.
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
    }

    QSize sizeHint() const override
    {
        // A square with sides of one body line, so the button doesn't make the title row much
        // taller than its text.
        const double ws = mEnv.ws();
        const double line = TypeStyle::body.lineHeightAt(ws);
        return QSizeF(line, line).toSize();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(TypeStyle::body.font(mEnv.ws()));
        painter.setPen(Palette::textTertiary.resolve(mEnv.appearance()));
        painter.drawText(QRectF(rect()), Qt::AlignCenter, text());
    }

private:
    ControlEnvironment mEnv;
};

// The card behind the title, the felt and the rail.
class OverlayCard final : public QWidget {
public:
    OverlayCard(const Theme& theme, QWidget* parent) : QWidget(parent), mEnv(this, theme) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        const double radius = 14 * mEnv.ws();
        const Appearance appearance = mEnv.appearance();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(shape, Palette::surface.resolve(appearance));
        painter.setPen(QPen(Palette::border.resolve(appearance), 1));
        // The 1-pixel line is centred half a pixel in, so the widget's edge doesn't cut it, and
        // its radius shrinks to match.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    }

private:
    ControlEnvironment mEnv;
};

// Built at the first call and shared by later paints; the same layer fills both of the shadow's
// lists.
const Shadow& overlayShadow()
{
    static const ShadowLayer layer{0, 8, 48, 0, false, 0, 0, 0, 0.3};
    static const Shadow shadow{{layer}, {layer}};
    return shadow;
}

} // namespace

HandTableOverlay::HandTableOverlay(SpotSession& session, std::function<void()> onClose, PlayedHandStore& store,
                                   const Theme& theme, const AppSettings& settings, QWidget* parent)
    : QWidget(parent), mSession(&session), mOnClose(std::move(onClose)), mStore(store), mSettings(settings),
      mEnv(this, theme)
{
    setAccessibleName(title);
    // Mouse events end here and don't go on to the parent widget.
    setAttribute(Qt::WA_NoMousePropagation);
    mCard = new OverlayCard(theme, this);
    // applyScale() casts this layout to QVBoxLayout and its first item to the title's QHBoxLayout,
    // so the title row must stay the first item added.
    auto* column = new QVBoxLayout(mCard);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    mTitle = new QLabel(mCard);
    mSubtitle = new QLabel(mCard);
    for (QLabel* label : {mTitle, mSubtitle}) {
        // Titles are shown letter by letter, even if they contain something that looks like
        // markup.
        label->setTextFormat(Qt::PlainText);
        titleRow->addWidget(label, 0, Qt::AlignBaseline);
    }
    titleRow->addStretch(1);
    mClose = new OverlayCloseButton(theme, mCard);
    connect(mClose, &QAbstractButton::clicked, this, [this] { close(); });
    titleRow->addWidget(mClose, 0, Qt::AlignVCenter);
    column->addLayout(titleRow);
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape works while the focus is in the overlay or one of its children, and clicks the button
    // so there is one way to close.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, mClose, &QAbstractButton::click);

    // The signal comes before the change, so seeding waits for the next turn of the event loop to
    // read the new state. With this as context, the timer is dropped if the overlay is gone by
    // then.
    connect(&mPlayedHand, &SpotPlayedHand::aboutToChange, this,
            [this] { QTimer::singleShot(0, this, [this] { seed(); }); });
    connect(&theme, &Theme::appearanceChanged, this, [this] { applyScale(); });
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] { applyScale(); });
    // Styles the title row before there is a felt or rail; showContent() runs it again once they
    // exist. seed() may already call close() here, inside the constructor.
    applyScale();
    seed();
}

HandTableOverlay::~HandTableOverlay() = default;

double HandTableOverlay::cardWidth(double ws)
{
    // The 36 is the card's left and right margin, 18 each, as applyScale() sets them; change them
    // together.
    return (FeltV4Metrics::big().askedWidth + 36) * ws;
}

// Runs for a new scale as well as a new appearance, because fonts and margins depend on the one
// and the label palettes, which hold resolved colours, on the other.
void HandTableOverlay::applyScale()
{
    const double ws = mEnv.ws();
    const Appearance appearance = mEnv.appearance();
    auto* column = static_cast<QVBoxLayout*>(mCard->layout());
    column->setContentsMargins(int(std::lround(18 * ws)), int(std::lround(16 * ws)), int(std::lround(18 * ws)),
                               int(std::lround(16 * ws)));
    column->setSpacing(int(std::lround(10 * ws)));
    static_cast<QHBoxLayout*>(column->itemAt(0)->layout())->setSpacing(int(std::lround(10 * ws)));
    const auto style = [appearance, ws](QLabel* label, const TypeStyle& type, const NamedColor& color) {
        label->setFont(type.font(ws));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color.resolve(appearance));
        label->setPalette(palette);
    };
    style(mTitle, TypeStyle::bodyStrong, Palette::textPrimary);
    style(mSubtitle, TypeStyle::caption, Palette::textSecondary);
    // Null until showContent() has built the rail.
    if (mRailRow)
        mRailRow->setContentsMargins(0, int(std::lround(2 * ws)), 0, 0);
    // Comes last, since the card's height follows from the fonts and margins set above.
    place();
    update();
}

// Shows the hand the open spot has now, or closes for a spot that was never written or has
// no played hand.
void HandTableOverlay::seed()
{
    // A seed queued by aboutToChange may still arrive after closing has begun.
    if (mClosing)
        return;
    if (!mSession || !mSession->spotID()) {
        close();
        return;
    }
    const std::optional<HandBlockContent> content = mPlayedHand.attach(*mSession, mStore);
    if (!content) {
        close();
        return;
    }
    const std::vector<HandRail::Step> steps = HandRail::steps(*content);
    mRail.seed(mSession->spotID(), content->cursor, steps, content->plan.cursorAction);
    // Applied after mRail.seed(), so that the override has the last word on the index.
    if (const std::optional<int> step = HandFeltV4View::feltStepOverride(int(steps.size())))
        mRail.index = std::size_t(*step);
    // railMoved() works from mShown and does nothing without it, so it is set before the rail is
    // built or updated.
    mShown = content;
    showContent(*content);
}

void HandTableOverlay::showContent(const HandBlockContent& content)
{
    mTitle->setText(QString::fromStdString(content.overlayTitle));
    mSubtitle->setText(QString::fromStdString(content.overlaySubtitle));
    std::vector<HandRail::Step> steps = HandRail::steps(content);
    // Worked out before steps is moved into the rail below, which leaves the local vector
    // unusable.
    HandBlockDisplay::FeltState state = HandRail::feltState(content, steps, std::int64_t(mRail.index));
    // Later content goes into the existing widgets, so the rail keeps playing at its speed.
    // refresh() follows setSteps() because the index is held here and the rail has to be told to
    // show it again.
    if (mFelt) {
        mFelt->setState(std::move(state));
        mRailView->setSteps(std::move(steps));
        mRailView->refresh();
        // New titles or a new felt state may change the card's height.
        place();
        return;
    }
    auto* column = static_cast<QVBoxLayout*>(mCard->layout());
    mFelt = new HandFeltV4View(std::move(state), true, mStore, mEnv.theme(), mSettings, mCard);
    column->addWidget(mFelt, 0, Qt::AlignHCenter);
    // The rail counts in signed 64-bit numbers and mRail.index is unsigned, so the setter raises
    // negative values to 0; -1 would otherwise wrap to a huge index. No clock is given, so the
    // rail takes one from RailClock's factory.
    mRailView = new HandRailView(
        std::move(steps),
        {[this] { return std::int64_t(mRail.index); },
         [this](const std::int64_t& index) { mRail.index = std::size_t(std::max<std::int64_t>(index, 0)); }},
        [this](std::int64_t from, std::int64_t to) { railMoved(from, to); }, true, mEnv.theme(), nullptr, mCard);
    // A layout of its own gives the rail the small top margin that applyScale() sets.
    mRailRow = new QVBoxLayout;
    mRailRow->addWidget(mRailView);
    column->addLayout(mRailRow);
    applyScale();
}

// The felt is redrawn for each reported move, while the replay cursor is passed on only when the
// move changes the street. Stepping within a street therefore ends at the check in the middle.
void HandTableOverlay::railMoved(std::int64_t from, std::int64_t to)
{
    if (!mShown)
        return;
    const HandBlockContent& content = *mShown;
    const std::vector<HandRail::Step>& steps = mRailView->steps();
    mFelt->setState(HandRail::feltState(content, steps, to));
    // Two optionals in one: the outer is empty when the street doesn't change, and the inner is
    // the new cursor, which may itself be empty.
    const std::optional<std::optional<HHStreet>> street = HandRail::streetChange(
        std::size_t(std::max<std::int64_t>(from, 0)), std::size_t(std::max<std::int64_t>(to, 0)), steps);
    if (!street || !mSession)
        return;
    // The rail's own record takes the new cursor first, then the same values go to the session and
    // store.
    mRail.cursor = *street;
    mRail.action = HandRail::cursorAction(steps, std::size_t(std::max<std::int64_t>(to, 0)));
    HandBlockView::setReplayCursor(*street, mRail.action, content.plan, *mSession, mStore);
}

void HandTableOverlay::close()
{
    // Button, Escape and seed() may each ask to close; only the first request counts.
    if (mClosing)
        return;
    mClosing = true;
    // Queued so that the click handler, or the constructor by way of seed(), returns before the
    // owner's callback runs. The callback is copied because the owner may destroy the overlay, and
    // mOnClose with it, during the call. If the overlay is already gone when the queue gets there,
    // nothing is called.
    QMetaObject::invokeMethod(
        qApp,
        [overlay = QPointer<HandTableOverlay>(this), onClose = mOnClose] {
            if (overlay && onClose)
                onClose();
        },
        Qt::QueuedConnection);
}

// The width is fixed by cardWidth() and only the height comes from the layout. In an overlay 1000
// wide, a card of 700 starts at x = 150; one wider than the overlay gets a negative x and sticks
// out on both sides.
void HandTableOverlay::place()
{
    const QSize hint = mCard->layout()->sizeHint();
    const QSize size(int(std::ceil(cardWidth(mEnv.ws()))), hint.height());
    mCard->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

void HandTableOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = mEnv.appearance();
    painter.fillRect(rect(), Palette::scrim.resolve(appearance));
    QPainterPath shape;
    const double radius = 14 * mEnv.ws();
    // The shadow reaches beyond the card, where the card itself can't paint, so it is drawn here
    // beneath it. The radius has to match the one in OverlayCard.
    shape.addRoundedRect(QRectF(mCard->geometry()), radius, radius);
    LiftedSurface::paint(painter, shape, Palette::surface.resolve(appearance), overlayShadow(), appearance);
}

void HandTableOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The card is in no layout of the overlay, so it has to be centred again by hand.
    place();
}

// The backdrop takes every click and does nothing with it.
void HandTableOverlay::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void HandTableOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    // Taken like the press, so no half of a click goes further.
    event->accept();
}

void HandTableOverlay::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void HandTableOverlay::wheelEvent(QWheelEvent* event)
{
    // An ignored wheel event would go on to the parent and could scroll what lies behind the
    // scrim.
    event->accept();
}

} // namespace corvane
