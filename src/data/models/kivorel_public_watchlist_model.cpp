/*
 * Supplies the special handling behind the count and images of a public list, and a toJson that
 * leaves out a missing image list. The readers fill an optional passed in by reference.
 */
#include "data/models/kivorel_public_watchlist_model.h"

#include <charconv>

namespace kivorel::public_watchlist {

void readLooseCount(const json::Json &value, std::optional<std::int64_t> &out, const json::Path &)
{
    if (value.is_number_integer()) {
        out = value.get<std::int64_t>();
        return;
    }
    const std::string text = json::textForm(value);
    std::int64_t parsed = 0;
    // from_chars stops at the first character it can't use, so "12a" parses as 12 but is refused
    // because end falls short of the text's end. A leading space or plus sign fails at once.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec == std::errc() && end == text.data() + text.size() && !text.empty())
        out = parsed;
    else
        out.reset();
}

json::Json writeCount(const std::optional<std::int64_t> &count)
{
    return count ? json::Json(*count) : json::Json(nullptr);
}

void readOptionalImages(const json::Json &value, std::optional<std::vector<std::string>> &out, const json::Path &where)
{
    watchlists::readImageTexts(value, out.emplace(), where);
}

json::Json writeOptionalImages(const std::optional<std::vector<std::string>> &images)
{
    return images ? json::Json(*images) : json::Json(nullptr);
}

} // namespace kivorel::public_watchlist

KIVOREL_RECORD_READ(kivorel::KivorelPublicWatchlistModel)

::kivorel::json::Json kivorel::KivorelPublicWatchlistModel::toJson() const
{
    // "images" only when there is a list.
    json::Json out = json::write(*this);
    // The generic write puts null here through writeOptionalImages; a null count is kept.
    if (!images)
        out.erase("images");
    return out;
}
