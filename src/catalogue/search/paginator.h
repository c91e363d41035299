#pragma once

// The numbered page bar lives with the data layer, so the account's lists share it.
#include "data/paging/paginator.h"

namespace kivorel::catalogue {
using kivorel::currentPageProvider;
using kivorel::PaginatorPlace;
using kivorel::PaginatorSlot;
using kivorel::paginatorSlots;
using kivorel::PaginatorState;
} // namespace kivorel::catalogue
