/*
 * Draws one equity result as a block of texts with a three-part bar, and puts a note under it when
 * a range result is out of date. The view's geometry starts in blockLayout, which measures a Spec
 * at a width and a scale; painting, size hints, tooltips and the note's place call it, so they
 * agree. The static text helpers feed both the painting and the screen reader classes. A changed
 * Spec, a resize or a new scale goes through placeNote, which places or hides the note and then
 * asks for a new layout and a repaint.
 */
#include "Corvane/components/poker/EquityResultView.h"

#include "Corvane/components/design/EquityColors.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/OpacityLayer.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/equity/EquityHeadline.h"
#include "Corvane/equity/EquityLines.h"
#include "Corvane/equity/EquityReadout.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Lengths at scale 1.
constexpr double blockSpacing = 8;
// Parts one outcome's key from the next; legendItemSpacing parts the swatch, label and value
// within a key.
constexpr double legendSpacing = 12;
constexpr double legendItemSpacing = 4;
constexpr double swatchSide = 8;
constexpr double swatchRadius = 2;
// Sets the method line close under the Hero line; the other pieces stand blockSpacing apart.
constexpr double lineSpacing = 2;

// Layout and painting both take the legend's font from here. With two different fonts the texts
// would no longer fit the widths measured for them.
QFont legendFont(double ws)
{
    return TypeStyle::row.font(ws, std::nullopt, true);
}

// Built anew for measuring and for painting from the same text, font and line height, so the lines
// painted are the lines that were counted.
WrappedText heroLine(const EquityResultView::Spec& spec, double ws)
{
    return {EquityResultView::heroText(spec), TypeStyle::caption.font(ws), TypeStyle::caption.lineHeightAt(ws)};
}

// NaN and both infinities become 0. Negatives pass through, so segments has to cut them off
// itself.
double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0;
}

class EquityResultBarAccessible : public QAccessibleWidget {
public:
    explicit EquityResultBarAccessible(EquityResultBar* bar) : QAccessibleWidget(bar, QAccessible::Chart) {}

    QString text(QAccessible::Text t) const override
    {
        // A page that shows the shares' figures names the bar with them as shown.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return EquityResultBar::accessibleName(static_cast<const EquityResultBar*>(widget())->shares());
        // Also reached for the name when the owner has set one, which QAccessibleWidget then
        // returns.
        return QAccessibleWidget::text(t);
    }
};

// The result reads as its equity, with the legend and the two lines as its description.
class EquityResultViewAccessible : public QAccessibleWidget {
public:
    // StaticText, since the view takes no input; its content is offered as a name and a
    // description.
    explicit EquityResultViewAccessible(EquityResultView* view) : QAccessibleWidget(view, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        const EquityResultView::Spec& spec = static_cast<const EquityResultView*>(widget())->spec();
        switch (t) {
        case QAccessible::Name: return EquityResultView::equityText(spec);
        // Five lines: one for each of the three legend keys, then the Hero line and the method
        // line, in the order they stand on screen.
        case QAccessible::Description: {
            QStringList lines;
            for (const EquityResultView::LegendItem& item : EquityResultView::legend(spec))
                lines << item.label + u' ' + item.value;
            lines << EquityResultView::heroText(spec) << EquityResultView::methodText(spec);
            return lines.join(u'\n');
        }
        default: return QAccessibleWidget::text(t);
        }
    }
};

// Serves both widget classes of this component. Returning null for any other object lets Qt go on
// to its other factories, so those widgets keep their usual interface.
QAccessibleInterface* equityResultAccessible(const QString&, QObject* object)
{
    if (auto* bar = qobject_cast<EquityResultBar*>(object))
        return new EquityResultBarAccessible(bar);
    if (auto* view = qobject_cast<EquityResultView*>(object))
        return new EquityResultViewAccessible(view);
    return nullptr;
}

} // namespace

