// The list directories, a list's content with the editor's loading, and the user's public lists.
#include "provider_fixture.h"

#include "core/json/fetch_error.h"
#include "core/state/clear_everything.h"
#include "data/repositories/watchlist/public_watchlist_notifier.h"
#include "data/repositories/watchlist/watchlist_items_notifier.h"
#include "data/repositories/watchlist/watchlists_notifier.h"

using namespace kivorel;
using namespace kivorel::test;
using Json = nlohmann::json;

namespace {

json::MaybeAnswer answer(Json body) { return json::ApiAnswer{200, std::move(body)}; }

Json card(Json extra = Json::object())
{
    Json c = {{"ID", "9"},
              {"user_name", "نیما"},
              {"title", "بهترین ها"},
              {"user_id", "42"},
              {"date", "1403/01/01"},
              {"type", "1"},
              {"images", {"http://kivorel.fake/a.jpg"}}};
    c.update(extra);
    return c;
}

Json items(int count, int firstId = 1)
{
    Json out = Json::array();
    for (int i = 0; i < count; ++i)
        out.push_back({{"postID", firstId + i}, {"title", "عنوان " + std::to_string(firstId + i)}, {"type", "movie"}});
    return out;
}

Json publicList(int id, Json extra = Json::object())
{
    Json l = {{"ID", std::to_string(id)},
              {"title", "لیست " + std::to_string(id)},
              {"type", "1"},
              {"type_name", "فیلم"},
              {"count", 12},
              {"content", "توضیح"}};
    l.update(extra);
    return l;
}

Json publicPage(int count, int firstId = 1)
{
    Json out = Json::array();
    for (int i = 0; i < count; ++i)
        out.push_back(publicList(firstId + i));
    return out;
}

} // namespace

TEST(WatchlistCard, CountIsANumberAndImagesAndIdsAreTexts)
{
    struct Case {
        const char *name;
        Json extra;
        bool fails;
        std::optional<double> count;
    };
    const Case cases[] = {
        {"count as digits fails", {{"count", "5"}}, true, std::nullopt},
        {"count 5", {{"count", 5}}, false, 5.0},
        {"count 2.5", {{"count", 2.5}}, false, 2.5},
        {"count absent", Json::object(), false, std::nullopt},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        const Json body = {{"results", {card(k.extra)}}, {"totalpage", 2}};
        if (k.fails) {
            EXPECT_THROW(kivorelWatchListFromAnswer(answer(body)), json::ReadError);
            continue;
        }
        const auto page = kivorelWatchListFromAnswer(answer(body));
        ASSERT_EQ(page.results.size(), 1u);
        EXPECT_EQ(page.results[0].count.has_value(), k.count.has_value());
        if (k.count)
            EXPECT_DOUBLE_EQ(page.results[0].count->toDouble(), *k.count);
    }

    Json bare = card({{"ID", 42}});
    bare.erase("images");
    const auto read = watchlists::Results::fromJson(bare);
    EXPECT_EQ(read.id, std::optional<std::string>("42"));
    EXPECT_TRUE(read.images.empty()) << "absent images is an empty list";
    EXPECT_EQ(watchlists::Results::fromJson(card({{"images", {7, "x"}}})).images, (std::vector<std::string>{"7", "x"}));
}

TEST(WatchlistCard, TheDirectoryAnswerNeedsItsList)
{
    EXPECT_THROW(kivorelWatchListFromAnswer(std::nullopt), json::FetchError);
    EXPECT_THROW(kivorelWatchListFromAnswer(answer({{"results", "none"}})), json::FetchError);
    EXPECT_THROW(kivorelWatchListFromAnswer(answer({{"results", {card()}}, {"totalpage", "3"}})), json::ReadError);
    EXPECT_THROW(kivorelWatchListFromAnswer(answer({{"results", {1}}})), json::ReadError);
    EXPECT_EQ(kivorelWatchListFromAnswer(answer({{"results", Json::array()}})).totalpage, 1);
    EXPECT_EQ(kivorelWatchListPath(3, kArchiveListPath), "archive_list?page=3&per_page=18&action=lists");
    EXPECT_EQ(kivorelWatchListPath(2, kSavedListsPath), "PrivateWatchListv2?page=2&per_page=18&action=lists");
}

class WatchlistsNotifierTest : public ProviderTest { };

