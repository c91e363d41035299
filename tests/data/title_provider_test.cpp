/*
 * Checks how title records are fetched, shared and dropped through a provider container, against a
 * scripted network. A test watches the provider for an id, waits until its state has left loading,
 * and then reads the value or the error and counts the requests sent. Watchers of one id share one
 * record, and releasing the last of them removes it. Answers that arrive late, after an
 * invalidation or after the last release, must change nothing. The closing test sets these records
 * against providers that survive a sign-in or sign-out.
 */
#include "provider_fixture.h"

#include "core/json/fetch_error.h"
#include "core/state/clear_everything.h"
#include "data/repositories/details/comments_provider.h"
#include "data/repositories/details/detail_provider.h"
#include "data/repositories/details/online_play_provider.h"
#include "data/repositories/faq/faq_provider.h"

using namespace kivorel;
using namespace kivorel::test;
using state::AsyncValue;

namespace {

using DetailState = AsyncValue<KivorelDetailHandle>;

// Settled means finished either way, with a value or an error, so tests check which of the two it
// was before reading the value.
bool settled(const DetailState &s) { return !s.isLoading(); }

// The title in the default answer. Tests that script another title compare with it to tell which
// of two answers ended up in the record.
const std::string kFilmTitle = "Sayeh-ye Kooh"; // records/title/film.json

} // namespace

class TitleProviderTest : public ProviderTest { };
class DemoTitleTest : public DemoProviderTest { };

TEST_F(TitleProviderTest, TwoWatchersShareOneRequestAndTheLastOneTakesTheValueAway)
{
    auto first = c.watch(kivorelDetailDataProvider(kFilm));
    // The second watch comes while the first fetch is still running, so it must join that fetch
    // and not start its own.
    auto second = c.watch(kivorelDetailDataProvider(kFilm));
    ASSERT_TRUE(waitUntil([&] { return settled(first.state()); }));
    ASSERT_TRUE(first.state().hasValue()) << first.state().errorText().toStdString();
    EXPECT_EQ(requestsOf("single"), 1);
    EXPECT_EQ(lastOf("single")["params"]["post_id"], kFilm.toStdString());

    // One record and one view for every holder.
    const auto &a = first.state().value();
    const auto &b = second.state().value();
    // Compared by identity, not by content: a change made through one holder has to be visible to
    // the other.
    EXPECT_EQ(a.record, b.record);
    EXPECT_EQ(a.view.get(), b.view.get());
    // The view refers to the very record in the handle and not to a copy, otherwise the two could
    // drift apart.
    EXPECT_EQ(a.view->shared(), a.record);
    EXPECT_EQ(a.record->title, kFilmTitle);
    EXPECT_EQ(a.record->faTitle, "سایه کوه");

    first.release();
    // One watcher is left, so the entry must survive the first release.
    EXPECT_TRUE(c.contains(kivorelDetailDataProvider(kFilm)));
    second.release();
    EXPECT_FALSE(c.contains(kivorelDetailDataProvider(kFilm)));

    auto again = c.watch(kivorelDetailDataProvider(kFilm));
    ASSERT_TRUE(waitUntil([&] { return settled(again.state()); }));
    // The value was dropped with its last watcher, so watching again costs a second request.
    EXPECT_EQ(requestsOf("single"), 2);
}

// Pins the shape of the demo data by its counts, so that a film and a long series both offer
// something to play. The sign-in comes before the first watch, because the fetch starts there.
TEST_F(DemoTitleTest, DemoCatalogueGivesFilmsAndSeriesWithPlayableItems)
{
    signIn(QStringLiteral("tok-title"));
    auto film = c.watch(kivorelDetailDataProvider(kDemoFilm));
    auto series = c.watch(kivorelDetailDataProvider(kLongSeries));
    ASSERT_TRUE(waitUntil([&] { return settled(film.state()) && settled(series.state()); }));
    ASSERT_TRUE(film.state().hasValue()) << film.state().errorText().toStdString();
    ASSERT_TRUE(series.state().hasValue()) << series.state().errorText().toStdString();

    const KivorelDetailModel &f = *film.state().value().record;
    EXPECT_FALSE(f.isSeries());
    EXPECT_EQ(f.moviesOnlinePlay.size(), 6u); // three qualities, subtitled and dubbed
    ASSERT_TRUE(f.moviesLinks.has_value());
    EXPECT_EQ(f.moviesLinks->dubled.size(), 3u);
    EXPECT_EQ(f.subscriber, true);

    const KivorelDetailModel &s = *series.state().value().record;
    EXPECT_TRUE(s.isSeries());
    // Size checks on the outer lists stop the test on failure, since the lines after them index
    // into those lists.
    ASSERT_EQ(s.seriesOnlinePlay.size(), 4u);
    ASSERT_EQ(s.seriesOnlinePlay[0].size(), 3u); // three qualities, subtitled only
    EXPECT_EQ(s.seriesOnlinePlay[0][0].playLink.size(), 9u);
    EXPECT_EQ(s.seriesLinks.size(), 4u);
    EXPECT_EQ(s.seriesLinksSeasonsText.size(), 4u);
    EXPECT_FALSE(s.collection.items.empty());
}

