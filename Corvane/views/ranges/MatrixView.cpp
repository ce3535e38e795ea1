/*
 * Shows the range grid and turns mouse, keyboard, menu and assistive input into changes on the
 * current seat's model. One GridCell::Spec per cell is cached in row-major order; refreshCells
 * recomputes them when the model, filter, highlight, board or dead cards change and repaints the
 * cells that differ, while painting and the accessible parts read the cache. A size or scale
 * change goes through relayout, which empties the cache first. A left press is only recorded: it
 * becomes a click on release, or a drag once the pointer has moved far enough. A drag runs
 * startDrag, dragTo and endDrag in that order, and its mode is fixed at the start. Edits are not
 * drawn directly; they come back through the model's signals.
 */
#include "Corvane/views/ranges/MatrixView.h"

#include "Corvane/analysis/BlockVisibility.h"
#include "Corvane/analysis/FilterModel.h"
#include "Corvane/analysis/HighlightModel.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/LiftedSurface.h"
#include "Corvane/components/design/MenuItemStyle.h"
#include "Corvane/components/design/PaintedPartAccessible.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Shadow.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/ranges/MatrixCellMenu.h"
#include "Corvane/views/ranges/MatrixCellSpec.h"
#include "Corvane/views/ranges/WeightPopover.h"
#include "CorvaneCore/board/BoardAnalyzer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineF>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

const QString MatrixView::columnHeaderHelp = u"Click: toggle column \u00B7 Drag: multiple"_s;
const QString MatrixView::rowHeaderHelp = u"Click: toggle row \u00B7 Drag: multiple"_s;
const QString MatrixView::emptyHint = u"Paint hands on the grid, or pick a range from Ranges."_s;

