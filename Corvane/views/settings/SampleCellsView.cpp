/*
 * Draws three sample grid cells side by side at a fixed size in the current colour mode. The paint
 * step asks GridCell for the specs of the mode, pairs them by index with the frames from
 * cellRects, and resolves colours against the theme's appearance at that moment. A change of mode
 * or appearance therefore needs no more than a repaint.
 */
#include "Corvane/views/settings/SampleCellsView.h"

#include "Corvane/components/design/AccessibleFactory.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/poker/GridCell.h"

#include <QAccessibleWidget>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace corvane {

SampleCellsView::SampleCellsView(MatrixCellColorMode mode, const Theme& theme, QWidget* parent)
    : QWidget(parent), mTheme(theme), mMode(mode)
{
    setFixedSize(sizeHint());
    QAccessible::installFactory(accessibleThrough<SampleCellsView, QAccessibleWidget, QAccessible::Graphic>);
    setAccessibleName(u"Sample cells"_s);
    // The empty qOverload picks the update that takes no arguments, out of several overloads.
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

void SampleCellsView::setMode(MatrixCellColorMode mode)
{
    if (mode == mMode)
        return;
    mMode = mode;
    update();
}

std::array<QRectF, 3> SampleCellsView::cellRects() const
{
    std::array<QRectF, 3> rects;
    // Each cell starts one width plus one gap after the last: x is 0, 36 and 72.
    for (int i = 0; i < 3; ++i)
        rects[std::size_t(i)] = QRectF(i * (cellWidth + cellSpacing), 0, cellWidth, cellHeight);
    return rects;
}

QSize SampleCellsView::sizeHint() const
{
    // Three cells and the two gaps between them: 3 * 34 + 2 * 2 = 106 wide, 22 tall.
    return {3 * cellWidth + 2 * cellSpacing, cellHeight};
}

void SampleCellsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::array<GridCell::Spec, 3> specs = GridCell::sampleSpecs(mMode, cellHeight);
    const std::array<QRectF, 3> rects = cellRects();
    for (std::size_t i = 0; i < specs.size(); ++i)
        GridCell::paint(painter, rects[i], specs[i], mTheme.appearance());
}

} // namespace corvane
