#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QMenu>
#include <QPointF>
#include <QPointer>
#include <QWidget>
// clang-format on

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/MatrixCellColorMode.h"
#include "Corvane/components/poker/GridCell.h"
#include "Corvane/ranges/ClassMeta.h"
#include "Corvane/views/ranges/RangeGridDrag.h"
#include "CorvaneCore/base/Signal.h"
#include "CorvaneCore/preflop/HandClassRef.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace corvane {

class BlockVisibility;
class InWindowPanelAnchor;
class MatrixModel;
class SpotSession;
class Theme;

// The 13x13 range grid of one seat: the rank headers and 169 cells painted in one widget,
// clicks and drags that paint, select or edit a group's hands, and the hint over an empty
// range. It keeps no range of its own: every edit goes to the seat's model, and the cells are
// worked out again from the models whenever one of them publishes; only the cells whose look
// changed are repainted. By keys the grid is one focus stop with a current cell: arrows move
// it, Shift+arrows select the cells passed over, Space or Return acts as a click on it, and the
// menu key or Shift+F10 opens its menu. Esc is left to the workspace, which ends grid editing.
class MatrixView final : public QWidget {
    Q_OBJECT

public:
    // What a drag does, fixed when it starts: paint the crossed cells (add: weight 1, else 0),
    // select them, paint whole rows and columns, or add them to or take them out of the group
    // being edited.
    struct DragMode {
        enum class Kind : std::uint8_t { range, selection, headers, membership };
        Kind kind = Kind::range;
        bool add = true;

        bool operator==(const DragMode&) const = default;
    };

    // Unscaled points the pointer moves before a press becomes a drag.
    static constexpr double dragThreshold = 8;
    static constexpr int cellCount = 169;

    static const QString columnHeaderHelp;
    static const QString rowHeaderHelp;
    static const QString emptyHint;

    MatrixView(MatrixModel& model, SpotSession& session, BlockVisibility& blocks, const Theme& theme,
               QWidget* parent = nullptr);
    ~MatrixView() override;

    MatrixModel& model() const { return *mModel; }
    // Shows another seat's model; a drag under way ends first.
    void setModel(MatrixModel& model);
    void setColorMode(MatrixCellColorMode mode);
    // The classes strongest first, for Ctrl-click; held, so it must outlive the grid.
    void setRankingOrder(std::span<const HandClassRef> order);

    const RangeGridDrag::Geometry& geometry() const { return mGeometry; }
    const GridCell::Spec& cellSpec(int row, int col) const;
    bool showsHint() const { return mShowsHint; }
    QRectF hintRect() const;
    const std::optional<DragMode>& dragMode() const { return mDragMode; }
    // The cell the keys act on, row * 13 + column; AA at first.
    int currentCell() const { return mCurrent; }
    // Acts on a cell as a plain click does; what the cell's accessible action does.
    void pressCell(int row, int col);
    // The tooltip at a point: a cell's or a header's help, none elsewhere.
    std::optional<QString> helpAt(const QPointF& point) const;
    // The cells' context menu while it is open.
    QMenu* contextMenu() const { return mMenu; }
    // Opens the "Frequency" popover on the cell: for the selection when the cell is one of
    // several selected hands, else for the cell alone.
    void openFrequency(int row, int col);
    // The popover's anchor once it was first opened.
    InWindowPanelAnchor* frequencyAnchor() const { return mFrequencyAnchor; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Press {
        QPointF at;
        Qt::KeyboardModifiers modifiers;
    };

    void watchModel();
    void watchSession();
    // Works every cell out again and repaints the ones whose look changed.
    void refreshCells();
    void relayout();
    void hover(std::optional<int> index);

    void click(const Press& press);
    void clickCell(int row, int col, Qt::KeyboardModifiers modifiers);
    bool startDrag(const Press& press);
    void dragTo(const QPointF& point);
    void endDrag(const QPointF& point);
    void paintHeader(int key);

    void openMenu(int row, int col, const QPoint& globalPos);
    void moveCurrent(int row, int col, bool select);

    QPointer<MatrixModel> mModel;
    SpotSession& mSession;
    BlockVisibility& mBlocks;
    ControlEnvironment mEnv;
    MatrixCellColorMode mColorMode = MatrixCellColorMode::byType;
    std::span<const HandClassRef> mRankingOrder;

    RangeGridDrag::Geometry mGeometry;
    std::array<GridCell::Spec, cellCount> mSpecs;
    bool mShowsHint = false;
    std::optional<int> mHovered;
    int mCurrent = 0;

    std::optional<Press> mPress;
    std::optional<DragMode> mDragMode;
    // The header a header drag painted last: row + 100, column + 200.
    std::optional<int> mLastPainted;
    RangeGridDrag mCellDrag;

    QPointer<QMenu> mMenu;
    // The popover stands beside a stand-in for the cell, which the grid only paints.
    QWidget* mFrequencyCell = nullptr;
    InWindowPanelAnchor* mFrequencyAnchor = nullptr;
    std::vector<ClassMeta::Cell> mFrequencyCells;
    QList<QMetaObject::Connection> mModelConnections;
    QList<QMetaObject::Connection> mFilterConnections;
    Signal<>::Connection mBoardWatch;
};

} // namespace corvane
