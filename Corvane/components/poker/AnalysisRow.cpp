/*
 * Lays out and paints one row of an analysis: an indented name with an optional chevron and filter
 * mark, two figures at the right and an optional bar below. The static functions work from a Spec
 * and a scale: layout computes the rectangles and paint draws into them. Clicks and tooltips are
 * tested against the row's layout too, so they follow what is drawn. A click only calls a handler;
 * the fold and filter shown change when setSpec brings a new Spec.
 */
#include "Corvane/components/poker/AnalysisRow.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/components/design/SymbolButton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// The pieces' common height: the fold control's 20 points, or a line of the figures when that
// is taller (below scale 1 the text keeps its size while the lengths shrink).
double contentHeight(double ws)
{
    // At scale 1 the 20 points win over the line of 16. At scale 0.5 they shrink to 10 while the
    // line stays 16, so the result is 16.
    return std::max(AnalysisRow::minimumHeight * ws, TypeStyle::row.lineHeightAt(ws));
}

// A line of text centred on y.
QRectF lineBox(double x, double y, double width, double height)
{
    return {x, y - height / 2, width, height};
}

void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& color)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, color);
}

QAccessibleInterface* analysisRowAccessible(const QString& key, QObject* object);

} // namespace

// The row as a tree item: its name, its figures as the value, its fold as the expanded state,
// and the click and the chevron as the press and toggle actions.
class AnalysisRowAccessible : public QAccessibleWidget {
public:
    explicit AnalysisRowAccessible(AnalysisRow* row) : QAccessibleWidget(row, QAccessible::TreeItem) {}

