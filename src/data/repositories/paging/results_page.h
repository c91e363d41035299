#pragma once

#include "core/json/api_answer.h"
#include "core/json/fetch_error.h"
#include "core/json/json_reader.h"

namespace kivorel {

// Reads a numbered page of the lists' answers: {"results": [records], "totalpage": n}.
// `Page` has `results` (a vector of records with `fromJson`) and an int `totalpage`,
// kept at its default when the answer leaves it out or sends null.
template <class Page>
Page readResultsPage(const json::MaybeAnswer &answer)
{
    if (!answer)
        throw json::FetchError::expectedListAndTotal();
    const json::Json &body = answer->body;
    if (!body.is_object())
        json::failKind(json::Path{}, json::Kind::Object, body);
    const auto results = body.find("results");
    if (results == body.end() || !results->is_array())
        throw json::FetchError::expectedListAndTotal();
    const json::Path root;
    json::checkRows(*results, json::Path{&root, "results"});
    using Result = typename decltype(Page::results)::value_type;
    Page page;
    page.results.reserve(results->size());
    std::size_t i = 0;
    for (const auto &element : *results) {
        if (!element.is_object())
            json::failKind(json::Path{&root, "results", i}, json::Kind::Object, element);
        page.results.push_back(Result::fromJson(element));
        ++i;
    }
    const auto total = body.find("totalpage");
    if (total != body.end() && !total->is_null()) {
        if (!total->is_number_integer())
            json::failKind(json::Path{&root, "totalpage"}, json::Kind::Whole, *total);
        page.totalpage = total->get<int>();
    }
    return page;
}

} // namespace kivorel
