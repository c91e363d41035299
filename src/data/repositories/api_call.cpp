/*
 * Sits between ApiBaseCore and the repositories. Each call wrapper creates its own core, awaits
 * one request and passes the response to toAnswer; exceptions are not caught here, so callers must
 * handle them. jsonToQml stands apart from the calls and converts a JSON tree recursively.
 */
#include "data/repositories/api_call.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace kivorel {

json::MaybeAnswer toAnswer(std::optional<ApiResponse> response)
{
    if (!response)
        return std::nullopt;
    json::ApiAnswer answer;
    answer.status = response->status;
    // A discarded value marks text that failed to parse. Keeping the text as a string lets the
    // readers' is_object and is_array checks reject it normally.
    if (response->json.is_discarded())
        answer.body = response->body.toStdString();
    else
        answer.body = std::move(response->json);
    return answer;
}

QCoro::Task<json::MaybeAnswer> apiGet(std::string path)
{
    // The core and the target are locals of the coroutine, so they outlive the suspension until
    // the request ends.
    auto api = ApiBaseCore::create();
    const QString target = QString::fromStdString(path);
    auto response = co_await api.getHTTP(target);
    co_return toAnswer(std::move(response));
}

// The body is held by value for the same reason: it must last through the co_await.
QCoro::Task<json::MaybeAnswer> apiPost(std::string path, json::Json body)
{
    auto api = ApiBaseCore::create();
    const QString target = QString::fromStdString(path);
    auto response = co_await api.postHTTP(target, body);
    co_return toAnswer(std::move(response));
}

QCoro::Task<json::MaybeAnswer> apiPostOrdered(std::string path, nlohmann::ordered_json body)
{
    auto api = ApiBaseCore::create();
    const QString target = QString::fromStdString(path);
    auto response = co_await api.postOrderedHTTP(target, body);
    co_return toAnswer(std::move(response));
}

QVariant jsonToQml(const json::Json &value)
{
    switch (value.type()) {
    case json::Json::value_t::boolean:
        return value.get<bool>();
    case json::Json::value_t::number_integer:
        return qlonglong(value.get<std::int64_t>());
    // Needs its own case: 18446744073709551615 does not fit a signed 64-bit integer.
    case json::Json::value_t::number_unsigned:
        return qulonglong(value.get<std::uint64_t>());
    case json::Json::value_t::number_float:
        return value.get<double>();
    case json::Json::value_t::string:
        return QString::fromStdString(value.get_ref<const std::string &>());
    case json::Json::value_t::array: {
        QVariantList list;
        list.reserve(qsizetype(value.size()));
        for (const auto &e : value)
            list.push_back(jsonToQml(e));
        return list;
    }
    case json::Json::value_t::object: {
        // QVariantMap sorts by key, so the order of the object's members is not carried over.
        QVariantMap map;
        for (auto it = value.begin(); it != value.end(); ++it)
            map.insert(QString::fromStdString(it.key()), jsonToQml(it.value()));
        return map;
    }
    // Besides null, binary and discarded values also end as an invalid QVariant.
    default:
        return {};
    }
}

} // namespace kivorel
