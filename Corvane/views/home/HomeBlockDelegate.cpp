/*
 * Sizes, paints and hit-tests the rows of Home's block list, and passes clicks on entries to the
 * page. A row's kind picks the branch: spots go through HomeSpotEntry, folders through
 * HomeFolderRow. paint() gathers what a row shows into a RowLook and records it with the row's
 * rectangle in mPainted. updateChangedRows() builds the look again and repaints only rows whose
 * look or place differs, so new state that a row shows must go into RowLook or its changes are
 * missed.
 */
#include "Corvane/views/home/HomeBlockDelegate.h"

#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/home/HomeBlocksListModel.h"
#include "Corvane/home/StartPageController.h"
#include "Corvane/views/home/HomeBlocksView.h"
#include "Corvane/views/home/HomeFolderDeleteCross.h"
#include "Corvane/views/home/HomeSpotEntry.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// Points at scale 1.
constexpr double blockGap = 8;
constexpr double sectionTop = 18;
constexpr double titleRow = 24;
constexpr double controlsRow = 28;
constexpr double folderIndent = 20;
constexpr double starredHeaderSpacing = 6;
constexpr double titleBottom = 4;
constexpr double cellSpacing = 8;

// Set by keepAcrossResets() and read by destroyEditor(), to tell widgets that outlive their row
// from ordinary editors.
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

Uuid folderOf(const QModelIndex& index)
{
    return index.data(HomeBlocksListModel::folderIDRole).value<Uuid>();
}

// The space above a block: Starred and All spots stand apart from what is over them.
double topPadding(Kind kind)
{
    return kind == Kind::starred || kind == Kind::allSpotsHeader ? sectionTop : 0;
}

} // namespace

HomeBlockDelegate::HomeBlockDelegate(const Theme& theme, StartPageController& page, QAbstractItemView& view)
    : QStyledItemDelegate(&view), mTheme(theme), mPage(page), mView(view),
      mSpotEntry(new HomeSpotEntry(theme, page, view))
{
    // The view is this delegate's parent and the delegate is the entry painter's, so they are
    // deleted in a chain with the view.
    mSpotEntry->setParent(this);
    // New rows paint afresh, all of them.
    if (QAbstractItemModel* model = view.model())
        connect(model, &QAbstractItemModel::modelReset, this, [this] { mPainted.clear(); });
}

QRect HomeBlockDelegate::entryRect(const QRect& row) const
{
    // The gap to the next block belongs to the row above it: a row 60 high at scale 1 leaves 52
    // for its entry.
    return row.adjusted(0, 0, 0, -int(std::lround(blockGap * ws())));
}

QRect HomeBlockDelegate::contentRect(const QModelIndex& index) const
{
    QRect rect = entryRect(mView.visualRect(index));
    const Kind kind = kindOf(index);
    // Only the left edge moves, so an indented row still ends flush with the others: at scale 1.5
    // it starts 30 pixels further in and is that much narrower.
    if (kind == Kind::folderSpot || kind == Kind::folderPlaceholder)
        rect.setLeft(rect.left() + int(std::lround(folderIndent * ws())));
    rect.setTop(rect.top() + int(std::lround(topPadding(kind) * ws())));
    return rect;
}

