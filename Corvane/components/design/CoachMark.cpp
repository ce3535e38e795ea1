/*
 * Shows a tour card over an area using two sibling widgets: the card with its labels and buttons,
 * and a backdrop as large as the area that paints the ring and the card's surface beneath it. A
 * Spec is the input; build turns it into child widgets, and relayout then measures them, asks
 * resolve for a Layout and positions both widgets. The backdrop reads that Layout when it paints.
 * After build, relayout has to run, since new contents can change the card's height. A resize of
 * the area leads back to relayout through the event filter.
 */
#include "Corvane/components/design/CoachMark.h"

#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PanelChrome.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace corvane {

using namespace Qt::StringLiterals;

namespace {

// The arrow's base keeps this far from either end of the card's edge.
constexpr double arrowBaseEnd = 21;

// A button drawn as its title alone, dimmed while pressed.
class PlainButton : public QAbstractButton {
public:
    PlainButton(const QString& title, const Theme& theme, QWidget* parent) : QAbstractButton(parent), mTheme(theme)
    {
        setText(title);
        setFont(TypeStyle::control.font());
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
    }

    QSize sizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(text()), int(std::ceil(TypeStyle::control.lineHeight))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor color = Palette::textSecondary.resolve(mTheme.appearance());
        if (isDown())
            color.setAlphaF(color.alphaF() * 0.6f);
        painter.setPen(color);
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    }

private:
    const Theme& mTheme;
};

QLabel* textLabel(const QString& text, const TypeStyle& style, bool monospacedDigits, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(style.font(1, std::nullopt, monospacedDigits));
    label->setWordWrap(true);
    return label;
}

void setTextColor(QWidget* widget, const NamedColor& color, Appearance appearance)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color.resolve(appearance));
    palette.setColor(QPalette::Text, color.resolve(appearance));
    widget->setPalette(palette);
}

} // namespace

// Draws the ring around the target and the card's chrome under the card; takes no clicks.
class CoachMark::Backdrop : public QWidget {
public:
    Backdrop(const CoachMark& mark, QWidget* area) : QWidget(area), mMark(mark)
    {
        // The backdrop covers the entire area, so without this it would swallow clicks meant for
        // the widgets below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Layout& layout = mMark.resolvedLayout();
        const Appearance appearance = mMark.mTheme.appearance();
        QPainter painter(this);
        if (layout.target)
            mMark.spec().ring.paint(painter, *layout.target, appearance, ringGap);
        if (layout.measured)
            PanelChrome::popover().paintSurface(painter, layout.cardFrame, layout.side, layout.arrowX, layout.arrow,
                                                layout.arrowBase, appearance);
    }

private:
    const CoachMark& mMark;
};

CoachMark::Advance CoachMark::Advance::button(QString label, std::function<void()> action)
{
    return {Kind::button, std::move(label), std::move(action)};
}

CoachMark::Advance CoachMark::Advance::instruction(QString text)
{
    return {Kind::instruction, std::move(text), {}};
}

CoachMark::Layout CoachMark::resolve(const std::optional<QRectF>& target, const std::optional<QRectF>& viewport,
                                     std::optional<InWindowPlacement::Side> preferredSide, QSizeF area, QSizeF cardSize)
{
    const QPointF middle(area.width() / 2, area.height() / 2);
    Layout layout;
    // The centred frame is the default that both early returns below leave in place: a 304 by 120
    // card in a 1000 by 600 area lands at (348, 240).
    layout.cardFrame = QRectF(middle - QPointF(cardSize.width() / 2, cardSize.height() / 2), cardSize);
    layout.measured = cardSize.width() > 0 && cardSize.height() > 0;
    if (!layout.measured || !target)
        return layout;

    // A target scrolled wholly out of the viewport clips to an empty rectangle, which compute
    // refuses, so the card stays centred with no ring or arrow.
    const QRectF clipped = viewport ? target->intersected(*viewport) : *target;
    const auto placement = CoachMarkPlacement::compute(clipped, QRectF(QPointF(0, 0), area), cardSize, preferredSide);
    if (!placement)
        return layout;

    using Side = InWindowPlacement::Side;
    const bool horizontalEdge = placement->side == Side::below || placement->side == Side::above;
    const QRectF& frame = placement->frame;
    layout.cardFrame = frame;
    layout.target = clipped;
    layout.side = placement->side;
    layout.arrow = arrowSize;
    // The tip is stored relative to the card, along the edge the arrow sits on: a tip at x 130 on
    // a card starting at 100 gives 30.
    layout.arrowX = horizontalEdge ? placement->arrowPoint.x() - frame.left() : placement->arrowPoint.y() - frame.top();
    const double edge = horizontalEdge ? frame.width() : frame.height();
    // On a 304-point edge the base stays between 21 and 283, so a tip at 10 gets a base at 21. An
    // edge shorter than 42 would put the lower clamp bound above the upper one, which std::clamp
    // does not allow, so it takes 21 directly.
    layout.arrowBase =
        edge < 2 * arrowBaseEnd ? arrowBaseEnd : std::clamp(layout.arrowX, arrowBaseEnd, edge - arrowBaseEnd);
    return layout;
}

