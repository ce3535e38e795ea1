#pragma once

#include <QLayout>
#include <QList>

#include <vector>

namespace corvane {

// The items and the gap of a layout that wraps them in rows; it owns its items.
class RowFlowLayout : public QLayout {
    Q_OBJECT

public:
    ~RowFlowLayout() override;

    // Between items in a row and between rows; an equal gap changes nothing.
    void setGap(double gap);
    double gap() const { return mGap; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(mItems.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }

protected:
    explicit RowFlowLayout(QWidget* parent);

    QList<QLayoutItem*> mItems;
    double mGap = 0;
};

// Items left to right at their own sizes, wrapped greedily onto further rows, each row on the
// top edge of its line. The first item of a row never wraps, however wide it is. Without a
// width to fit, it wraps at 320.
class FlowLayoutLite final : public RowFlowLayout {
    Q_OBJECT

public:
    static constexpr int unboundedWidth = 320;

    explicit FlowLayoutLite(QWidget* parent = nullptr);

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out in a width from a corner; places them only when asked. Gives the
    // height taken.
    double flow(double left, double top, double width, bool place) const;
};

// Chips of one size, the first item's, in rows of as many as fit.
class ChipFlowLayout final : public RowFlowLayout {
    Q_OBJECT

public:
    explicit ChipFlowLayout(QWidget* parent = nullptr);

    // The chips in each row for count chips of chipWidth in width: all in one row when the
    // width is unbounded (infinite), else ⌊(width + gap) ÷ (chipWidth + gap)⌋ a row, at least 1.
    // A chip and gap of no width, or a width that is no number, puts one chip in each row.
    static std::vector<int> rowCounts(int count, double width, double chipWidth, double gap);

    int heightForWidth(int width) const override;
    // All chips in one row.
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

    // The rows' size in a width: as wide as the first, fullest row.
    QSizeF sizeFor(double width) const;

private:
    QSizeF chipSize() const;
};

} // namespace corvane
