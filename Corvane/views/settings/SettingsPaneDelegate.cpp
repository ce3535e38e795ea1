/*
 * Paints one row of the pane list from the left and right edges inwards: the symbol takes a fixed
 * column on the left, the match dot, if there is one, takes space on the right, and the name gets
 * what remains. A name wider than that room is first set smaller, down to a floor, and then
 * elided. Colours are resolved at each paint from the theme's appearance and the row's selected
 * state.
 */
#include "Corvane/views/settings/SettingsPaneDelegate.h"

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Symbol.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/views/settings/SettingsPaneListModel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace corvane {

SettingsPaneDelegate::SettingsPaneDelegate(const Theme& theme, QObject* parent)
    : QStyledItemDelegate(parent), mTheme(theme)
{
}

QSize SettingsPaneDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width() > 0 ? option.rect.width() : 0, rowHeight};
}

void SettingsPaneDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Appearance appearance = mTheme.appearance();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QRectF row = QRectF(option.rect);
    // The view's painter is shared between rows, so its pen, brush, font and hints are put back at
    // the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (selected) {
        QPainterPath fill;
        fill.addRoundedRect(row, radius, radius);
        painter->fillPath(fill, Palette::accent.resolve(appearance));
    }
    const QColor ink = (selected ? Palette::onAccent : Palette::textPrimary).resolve(appearance);
    const QColor symbolInk = (selected ? Palette::onAccent : Palette::textSecondary).resolve(appearance);
    const QFont body = TypeStyle::body.font(1);
    // A symbol at the body size draws about as wide as its 16-point column.
    const double glyph = symbolWidth - 1;
    // In a row starting at x = 0 the column runs from 9 to 25, and the 15-point glyph centred in
    // it from 9.5 to 24.5. The name then starts at 25 + 8 = 33.
    const QRectF symbolBox(row.left() + inset, row.center().y() - glyph / 2, symbolWidth, glyph);
    paintSymbol(*painter, static_cast<Symbol>(index.data(SettingsPaneListModel::symbolRole).toInt()),
                QRectF(symbolBox.center().x() - glyph / 2, symbolBox.top(), glyph, glyph), symbolInk);

    const bool dot = index.data(SettingsPaneListModel::matchDotRole).toBool();
    const double nameLeft = symbolBox.right() + gap;
    double nameRight = row.right() - inset;
    // In a row 200 wide the name may run to 191. A dot takes 185 to 191 and moves that limit to
    // 177, so the room falls from 158 to 144.
    if (dot) {
        const QRectF mark(nameRight - dotSide, row.center().y() - dotSide / 2.0, dotSide, dotSide);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Palette::accent.resolve(appearance));
        painter->drawEllipse(mark);
        nameRight = mark.left() - gap;
    }
    // A name too long for its room shrinks to 85 % before it is cut.
    const QString name = index.data(Qt::DisplayRole).toString();
    // A very narrow row could make the difference negative; the room then stays at zero.
    const double room = std::max(0.0, nameRight - nameLeft);
    QFont font = body;
    const double natural = QFontMetricsF(body).horizontalAdvance(name);
    if (natural > room) {
        // Sizes are in points, and text does not shrink quite in proportion to them: the size
        // steps down until the name fits or reaches the floor.
        const double smallest = body.pointSizeF() * smallestNameScale;
        // Starts from the proportional guess, but not below the floor. A name 160 wide in a room
        // of 144 starts at 0.9 of the body size; one 200 wide would need 0.72, so it starts at
        // 0.85, skips the loop and is cut.
        double size = body.pointSizeF() * std::max(smallestNameScale, room / natural);
        font.setPointSizeF(size);
        while (size > smallest && QFontMetricsF(font).horizontalAdvance(name) > room) {
            // The last step is held at the floor, which also ends the loop.
            size = std::max(smallest, size - 0.25);
            font.setPointSizeF(size);
        }
    }
    // Measured again with the final font, so the cut matches the size actually drawn.
    const QFontMetricsF metrics(font);
    painter->setFont(font);
    painter->setPen(ink);
    painter->drawText(QRectF(nameLeft, row.top(), room, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(name, Qt::ElideRight, room));
    painter->restore();
}

} // namespace corvane
