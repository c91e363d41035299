// The filters' query tail of the watch history and the wishlist, the history card's
// texts, and the wishlist's page record and notifier.
#include "provider_fixture.h"

#include "data/models/search_globals.h"
#include "data/repositories/watchlist/filter_query_builder.h"
#include "data/repositories/watchlist/seen_card.h"
#include "data/repositories/watchlist/wishlist_notifier.h"

using namespace kivorel;
using namespace kivorel::test;
using Json = nlohmann::json;

namespace {

using O = std::optional<QString>;

SeenFilters allNine()
{
    // Nine different values, so a filter written under another one's key shows up in the expected
    // tail.
    SeenFilters f;
    f.searchOrder = QStringLiteral("1");
    f.advsgenre = QStringLiteral("2");
    f.metascore = QStringLiteral("3");
    f.minadvsimdbrate = QStringLiteral("4");
    f.maxadvsimdbrate = QStringLiteral("5");
    f.yearsofmin = QStringLiteral("6");
    f.yearsofmax = QStringLiteral("7");
    f.dubbing = QStringLiteral("8");
    f.subtitle = QStringLiteral("9");
    return f;
}

} // namespace

TEST(FilterQueryBuilder, KeysInOrderEachOnlyWhenSet)
{
    // No filters give an empty tail without a stray "&". Otherwise the tail starts with "&",
    // because both paths already carry their own query before it.
    EXPECT_EQ(FilterQueryBuilder().tail(), "");
    EXPECT_EQ(FilterQueryBuilder(allNine()).tail(),
              "&sorder=1&advsgenre=2&metascore=3&minadvsimdbrate=4&maxadvsimdbrate=5&yearsofmin=6&yearsofmax=7"
              "&dubbing=8&subtitle=9");
    // Set in reverse order, written in the fixed one; an empty value keeps its key.
    SeenFilters f;
    // A filter is left out when it is unset, not when it is empty. The null string in dubbing and
    // the empty one in searchOrder both keep their keys, while the five filters not named here
    // vanish.
    f.subtitle = QStringLiteral("yes");
    f.dubbing = QString();
    f.yearsofmin = QStringLiteral("1990");
    f.searchOrder = QString(QLatin1String(""));
    EXPECT_EQ(FilterQueryBuilder(f).tail(), "&sorder=&yearsofmin=1990&dubbing=&subtitle=yes");
    // The same tail after either head.
    EXPECT_EQ(kivorelSeenListPath(3, f), "getViewsv2?page=3&per_page=18" + FilterQueryBuilder(f).tail());
    // The heads differ in page size, 20 here and 18 for the history, and this one adds an action.
    // The filters' part must be identical.
    EXPECT_EQ(kivorelWishListPath(3, f),
              "PrivateWatchListv2?page=3&per_page=20&action=wishlist" + FilterQueryBuilder(f).tail());
}

TEST(FilterQueryBuilder, ValuesAreEncodedAsUriComponents)
{
    struct Case {
        QString value;
        std::string encoded;
    };
    // Characters with a meaning in a query must not reach it raw: an unescaped "x&sorder=1" would
    // end the value and begin a second sorder key. A plus becomes %2B, as a bare one is often read
    // as a space. The four Persian letters give eight escaped bytes, two for each.
    const Case cases[] = {
        {QStringLiteral("a b"), "a%20b"},
        {QStringLiteral("a+b"), "a%2Bb"},
        {QStringLiteral("x&sorder=1"), "x%26sorder%3D1"},
        {QStringLiteral("50%"), "50%25"},
        {QStringLiteral("اکشن"), "%D8%A7%DA%A9%D8%B4%D9%86"},
        {QStringLiteral("-_.!~*'()"), "-_.!~*'()"},
        {QStringLiteral("a/b?c#d"), "a%2Fb%3Fc%23d"},
    };
    for (const auto &k : cases) {
        SeenFilters f;
        f.advsgenre = k.value;
        EXPECT_EQ(FilterQueryBuilder(f).tail(), "&advsgenre=" + k.encoded) << k.value.toStdString();
    }
}