TEST_F(WatchlistsNotifierTest, EachDirectoryHasItsOwnMemberAndAFailureKeepsTheState)
{
    net().script(QStringLiteral("archive_list"), 200, {{"results", {card(), card({{"ID", "10"}})}}, {"totalpage", 4}},
                 0, {}, 1);
    net().script(QStringLiteral("PrivateWatchListv2"), 200, {{"results", {card({{"ID", "77"}})}}}, 0, {}, 1);
    auto archive = c.read(watchlistProvider(kArchiveListPath));
    auto saved = c.read(watchlistProvider(kSavedListsPath));
    ASSERT_TRUE(awaitTask(archive->fetchData(kArchiveListPath, 3)).done);
    ASSERT_TRUE(awaitTask(saved->fetchData(kSavedListsPath, 1)).done);
    EXPECT_EQ(archive->state().results.size(), 2u);
    EXPECT_EQ(archive->state().totalPage, 4);
    ASSERT_EQ(saved->state().results.size(), 1u);
    EXPECT_EQ(saved->state().results[0].id, std::optional<std::string>("77"));
    EXPECT_EQ(lastOf("archive_list")["target"], "/archive_list?page=3&per_page=18&action=lists");
    EXPECT_EQ(archive->lastPage(), 3);

    net().script(QStringLiteral("archive_list"), 500, Json::object(), 0, {}, 1);
    ASSERT_TRUE(awaitTask(archive->fetchData(kArchiveListPath, 4)).done);
    EXPECT_EQ(archive->state().results.size(), 2u);

    // Sign-in and sign-out throw the directories away.
    ClearEverything(c).invalidateAll();
    EXPECT_TRUE(c.read(watchlistProvider(kArchiveListPath))->state().results.empty());
}

TEST(WatchlistItemsRecord, AbsentMembersStayAbsent)
{
    const auto empty = watchlist_items::KivorelWatchlistItemsModel::fromJson(Json::object());
    EXPECT_FALSE(empty.items.has_value()) << "absent items is no list, not an empty one";
    EXPECT_FALSE(empty.data.has_value());
    EXPECT_FALSE(empty.totalpage.has_value());
    EXPECT_THROW(watchlist_items::KivorelWatchlistItemsModel::fromJson({{"totalpage", "3"}}), json::ReadError);
    EXPECT_THROW(watchlist_items::Items::fromJson({{"playonline", "true"}}), json::ReadError);
    EXPECT_THROW(watchlist_items::KivorelWatchlistItemsModel::fromJson({{"items", {1}}}), json::ReadError);
    const auto item = watchlist_items::Items::fromJson({{"postID", 1234567}, {"playonline", true}, {"season", 2}});
    EXPECT_EQ(item.postID, std::optional<std::string>("1234567"));
    EXPECT_EQ(item.playonline, std::optional<bool>(true));
    EXPECT_EQ(item.season, std::optional<std::string>("2"));
    // Not an object: the empty model, never an error.
    EXPECT_FALSE(kivorelWatchListItemsFromAnswer(answer(Json::array())).items.has_value());
    EXPECT_FALSE(kivorelWatchListItemsFromAnswer(std::nullopt).totalpage.has_value());
    EXPECT_EQ(kivorelWatchListItemsPath(QStringLiteral("7 8"), 2),
              "lists?list_id=7%208&page=2&per_page=20&action=lists");
}

class WatchlistItemsNotifierTest : public ProviderTest { };

TEST_F(WatchlistItemsNotifierTest, TotalPagesMustBeAWholeNumber)
{
    struct Case {
        const char *name;
        Json body;
        bool loads;
        std::size_t entries;
        int totalPage;
    };
    const Case cases[] = {
        {"three pages", {{"items", items(10)}, {"totalpage", 3}}, true, 10, 3},
        {"no items", {{"totalpage", 2}}, true, 0, 2},
        {"no totalpage", {{"items", items(10)}}, false, 0, 1},
        {"fractional totalpage", {{"items", items(10)}, {"totalpage", 2.0}}, false, 0, 1},
        {"totalpage as digits", {{"items", items(10)}, {"totalpage", "3"}}, false, 0, 1},
        {"an array", Json::array(), false, 0, 1},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        net().script(QStringLiteral("lists"), 200, k.body, 0, {}, 1);
        WatchlistItemsNotifier n;
        const auto outcome = awaitTask(n.fetchData(QStringLiteral("7"), 1));
        ASSERT_TRUE(outcome.done);
        EXPECT_FALSE(outcome.error);
        EXPECT_EQ(n.state().results.size(), k.entries);
        EXPECT_EQ(n.state().totalPage, k.totalPage);
        EXPECT_EQ(std::size_t(n.model().rowCount()), k.entries);
    }
}

