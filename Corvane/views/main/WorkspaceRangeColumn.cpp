/*
 * Places the column's children by hand, without a Qt layout, and takes range files by drag and
 * drop. place() works out every position from the stored layout and the strip's height, and runs
 * again when the layout, the strip or the column's size changes. The drag flag only drives the
 * border in paintEvent(); a dropped file goes out through the callback given at construction.
 */
#include "Corvane/views/main/WorkspaceRangeColumn.h"

#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/WorkspaceText.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/views/main/LiveResizePicture.h"
#include "Corvane/views/ranges/MatrixView.h"
#include "Corvane/views/ranges/PaintRefusalHint.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

// The hint is created as a child of the picture, so mPicture must stay declared before mRefusal:
// members are initialised in the order of their declaration.
WorkspaceRangeColumn::WorkspaceRangeColumn(MatrixView* grid, MatrixModel& model, RangeToolsCard::Inputs tools,
                                           const Theme& theme, std::function<void(const QUrl&)> dropFile,
                                           QWidget* parent)
    : QWidget(parent), mEnv(this, theme), mDropFile(std::move(dropFile)), mEditing(new EditingLine(theme, this)),
      mPicture(new LiveResizePicture(grid, this)), mRefusal(new PaintRefusalHint(model, theme, mPicture)),
      mTools(new RangeToolsCard(model, std::move(tools), theme, this))
{
    setAccessibleName(u"Range"_s);
    setAcceptDrops(true);
    // Qt no longer clears the background with this attribute, so paintEvent() has to fill the
    // whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    grid->show();
}

QSizeF WorkspaceRangeColumn::gridSize(const SpotLayout::Resolved& layout)
{
    // Only the fixed parts are scaled here; the cell sizes are taken as they come. Cells 40 wide
    // give 13 * 40 + 55 = 575 at zoom 1.
    return {13 * layout.cellW + 55 * layout.zoom, 13 * layout.cellH + 49 * layout.zoom};
}

std::optional<QUrl> WorkspaceRangeColumn::rangeFileOf(const QMimeData& data)
{
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile())
            continue;
        if (QFileInfo(url.toLocalFile()).suffix().toLower() == u"crange"_s)
            return url;
        return std::nullopt;
    }
    return std::nullopt;
}

void WorkspaceRangeColumn::setLayout(const SpotLayout::Resolved& layout)
{
    mLayout = layout;
    place();
}

void WorkspaceRangeColumn::setActionStrip(QWidget* strip)
{
    if (strip == mStrip)
        return;
    mStrip = strip;
    if (strip) {
        // Qt hides a widget when its parent changes, so it has to be shown again.
        strip->setParent(this);
        strip->show();
    }
    place();
}

double WorkspaceRangeColumn::actionStripHeight() const
{
    // isHidden() is true only for a strip hidden explicitly, so one whose window isn't on screen
    // yet still gets its room. The lower bound of 0 catches the height of -1 that a widget without
    // a size hint reports.
    return mStrip && !mStrip->isHidden() ? std::max(0, mStrip->sizeHint().height()) : 0.0;
}

void WorkspaceRangeColumn::setEditing(const QString& seatLabel, const NamedColor& seatColor)
{
    mEditing->setSeat(seatColor, seatLabel);
}

void WorkspaceRangeColumn::setModel(MatrixModel& model)
{
    mRefusal->setModel(model);
    mTools->setModel(model);
}

void WorkspaceRangeColumn::resizeEvent(QResizeEvent*)
{
    place();
}

// Padded at the top and the sides, in the grid's width: the strip, a spacer only under a strip,
// the editing line, a spacer, the grid, a spacer, the tools card.
void WorkspaceRangeColumn::place()
{
    // At zoom 1 without a strip, the editing line starts at 14 and the grid at 14 + 13 + 10 = 37.
    // A strip 40 high adds its height and one spacer, which puts the grid at 87.
    const double s = mLayout.zoom;
    const QSizeF grid = gridSize(mLayout);
    const double left = sidePadding * s;
    double top = topPadding * s;
    if (const double strip = actionStripHeight(); strip > 0) {
        mStrip->setGeometry(QRectF(left, top, grid.width(), strip).toRect());
        top += strip + spacing * s;
    } else if (mStrip) {
        mStrip->setGeometry(QRect(int(left), int(top), int(grid.width()), 0));
    }
    mEditing->setGeometry(QRectF(left, top, grid.width(), editingHeight * s).toRect());
    top += editingHeight * s + spacing * s;
    mPicture->setGeometry(QRectF(QPointF(left, top), grid).toRect());
    // Comes after the picture has its new box, since the hint lies inside it.
    mRefusal->place();
    top += grid.height() + spacing * s;
    mTools->setGeometry(QRectF(left, top, grid.width(), mTools->sizeHint().height()).toRect());
}

void WorkspaceRangeColumn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Appearance appearance = mEnv.appearance();
    painter.fillRect(rect(), Palette::workspaceBackground.resolve(appearance));
    if (!mDragTargeted)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    // A 2-point line inside the edge.
    const double line = 2;
    painter.setPen(QPen(Palette::accent.resolve(appearance), line));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on its path: moving the path in by half the line, 1, keeps the border
    // inside the widget, and the radius of 5 makes its outer corner 6.
    painter.drawRoundedRect(QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2), 6 - line / 2,
                            6 - line / 2);
}

void WorkspaceRangeColumn::dragEnterEvent(QDragEnterEvent* event)
{
    // The border shows for any dragged URLs; whether a range file is among them is checked at the
    // drop.
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    setDragTargeted(true);
}

void WorkspaceRangeColumn::dragLeaveEvent(QDragLeaveEvent*)
{
    setDragTargeted(false);
}

void WorkspaceRangeColumn::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event after a drop, so the border is cleared here, before the early return
    // for other files.
    setDragTargeted(false);
    const std::optional<QUrl> file = rangeFileOf(*event->mimeData());
    if (!file)
        return;
    event->acceptProposedAction();
    if (mDropFile)
        mDropFile(*file);
}

void WorkspaceRangeColumn::setDragTargeted(bool targeted)
{
    if (targeted == mDragTargeted)
        return;
    mDragTargeted = targeted;
    update();
}

} // namespace corvane
