#include "Corvane/components/design/TabOrder.h"

#include <QRect>

#include <algorithm>
#include <iterator>

namespace corvane::TabOrder {

namespace {

bool isStop(const QWidget& widget, const QWidget& part)
{
    return (widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget.focusProxy() && widget.isEnabled() &&
           widget.isVisibleTo(&part) && part.isVisible();
}

// The stops of one part in reading order: sorted by their tops, a stop whose middle lies above
// the bottom of the row's first stop joins that row, and each row goes from the left. A row
// holds at least its first stop, so the rows always come to an end; a stop with no area, which
// no one can see or click, is left out.
void appendInReadingOrder(QWidget& part, std::vector<QWidget*>& into)
{
    struct Placed {
        QWidget* widget;
        QRect rect;
    };
    std::vector<Placed> placed;
    const auto place = [&placed](QWidget* widget, QRect rect) {
        if (!rect.isEmpty())
            placed.push_back({widget, rect});
    };
    if (isStop(part, part))
        place(&part, QRect(QPoint(0, 0), part.size()));
    for (QWidget* child : part.findChildren<QWidget*>())
        if (isStop(*child, part))
            place(child, QRect(child->mapTo(&part, QPoint(0, 0)), child->size()));
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.rect.top() < b.rect.top(); });
    auto row = placed.begin();
    while (row != placed.end()) {
        const int bottom = row->rect.bottom();
        auto end =
            std::find_if(std::next(row), placed.end(), [&](const Placed& p) { return p.rect.center().y() > bottom; });
        std::stable_sort(row, end, [](const Placed& a, const Placed& b) { return a.rect.left() < b.rect.left(); });
        for (auto it = row; it != end; ++it)
            into.push_back(it->widget);
        row = end;
    }
}

} // namespace

std::vector<QWidget*> stops(const std::vector<QWidget*>& parts)
{
    std::vector<QWidget*> found;
    for (QWidget* part : parts)
        if (part && part->isVisible())
            appendInReadingOrder(*part, found);
    return found;
}

void apply(const std::vector<QWidget*>& stops)
{
    for (std::size_t index = 1; index < stops.size(); ++index)
        if (stops[index - 1]->window() == stops[index]->window())
            QWidget::setTabOrder(stops[index - 1], stops[index]);
}

} // namespace corvane::TabOrder