TEST_F(WatchlistItemsNotifierTest, TheHeaderIsFetchedOnceAndTakesTheUsersChoice)
{
    const Json listed = {{"data", {{"title", "لیست"}, {"watchlist", "no"}}}, {"items", items(2)}, {"totalpage", 1}};
    net().script(QStringLiteral("lists"), 200, listed, 0, {}, 1);
    const auto a = kivorelWatchListItemsDataProvider({QStringLiteral("7"), 1});
    auto header = c.read(a);
    ASSERT_TRUE(waitUntil([&] { return header->state().hasValue(); }));
    EXPECT_EQ(header->state().value().data->watchlist, std::optional<std::string>("no"));
    header->setWatchlist(QStringLiteral("yes"));
    // The same list again: the cached record, no request.
    EXPECT_EQ(c.read(kivorelWatchListItemsDataProvider({QStringLiteral("7"), 1}))->state().value().data->watchlist,
              std::optional<std::string>("yes"));
    EXPECT_EQ(requestsOf("lists"), 1);
    // A header without "data" stays as it is.
    net().script(QStringLiteral("lists"), 200, {{"items", items(2)}, {"totalpage", 1}}, 0, {}, 1);
    auto bare = c.read(kivorelWatchListItemsDataProvider({QStringLiteral("8"), 1}));
    ASSERT_TRUE(waitUntil([&] { return bare->state().hasValue(); }));
    bare->setWatchlist(QStringLiteral("yes"));
    EXPECT_FALSE(bare->state().value().data.has_value());
    // The saved flag is the user's: a sign-in or sign-out fetches it anew.
    net().script(QStringLiteral("lists"), 200, listed, 0, {}, 1);
    ClearEverything(c).invalidateAll();
    auto again = c.read(kivorelWatchListItemsDataProvider({QStringLiteral("7"), 1}));
    ASSERT_TRUE(waitUntil([&] { return again->state().hasValue() && !again->state().isLoading(); }));
    EXPECT_EQ(again->state().value().data->watchlist, std::optional<std::string>("no"));
}

class EditorItemsTest : public ProviderTest { };

TEST_F(EditorItemsTest, AnotherListStartsOverAndTheSameListAppendsAgain)
{
    net().serve(QStringLiteral("lists"), [](const Json &request) {
        const int first = std::stoi(request["params"]["list_id"].get<std::string>()) * 100;
        return FakeNetwork::jsonAnswer(200, {{"items", items(3, first)}, {"totalpage", 1}});
    });
    EditPublicWatchlistItemsNotifier n;
    ASSERT_TRUE(awaitTask(n.fetchData(QStringLiteral("7"))).done);
    ASSERT_TRUE(awaitTask(n.fetchData(QStringLiteral("12"))).done);
    ASSERT_EQ(n.state().size(), 3u);
    EXPECT_EQ(n.state()[0].postID, std::optional<std::string>("1200"));
    ASSERT_TRUE(awaitTask(n.fetchData(QStringLiteral("12"))).done);
    EXPECT_EQ(n.state().size(), 6u);
    EXPECT_EQ(n.lastListId(), std::optional<QString>(QStringLiteral("12")));
    EXPECT_EQ(lastOf("lists")["target"], "/lists?list_id=12&page=1&per_page=100&action=lists");
}

// Saving a list the editor did not load whole would drop the titles it missed.
TEST_F(EditorItemsTest, EveryPageIsLoadedAndAFailedPageMarksTheLoad)
{
    net().serve(QStringLiteral("lists"), [](const Json &request) {
        const int page = std::stoi(request["params"]["page"].get<std::string>());
        const int count = page < 2 ? 100 : 30;
        return FakeNetwork::jsonAnswer(200, {{"items", items(count, (page - 1) * 100 + 1)}, {"totalpage", 2}});
    });
    EditPublicWatchlistItemsNotifier n;
    ASSERT_TRUE(awaitTask(n.fetchData(QStringLiteral("5"))).done);
    EXPECT_EQ(n.state().size(), 130u);
    EXPECT_EQ(n.state().back().postID, std::optional<std::string>("130"));
    EXPECT_FALSE(n.loadFailed());

    struct Case {
        const char *name;
        int status;
        Json body;
    };
    const Case failures[] = {
        {"server error", 500, Json::object()},
        {"not an object", 200, Json::array()},
        {"a broken title", 200, {{"items", {{{"playonline", "yes"}}}}, {"totalpage", 1}}},
    };
    for (const auto &k : failures) {
        SCOPED_TRACE(k.name);
        net().script(QStringLiteral("lists"), k.status, k.body, 0, {}, 1);
        EditPublicWatchlistItemsNotifier fresh;
        ASSERT_TRUE(awaitTask(fresh.fetchData(QStringLiteral("9"))).done);
        EXPECT_TRUE(fresh.loadFailed());
        EXPECT_TRUE(fresh.state().empty());
    }
}