namespace {

constexpr int lines = GRID_SIZE;
// Row and column headers share one int key: row 3 is 103 and column 3 is 203. With 13 lines the
// two ranges cannot meet, so a key at or above columnKey is a column.
constexpr int rowKey = 100;
constexpr int columnKey = 200;
// Accessible children: the cells, then the column headers, then the row headers.
constexpr int accessibleCount = MatrixView::cellCount + 2 * lines;

constexpr TypeStyle headerStyle{.size = 11, .lineHeight = 14, .weight = QFont::DemiBold, .monospacedDigit = true};
constexpr TypeStyle hintStyle{.size = 12, .lineHeight = 16, .weight = QFont::Normal};

// The ranks from the ace down, as the rows and columns run.
QString rankLetter(int line)
{
    // The string is indexed unchecked, so line must be 0 (ace) to 12 (two).
    return QString(QChar::fromLatin1("AKQJT98765432"[line]));
}

std::vector<ClassMeta::Cell> cellsOfHeader(int key)
{
    return key >= columnKey ? MatrixModel::cellsInColumn(key - columnKey) : MatrixModel::cellsInRow(key - rowKey);
}

// Gives no key over the cells or outside the grid, which is how click and startDrag tell a header
// from a cell.
std::optional<int> headerKeyAt(const RangeGridDrag::Geometry& geometry, const QPointF& point)
{
    if (const std::optional<int> col = geometry.columnHeaderAt(point))
        return *col + columnKey;
    if (const std::optional<int> row = geometry.rowHeaderAt(point))
        return *row + rowKey;
    return std::nullopt;
}

// Declared ahead because a part finds its headers through the table's interface, whose class comes
// after it.
QAccessibleInterface* matrixPart(const MatrixView* grid, int index);

// One cell or header of the grid to assistive technology: a cell of the grid's table, rows and
// columns by rank, that toggles as a click does; a header that paints its line when pressed.
class MatrixPartAccessible : public PaintedPartAccessible<MatrixView>,
                             public QAccessibleActionInterface,
                             public QAccessibleTableCellInterface {
public:
    // The index alone says what the part is: 0 to 168 are cells, 169 to 181 column headers, 182 to
    // 194 row headers.
    MatrixPartAccessible(MatrixView* grid, int index) : PaintedPartAccessible(grid), mIndex(index) {}

    bool isValid() const override { return mHost; }
    QAccessible::Role role() const override { return isCell() ? QAccessible::Cell : QAccessible::Button; }

    // The casts matter: with several base classes, each interface sits at its own address inside
    // the object, and the caller reads the void pointer as exactly the type it asked for. Headers
    // are buttons, so they do not offer the table cell interface.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        if (type == QAccessible::TableCellInterface && isCell())
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override
    {
        if (!mHost)
            return {};
        return {isCell() ? toggleAction() : pressAction()};
    }

    void doAction(const QString& name) override
    {
        // A cell answers to the toggle action and a header to the press action; another name is
        // ignored.
        if (!mHost || !actionNames().contains(name))
            return;
        // Going through pressCell makes the action follow an active group or a selection just as
        // an unmodified click does.
        if (isCell())
            mHost->pressCell(mIndex / lines, mIndex % lines);
        else
            mHost->model().paintCells(cellsOfHeader(headerKey()));
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    bool isSelected() const override { return mHost && mHost->cellSpec(mIndex / lines, mIndex % lines).isSelected; }
    QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        // The cell at row 1, column 2 has index 15. Its column header is child 169 + 2 = 171 and
        // its row header 169 + 13 + 1 = 183.
        return {matrixPart(mHost, MatrixView::cellCount + mIndex % lines)};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override
    {
        return {matrixPart(mHost, MatrixView::cellCount + lines + mIndex / lines)};
    }
    int columnIndex() const override { return mIndex % lines; }
    int rowIndex() const override { return mIndex / lines; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    QString text(QAccessible::Text t) const override
    {
        if (!mHost)
            return {};
        if (isCell()) {
            // Read from the cache, so the spoken text matches what is painted.
            const GridCell::Spec& spec = mHost->cellSpec(mIndex / lines, mIndex % lines);
            if (t == QAccessible::Name)
                return MatrixCellSpec::accessibleName(spec);
            if (t == QAccessible::Value)
                return GridCell::accessibleValue(spec);
        } else {
            const bool column = mIndex < MatrixView::cellCount + lines;
            // The modulo works for both header runs because each is 13 long: child 184 is 15 past
            // the cells, and 15 % 13 gives row 2.
            const int line = (mIndex - MatrixView::cellCount) % lines;
            if (t == QAccessible::Name)
                return (column ? u"Column "_s : u"Row "_s) + rankLetter(line);
        }
        // The centre of the part is looked up as if the pointer were there, which yields the same
        // text as the tooltip.
        if (t == QAccessible::Description)
            return mHost->helpAt(localRect().center()).value_or(QString());
        return {};
    }

    QRect rect() const override
    {
        if (!mHost)
            return {};
        // Rounded outwards, so a part with fractional edges is still fully covered.
        const QRect local = localRect().toAlignedRect();
        return {mHost->mapToGlobal(local.topLeft()), local.size()};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!mHost) {
            // An assistive client may still hold this interface after the grid is gone; invalid
            // tells it to stop using it.
            state.invalid = true;
            return state;
        }
        state.invisible = !mHost->isVisible();
        if (isCell()) {
            const GridCell::Spec& spec = mHost->cellSpec(mIndex / lines, mIndex % lines);
            state.selectable = true;
            // Selected and checked are separate facts: selected is the batch selection made with
            // Shift, checked is being in the range. A hand can be either one without the other.
            state.selected = spec.isSelected;
            state.checkable = true;
            state.checked = spec.inRange;
            state.hotTracked = spec.isHovered;
            state.focusable = true;
            state.focused = mHost->hasFocus() && mHost->currentCell() == mIndex;
        }
        return state;
    }

private:
    bool isCell() const { return mIndex < MatrixView::cellCount; }
    int headerKey() const
    {
        const int line = (mIndex - MatrixView::cellCount) % lines;
        return mIndex < MatrixView::cellCount + lines ? line + columnKey : line + rowKey;
    }
    QRectF localRect() const
    {
        const RangeGridDrag::Geometry& g = mHost->geometry();
        if (isCell())
            return g.cellRect(mIndex / lines, mIndex % lines);
        const int line = (mIndex - MatrixView::cellCount) % lines;
        return mIndex < MatrixView::cellCount + lines ? g.columnHeaderRect(line) : g.rowHeaderRect(line);
    }

    int mIndex;
};

// The grid holds its parts' interfaces, made when first asked for and gone with the grid. It is
// a table of 13 rows and 13 columns whose focused child is the current cell.
class MatrixViewAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit MatrixViewAccessible(MatrixView* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    ~MatrixViewAccessible() override
    {
        // The parts were registered with Qt's accessibility cache, so they are deleted by id
        // there. An id of zero is a part that was not asked for.
        for (QAccessible::Id id : mIds)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface* focusChild() const override
    {
        return grid()->hasFocus() ? child(grid()->currentCell()) : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (row < 0 || row >= lines || column < 0 || column >= lines)
            return nullptr;
        return child(row * lines + column);
    }
    int selectedCellCount() const override { return int(selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        for (int index = 0; index < MatrixView::cellCount; ++index)
            if (grid()->cellSpec(index / lines, index % lines).isSelected)
                cells.append(child(index));
        return cells;
    }
    QString columnDescription(int column) const override { return rankLetter(column); }
    QString rowDescription(int row) const override { return rankLetter(row); }
    // Selection is by single cells. Whole rows and columns are therefore reported as unselected,
    // even when their 13 cells happen to be selected, and requests to select them are refused.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return lines; }
    int rowCount() const override { return lines; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    int childCount() const override { return accessibleCount; }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= accessibleCount)
            return nullptr;
        // The part is created on the first request and its id stored; later requests return the
        // same interface. The array is mutable because this lookup is const.
        QAccessible::Id& id = mIds[std::size_t(index)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(
                new MatrixPartAccessible(static_cast<MatrixView*>(widget()), index));
        return QAccessible::accessibleInterface(id);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Only parts already made are compared, so a search does not create the remaining
        // interfaces.
        for (int index = 0; index < accessibleCount; ++index)
            if (mIds[std::size_t(index)] && QAccessible::accessibleInterface(mIds[std::size_t(index)]) == child)
                return index;
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const auto* grid = static_cast<const MatrixView*>(widget());
        // Assistive technology passes screen coordinates, while the geometry works in the widget's
        // own. A point between cells and headers has no child.
        const QPointF point = grid->mapFromGlobal(QPoint(x, y));
        const RangeGridDrag::Geometry& g = grid->geometry();
        if (const std::optional<ClassMeta::Cell> cell = g.cellAt(point))
            return child(cell->row * lines + cell->col);
        if (const std::optional<int> col = g.columnHeaderAt(point))
            return child(MatrixView::cellCount + *col);
        if (const std::optional<int> row = g.rowHeaderAt(point))
            return child(MatrixView::cellCount + lines + *row);
        return nullptr;
    }

private:
    const MatrixView* grid() const { return static_cast<const MatrixView*>(widget()); }

    mutable std::array<QAccessible::Id, accessibleCount> mIds{};
};

QAccessibleInterface* matrixPart(const MatrixView* grid, int index)
{
    // Qt's query takes a non-const object, hence the cast. A null table gives a null part.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(const_cast<MatrixView*>(grid));
    return table ? table->child(index) : nullptr;
}

QAccessibleInterface* matrixViewAccessible(const QString&, QObject* object)
{
    auto* grid = qobject_cast<MatrixView*>(object);
    // Qt asks this factory about other objects too; null leaves them to the next factory.
    return grid ? new MatrixViewAccessible(grid) : nullptr;
}

} // namespace

MatrixView::MatrixView(MatrixModel& model, SpotSession& session, BlockVisibility& blocks, const Theme& theme,
                       QWidget* parent)
    : QWidget(parent), mModel(&model), mSession(session), mBlocks(blocks), mEnv(this, theme)
{
    // Qt drops its factories with the application object, and skips one it already has.
    QAccessible::installFactory(matrixViewAccessible);
    setAccessibleName(u"Range grid"_s);
    // Without tracking, move events arrive only while a button is held, and the hover would not
    // follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Specs hold no resolved colours. Those are looked up while painting, so a new appearance
    // needs a repaint but no recomputation.
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &MatrixView::relayout);
    watchSession();
    watchModel();
    // The first fill of the cell cache; the two watch calls above only connect signals.
    relayout();
}

MatrixView::~MatrixView() = default;

void MatrixView::setModel(MatrixModel& model)
{
    if (&model == mModel)
        return;
    // The drag must end before mModel changes, because endDrag applies its last step and closes
    // the gesture on the current model, the one that opened it.
    if (mDragMode)
        endDrag(mCellDrag.lastPoint().value_or(mPress ? mPress->at : QPointF()));
    // With the press forgotten, a button still held down does not start a drag on the new model.
    mPress.reset();
    mModel = &model;
    watchModel();
    refreshCells();
}

void MatrixView::setColorMode(MatrixCellColorMode mode)
{
    if (mode == mColorMode)
        return;
    mColorMode = mode;
    refreshCells();
}

void MatrixView::setRankingOrder(std::span<const HandClassRef> order)
{
    // The order is read by the Ctrl-click fill in clickCell. No cell's look depends on it, so
    // nothing is refreshed.
    mRankingOrder = order;
}

const GridCell::Spec& MatrixView::cellSpec(int row, int col) const
{
    // No bounds check: row and col must be within 0 to 12. The reference points into the cache, so
    // its content changes with the next refresh.
    return mSpecs[std::size_t(row * lines + col)];
}

QSize MatrixView::sizeHint() const
{
    return minimumSizeHint();
}

// The smallest cells with their headers.
QSize MatrixView::minimumSizeHint() const
{
    const double ws = mEnv.ws();
    // At a scale of 2 this is 630 by 514.
    return QSizeF(315 * ws, 257 * ws).toSize();
}

// The seat's filter follows the model: a grid shows one seat at a time, whichever it is.
void MatrixView::watchModel()
{
    // The old connections are cut first; otherwise the previous seat's model and filter would keep
    // refreshing a grid that no longer shows them.
    for (const QMetaObject::Connection& connection : std::as_const(mModelConnections))
        disconnect(connection);
    for (const QMetaObject::Connection& connection : std::as_const(mFilterConnections))
        disconnect(connection);
    mModelConnections.clear();
    mFilterConnections.clear();
    MatrixModel* model = mModel;
    for (const auto signal : {&MatrixModel::composedChanged, &MatrixModel::selectedCellsChanged,
                              &MatrixModel::groupsChanged, &MatrixModel::activeGroupIDChanged})
        mModelConnections.push_back(connect(model, signal, this, &MatrixView::refreshCells));
    for (int seat = 0; seat < SpotSession::seatCount; ++seat)
        if (mSession.seatModel(seat) == model)
            mFilterConnections.push_back(
                connect(mSession.seatFilters(seat), &FilterModel::resultsChanged, this, &MatrixView::refreshCells));
}

void MatrixView::watchSession()
{
    HighlightModel& highlight = mSession.highlight();
    connect(&highlight, &HighlightModel::peekCombosChanged, this, &MatrixView::refreshCells);
    connect(&highlight, &HighlightModel::stickyCombosChanged, this, &MatrixView::refreshCells);
    connect(&mSession, &SpotSession::deadCardsChanged, this, &MatrixView::refreshCells);
    // The board's signal is not a Qt one, so the connection it returns is kept in a member of its
    // own, apart from the lists that watchModel clears.
    mBoardWatch = mSession.analyzer()->boardChanged.connect([this] { refreshCells(); });
}

// Recomputes all 169 cells whatever the signal was, so callers need not know which cells changed.
// Comparing with the cache keeps the repaint small: a hover move normally touches just the cell
// left and the cell entered.
void MatrixView::refreshCells()
{
    const MatrixModel& model = *mModel;
    const FilterModel* filter = nullptr;
    for (int seat = 0; seat < SpotSession::seatCount; ++seat)
        if (mSession.seatModel(seat) == &model)
            filter = mSession.seatFilters(seat);
    const HighlightModel& highlight = mSession.highlight();
    MatrixCellSpec::Surroundings around;
    around.blocked = mSession.blockedCards();
    // filterActive is false without a filter, which is exactly when the two set pointers below are
    // null. The cell code relies on this pairing.
    around.filterActive = filter && filter->isActive();
    around.passing = filter ? &filter->passing() : nullptr;
    around.deleted = filter ? &filter->deleted() : nullptr;
    // These pointers look into the highlight's optionals and are used only for the loop below,
    // with nothing stored.
    around.peek = highlight.peekCombos() ? &*highlight.peekCombos() : nullptr;
    around.sticky = highlight.stickyCombos() ? &*highlight.stickyCombos() : nullptr;
    around.colorMode = mColorMode;
    around.cellHeight = mGeometry.cellSize.height();
    around.ws = mGeometry.ws;

    QRegion changed;
    for (int index = 0; index < cellCount; ++index) {
        GridCell::Spec spec = MatrixCellSpec::spec(model, index / lines, index % lines, around, mHovered == index);
        GridCell::Spec& shown = mSpecs[std::size_t(index)];
        // Equality covers everything a cell draws, cell height and scale included. Something drawn
        // from outside the spec, such as the focus ring, needs its own update.
        if (spec == shown)
            continue;
        shown = std::move(spec);
        changed += mGeometry.cellRect(index / lines, index % lines).toAlignedRect();
    }
    const bool hint = model.composed().isEmpty();
    if (hint != mShowsHint) {
        mShowsHint = hint;
        // The margin of 16 takes in the card's shadow, which is painted outside the box. It is
        // needed both when the hint appears and when it goes.
        changed += hintRect().toAlignedRect().adjusted(-16, -16, 16, 16);
    } else if (mShowsHint && !changed.isEmpty()) {
        // The hint lies over the cells it covers.
        changed += hintRect().toAlignedRect().adjusted(-16, -16, 16, 16);
    }
    if (!changed.isEmpty())
        update(changed);
}

void MatrixView::relayout()
{
    // The geometry has to be replaced before refreshCells, which takes the cell height, the scale
    // and the repaint areas from it.
    mGeometry = RangeGridDrag::Geometry::forSize(QSizeF(size()), mEnv.ws());
    // Every cell is drawn afresh for its new size.
    for (GridCell::Spec& spec : mSpecs)
        spec = {};
    refreshCells();
    // The headers are in no cell's repaint area, so the whole widget is updated as well.
    update();
}

QRectF MatrixView::hintRect() const
{
    const double ws = mGeometry.ws;
    const QFont font = hintStyle.font(ws);
    const double textWidth = QFontMetricsF(font).horizontalAdvance(emptyHint);
    // The text gets 14 units of padding on the left and right and 8 above and below, each times
    // the scale.
    const QSizeF size(textWidth + 28 * ws, hintStyle.lineHeightAt(ws) + 16 * ws);
    const QRectF bounds = mGeometry.bounds();
    return {bounds.center() - QPointF(size.width() / 2, size.height() / 2), size};
}

std::optional<QString> MatrixView::helpAt(const QPointF& point) const
{
    if (const std::optional<ClassMeta::Cell> cell = mGeometry.cellAt(point))
        return MatrixCellSpec::help(*mModel, cell->row, cell->col, mSession.blockedCards());
    if (mGeometry.columnHeaderAt(point))
        return columnHeaderHelp;
    if (mGeometry.rowHeaderAt(point))
        return rowHeaderHelp;
    return std::nullopt;
}

bool MatrixView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Handled here even when there is no help text, since the point may have left a cell for a
        // gap.
        showToolTipAt(*this, *help, helpAt(help->pos()));
        return true;
    }
    return QWidget::event(event);
}

