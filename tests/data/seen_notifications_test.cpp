// The watch history's records, fetch and notifier; the notifications record and its provider.
#include "provider_fixture.h"

#include "core/json/fetch_error.h"
#include "data/repositories/notifications/notifications_provider.h"
#include "data/repositories/watchlist/seen_notifier.h"

using namespace kivorel;
using namespace kivorel::test;
using Json = nlohmann::json;

namespace {

Json entry(const std::string &postID, Json extra = Json::object())
{
    Json e = {{"title", "عنوان"},      {"release", "2020"},  {"image", "http://kivorel.fake/p.jpg"},
              {"current_time", "100"}, {"duration", "5400"}, {"postID", postID},
              {"postType", "movie"}};
    // Keys in extra replace the defaults or join them. The merge is shallow: a nested value such
    // as moviesLinks is taken whole.
    e.update(extra);
    return e;
}

Json page(int count, int firstId = 1)
{
    // IDs run upwards from firstId as text, so page(3) holds "1", "2" and "3". The totalpage is 3
    // whatever the count, which lets tests tell the page's size from the number of pages.
    Json results = Json::array();
    for (int i = 0; i < count; ++i)
        results.push_back(entry(std::to_string(firstId + i)));
    return {{"results", results}, {"totalpage", 3}};
}

} // namespace

TEST(SeenRecord, TextReadingOfAnyScalar)
{
    // A number and its text must read alike: 123 equals "123", and 12.5 becomes "12.5". Null is
    // none and not the text "null".
    const auto asNumber = seen::Result::fromJson({{"postID", 123}, {"current_time", 12.5}, {"season", nullptr}});
    const auto asText = seen::Result::fromJson({{"postID", "123"}, {"current_time", "12.5"}});
    EXPECT_EQ(asNumber.postID, asText.postID);
    EXPECT_EQ(asNumber.currentTime, std::optional<std::string>("12.5"));
    EXPECT_FALSE(asNumber.season.has_value());
    EXPECT_TRUE(asNumber.moviesLinks.empty()) << "absent moviesLinks is an empty list";

    // The outer list is by season, and a null season stays as an empty one. Dropping it would move
    // the second season to index 0 and break positions stored as indices.
    const auto seasons = seen::Result::fromJson(
        {{"series_online_play",
          Json::array({nullptr, Json::array({{{"seasonName", "فصل ۲"}, {"playLink", {"a", nullptr}}}})})}});
    ASSERT_EQ(seasons.seriesOnlinePlay.size(), 2u);
    EXPECT_TRUE(seasons.seriesOnlinePlay[0].empty());
    ASSERT_EQ(seasons.seriesOnlinePlay[1].size(), 1u);
    // Inside playLink a null is not dropped either: it turns into the text "null", so the links
    // after it would keep their indices.
    EXPECT_EQ(seasons.seriesOnlinePlay[1][0].playLink, (std::vector<std::string>{"a", "null"}));

    // The lenient reading ends at structure and flags: a link must be a map, and access must be a
    // real boolean, so "yes" throws.
    EXPECT_THROW(seen::Result::fromJson({{"moviesLinks", Json::array({"x"})}}), json::ReadError);
    EXPECT_THROW(seen::Result::fromJson({{"moviesLinks", Json::array({{{"access", "yes"}}})}}), json::ReadError);
}

TEST(SeenRecord, EqualityAndHashFollowEveryField)
{
    const Json j = entry("9", {{"moviesLinks", Json::array({{{"quality", "720"}, {"access", true}}})}});
    const auto a = seen::Result::fromJson(j);
    // Read a second time from the same JSON, so equality has to come from the content and not from
    // a shared object. Equal results must also hash alike, or hashed containers would miss them.
    const auto b = seen::Result::fromJson(j);
    EXPECT_EQ(a, b);
    EXPECT_EQ(seen::qHash(a), seen::qHash(b));
    Json other = j;
    // The change sits two levels down, in the quality of one link, so a comparison of the top
    // fields alone would not see it.
    other["moviesLinks"][0]["quality"] = "1080";
    EXPECT_NE(a, seen::Result::fromJson(other));
    EXPECT_EQ(seen::Result::fromJson(a.toJson()), a) << "written back, read again";
}