TEST(PublicWatchlistRecord, CountIsLooseAndImagesMayBeAbsent)
{
    struct Case {
        const char *name;
        Json count;
        std::optional<std::int64_t> read;
    };
    const Case cases[] = {
        {"number", 4, 4},
        {"digits", "4", 4},
        {"letters", "abc", std::nullopt},
        {"fraction", 4.0, std::nullopt},
        {"null", nullptr, std::nullopt},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(KivorelPublicWatchlistModel::fromJson(publicList(1, {{"count", k.count}})).count, k.read);
    }
    const auto bare = KivorelPublicWatchlistModel::fromJson(publicList(1));
    EXPECT_FALSE(bare.images.has_value()) << "absent images is no list";
    EXPECT_FALSE(bare.toJson().contains("images"));
    const auto some = KivorelPublicWatchlistModel::fromJson(publicList(1, {{"images", {"a", 3}}}));
    ASSERT_TRUE(some.images.has_value());
    EXPECT_EQ(*some.images, (std::vector<std::string>{"a", "3"}));
}

class PublicWatchlistNotifierTest : public ProviderTest { };

TEST_F(PublicWatchlistNotifierTest, AShortPageEndsThePaging)
{
    struct Case {
        int lists;
        bool more;
    };
    for (const Case k : {Case{20, true}, Case{19, false}, Case{0, false}}) {
        SCOPED_TRACE(k.lists);
        net().script(QStringLiteral("publicWatchList"), 200, publicPage(k.lists), 0, {}, 1);
        PublicWatchlistNotifier n;
        ASSERT_TRUE(awaitTask(n.fetchData()).done);
        EXPECT_EQ(int(n.state().size()), k.lists);
        EXPECT_EQ(n.hasMore(), k.more);
    }
    // An error object instead of the list.
    net().script(QStringLiteral("publicWatchList"), 200, {{"message", "x"}}, 0, {}, 1);
    PublicWatchlistNotifier refused;
    ASSERT_TRUE(awaitTask(refused.fetchData()).done);
    EXPECT_TRUE(refused.state().empty());
    EXPECT_TRUE(refused.hasMore());
    EXPECT_THROW(kivorelPublicWatchListFromAnswer(answer({{"message", "x"}})), json::FetchError);
    EXPECT_THROW(kivorelPublicWatchListFromAnswer(answer({1})), json::ReadError);
}

TEST_F(PublicWatchlistNotifierTest, FullPagesAreFollowedUntilAShortOne)
{
    net().serve(QStringLiteral("publicWatchList"), [](const Json &request) {
        const int page = std::stoi(request["params"]["page"].get<std::string>());
        return FakeNetwork::jsonAnswer(200, publicPage(page == 1 ? 20 : 5, (page - 1) * 20 + 1));
    });
    auto n = c.read(publicWatchlistProvider(kPublicWatchlistKey));
    ASSERT_TRUE(awaitTask(n->fetchAll()).done);
    EXPECT_EQ(n->state().size(), 25u);
    EXPECT_FALSE(n->hasMore());
    EXPECT_EQ(requestsOf("publicWatchList"), 2);
    EXPECT_EQ(lastOf("publicWatchList")["target"], "/publicWatchList?page=2&per_page=20");
    // Nothing more to fetch: no request.
    ASSERT_TRUE(awaitTask(n->fetchData()).done);
    EXPECT_EQ(requestsOf("publicWatchList"), 2);
}

// A service that ignores "page" sends its first full page for every page: the paging
// stops at the repeat, and no list shows twice.
TEST_F(PublicWatchlistNotifierTest, APageRepeatingThePreviousOneEndsThePaging)
{
    net().serve(QStringLiteral("publicWatchList"),
                [](const Json &) { return FakeNetwork::jsonAnswer(200, publicPage(20, 1)); });
    auto n = c.read(publicWatchlistProvider(kPublicWatchlistKey));
    const auto all = awaitTask(n->fetchAll(), std::chrono::seconds(10));
    ASSERT_TRUE(all.done) << "the paging never ended";
    EXPECT_EQ(n->state().size(), 20u);
    EXPECT_FALSE(n->hasMore());
    EXPECT_EQ(requestsOf("publicWatchList"), 2);
}