// Splits a row into its clickable entries: one for a spot row, one for each id in a starred row,
// none for other kinds. Painting starred rows, hit tests and tool tips all use these rectangles,
// so they agree. They are in the viewport's coordinates.
std::vector<HomeBlockDelegate::Cell> HomeBlockDelegate::cells(const QModelIndex& index) const
{
    const Kind kind = kindOf(index);
    if (isSpotRow(kind))
        return {{index.data(HomeBlocksListModel::spotIDRole).value<Uuid>(), false, contentRect(index)}};
    if (kind != Kind::starredRow)
        return {};
    // The grid's columns share the width; a short last row keeps their width, leading.
    const QRect row = contentRect(index);
    const int columns = mPage.cardColumns();
    const double spacing = cellSpacing * mPage.cardZoom();
    // The count of columns must be at least 1. For 3 columns in 600 pixels at zoom 1, two gaps of
    // 8 leave 194.67 each. The left edges 0, 202.67 and 405.33 round to 0, 203 and 405, with
    // widths of 195. Rounding each edge from its exact place keeps errors from adding up, and the
    // last cell ends at 600.
    const double width = (row.width() - spacing * (columns - 1)) / columns;
    std::vector<Cell> made;
    int column = 0;
    for (const QVariant& id : index.data(HomeBlocksListModel::spotIDsRole).toList()) {
        const double left = row.left() + column++ * (width + spacing);
        made.push_back(
            {id.value<Uuid>(), true, QRect(int(std::lround(left)), row.top(), int(std::lround(width)), row.height())});
    }
    return made;
}

std::optional<HomeBlockDelegate::Cell> HomeBlockDelegate::cellAt(const QModelIndex& index, const QPoint& at) const
{
    // A point in the gap between two cards, or past the end of a short row, belongs to no cell.
    for (const Cell& cell : cells(index))
        if (cell.rect.contains(at))
            return cell;
    return std::nullopt;
}

std::optional<QRectF> HomeBlockDelegate::starRect(const Cell& cell) const
{
    // The last argument is the hover state. It is true here because the question concerns an entry
    // with the pointer on it, and the star's place is wanted for that look.
    const auto entry = mSpotEntry->entry(cell.spotID, true, cell.inStarred, true);
    if (!entry || !entry->showsStar)
        return std::nullopt;
    return HomeSpotEntry::layout(*entry, QRectF(cell.rect), ws()).star;
}

void HomeBlockDelegate::click(const Cell& cell, bool onStar, Qt::KeyboardModifiers modifiers) const
{
    // The entry is looked up afresh, so a cell whose spot no longer yields one is ignored. A click
    // marked as on the star counts as a plain entry click when the entry shows no star.
    const auto entry = mSpotEntry->entry(cell.spotID, true, cell.inStarred, true);
    if (!entry)
        return;
    if (onStar && entry->showsStar)
        mPage.toggleStar(entry->key.spotID, entry->isStarred);
    else
        mPage.handleEntryClick(entry->key.spotID, entry->selectable, modifiers);
}

HomeFolderRow::Content HomeBlockDelegate::folderRow(const QModelIndex& index, bool hovering) const
{
    const Uuid id = folderOf(index);
    return {index.data(Qt::DisplayRole).toString(), mPage.folderSpotCount(id), mPage.isFolderOpen(id), hovering,
            mPage.isDropHighlighted(DropRegion::folder(id))};
}

std::optional<QRectF> HomeBlockDelegate::deleteCross(const QModelIndex& index, bool rowHovered) const
{
    const Uuid id = folderOf(index);
    if (!HomeFolderDeleteCross::shows(rowHovered, mPage.state().renamingFolderID == id))
        return std::nullopt;
    // The cross is centred on the row's trailing part. Its frame follows the row's place in the
    // view, so paint() has to shift it when it draws elsewhere.
    const HomeFolderRow::Layout parts =
        HomeFolderRow::layout(folderRow(index, rowHovered), QRectF(contentRect(index)), ws());
    return HomeFolderDeleteCross::frame(parts.trailing.center(), ws());
}

QRect HomeBlockDelegate::folderNameRect(const QModelIndex& index) const
{
    // toAlignedRect() rounds outwards, so the whole of the name lies inside the result.
    return HomeFolderRow::layout(folderRow(index, false), QRectF(contentRect(index)), ws()).name.toAlignedRect();
}

double HomeBlockDelegate::ws() const
{
    // Read from the view each time and not stored, so geometry worked out here follows a new scale
    // at once. Row heights the view has already laid out do not; rowsResized() renews those.
    return WorkspaceContext::scaleOf(&mView);
}