EquityResultBar::EquityResultBar(std::vector<BarShare> shares, double height, const Theme& theme, QWidget* parent)
    : QWidget(parent), mShares(std::move(shares)), mHeight(height), mEnv(this, theme)
{
    // Qt drops its factories with the application object, and skips one it already has.
    QAccessible::installFactory(equityResultAccessible);
    // The width hint is 0, so the bar relies on Expanding to get its width, while Fixed holds it
    // to the hinted height.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void EquityResultBar::setShares(std::vector<BarShare> shares)
{
    if (shares == mShares)
        return;
    mShares = std::move(shares);
    update();
}

std::vector<QRectF> EquityResultBar::segments(std::span<const BarShare> shares, const QRectF& bar)
{
    std::vector<QRectF> rects;
    rects.reserve(shares.size());
    double x = bar.left();
    for (const BarShare& share : shares) {
        const double width = std::max(0.0, finiteOrZero(share.fraction)) * bar.width();
        rects.emplace_back(x, bar.top(), width, bar.height());
        x += width;
    }
    return rects;
}

void EquityResultBar::paint(QPainter& painter, const QRectF& bar, std::span<const BarShare> shares, double ws,
                            Appearance appearance)
{
    const double radius = cornerRadius * ws;
    QPainterPath track;
    track.addRoundedRect(bar, radius, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(track, Palette::track.resolve(appearance));
    const std::vector<QRectF> rects = segments(shares, bar);
    // Each segment runs on to the last one's end and the next paints over it, so no seam of
    // the track shows between two segments.
    const double end = rects.empty() ? bar.left() : rects.back().right();
    // With the rectangles 0 to 120, 120 to 130 and 130 to 200, the fills run 0 to 200, 120 to 200
    // and 130 to 200. The painting order must therefore stay left to right.
    for (std::size_t i = 0; i < rects.size(); ++i) {
        // Without this a share of no width would still lay its colour from its left edge to the
        // end and count on a later segment to cover it.
        if (rects[i].width() <= 0)
            continue;
        QPainterPath segment;
        segment.addRect(QRectF(QPointF(rects[i].left(), bar.top()), QPointF(end, bar.bottom())));
        // The intersection gives the outer segments the track's rounded corners and cuts off
        // whatever runs past it.
        painter.fillPath(track.intersected(segment), shares[i].color.resolve(appearance));
    }
    painter.restore();
}

// Pairs shares with legend labels by index, so the shares must come in the legend's order. The
// shorter of the two lists ends the text, and no shares give an empty one.
QString EquityResultBar::accessibleName(std::span<const BarShare> shares)
{
    const auto& keys = EquityReadout::legend();
    QStringList parts;
    for (std::size_t i = 0; i < shares.size() && i < keys.size(); ++i)
        parts << keys[i].label + u' ' + NumberFormat::share(finiteOrZero(shares[i].fraction)).toQString();
    return parts.join(u", "_s);
}

QSize EquityResultBar::sizeHint() const
{
    // Rounded up so a fractional height is not cut: 6 at scale 1.25 is 7.5 and asks for 8 pixels.
    // No width is asked for.
    return {0, int(std::ceil(mHeight * mEnv.ws()))};
}

void EquityResultBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), mShares, mEnv.ws(), mEnv.appearance());
}

EquityResultView::EquityResultView(Spec spec, std::optional<QString> countHelp, const Theme& theme, QWidget* parent)
    : QWidget(parent), mSpec(std::move(spec)), mCountHelp(std::move(countHelp)), mEnv(this, theme)
{
    QAccessible::installFactory(equityResultAccessible);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The Hero line wraps, so a narrower view needs more height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Must exist before the first placeNote, which uses it whether or not the result is stale.
    mNote = new Note({staleNote, false}, std::nullopt, {}, QString(), theme, this);
    // A new scale changes every length of the block, so the note moves and the size hints change
    // with it.
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &EquityResultView::placeNote);
    placeNote();
}

// An equal Spec costs nothing. Otherwise placeNote does the rest, since a new text can wrap
// differently and staleness may have changed; it also asks for the repaint.
void EquityResultView::setSpec(Spec spec)
{
    if (spec == mSpec)
        return;
    mSpec = std::move(spec);
    placeNote();
}

// No repaint is needed: the help is not drawn, and toolTipAt reads it when a tooltip is asked for.
void EquityResultView::setCountHelp(std::optional<QString> countHelp)
{
    mCountHelp = std::move(countHelp);
}

EquityResultView::Layout EquityResultView::layout() const
{
    Layout at = blockLayout(mSpec, width(), ws());
    // isVisibleTo asks whether the note would show if the view did. isVisible would say no while
    // the view itself is still hidden.
    if (mNote->isVisibleTo(this))
        at.note = QRectF(mNote->geometry());
    return at;
}

std::optional<QString> EquityResultView::toolTipAt(const QPointF& point) const
{
    // The rectangle is no wider than the text or the view, so the empty space right of a short
    // Hero line gives no tooltip.
    if (blockLayout(mSpec, width(), ws()).heroLine.contains(point))
        return mCountHelp;
    return std::nullopt;
}

// Shared by placeNote and heightForWidth, so the height asked for has room for the note where it
// is really put.
double EquityResultView::noteTop(double blockHeight) const
{
    return blockHeight + blockSpacing * ws();
}

