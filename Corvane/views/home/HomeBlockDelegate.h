#pragma once

#include "Corvane/views/home/HomeEntryPixmaps.h"
#include "Corvane/views/home/HomeFolderRow.h"
#include "CorvaneCore/base/Uuid.h"

#include <QStyledItemDelegate>

#include <map>
#include <optional>
#include <vector>

class QAbstractItemView;

namespace corvane {

class HomeSpotEntry;
class StartPageController;
class Theme;

// Sizes and paints the rows of Home's main column. A row that holds a widget is as tall as the
// widget at the column's width; spot rows are the spot entry's; the section titles and folder
// rows are painted here. Every row ends with the column's 8-point gap.
class HomeBlockDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    HomeBlockDelegate(const Theme& theme, StartPageController& page, QAbstractItemView& view);

    HomeSpotEntry& spotEntry() const { return *mSpotEntry; }
    // The spot entry's own rectangle in a row: the row without its gap.
    QRect entryRect(const QRect& row) const;
    // What a row paints inside it: the row without its gap or the room over a section's
    // title, and a folder's spots and placeholder indented under its header.
    QRect contentRect(const QModelIndex& index) const;
    HomeFolderRow::Content folderRow(const QModelIndex& index, bool hovering) const;

    // One spot entry of a row, where it stands in the viewport.
    struct Cell {
        Uuid spotID;
        bool inStarred = false;
        QRect rect;
    };
    std::vector<Cell> cells(const QModelIndex& index) const;
    std::optional<Cell> cellAt(const QModelIndex& index, const QPoint& at) const;
    // The star toggle of a cell in the viewport, while the cell shows one.
    std::optional<QRectF> starRect(const Cell& cell) const;
    // A click on a cell: on its star it stars or unstars the spot, elsewhere the entry takes it.
    void click(const Cell& cell, bool onStar, Qt::KeyboardModifiers modifiers) const;
    // Where a folder row shows its name, and the rename field over it.
    QRect folderNameRect(const QModelIndex& index) const;
    // The delete cross of a folder row in the viewport, while the row shows it.
    std::optional<QRectF> deleteCross(const QModelIndex& index, bool rowHovered) const;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The workspace scale or the column's width changed: every row is measured again.
    void rowsResized();
    // Repaints the rows in view whose look differs from the one they last painted, and no
    // other: a key typed or a pointer moved that leaves a row as it was costs it nothing.
    void updateChangedRows();

    // A row widget the page keeps across the model's resets: the view only hides it, so the
    // search field keeps its cursor and its typing while the rows under it change.
    static void keepAcrossResets(QWidget& widget);
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    // A row widget stands below the space its row keeps above it.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

private:
    // All a row paints besides the scale and the appearance.
    struct RowLook {
        // A spot's row holds one entry, a Starred row one per cell.
        std::vector<HomeEntryPixmaps::Look> entries;
        std::optional<HomeFolderRow::Content> folder;
        bool crossShown = false;
        bool crossHovered = false;
        bool placeholderHighlighted = false;
        bool current = false;
        int currentCell = 0;
        bool operator==(const RowLook&) const = default;
    };
    struct PaintedRow {
        QRect rect;
        RowLook look;
    };

    double ws() const;
    // Where a row's entry or folder stands, for the row at row in the viewport.
    QRect insideRect(const QModelIndex& index, const QRect& row) const;
    RowLook rowLook(const QModelIndex& index, const QRect& row, bool rowHovered) const;
    void paintStarredHeader(QPainter& painter, const QRectF& area) const;

    const Theme& mTheme;
    StartPageController& mPage;
    QAbstractItemView& mView;
    HomeSpotEntry* mSpotEntry = nullptr;
    // What each row painted last, by row, while it is in view.
    mutable std::map<int, PaintedRow> mPainted;
};

} // namespace corvane
