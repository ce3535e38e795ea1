#include "Corvane/views/home/HomeBlockDelegate.h"

#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/home/HomeBlocksListModel.h"
#include "Corvane/views/home/HomeSpotEntry.h"

#include <QAbstractItemView>
#include <QPainter>

#include <cmath>

namespace corvane {

namespace {

// Points at scale 1.
constexpr double blockGap = 8;
constexpr double sectionTop = 18;
constexpr double titleRow = 24;
constexpr double controlsRow = 28;
constexpr double listRow = 40;
constexpr double rowInset = 12;
constexpr double rowRadius = 8;

constexpr auto keptRowProperty = "corvaneKeptRow";

using Kind = HomeBlock::Kind;

Kind kindOf(const QModelIndex& index)
{
    return Kind(index.data(HomeBlocksListModel::kindRole).toInt());
}

bool isSpotRow(Kind kind)
{
    return kind == Kind::folderSpot || kind == Kind::looseSpot;
}

// The space above a block: Starred and All spots stand apart from what is over them.
double topPadding(Kind kind)
{
    return kind == Kind::starred || kind == Kind::allSpotsHeader ? sectionTop : 0;
}

} // namespace

HomeBlockDelegate::HomeBlockDelegate(const Theme& theme, StartPageController& page, QAbstractItemView& view)
    : QStyledItemDelegate(&view), mTheme(theme), mView(view), mSpotEntry(new HomeSpotEntry(theme, page, view))
{
    mSpotEntry->setParent(this);
}

QRect HomeBlockDelegate::entryRect(const QRect& row) const
{
    return row.adjusted(0, 0, 0, -int(std::lround(blockGap * ws())));
}

QRect HomeBlockDelegate::folderNameRect(const QRect& row) const
{
    const double scale = ws();
    return QRectF(row).adjusted(rowInset * scale, 0, -rowInset * scale, -blockGap * scale).toAlignedRect();
}

double HomeBlockDelegate::ws() const
{
    return WorkspaceContext::scaleOf(&mView);
}

QSize HomeBlockDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const double scale = ws();
    const Kind kind = kindOf(index);
    const int width = mView.viewport()->width();
    double height = 0;
    if (isSpotRow(kind))
        height = mSpotEntry->sizeHint({}, index).height();
    else if (QWidget* widget = mView.indexWidget(index))
        height = widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
    else if (kind == Kind::listControls)
        height = controlsRow * scale;
    else if (kind == Kind::starred || kind == Kind::allSpotsHeader)
        height = titleRow * scale;
    else if (kind == Kind::folderSection)
        height = listRow * scale;
    if (height <= 0)
        return {width, 0};
    return {width, int(std::lround(height + (topPadding(kind) + blockGap) * scale))};
}

void HomeBlockDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Kind kind = kindOf(index);
    if (isSpotRow(kind)) {
        QStyleOptionViewItem entry = option;
        entry.rect = entryRect(option.rect);
        mSpotEntry->paint(painter, entry, index);
        return;
    }
    const double scale = ws();
    const Appearance appearance = mTheme.appearance();
    QRectF area = QRectF(option.rect).adjusted(0, topPadding(kind) * scale, 0, -blockGap * scale);
    QString text;
    QFont font = TypeStyle::body.font(scale);
    switch (kind) {
    case Kind::starred: text = QStringLiteral("Starred"); break;
    case Kind::folderSection: {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const bool current = option.state & QStyle::State_Selected || option.state & QStyle::State_MouseOver;
        painter->setPen(Qt::NoPen);
        painter->setBrush((current ? Palette::surfaceHover : Palette::surface).resolve(appearance));
        painter->drawRoundedRect(area, rowRadius * scale, rowRadius * scale);
        painter->restore();
        area.adjust(rowInset * scale, 0, -rowInset * scale, 0);
        text = index.data(Qt::DisplayRole).toString();
        font = TypeStyle::bodyStrong.font(scale);
        break;
    }
    default: return;
    }
    if (kind == Kind::starred)
        font = TypeStyle::heading.font(scale);
    painter->save();
    painter->setFont(font);
    painter->setPen(Palette::textPrimary.resolve(appearance));
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(font).elidedText(text, Qt::ElideRight, area.width()));
    painter->restore();
}

void HomeBlockDelegate::keepAcrossResets(QWidget& widget)
{
    widget.setProperty(keptRowProperty, true);
}

void HomeBlockDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    if (editor->property(keptRowProperty).toBool()) {
        editor->hide();
        return;
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void HomeBlockDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    QStyleOptionViewItem below = option;
    below.rect.setTop(option.rect.top() + int(std::lround(topPadding(kindOf(index)) * ws())));
    QStyledItemDelegate::updateEditorGeometry(editor, below, index);
}

bool HomeBlockDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                  const QModelIndex& index)
{
    if (!isSpotRow(kindOf(index)))
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QStyleOptionViewItem entry = option;
    entry.rect = entryRect(option.rect);
    return mSpotEntry->helpEvent(event, view, entry, index);
}

void HomeBlockDelegate::rowsResized()
{
    emit sizeHintChanged({});
    mView.doItemsLayout();
}

} // namespace corvane