QSize EquityResultView::sizeHint() const
{
    const double ws = this->ws();
    // Measured at the greatest width a widget can have, so the Hero line stays unwrapped. The bar
    // and the block simply take the width they are given, which is why neither counts below.
    const Layout at = blockLayout(mSpec, QWIDGETSIZE_MAX, ws);
    // The legend runs in one row from 0, so the right edge of its last value is its whole width.
    double width = std::max(
        {at.equity.width(), at.legend.back().value.right(), heroLine(mSpec, ws).naturalWidth(), at.methodLine.width()});
    if (isStale(mSpec))
        width = std::max(width, double(mNote->sizeHint().width()));
    // Rounded up, because a width cut by a fraction of a pixel could make the widest Hero line
    // wrap.
    const int shown = int(std::ceil(width));
    return {shown, heightForWidth(shown)};
}

QSize EquityResultView::minimumSizeHint() const
{
    // Lets the view be squeezed to any width, with the height of the unsqueezed form as the least.
    // The extra height of wrapped lines comes from heightForWidth.
    return {0, heightForWidth(sizeHint().width())};
}

int EquityResultView::heightForWidth(int width) const
{
    double height = blockLayout(mSpec, width, ws()).block.height();
    // Same note width as in placeNote. Rounding the sum up also covers the rounded-up top there: a
    // note top of 100.4 and a height of 40 give 141, and the note placed at 101 ends at 141.
    if (isStale(mSpec))
        height = noteTop(height) + mNote->heightForWidth(std::min(width, mNote->sizeHint().width()));
    return int(std::ceil(height));
}

// Each share keeps the outcome it came with and is coloured by it. The legend uses the same
// outcomeColor, so a segment and its key match.
std::array<EquityResultView::BarShare, 3> EquityResultView::barShares(const Spec& spec)
{
    const std::array<EquityBarShare, 3> shares = equityBarShares(spec.win, spec.tie, spec.loss);
    std::array<BarShare, 3> coloured;
    for (std::size_t i = 0; i < shares.size(); ++i)
        coloured[i] = {shares[i].fraction, outcomeColor(shares[i].outcome)};
    return coloured;
}

QString EquityResultView::equityText(const Spec& spec)
{
    return NumberFormat::percent(spec.equity, spec.method).toQString();
}

// Labels and outcomes come from the readout's keys and values from equityLine, joined by index, so
// both must run win, tie, loss.
std::array<EquityResultView::LegendItem, 3> EquityResultView::legend(const Spec& spec)
{
    const std::array<NumberFormat::Text, 3> values =
        NumberFormat::equityLine(spec.win, spec.tie, spec.loss, spec.method);
    const auto& keys = EquityReadout::legend();
    std::array<LegendItem, 3> items;
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i] = {keys[i].label, values[i].toQString(), outcomeColor(keys[i].outcome)};
    return items;
}

// A single hand is named by its two cards, a range by its combination count. The combo decides, so
// rangeCombos is ignored for a hand.
QString EquityResultView::heroText(const Spec& spec)
{
    const QString hero = spec.hero.combo
                             ? equityCardsText(std::array{spec.hero.combo->card1(), spec.hero.combo->card2()})
                             : countNoun(u"combo", spec.hero.rangeCombos);
    return heroComboLine(hero, spec.villain, spec.villainCombos);
}

QString EquityResultView::methodText(const Spec& spec)
{
    // An exact result has no sampling to report, so runs is not read.
    if (spec.method == NumberFormat::EquityMethod::exact)
        return u"exact"_s;
    return u"estimate · "_s + NumberFormat::grouped(spec.runs).toQString() + u" runs"_s;
}

// Stacks the pieces from y = 0 at the left edge, y being the top of the next one. The bar takes
// the given width, and only the Hero line wraps to it; the other texts keep their measured widths
// even in a narrower view.
EquityResultView::Layout EquityResultView::blockLayout(const Spec& spec, double width, double ws)
{
    Layout at;
    const double gap = blockSpacing * ws;
    double y = 0;

    const double equityLine = TypeStyle::display.lineHeightAt(ws);
    at.equity =
        QRectF(0, y, QFontMetricsF(TypeStyle::display.font(ws)).horizontalAdvance(equityText(spec)), equityLine);
    y += equityLine + gap;

    at.bar = QRectF(0, y, width, barHeight * ws);
    y += at.bar.height() + gap;

    const QFontMetricsF legendMetrics(legendFont(ws));
    const double legendLine = TypeStyle::row.lineHeightAt(ws);
    const double swatch = swatchSide * ws;
    // The swatch sits on the text's baseline, as a shape does in a row aligned on baselines.
    const double baseline = centredBaseline(QRectF(0, y, 0, legendLine), legendMetrics);
    const std::array<LegendItem, 3> items = legend(spec);
    // At scale 1, a label 20 wide and a value 30 wide give a swatch from 0 to 8, the label from 12
    // to 32, the value from 36 to 66 and the next swatch at 78.
    double x = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        LegendPlace& place = at.legend[i];
        place.swatch = QRectF(x, baseline - swatch, swatch, swatch);
        x = place.swatch.right() + legendItemSpacing * ws;
        place.label = QRectF(x, y, legendMetrics.horizontalAdvance(items[i].label), legendLine);
        x = place.label.right() + legendItemSpacing * ws;
        place.value = QRectF(x, y, legendMetrics.horizontalAdvance(items[i].value), legendLine);
        x = place.value.right() + legendSpacing * ws;
    }
    y += legendLine + gap;

    const WrappedText hero = heroLine(spec, ws);
    const double heroWidth = std::min(hero.naturalWidth(), width);
    // The height comes from wrapping at the full width, while the rectangle is narrowed to the
    // text so that the tooltip follows it.
    at.heroLine = QRectF(0, y, heroWidth, hero.height(width));
    y = at.heroLine.bottom() + lineSpacing * ws;

    const double captionLine = TypeStyle::caption.lineHeightAt(ws);
    at.methodLine =
        QRectF(0, y, QFontMetricsF(TypeStyle::caption.font(ws)).horizontalAdvance(methodText(spec)), captionLine);
    at.block = QRectF(0, 0, width, at.methodLine.bottom());
    return at;
}

