#pragma once

#include <QAccessible>
#include <QAccessibleWidget>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace corvane {

class HomeBlocksView;

// Home's column to assistive technology, row by row: the widget a row holds, or an item per
// painted row, or for a row of spots each spot as an item followed by its star toggle. The
// painted parts' interfaces are made when first asked for and go with the rows' reset; the list
// of parts is read again whenever the rows show something else.
class HomeBlocksAccessible final : public QAccessibleWidget {
public:
    struct Part {
        enum class Kind { widget, row, cell, star };
        Kind kind = Kind::row;
        int row = 0;
        // The cell's place in its row, for a cell and its star.
        int cell = 0;
        auto operator<=>(const Part&) const = default;
    };

    explicit HomeBlocksAccessible(HomeBlocksView* view);
    ~HomeBlocksAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // The first child a row reads as; none for a hidden row.
    std::optional<int> firstChildOf(int row) const;
    // The child that stands for the entry the keys are on: a Starred row's cell, else the row's
    // first child.
    std::optional<int> currentChildOf(int row, int cell) const;
    // The rows were reset: the painted parts made for them go.
    void dropParts() const;

private:
    HomeBlocksView* view() const;
    void refresh() const;
    QAccessibleInterface* interfaceOf(const Part& part) const;
    std::optional<Part> partAt(const QPoint& at) const;

    mutable std::vector<Part> mParts;
    mutable std::map<Part, int> mIndexes;
    mutable std::optional<std::uint64_t> mListedAt;
    mutable std::map<Part, QAccessible::Id> mIDs;
};

} // namespace corvane
