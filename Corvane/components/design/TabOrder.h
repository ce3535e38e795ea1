#pragma once

#include <QList>
#include <QWidget>

#include <vector>

namespace corvane {

// The order in which Tab walks a page's controls: part by part in the order given, and inside
// a part row by row from the top, each row from the left, as a reader's eye goes.
namespace TabOrder {

// The controls of the parts that take the focus by Tab and are shown, in that order. A part
// that is null or hidden adds nothing.
std::vector<QWidget*> stops(const std::vector<QWidget*>& parts);

// Puts the stops one after the other into their window's focus chain; the first keeps its
// place, and the widgets that are not stops keep theirs around them.
void apply(const std::vector<QWidget*>& stops);

} // namespace TabOrder

} // namespace corvane