CoachMark::CoachMark(Spec spec, const Theme& theme, QWidget* area)
    : QWidget(area), mSpec(std::move(spec)), mTheme(theme)
{
    // Everything on the card is drawn at scale 1.
    new WorkspaceContext(this);
    setFixedWidth(int(cardWidth));
    // A child of the area rather than of the card, as a child would be clipped to the card's
    // rectangle.
    mBackdrop = new Backdrop(*this, area);
    area->installEventFilter(this);
    connect(&theme, &Theme::appearanceChanged, this, [this] {
        applyColors();
        update();
        if (mBackdrop)
            mBackdrop->update();
    });
    build();
    mBackdrop->show();
    show();
    // Comes last because the height is measured from the contents that build made.
    relayout();
}

CoachMark::~CoachMark()
{
    // The area owns the backdrop, so it would outlive the card without this. If the area has
    // already deleted it, the QPointer is null and the delete does nothing.
    delete mBackdrop;
}

void CoachMark::setSpec(Spec spec)
{
    mSpec = std::move(spec);
    build();
    relayout();
}

void CoachMark::setFrames(std::optional<QRectF> target, std::optional<QRectF> viewport)
{
    if (mSpec.target == target && mSpec.viewport == viewport)
        return;
    mSpec.target = target;
    mSpec.viewport = viewport;
    relayout();
}

void CoachMark::setOpacity(double opacity)
{
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == mOpacity)
        return;
    mOpacity = opacity;
    // Card and backdrop are siblings, so an effect on one does not reach the other and each gets
    // its own.
    for (QWidget* widget : {static_cast<QWidget*>(this), mBackdrop.data()}) {
        if (!widget)
            continue;
        // Fully opaque, the card is drawn directly; in between through an effect.
        if (opacity >= 1) {
            widget->setGraphicsEffect(nullptr);
        } else {
            auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
            if (!effect) {
                effect = new QGraphicsOpacityEffect(widget);
                widget->setGraphicsEffect(effect);
            }
            effect->setOpacity(opacity);
        }
        widget->setVisible(opacity > 0);
    }
}

void CoachMark::setInteractive(bool interactive)
{
    if (interactive == mInteractive)
        return;
    mInteractive = interactive;
    relayout();
}

std::optional<QRectF> CoachMark::ringRect() const
{
    if (!mLayout.target)
        return std::nullopt;
    return mSpec.ring.outerRect(*mLayout.target, ringGap);
}

