/*
 * Measures, paints and hit-tests a line of name, badge and chips without any widget. layout()
 * turns the content into rectangles, and paint() and toolTipAt() work from those, so both need a
 * layout made from the same content, and paint() the same ws too. The font functions serve
 * measuring and painting alike; with different fonts the text would no longer fit its rectangle.
 */
#include "Corvane/views/home/HomeNameLine.h"

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Chip and badge insets at scale 1: horizontal, vertical.
constexpr QPointF chipInsets(7, 1.5);
constexpr QPointF badgeInsets(5, 2);
constexpr double chipRadius = 5;

// The font is already scaled, so only the insets are multiplied by ws; lineHeight must come in
// scaled too. A chip text 60 wide at ws 2 gives 60 + 2 × 7 × 2 = 88.
QSizeF padded(const QFont& font, const QString& text, QPointF insets, double lineHeight, double ws)
{
    return {QFontMetricsF(font).horizontalAdvance(text) + 2 * insets.x() * ws, lineHeight + 2 * insets.y() * ws};
}

// x is the left edge; the centring is vertical only. A box 16 high in a line of 20 starts at y 2.
QRectF centredAt(double x, QSizeF size, double height)
{
    return {QPointF(x, (height - size.height()) / 2), size};
}

} // namespace

QFont HomeNameLine::nameFont(double ws)
{
    return TypeStyle::body.font(ws, QFont::DemiBold);
}

QFont HomeNameLine::chipFont(bool isAuto, double ws)
{
    QFont font = TypeStyle::caption.font(ws);
    font.setItalic(isAuto);
    return font;
}

QFont HomeNameLine::badgeFont(double ws)
{
    return TypeStyle::eyebrow.font(ws);
}

QString HomeNameLine::badgeText()
{
    return u"DRAFT"_s;
}

HomeNameLine::Layout HomeNameLine::layout(const Content& content, double width, double ws)
{
    std::optional<QSizeF> badge;
    if (content.showsDraftBadge)
        badge = padded(badgeFont(ws), badgeText(), badgeInsets, TypeStyle::eyebrow.lineHeightAt(ws), ws);
    std::vector<QSizeF> chips;
    for (const HomeTagsRow::Chip& chip : content.chips)
        chips.push_back(
            padded(chipFont(chip.isAuto, ws), chip.text, chipInsets, TypeStyle::caption.lineHeightAt(ws), ws));

    Layout layout;
    layout.height = TypeStyle::body.lineHeightAt(ws);
    // Everything beside the name is summed first, each piece with the gap before it. At ws 1 a
    // badge of 40 and chips of 30 and 20 take 3 × 7 + 90 = 111, so a line of 200 leaves the name
    // 89.
    double trailing = 0;
    for (const QSizeF& size : chips) {
        trailing += spacing * ws + size.width();
        layout.height = std::max(layout.height, size.height());
    }
    if (badge) {
        trailing += spacing * ws + badge->width();
        layout.height = std::max(layout.height, badge->height());
    }

    const QFontMetricsF names(nameFont(ws));
    layout.fit = HomeFittedName::fit(content.name, names, std::max(0.0, width - trailing));
    // A cut name takes all the room left, which puts the last piece at the line's end; a whole
    // name takes its own advance, so badge and chips follow it closely. When trailing is wider
    // than the line, the name gets 0 and the last pieces run past the width.
    const double nameWidth = layout.fit.isCut ? std::max(0.0, width - trailing) : names.horizontalAdvance(content.name);
    layout.name = centredAt(0, QSizeF(nameWidth, TypeStyle::body.lineHeightAt(ws)), layout.height);
    double x = layout.name.right();
    if (badge) {
        layout.badge = centredAt(x + spacing * ws, *badge, layout.height);
        x = layout.badge->right();
    }
    for (const QSizeF& size : chips) {
        layout.chips.push_back(centredAt(x + spacing * ws, size, layout.height));
        x = layout.chips.back().right();
    }
    return layout;
}

void HomeNameLine::paint(QPainter& painter, const QPointF& topLeft, const Content& content, const Layout& layout,
                         double ws, Appearance appearance)
{
    painter.save();
    painter.translate(topLeft);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setFont(nameFont(ws));
    painter.setPen((content.isUntitled ? Palette::textSecondary : Palette::textPrimary).resolve(appearance));
    painter.drawText(layout.name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, layout.fit.shown);

    // Strokes stay one point whatever the scale and lie inside their shapes.
    if (layout.badge) {
        // A pen 1 wide straddles its path, so a path moved in by 0.5 keeps the whole stroke inside
        // the rectangle.
        const QRectF badge = layout.badge->adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(Palette::border.resolve(appearance), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
        painter.setFont(badgeFont(ws));
        painter.setPen(Palette::textSecondary.resolve(appearance));
        painter.drawText(*layout.badge, Qt::AlignCenter | Qt::TextSingleLine, badgeText());
    }
    // Chips pair with their rectangles by index; a layout with more chips than the content would
    // read past its end.
    for (std::size_t index = 0; index < layout.chips.size(); ++index) {
        const HomeTagsRow::Chip& chip = content.chips[index];
        const QRectF& rect = layout.chips[index];
        if (chip.isAuto) {
            QPen dashed(Palette::borderDashed.resolve(appearance), 1);
            dashed.setDashPattern({3, 3});
            painter.setPen(dashed);
            painter.setBrush(Qt::NoBrush);
            // The radius shrinks with the inset: at ws 1 the path's 4.5 puts the stroke's outer
            // edge at 5, the same corner as a filled chip.
            painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), chipRadius * ws - 0.5, chipRadius * ws - 0.5);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Palette::tagBackground.resolve(appearance));
            painter.drawRoundedRect(rect, chipRadius * ws, chipRadius * ws);
        }
        painter.setFont(chipFont(chip.isAuto, ws));
        painter.setPen((chip.isAuto ? Palette::textSecondary : Palette::tagText).resolve(appearance));
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, chip.text);
    }
    painter.restore();
}

// point counts from the line's top left corner, as the rectangles do, so the caller first takes
// off the position it painted at.
std::optional<QString> HomeNameLine::toolTipAt(const Content& content, const Layout& layout, const QPointF& point)
{
    if (layout.fit.isCut && layout.name.contains(point))
        return content.name;
    for (std::size_t index = 0; index < layout.chips.size(); ++index)
        if (layout.chips[index].contains(point) && content.chips[index].isAuto)
            return HomeTagsRow::toolTip(content.chips[index]);
    return std::nullopt;
}

} // namespace corvane
