/*
 * Shows a row of segments of which one or several can be chosen, and leaves the choice itself to
 * the callbacks in mChoosing. Child buttons take the clicks and carry tooltips and accessibility
 * but paint nothing; the control draws the whole row from their checked and pressed states. A
 * click or Space goes through choose, which reports the index and then refresh reads the choice
 * back into the buttons. segmentRects is the shared geometry for placing the buttons, painting and
 * the focus ring. The control holds the keyboard focus itself and remembers the focused segment in
 * mFocused.
 */
#include "Corvane/components/design/SegmentedControl.h"

#include "Corvane/components/design/ButtonAccessible.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/hands/MaxOfDoubles.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// One segment's share of the control: it takes the clicks, carries the segment's tooltip and
// stands for the segment to accessibility. The control paints it.
class SegmentButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    // Without this a click would toggle the checked state by itself; here it changes through
    // SegmentedControl::refresh, from what mChoosing reports.
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override {}
};

// The control reads as a group named by its name whose value is its chosen titles; the
// segments as radio buttons, or check boxes when several may be chosen.
class SegmentedAccessible : public QAccessibleWidget {
public:
    explicit SegmentedAccessible(SegmentedControl* control) : QAccessibleWidget(control, QAccessible::Grouping) {}

    QString text(QAccessible::Text text) const override
    {
        if (text != QAccessible::Value)
            return QAccessibleWidget::text(text);
        // The spec is built anew for each query, so the value follows the current choice. With
        // titles Day, Week and Month and 0 and 2 chosen, it reads "Day, Month".
        const SegmentedControl::Spec now = static_cast<SegmentedControl*>(widget())->spec();
        QStringList chosen;
        for (const int index : now.chosen)
            chosen.append(now.titles[index]);
        return chosen.join(u", ");
    }
};

QAccessibleInterface* segmentedAccessible(const QString& key, QObject* object)
{
    if (key == QLatin1String(SegmentedControl::staticMetaObject.className()))
        return new SegmentedAccessible(static_cast<SegmentedControl*>(object));
    // SegmentButton has no Q_OBJECT, so its meta-object reports the class name QAbstractButton and
    // the key cannot identify it. The cast does, and a null result leaves other objects to the
    // remaining factories.
    auto* segment = dynamic_cast<SegmentButton*>(object);
    auto* control = segment ? qobject_cast<SegmentedControl*>(segment->parentWidget()) : nullptr;
    if (!control)
        return nullptr;
    return new ButtonAccessible(segment,
                                control->spec().allowsSeveral ? QAccessible::CheckBox : QAccessible::RadioButton);
}

} // namespace

SegmentedControl::SegmentedControl(Choosing choosing, Options options, const Theme& theme, QWidget* parent)
    : QWidget(parent), mChoosing(std::move(choosing)), mOptions(std::move(options)), mEnv(this, theme)
{
    // Qt drops its factories with the application object, and skips one it already has.
    QAccessible::installFactory(segmentedAccessible);
    // The control is a single stop in the tab order; its segments refuse focus and the arrow keys
    // move between them.
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Segments are made once, from the titles given here. setOptions changes their tooltips but
    // neither their number nor their text.
    for (qsizetype i = 0; i < mChoosing.titles.size(); ++i) {
        auto* segment = new SegmentButton(this);
        segment->setText(mChoosing.titles[i]);
        segment->setCheckable(true);
        segment->setFocusPolicy(Qt::NoFocus);
        const int index = int(i);
        connect(segment, &QAbstractButton::clicked, this, [this, index] {
            // Set before choose, whose refresh places the ring and so finds the clicked segment.
            mFocused = index;
            choose(index);
        });
        // The segments draw nothing, so the control must repaint when one is pressed or released;
        // paintEvent reads isDown() from them.
        connect(segment, &QAbstractButton::pressed, this, qOverload<>(&QWidget::update));
        connect(segment, &QAbstractButton::released, this, qOverload<>(&QWidget::update));
        mSegments.append(segment);
    }
    // A state change can alter enabledHere(), and with it which tooltips show, so it runs all of
    // apply and not just a repaint.
    connect(&mEnv, &ControlEnvironment::stateChanged, this, &SegmentedControl::apply);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &SegmentedControl::placeSegments);
    apply();
}

SegmentedControl::Spec SegmentedControl::spec() const
{
    // The chosen positions are asked from mChoosing on each call and come out in ascending order,
    // so chosen.front() is the leftmost chosen segment.
    Spec spec{mOptions.name,           mChoosing.titles,     {},
              mChoosing.allowsSeveral, mOptions.size,        mOptions.room,
              mOptions.isEnabled,      mOptions.whyDisabled, mOptions.help};
    for (qsizetype i = 0; i < mChoosing.titles.size(); ++i)
        if (mChoosing.isChosen(int(i)))
            spec.chosen.push_back(int(i));
    return spec;
}

