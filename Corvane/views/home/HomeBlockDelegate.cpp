#include "Corvane/views/home/HomeBlockDelegate.h"

#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/home/HomeBlocksListModel.h"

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

constexpr auto keptRowProperty = "corvaneKeptRow";

using Kind = HomeBlock::Kind;

Kind kindOf(const QModelIndex& index)
{
    return Kind(index.data(HomeBlocksListModel::kindRole).toInt());
}

// The space above a block: Starred and All spots stand apart from what is over them.
double topPadding(Kind kind)
{
    return kind == Kind::starred || kind == Kind::allSpotsHeader ? sectionTop : 0;
}

} // namespace

HomeBlockDelegate::HomeBlockDelegate(const Theme& theme, QAbstractItemView& view)
    : QStyledItemDelegate(&view), mTheme(theme), mView(view)
{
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
    if (QWidget* widget = mView.indexWidget(index))
        height = widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
    else if (kind == Kind::listControls)
        height = controlsRow * scale;
    else if (kind == Kind::starred || kind == Kind::allSpotsHeader)
        height = titleRow * scale;
    else if (kind == Kind::folderSection || kind == Kind::folderSpot || kind == Kind::looseSpot)
        height = listRow * scale;
    if (height <= 0)
        return {width, 0};
    return {width, int(std::lround(height + (topPadding(kind) + blockGap) * scale))};
}

void HomeBlockDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Kind kind = kindOf(index);
    const double scale = ws();
    const Appearance appearance = mTheme.appearance();
    QRectF area = QRectF(option.rect).adjusted(0, topPadding(kind) * scale, 0, -blockGap * scale);
    QString text;
    QFont font = TypeStyle::body.font(scale);
    switch (kind) {
    case Kind::starred: text = QStringLiteral("Starred"); break;
    case Kind::allSpotsHeader: text = QStringLiteral("All spots"); break;
    case Kind::folderSection:
    case Kind::folderSpot:
    case Kind::looseSpot: {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const bool current = option.state & QStyle::State_Selected || option.state & QStyle::State_MouseOver;
        painter->setPen(Qt::NoPen);
        painter->setBrush((current ? Palette::surfaceHover : Palette::surface).resolve(appearance));
        painter->drawRoundedRect(area, 8 * scale, 8 * scale);
        painter->restore();
        const double inset = (kind == Kind::folderSpot ? 2 : 1) * rowInset * scale;
        area.adjust(inset, 0, -rowInset * scale, 0);
        text = index.data(Qt::DisplayRole).toString();
        if (kind == Kind::folderSection)
            font = TypeStyle::bodyStrong.font(scale);
        break;
    }
    default: return;
    }
    if (kind == Kind::starred || kind == Kind::allSpotsHeader)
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

void HomeBlockDelegate::rowsResized()
{
    emit sizeHintChanged({});
    mView.doItemsLayout();
}

} // namespace corvane
