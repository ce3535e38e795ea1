/*
 * Presents the column to assistive technology as a flat list of parts, each named by kind, row and
 * cell. The list is rebuilt only when the view's parts generation has moved, and every child
 * index, whether asked for or sent in an event, is a position in that list. Interfaces for painted
 * parts are registered on first request and kept by part, so they outlive a rebuild until
 * dropParts deletes them. A painted part stores no content: it looks up its cell through the
 * delegate at each question and reports itself invalid once that lookup fails.
 */
#include "Corvane/views/home/HomeBlocksAccessible.h"

#include "Corvane/components/design/PaintedPartAccessible.h"
#include "Corvane/home/HomeEntryContent.h"
#include "Corvane/views/home/HomeBlockDelegate.h"
#include "Corvane/views/home/HomeBlocksView.h"
#include "Corvane/views/home/HomeSpotEntry.h"

#include <QItemSelectionModel>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

using Part = HomeBlocksAccessible::Part;
using PartKind = Part::Kind;

HomeBlockDelegate* delegateOf(const HomeBlocksView& view)
{
    // Null when the view has no delegate or one of another class; cellOf then finds no cell and
    // refresh lists no parts.
    return qobject_cast<HomeBlockDelegate*>(view.itemDelegate());
}

QModelIndex indexOf(const HomeBlocksView& view, int row)
{
    return view.model() ? view.model()->index(row, 0) : QModelIndex();
}

// A part can outlast the cell it was made for, for example cell 2 of a row that now holds two
// spots. The bounds check turns that into an empty result instead of a read past the end.
std::optional<HomeBlockDelegate::Cell> cellOf(const HomeBlocksView& view, const Part& part)
{
    const HomeBlockDelegate* delegate = delegateOf(view);
    if (!delegate)
        return std::nullopt;
    const std::vector<HomeBlockDelegate::Cell> cells = delegate->cells(indexOf(view, part.row));
    if (part.cell < 0 || part.cell >= int(cells.size()))
        return std::nullopt;
    return cells[std::size_t(part.cell)];
}

// A row painted whole, one spot of a row, or a spot's star toggle, read from the view each time
// it is asked, so it follows the store and the selection between the rows' resets.
class HomeBlockPartAccessible final : public PaintedPartAccessible<HomeBlocksView>, public QAccessibleActionInterface {
public:
    HomeBlockPartAccessible(HomeBlocksView* view, Part part) : PaintedPartAccessible(view), mPart(part) {}

    const Part& part() const { return mPart; }
    bool isOf(const HomeBlocksView* view) const { return mHost == view; }

    // The other methods lean on this: once it holds for a cell or star, entry() has a value and
    // cellOf found the cell, so they dereference both without testing again. A star also stops
    // being valid when its entry no longer shows one, though the cell beside it stays valid.
    bool isValid() const override
    {
        if (!mHost || !indexOf(*mHost, mPart.row).isValid())
            return false;
        if (mPart.kind == PartKind::row)
            return true;
        const auto made = entry();
        return made && (mPart.kind == PartKind::cell || made->showsStar);
    }

