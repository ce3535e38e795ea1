/*
 * Draws a grid of labelled, coloured tiles and repaints as little as it can. The cell list handed
 * to setCells() is compared with the stored one, the differing tiles become an update region, and
 * paintEvent() skips tiles outside that region. Both sides take their rectangles from tileRect(),
 * so what is invalidated and what is drawn cannot drift apart. Colours are resolved against the
 * theme's appearance during painting, so an appearance change needs just a repaint.
 */
#include "Corvane/views/ranges/StrengthGroupsGridView.h"

#include "Corvane/components/design/AccessibleFactory.h"
#include "Corvane/components/design/StrengthColors.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "CorvaneCore/ranges/RangeCell.h"

#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace corvane {

StrengthGroupsGridView::StrengthGroupsGridView(const Theme& theme, Metrics metrics, QWidget* parent)
    : QWidget(parent), mTheme(theme), mMetrics(metrics)
{
    QAccessible::installFactory(accessibleThrough<StrengthGroupsGridView, QAccessibleWidget, QAccessible::Graphic>);
    setAccessibleName(QStringLiteral("The strength groups on the grid"));
    // The metrics are set once, here, so the size can be fixed for the widget's whole life.
    setFixedSize(sizeHint());
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

void StrengthGroupsGridView::setCells(std::vector<Cell> cells)
{
    // Lists of different lengths cannot be compared index by index, so the whole grid is
    // repainted. The first fill of an empty grid takes this path.
    if (cells.size() != mCells.size()) {
        mCells = std::move(cells);
        update();
        return;
    }
    // The region must be collected before the move below, while mCells still holds the old cells.
    // Tile edges may be fractional, and toAlignedRect() rounds outwards so that no edge pixel
    // stays stale.
    QRegion changed;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (!(cells[i] == mCells[i]))
            changed += tileRect(int(i)).toAlignedRect();
    mCells = std::move(cells);
    if (!changed.isEmpty())
        update(changed);
}

QRectF StrengthGroupsGridView::tileRect(int cell) const
{
    // Cells run row by row: with 13 columns, cell 27 is row 2, column 1, one step right and two
    // steps down.
    const int row = cell / GRID_SIZE;
    const int column = cell % GRID_SIZE;
    return {column * (mMetrics.cellWidth + mMetrics.gap), row * (mMetrics.cellHeight + mMetrics.gap),
            mMetrics.cellWidth, mMetrics.cellHeight};
}

QFont StrengthGroupsGridView::labelFont(const Metrics& metrics, bool isPair)
{
    const TypeStyle& style = TypeStyle::cellLabel;
    // The style's font takes a factor, not a size: a label size of 12 on a style of size 10 would
    // ask for 1.2.
    return style.font(metrics.labelSize / style.size, isPair ? QFont::Bold : QFont::Medium);
}

QSize StrengthGroupsGridView::sizeHint() const
{
    return {int(std::ceil(mMetrics.width())), int(std::ceil(mMetrics.height()))};
}

void StrengthGroupsGridView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = mTheme.appearance();
    const QFont pairFont = labelFont(mMetrics, true);
    const QFont otherFont = labelFont(mMetrics, false);
    // Bounds the loop by both the list and the class count, so a short list is never read past its
    // end.
    const int count = std::min<int>(int(mCells.size()), CLASS_NB);
    for (int i = 0; i < count; ++i) {
        const QRectF tile = tileRect(i);
        // Uses the same outward rounding as setCells(), so a tile invalidated there always passes
        // this test.
        if (!event->region().intersects(tile.toAlignedRect()))
            continue;
        const Cell& cell = mCells[std::size_t(i)];
        const StrengthColors::Step& step = StrengthColors::step(cell.tone.index, cell.tone.groupCount);
        QPainterPath shape;
        shape.addRoundedRect(tile, mMetrics.radius, mMetrics.radius);
        painter.fillPath(shape, step.fill.resolve(appearance));
        painter.setPen(step.label.resolve(appearance));
        painter.setFont(cell.isPair ? pairFont : otherFont);
        painter.drawText(tile, Qt::AlignCenter, cell.label);
    }
}

} // namespace corvane
