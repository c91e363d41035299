#pragma once

#include "data/repositories/watchlist/seen_init_provider.h"

#include <QString>

#include <string>

namespace kivorel {

// The nine list filters of the watch history and the wishlist as a query tail: each key
// only when its value is set, in one fixed order, the value percent-encoded as a URI
// component; an empty value is set and keeps its key.
class FilterQueryBuilder {
public:
    explicit FilterQueryBuilder(SeenFilters filters = {}) : m_filters(std::move(filters)) { }

    // The process-wide search filters as they stand.
    static FilterQueryBuilder fromGlobals();

    // What a year field stores: trimmed, Persian and Arabic digits as Latin, the default
    // when nothing is left.
    static QString yearValue(const QString &typed, const QString &fallback);
    // Both year fields into the global year filters (the defaults for empty ones).
    static void storeYears(const QString &from, const QString &to);

    const SeenFilters &filters() const { return m_filters; }
    // "&sorder=…&advsgenre=…" and so on; "" when none is set.
    std::string tail() const;

private:
    SeenFilters m_filters;
};

} // namespace kivorel
