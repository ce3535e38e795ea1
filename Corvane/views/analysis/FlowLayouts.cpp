/*
 * Arranges a widget's items in wrapped rows, either greedily at their own widths or as equal chips
 * with a fixed number to a row. Each layout measures and places by the same rule, flow() or
 * rowCounts(), so the height given for a width matches the rows that setGeometry() then makes.
 * Positions run in doubles and are rounded only as an item is placed.
 */
#include "Corvane/views/analysis/FlowLayouts.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane {

namespace {

// Rounds each position from its exact value, so fractional gaps do not add up to a drift: 50-wide
// items with a gap of 4.5 start at 0, 55 (from 54.5) and 109.
QRect snappedRect(double x, double y, QSizeF size)
{
    return {int(std::lround(x)), int(std::lround(y)), int(std::lround(size.width())), int(std::lround(size.height()))};
}

} // namespace

RowFlowLayout::RowFlowLayout(QWidget* parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

RowFlowLayout::~RowFlowLayout()
{
    // QLayout leaves the items to its subclass. This frees the layout items, not the widgets they
    // manage.
    qDeleteAll(mItems);
}

void RowFlowLayout::setGap(double gap)
{
    // Invalidating asks the widget for another layout pass; an equal gap must not, or a caller
    // that sets it while laying out asks for passes without end.
    if (gap == mGap)
        return;
    mGap = gap;
    invalidate();
}

void RowFlowLayout::addItem(QLayoutItem* item)
{
    mItems.push_back(item);
}

QLayoutItem* RowFlowLayout::itemAt(int index) const
{
    // Null past either end, which is how Qt's loops over a layout know to stop.
    return mItems.value(index);
}

QLayoutItem* RowFlowLayout::takeAt(int index)
{
    // The caller owns the item it gets. The range check is needed because QList::takeAt() must not
    // be given a bad index.
    return index >= 0 && index < mItems.size() ? mItems.takeAt(index) : nullptr;
}

FlowLayoutLite::FlowLayoutLite(QWidget* parent) : RowFlowLayout(parent) {}

double FlowLayoutLite::flow(double left, double top, double width, bool place) const
{
    double x = left;
    double y = top;
    double rowHeight = 0;
    for (QLayoutItem* item : mItems) {
        const QSize ideal = item->sizeHint();
        // In a width of 100 with a gap of 4, items 40, 40 and 30 wide start at 0, 44 and 88; the
        // third would end at 118, so it wraps.
        if (x > left && x + ideal.width() > left + width) {
            x = left;
            y += rowHeight + mGap;
            rowHeight = 0;
        }
        if (place)
            item->setGeometry(snappedRect(x, y, ideal));
        rowHeight = std::max(rowHeight, double(ideal.height()));
        x += ideal.width() + mGap;
    }
    // The last row's height is added without a gap after it; no items give 0.
    return y - top + rowHeight;
}

int FlowLayoutLite::heightForWidth(int width) const
{
    return int(std::ceil(flow(0, 0, width, false)));
}

QSize FlowLayoutLite::sizeHint() const
{
    return {unboundedWidth, heightForWidth(unboundedWidth)};
}

QSize FlowLayoutLite::minimumSize() const
{
    int widest = 0;
    for (QLayoutItem* item : mItems)
        widest = std::max(widest, item->sizeHint().width());
    // Pairs the narrowest usable width with the height the items need once wrapped in it.
    return {widest, heightForWidth(widest)};
}

void FlowLayoutLite::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    flow(rect.x(), rect.y(), rect.width(), true);
}

ChipFlowLayout::ChipFlowLayout(QWidget* parent) : RowFlowLayout(parent) {}

std::vector<int> ChipFlowLayout::rowCounts(int count, double width, double chipWidth, double gap)
{
    if (count <= 0)
        return {};
    if (width == std::numeric_limits<double>::infinity())
        return {count};
    const double pitch = chipWidth + gap;
    // In double and clamped before it becomes an int, so no pitch or width can divide by zero
    // or overflow the conversion.
    double perRow = 1;
    // The last chip in a row needs no gap after it, hence width + gap: 30-wide chips with a gap of
    // 5 in 100 give 105 / 35 = 3, where 100 / 35 would give 2.
    if (std::isfinite(width) && std::isfinite(pitch) && pitch > 0)
        perRow = std::floor((width + gap) / pitch);
    const int each = int(std::clamp(std::isnan(perRow) ? 1.0 : perRow, 1.0, double(count)));
    // Full rows first, then the remainder: 7 chips at 3 a row give 3, 3, 1.
    std::vector<int> rows(std::size_t(count / each), each);
    if (count % each != 0)
        rows.push_back(count % each);
    return rows;
}

QSizeF ChipFlowLayout::chipSize() const
{
    return mItems.isEmpty() ? QSizeF() : QSizeF(mItems.front()->sizeHint());
}

QSizeF ChipFlowLayout::sizeFor(double width) const
{
    if (mItems.isEmpty())
        return {0, 0};
    const QSizeF chip = chipSize();
    const std::vector<int> rows = rowCounts(int(mItems.size()), width, chip.width(), mGap);
    if (rows.empty())
        return {0, 0};
    const double widest = rows.front();
    const double rowCount = double(rows.size());
    return {chip.width() * widest + mGap * (widest - 1), chip.height() * rowCount + mGap * (rowCount - 1)};
}

int ChipFlowLayout::heightForWidth(int width) const
{
    return int(std::ceil(sizeFor(width).height()));
}

QSize ChipFlowLayout::sizeHint() const
{
    return sizeFor(std::numeric_limits<double>::infinity()).toSize();
}

QSize ChipFlowLayout::minimumSize() const
{
    return chipSize().toSize();
}

void ChipFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QSizeF chip = chipSize();
    // The counts add up to the number of items, so next stays within mItems; no items give no
    // rows.
    const std::vector<int> rows = rowCounts(int(mItems.size()), rect.width(), chip.width(), mGap);
    double y = rect.y();
    qsizetype next = 0;
    for (const int inRow : rows) {
        double x = rect.x();
        for (int i = 0; i < inRow; ++i, ++next) {
            mItems[next]->setGeometry(snappedRect(x, y, chip));
            x += chip.width() + mGap;
        }
        y += chip.height() + mGap;
    }
}

} // namespace corvane
