/*
 * Measures and paints a folder's row and the placeholder that carries the drop text. layout()
 * splits a row into chevron, name, count and trailing button; paint() and toolTipAt() take that
 * result, so drawing and tooltips agree as long as both get the layout made for the same content,
 * row and scale. Nothing is kept between calls, and both kinds of row share paintDropHighlight()
 * for the drop state.
 */
#include "Corvane/views/home/HomeFolderRow.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/home/HomeFoldersQuery.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

const TypeStyle& nameStyle()
{
    return TypeStyle::bodyStrong;
}

const TypeStyle& countStyle()
{
    return TypeStyle::caption;
}

QPainterPath rounded(const QRectF& box, double radius)
{
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    return shape;
}

// A stroke of width inside box: the box inset by half of it.
QRectF strokeBox(const QRectF& box, double width)
{
    return box.adjusted(width / 2, width / 2, -width / 2, -width / 2);
}

} // namespace

void paintDropHighlight(QPainter& painter, const QRectF& box, double radius, Appearance appearance)
{
    const double width = HomeFolderRow::highlightBorder;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(rounded(box, radius), Palette::accentSoft.resolve(appearance));
    painter.setPen(QPen(Palette::accent.resolve(appearance), width));
    painter.setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so the path is inset by half the width and its radius
    // shrinks by the same half; the outer edge then follows the filled shape.
    painter.drawPath(rounded(strokeBox(box, width), radius - width / 2));
    painter.restore();
}

double HomeFolderRow::height(double ws)
{
    // The two ends are the insets layout() takes off, which leaves the text exactly one line of
    // height.
    return 2 * end * ws + nameStyle().lineHeightAt(ws);
}

QString HomeFolderRow::countText(qsizetype count)
{
    return u"("_s + NumberFormat::grouped(std::int64_t(count)).toQString() + u")"_s;
}

HomeFolderRow::Layout HomeFolderRow::layout(const Content& content, const QRectF& row, double ws)
{
    Layout parts;
    parts.row = row;
    const QRectF inner = row.adjusted(side * ws, end * ws, -side * ws, -end * ws);
    // This space is set aside whether or not the row is hovered, so the name does not shift as the
    // pointer comes and goes.
    parts.trailing = QRectF(inner.right() - trailingButton * ws, inner.top(), trailingButton * ws, inner.height());
    parts.chevron = QRectF(inner.left(), inner.top(), chevronWidth * ws, inner.height());
    // Measures the same string that paint() draws, parentheses included.
    const double countWidth = QFontMetricsF(countStyle().font(ws)).horizontalAdvance(countText(content.count));
    const double nameLeft = parts.chevron.right() + spacing * ws;
    // The name gives way first: the count stays whole after it, clear of the delete button.
    const double room = std::max(0.0, parts.trailing.left() - spacing * ws - countWidth - spacing * ws - nameLeft);
    // With a scaled spacing of 8, nameLeft at 40, a count 20 wide and the button at 200, room is
    // 200 - 8 - 20 - 8 - 40 = 124. A name 90 wide keeps its width and the count starts at 138; one
    // of 150 gets 124 and the count runs from 172 to 192.
    const double nameWidth = std::min(room, QFontMetricsF(nameStyle().font(ws)).horizontalAdvance(content.name));
    parts.name = QRectF(nameLeft, inner.top(), nameWidth, inner.height());
    parts.count = QRectF(parts.name.right() + spacing * ws, inner.top(), countWidth, inner.height());
    return parts;
}

void HomeFolderRow::paint(QPainter& painter, const Content& content, const Layout& layout, double ws,
                          Appearance appearance)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The drop highlight takes the place of the hover fill, so the two are not painted over each
    // other.
    if (content.highlighted)
        paintDropHighlight(painter, layout.row, radius * ws, appearance);
    else if (content.hovering)
        painter.fillPath(rounded(layout.row, radius * ws), Palette::surfaceHover.resolve(appearance));

    // The chevron points right, and down while the folder is open.
    painter.save();
    painter.translate(layout.chevron.center());
    if (content.open)
        painter.rotate(90);
    // The chevron is built round the origin so that the turn keeps it centred: at scale 1 its tip
    // is at (1.6, 0), and the quarter turn moves it to (0, 1.6).
    const double arm = 3.2 * ws;
    QPainterPath chevron;
    chevron.moveTo(-arm / 2, -arm);
    chevron.lineTo(arm / 2, 0);
    chevron.lineTo(-arm / 2, arm);
    painter.setPen(
        QPen(Palette::textTertiary.resolve(appearance), 1.6 * ws, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(chevron);
    painter.restore();

    const QFont name = nameStyle().font(ws);
    painter.setFont(name);
    painter.setPen(Palette::textPrimary.resolve(appearance));
    // A name that fits has a box exactly as wide as its text; the half point of slack keeps
    // rounding from cutting it.
    painter.drawText(layout.name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(name).elidedText(content.name, Qt::ElideRight, layout.name.width() + 0.5));
    painter.setFont(countStyle().font(ws));
    painter.setPen(Palette::textSecondary.resolve(appearance));
    painter.drawText(layout.count, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, countText(content.count));
    painter.restore();
}

QString HomeFolderRow::toolTipAt(const Content& content, const Layout& layout, const QPointF& point)
{
    // The name may be cut in the row, so over it the tooltip gives the whole name; at other points
    // it gives the folder's help.
    if (layout.name.contains(point))
        return content.name;
    return HomeFoldersQuery::folderHelp(content.name, content.open);
}

QString HomeFolderPlaceholder::text()
{
    return u"Drop spots here"_s;
}

double HomeFolderPlaceholder::height(double ws)
{
    return std::max(minimumHeight * ws, TypeStyle::caption.lineHeightAt(ws));
}

void HomeFolderPlaceholder::paint(QPainter& painter, const QRectF& box, bool highlighted, double ws,
                                  Appearance appearance)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (highlighted) {
        paintDropHighlight(painter, box, radius * ws, appearance);
    } else {
        QPen dashed(Palette::border.resolve(appearance), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        // QPen counts dashes in pen widths. The pen is 1 wide at every scale, so the dashes do not
        // grow with ws, and the 0.5 taken off the radius below is half that width.
        dashed.setDashPattern({dash, dash});
        dashed.setMiterLimit(10);
        painter.setPen(dashed);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(rounded(strokeBox(box, 1), radius * ws - 0.5));
    }
    const QFont font = TypeStyle::caption.font(ws);
    painter.setFont(font);
    painter.setPen(Palette::textSecondary.resolve(appearance));
    painter.drawText(box.adjusted(leading * ws, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     text());
    painter.restore();
}

} // namespace corvane