TEST(FilterQueryBuilder, YearFieldsReadPersianDigitsAndFallBack)
{
    struct Case {
        QString typed;
        QString stored;
    };
    // Blank input takes the fallback given as the second argument, and spaces around a year are
    // trimmed. Persian and Arabic digits have separate code points, so both sets are covered, and
    // the last row mixes a Latin 0 into Persian digits.
    const Case cases[] = {
        {QString(), QStringLiteral("1900")},
        {QStringLiteral("   "), QStringLiteral("1900")},
        {QStringLiteral("۱۹۹۰"), QStringLiteral("1990")},
        {QStringLiteral("٢٠١٠"), QStringLiteral("2010")},
        {QStringLiteral(" 2005 "), QStringLiteral("2005")},
        {QStringLiteral("۲0۲۱"), QStringLiteral("2021")},
    };
    for (const auto &k : cases)
        EXPECT_EQ(FilterQueryBuilder::yearValue(k.typed, QStringLiteral("1900")), k.stored) << k.typed.toStdString();

    // The defaults are globals shared with other tests, so their values are saved before being
    // changed.
    const QString min = defaultYearsofmin, max = defaultYearsofmax;
    defaultYearsofmin = QStringLiteral("1950");
    defaultYearsofmax = QStringLiteral("2024");
    // The empty minimum takes the default 1950, while the typed maximum wins over the default 2024
    // and is stored in Latin digits.
    FilterQueryBuilder::storeYears(QString(), QStringLiteral("۲۰۰۰"));
    EXPECT_EQ(globalYearsofmin(), O(QStringLiteral("1950")));
    EXPECT_EQ(globalYearsofmax(), O(QStringLiteral("2000")));
    const auto tail = FilterQueryBuilder::fromGlobals().tail();
    // Searches for the pair instead of comparing the whole tail, since the other search globals
    // may add keys of their own.
    EXPECT_NE(tail.find("&yearsofmin=1950&yearsofmax=2000"), std::string::npos) << tail;
    // Puts the shared state back. The checks above are EXPECT and not ASSERT, so a failed one does
    // not skip this.
    defaultYearsofmin = min;
    defaultYearsofmax = max;
    resetSearchGlobals();
}

TEST(HistoryCard, RemainingMinutesAndRing)
{
    using S = std::optional<std::string>;
    struct Case {
        S current, duration;
        int minutes;
        double ring;
    };
    // Minutes are rounded up: 3600 - 1000 leaves 2600 seconds, 43.3 minutes, shown as 44. With
    // "12.5" of 120 there are 108 seconds left, which gives 2. Unreadable text counts as 0, so
    // "abc" of 120 is a full 2 minutes with an empty ring, and an unreadable length behaves like
    // no length. The ring stays at 1 past the end.
    const Case cases[] = {
        {S("1000"), S("3600"), 44, 1000.0 / 3600},
        {S("0"), S("60"), 1, 0},
        {S("61"), S("60"), 0, 1}, // past the end
        {S("60"), S("60"), 0, 1},
        {S("10"), S("0"), 0, 0}, // no length: an empty ring
        {std::nullopt, std::nullopt, 0, 0},
        {S("12.5"), S("120"), 2, 12.0 / 120}, // a fraction counts its whole seconds
        {S("abc"), S("120"), 2, 0},
        {S("30"), S("abc"), 0, 0},
    };
    for (const auto &k : cases) {
        const auto r = remainingOf(k.current, k.duration);
        EXPECT_EQ(r.minutes, k.minutes) << k.current.value_or("-") << "/" << k.duration.value_or("-");
        EXPECT_DOUBLE_EQ(r.ring, k.ring) << k.current.value_or("-") << "/" << k.duration.value_or("-");
    }
    // The time is a number and the length a text here, so the card must give the same 44 through
    // the record's text reading.
    EXPECT_EQ(HistoryCard::from(seen::Result::fromJson({{"current_time", 1000}, {"duration", "3600"}})).remainingText,
              QStringLiteral("44 دقیقه باقی مانده"));
}

