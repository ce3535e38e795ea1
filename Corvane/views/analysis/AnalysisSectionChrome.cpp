/*
 * Measures and paints the pieces around the Analysis sections: the count line, the figures, the
 * title line and the panel. Layout functions turn texts and widths into rectangles, and paint
 * functions draw into those rectangles without measuring the arrangement again, so both must get
 * the same ws, which multiplies the fixed lengths. The title line takes its trailing content only
 * as a size and leaves a box for it. Each paint function saves and restores the painter, so the
 * caller's pen and font survive.
 */
#include "Corvane/views/analysis/AnalysisSectionChrome.h"

#include "Corvane/components/design/ControlConventions.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// A line box of a height centred on y.
QRectF centredBox(double x, double y, double width, double height)
{
    // Only y is centred, while x stays the left edge: y 10 with height 4 gives a top of 8.
    return {x, y - height / 2, width, height};
}

void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& color)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, color);
}

// Draws a text so that it ends at the trailing edge of its frame, centred on its height.
void drawTrailing(QPainter& painter, const QRectF& frame, const QString& text, const QFontMetricsF& metrics)
{
    // Drawing at a point takes the baseline, not the top. The layout makes each frame at least as
    // wide as its text, so the text does not start before its frame.
    painter.drawText(QPointF(frame.right() - metrics.horizontalAdvance(text), centredBaseline(frame, metrics)), text);
}

} // namespace

AnalysisCountLine::Layout AnalysisCountLine::layout(const std::optional<AnalysisTotals::CountLine>& line, double ws)
{
    Layout at;
    // Without a line a single space stands in, so the box still has the figure's line height.
    at.figure = line ? line->figure : u" "_s;
    const QFontMetricsF figureMetrics(figureFont(ws));
    at.figureBox = QRectF(0, 0, figureMetrics.horizontalAdvance(at.figure), figureStyle().lineHeightAt(ws));
    at.baseline = centredBaseline(at.figureBox, figureMetrics);
    QRectF bounds = at.figureBox;
    if (line) {
        at.words = line->words;
        const QFontMetricsF wordsMetrics(wordsFont(ws));
        const double height = wordsStyle().lineHeightAt(ws);
        // Where the baseline falls in a words box whose top is at 0.
        const double drop = centredBaseline(QRectF(0, 0, 1, height), wordsMetrics);
        // Puts the words on the figure's baseline: with the baseline at 20 and a drop of 12 the
        // box starts at 8, and its own baseline falls at 20 too.
        at.wordsBox = QRectF(at.figureBox.right() + spacing * ws, at.baseline - drop,
                             wordsMetrics.horizontalAdvance(*at.words), height);
        bounds |= *at.wordsBox;
    }
    // The taller box sets the top; the other hangs from the shared baseline.
    const double shift = -bounds.top();
    // The top of the bounds is 0 or negative, as the figure box starts at 0. A words box starting
    // at -2 gives a shift of 2, and both boxes and the baseline must move by it to stay aligned.
    at.figureBox.translate(0, shift);
    if (at.wordsBox)
        at.wordsBox->translate(0, shift);
    at.baseline += shift;
    at.size = QSizeF(bounds.width(), bounds.height());
    return at;
}

void AnalysisCountLine::paint(QPainter& painter, const Layout& at, double ws, Appearance appearance)
{
    painter.save();
    painter.setFont(figureFont(ws));
    painter.setPen(Palette::textPrimary.resolve(appearance));
    painter.drawText(QPointF(at.figureBox.left(), at.baseline), at.figure);
    if (at.words && at.wordsBox) {
        painter.setFont(wordsFont(ws));
        painter.setPen(Palette::textSecondary.resolve(appearance));
        painter.drawText(QPointF(at.wordsBox->left(), at.baseline), *at.words);
    }
    painter.restore();
}

QFont AnalysisSectionFigures::font(double ws)
{
    return TypeStyle::caption.font(ws, std::nullopt, true);
}