QSize HomeBlockDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const double scale = ws();
    const Kind kind = kindOf(index);
    const int width = mView.viewport()->width();
    double height = 0;
    // The order matters: a widget set on a row decides the height before the fixed heights further
    // down, which serve rows without one. A kind that matches no branch stays at 0.
    if (isSpotRow(kind) || kind == Kind::starredRow)
        height = double(std::lround(HomeSpotEntry::listRowHeight(scale)));
    else if (QWidget* widget = mView.indexWidget(index))
        height = widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
    else if (kind == Kind::listControls)
        height = controlsRow * scale;
    else if (kind == Kind::starred)
        height = std::max(TypeStyle::caption.lineHeightAt(scale), TypeStyle::eyebrow.lineHeightAt(scale)) +
                 titleBottom * scale;
    else if (kind == Kind::allSpotsHeader)
        height = titleRow * scale;
    else if (kind == Kind::folderSection)
        height = HomeFolderRow::height(scale);
    else if (kind == Kind::folderPlaceholder)
        height = HomeFolderPlaceholder::height(scale);
    // An empty block gives up its padding and gap as well, so it leaves no hole in the list.
    if (height <= 0)
        return {width, 0};
    // An All spots header without a widget is 24 + 18 + 8 = 50 high at scale 1. Entry heights
    // arrive already rounded, so entryRect() gets them back exactly: 57 at scale 1.3 makes a row
    // of 67, and taking off the gap of 10 leaves 57.
    return {width, int(std::lround(height + (topPadding(kind) + blockGap) * scale))};
}

// The given row can lie elsewhere than the view has it, as when a view renders rows into a drag
// pixmap. contentRect() knows only the view's place, so its result is moved by the vertical
// difference.
QRect HomeBlockDelegate::insideRect(const QModelIndex& index, const QRect& row) const
{
    const Kind kind = kindOf(index);
    return kind == Kind::folderSpot || kind == Kind::folderPlaceholder
               ? contentRect(index).translated(0, row.top() - mView.visualRect(index).top())
               : entryRect(row);
}

HomeBlockDelegate::RowLook HomeBlockDelegate::rowLook(const QModelIndex& index, const QRect& row, bool rowHovered) const
{
    const Kind kind = kindOf(index);
    RowLook look;
    // In any other kind of view the cast gives null, and no row then counts as current.
    const auto* column = qobject_cast<const HomeBlocksView*>(&mView);
    look.current = column && column->showsCurrent() && column->currentIndex() == index;
    // A row that is not current always records cell 0, so moving between cards in one row does not
    // make the others look changed.
    look.currentCell = look.current ? column->currentCell() : 0;
    if (isSpotRow(kind)) {
        if (auto entry = mSpotEntry->entryAt(index)) {
            // Hover is tested against the entry's own area, so the pointer in the gap below it or
            // in a folder's indent does not light it up.
            entry->hovering = mSpotEntry->isHovered(insideRect(index, row));
            look.entries.push_back(mSpotEntry->pictureLook(std::move(*entry)));
        }
    } else if (kind == Kind::starredRow) {
        for (const Cell& cell : cells(index))
            if (auto entry = mSpotEntry->entry(cell.spotID, true, true, mSpotEntry->isHovered(cell.rect)))
                look.entries.push_back(mSpotEntry->pictureLook(std::move(*entry)));
    } else if (kind == Kind::folderSection) {
        look.folder = folderRow(index, rowHovered);
        if (const auto cross = deleteCross(index, rowHovered)) {
            look.crossShown = true;
            look.crossHovered = mSpotEntry->isHovered(cross->toAlignedRect());
        }
    } else if (kind == Kind::folderPlaceholder) {
        look.placeholderHighlighted = mPage.isDropHighlighted(DropRegion::folderPlaceholder(folderOf(index)));
    }
    return look;
}

void HomeBlockDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Kind kind = kindOf(index);
    const QRect inside = insideRect(index, option.rect);
    const double scale = ws();
    const Appearance appearance = mTheme.appearance();
    const RowLook look = rowLook(index, option.rect, option.state & QStyle::State_MouseOver);
    // Recorded before the branches return, so each painted row is known to updateChangedRows()
    // whatever its kind.
    mPainted[index.row()] = {option.rect, look};
    // The entry the keys are on wears the ring inside its edge: the rows reach the column's sides.
    const auto ringInside = [&](const QRectF& area, double radius) {
        // The area moves in by the ring's width and the radius loses as much, as in
        // showKeyboardFocusRing() for a ring inside an edge.
        const double width = FocusRing::standard().width;
        FocusRing{Palette::accent, width, std::max(0.0, radius - width)}.paint(
            *painter, area.adjusted(width, width, -width, -width), appearance);
    };
    if (isSpotRow(kind)) {
        // A spot without an entry leaves the list empty, and front() must not be called on it.
        if (!look.entries.empty())
            mSpotEntry->paintEntry(*painter, look.entries.front(), QRectF(inside));
        if (look.current)
            ringInside(QRectF(inside), HomeSpotEntry::radius * scale);
        return;
    }
    if (kind == Kind::starredRow) {
        // The cells lie where the view has the row; the shift takes them to where the painter
        // wants it.
        const QPoint shift(0, option.rect.top() - mView.visualRect(index).top());
        const std::vector<Cell> row = cells(index);
        for (std::size_t i = 0; i < row.size(); ++i) {
            const Cell& cell = row[i];
            // Matched by spot id and not by position: rowLook() skips spots without an entry, so
            // the looks can be fewer than the cells.
            const auto drawn = std::ranges::find_if(look.entries, [&](const HomeEntryPixmaps::Look& entry) {
                return entry.entry.key.spotID == cell.spotID;
            });
            if (drawn != look.entries.end())
                mSpotEntry->paintEntry(*painter, *drawn, QRectF(cell.rect.translated(shift)));
            // The current cell counts cells and not looks, so a skipped entry does not move the
            // ring to its neighbour.
            if (look.current && int(i) == look.currentCell)
                ringInside(QRectF(cell.rect.translated(shift)), HomeSpotEntry::radius * scale);
        }
        return;
    }
    if (kind == Kind::starred) {
        paintStarredHeader(*painter, QRectF(option.rect).adjusted(0, topPadding(kind) * scale, 0, -blockGap * scale));
        return;
    }
    if (kind == Kind::folderSection) {
        // rowLook() fills in the folder for each row of this kind, so it can be read here without
        // a check.
        const HomeFolderRow::Content& row = *look.folder;
        const HomeFolderRow::Layout parts = HomeFolderRow::layout(row, QRectF(inside), scale);
        HomeFolderRow::paint(*painter, row, parts, scale, appearance);
        if (look.current)
            ringInside(QRectF(inside), HomeFolderRow::radius * scale);
        if (const auto cross = deleteCross(index, row.hovering)) {
            const QRectF frame = cross->translated(0, option.rect.top() - mView.visualRect(index).top());
            HomeFolderDeleteCross::paint(*painter, frame, look.crossHovered, appearance, scale);
        }
        return;
    }
    if (kind == Kind::folderPlaceholder) {
        HomeFolderPlaceholder::paint(*painter, QRectF(inside), look.placeholderHighlighted, scale, appearance);
        return;
    }
}