TEST(HistoryCard, SeasonLineOnlyForASeriesWithBoth)
{
    struct Case {
        const char *name;
        Json entry;
        QString line;
    };
    // The numeric season 2 and the text "5" join to S2E5. A null, missing or empty half leaves no
    // line at all, never a partial one such as "E5", and a film has none even with both.
    const Case cases[] = {
        {"series with both", {{"postType", "series"}, {"season", 2}, {"part", "5"}}, QStringLiteral("S2E5")},
        {"series without part", {{"postType", "series"}, {"season", "2"}}, QString()},
        {"series without season", {{"postType", "series"}, {"season", nullptr}, {"part", "5"}}, QString()},
        {"series with an empty season", {{"postType", "series"}, {"season", ""}, {"part", "5"}}, QString()},
        {"film", {{"postType", "movie"}, {"season", "1"}, {"part", "1"}}, QString()},
    };
    for (const auto &k : cases)
        EXPECT_EQ(HistoryCard::from(seen::Result::fromJson(k.entry)).seasonLine, k.line) << k.name;
}

// One delete redraws one row; anything else redraws them all.
TEST(HistoryCard, CardsFollowTheEntries)
{
    const auto entry = [](const char *id) { return seen::Result::fromJson({{"postID", id}, {"title", id}}); };
    HistoryCardsModel cards;
    // Carries the entries last put on the cards from call to call. The sync compares the new list
    // with it, so the same variable must be passed each time.
    std::vector<seen::Result> shown;
    EXPECT_TRUE(syncHistoryCards(cards, shown, {entry("1"), entry("2"), entry("3")}));
    int removed = -1, inserted = 0;
    // Connected after the first fill, whose own insertions would otherwise be counted.
    QObject::connect(&cards, &QAbstractItemModel::rowsRemoved,
                     [&](const QModelIndex &, int first, int) { removed = first; });
    QObject::connect(&cards, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    EXPECT_TRUE(syncHistoryCards(cards, shown, {entry("1"), entry("3")}));
    // Entry "2" stood in row 1. With no insertion beside it, the remaining cards were left in
    // place and not rebuilt.
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(inserted, 0);
    ASSERT_EQ(cards.rows().size(), 2u);
    EXPECT_EQ(cards.rows()[1].postID, QStringLiteral("3"));
    // The same entries again return false: there is nothing to redraw.
    EXPECT_FALSE(syncHistoryCards(cards, shown, {entry("1"), entry("3")}));
    // No single removal leads from "1", "3" to "4", so the rows are rebuilt, and the insertion is
    // announced once.
    EXPECT_TRUE(syncHistoryCards(cards, shown, {entry("4")}));
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(cards.rows()[0].postID, QStringLiteral("4"));
}

class WishlistNotifierTest : public ProviderTest { };

TEST_F(WishlistNotifierTest, CountTotalAndAppending)
{
    // Left unloaded while the table runs on notifiers of its own, then used for the appending part
    // below.
    WishlistNotifier n;
    EXPECT_EQ(n.state().count, QStringLiteral("0")) << "before any load";
    EXPECT_EQ(n.state().totalPage, 1);

    struct Case {
        const char *name;
        Json body;
        bool loads;
        QString count;
        int totalPage;
    };
    const Json one = Json::array({{{"postID", "1"}, {"type", "Movies"}}});
    // A missing count reads as "1" and is not taken from the entries: the empty page shows "1" as
    // well. A totalpage of 0 is kept as it is. Unlike the history list, a totalpage given as text
    // fails the load, and so does a fraction. The state then keeps its starting values, "0" and 1.
    const Case cases[] = {
        {"no count", {{"results", one}}, true, QStringLiteral("1"), 1},
        {"count as a number", {{"results", one}, {"count", 7}, {"totalpage", 2}}, true, QStringLiteral("7"), 2},
        {"count as text", {{"results", one}, {"count", "12"}}, true, QStringLiteral("12"), 1},
        {"empty page of none", {{"results", Json::array()}, {"totalpage", 0}}, true, QStringLiteral("1"), 0},
        {"totalpage as text", {{"results", one}, {"totalpage", "3"}}, false, QStringLiteral("0"), 1},
        {"totalpage fractional", {{"results", one}, {"totalpage", 1.5}}, false, QStringLiteral("0"), 1},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        net().script(QStringLiteral("PrivateWatchListv2"), 200, k.body, 0, {}, 1);
        WishlistNotifier fresh;
        // Holds for the failing rows too: a load that cannot be read still finishes its task.
        ASSERT_TRUE(awaitTask(fresh.fetchData(1)).done);
        EXPECT_EQ(fresh.state().count, k.count);
        EXPECT_EQ(fresh.state().totalPage, k.totalPage);
        // No entries are expected for two reasons: the load failed, or the page itself was empty.
        EXPECT_EQ(fresh.state().results.empty(), !k.loads || k.body["results"].empty());
    }

    // Without an invalidation a second fetch adds its page after the first.
    net().script(QStringLiteral("PrivateWatchListv2"), 200,
                 {{"results", Json::array({{{"postID", "1"}}, {{"postID", "2"}}})}}, 0, {}, 1);
    net().script(QStringLiteral("PrivateWatchListv2"), 200,
                 {{"results", Json::array({{{"postID", "3"}}})}, {"count", 3}}, 0, {}, 1);
    ASSERT_TRUE(awaitTask(n.fetchData(1)).done);
    ASSERT_TRUE(awaitTask(n.fetchData(2)).done);
    // Two entries from the first page and one from the second, in that order. The count comes from
    // the newer answer, so "3" replaces the "1" of the first.
    ASSERT_EQ(n.state().results.size(), 3u);
    EXPECT_EQ(n.state().results[2].postID, std::optional<std::string>("3"));
    EXPECT_EQ(n.state().count, QStringLiteral("3"));
    EXPECT_EQ(lastOf("PrivateWatchListv2")["params"]["page"], "2");
}

TEST_F(WishlistNotifierTest, ATitleTwiceGoesEntirely)
{
    // The numeric 6 stands between two equal ids, so the removal must pass over an entry and go on
    // after its first match.
    net().script(QStringLiteral("PrivateWatchListv2"), 200,
                 {{"results", Json::array({{{"postID", "5"}}, {{"postID", 6}}, {{"postID", "5"}}})},
                  {"count", 3},
                  {"totalpage", 4}},
                 0, {}, 1);
    auto n = c.read(wishlistProvider(QString()));
    int changes = 0;
    // Watched with the same argument as the read above, so that both refer to one notifier.
    auto w = c.watch(wishlistProvider(QString()), [&] { ++changes; });
    ASSERT_TRUE(awaitTask(n->fetchData(1)).done);
    changes = 0;
    // An unknown id removes nothing and stays silent, as in the history's notifier.
    EXPECT_EQ(n->removeAllOf(QStringLiteral("9")), 0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(n->removeAllOf(QStringLiteral("5")), 2);
    // Two entries go but the watchers are told once, after the whole removal and not for each
    // entry.
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(n->state().results.size(), 1u);
    // The numeric id was read as text, so it compares equal to "6".
    EXPECT_EQ(n->state().results[0].postID, std::optional<std::string>("6"));
    EXPECT_EQ(n->state().count, QStringLiteral("3")) << "the server's count stays";
    EXPECT_EQ(n->state().totalPage, 4);
}
