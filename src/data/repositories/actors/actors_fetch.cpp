/*
 * Builds the relative paths of the people requests, sends them through apiGet and turns the
 * answers into models. Each request has a path function, a reader of the answer and a coroutine
 * that joins the two around one co_await, so paths and readers can be used without a network. The
 * readers differ in strictness: the directory reader throws on a wrong shape, the person reader
 * falls back to an empty record, and the works readers log the trouble and return what they could
 * read. Nothing is kept between calls.
 */
#include "data/repositories/actors/actors_fetch.h"

#include "core/json/fetch_error.h"
#include "data/repositories/api_call.h"
#include "data/repositories/query_encoding.h"

#include <QDebug>

namespace kivorel::actors {

namespace {

std::string enc(const QString &value) { return encodeQueryValue(value.toStdString()); }

// Shared by films and series: T needs a static fromJson, and key names the list in the body. A bad
// list costs the whole page, a bad entry only itself.
template <class T>
std::vector<T> worksFromAnswer(const json::MaybeAnswer &answer, const char *key, const char *listError,
                               const char *itemError)
{
    std::vector<T> out;
    // This case returns without a log line; a missing list below is logged.
    if (!answer || !answer->body.is_object())
        return out;
    const auto it = answer->body.find(key);
    // The end test comes first because end() must not be dereferenced.
    if (it == answer->body.end() || !it->is_array()) {
        qDebug().noquote() << QString::fromLatin1(listError) + QStringLiteral("Expected a list");
        return out;
    }
    // The whole list is checked before a row is read, so a throw here returns an empty page, not a
    // partial one.
    try {
        json::checkRows(*it, json::Path{});
    } catch (const std::exception &e) {
        qDebug().noquote() << QString::fromLatin1(listError) + QString::fromUtf8(e.what());
        return out;
    }
    for (const auto &element : *it) {
        // The try sits inside the loop, so one failing entry is logged and skipped while the
        // others keep their order.
        try {
            // Thrown rather than skipped, so a non-object entry takes the same logged path as a
            // fromJson failure.
            if (!element.is_object())
                throw json::FetchError::expectedMap();
            out.push_back(T::fromJson(element));
        } catch (const std::exception &e) {
            qDebug().noquote() << QString::fromLatin1(itemError) + QString::fromUtf8(e.what());
        }
    }
    return out;
}

} // namespace

std::string kivorelCastListPath(const QString &name, const QString &gender, int page, const QString &profession)
{
    // The two numbers come first, so every optional value can simply start with "&". Name "A&B" on
    // page 2 gives "cast?page=2&per_page=18&actor_name=A%26B".
    std::string path = "cast?page=" + std::to_string(page) + "&per_page=18";
    if (!name.isEmpty())
        path += "&actor_name=" + enc(name);
    if (!gender.isEmpty())
        path += "&gender=" + enc(gender);
    if (!profession.isEmpty())
        path += "&profession=" + enc(profession);
    return path;
}

KivorelCastListModel kivorelCastListFromAnswer(json::MaybeAnswer answer)
{
    // The order matters: contains must pass before operator[], which on this non-const body would
    // insert a null for a missing key.
    if (!answer || !answer->body.is_object() || !answer->body.contains("results")
        || !answer->body["results"].is_array())
        throw json::FetchError::expectedListAndTotal();
    return KivorelCastListModel::fromJson(answer->body);
}

// The arguments are taken by value, so the coroutine owns them however long it is suspended.
QCoro::Task<KivorelCastListModel> kivorelCastListData(QString name, QString gender, int page, QString profession)
{
    auto answer = co_await apiGet(kivorelCastListPath(name, gender, page, profession));
    co_return kivorelCastListFromAnswer(std::move(answer));
}

std::string kivorelActorPath(const QString &slug, const QString &role, const QString &sorder)
{
    // The role is sent even when empty, unlike the sort.
    std::string path = "actors?actor_slug=" + enc(slug) + "&role=" + enc(role) + "&paged=1&per_page=10";
    if (!sorder.isEmpty())
        path += "&sorder=" + enc(sorder);
    return path;
}

KivorelActorDetailModel kivorelActorFromAnswer(json::MaybeAnswer answer)
{
    if (!answer || !answer->body.is_object())
        return {};
    // A fromJson error is not caught here and reaches whoever awaits kivorelActorData.
    return KivorelActorDetailModel::fromJson(answer->body);
}

QCoro::Task<KivorelActorDetailModel> kivorelActorData(QString slug, QString role, QString sorder)
{
    auto answer = co_await apiGet(kivorelActorPath(slug, role, sorder));
    co_return kivorelActorFromAnswer(std::move(answer));
}

std::string kivorelActorWorksPath(Works works, const QString &slug, int page, const QString &role,
                                  const std::optional<QString> &sorder)
{
    // The parentheses are needed because + binds tighter than ?:. Series, page 3 gives
    // "&paged_series=3&per_page=10" after the role.
    std::string path = "actors?actor_slug=" + enc(slug) + "&role=" + enc(role)
                       + (works == Works::Films ? "&paged_movie=" : "&paged_series=") + std::to_string(page)
                       + "&per_page=10";
    if (sorder && !sorder->isEmpty())
        path += "&sorder=" + enc(*sorder);
    return path;
}

std::vector<Posts> kivorelActorPostsFromAnswer(const json::MaybeAnswer &answer)
{
    return worksFromAnswer<Posts>(answer, "posts", "Error parsing posts data: ", "Error parsing post item: ");
}

std::vector<Series> kivorelActorSeriesFromAnswer(const json::MaybeAnswer &answer)
{
    return worksFromAnswer<Series>(answer, "series", "Error parsing series data: ", "Error parsing series item: ");
}

QCoro::Task<std::vector<Posts>> kivorelActorPostsData(QString slug, int page, QString role,
                                                      std::optional<QString> sorder)
{
    // Errors of the request itself leave through the task; only parsing errors are absorbed by the
    // reader.
    auto answer = co_await apiGet(kivorelActorWorksPath(Works::Films, slug, page, role, sorder));
    co_return kivorelActorPostsFromAnswer(answer);
}

QCoro::Task<std::vector<Series>> kivorelActorSeriesData(QString slug, int page, QString role,
                                                        std::optional<QString> sorder)
{
    auto answer = co_await apiGet(kivorelActorWorksPath(Works::Series, slug, page, role, sorder));
    co_return kivorelActorSeriesFromAnswer(answer);
}

} // namespace kivorel::actors