void MatrixView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = mEnv.appearance();
    // This is the bounding box of the dirty region, so cells lying between two changed ones may be
    // drawn again too.
    const QRectF dirty = event->rect();
    const RangeGridDrag::Geometry& g = mGeometry;

    painter.setFont(headerStyle.font(g.ws));
    painter.setPen(Palette::textSecondary.resolve(appearance));
    for (int line = 0; line < lines; ++line) {
        for (const QRectF& box : {g.columnHeaderRect(line), g.rowHeaderRect(line)})
            if (box.intersects(dirty))
                painter.drawText(box, Qt::AlignCenter, rankLetter(line));
    }
    for (int index = 0; index < cellCount; ++index) {
        const QRectF rect = g.cellRect(index / lines, index % lines);
        if (rect.intersects(dirty))
            GridCell::paint(painter, rect, mSpecs[std::size_t(index)], appearance);
    }
    // The ring comes after the cells so that none of them paints over it, and the hint comes last
    // because it lies on top of both.
    if (hasFocus()) {
        const QRectF rect = g.cellRect(mCurrent / lines, mCurrent % lines);
        FocusRing ring = FocusRing::standard();
        // The ring is drawn inside the cell, inset by its own width, so its radius shrinks by the
        // same amount. A ring wider than the scaled corner gives a radius of zero, not a negative
        // one.
        ring.cornerRadius = std::max(0.0, 4 * g.ws - ring.width);
        ring.paint(painter, rect.adjusted(ring.width, ring.width, -ring.width, -ring.width), appearance);
    }
    if (mShowsHint) {
        const QRectF box = hintRect();
        QPainterPath shape;
        shape.addRoundedRect(box, 8 * g.ws, 8 * g.ws);
        LiftedSurface::paint(painter, shape, Palette::surface.resolve(appearance), Shadow::card(), appearance);
        painter.setFont(hintStyle.font(g.ws));
        painter.setPen(Palette::textSecondary.resolve(appearance));
        painter.drawText(box, Qt::AlignCenter, emptyHint);
    }
}