void SegmentedControl::setOptions(Options options)
{
    mOptions = std::move(options);
    apply();
}

void SegmentedControl::apply()
{
    setAccessibleName(mOptions.name);
    mEnv.setSwitch(mOptions.isEnabled, mOptions.whyDisabled, mOptions.help);
    // While the control is switched off for a reason, the reason shows over every segment.
    const bool reasonShows = (!mOptions.isEnabled || !mEnv.enabledHere()) && mOptions.whyDisabled;
    for (qsizetype i = 0; i < mSegments.size(); ++i) {
        // helps is indexed by segment, so it must hold an entry for each title, empty where there
        // is no help.
        const std::optional<QString>& help = mChoosing.helps[std::size_t(i)];
        // A widget with an empty tooltip passes the request up to its parent, so clearing the
        // segment's own lets the control's show. Switched off without a reason, the segments keep
        // their help.
        setPlainToolTip(*mSegments[i], help && !reasonShows ? *help : QString());
    }
    updateGeometry();
    refresh();
}

void SegmentedControl::refresh()
{
    // setChecked does not emit clicked, so reading the choice back cannot start another choose.
    for (qsizetype i = 0; i < mSegments.size(); ++i)
        mSegments[i]->setChecked(mChoosing.isChosen(int(i)));
    updateRing();
    update();
}

void SegmentedControl::choose(int index)
{
    // What picking an already chosen segment means is up to the callback. The refresh afterwards
    // shows what isChosen then answers, even if the choice did not change.
    mChoosing.choose(index);
    refresh();
}

// Segments share the width of the widest title plus padding on both sides. The titles are already
// measured at the scale, so ws multiplies just the padding: widths 30 and 48 at regular size and
// scale 1.5 give 48 + 2 * 1.5 * 12 = 84.
double SegmentedControl::segmentWidth(const std::vector<double>& titleWidths, MacControlSize size, double ws)
{
    const double widest = maxOfDoubles(titleWidths).value_or(0);
    const double padding = size == MacControlSize::small ? 8 : 12;
    return widest + 2 * ws * padding;
}

// Gives a control with few segments the width of room segments: 3 segments of 60 with room 4 take
// 240, which segmentRects then splits into 80 each. With room or more segments it returns nothing,
// and sizeHint uses the segments' own total.
std::optional<double> SegmentedControl::roomWidth(int segmentCount, int room, double segmentWidth)
{
    if (segmentCount >= room)
        return std::nullopt;
    return room * segmentWidth;
}

double SegmentedControl::segmentWidth() const
{
    const QFontMetricsF metrics(TypeStyle::control.font(ws()));
    std::vector<double> widths;
    for (const QString& title : mChoosing.titles)
        widths.push_back(metrics.horizontalAdvance(title));
    return segmentWidth(widths, mOptions.size, ws());
}

QSize SegmentedControl::sizeHint() const
{
    const double segment = segmentWidth();
    const int count = int(mChoosing.titles.size());
    const double width = roomWidth(count, mOptions.room, segment).value_or(count * segment);
    return {int(std::ceil(width)), int(std::ceil(controlMetrics(mOptions.size, ws()).height))};
}

std::vector<QRectF> SegmentedControl::segmentRects() const
{
    std::vector<QRectF> rects;
    const int count = int(mChoosing.titles.size());
    const double height = controlMetrics(mOptions.size, ws()).height;
    const double top = (this->height() - height) / 2;
    // Multiplying before dividing keeps fractional edges without adding up rounding errors: a
    // width of 100 in three parts starts at 0, 33.33 and 66.67. With no titles the loop does not
    // run, so nothing is divided by zero.
    for (int i = 0; i < count; ++i)
        rects.emplace_back(double(width()) * i / count, top, double(width()) / count, height);
    return rects;
}

void SegmentedControl::placeSegments()
{
    const std::vector<QRectF> rects = segmentRects();
    // toAlignedRect rounds outward, so the click areas leave no gap and may overlap by a pixel: at
    // width 100 the first two cover 0 to 34 and 33 to 67. Painting keeps the fractional
    // rectangles.
    for (qsizetype i = 0; i < mSegments.size(); ++i)
        mSegments[i]->setGeometry(rects[std::size_t(i)].toAlignedRect());
    updateRing();
}

void SegmentedControl::resizeEvent(QResizeEvent*)
{
    placeSegments();
}

