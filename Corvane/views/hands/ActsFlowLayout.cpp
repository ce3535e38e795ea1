/*
 * Flows a row's items onto lines that fit a width, measures the result and places the items. One
 * static breaker, lines(), carries the wrapping rule and learns sizes through two callbacks;
 * natural() and narrowed() build these from the layout's items. Height, size hint and placement
 * all go through that breaker with the same spacings, so the height given for a width matches the
 * lines later placed in it.
 */
#include "Corvane/views/hands/ActsFlowLayout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace corvane {

ActsFlowLayout::ActsFlowLayout(double hSpacing, double vSpacing, QWidget* parent)
    : RowFlowLayout(parent), mHSpacing(hSpacing), mVSpacing(vSpacing)
{
    setGap(hSpacing);
}

void ActsFlowLayout::setSpacing(double hSpacing, double vSpacing)
{
    if (hSpacing == mHSpacing && vSpacing == mVSpacing)
        return;
    mHSpacing = hSpacing;
    mVSpacing = vSpacing;
    mGap = hSpacing;
    invalidate();
}

std::vector<ActsFlowLayout::RowBox> ActsFlowLayout::lines(int count, const Natural& natural, const Narrowed& narrowed,
                                                          double width, double hSpacing)
{
    std::vector<RowBox> closed;
    RowBox line;
    double x = 0;
    for (int i = 0; i < count; ++i) {
        QSizeF size = natural(i);
        if (size.width() > width)
            size = narrowed(i, width);
        // x already holds the gap after the previous item. With width 100 and spacing 6, items of
        // 40 and 50 share a line (46 + 50 = 96); then x is 102 and a 30 goes to the next.
        if (!line.items.empty() && x + size.width() > width) {
            closed.push_back(std::move(line));
            // The move leaves the old height in place, so the line is reset whole; otherwise a low
            // line would inherit it.
            line = {};
            x = 0;
        }
        line.items.push_back({i, size});
        x += size.width() + hSpacing;
        line.height = std::max(line.height, size.height());
    }
    if (!line.items.empty())
        closed.push_back(std::move(line));
    return closed;
}

QSizeF ActsFlowLayout::sizeThatFits(std::optional<double> width, int count, const Natural& natural,
                                    const Narrowed& narrowed, double hSpacing, double vSpacing)
{
    const double offered = width.value_or(unboundedWidth);
    const std::vector<RowBox> broken = lines(count, natural, narrowed, offered, hSpacing);
    double height = 0;
    for (const RowBox& line : broken)
        height += line.height;
    // The guard matters: size() is unsigned, and 0 - 1 would wrap.
    if (!broken.empty())
        height += vSpacing * double(broken.size() - 1);
    return {offered, height};
}

ActsFlowLayout::Natural ActsFlowLayout::natural() const
{
    return [this](int index) { return QSizeF(mItems[index]->sizeHint()); };
}

ActsFlowLayout::Narrowed ActsFlowLayout::narrowed() const
{
    return [this](int index, double width) {
        QLayoutItem* item = mItems[index];
        // The item is asked in whole pixels, rounded down so that its height is not measured for
        // more room than there is.
        const int w = int(std::floor(width));
        return QSizeF(width, item->hasHeightForWidth() ? item->heightForWidth(w) : item->sizeHint().height());
    };
}

int ActsFlowLayout::heightForWidth(int width) const
{
    return int(std::ceil(
        sizeThatFits(double(width), int(mItems.size()), natural(), narrowed(), mHSpacing, mVSpacing).height()));
}

QSize ActsFlowLayout::sizeHint() const
{
    const std::vector<RowBox> one = lines(int(mItems.size()), natural(), narrowed(), unboundedWidth, mHSpacing);
    double width = 0;
    double height = 0;
    for (const RowBox& line : one) {
        for (const Item& item : line.items)
            width += item.size.width() + mHSpacing;
        height = std::max(height, line.height);
    }
    // Takes off the gap after the last item; without items that would leave -mHSpacing, hence the
    // floor at zero.
    return {int(std::ceil(std::max(0.0, width - mHSpacing))), int(std::ceil(height))};
}

QSize ActsFlowLayout::minimumSize() const
{
    return {0, 0};
}

void ActsFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    double y = rect.top();
    for (const RowBox& line : lines(int(mItems.size()), natural(), narrowed(), rect.width(), mHSpacing)) {
        double x = rect.left();
        for (const Item& item : line.items) {
            // Positions add up as fractions and are rounded here, so rounding errors do not build
            // up along a line.
            mItems[item.index]->setGeometry(QRect(int(std::lround(x)), int(std::lround(y)),
                                                  int(std::lround(item.size.width())),
                                                  int(std::lround(item.size.height()))));
            x += item.size.width() + mHSpacing;
        }
        y += line.height + mVSpacing;
    }
}

} // namespace corvane
