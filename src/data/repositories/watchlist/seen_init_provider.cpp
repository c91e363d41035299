/*
 * Builds the request path for one page of the watch history and reads the answer into entries and
 * a page count. The path is the page number followed by the filter tail from FilterQueryBuilder.
 * Reading is all or nothing: one bad element or count throws and no partial page comes out, while
 * an absent or null count leaves the default of 1.
 */
#include "data/repositories/watchlist/seen_init_provider.h"

#include "core/json/fetch_error.h"
#include "data/repositories/api_call.h"
#include "data/repositories/watchlist/filter_query_builder.h"

#include <charconv>

namespace kivorel {

std::string encodeUriComponent(const QString &value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const QByteArray utf8 = value.toUtf8();
    std::string out;
    out.reserve(std::size_t(utf8.size()));
    // Escapes bytes, not characters, so a letter outside ASCII becomes several escapes: "é" gives
    // "%C3%A9".
    for (const char ch : utf8) {
        // A plain char may be signed, and a byte above 127 would then give a negative index into
        // kHex.
        const auto c = static_cast<unsigned char>(ch);
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                          || std::string_view("-_.!~*'()").find(char(c)) != std::string_view::npos;
        if (keep) {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::string kivorelSeenListPath(int page, const SeenFilters &filters)
{
    return "getViewsv2?page=" + std::to_string(page) + "&per_page=18" + FilterQueryBuilder(filters).tail();
}

SeenListResponse kivorelSeenListFromAnswer(const json::MaybeAnswer &answer)
{
    if (!answer)
        throw json::FetchError::expectedList();
    const json::Json &body = answer->body;
    if (!body.is_object())
        json::failKind(json::Path{}, json::Kind::Object, body);
    const auto results = body.find("results");
    if (results == body.end() || !results->is_array())
        throw json::FetchError::expectedList();
    json::checkRows(*results, json::Path{});
    SeenListResponse page;
    page.results.reserve(results->size());
    std::size_t i = 0;
    for (const auto &element : *results) {
        if (!element.is_object())
            json::failKind(json::Path{nullptr, nullptr, i}, json::Kind::Object, element);
        page.results.push_back(seen::Result::fromJson(element));
        ++i;
    }
    const auto total = body.find("totalpage");
    if (total != body.end() && !total->is_null()) {
        const std::string text = json::textForm(*total);
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars stops at the first character it cannot use, so the end has to be checked as
        // well: "12" is read, "12.5" stops at the point and is refused. A number too large for int
        // fails through the error code.
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            json::failWith(json::Path{nullptr, "totalpage"}, "not a whole number");
        page.totalPage = value;
    }
    return page;
}

QCoro::Task<SeenListResponse> kivorelSeenListData(int page, SeenFilters filters)
{
    const auto answer = co_await apiGet(kivorelSeenListPath(page, filters));
    co_return kivorelSeenListFromAnswer(answer);
}

} // namespace kivorel