    QAccessible::Role role() const override
    {
        return mPart.kind == PartKind::star ? QAccessible::Button : QAccessible::ListItem;
    }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (mPart.kind == PartKind::row)
            return t == QAccessible::Name ? indexOf(*mHost, mPart.row).data(Qt::AccessibleTextRole).toString()
                                          : QString();
        const auto made = entry();
        const bool star = mPart.kind == PartKind::star;
        switch (t) {
        case QAccessible::Name: return star ? (made->isStarred ? u"Unstar "_s : u"Star "_s) + made->name : made->name;
        case QAccessible::Description:
            return star ? HomeEntryContent::starToolTip(made->isStarred) : HomeEntryContent::toolTip();
        default: return {};
        }
    }

    // The delegate's rectangles are in viewport coordinates while QAccessible expects screen ones,
    // so only the corner is mapped and the size is kept. A null rectangle stays null rather than
    // becoming an empty one at the viewport's corner.
    QRect rect() const override
    {
        const QRect local = localRect();
        return local.isNull() ? QRect() : QRect(mHost->viewport()->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const QModelIndex index = indexOf(*mHost, mPart.row);
        if (mPart.kind == PartKind::star) {
            state.checkable = true;
            state.checked = entry()->isStarred;
        } else {
            // The view's current row reads as its first part.
            state.focusable = true;
            state.focused = mPart.cell == 0 && mHost->hasFocus() && mHost->currentIndex() == index;
            state.selectable = true;
            // A cell reads as selected through the view's selection or through its own entry.
            // Selecting a row in the view therefore marks each of its cells, while an entry's own
            // selection marks just that cell.
            state.selected = (mHost->selectionModel() && mHost->selectionModel()->isSelected(index)) ||
                             (mPart.kind == PartKind::cell && entry()->isSelected);
        }
        state.invisible = !mHost->isVisible();
        // A null rectangle intersects nothing, so a part without a place counts as offscreen.
        state.offscreen = !mHost->viewport()->rect().intersects(localRect());
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast comes before the conversion to void*: the action interface is a second base, so
        // its address can differ from this object's.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!isValid() || mPart.kind == PartKind::row)
            return {};
        if (mPart.kind == PartKind::star)
            return {pressAction(), toggleAction()};
        return {pressAction()};
    }

    // What a plain click on the part does.
    void doAction(const QString& name) override
    {
        // actionNames() is empty for an invalid part and for a whole row, so this one test also
        // keeps those from reaching the click.
        if (!actionNames().contains(name))
            return;
        if (const auto cell = cellOf(*mHost, mPart))
            delegateOf(*mHost)->click(*cell, mPart.kind == PartKind::star, Qt::NoModifier);
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    std::optional<HomeEntryContent> entry() const
    {
        const auto cell = cellOf(*mHost, mPart);
        return cell ? delegateOf(*mHost)->spotEntry().entry(cell->spotID, true, cell->inStarred, false) : std::nullopt;
    }

    // The part's place in viewport coordinates, null when the part is invalid or its star has no
    // rectangle. The star's fractional rectangle is widened to whole pixels: one spanning 10.5 to
    // 20.5 becomes 10 to 21.
    QRect localRect() const
    {
        if (!isValid())
            return {};
        if (mPart.kind == PartKind::row)
            return delegateOf(*mHost)->contentRect(indexOf(*mHost, mPart.row));
        const auto cell = cellOf(*mHost, mPart);
        if (mPart.kind == PartKind::cell)
            return cell->rect;
        const auto star = delegateOf(*mHost)->starRect(*cell);
        return star ? star->toAlignedRect() : QRect();
    }

    Part mPart;
};

} // namespace

HomeBlocksAccessible::HomeBlocksAccessible(HomeBlocksView* view) : QAccessibleWidget(view, QAccessible::List)
{
    // Lets the view's accessible() look this interface up; until the flag is set it answers null,
    // so a reset or a selection change doesn't create an interface nobody asked for.
    view->mAccessibleMade = true;
}

HomeBlocksAccessible::~HomeBlocksAccessible()
{
    // The parts are registered with QAccessible, not owned by this object, so they would otherwise
    // stay behind with a pointer to the view.
    dropParts();
}

HomeBlocksView* HomeBlocksAccessible::view() const
{
    return static_cast<HomeBlocksView*>(widget());
}

void HomeBlocksAccessible::dropParts() const
{
    for (const auto& [part, id] : mIDs)
        QAccessible::deleteAccessibleInterface(id);
    mIDs.clear();
}

// The rows as parts, top to bottom; hidden rows have none.
void HomeBlocksAccessible::refresh() const
{
    const HomeBlocksView* column = view();
    // mListedAt starts empty, which equals no generation, so the first call lists the rows even at
    // generation 0.
    if (mListedAt == column->partsGeneration())
        return;
    mListedAt = column->partsGeneration();
    mParts.clear();
    mIndexes.clear();
    const HomeBlockDelegate* delegate = delegateOf(*column);
    const int rows = column->model() && delegate ? column->model()->rowCount() : 0;
    for (int row = 0; row < rows; ++row) {
        if (column->isRowHidden(row))
            continue;
        const QModelIndex index = indexOf(*column, row);
        if (column->indexWidget(index)) {
            mParts.push_back({PartKind::widget, row});
            continue;
        }
        const std::vector<HomeBlockDelegate::Cell> cells = delegate->cells(index);
        if (cells.empty())
            mParts.push_back({PartKind::row, row});
        for (int i = 0; i < int(cells.size()); ++i) {
            mParts.push_back({PartKind::cell, row, i});
            if (delegate->starRect(cells[std::size_t(i)]))
                mParts.push_back({PartKind::star, row, i});
        }
    }
    // The inverse of mParts. With a widget in row 0 and two spots in row 1, the first showing a
    // star, the children are widget 0, cell 1, star 2 and cell 3.
    for (int i = 0; i < int(mParts.size()); ++i)
        mIndexes[mParts[std::size_t(i)]] = i;
}

int HomeBlocksAccessible::childCount() const
{
    refresh();
    return int(mParts.size());
}

