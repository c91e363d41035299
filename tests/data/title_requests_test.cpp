// The title requests: how the list answer and the new-request answer read, and the
// provider that keeps the list until a request or a sign-in drops it.
#include "provider_fixture.h"

#include "core/json/fetch_error.h"
#include "core/state/clear_everything.h"
#include "data/models/kivorel_request_movie_model.h"
#include "data/repositories/requests/movies_requests_provider.h"

using namespace kivorel;
using namespace kivorel::test;
using Json = nlohmann::json;

namespace {

Json request(const std::string &name)
{
    return {{"ID", "7"},           {"name", name},  {"type", "2"},
            {"postID", ""},        {"message", ""}, {"type_text", "فیلم"},
            {"release", "2021"},   {"status", "0"}, {"status_text", "در انتظار بررسی"},
            {"date", "1403/02/01"}};
}

} // namespace

TEST(TitleRequestsRead, ListAnswers)
{
    struct Case {
        const char *what;
        Json body;
        bool status;
        std::optional<std::string> message;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"allowed, no entries", {{"status", true}, {"items", Json::array()}}, true, std::nullopt, {}},
        {"status as text is false", {{"status", "true"}}, false, std::nullopt, {}},
        {"empty object", Json::object(), false, std::nullopt, {}},
        {"non-objects skipped",
         {{"status", true}, {"items", {request("A"), 5, nullptr, request("B")}}},
         true,
         std::nullopt,
         {"A", "B"}},
        {"items as an object", {{"items", {{"x", 1}}}}, false, std::nullopt, {}},
        {"number message as text", {{"message", 12}}, false, "12", {}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        const auto m = KivorelMovieRequestsResponseModel::fromJson(k.body);
        EXPECT_EQ(m.status, k.status);
        EXPECT_EQ(m.message, k.message);
        std::vector<std::string> names;
        for (const auto &item : m.items)
            names.push_back(item.name.value_or(""));
        EXPECT_EQ(names, k.names);
    }
}

TEST(TitleRequestsRead, WrongFormsFail)
{
    Json numberPost = request("A");
    numberPost["postID"] = 15;
    EXPECT_THROW(KivorelMovieRequestsResponseModel::fromJson({{"items", {numberPost}}}), std::exception);
    EXPECT_THROW(kivorelMoviesRequestsFromAnswer(json::ApiAnswer{200, Json::array()}), json::FetchError);
    EXPECT_THROW(kivorelMoviesRequestsFromAnswer(std::nullopt), json::FetchError);
    try {
        kivorelMoviesRequestsFromAnswer(json::ApiAnswer{200, Json::array()});
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Expected a map");
    }
    EXPECT_THROW(KivorelRequestMovieModel::fromJson({{"flag", "true"}}), std::exception);
}

TEST(TitleRequestsRead, NewRequestAnswer)
{
    const auto without = KivorelRequestMovieModel::fromJson({{"flag", true}, {"message", "ثبت شد"}});
    EXPECT_EQ(without.flag, true);
    EXPECT_EQ(without.message, "ثبت شد");
    EXPECT_FALSE(without.request.has_value());
    const auto with = KivorelRequestMovieModel::fromJson({{"flag", false}, {"request", request("Dune")}});
    ASSERT_TRUE(with.request.has_value());
    EXPECT_EQ(with.request->name, "Dune");
    EXPECT_EQ(with.request->statusText, "در انتظار بررسی");
}

class TitleRequestsProviderTest : public ProviderTest { };

// Fetched once and kept; sign-in and sign-out drop it, so the next watcher fetches anew.
TEST_F(TitleRequestsProviderTest, KeptUntilClearEverything)
{
    net().script(QStringLiteral("getRequestsv2"), 200, {{"status", true}, {"items", {request("A")}}});
    {
        auto w = c.watch(kivorelMoviesRequestsDataProvider);
        ASSERT_TRUE(waitUntil([&] { return !w.state().isLoading(); }));
        ASSERT_TRUE(w.state().hasValue()) << w.state().errorText().toStdString();
        EXPECT_EQ(w.state().value().items.size(), 1u);
    }
    auto again = c.watch(kivorelMoviesRequestsDataProvider);
    EXPECT_TRUE(again.state().hasValue());
    EXPECT_EQ(requestsOf("getRequestsv2"), 1);
    ClearEverything(c).invalidateAll();
    ASSERT_TRUE(waitUntil([&] { return requestsOf("getRequestsv2") == 2 && !again.state().isLoading(); }));

    // A body that is not an object: the provider holds the error.
    net().reset();
    net().script(QStringLiteral("getRequestsv2"), 200, Json::array());
    state::ProviderContainer own;
    auto failed = own.watch(kivorelMoviesRequestsDataProvider);
    ASSERT_TRUE(waitUntil([&] { return !failed.state().isLoading(); }));
    ASSERT_TRUE(failed.state().hasError());
    EXPECT_EQ(failed.state().errorText(), QStringLiteral("Expected a map"));
}