void MatrixView::resizeEvent(QResizeEvent*)
{
    relayout();
}

void MatrixView::hover(std::optional<int> index)
{
    // Moves within the same cell stop here; otherwise each mouse move would recompute the whole
    // grid.
    if (index == mHovered)
        return;
    mHovered = index;
    refreshCells();
}

void MatrixView::leaveEvent(QEvent*)
{
    hover(std::nullopt);
}

void MatrixView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Nothing is changed yet. The modifiers are kept from the press, so letting go of Shift or
    // Ctrl before the button does not alter what the click or drag does.
    mPress = Press{event->position(), event->modifiers()};
    event->accept();
}

void MatrixView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    const std::optional<ClassMeta::Cell> cell = mGeometry.cellAt(at);
    // The hover follows the pointer during a drag as well, so this comes before the test for a
    // press.
    hover(cell ? std::optional<int>(cell->row * lines + cell->col) : std::nullopt);
    if (!mPress || !(event->buttons() & Qt::LeftButton))
        return;
    if (mDragMode) {
        dragTo(at);
    } else if (QLineF(mPress->at, at).length() >= dragThreshold && startDrag(*mPress)) {
        // startDrag has already handled the press point; this second step covers the distance the
        // pointer travelled before the threshold was reached. A press on no cell or header leaves
        // startDrag false, and nothing happens.
        dragTo(at);
    }
}

