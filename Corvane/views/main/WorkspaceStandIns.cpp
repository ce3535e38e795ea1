#include "Corvane/views/main/WorkspaceStandIns.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

WorkspaceRangeColumn::WorkspaceRangeColumn(const Theme& theme, QWidget* parent)
    : QWidget(parent), mEnv(this, theme),
      mEditing(new WorkspaceText(TypeStyle::eyebrow, Palette::textSecondary, WorkspaceText::Flow::line, theme, this)),
      mCount(new WorkspaceText(TypeStyle::heading, Palette::textPrimary, WorkspaceText::Flow::line, theme, this)),
      mRange(new WorkspaceText(TypeStyle::mono, Palette::textSecondary, WorkspaceText::Flow::rangeString, theme,
                               this))
{
    setAccessibleName(u"Range"_s);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &WorkspaceRangeColumn::placeLines);
}

void WorkspaceRangeColumn::setGrid(QWidget* grid, const QSizeF& size)
{
    if (grid != mGrid) {
        mGrid = grid;
        grid->setParent(this);
        grid->show();
    }
    mGridSize = size;
    placeLines();
}

void WorkspaceRangeColumn::setEditing(const QString& seatLabel, const NamedColor& seatColor)
{
    mEditing->setText(u"EDITING: "_s + seatLabel);
    mEditing->setDot(seatColor);
    placeLines();
}

void WorkspaceRangeColumn::setCount(const QString& count)
{
    mCount->setText(count);
    placeLines();
}

void WorkspaceRangeColumn::setRange(const QString& range)
{
    mRange->setText(range);
    placeLines();
}

void WorkspaceRangeColumn::resizeEvent(QResizeEvent*)
{
    placeLines();
}

// Padded 14 points at the top and 24 at the sides; the grid 10 points under the editing line,
// the lines under it 10 and 6 points apart.
void WorkspaceRangeColumn::placeLines()
{
    const double ws = mEnv.ws();
    const double left = 24 * ws;
    const double width = std::max(0.0, this->width() - 2 * left);
    double top = 14 * ws;
    for (WorkspaceText* line : {mEditing, mCount, mRange}) {
        const int height = line->heightForWidth(int(width));
        line->setGeometry(QRectF(left, top, width, height).toAlignedRect());
        top += height + (line == mEditing ? 10 : 6) * ws;
        if (line == mEditing && mGrid) {
            mGrid->setGeometry(QRectF(QPointF(left, top), mGridSize).toAlignedRect());
            top += mGridSize.height() + 10 * ws;
        }
    }
}

} // namespace corvane
