#pragma once

#include "data/models/cast_item.h"
#include "data/models/kivorel_search_data_model.h"
#include "data/repositories/search/search_fetch.h"

#include <QString>
#include <QVariantList>

#include <optional>
#include <vector>

namespace kivorel::catalogue {

// Writes the global filter of a key of the filter dialog and the search page
// ("searchOrder", "advsgenre", "FourK", ...); false for an unknown key, which writes nothing.
bool _updateValue(const QString &key, const std::optional<QString> &value);

// The label of a sort value "0" to "5"; the empty text for any other.
QString _updatePostOrderLabel(const std::optional<QString> &value);

// The options of a pick sheet by the key it writes ("advscountry", "searchLanguage",
// "advsgenre", "searchOrder", "metascore"; "minadvsimdbrate" is the local list "1" to "10").
// None when the record lacks the list.
std::optional<std::vector<CastItem>> sheetOptions(const search::KivorelSearchDataModel &record, const QString &key);
std::vector<CastItem> imdbMinimumOptions();

// The options whose label holds the typed text, compared in lower case, in order.
std::vector<CastItem> filterOptions(const std::vector<CastItem> &options, const QString &typed);
QVariantList toQml(const std::vector<CastItem> &options);

// A year field's text: digits only, at most four.
bool acceptableYear(const QString &text);

// What the search page sends: every global filter, the page and the text; never the
// excluded country, suggestions, online play or a page size.
search::SearchQuery searchPageQuery(const QString &text, int page);

// A switch is on when its filter holds exactly "yes".
bool switchOn(const std::optional<QString> &filter);

} // namespace kivorel::catalogue
