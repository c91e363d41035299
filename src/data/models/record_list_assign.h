#pragma once

#include "data/models/record_list_model.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace kivorel {

// The rows of `list` become `next`: a row at the same place is replaced only when it
// differs, the surplus leaves from the end, the rest is appended. A view keeps the
// delegates of every place both lists have (a new page of the same size makes none).
template <class T>
void assignRows(RecordListModel<T> &list, std::vector<T> next)
{
    const std::size_t kept = std::min(list.rows().size(), next.size());
    for (std::size_t i = 0; i < kept; ++i)
        if (!(list.rows()[i] == next[i]))
            list.replace(int(i), std::move(next[i]));
    while (list.rows().size() > next.size())
        list.remove(int(list.rows().size()) - 1);
    if (next.size() > kept)
        list.append(std::vector<T>(std::make_move_iterator(next.begin() + std::ptrdiff_t(kept)),
                                   std::make_move_iterator(next.end())));
}

} // namespace kivorel
