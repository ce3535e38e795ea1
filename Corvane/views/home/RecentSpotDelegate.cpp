/*
 * Draws one row of a list of spots directly with the painter, from the model's display, time and
 * draft roles. The fill and the focus line go down first; then the widths are worked out from the
 * trailing edge inwards, the time first, the draft chip next, and the name gets what is left. The
 * scale is read from the view at each call and not stored here, so painting and row height work
 * from one source.
 */
#include "Corvane/views/home/RecentSpotDelegate.h"

#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/home/RecentSpotsListModel.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// Points at scale 1. paint() scales them all except focusWidth: at scale 1.5 the padding is 18
// while the focus line stays 1.5 wide.
constexpr double padding = 12;
constexpr double gap = 8;
constexpr double cornerRadius = 6;
constexpr double chipHeight = 18;
constexpr double chipPadding = 6;
constexpr double chipRadius = 4;
constexpr double focusWidth = 1.5;

} // namespace

// The view is also the parent, so Qt deletes the delegate with it; the theme is only referenced
// and has to outlive the delegate.
RecentSpotDelegate::RecentSpotDelegate(const Theme& theme, QAbstractItemView& view)
    : QStyledItemDelegate(&view), mTheme(theme), mView(view)
{
}

double RecentSpotDelegate::ws() const
{
    return WorkspaceContext::scaleOf(&mView);
}

void RecentSpotDelegate::scaleChanged()
{
    emit sizeHintChanged(QModelIndex());
}

QString RecentSpotDelegate::timeText(const QDateTime& updatedAt)
{
    return QLocale::c().toString(updatedAt.toLocalTime(), u"d MMM yyyy, HH:mm");
}

QSize RecentSpotDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // The width is the view's: rows span it.
    return {1, int(std::lround(rowHeight * ws()))};
}

void RecentSpotDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    const double scale = ws();
    const Appearance appearance = mTheme.appearance();
    const QRectF row = option.rect;
    // The view shares one painter among its rows, so pen, brush, font and hint are put back at the
    // end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    const double radius = cornerRadius * scale;
    const bool selected = option.state & QStyle::State_Selected;
    if (selected || option.state & QStyle::State_MouseOver) {
        painter->setPen(Qt::NoPen);
        painter->setBrush((selected ? Palette::accentSoft : Palette::surfaceHover).resolve(appearance));
        painter->drawRoundedRect(row, radius, radius);
    }
    if (option.state & QStyle::State_HasFocus) {
        // A pen is centred on its path, so half its width, 0.75, comes off each side to keep the
        // line inside the row; the radius shrinks by the same, from 6 to 5.25 at scale 1.
        const double inset = focusWidth / 2;
        painter->setPen(QPen(Palette::accent.resolve(appearance), focusWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(row.adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);
    }

    const double left = row.left() + padding * scale;
    const double right = row.right() + 1 - padding * scale;

    const QFont timeFont = TypeStyle::caption.font(scale, std::nullopt, true);
    const QString time = timeText(index.data(RecentSpotsListModel::updatedAtRole).toDateTime());
    const double timeWidth = QFontMetricsF(timeFont).horizontalAdvance(time);
    painter->setFont(timeFont);
    painter->setPen(Palette::textTertiary.resolve(appearance));
    painter->drawText(QRectF(right - timeWidth, row.top(), timeWidth, row.height()),
                      Qt::AlignRight | Qt::AlignVCenter, time);

    const bool isDraft = index.data(RecentSpotsListModel::isDraftRole).toBool();
    const QFont chipFont = TypeStyle::caption.font(scale, QFont::Medium);
    const QString chip = QStringLiteral("Draft");
    const double chipWidth = isDraft ? QFontMetricsF(chipFont).horizontalAdvance(chip) + 2 * chipPadding * scale : 0;

    const QFont nameFont = TypeStyle::body.font(scale);
    const QFontMetricsF nameMetrics(nameFont);
    // With left 12, right 388, a time 100 wide and a chip 42 wide at scale 1, the name gets 388 -
    // 100 - 8 - 12 - 50 = 218. A narrow view can make this negative, hence the clamp below.
    const double room = right - timeWidth - gap * scale - left - (isDraft ? chipWidth + gap * scale : 0);
    const QString name = nameMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                std::max(0.0, room));
    const double nameWidth = nameMetrics.horizontalAdvance(name);
    painter->setFont(nameFont);
    painter->setPen(Palette::textPrimary.resolve(appearance));
    painter->drawText(QRectF(left, row.top(), nameWidth + 1, row.height()), Qt::AlignLeft | Qt::AlignVCenter, name);

    if (isDraft) {
        const double height = chipHeight * scale;
        // The chip follows the drawn name, not the room it had: a name 150 wide from 12 puts the
        // chip at 170.
        const QRectF chipRect(left + nameWidth + gap * scale, row.center().y() - height / 2, chipWidth, height);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Palette::track.resolve(appearance));
        painter->drawRoundedRect(chipRect, chipRadius * scale, chipRadius * scale);
        painter->setFont(chipFont);
        // Text is drawn with the pen, which was switched off for the chip's fill.
        painter->setPen(Palette::textSecondary.resolve(appearance));
        painter->drawText(chipRect, Qt::AlignCenter, chip);
    }
    painter->restore();
}

} // namespace corvane
