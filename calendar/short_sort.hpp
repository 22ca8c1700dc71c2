#pragma once

// Sorting the calendar's short lists (the ten plants at most) in place, equal items kept in
// their order: an insertion sort, as quick as any for so few items, and a small fraction of the
// code that std::stable_sort brings into the page's core.

#include <cstddef>
#include <utility>
#include <vector>

namespace pollen {

template <typename Item, typename Before>
void sortShortList(std::vector<Item> &items, Before before)
{
    for (std::size_t i = 1; i < items.size(); ++i)
        for (std::size_t j = i; j > 0 && before(items[j], items[j - 1]); --j)
            std::swap(items[j], items[j - 1]);
}

} // namespace pollen
