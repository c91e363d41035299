#include "models/kivorel_search_response_model.h"

#include <cmath>
#include <cstdio>

namespace kivorel::search {

Results Results::fromJson(const json::Json &j) { return json::read<Results>(j); }
json::Json Results::toJson() const { return json::write(*this); }

KivorelSearchResponseModel KivorelSearchResponseModel::fromJson(const json::Json &j)
{
    return json::read<KivorelSearchResponseModel>(j);
}
json::Json KivorelSearchResponseModel::toJson() const { return json::write(*this); }

std::string postIdText(const std::optional<json::Number> &id)
{
    if (!id)
        return {};
    if (id->isInteger())
        return std::to_string(std::get<std::int64_t>(id->value));
    const double d = std::get<double>(id->value);
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", d);
        return buf;
    }
    return id->text();
}

} // namespace kivorel::search