void SegmentedControl::updateRing()
{
    const std::vector<QRectF> rects = segmentRects();
    // The empty test also protects the clamp below, whose upper bound would otherwise be -1.
    if (!mEnv.hasKeyboardFocus() || !isEnabled() || rects.empty()) {
        mEnv.setRing(std::nullopt);
        return;
    }
    const QRectF segment = rects[std::size_t(std::clamp(mFocused, 0, int(rects.size()) - 1))];
    // Margins from the control's edges put the ring around one segment: for the middle of three in
    // a width of 300, 100 on the left and 100 on the right.
    mEnv.setRing(FocusRing{Palette::accent, FocusRing::standard().width, controlMetrics(mOptions.size, ws()).radius},
                 QMarginsF(segment.left(), segment.top(), width() - segment.right(), height() - segment.bottom()));
}

void SegmentedControl::focusInEvent(QFocusEvent* event)
{
    // Keyboard focus starts on the first chosen segment.
    const Spec now = spec();
    // Mouse focus leaves mFocused alone, since the click on a segment sets it. With nothing
    // chosen, keyboard focus starts at the first segment.
    if (event->reason() != Qt::MouseFocusReason)
        mFocused = now.chosen.empty() ? 0 : now.chosen.front();
    QWidget::focusInEvent(event);
    updateRing();
}

void SegmentedControl::keyPressEvent(QKeyEvent* event)
{
    const int count = int(mSegments.size());
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (count > 0) {
            const int step = event->key() == Qt::Key_Left ? -1 : 1;
            // Arrows move the ring without choosing and stop at the ends rather than wrapping.
            // Space then picks the segment under the ring.
            mFocused = std::clamp(mFocused + step, 0, count - 1);
            updateRing();
        }
        return;
    case Qt::Key_Space:
    case Qt::Key_Select:
        // With no segments there is nothing to choose, and the index must not reach the callback.
        if (mFocused < count)
            choose(mFocused);
        return;
    default: QWidget::keyPressEvent(event);
    }
}

void SegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = mEnv.appearance();
    const ControlMetrics metrics = controlMetrics(mOptions.size, ws());
    const std::vector<QRectF> rects = segmentRects();
    if (!isEnabled())
        painter.setOpacity(0.5);

    // The same height and centring as in segmentRects, so the segments lie exactly on the track.
    const QRectF track(0, (height() - metrics.height) / 2, width(), metrics.height);
    paintBezel(painter, track, metrics.radius, Palette::canvas.resolve(appearance),
               Palette::border.resolve(appearance));

    const QFont font = TypeStyle::control.font(ws());
    const QFontMetricsF fontMetrics(font);
    painter.setFont(font);
    constexpr double inset = 2;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const bool chosen = mSegments[qsizetype(i)]->isChecked();
        const QRectF knob = rects[i].adjusted(inset, inset, -inset, -inset);
        // The knob sits 2 pixels inside the track, so its radius is smaller by the same amount to
        // follow the track's corners, and stops at zero for small radii.
        const double radius = std::max(0.0, metrics.radius - inset);
        QColor ink = mChoosing.allowsSeveral ? Palette::textPrimary.resolve(appearance) : resolvedInk(appearance);
        // Chosen is tested before pressed, so pressing a chosen segment does not change its look.
        // Several choices are filled with the accent and need the matching ink; a single choice is
        // a bordered knob and keeps its ink.
        if (chosen && mChoosing.allowsSeveral) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Palette::accent.resolve(appearance));
            painter.drawRoundedRect(knob, radius, radius);
            ink = Palette::onAccent.resolve(appearance);
        } else if (chosen) {
            paintBezel(painter, knob, radius, Palette::surface.resolve(appearance),
                       Palette::border.resolve(appearance));
        } else if (mSegments[qsizetype(i)]->isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Palette::surfaceHover.resolve(appearance));
            painter.drawRoundedRect(knob, radius, radius);
        }
        // A divider between two segments that are neither chosen.
        if (i + 1 < rects.size() && !chosen && !mSegments[qsizetype(i + 1)]->isChecked()) {
            const double x = rects[i].right();
            // Leaving a quarter free at both ends makes the divider half the track's height, 12 of
            // 24.
            const double reach = metrics.height / 4;
            painter.setPen(QPen(Palette::divider.resolve(appearance), 1));
            painter.drawLine(QPointF(x, track.top() + reach), QPointF(x, track.bottom() - reach));
        }
        // Half the padding on each side lets a title use more of a tight segment before it is
        // elided.
        const QRectF textRect = rects[i].adjusted(metrics.padding / 2, 0, -metrics.padding / 2, 0);
        painter.setPen(ink);
        painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine,
                         fontMetrics.elidedText(mChoosing.titles[qsizetype(i)], Qt::ElideRight, textRect.width()));
    }
}

} // namespace corvane