// The body is not a record, no response, the HTTP core's errors and a reader failure:
// each becomes the provider's error, with its own text.
TEST_F(TitleProviderTest, FailuresBecomeTheErrorState)
{
    struct Case {
        const char *name;
        int status;
        nlohmann::json body;
        // An empty text means that the wording is not fixed. The error then only has to name the
        // field "rate".
        std::string text;
    };
    const std::vector<Case> cases = {
        {"list body", 200, nlohmann::json::array(), "Invalid response: 200"},
        {"unmapped status", 403, nlohmann::json::object(), "No response"},
        {"not found", 404, nlohmann::json::object(), NotFoundEndPointException().what()},
        {"server error", 503, nlohmann::json::object(), InternalServerErrorException().what()},
        {"rate as a number", 200, {{"postID", 1}, {"title", "x"}, {"rate", 7.5}}, ""},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        // Drops the script of the case before, so that the new status and body are the ones
        // served.
        net().reset();
        net().script(QStringLiteral("single"), k.status, k.body);
        // A container per case keeps a failed state from being carried over. It is declared before
        // the watcher, so the watcher is released first.
        state::ProviderContainer own;
        auto w = own.watch(kivorelDetailDataProvider(kFilm));
        ASSERT_TRUE(waitUntil([&] { return settled(w.state()); }));
        ASSERT_TRUE(w.state().hasError());
        if (!k.text.empty())
            EXPECT_EQ(w.state().errorText().toStdString(), k.text);
        else
            EXPECT_NE(w.state().errorText().indexOf(QStringLiteral("rate")), -1) << w.state().errorText().toStdString();
    }
}

// An id holding "&", "#" or a space can neither add query keys nor push the session
// keys out: it travels percent-encoded and arrives whole.
TEST_F(TitleProviderTest, IdsArePercentEncodedInPaths)
{
    signIn(QStringLiteral("tok-encode"));
    // The id imitates a second token key, a fragment and a space. Left raw, the "#" would cut off
    // everything after it, session keys included.
    const QString id = QStringLiteral("12&token=evil#x y");
    auto w = c.watch(kivorelDetailDataProvider(id));
    ASSERT_TRUE(waitUntil([&] { return settled(w.state()); }));
    const auto request = lastOf("single");
    EXPECT_EQ(request["params"]["post_id"], id.toStdString());
    EXPECT_EQ(request["params"]["token"], "tok-encode");
    EXPECT_EQ(request["params"]["user_id"], "42");
    // A search limited to position 0 is a prefix check. In the id "&" becomes %26, "=" becomes
    // %3D, "#" becomes %23 and the space %20; the final "&" shows that the session keys follow.
    EXPECT_EQ(request["target"].get<std::string>().rfind("/single?post_id=12%26token%3Devil%23x%20y&", 0), 0u)
        << request["target"];
}

// The page asked again while an older answer was on its way: the old answer never
// overwrites the newer record.
TEST_F(TitleProviderTest, SupersededFetchNeverOverwritesTheNewerRecord)
{
    // Served once and after 600 ms, so the first fetch gets the stale title while the second falls
    // through to the default answer.
    net().script(QStringLiteral("single"), 200, {{"postID", 1}, {"title", "stale"}}, 600, QStringLiteral("GET"), 1);
    auto w = c.watch(kivorelDetailDataProvider(kFilm));
    // The request has to be out before the invalidation. Otherwise the stale answer could be
    // handed to the second fetch and the test would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return requestsOf("single") == 1; }));
    c.invalidate(kivorelDetailDataProvider(kFilm));
    ASSERT_TRUE(waitUntil([&] { return settled(w.state()); }));
    ASSERT_TRUE(w.state().hasValue());
    EXPECT_EQ(w.state().value().record->title, kFilmTitle);
    // The wait is longer than the 600 ms delay, so the stale answer has certainly had its chance
    // before the title is checked again.
    spin(std::chrono::milliseconds(900)); // the stale answer arrives meanwhile
    EXPECT_EQ(w.state().value().record->title, kFilmTitle);
    EXPECT_EQ(requestsOf("single"), 2);
}