QSizeF AnalysisSectionFigures::size(const AnalysisTotals::Figures& figures, double ws)
{
    const QFontMetricsF metrics(font(ws));
    // Each column takes its minimum width or its text's, whichever is larger, so short figures
    // line up across sections and long ones still fit. layout() uses the same widths; if the two
    // differed, the reserved size would no longer hold the figures.
    return {std::max(shareWidth * ws, metrics.horizontalAdvance(figures.share)) + spacing * ws +
                std::max(countWidth * ws, metrics.horizontalAdvance(figures.count)),
            TypeStyle::caption.lineHeightAt(ws)};
}

AnalysisSectionFigures::Layout AnalysisSectionFigures::layout(const AnalysisTotals::Figures& figures,
                                                              const QRectF& rect, double ws)
{
    const QFontMetricsF metrics(font(ws));
    const double line = TypeStyle::caption.lineHeightAt(ws);
    const double centre = rect.center().y();
    const double countW = std::max(countWidth * ws, metrics.horizontalAdvance(figures.count));
    const double shareW = std::max(shareWidth * ws, metrics.horizontalAdvance(figures.share));
    Layout at;
    // Works inwards from the right edge, so spare width stays on the left. With the edge at 200, a
    // count of 40, a gap of 6 and a share of 30, the count starts at 160 and the share at 124.
    at.count = centredBox(rect.right() - countW, centre, countW, line);
    at.share = centredBox(at.count.left() - spacing * ws - shareW, centre, shareW, line);
    return at;
}

void AnalysisSectionFigures::paint(QPainter& painter, const AnalysisTotals::Figures& figures, const Layout& at,
                                   double ws, Appearance appearance)
{
    painter.save();
    const QFont figureFont = font(ws);
    const QFontMetricsF metrics(figureFont);
    painter.setFont(figureFont);
    painter.setPen(Palette::textPrimary.resolve(appearance));
    drawTrailing(painter, at.share, figures.share, metrics);
    painter.setPen(Palette::textSecondary.resolve(appearance));
    drawTrailing(painter, at.count, figures.count, metrics);
    painter.restore();
}

QFont AnalysisSectionTitleLine::nameFont(double ws)
{
    return nameStyle().font(ws);
}

std::optional<NamedColor> AnalysisSectionTitleLine::tint(StatFilterMode mode)
{
    // Asks the row code with a default row that has only its filter set, so the title line follows
    // the colour rows take for that mode.
    AnalysisRow::Spec row;
    row.filter = mode;
    return AnalysisRow::tint(row);
}

double AnalysisSectionTitleLine::height(QSizeF trailing, double ws)
{
    // The mark counts even when the mode is none, so the line keeps its height when a click adds
    // or removes the mark.
    const double mark = AnalysisRow::FilterMark::side(nameStyle(), ws);
    return std::max({minimumHeight * ws, nameStyle().lineHeightAt(ws), mark, trailing.height()});
}

double AnalysisSectionTitleLine::idealWidth(const QString& name, StatFilterMode mode, QSizeF trailing, double ws)
{
    // Must mirror the sums in layout(). With padding 4, name 50, mark 10, spacing 5 and trailing
    // 40 this gives 123, and layout() at width 123 finds exactly 50 of room for the name.
    double width = 2 * sidePadding * ws + QFontMetricsF(nameFont(ws)).horizontalAdvance(name);
    if (mode != StatFilterMode::none)
        width += spacing * ws + AnalysisRow::FilterMark::side(nameStyle(), ws);
    // The flexible space at its least keeps the stack's spacing on both of its sides.
    return width + 2 * spacing * ws + trailing.width();
}

