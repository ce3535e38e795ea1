/*
 * Draws one cell of a hand matrix from a Spec. The work has two stages: drawing turns the Spec and
 * a rectangle into finished shapes, fonts, colours and rings without touching a painter, and paint
 * puts them on screen in a fixed order of layers. Both are static, so a cell can be drawn without
 * a widget; the widget itself keeps a Spec and repaints when it or the theme's appearance changes.
 * Lengths are multiplied by the Spec's scale, while the cell height arrives already scaled and is
 * divided by it where a size is chosen.
 */
#include "Corvane/components/poker/GridCell.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/components/design/OpacityLayer.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// The label shrinks in steps of this much before it is cut.
constexpr double shrinkStep = 0.05;
// The smallest shares of their own size that the label and the count may shrink to before text is
// cut.
constexpr double labelLeast = 0.6;
constexpr double countLeast = 0.55;

// False for NaN and infinity as well as for 0 and negatives, so what passes can be multiplied and
// divided by.
bool isPositive(double value)
{
    return std::isfinite(value) && value > 0;
}

// The scale lengths are multiplied by: 1 for a scale that is not a positive number.
double drawScale(const GridCell::Spec& spec)
{
    return isPositive(spec.scale) ? spec.scale : 1;
}

// False when the cell has no filter at all, so callers need not test for one first.
bool hasLook(const GridCell::Spec& spec, GridCell::FilterLook::Kind kind)
{
    return spec.filter && spec.filter->kind == kind;
}

// One line in the style at the size, shrunk in steps down to least of it until it fits the
// width, and cut at its tail when even that is too wide.
GridCell::Caption fitted(const QString& text, const TypeStyle& style, double size, std::optional<QFont::Weight> weight,
                         bool digits, double least, double width)
{
    // Rounded, because the division may land just beside a whole number. A least of 0.6 gives 8
    // steps and 0.55 gives 9. The count is a divisor below, so least must stay clearly under 1.
    const int steps = int(std::lround((1 - least) / shrinkStep));
    GridCell::Caption caption{text, {}, size, 0, {}};
    for (int step = 0; step <= steps; ++step) {
        // With size 10 and a least of 0.6 the tries are 10, 9.5, 9 and so on down to 6.
        caption.size = size * (1 - (1 - least) * step / steps);
        // The style takes a scale, so the size goes in as its ratio to the style's own size.
        caption.font = style.font(caption.size / style.size, weight, digits);
        caption.width = QFontMetricsF(caption.font).horizontalAdvance(text);
        if (caption.width <= width)
            return caption;
    }
    const QFontMetricsF metrics(caption.font);
    // The font is still the smallest one tried. The width can be negative in a very narrow cell,
    // since the caller takes a margin off it, and is raised to 0.
    caption.text = metrics.elidedText(text, Qt::ElideRight, std::max(width, 0.0));
    caption.width = metrics.horizontalAdvance(caption.text);
    return caption;
}

// The label and the count stacked with no spacing, centred in the cell.
void placeCaptions(GridCell::Caption& label, std::optional<GridCell::Caption>& count, const QRectF& rect)
{
    // Needs the final fonts and widths, so it runs after both captions are fitted. Origins are
    // baselines, hence the ascents. With heights of 16 and 12 around a centre at 20, the stack
    // starts at 6 and the count's line at 22.
    const QFontMetricsF labelMetrics(label.font);
    double height = labelMetrics.height();
    std::optional<QFontMetricsF> countMetrics;
    if (count) {
        countMetrics.emplace(count->font);
        height += countMetrics->height();
    }
    const double top = rect.center().y() - height / 2;
    label.origin = {rect.center().x() - label.width / 2, top + labelMetrics.ascent()};
    if (count)
        count->origin = {rect.center().x() - count->width / 2, top + labelMetrics.height() + countMetrics->ascent()};
}