QAccessibleInterface* HomeBlocksAccessible::child(int index) const
{
    refresh();
    if (index < 0 || index >= int(mParts.size()))
        return nullptr;
    return interfaceOf(mParts[std::size_t(index)]);
}

QAccessibleInterface* HomeBlocksAccessible::interfaceOf(const Part& part) const
{
    if (part.kind == PartKind::widget)
        return QAccessible::queryAccessibleInterface(view()->indexWidget(indexOf(*view(), part.row)));
    // A part not seen before gets a zero ID here, which QAccessible never hands out, so zero means
    // the interface is still to be made. Later calls return the same interface.
    QAccessible::Id& id = mIDs[part];
    if (!id)
        id = QAccessible::registerAccessibleInterface(new HomeBlockPartAccessible(view(), part));
    return QAccessible::accessibleInterface(id);
}

int HomeBlocksAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    refresh();
    if (!child)
        return -1;
    if (const auto* painted = dynamic_cast<const HomeBlockPartAccessible*>(child)) {
        // Parts compare by kind, row and cell alone, so a part of another column could match one
        // here; the host is checked first.
        const auto found = painted->isOf(view()) ? mIndexes.find(painted->part()) : mIndexes.end();
        return found == mIndexes.end() ? -1 : found->second;
    }
    // A held widget's interface is not one of the painted class, so it is recognised by the widget
    // it stands for.
    for (const Part& part : mParts)
        if (part.kind == PartKind::widget && child->object() &&
            child->object() == view()->indexWidget(indexOf(*view(), part.row)))
            return mIndexes.at(part);
    return -1;
}

// Takes a viewport point. The gaps between rows and around cells belong to no part, and a star is
// tested inside its cell, so it wins over the cell beneath it.
std::optional<Part> HomeBlocksAccessible::partAt(const QPoint& at) const
{
    const HomeBlocksView* column = view();
    const HomeBlockDelegate* delegate = delegateOf(*column);
    const QModelIndex index = column->indexAt(at);
    if (!delegate || !column->viewport()->rect().contains(at) || !index.isValid())
        return std::nullopt;
    if (const QWidget* widget = column->indexWidget(index))
        return widget->geometry().contains(at) ? std::optional<Part>(Part{PartKind::widget, index.row()})
                                               : std::nullopt;
    const std::vector<HomeBlockDelegate::Cell> cells = delegate->cells(index);
    if (cells.empty())
        return delegate->contentRect(index).contains(at) ? std::optional<Part>(Part{PartKind::row, index.row()})
                                                         : std::nullopt;
    for (int i = 0; i < int(cells.size()); ++i) {
        const HomeBlockDelegate::Cell& cell = cells[std::size_t(i)];
        if (!cell.rect.contains(at))
            continue;
        const auto star = delegate->starRect(cell);
        return Part{star && star->contains(QPointF(at)) ? PartKind::star : PartKind::cell, index.row(), i};
    }
    return std::nullopt;
}

QAccessibleInterface* HomeBlocksAccessible::childAt(int x, int y) const
{
    refresh();
    const auto part = partAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
    // A hit counts only if the part is in the current list, so the child returned here always has
    // an index.
    const auto found = part ? mIndexes.find(*part) : mIndexes.end();
    return found == mIndexes.end() ? nullptr : interfaceOf(found->first);
}

QAccessibleInterface* HomeBlocksAccessible::focusChild() const
{
    const QModelIndex current = view()->currentIndex();
    if (view()->hasFocus() && current.isValid())
        if (const auto index = currentChildOf(current.row(), view()->currentCell()))
            return child(*index);
    // Reached when the view itself lacks the focus, as when it is in a widget held by a row, or
    // when no listed child stands for the current row.
    return QAccessibleWidget::focusChild();
}

std::optional<int> HomeBlocksAccessible::currentChildOf(int row, int cell) const
{
    refresh();
    // A folder row has no cell part and falls through to its first child. In a Starred row whose
    // cells 0 and 1 are children 1 and 3, cell 1 gives 3.
    if (const auto found = mIndexes.find(Part{Part::Kind::cell, row, cell}); found != mIndexes.end())
        return found->second;
    return firstChildOf(row);
}

std::optional<int> HomeBlocksAccessible::firstChildOf(int row) const
{
    refresh();
    // Parts are listed in row order with a cell ahead of its star, so the first match is the row's
    // widget, the row itself or its cell 0.
    const auto found = std::ranges::find(mParts, row, &Part::row);
    return found == mParts.end() ? std::nullopt : std::optional<int>(int(found - mParts.begin()));
}

} // namespace corvane