AnalysisSectionTitleLine::Layout AnalysisSectionTitleLine::layout(const QString& name, StatFilterMode mode,
                                                                  QSizeF trailing, double width, double ws)
{
    Layout at;
    const double lineHeight = height(trailing, ws);
    const double centre = lineHeight / 2;
    const double pad = sidePadding * ws;
    at.background = QRectF(0, 0, width, lineHeight);
    at.trailing = centredBox(width - pad - trailing.width(), centre, trailing.width(), trailing.height());

    const bool marked = mode != StatFilterMode::none;
    const double markSide = marked ? AnalysisRow::FilterMark::side(nameStyle(), ws) : 0;
    const double nameEnd = at.trailing.left() - 2 * spacing * ws - (marked ? markSide + spacing * ws : 0);
    const QFontMetricsF metrics(nameFont(ws));
    // In a very narrow line the trailing content and mark can use up everything; the room then
    // stops at 0 instead of going negative.
    const double room = std::max(0.0, nameEnd - pad);
    // A name exactly as wide as the room is not cut, whatever the rounding of the sums above.
    at.nameIsCut = metrics.horizontalAdvance(name) > room + 1e-6;
    at.shownName = at.nameIsCut ? metrics.elidedText(name, Qt::ElideRight, room) : name;
    // The box is as wide as the text shown, so after a cut the strike and the mark follow the
    // shortened name and not the end of the room.
    at.name = centredBox(pad, centre, metrics.horizontalAdvance(at.shownName), nameStyle().lineHeightAt(ws));
    if (mode == StatFilterMode::delete_) {
        const double thickness = metrics.lineWidth();
        // strikeOutPos is a distance above the baseline, hence the subtraction. A baseline at 14
        // with a position of 4 puts the strike's middle at 10, and a thickness of 1 its top at
        // 9.5.
        const double y = centredBaseline(at.name, metrics) - metrics.strikeOutPos();
        at.strike = QRectF(at.name.left(), y - thickness / 2, at.name.width(), thickness);
    }
    if (marked)
        at.mark = centredBox(at.name.right() + spacing * ws, centre, markSide, markSide);
    return at;
}

void AnalysisSectionTitleLine::paint(QPainter& painter, StatFilterMode mode, const Layout& at, double ws,
                                     Appearance appearance)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The background goes first, because the name, the strike and the mark are drawn over it.
    if (const std::optional<NamedColor> background = tint(mode))
        fillRounded(painter, at.background, cornerRadius * ws, background->resolve(appearance));
    const QFont font = nameFont(ws);
    painter.setFont(font);
    painter.setPen(Palette::textSecondary.resolve(appearance));
    painter.drawText(QPointF(at.name.left(), centredBaseline(at.name, QFontMetricsF(font))), at.shownName);
    // The strike takes the delete colour, not the name's, so it is drawn by hand.
    if (at.strike)
        painter.fillRect(*at.strike, Palette::danger.resolve(appearance));
    // Needs both a mark for the mode and a place for it. layout() gives no place when the mode is
    // none, so both calls must get the same mode.
    if (const std::optional<AnalysisRow::Mark> mark = AnalysisRow::mark(mode); mark && at.mark)
        AnalysisRow::FilterMark::paint(painter, *at.mark, *mark, appearance);
    painter.restore();
}

QMarginsF AnalysisSectionPanel::padding(double ws)
{
    return {8 * ws, 6 * ws, 8 * ws, 6 * ws};
}

QRectF AnalysisSectionPanel::content(const QRectF& panel, double ws)
{
    return panel.marginsRemoved(padding(ws));
}

double AnalysisSectionPanel::height(double contentHeight, double ws)
{
    // Uses the padding that content() removes, so a panel of this height leaves exactly
    // contentHeight inside: 100 at ws 1 gives 112.
    const QMarginsF margins = padding(ws);
    return contentHeight + margins.top() + margins.bottom();
}

void AnalysisSectionPanel::paint(QPainter& painter, const QRectF& panel, double ws, Appearance appearance)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    fillRounded(painter, panel, cornerRadius * ws, fill().resolve(appearance));
    painter.restore();
}

QMarginsF AnalysisSectionLine::padding(double ws)
{
    // Pads only the sides, so the content keeps the line's full height.
    return {sidePadding * ws, 0, sidePadding * ws, 0};
}

QRectF AnalysisSectionLine::content(const QRectF& line, double ws)
{
    return line.marginsRemoved(padding(ws));
}

void AnalysisDrawnKey::combine(const AnalysisDrawnKey& next)
{
    // Appends after the lines already held, so the order of combining shows in the result. The
    // argument must be another key, since a vector cannot insert a range of its own elements.
    lines.insert(lines.end(), next.lines.begin(), next.lines.end());
}

} // namespace corvane