QPainterPath roundedShape(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void fill(QPainter& painter, const QRectF& rect, double radius, const NamedColor& color, Appearance appearance)
{
    painter.fillPath(roundedShape(rect, radius), color.resolve(appearance));
}

void drawCaption(QPainter& painter, const GridCell::Caption& caption, const QColor& color)
{
    painter.setFont(caption.font);
    painter.setPen(color);
    painter.drawText(caption.origin, caption.text);
}

// A ring stroked inside the shape's edge.
void drawRing(QPainter& painter, const GridCell::Drawing& drawing, const GridCell::Ring& ring, Appearance appearance)
{
    // A pen strokes half its width to each side of the path. A ring 2 wide is moved in by 1, and
    // its radius drops from 4 to 3, so its outer edge follows the shape.
    const double inset = ring.width / 2;
    QPen pen(ring.color.resolve(appearance), ring.width);
    // Qt counts dash lengths in pen widths, not in pixels.
    if (ring.dashed)
        pen.setDashPattern({GridCell::selectionDashes[0], GridCell::selectionDashes[1]});
    painter.save();
    // Multiplied into the opacity already set, so a ring drawn within a faded body fades with it.
    painter.setOpacity(painter.opacity() * ring.opacity);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(
        roundedShape(drawing.shape.adjusted(inset, inset, -inset, -inset), std::max(0.0, drawing.radius - inset)));
    painter.restore();
}

// Everything but the sticky ring, at full opacity.
void paintBody(QPainter& painter, const GridCell::Drawing& d, Appearance appearance)
{
    // Kept so that the slash can lower the opacity and put it back.
    const double opacity = painter.opacity();
    // The layers are opaque, so only the topmost one that covers the whole shape is filled: a
    // grid repaint fills half as many pixels. The tint is mixed into the ghost fill, which is
    // what drawing it over the fill at its opacity gives.
    if (d.rangeFill != d.shape) {
        QColor under = Palette::cellBackground.resolve(appearance);
        // The ghost fill wins over the outside fill, and the plain cell background shows when
        // there is neither.
        if (d.ghostFill)
            under = d.hueTint ? mixColors(*d.ghostFill, *d.hueTint, GridCell::tintOpacity, appearance)
                              : d.ghostFill->resolve(appearance);
        else if (d.outsideFill)
            under = d.outsideFill->resolve(appearance);
        painter.fillPath(roundedShape(d.shape, d.radius), under);
    }
    // For a partial look this covers the left part, and the tinted ghost fill painted above stays
    // visible to its right.
    if (d.rangeFill)
        fill(painter, *d.rangeFill, d.radius, d.rangeColor, appearance);

    const QColor ink = d.textColor.resolve(appearance);
    drawCaption(painter, d.label, ink);
    if (d.count)
        drawCaption(painter, *d.count, ink);

    if (d.weightBar && d.weightHalo) {
        // The halo goes first, because the bar lies inside it and would be covered.
        painter.fillRect(*d.weightHalo, Palette::cellFractionBarEdge.resolve(appearance));
        painter.fillRect(*d.weightBar, Palette::cellFractionBar.resolve(appearance));
    }
    if (d.slash) {
        QPen pen(Palette::cellTextMuted.resolve(appearance), GridCell::slashWidth);
        // Qt's default cap would lengthen the line by half its width at both ends.
        pen.setCapStyle(Qt::FlatCap);
        painter.setOpacity(opacity * GridCell::slashOpacity);
        painter.setPen(pen);
        painter.drawLine(*d.slash);
        // The rings below multiply into this opacity, so the slash's must not stay set.
        painter.setOpacity(opacity);
    }
    // Later rings lie on top: group over selection over hover. The sticky ring is left to paint,
    // which draws it outside the fade.
    for (const auto& ring : {d.hoverRing, d.selectionRing, d.groupRing})
        if (ring)
            drawRing(painter, d, *ring, appearance);
}

class GridCellAccessible : public QAccessibleWidget {
public:
    explicit GridCellAccessible(GridCell* cell) : QAccessibleWidget(cell, QAccessible::Cell) {}

    QString text(QAccessible::Text t) const override
    {
        const GridCell::Spec& spec = static_cast<const GridCell*>(widget())->spec();
        switch (t) {
        // The whole label, even where the drawn one is cut to fit.
        case QAccessible::Name: return spec.label;
        case QAccessible::Value: return GridCell::accessibleValue(spec);
        default: return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selected = static_cast<const GridCell*>(widget())->spec().isSelected;
        return state;
    }
};

// Null for other objects leaves them to Qt's remaining factories.
QAccessibleInterface* gridCellAccessible(const QString&, QObject* object)
{
    auto* cell = qobject_cast<GridCell*>(object);
    return cell ? new GridCellAccessible(cell) : nullptr;
}

} // namespace

GridCell::GridCell(Spec spec, const Theme& theme, QWidget* parent)
    : QWidget(parent), mSpec(std::move(spec)), mTheme(theme)
{
    // Qt drops its factories with the application object, and skips one it already has.
    QAccessible::installFactory(gridCellAccessible);
    // Colours are resolved at painting, so a repaint is enough to show the new appearance.
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

void GridCell::setSpec(Spec spec)
{
    if (spec == mSpec)
        return;
    mSpec = std::move(spec);
    update();
}

QSize GridCell::sizeHint() const
{
    // A cell without a usable height asks for 39 by 30. A height of 36 gives a width of 46.8,
    // rounded to 47.
    const double height = isPositive(mSpec.cellHeight) ? mSpec.cellHeight : 30;
    return QSizeF(1.3 * height, height).toSize();
}

// A value outside the enumeration ends at the same fill as none, because the default stands after
// the switch.
const NamedColor& GridCell::strengthColor(Strength strength)
{
    switch (strength) {
    case Strength::strong: return Palette::strengthFill1;
    case Strength::top: return Palette::strengthFill2;
    case Strength::weak: return Palette::strengthFill3;
    case Strength::draw: return Palette::drawFill;
    case Strength::none: break;
    }
    return Palette::noneFill;
}

// Offsuit doubles as the fallback, and each tone but soft counts as strong.
const NamedColor& GridCell::kindColor(CellKind kind, Tone tone)
{
    const bool soft = tone == Tone::soft;
    switch (kind) {
    case CellKind::pair: return soft ? Palette::cellPairSoft : Palette::cellPair;
    case CellKind::suited: return soft ? Palette::cellSuitedSoft : Palette::cellSuited;
    case CellKind::offsuit: break;
    }
    return soft ? Palette::cellOffsuitSoft : Palette::cellOffsuit;
}

// A strength display overrides the hue here. The ghost tint calls hueColor directly, so it keeps
// the hue even then.
const NamedColor& GridCell::rangeColor(const Spec& spec)
{
    if (spec.display.kind == Display::Kind::strength)
        return strengthColor(spec.display.value);
    return hueColor(spec);
}

// Kind and tone matter for a byType hue; a group or neutral hue ignores both.
const NamedColor& GridCell::hueColor(const Spec& spec)
{
    switch (spec.hue.kind) {
    case Hue::Kind::group: return Palette::group(spec.hue.index);
    case Hue::Kind::neutral: return Palette::cellNeutral;
    case Hue::Kind::byType: break;
    }
    return kindColor(spec.kind, spec.tone);
}

// The first match wins, so the order is the rule: a dead cell is muted whatever its filter or
// strength, and the filter looks come before range membership. Strength colours the text only in a
// cell that got past all of these.
const NamedColor& GridCell::textColor(const Spec& spec)
{
    if (spec.isDead)
        return Palette::cellTextMuted;
    if (hasLook(spec, FilterLook::Kind::ghost))
        return Palette::cellGhostText;
    if (hasLook(spec, FilterLook::Kind::outOfRange))
        return Palette::cellOutsideText;
    if (!spec.inRange)
        return Palette::cellTextMuted;
    if (spec.display == Display::strength(Strength::strong))
        return Palette::cellTextOnStrong;
    if (spec.display == Display::strength(Strength::none))
        return Palette::cellTextOnNone;
    return Palette::cellText;
}

bool GridCell::showsCount(const Spec& spec)
{
    // The limit is on the height before scaling: 45 at scale 1.5 counts as 30 and shows the count,
    // while 45 at scale 2 counts as 22.5 and shows it only under the pointer.
    return spec.count && showsRangeFill(spec) && !hasLook(spec, FilterLook::Kind::ghost) &&
           (unscaledHeight(spec) >= 30 || spec.isHovered);
}

bool GridCell::showsWeightBar(const Spec& spec)
{
    // A NaN weight fails the comparison and gives no bar. A weight that passes is below
    // wholeWeight, so drawing has just the lower end to guard.
    return showsRangeFill(spec) && !hasLook(spec, FilterLook::Kind::ghost) && spec.weight < wholeWeight;
}

// Without a usable scale the height is taken as it is, which matches drawScale falling back to 1.
double GridCell::unscaledHeight(const Spec& spec)
{
    return isPositive(spec.scale) ? spec.cellHeight / spec.scale : spec.cellHeight;
}

double GridCell::labelSize(const Spec& spec)
{
    // Chosen at scale 1 and scaled afterwards, so the limits of 10 and 14 grow with the scale. A
    // height of 72 at scale 2 counts as 36, gives 11.16 and ends at 22.32; a height of 30 at scale
    // 1 gives 9.3 and is raised to 10.
    const double unscaled = isPositive(spec.cellHeight) ? std::clamp(unscaledHeight(spec) * 0.31, 10.0, 14.0) : 10;
    return unscaled * drawScale(spec);
}

double GridCell::countSize(const Spec& spec)
{
    // The same scheme with a flatter slope: the count stays at 10 up to a height of about 41 and
    // reaches 11.5 at about 48.
    const double unscaled = isPositive(spec.cellHeight) ? std::clamp(unscaledHeight(spec) * 0.24, 10.0, 11.5) : 10;
    return unscaled * drawScale(spec);
}

// Leaves a part empty when the cell does not have it, and paintBody tests each optional before
// drawing. Whatever depends on the Spec is decided here, so the painting makes no choices of its
// own about it.
GridCell::Drawing GridCell::drawing(const Spec& spec, const QRectF& rect)
{
    const double s = drawScale(spec);
    Drawing d;
    d.shape = rect;
    d.radius = 4 * s;
    d.rangeColor = rangeColor(spec);
    d.textColor = textColor(spec);
    if (hasLook(spec, FilterLook::Kind::outOfRange))
        d.outsideFill = Palette::cellOutsideFill;
    // Three outcomes: a partial look gets the tinted ghost fill with a range fill over part of it,
    // a ghost look the tinted fill alone, and other cells a range fill over the whole shape.
    if (showsRangeFill(spec)) {
        const bool partial = hasLook(spec, FilterLook::Kind::partial);
        if (partial || hasLook(spec, FilterLook::Kind::ghost)) {
            d.ghostFill = Palette::cellGhostFill;
            d.hueTint = hueColor(spec);
        }
        if (partial) {
            // NaN has to be caught first, because clamp would hand it back unchanged.
            const double share = std::isfinite(spec.filter->share) ? std::clamp(spec.filter->share, 0.0, 1.0) : 0;
            // Even a tiny share stays visible: 0.01 of a cell 40 wide is 0.4 and is widened to 2
            // at scale 1. The outer min keeps that sliver inside a cell narrower than itself.
            const double width = std::min(std::max(share * rect.width(), 2 * s), rect.width());
            d.rangeFill = QRectF(rect.topLeft(), QSizeF(width, rect.height()));
        } else if (!hasLook(spec, FilterLook::Kind::ghost)) {
            d.rangeFill = rect;
        }
    }

    // Leaves one scaled point free on each side of the text.
    const double textWidth = rect.width() - 2 * s;
    d.label =
        fitted(spec.label, TypeStyle::cellLabel, labelSize(spec),
               spec.kind == CellKind::pair ? std::optional(QFont::Bold) : std::nullopt, false, labelLeast, textWidth);
    // showsCount tests that the count is there, which the dereference relies on.
    if (showsCount(spec))
        d.count = fitted(*spec.count, TypeStyle::cellCount, countSize(spec), std::nullopt, true, countLeast, textWidth);
    placeCaptions(d.label, d.count, rect);

    if (showsWeightBar(spec)) {
        // A negative weight gives a bar of no length. Half a weight in a cell 40 wide gives 20.
        const double length = std::max(spec.weight, 0.0) * rect.width();
        const double thickness = 2.5 * s;
        // At scale 1 the bar runs from 2.75 to 0.25 above the bottom edge, and its halo ends 0.75
        // below it.
        const double centre = rect.bottom() - 1.5 * s;
        d.weightBar = QRectF(rect.left(), centre - thickness / 2, length, thickness);
        d.weightHalo = d.weightBar->adjusted(-s, -s, s, s);
    }
    if (spec.isDead)
        d.slash = QLineF(rect.left() + 2 * s, rect.bottom() - 2 * s, rect.right() - 2 * s, rect.top() + 2 * s);
    // Ring widths are not multiplied by the scale, unlike the other lengths here.
    if (spec.isHovered)
        d.hoverRing = Ring{Palette::accent, 0.85, 1.3, false};
    if (spec.isSelected)
        d.selectionRing = Ring{Palette::textPrimary, 0.9, 2, true};
    if (spec.groupRing)
        d.groupRing = Ring{Palette::group(*spec.groupRing), 1, 2, false};
    if (spec.stickyRing)
        d.stickyRing = Ring{Palette::accent, 1, 1.5, false};
    // As with the share, clamp would let NaN through. Such a fade counts as fully opaque.
    d.fade = std::isnan(spec.fade) ? 1 : std::clamp(spec.fade, 0.0, 1.0);
    return d;
}

void GridCell::paint(QPainter& painter, const QRectF& rect, const Spec& spec, Appearance appearance)
{
    const Drawing d = drawing(spec, rect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The weight bar's halo reaches a little past the cell.
    const double margin = 2 * d.radius;
    // Faded as one layer, so overlapping parts such as the bar and its halo do not show through
    // each other.
    paintAtOpacity(painter, rect.adjusted(-margin, -margin, margin, margin), d.fade,
                   [&d, appearance](QPainter& body) { paintBody(body, d, appearance); });
    // Drawn after the layer, so it keeps full strength on a faded cell and lies over the other
    // rings.
    if (d.stickyRing)
        drawRing(painter, d, *d.stickyRing, appearance);
    painter.restore();
}

std::array<GridCell::Spec, 3> GridCell::sampleSpecs(MatrixCellColorMode mode, double cellHeight)
{
    const auto sample = [mode, cellHeight](QString label, CellKind kind) {
        Spec spec;
        spec.label = std::move(label);
        spec.kind = kind;
        spec.weight = 1;
        spec.inRange = true;
        // Just the byType hue reads the tone, so the value set for the neutral mode has no effect.
        spec.tone = mode == MatrixCellColorMode::soft ? Tone::soft : Tone::strong;
        spec.display = Display::range();
        spec.hue = mode == MatrixCellColorMode::neutral ? Hue::neutral() : Hue::byType();
        spec.cellHeight = cellHeight;
        return spec;
    };
    return {sample(u"AA"_s, CellKind::pair), sample(u"AKs"_s, CellKind::suited), sample(u"AKo"_s, CellKind::offsuit)};
}

QString GridCell::accessibleValue(const Spec& spec)
{
    // Comes before the dead test, so a dead cell outside the range reads as not in range, with
    // neither weight nor "dead".
    if (!spec.inRange)
        return u"not in range"_s;
    const QString weight = NumberFormat::share(spec.weight).toQString();
    return spec.isDead ? weight + u", dead"_s : weight;
}

void GridCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), mSpec, mTheme.appearance());
}

} // namespace corvane
