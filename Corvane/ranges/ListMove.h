#pragma once

#include <algorithm>
#include <cstddef>

namespace corvane {

// Moves the element at `from` to index `to`; the ones between shift one place toward its old
// place. Both indexes lie in the list.
template<typename List>
void moveElement(List& list, std::ptrdiff_t from, std::ptrdiff_t to)
{
    const auto first = list.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

// Where the element at `index` stands after moveElement(list, from, to).
constexpr int movedIndex(int index, int from, int to)
{
    if (index == from)
        return to;
    if (from < index && index <= to)
        return index - 1;
    if (to <= index && index < from)
        return index + 1;
    return index;
}

} // namespace corvane
