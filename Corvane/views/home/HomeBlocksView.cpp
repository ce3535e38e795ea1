#include "Corvane/views/home/HomeBlocksView.h"

#include "Corvane/components/design/AccessibleFactory.h"
#include "Corvane/home/HomeBlocksListModel.h"
#include "Corvane/views/home/HomeBlocksAccessible.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace corvane {

HomeBlocksView::HomeBlocksView(QWidget* parent) : QListView(parent)
{
    QAccessible::installFactory(accessibleThrough<HomeBlocksView, HomeBlocksAccessible>);
}

HomeBlocksView::~HomeBlocksView()
{
    // The column's interface reads this class; it goes now, not with the widget's own teardown
    // once this part of the object is gone.
    if (HomeBlocksAccessible* column = accessible())
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(column));
    mAccessibleMade = false;
}

HomeBlocksAccessible* HomeBlocksView::accessible()
{
    return mAccessibleMade ? dynamic_cast<HomeBlocksAccessible*>(QAccessible::queryAccessibleInterface(this)) : nullptr;
}

void HomeBlocksView::reset()
{
    partsChanged();
    if (HomeBlocksAccessible* column = accessible())
        column->dropParts();
    QListView::reset();
}

bool HomeBlocksView::takesKeys(const QModelIndex& index)
{
    using Kind = HomeBlock::Kind;
    if (!index.isValid())
        return false;
    const auto kind = Kind(index.data(HomeBlocksListModel::kindRole).toInt());
    return kind == Kind::starredRow || kind == Kind::folderSection || kind == Kind::folderSpot ||
           kind == Kind::looseSpot;
}

int HomeBlocksView::cellCount(const QModelIndex& index) const
{
    const auto kind = HomeBlock::Kind(index.data(HomeBlocksListModel::kindRole).toInt());
    return kind == HomeBlock::Kind::starredRow
               ? std::max<int>(1, int(index.data(HomeBlocksListModel::spotIDsRole).toList().size()))
               : 1;
}

QModelIndex HomeBlocksView::nextEntry(int from, int step) const
{
    if (!model())
        return {};
    for (int row = from; row >= 0 && row < model()->rowCount(); row += step) {
        const QModelIndex index = model()->index(row, 0);
        if (!isRowHidden(row) && takesKeys(index))
            return index;
    }
    return {};
}

void HomeBlocksView::setCurrentEntry(const QModelIndex& index, int cell, bool reveal)
{
    mCurrentCell = index.isValid() ? std::clamp(cell, 0, cellCount(index) - 1) : 0;
    // A current entry kept across the rows' reset leaves the column where the user scrolled it.
    const bool scrolls = hasAutoScroll();
    setAutoScroll(reveal);
    mPlacing = true;
    if (selectionModel())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    mPlacing = false;
    setAutoScroll(scrolls);
    viewport()->update();
}

bool HomeBlocksView::showsCurrent() const
{
    return hasFocus() && mByKeys && takesKeys(currentIndex());
}

// Up and Down go from entry to entry, over the titles, notes and controls between them; Left
// and Right go across a Starred row's cells.
QModelIndex HomeBlocksView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const QModelIndex current = currentIndex();
    const int row = current.isValid() && takesKeys(current) ? current.row() : -1;
    const int last = model() ? model()->rowCount() - 1 : -1;
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        return row < 0 ? nextEntry(0, 1) : nextEntry(row - 1, -1).isValid() ? nextEntry(row - 1, -1) : current;
    case MoveDown:
    case MoveNext: return row < 0 ? nextEntry(0, 1) : nextEntry(row + 1, 1).isValid() ? nextEntry(row + 1, 1) : current;
    case MoveHome:
    case MovePageUp: return nextEntry(0, 1);
    case MoveEnd:
    case MovePageDown: return nextEntry(last, -1);
    case MoveLeft:
    case MoveRight: {
        if (row < 0)
            return nextEntry(0, 1);
        const int cell = std::clamp(mCurrentCell + (cursorAction == MoveRight ? 1 : -1), 0, cellCount(current) - 1);
        if (cell != mCurrentCell) {
            mCurrentCell = cell;
            viewport()->update();
            // The row stays current: a screen reader hears of the cell the keys moved to.
            if (hasFocus())
                notifyRow(QAccessible::Focus, current);
        }
        return current;
    }
    }
    return current;
}

void HomeBlocksView::keyPressEvent(QKeyEvent* event)
{
    mByKeys = true;
    QListView::keyPressEvent(event);
}

void HomeBlocksView::focusInEvent(QFocusEvent* event)
{
    mByKeys = event->reason() != Qt::MouseFocusReason;
    QListView::focusInEvent(event);

    if (!takesKeys(currentIndex()))
        setCurrentEntry(nextEntry(0, 1), 0, event->reason() != Qt::MouseFocusReason);
    viewport()->update();
}

void HomeBlocksView::focusOutEvent(QFocusEvent* event)
{
    QListView::focusOutEvent(event);
    viewport()->update();
}

void HomeBlocksView::mousePressEvent(QMouseEvent* event)
{
    mByKeys = false;
    QListView::mousePressEvent(event);
}

// QListView names a row in these events by its number, which is not the child that reads for
// it here.
void HomeBlocksView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // A row reached by the keys or a click starts at its first cell.
    if (!mPlacing)
        mCurrentCell = 0;
    QAbstractItemView::currentChanged(current, previous);
    if (hasFocus())
        notifyRow(QAccessible::Focus, current);
}

void HomeBlocksView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    notifyRow(QAccessible::SelectionAdd, selected.indexes().value(0));
    notifyRow(QAccessible::SelectionRemove, deselected.indexes().value(0));
}

void HomeBlocksView::notifyRow(QAccessible::Event type, const QModelIndex& index)
{
    if (!QAccessible::isActive() || !index.isValid())
        return;
    HomeBlocksAccessible* column = accessible();
    const std::optional<int> child = !column                   ? std::nullopt
                                     : index == currentIndex() ? column->currentChildOf(index.row(), mCurrentCell)
                                                               : column->firstChildOf(index.row());
    if (!child)
        return;
    QAccessibleEvent event(this, type);
    event.setChild(*child);
    QAccessible::updateAccessibility(&event);
}

} // namespace corvane