TEST(SeenFetch, PathKeepsItsOrderAndEncodesValues)
{
    EXPECT_EQ(kivorelSeenListPath(2), "getViewsv2?page=2&per_page=18");
    // Assigned in another order than the path shows: searchOrder is set last but written first, as
    // sorder. The dubbing filter is set to a null string, which still counts as set and gives
    // "dubbing=".
    SeenFilters f;
    f.subtitle = QStringLiteral("yes");
    f.dubbing = QString();
    f.advsgenre = QStringLiteral("a b");
    f.searchOrder = QStringLiteral("7");
    EXPECT_EQ(kivorelSeenListPath(1, f),
              "getViewsv2?page=1&per_page=18&sorder=7&advsgenre=a%20b&dubbing=&subtitle=yes");
    // The marks -_.!~*'() pass unchanged, while & and / are escaped. The Persian letter becomes
    // its two UTF-8 bytes, %D9%86.
    EXPECT_EQ(encodeUriComponent(QStringLiteral("-_.!~*'()&/ن")), "-_.!~*'()%26%2F%D9%86");
}

TEST(SeenFetch, AnswerTable)
{
    struct Case {
        const char *name;
        json::MaybeAnswer answer;
        int totalPage; // -1: the read fails
        // Set for rows that must fail with the exact message checked below. The other failing rows
        // are held just to throwing.
        bool expectedList = false;
    };
    const auto body = [](Json b) { return json::MaybeAnswer(json::ApiAnswer{200, std::move(b)}); };
    // A missing totalpage falls back to 1, and whole numbers are taken as text or as a number. A
    // fraction or an empty text fails the read instead of falling back.
    const std::vector<Case> cases = {
        {"no totalpage", body({{"results", Json::array()}}), 1},
        {"totalpage as text", body({{"results", Json::array()}, {"totalpage", "4"}}), 4},
        {"totalpage as number", body({{"results", Json::array()}, {"totalpage", 3}}), 3},
        {"fractional totalpage", body({{"results", Json::array()}, {"totalpage", 2.5}}), -1},
        {"empty totalpage", body({{"results", Json::array()}, {"totalpage", ""}}), -1},
        {"no answer", std::nullopt, -1, true},
        {"no results", body(Json::object()), -1, true},
        {"results not a list", body({{"results", Json::object()}}), -1, true},
        {"body a list", body(Json::array()), -1},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        if (k.totalPage >= 0) {
            EXPECT_EQ(kivorelSeenListFromAnswer(k.answer).totalPage, k.totalPage);
        } else if (k.expectedList) {
            // Caught by hand because EXPECT_THROW checks the type but not the message. ADD_FAILURE
            // covers the case where nothing is thrown.
            try {
                kivorelSeenListFromAnswer(k.answer);
                ADD_FAILURE() << "read";
            } catch (const json::FetchError &e) {
                EXPECT_STREQ(e.what(), "Expected a list");
            }
        } else {
            EXPECT_THROW(kivorelSeenListFromAnswer(k.answer), std::exception);
        }
    }
}

class SeenNotifierTest : public ProviderTest { };

TEST_F(SeenNotifierTest, PageSizesSetTheFlags)
{
    struct Case {
        int entries;
        bool canFetchMore;
    };
    // The flag follows the page's size: 18 entries fill the per_page of the request and allow
    // another fetch, 17 do not. The totalpage is 3 in all three rounds, so it does not decide.
    for (const Case k : {Case{18, true}, Case{17, false}, Case{0, false}}) {
        SCOPED_TRACE(k.entries);
        net().script(QStringLiteral("getViewsv2"), 200, page(k.entries), 0, {}, 1);
        // A new notifier each round, so entries from the round before cannot add to the count.
        SeenNotifier n;
        ASSERT_TRUE(awaitTask(n.fetchData(1)).done);
        EXPECT_EQ(int(n.state().results.size()), k.entries);
        EXPECT_EQ(n.state().canFetchMore, k.canFetchMore);
        EXPECT_TRUE(n.state().isLoaded);
        EXPECT_EQ(n.state().totalPage, 3);
    }
    EXPECT_EQ(lastOf("getViewsv2")["target"], "/getViewsv2?page=1&per_page=18");
}

TEST_F(SeenNotifierTest, AFailedLoadKeepsTheEarlierEntries)
{
    net().script(QStringLiteral("getViewsv2"), 200, page(3), 0, {}, 1);
    // A status of 200 whose results is a text, followed by a 503: one failure in reading and one
    // in the request.
    net().script(QStringLiteral("getViewsv2"), 200, {{"results", "none"}}, 0, {}, 1);
    net().script(QStringLiteral("getViewsv2"), 503, Json::object(), 0, {}, 1);
    SeenNotifier n;
    ASSERT_TRUE(awaitTask(n.fetchData(1)).done);
    // The first round takes the unreadable body and the second the 503. Both tasks must finish
    // without an error and leave the three entries of page 1 in place.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto outcome = awaitTask(n.fetchData(2));
        ASSERT_TRUE(outcome.done);
        EXPECT_FALSE(outcome.error);
        EXPECT_EQ(n.state().results.size(), 3u);
    }
}