void MatrixView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !mPress)
        return QWidget::mouseReleaseEvent(event);
    // Copied first, because the member is cleared before the drag ends or the click runs.
    const Press press = *mPress;
    mPress.reset();
    if (mDragMode)
        endDrag(event->position());
    else if (QLineF(press.at, event->position()).length() < dragThreshold)
        click(press);
}

// A header toggles its line; a cell goes by the modifiers and what is being edited.
void MatrixView::click(const Press& press)
{
    // Headers are tested first and ignore the modifiers.
    if (const std::optional<int> key = headerKeyAt(mGeometry, press.at)) {
        mModel->paintCells(cellsOfHeader(*key));
        return;
    }
    if (const std::optional<ClassMeta::Cell> cell = mGeometry.cellAt(press.at))
        clickCell(cell->row, cell->col, press.modifiers);
}

void MatrixView::pressCell(int row, int col)
{
    clickCell(row, col, Qt::NoModifier);
}

void MatrixView::clickCell(int row, int col, Qt::KeyboardModifiers modifiers)
{
    MatrixModel& model = *mModel;
    // The order of the tests is the rule. Shift selects even while a group is edited; an active
    // group takes the click before the range does; and with a selection present the click only
    // clears it, leaving the hand as it was, even with Ctrl held.
    if (modifiers & Qt::ShiftModifier)
        model.toggleSelection(row, col);
    else if (const std::optional<Uuid> group = model.activeGroupID())
        model.toggleMembership(row, col, *group);
    else if (!model.selectedCells().empty())
        model.clearSelection();
    else if (modifiers & Qt::ControlModifier)
        model.fillDownTo(row, col, mRankingOrder);
    else
        model.toggle(row, col);
}

