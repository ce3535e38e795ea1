#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QString>
// clang-format on

#include "Corvane/components/design/Block.h"

#include <cstdint>
#include <vector>

namespace corvane {

class MatrixModel;

namespace GroupOptions {

enum class Kind : std::uint8_t { colors, locks };

struct Item {
    QString title;
    Kind kind = Kind::colors;

    bool operator==(const Item&) const = default;
};

// Nothing without groups; else the colours item ("Show All Colors on Grid" while some group
// hides its colour, else "Hide All Colors on Grid") and the locks item ("Lock All Groups" while
// some group is unlocked, else "Unlock All Groups").
std::vector<Item> items(const MatrixModel& model);
// Runs an item: the colours are no undo step, the locks one.
void choose(Kind kind, MatrixModel& model);

} // namespace GroupOptions

// The Groups block's tool: a menu of the two commands on all of the seat's groups. It shows
// nothing, and takes no room in the title row, while the seat has no groups.
class GroupOptionsTool final : public BlockTool {
    Q_OBJECT

public:
    GroupOptionsTool(MatrixModel& model, const Theme& theme, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    void setVisible(bool visible) override;

private:
    void groupsChanged();

    MatrixModel& mModel;
    bool mWanted = false;
};

} // namespace corvane