// The layout gives places only; the texts are made again from the Spec. Both must therefore come
// from the same Spec and scale, or the texts will not fit their rectangles.
void EquityResultView::paintBlock(QPainter& painter, const Spec& spec, const Layout& at, double ws,
                                  Appearance appearance)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = Palette::textPrimary.resolve(appearance);
    const QColor secondary = Palette::textSecondary.resolve(appearance);

    const QFont display = TypeStyle::display.font(ws);
    painter.setFont(display);
    painter.setPen(primary);
    painter.drawText(QPointF(at.equity.left(), centredBaseline(at.equity, QFontMetricsF(display))), equityText(spec));

    const std::array<BarShare, 3> shares = barShares(spec);
    EquityResultBar::paint(painter, at.bar, shares, ws, appearance);

    const QFont legendText = legendFont(ws);
    const QFontMetricsF legendMetrics(legendText);
    painter.setFont(legendText);
    const std::array<LegendItem, 3> items = legend(spec);
    // items and at.legend have the same three entries in the same order, since blockLayout filled
    // the places from legend.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const LegendPlace& place = at.legend[i];
        QPainterPath swatch;
        swatch.addRoundedRect(place.swatch, swatchRadius * ws, swatchRadius * ws);
        painter.fillPath(swatch, items[i].color.resolve(appearance));
        painter.setPen(secondary);
        painter.drawText(QPointF(place.label.left(), centredBaseline(place.label, legendMetrics)), items[i].label);
        painter.setPen(primary);
        painter.drawText(QPointF(place.value.left(), centredBaseline(place.value, legendMetrics)), items[i].value);
    }

    heroLine(spec, ws).paint(painter, at.heroLine.topLeft(), at.heroLine.width(), secondary);
    const QFont caption = TypeStyle::caption.font(ws);
    painter.setFont(caption);
    painter.setPen(secondary);
    painter.drawText(QPointF(at.methodLine.left(), centredBaseline(at.methodLine, QFontMetricsF(caption))),
                     methodText(spec));
    painter.restore();
}

bool EquityResultView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        showToolTipAt(*this, *help, toolTipAt(help->pos()));
        // Handled even when the point has no help, so QWidget's own tooltip handling is not
        // reached.
        return true;
    }
    return QWidget::event(event);
}

void EquityResultView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Layout at = blockLayout(mSpec, width(), ws());
    // Dimmed as one layer, so the bar's track does not show through its segments.
    paintAtOpacity(painter, at.block, blockOpacity(mSpec),
                   [&](QPainter& block) { paintBlock(block, mSpec, at, ws(), mEnv.appearance()); });
}

void EquityResultView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width can wrap the Hero line differently, which moves the note up or down.
    placeNote();
}

// Runs after anything that can change the note's place: construction, a new Spec, a resize and a
// new scale.
void EquityResultView::placeNote()
{
    const bool stale = isStale(mSpec);
    if (stale) {
        // The note is never stretched beyond its hinted width, and wraps when the view is
        // narrower.
        const int width = std::min(this->width(), mNote->sizeHint().width());
        const double top = noteTop(blockLayout(mSpec, this->width(), ws()).block.height());
        // Rounded up, so that the note does not creep into the gap above it.
        mNote->setGeometry(0, int(std::ceil(top)), width, mNote->heightForWidth(width));
    }
    mNote->setVisible(stale);
    // Needed besides the repaint: a note that comes or goes, or a line more in the block, changes
    // the height the parent's layout must give.
    updateGeometry();
    update();
}

} // namespace corvane