// Fixes the drag's mode from where it began; a start on no cell or header starts nothing.
bool MatrixView::startDrag(const Press& press)
{
    MatrixModel& model = *mModel;
    if (const std::optional<int> key = headerKeyAt(mGeometry, press.at)) {
        // The first header decides for the whole drag: if its line is not yet completely full,
        // each line entered is filled, otherwise each is cleared.
        const bool add = !model.allFull(cellsOfHeader(*key));
        model.openGesture(u"Paint"_s);
        mDragMode = DragMode{DragMode::Kind::headers, add};
        // The first line is painted right here and remembered, so the dragTo that follows does not
        // paint it again while the pointer stays on it.
        mLastPainted = key;
        model.paintSelection(cellsOfHeader(*key), add);
        return true;
    }
    const std::optional<ClassMeta::Cell> cell = mGeometry.cellAt(press.at);
    if (!cell)
        return false;
    const int index = cell->row * lines + cell->col;
    if (press.modifiers & Qt::ShiftModifier) {
        // Starting on an unselected hand selects what is crossed, starting on a selected one
        // deselects it.
        mDragMode = DragMode{DragMode::Kind::selection, !model.selectedCells().contains(index)};
    } else if (const std::optional<Uuid> active = model.activeGroupID()) {
        const auto& groups = model.groups();
        const auto group =
            std::find_if(groups.begin(), groups.end(), [&](const RangeGroup& g) { return g.id == *active; });
        model.openGesture(u"Group Membership"_s);
        // Starting on a hand outside the group adds the hands crossed, starting on a member
        // removes them. An active id that matches no group counts as adding.
        mDragMode = DragMode{DragMode::Kind::membership, group == groups.end() || !group->cells.contains(index)};
    } else {
        model.openGesture(u"Paint"_s);
        // A start on a cell without weight paints hands in; a start on one with some weight, even
        // partial, takes hands out.
        mDragMode = DragMode{DragMode::Kind::range, model.cellState(cell->row, cell->col).weightedCount == 0};
    }
    // Applies the mode to the starting cell and gives mCellDrag its first point, from which the
    // next step continues.
    dragTo(press.at);
    return true;
}