void HomeBlockDelegate::updateChangedRows()
{
    const QRect shown = mView.viewport()->rect();
    // A row's shadow reaches into its neighbours, which paint again with it.
    const QMargins reach = HomeSpotEntry::shadowRoom().toMargins() + QMargins(1, 1, 1, 1);
    for (auto painted = mPainted.begin(); painted != mPainted.end();) {
        // The record is keyed by row number, so the row may be gone; it then gets an empty
        // rectangle and is dropped below.
        const QModelIndex index = mView.model()->index(painted->first, 0);
        const QRect rect = index.isValid() ? mView.visualRect(index) : QRect();
        // Rows scrolled out of sight are forgotten, and paint() records them again when they
        // return. erase() already gives the next element, so this path must not step on as well.
        if (!rect.isValid() || !rect.intersects(shown)) {
            painted = mPainted.erase(painted);
            continue;
        }
        // The view's own hover is the pointer's place over the row.
        if (rect != painted->second.rect ||
            !(rowLook(index, rect, mSpotEntry->isHovered(rect)) == painted->second.look))
            mView.viewport()->update(rect.marginsAdded(reach));
        // The old look stays recorded until the row is painted: update() only schedules that, so
        // mPainted does not change during this loop.
        ++painted;
    }
}

// "★ STARRED": the amber star, then the title in the section title style.
void HomeBlockDelegate::paintStarredHeader(QPainter& painter, const QRectF& area) const
{
    const double scale = ws();
    const Appearance appearance = mTheme.appearance();
    const QRectF line = area.adjusted(0, 0, 0, -titleBottom * scale);
    const QFont star = TypeStyle::caption.font(scale);
    const QString starText = QStringLiteral("★");
    const double starWidth = QFontMetricsF(star).horizontalAdvance(starText);
    // The view goes on to paint other rows with the same painter, so the font and pen set here
    // must not stay on it.
    painter.save();
    painter.setFont(star);
    painter.setPen(Palette::warning.resolve(appearance));
    painter.drawText(QRectF(line.left(), line.top(), starWidth, line.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     starText);
    painter.setFont(TypeStyle::eyebrow.font(scale));
    painter.setPen(Palette::textSecondary.resolve(appearance));
    painter.drawText(line.adjusted(starWidth + starredHeaderSpacing * scale, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("STARRED"));
    painter.restore();
}

void HomeBlockDelegate::keepAcrossResets(QWidget& widget)
{
    // The base class would delete the widget when the view releases it. A marked one is only
    // hidden, so it can be set on a row again but has to be shown anew.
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
    // The widget starts below the block's top padding, 18 pixels down at scale 1 for an All spots
    // header. Just the top edge moves, so the rectangle passed on still includes the gap at the
    // bottom.
    below.rect.setTop(option.rect.top() + int(std::lround(topPadding(kindOf(index)) * ws())));
    QStyledItemDelegate::updateEditorGeometry(editor, below, index);
}

bool HomeBlockDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                  const QModelIndex& index)
{
    const Kind kind = kindOf(index);
    if (kind == Kind::folderSection && event->type() == QEvent::ToolTip) {
        const HomeFolderRow::Content row = folderRow(index, false);
        const QRectF rect(entryRect(option.rect));
        const QString tip = HomeFolderRow::toolTipAt(row, HomeFolderRow::layout(row, rect, ws()), event->pos());
        // An empty tip hides the one on show, so moving to a part of the folder row that has none
        // clears the last.
        QToolTip::showText(event->globalPos(), plainToolTip(tip), view->viewport(), option.rect);
        return true;
    }
    // Other help events, and points outside the cells, yield no entry and go to the base class.
    const auto cell = event->type() == QEvent::ToolTip ? cellAt(index, event->pos()) : std::nullopt;
    const auto entry = cell ? mSpotEntry->entry(cell->spotID, true, cell->inStarred, true) : std::nullopt;
    if (!entry)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    mSpotEntry->showToolTip(*event, *entry, QRectF(cell->rect), cell->rect);
    return true;
}

void HomeBlockDelegate::rowsResized()
{
    // The recorded rectangles belong to the old heights, so they go before the view lays its rows
    // out again. paint() fills the record anew.
    mPainted.clear();
    emit sizeHintChanged({});
    mView.doItemsLayout();
}

} // namespace corvane
