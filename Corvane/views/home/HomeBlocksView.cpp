#include "Corvane/views/home/HomeBlocksView.h"

#include "Corvane/components/design/AccessibleFactory.h"
#include "Corvane/views/home/HomeBlocksAccessible.h"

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
    return mAccessibleMade ? dynamic_cast<HomeBlocksAccessible*>(QAccessible::queryAccessibleInterface(this))
                           : nullptr;
}

void HomeBlocksView::reset()
{
    partsChanged();
    if (HomeBlocksAccessible* column = accessible())
        column->dropParts();
    QListView::reset();
}

// QListView names a row in these events by its number, which is not the child that reads for
// it here.
void HomeBlocksView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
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
    const std::optional<int> child = column ? column->firstChildOf(index.row()) : std::nullopt;
    if (!child)
        return;
    QAccessibleEvent event(this, type);
    event.setChild(*child);
    QAccessible::updateAccessibility(&event);
}

} // namespace corvane