// One move of the pointer: only cells newly crossed, or a header newly entered, reach the model.
void MatrixView::dragTo(const QPointF& point)
{
    MatrixModel& model = *mModel;
    // mDragMode must be set. mode.add stays fixed for the whole drag, so crossing cells in mixed
    // states leaves them alike and does not flip each one.
    const DragMode mode = *mDragMode;
    switch (mode.kind) {
    case DragMode::Kind::range:
        if (const std::vector<ClassMeta::Cell> cells = mCellDrag.step(point, mGeometry); !cells.empty())
            model.paintSelection(cells, mode.add);
        return;
    case DragMode::Kind::selection:
        if (const std::vector<ClassMeta::Cell> cells = mCellDrag.step(point, mGeometry); !cells.empty())
            model.setSelection(cells, mode.add);
        return;
    case DragMode::Kind::headers:
        // Moving off the headers keeps the last key, so coming back to the same header paints
        // nothing. Row and column keys differ, so one drag can cross from one kind to the other.
        if (const std::optional<int> key = headerKeyAt(mGeometry, point); key && key != mLastPainted)
            paintHeader(*key);
        return;
    case DragMode::Kind::membership: {
        // Read again on each move: if group editing ends during the drag, the remaining moves
        // change nothing.
        const std::optional<Uuid> group = model.activeGroupID();
        if (!group)
            return;
        std::set<int> indexes;
        for (const ClassMeta::Cell& cell : mCellDrag.step(point, mGeometry))
            indexes.insert(cell.row * lines + cell.col);
        if (!indexes.empty())
            model.setMembership(indexes, *group, mode.add);
        return;
    }
    }
}

void MatrixView::paintHeader(int key)
{
    mLastPainted = key;
    mModel->paintSelection(cellsOfHeader(key), mDragMode->add);
}

void MatrixView::endDrag(const QPointF& point)
{
    // The release point is applied while the mode is still set, since dragTo reads it, and before
    // the gesture closes, so the last step belongs to the gesture.
    dragTo(point);
    mModel->closeGesture();
    mDragMode.reset();
    mLastPainted.reset();
    // A fresh object forgets the last point; otherwise the next drag would continue from where
    // this one ended.
    mCellDrag = RangeGridDrag();
}

void MatrixView::contextMenuEvent(QContextMenuEvent* event)
{
    // A menu asked for by keyboard belongs to the current cell, wherever the pointer is, and opens
    // at that cell's centre.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const QRectF rect = mGeometry.cellRect(mCurrent / lines, mCurrent % lines);
        openMenu(mCurrent / lines, mCurrent % lines, mapToGlobal(rect.center().toPoint()));
    } else if (const std::optional<ClassMeta::Cell> cell = mGeometry.cellAt(event->pos()))
        openMenu(cell->row, cell->col, event->globalPos());
    event->accept();
}

void MatrixView::keyPressEvent(QKeyEvent* event)
{
    // Arrows and Enter on the number pad carry the keypad modifier; without removing it they would
    // match none of the tests below.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int row = mCurrent / lines;
    const int col = mCurrent % lines;
    // Arrows with Ctrl or Alt fall through to QWidget, so a parent can still use them.
    if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) {
        const bool select = modifiers == Qt::ShiftModifier;
        switch (event->key()) {
        case Qt::Key_Up: moveCurrent(row - 1, col, select); return;
        case Qt::Key_Down: moveCurrent(row + 1, col, select); return;
        case Qt::Key_Left: moveCurrent(row, col - 1, select); return;
        case Qt::Key_Right: moveCurrent(row, col + 1, select); return;
        default: break;
        }
    }
    if (modifiers == Qt::NoModifier &&
        (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        pressCell(row, col);
        return;
    }
    if ((modifiers == Qt::NoModifier && event->key() == Qt::Key_Menu) ||
        (modifiers == Qt::ShiftModifier && event->key() == Qt::Key_F10)) {
        const QRectF rect = mGeometry.cellRect(row, col);
        openMenu(row, col, mapToGlobal(rect.center().toPoint()));
        return;
    }
    QWidget::keyPressEvent(event);
}

// Moves the current cell, within the grid; with select, the cells left and reached join the
// selection.
void MatrixView::moveCurrent(int row, int col, bool select)
{
    // A move past the edge stays on the edge: row -1 becomes 0. There is no wrap to the next line.
    row = std::clamp(row, 0, lines - 1);
    col = std::clamp(col, 0, lines - 1);
    const int index = row * lines + col;
    // Done before the early return below, so Shift with an arrow at the edge still selects the
    // current hand, which is then both the cell left and the cell reached.
    if (select && mModel) {
        const std::vector<ClassMeta::Cell> cells = {{mCurrent / lines, mCurrent % lines}, {row, col}};
        mModel->setSelection(cells, true);
    }
    if (index == mCurrent)
        return;
    // The current cell is not part of a spec, so refreshCells would not notice the move. Both the
    // old and the new place are repainted, with 2 pixels to spare around the ring.
    update(mGeometry.cellRect(mCurrent / lines, mCurrent % lines).toAlignedRect().adjusted(-2, -2, 2, 2));
    mCurrent = index;
    update(mGeometry.cellRect(row, col).toAlignedRect().adjusted(-2, -2, 2, 2));
    if (hasFocus() && QAccessible::isActive()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        // Cells come first among the accessible children, so the cell index is also the child
        // index.
        focus.setChild(index);
        QAccessible::updateAccessibility(&focus);
    }
}

