#pragma once

#include <QAccessible>
#include <QListView>

#include <cstdint>

namespace corvane {

class HomeBlocksAccessible;

// Home's main column: a list view whose accessible children are what its rows paint (each spot
// of a row, each star toggle) and the widgets some rows hold, not one cell per model row. The
// keys move its current entry over the rows that stand for a spot or a folder, and across the
// cells of a Starred row; it shows that entry while the focus came other than by a click.
class HomeBlocksView final : public QListView {
    Q_OBJECT

public:
    explicit HomeBlocksView(QWidget* parent = nullptr);
    ~HomeBlocksView() override;

    // Counts the changes to what the rows show, such as a reset, a star or a row hidden: the
    // list of accessible parts is read again.
    std::uint64_t partsGeneration() const { return mPartsGeneration; }
    void partsChanged() { ++mPartsGeneration; }

    // The painted rows' accessible parts go with the rows they stood for.
    void reset() override;

    // The cell of the current row the keys are on: a Starred row holds several spots.
    int currentCell() const { return mCurrentCell; }
    // Makes a row and one of its cells current, without selecting anything; the column moves
    // to show it only when told to.
    void setCurrentEntry(const QModelIndex& index, int cell, bool reveal = false);
    // Rows the keys stop on: a spot's row, a Starred row and a folder's row.
    static bool takesKeys(const QModelIndex& index);
    // The current entry is drawn as focused: the list has the keys, not from a click.
    bool showsCurrent() const;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    friend class HomeBlocksAccessible;

    // The column's interface once one was made.
    HomeBlocksAccessible* accessible();
    // The accessible child that stands for a row, as the focus and selection events name it.
    void notifyRow(QAccessible::Event event, const QModelIndex& index);

    // The cells of a row: the spots of a Starred row, else one.
    int cellCount(const QModelIndex& index) const;
    // The next row from a row on that takes the keys, going down or up; none past the end.
    QModelIndex nextEntry(int from, int step) const;

    std::uint64_t mPartsGeneration = 0;
    bool mAccessibleMade = false;
    int mCurrentCell = 0;
    bool mByKeys = false;
    // setCurrentEntry is choosing the cell itself.
    bool mPlacing = false;
};

} // namespace corvane