    QString text(QAccessible::Text t) const override
    {
        const AnalysisRow::Spec& spec = row().spec();
        switch (t) {
        case QAccessible::Name: return spec.name;
        case QAccessible::Value: return value(spec);
        case QAccessible::Description: return row().help().value_or(QString());
        default: return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const AnalysisRow::Fold fold = row().spec().fold;
        // A row without a fold sets none of the three flags, so it is not announced as a closed
        // one.
        state.expandable = fold != AnalysisRow::Fold::none;
        state.expanded = fold == AnalysisRow::Fold::open;
        state.collapsed = fold == AnalysisRow::Fold::folded;
        return state;
    }

    QStringList actionNames() const override
    {
        // An action is listed only when its handler is set, and toggling also needs a fold.
        QStringList names;
        if (row().mOnSelect)
            names << pressAction();
        if (canToggle())
            names << toggleAction();
        return names;
    }

    void doAction(const QString& name) override
    {
        // The conditions of actionNames are checked again, because a caller may name an action
        // that is not listed, and calling an empty std::function throws.
        AnalysisRow& target = row();
        if (name == pressAction() && target.mOnSelect)
            target.mOnSelect();
        else if (name == toggleAction() && canToggle())
            target.mOnToggleFold();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The constructor accepts only an AnalysisRow, so the static cast holds.
    AnalysisRow& row() const { return *static_cast<AnalysisRow*>(widget()); }
    bool canToggle() const { return row().spec().fold != AnalysisRow::Fold::none && row().mOnToggleFold; }

    static QString value(const AnalysisRow::Spec& spec)
    {
        // The share and the count are followed by the filter in words, since on screen it shows
        // only as a tint, a mark and a strike.
        QString text = AnalysisRow::shareText(spec) + u' ' + AnalysisRow::countText(spec);
        if (spec.filter == StatFilterMode::keep)
            text += u", kept"_s;
        else if (spec.filter == StatFilterMode::delete_)
            text += u", deleted"_s;
        return text;
    }
};

namespace {

// Qt offers its factories objects of other classes as well; null leaves those to another factory
// or to Qt's default.
QAccessibleInterface* analysisRowAccessible(const QString&, QObject* object)
{
    auto* row = qobject_cast<AnalysisRow*>(object);
    return row ? new AnalysisRowAccessible(row) : nullptr;
}

} // namespace

AnalysisRow::FilterMark::FilterMark(Mark mark, const TypeStyle& style, const Theme& theme, QWidget* parent)
    : QWidget(parent), mMark(std::move(mark)), mStyle(style), mEnv(this, theme)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

double AnalysisRow::FilterMark::side(const TypeStyle& style, double ws)
{
    return SymbolButton::side(style, ws);
}

// Static, so that AnalysisRow::paint can draw the same mark without a child widget.
void AnalysisRow::FilterMark::paint(QPainter& painter, const QRectF& rect, const Mark& mark, Appearance appearance)
{
    paintSymbol(painter, mark.symbol, rect, mark.ink.resolve(appearance));
}

QSize AnalysisRow::FilterMark::sizeHint() const
{
    // Rounded up to whole pixels; paintEvent centres the exact size in it. A side of 11.4 gives a
    // widget of 12 with 0.3 free on each edge.
    const int size = int(std::ceil(side(mStyle, mEnv.ws())));
    return {size, size};
}

void AnalysisRow::FilterMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double size = side(mStyle, mEnv.ws());
    paint(painter, QRectF((width() - size) / 2, (height() - size) / 2, size, size), mMark, mEnv.appearance());
}

AnalysisRow::AnalysisRow(Spec spec, std::function<void()> onSelect, std::function<void()> onToggleFold,
                         std::optional<QString> help, const Theme& theme, QWidget* parent)
    : QWidget(parent), mSpec(std::move(spec)), mOnSelect(std::move(onSelect)), mOnToggleFold(std::move(onToggleFold)),
      mHelp(std::move(help)), mEnv(this, theme)
{
    // Qt drops its factories with the application object, and skips one it already has.
    QAccessible::installFactory(analysisRowAccessible);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void AnalysisRow::setSpec(Spec spec)
{
    if (spec == mSpec)
        return;
    // Measured before mSpec is replaced, because both specs are needed. Going from keep to delete
    // with the rest unchanged keeps the size, so the row is only repainted.
    const bool resized = height(spec, ws()) != height(mSpec, ws()) || idealWidth(spec, ws()) != idealWidth(mSpec, ws());
    mSpec = std::move(spec);
    if (resized)
        updateGeometry();
    update();
}

void AnalysisRow::setHelp(std::optional<QString> help)
{
    // The help is read when a tooltip or a description is asked for, so nothing needs repainting.
    mHelp = std::move(help);
}

std::optional<QString> AnalysisRow::toolTipAt(const QPointF& point) const
{
    // The most specific text wins: the chevron's, then the full name where it was cut, then the
    // row's help. A chevron rectangle exists only for a row with a fold, so chevronToolTip has a
    // text here.
    const Layout at = layout();
    if (at.chevron && at.chevron->contains(point))
        return chevronToolTip(mSpec);
    if (at.nameIsCut && at.name.contains(point))
        return mSpec.name;
    return mHelp;
}

QSize AnalysisRow::sizeHint() const
{
    return QSizeF(idealWidth(mSpec, ws()), height(mSpec, ws())).toSize();
}

QSize AnalysisRow::minimumSizeHint() const
{
    // No least width: a narrow row cuts its name in layout instead of forcing its parent wider.
    return {0, sizeHint().height()};
}

const TypeStyle& AnalysisRow::nameStyle(const Spec& spec)
{
    // A negative level counts as the top one, as it does in the indent.
    return spec.level <= 0 ? TypeStyle::row : TypeStyle::caption;
}

QFont AnalysisRow::nameFont(const Spec& spec, double ws)
{
    return nameStyle(spec).font(ws);
}

QFont AnalysisRow::figureFont(double ws)
{
    // The flag asks for digits of one width, which the row style does not ask for itself, so that
    // figures line up from row to row.
    return TypeStyle::row.font(ws, std::nullopt, true);
}

const NamedColor& AnalysisRow::nameColor(const Spec& spec)
{
    return isQuiet(spec) ? Palette::textSecondary : Palette::textPrimary;
}

StrengthColors::Color AnalysisRow::barColor(const Spec& spec)
{
    // A quiet row gives up its own shade: the strength and made tiers all fall back to
    // strengthBar4, while draws and rows with nothing made have soft colours of their own.
    const bool quiet = isQuiet(spec);
    switch (spec.hue.tier) {
    case Hue::Tier::strength:
        return quiet ? StrengthColors::Color(Palette::strengthBar4)
                     : StrengthColors::step(spec.hue.index, spec.hue.of).bar;
    case Hue::Tier::made3: return quiet ? Palette::strengthBar4 : Palette::strengthBar1;
    case Hue::Tier::made2: return quiet ? Palette::strengthBar4 : Palette::strengthBar2;
    case Hue::Tier::made1: return quiet ? Palette::strengthBar4 : Palette::strengthBar3;
    case Hue::Tier::draw: return quiet ? Palette::drawBarSoft : Palette::drawBar;
    case Hue::Tier::noMade: break;
    }
    return quiet ? Palette::noneBarSoft : Palette::noneBar;
}

std::optional<NamedColor> AnalysisRow::tint(const Spec& spec)
{
    switch (spec.filter) {
    case StatFilterMode::keep: return Palette::accentSoft;
    case StatFilterMode::delete_: return Palette::dangerSoft;
    case StatFilterMode::none: break;
    }
    // No value tells paint to leave the background alone.
    return std::nullopt;
}

std::optional<AnalysisRow::Mark> AnalysisRow::mark(StatFilterMode filter)
{
    switch (filter) {
    case StatFilterMode::keep: return Mark{Symbol::checkmark, Palette::accent};
    case StatFilterMode::delete_: return Mark{Symbol::xmark, Palette::danger};
    case StatFilterMode::none: break;
    }
    // Without a mark, idealWidth and layout reserve no room for one, nor for the spacing before
    // it.
    return std::nullopt;
}

QString AnalysisRow::shareText(const Spec& spec)
{
    return NumberFormat::percent(spec.share).toQString();
}

QString AnalysisRow::countText(const Spec& spec)
{
    return u'(' + NumberFormat::number(spec.combos).toQString() + u')';
}

std::optional<QString> AnalysisRow::chevronToolTip(const Spec& spec)
{
    if (spec.fold == Fold::none)
        return std::nullopt;
    const QString text = spec.fold == Fold::open ? u"Fold the sub-rows"_s : u"Show the sub-rows"_s;
    return spec.foldHint ? text + u" · "_s + *spec.foldHint : text;
}

double AnalysisRow::height(const Spec& spec, double ws)
{
    // The bar's space is added below the content, so the texts keep their place whether or not
    // there is a bar.
    return contentHeight(ws) + (spec.showsBar ? barPadding * ws : 0);
}

double AnalysisRow::idealWidth(const Spec& spec, double ws)
{
    const QFontMetricsF figures(figureFont(ws));
    // These terms must stay in step with layout: at this width the room left there for the name
    // equals the name's own advance. The fold column is counted even without a fold, so names of
    // one level start at the same x.
    double width = 2 * sidePadding * ws + std::max(spec.level, 0) * indentPerLevel * ws + (foldWidth + spacing) * ws;
    width += QFontMetricsF(nameFont(spec, ws)).horizontalAdvance(spec.name);
    if (mark(spec.filter))
        width += spacing * ws + FilterMark::side(nameStyle(spec), ws);
    // The flexible space at its least still has the stack's spacing on both sides.
    width += 2 * spacing * ws;
    // The two figure columns have a least width so that they align between rows, and grow only for
    // a longer text.
    width += std::max(shareWidth * ws, figures.horizontalAdvance(shareText(spec))) + spacing * ws +
             std::max(countWidth * ws, figures.horizontalAdvance(countText(spec)));
    return width;
}

AnalysisRow::Layout AnalysisRow::layout(const Spec& spec, double width, double ws)
{
    Layout at;
    const double pad = sidePadding * ws;
    const double rowHeight = height(spec, ws);
    at.background = QRectF(0, 0, width, rowHeight);
    at.content = QRectF(pad, 0, std::max(0.0, width - 2 * pad), rowHeight);
    // Centred in the content's height, not the row's, so a bar below does not pull the texts down.
    at.centreY = contentHeight(ws) / 2;

    const double foldX = pad + std::max(spec.level, 0) * indentPerLevel * ws;
    if (spec.fold != Fold::none) {
        // The chevron rectangle is the area tested for clicks and tooltips; the symbol is a square
        // of its own at the centre.
        at.chevron = lineBox(foldX, at.centreY, foldWidth * ws, minimumHeight * ws);
        const double side = SymbolButton::side(TypeStyle::caption, ws);
        at.chevronSymbol = QRectF(at.chevron->center().x() - side / 2, at.centreY - side / 2, side, side);
    }

    const QFontMetricsF figures(figureFont(ws));
    const double figureLine = TypeStyle::row.lineHeightAt(ws);
    // The row is filled from the right: the count, then the share to its left, and the name gets
    // what remains. Each step needs the edge found by the one before.
    const double right = at.content.right();
    const double countW = std::max(countWidth * ws, figures.horizontalAdvance(countText(spec)));
    const double shareW = std::max(shareWidth * ws, figures.horizontalAdvance(shareText(spec)));
    at.count = lineBox(right - countW, at.centreY, countW, figureLine);
    at.share = lineBox(at.count.left() - spacing * ws - shareW, at.centreY, shareW, figureLine);

    const std::optional<Mark> filterMark = mark(spec.filter);
    const double markSide = filterMark ? FilterMark::side(nameStyle(spec), ws) : 0;
    const double nameX = foldX + (foldWidth + spacing) * ws;
    // Two spacings stay free before the share, and the mark with its own spacing is taken off as
    // well, so a cut name still leaves room for its mark.
    const double nameEnd = at.share.left() - 2 * spacing * ws - (filterMark ? markSide + spacing * ws : 0);
    const QFontMetricsF nameMetrics(nameFont(spec, ws));
    // In a very narrow row the name's end can fall left of its start, and the room is then zero
    // instead of negative.
    const double room = std::max(0.0, nameEnd - nameX);
    at.nameIsCut = nameMetrics.horizontalAdvance(spec.name) > room;
    at.shownName = at.nameIsCut ? nameMetrics.elidedText(spec.name, Qt::ElideRight, room) : spec.name;
    // The box is as wide as the text actually shown, so the mark follows directly after it and the
    // strike ends with it.
    at.name = lineBox(nameX, at.centreY, nameMetrics.horizontalAdvance(at.shownName), nameStyle(spec).lineHeightAt(ws));
    if (spec.filter == StatFilterMode::delete_) {
        const double thickness = nameMetrics.lineWidth();
        // strikeOutPos is measured upwards from the baseline, hence the subtraction. With the
        // baseline at 14, a position of 4 and a thickness of 1, the strike runs from 9.5 to 10.5.
        const double y = centredBaseline(at.name, nameMetrics) - nameMetrics.strikeOutPos();
        at.strike = QRectF(at.name.left(), y - thickness / 2, at.name.width(), thickness);
    }
    if (filterMark)
        at.mark = QRectF(at.name.right() + spacing * ws, at.centreY - markSide / 2, markSide, markSide);

    if (spec.showsBar) {
        const double thickness = barThickness(spec) * ws;
        // Two points stay free under the bar. At scale 1, a row 26 high with a bar of 3 has its
        // track from 21 to 24.
        const double bottom = rowHeight - 2 * ws;
        at.track = QRectF(nameX, bottom - thickness, std::max(0.0, right - nameX), thickness);
        // The share is a percentage: 37.5 fills 75 of a track 200 wide. Values outside 0 to 100
        // are clamped, and one that is not finite counts as 0.
        const double share = std::isfinite(spec.share) ? std::clamp(spec.share / 100, 0.0, 1.0) : 0;
        // A share of zero leaves the fill unset, and paint then shows the bare track.
        if (share > 0)
            at.fill = QRectF(at.track->topLeft(), QSizeF(at.track->width() * share, thickness));
    }
    return at;
}

// The layout must come from the same spec and scale, since fonts, texts and colours are worked out
// again from spec and placed in its rectangles.
void AnalysisRow::paint(QPainter& painter, const Spec& spec, const Layout& at, double ws, Appearance appearance)
{
    // The painter belongs to the caller, so its pen, font and hints are put back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = cornerRadius * ws;
    // The tint covers the whole row, so it has to go down before everything else.
    if (const std::optional<NamedColor> background = tint(spec))
        fillRounded(painter, at.background, radius, background->resolve(appearance));
    if (at.chevronSymbol)
        paintSymbol(painter, spec.fold == Fold::open ? Symbol::chevronDown : Symbol::chevronRight, *at.chevronSymbol,
                    Palette::textTertiary.resolve(appearance));

    const QFont name = nameFont(spec, ws);
    painter.setFont(name);
    painter.setPen(nameColor(spec).resolve(appearance));
    painter.drawText(QPointF(at.name.left(), centredBaseline(at.name, QFontMetricsF(name))), at.shownName);
    // The strike is in the delete colour, not the name's, so it is drawn by hand.
    if (at.strike)
        painter.fillRect(*at.strike, Palette::danger.resolve(appearance));
    if (const std::optional<Mark> filterMark = mark(spec.filter); filterMark && at.mark)
        FilterMark::paint(painter, *at.mark, *filterMark, appearance);

    const QFont figures = figureFont(ws);
    const QFontMetricsF figureMetrics(figures);
    painter.setFont(figures);
    const auto drawFigure = [&](const QRectF& frame, const QString& text, const NamedColor& color) {
        painter.setPen(color.resolve(appearance));
        // Aligned to the right edge: a text 32 wide in a frame ending at 200 starts at 168. layout
        // made the frame at least as wide as the text, so it does not spill to the left.
        painter.drawText(
            QPointF(frame.right() - figureMetrics.horizontalAdvance(text), centredBaseline(frame, figureMetrics)),
            text);
    };
    drawFigure(at.share, shareText(spec), Palette::textPrimary);
    drawFigure(at.count, countText(spec), Palette::textSecondary);

    if (at.track) {
        // The fill goes over the track, so the track must be painted first.
        fillRounded(painter, *at.track, radius, Palette::track.resolve(appearance));
        if (at.fill)
            fillRounded(painter, *at.fill, radius, barColor(spec).resolve(appearance));
    }
    painter.restore();
}

bool AnalysisRow::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        showToolTipAt(*this, *help, toolTipAt(help->pos()));
        // Handled even when there is no text to show, so the event does not go on to QWidget.
        return true;
    }
    return QWidget::event(event);
}

void AnalysisRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, mSpec, layout(), ws(), mEnv.appearance());
}

AnalysisRow::Zone AnalysisRow::zoneAt(const QPointF& point) const
{
    const Layout at = layout();
    // Tested first, because the chevron lies inside the row and would otherwise count as part of
    // it.
    if (at.chevron && at.chevron->contains(point))
        return Zone::chevron;
    return rect().contains(point.toPoint()) ? Zone::row : Zone::none;
}

void AnalysisRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Only the zone is noted here; the handler waits for the release.
    mPressed = zoneAt(event->position());
}

void AnalysisRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // Cleared before anything else, so an abandoned press cannot count towards a later release.
    const Zone pressed = std::exchange(mPressed, Zone::none);
    // The release must be in the zone of the press: pressing the chevron and letting go over the
    // name does nothing.
    if (pressed == Zone::none || zoneAt(event->position()) != pressed)
        return;
    // A chevron without a handler swallows the click; it does not select the row instead.
    if (pressed == Zone::chevron && mOnToggleFold)
        mOnToggleFold();
    else if (pressed == Zone::row && mOnSelect)
        mOnSelect();
}

} // namespace corvane
