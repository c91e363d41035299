/*
 * Feeds the fetch functions oversized or extremely nested JSON and checks that they give up
 * cleanly within bounds of time and memory. The nesting test talks to a real local server, while
 * the list test uses the fixture's network and goes through a table of readers, each with its path
 * and the document shape that puts the list where that reader looks. Each reader gets two answers
 * in turn, one huge and one just over the row limit. A reader may refuse by error or, where the
 * table says so, by giving no rows.
 */
#include "hostile_server.h"
#include "peak_memory.h"
#include "provider_fixture.h"

#include "core/json/fetch_error.h"
#include "core/json/json_reader.h"
#include "data/repositories/actors/actors_fetch.h"
#include "data/repositories/ads_service.h"
#include "data/repositories/charts/charts_fetch.h"
#include "data/repositories/dashboard/transactions_provider.h"
#include "data/repositories/details/comments_provider.h"
#include "data/repositories/details/detail_provider.h"
#include "data/repositories/faq/faq_provider.h"
#include "data/repositories/notifications/notifications_provider.h"
#include "data/repositories/requests/movies_requests_provider.h"
#include "data/repositories/search/search_fetch.h"
#include "data/repositories/splash/app_init_provider.h"
#include "data/repositories/tickets/department_provider.h"
#include "data/repositories/tickets/message_notifier.h"
#include "data/repositories/tickets/tickets_provider.h"
#include "data/repositories/user/user_detail_provider.h"
#include "data/repositories/watchlist/public_watchlist_notifier.h"
#include "data/repositories/watchlist/seen_init_provider.h"
#include "data/repositories/watchlist/watchlist_items_notifier.h"
#include "data/repositories/watchlist/watchlists_notifier.h"
#include "data/repositories/watchlist/wishlist_notifier.h"

#include <ctime>

using namespace kivorel;
using namespace kivorel::test;