void MatrixView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The ring is painted only with focus, so gaining or losing it changes the current cell and
    // nothing else.
    update(mGeometry.cellRect(mCurrent / lines, mCurrent % lines).toAlignedRect().adjusted(-2, -2, 2, 2));
}

void MatrixView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update(mGeometry.cellRect(mCurrent / lines, mCurrent % lines).toAlignedRect().adjusted(-2, -2, 2, 2));
}

void MatrixView::openMenu(int row, int col, const QPoint& globalPos)
{
    // Removes a menu that is still open, so that at most one exists. Deleting null does nothing.
    delete mMenu.data();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    MenuItemStyle::apply(*menu, mEnv.theme());
    menu->setAccessibleName(ClassMeta::label(row, col));
    // A lambda cannot name itself, so it receives itself as the last argument and can fill
    // submenus to any depth.
    const auto addItem = [this, row, col](QMenu& into, const MatrixCellMenu::Item& item, const auto& self) -> void {
        using Kind = MatrixCellMenu::Item::Kind;
        if (item.kind == Kind::divider) {
            into.addSeparator();
            return;
        }
        if (item.kind == Kind::submenu) {
            QMenu* sub = into.addMenu(item.title);
            for (const MatrixCellMenu::Item& child : item.children)
                self(*sub, child, self);
            return;
        }
        QAction* action = into.addAction(item.title);
        action->setEnabled(item.enabled);
        if (item.destructive)
            MenuItemStyle::markDestructive(*action);
        // The item is captured by copy: popup returns at once, and the list built below is gone by
        // the time an entry is chosen. The row and column stay those of the right-click, even if
        // the current cell moves on.
        connect(action, &QAction::triggered, this, [this, item, row, col] {
            if (item.command == MatrixCellMenu::Command::adjustFrequency)
                openFrequency(row, col);
            else if (mModel)
                MatrixCellMenu::run(item, *mModel, row, col, mBlocks);
        });
    };
    // The list is built from the model as it stands now. The clipboard is shared by the class and
    // not tied to one model, so a frequency copied at one seat enables Paste at another.
    for (const MatrixCellMenu::Item& item :
         MatrixCellMenu::items(*mModel, row, col, MatrixModel::frequencyClipboard().has_value()))
        addItem(*menu, item, addItem);
    mMenu = menu;
    menu->popup(globalPos);
}

void MatrixView::openFrequency(int row, int col)
{
    if (!mModel)
        return;
    // The cells are fixed when the popover opens: the whole selection if this hand is one of at
    // least two selected, otherwise this hand alone.
    if (MatrixCellMenu::actsOnSelection(*mModel, row, col))
        mFrequencyCells = mModel->selectedCellList();
    else
        mFrequencyCells = {{row, col}};
    // An invisible child laid over the cell gives the popover something to point at, since cells
    // are painted and not widgets. It is made once and moved for later openings, and it takes
    // neither mouse nor focus, so the grid beneath keeps working.
    if (!mFrequencyCell) {
        mFrequencyCell = new QWidget(this);
        mFrequencyCell->setAttribute(Qt::WA_TransparentForMouseEvents);
        mFrequencyCell->setAttribute(Qt::WA_NoSystemBackground);
        mFrequencyCell->setFocusPolicy(Qt::NoFocus);
        mFrequencyAnchor = inWindowPopover(mFrequencyCell, u"Frequency"_s, mEnv.theme(), [this]() -> QWidget* {
            if (!mModel)
                return nullptr;
            // The content is built from the members and not from captured copies, so one anchor
            // serves later openings with other cells or another model.
            return new WeightPopover(
                *mModel, mFrequencyCells, mSession,
                [anchor = QPointer<InWindowPanelAnchor>(mFrequencyAnchor)] {
                    if (anchor)
                        anchor->setPresented(false);
                },
                mEnv.theme());
        });
    }
    // An open popover is dismissed before the anchor moves, so the next one is presented for the
    // new cells and at the new place.
    mFrequencyAnchor->setPresented(false);
    mFrequencyCell->setGeometry(mGeometry.cellRect(row, col).toAlignedRect());
    mFrequencyCell->show();
    mFrequencyAnchor->setPresented(true);
}

} // namespace corvane
