/*
 * Stacks rows without margins or gaps and clips the whole widget to the same rounded outline that
 * shape offers to whoever paints the surface beneath.
 */
#include "Corvane/views/settings/SettingsCard.h"

#include <QPainterPath>
#include <QRegion>
#include <QVBoxLayout>

namespace corvane {

QPainterPath SettingsCard::shape(const QSizeF& size)
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), size), radius, radius);
    return shape;
}

SettingsCard::SettingsCard(const std::vector<QWidget*>& rows, QWidget* parent)
    : QWidget(parent), mRows(new QVBoxLayout(this))
{
    mRows->setContentsMargins(0, 0, 0, 0);
    mRows->setSpacing(0);
    for (QWidget* row : rows)
        addRow(row);
}

void SettingsCard::addRow(QWidget* row)
{
    mRows->addWidget(row);
}

void SettingsCard::resizeEvent(QResizeEvent* event)
{
    // The mask is a fixed region in the card's own coordinates, so it is rebuilt at each new size.
    QWidget::resizeEvent(event);
    // A washed row keeps inside the rounded corners.
    setMask(QRegion(shape(size()).toFillPolygon().toPolygon()));
}

} // namespace corvane