TEST_F(SeenNotifierTest, RemovalsAreBoundsCheckedAndTellTheViews)
{
    net().script(QStringLiteral("getViewsv2"), 200, page(3), 0, {}, 1);
    auto n = c.read(seenProvider);
    int changes = 0;
    auto w = c.watch(seenProvider, [&] { ++changes; });
    ASSERT_TRUE(awaitTask(n->fetchData(1)).done);
    // Changes announced by the load are dropped here, so the counts below belong to the removals.
    changes = 0;
    // With three entries the valid indices are 0 to 2. Both calls lie one step outside, and must
    // neither change the list nor tell the watchers.
    n->removeResultAt(-1);
    n->removeResultAt(3);
    EXPECT_EQ(changes, 0);
    // An unknown id returns false and announces nothing, so the single change counted below comes
    // from removing "2".
    EXPECT_FALSE(n->removeByPostId(QStringLiteral("77")));
    EXPECT_TRUE(n->removeByPostId(QStringLiteral("2")));
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(n->state().results.size(), 2u);
    EXPECT_EQ(n->state().results[1].postID, std::optional<std::string>("3"));
    // Entries "1" and "3" are left. The first call removes "1" and moves "3" to index 0, where the
    // second call finds it.
    n->removeResultAt(0);
    n->removeResultAt(0);
    EXPECT_TRUE(n->state().results.empty());
    // An emptied list is not an unloaded one: the page total and the loaded flag survive the
    // removals.
    EXPECT_EQ(n->state().totalPage, 3);
    EXPECT_TRUE(n->state().isLoaded);
}

TEST(NotificationsRecord, ReaderIsStrict)
{
    // A missing items key gives none, an empty array gives a list without entries, and callers can
    // tell the two apart.
    const auto none = KivorelNotificationsModel::fromJson(Json::object());
    EXPECT_FALSE(none.items.has_value());
    const auto empty = KivorelNotificationsModel::fromJson({{"items", Json::array()}});
    ASSERT_TRUE(empty.items.has_value());
    EXPECT_TRUE(empty.items->empty());
    const auto two = KivorelNotificationsModel::fromJson(
        {{"count", 2}, {"items", {{{"ID", "5"}, {"seen", true}}, {{"ID", "6"}, {"seen", nullptr}}}}});
    ASSERT_EQ(two.items->size(), 2u);
    EXPECT_EQ((*two.items)[0].seen, std::optional<bool>(true));
    EXPECT_FALSE((*two.items)[1].seen.has_value());
    // Stricter than the watch history's reader, which turns scalars into text: here "true" is no
    // boolean, a numeric ID is refused, and an item must be a map.
    EXPECT_THROW(KivorelNotificationsModel::fromJson({{"items", {{{"seen", "true"}}}}}), json::ReadError);
    EXPECT_THROW(KivorelNotificationsModel::fromJson({{"items", {{{"ID", 5}}}}}), json::ReadError);
    EXPECT_THROW(KivorelNotificationsModel::fromJson({{"items", {"x"}}}), json::ReadError);
}

class NotificationsProviderTest : public ProviderTest { };

// A good answer is kept for the run; a failed one is an error that a new watch can replace.
TEST_F(NotificationsProviderTest, AFailureIsAnErrorAndAGoodAnswerIsKept)
{
    // The status is 200 but the body is an array, so the failure comes from the shape of the
    // answer.
    net().script(QStringLiteral("notifications"), 200, Json::array({1}), 0, {}, 1);
    net().script(QStringLiteral("notifications"), 200, {{"items", {{{"ID", "1"}, {"seen", false}}}}});
    EXPECT_THROW(awaitTask(c.future(kivorelNotificationsDataProvider)).get(), json::FetchError);
    // Clears the failed result before asking again, so the next future makes the second request.
    c.invalidate(kivorelNotificationsDataProvider);
    const auto model = awaitTask(c.future(kivorelNotificationsDataProvider)).get();
    ASSERT_TRUE(model.items.has_value());
    EXPECT_EQ(model.items->size(), 1u);
    // The plain read finds the value without waiting, and the total stays at 2 requests: the
    // failed one and the good one.
    EXPECT_TRUE(c.read(kivorelNotificationsDataProvider).hasValue());
    EXPECT_EQ(requestsOf("notifications"), 2);
}
