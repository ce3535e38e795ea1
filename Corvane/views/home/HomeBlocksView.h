#pragma once

#include <QAccessible>
#include <QListView>

#include <cstdint>

namespace corvane {

class HomeBlocksAccessible;

// Home's main column: a list view whose accessible children are what its rows paint (each spot
// of a row, each star toggle) and the widgets some rows hold, not one cell per model row.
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

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    friend class HomeBlocksAccessible;

    // The column's interface once one was made.
    HomeBlocksAccessible* accessible();
    // The accessible child that stands for a row, as the focus and selection events name it.
    void notifyRow(QAccessible::Event event, const QModelIndex& index);

    std::uint64_t mPartsGeneration = 0;
    bool mAccessibleMade = false;
};

} // namespace corvane
