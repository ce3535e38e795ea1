#pragma once

#include "Corvane/views/analysis/FlowLayouts.h"

#include <QSizeF>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace corvane {

// A street row's entries side by side, broken onto further lines where the row is too narrow:
// lines are left-aligned, items top-aligned at their own sizes, nothing stretched. An item
// wider than the line is narrowed to it and still starts its own line. Lines are worked out
// again in every pass; nothing is cached.
class ActsFlowLayout final : public RowFlowLayout {
    Q_OBJECT

public:
    // The width a proposal without one counts as.
    static constexpr double unboundedWidth = 10000;

    struct Item {
        int index = 0;
        QSizeF size;

        bool operator==(const Item&) const = default;
    };
    struct RowBox {
        std::vector<Item> items;
        double height = 0;

        bool operator==(const RowBox&) const = default;
    };

    // The item's own size, and its size when offered only the width.
    using Natural = std::function<QSizeF(int index)>;
    using Narrowed = std::function<QSizeF(int index, double width)>;

    ActsFlowLayout(double hSpacing, double vSpacing, QWidget* parent = nullptr);

    double hSpacing() const { return mHSpacing; }
    double vSpacing() const { return mVSpacing; }
    // Equal spacings change nothing.
    void setSpacing(double hSpacing, double vSpacing);

    // The lines of count items in a width: an item starts a new line when the line has items
    // and x plus its width passes the width (exactly the width still fits).
    static std::vector<RowBox> lines(int count, const Natural& natural, const Narrowed& narrowed, double width,
                                     double hSpacing);
    // The size for a proposed width: that width (unboundedWidth without one) and the lines'
    // heights with the gaps between them; no height without items.
    static QSizeF sizeThatFits(std::optional<double> width, int count, const Natural& natural, const Narrowed& narrowed,
                               double hSpacing, double vSpacing);

    int heightForWidth(int width) const override;
    // Everything on one line, as wide as that line.
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    Natural natural() const;
    Narrowed narrowed() const;

    double mHSpacing = 0;
    double mVSpacing = 0;
};

} // namespace corvane