void CoachMark::build()
{
    // Guarded: deleting a control can take a sibling with it (its focus ring).
    std::vector<QPointer<QWidget>> old;
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        old.emplace_back(child);
    for (const QPointer<QWidget>& child : old)
        delete child.data();
    // A widget keeps its first layout and refuses another, so the old one has to go before the new
    // column is made.
    delete QWidget::layout();
    // The shortcut is not a widget, so the loop above did not find it.
    delete mEscape;
    // Optional parts may not be made again, and applyColors tests the label pointers for null.
    mStepLine = mInstruction = nullptr;
    mSkip = nullptr;
    mAdvanceButton = nullptr;
    mEscape = nullptr;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);
    if (mSpec.count) {
        mStepLine =
            textLabel(u"%1 of %2"_s.arg(mSpec.count->step).arg(mSpec.count->total), TypeStyle::caption, true, this);
        column->addWidget(mStepLine);
    }
    mTitle = textLabel(mSpec.title, TypeStyle::bodyStrong, false, this);
    mMessage = textLabel(mSpec.message, TypeStyle::body, false, this);
    column->addWidget(mTitle);
    column->addWidget(mMessage);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 2, 0, 0);
    row->setSpacing(8);
    if (mSpec.dismissLabel) {
        auto* skip = new PlainButton(*mSpec.dismissLabel, mTheme, this);
        connect(skip, &QAbstractButton::clicked, this, [this] {
            // Calls a copy, because a callback that calls setSpec replaces mSpec and would destroy
            // the function while it runs.
            if (const auto onSkip = mSpec.onSkip)
                onSkip();
        });
        mSkip = skip;
        mEscape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        // Escape goes through the button's click, so it does the same as a mouse click and nothing
        // while the button is disabled.
        connect(mEscape, &QShortcut::activated, skip, &QAbstractButton::click);
        row->addWidget(skip);
    }
    row->addStretch();
    if (mSpec.advance.kind == Advance::Kind::button) {
        // The default button, so Return presses it.
        const PushButton::Spec button{.title = mSpec.advance.text,
                                      .size = MacControlSize::small,
                                      .isDefault = true,
                                      .isEnabled = true,
                                      .isOn = false,
                                      .whyDisabled = std::nullopt,
                                      .help = std::nullopt,
                                      .shortcut = std::nullopt};
        mAdvanceButton = new PushButton(
            button,
            [this] {
                if (const auto action = mSpec.advance.action)
                    action();
            },
            mTheme, this);
        row->addWidget(mAdvanceButton);
    } else {
        mInstruction = textLabel(mSpec.advance.text, TypeStyle::control, false, this);
        mInstruction->setWordWrap(false);
        row->addWidget(mInstruction);
    }
    column->addLayout(row);
    // Children made after the card was first shown stay hidden until shown themselves.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->show();
    // New labels start with an inherited palette, so the theme's colours have to be set again
    // after each build.
    applyColors();
}

void CoachMark::applyColors()
{
    const Appearance appearance = mTheme.appearance();
    for (QWidget* label : {static_cast<QWidget*>(mTitle), static_cast<QWidget*>(mMessage)})
        setTextColor(label, Palette::textPrimary, appearance);
    for (QWidget* label : {static_cast<QWidget*>(mStepLine), static_cast<QWidget*>(mInstruction)}) {
        if (label)
            setTextColor(label, Palette::textSecondary, appearance);
    }
}

void CoachMark::relayout()
{
    QWidget* area = parentWidget();
    if (!area)
        return;
    // The labels wrap, so the height depends on the fixed width, and a longer message can give a
    // taller card.
    const int height = hasHeightForWidth() ? heightForWidth(int(cardWidth)) : sizeHint().height();
    // An invalid size hint has height -1; it becomes 0 and resolve then reports the card as
    // unmeasured.
    mCardSize = QSizeF(cardWidth, std::max(height, 0));
    mLayout = resolve(mSpec.target, mSpec.viewport, mSpec.preferredSide, QSizeF(area->size()), mCardSize);

    const QRectF& frame = mLayout.cardFrame;
    setGeometry(int(std::lround(frame.x())), int(std::lround(frame.y())), int(cardWidth),
                int(std::lround(frame.height())));
    // Disabling stops the keys and the Escape shortcut, while the mouse attribute lets clicks
    // through to the widgets below.
    setEnabled(mLayout.measured && mInteractive);
    setAttribute(Qt::WA_TransparentForMouseEvents, !mLayout.measured || !mInteractive);
    if (mBackdrop) {
        mBackdrop->setGeometry(area->rect());
        // The order matters: the backdrop goes above the area's other children first, then the
        // card above the backdrop, so its labels are not covered by the painted surface.
        mBackdrop->raise();
        mBackdrop->update();
    }
    raise();
}

bool CoachMark::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed; the base class returns false, so the area still handles its own
    // resize.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        relayout();
    return QWidget::eventFilter(watched, event);
}

} // namespace corvane