// The last page leaves while the fetch runs: the late answer goes nowhere, and the next
// watcher fetches anew.
TEST_F(TitleProviderTest, DroppedHolderIgnoresALateAnswer)
{
    net().script(QStringLiteral("single"), 200, {{"postID", 1}, {"title", "late"}}, 300, QStringLiteral("GET"), 1);
    {
        // The watcher lives in this block alone. Leaving the block releases it while the answer is
        // still 300 ms away.
        auto w = c.watch(kivorelDetailDataProvider(kFilm));
        ASSERT_TRUE(waitUntil([&] { return requestsOf("single") == 1; }));
    }
    EXPECT_FALSE(c.contains(kivorelDetailDataProvider(kFilm)));
    spin(std::chrono::milliseconds(500));
    // Checked a second time after the answer was due, because a late write could bring the removed
    // entry back.
    EXPECT_FALSE(c.contains(kivorelDetailDataProvider(kFilm)));
    auto next = c.watch(kivorelDetailDataProvider(kFilm));
    ASSERT_TRUE(waitUntil([&] { return settled(next.state()); }));
    EXPECT_EQ(next.state().value().record->title, kFilmTitle);
}

// Sign-in and sign-out throw the title records away (a watched one refetches at once),
// but keep the streaming records, comments and questions.
TEST_F(TitleProviderTest, ClearEverythingTakesTitleRecordsOnly)
{
    signIn(QStringLiteral("tok-clear"));
    auto title = c.watch(kivorelDetailDataProvider(kSeries));
    auto faq = c.watch(kivorelFaqDataProvider);
    // Comments and streaming records are read, not watched, and their fetches are started by hand.
    // The pointers are kept to compare identities after the clearing.
    auto comments = c.read(commentsProvider(kSeries));
    auto play = c.read(onlinePlayProvider(kSeries));
    ASSERT_TRUE(awaitTask(comments->fetchComments(kSeries, 1)).done);
    ASSERT_TRUE(awaitTask(play->fetchOnlinePlayData()).done);
    ASSERT_TRUE(waitUntil([&] { return settled(title.state()) && !faq.state().isLoading(); }));
    // Taken before the clearing, so that the refetched record can be told from the old one by
    // identity even though both hold the same data.
    const auto before = title.state().value().record;
    {
        // Fetched and then released within the block, so the clearing finds no watcher for the
        // film and must not fetch it again.
        auto unwatched = c.watch(kivorelDetailDataProvider(kFilm));
        ASSERT_TRUE(waitUntil([&] { return settled(unwatched.state()); }));
    }

    std::vector<bool> loadingSeen;
    // Records the loading flag at each notification. The list is declared before the observer,
    // because the callback writes to it as long as the observer lives.
    auto observer = c.watch(kivorelDetailDataProvider(kSeries),
                            [&] { loadingSeen.push_back(title.state().isLoading()); });
    ClearEverything(c).invalidateAll();
    ASSERT_TRUE(waitUntil([&] { return settled(title.state()); }));
    ASSERT_FALSE(loadingSeen.empty());
    // The first notification must already show loading, so that a page does not present the old
    // record as current.
    EXPECT_TRUE(loadingSeen.front());
    EXPECT_NE(title.state().value().record, before);
    // One request for the series, one for the film and one for the series again. A fourth would
    // mean that the unwatched film was refetched.
    EXPECT_EQ(requestsOf("single"), 3);

    // The same objects with their contents intact, so what was already loaded stays available.
    EXPECT_EQ(c.read(commentsProvider(kSeries)), comments);
    EXPECT_EQ(c.read(onlinePlayProvider(kSeries)), play);
    EXPECT_EQ(comments->state().size(), 5u);
    EXPECT_TRUE(play->state().hasValue());
    EXPECT_EQ(requestsOf("faq"), 1);
}