// Every fetch that reads a document of the service gets one nested 300000 deep:
// it fails with the reader's error instead of exhausting the stack.
TEST_F(ProviderTest, DeeplyNestedAnswersFailWithTheReadersError)
{
    ApiBaseCore::setNetworkAccess(nullptr); // a real loopback server answers
    // The brackets are balanced, so the document is well formed and its depth is what the reader
    // has to object to. The handler below refers to this array, which is declared before the
    // server and so outlives it.
    const QByteArray deep = QByteArray(300000, '[') + QByteArray(300000, ']');
    HostileServer server(
        [&](HostileServer &s, QTcpSocket *socket, const QByteArray &) { s.answer(socket, 200, deep); });
    ASSERT_TRUE(server.listening());
    // The fetches take their base address from storage, so it has to be saved before the first one
    // starts.
    LocalStorageCore().save(LocalStorageCore::kAppUrl, server.baseUrl().toStdString());

    // The type of a stored exception can be learned only by throwing it again. Anything that is
    // not one of the two reader errors, such as a failed connection, gives false and so does not
    // pass for a refusal of the document.
    const auto readerError = [](const std::exception_ptr &error) {
        try {
            std::rethrow_exception(error);
        } catch (const json::ReadError &) {
            return true;
        } catch (const json::FetchError &) {
            return true; // "Expected a map" and the like
        } catch (...) {
            return false;
        }
    };
    const struct {
        const char *name;
        std::function<std::exception_ptr()> fetch;
    } cases[] = {
        {"splash", [] { return awaitTask(kivorelSplashData()).error; }},
        {"user", [] { return awaitTask(kivorelUserDetailData()).error; }},
        {"title", [] { return awaitTask(kivorelDetailData(kFilm)).error; }},
        {"comments", [] { return awaitTask(kivorelCommentsData(kFilm, 1)).error; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::exception_ptr error = c.fetch();
        // Has to come before the check below, because rethrowing a null exception_ptr is
        // undefined; a fetch that succeeded stops the test here.
        ASSERT_TRUE(error);
        EXPECT_TRUE(readerError(error));
    }
}

namespace {

// `rows` empty objects, in the list the reader looks for.
QByteArray listOf(const char *shape, qsizetype rows)
{
    QByteArray list;
    // Each row takes two bytes and a comma, and the brackets add two. Three rows give [{},{},{}],
    // 10 bytes of the 11 reserved, as the first row has no comma.
    list.reserve(rows * 3 + 2);
    list += '[';
    for (qsizetype i = 0; i < rows; ++i)
        list += i ? ",{}" : "{}";
    list += ']';
    // A shape that is just LIST becomes the bare list; otherwise the list lands inside the
    // surrounding object.
    return QByteArray(shape).replace("LIST", list);
}

// Whether a fetch gave nothing: it failed, or a tolerant reader gave no rows.
template <class T, class Empty>
bool refused(QCoro::Task<T> &&task, Empty empty)
{
    const auto outcome = awaitTask(std::move(task));
    // A fetch that hangs is reported as a failure of its own and returns before the outcome is
    // used, as it has neither error nor value to look at.
    if (!outcome.done) {
        ADD_FAILURE() << "the fetch never ended";
        return false;
    }
    // The order matters: the value is read only when there is no error.
    return outcome.error || empty(*outcome.value);
}

const auto noRows = [](const auto &list) { return list.empty(); };
const auto noResults = [](const auto &page) { return page.results.empty(); };
// Says that no value counts as empty, so a reader paired with it passes only by ending in an
// error. The two above also accept a page without rows.
const auto fails = [](const auto &) { return false; };

} // namespace

// Every list reader against an answer under the byte cap made of millions of empty
// objects, and against one of more rows than any page holds: both are refused, the
// first quickly and without building what it describes.
TEST_F(ProviderTest, ListReadersRefuseTooManyValuesAndRows)
{
    signIn(QStringLiteral("tok-rows"));
    const struct {
        const char *name;
        const char *path;
        const char *shape;
        std::function<bool()> fetch;
    } readers[] = {
        {"tickets", "Tickets", "LIST", [] { return refused(kivorelTicketsData(1), fails); }},
        {"departments", "TicketActions", "LIST", [] { return refused(kivorelDepartmentData(), fails); }},
        {"chat", "GetTicket", R"({"messages":{"results":LIST}})",
         [] {
             // The messages end up in the notifier's state and not in the task's result, so
             // refused() does not fit here and an empty state is checked instead.
             auto chat = std::make_shared<MessagesNotifier>();
             const auto outcome = awaitTask(chat->getMessages(QStringLiteral("5")));
             return outcome.done && (outcome.error || chat->state().empty());
         }},
        {"public lists", "publicWatchList", "LIST", [] { return refused(kivorelPublicWatchListData(1), fails); }},
        {"watchlists", "archive_list", R"({"results":LIST})",
         [] { return refused(kivorelWatchListData(1, QStringLiteral("archive_list")), fails); }},
        {"wishlist", "PrivateWatchListv2", R"({"results":LIST})",
         [] { return refused(kivorelWishListData(1), fails); }},
        {"list items", "lists", R"({"items":LIST})",
         [] {
             // The list in this page is optional, so an absent one counts as refused just like an
             // empty one.
             return refused(kivorelWatchListItemsData(QStringLiteral("3"), 1),
                            [](const auto &page) { return !page.items || page.items->empty(); });
         }},
        {"seen", "getViewsv2", R"({"results":LIST})", [] { return refused(kivorelSeenListData(1), fails); }},
        {"search", "search_fast", R"({"results":LIST})",
         [] {
             search::SearchQuery q;
             q.text = "abc";
             return refused(search::kivorelSearchData(q), fails);
         }},
        {"notifications", "notifications", R"({"items":LIST})",
         [] { return refused(kivorelNotificationsData(), fails); }},
        {"title requests", "getRequestsv2", R"({"items":LIST})",
         [] { return refused(kivorelMoviesRequestsData(), fails); }},
        {"transactions", "getUserTransactions", R"({"results":LIST})",
         [] { return refused(kivorelTransactionsData(1), noResults); }},
        {"questions", "faq", "LIST", [] { return refused(kivorelFaqData(), fails); }},
        {"comments", "comments", "LIST", [] { return refused(kivorelCommentsData(kFilm, 1), fails); }},
        {"charts", "chart", R"({"items":LIST})",
         [] { return refused(charts::kivorelChartsData(QStringLiteral("imdb"), 1), fails); }},
        {"cast", "cast", R"({"results":LIST})",
         [] { return refused(actors::kivorelCastListData({}, {}, 1, {}), fails); }},
        {"an actor's films", "actors", R"({"posts":LIST})",
         [] {
             return refused(actors::kivorelActorPostsData(QStringLiteral("a"), 1, QStringLiteral("actor"), {}), noRows);
         }},
        {"an actor's series", "actors", R"({"series":LIST})",
         [] {
             return refused(actors::kivorelActorSeriesData(QStringLiteral("a"), 1, QStringLiteral("actor"), {}),
                            noRows);
         }},
        {"adverts", "ads", "LIST",
         [] {
             return refused(AdsService::fetchAds(QStringLiteral("1"), QStringLiteral("movie")),
                            [](const auto &ad) { return !ad; });
         }},
    };
    // 31 MiB at three bytes a row is 10,835,285 rows.
    constexpr qsizetype kHostileBytes = 31 * 1024 * 1024;
    for (const auto &reader : readers) {
        SCOPED_TRACE(reader.name);
        const QString path = QString::fromLatin1(reader.path);

        // Some eleven million values, each an allocation of its own once built.
        const QByteArray huge = listOf(reader.shape, kHostileBytes / 3);
        // The answer is used up by one fetch, which leaves the path free for the second document
        // below.
        net().answer(path, {.status = 200, .body = huge, .times = 1});
        resetPeakMemory();
        // Measured after the document is built, so its own 31 MiB is part of the starting value
        // and only the growth during the fetch is held against the limit.
        const qint64 before = peakMemoryMiB();
        // The process's own time, whatever else the machine runs.
        const std::clock_t start = std::clock();
        EXPECT_TRUE(reader.fetch());
        // The base limit is one second of processor time, stretched by a factor for builds that
        // run slower under a sanitizer.
        EXPECT_LT(double(std::clock() - start) / CLOCKS_PER_SEC, 1.0 * kSanitizerSlowdown);
        // The answer's own copies are some 100 MiB; its tree would be gigabytes.
        EXPECT_LT(peakMemoryMiB() - before, 300);

        // One row over the limit is the smallest list that must be refused, and it is far too
        // short to trip the limits the huge document meets.
        net().answer(path, {.status = 200, .body = listOf(reader.shape, json::kMaxListRows + 1), .times = 1});
        EXPECT_TRUE(reader.fetch());
    }
}
