/*
 * Runs the download-link, FAQ, plans, discount and transactions providers against a scripted
 * network and checks both the resulting state and the number of requests sent. Watching a provider
 * in a container starts its load, and waitUntil holds the test until loading has ended, since the
 * state has no result before that. Some tests script the answer for a path, others take what the
 * fixture serves. Request counts add up over a test until net().reset(), so the order of watches
 * and fetches decides the expected numbers. Where a kept value would hide a new answer, the test
 * opens a second container.
 */
#include "provider_fixture.h"

#include "data/repositories/dashboard/plans_provider.h"
#include "data/repositories/dashboard/transactions_provider.h"
#include "data/repositories/details/dllinks_provider.h"
#include "data/repositories/faq/faq_provider.h"

using namespace kivorel;
using namespace kivorel::test;

class DownloadLinksProviderTest : public ProviderTest { };
class DemoDownloadLinksTest : public DemoProviderTest { };

TEST_F(DemoDownloadLinksTest, FilmAndSeriesLinksWhileWatched)
{
    // Film and series are two keys of one provider, held at the same time. Waiting for both makes
    // the count of 2 further down independent of which load ends first.
    auto film = c.watch(getDownloadLinksProvider(kDemoFilm));
    auto series = c.watch(getDownloadLinksProvider(kDemoSeries));
    ASSERT_TRUE(waitUntil([&] { return !film.state().isLoading() && !series.state().isLoading(); }));
    ASSERT_TRUE(film.state().hasValue()) << film.state().errorText().toStdString();
    const auto &f = film.state().value();
    ASSERT_TRUE(f.moviesLinks.has_value());
    EXPECT_EQ(f.moviesLinks->stickySubtitle.size(), 3u);
    EXPECT_EQ(f.moviesLinks->dubled.size(), 3u);
    // The film has a series list that is present but empty, while the series below has no
    // moviesLinks at all, so the two absences need different checks.
    ASSERT_TRUE(f.seriesLinks.has_value());
    EXPECT_TRUE(f.seriesLinks->empty());

    ASSERT_TRUE(series.state().hasValue()) << series.state().errorText().toStdString();
    const auto &s = series.state().value();
    EXPECT_FALSE(s.moviesLinks.has_value());
    ASSERT_EQ(s.seriesLinks->size(), 2u);
    EXPECT_EQ((*s.seriesLinks)[0][0].dllinkpart.size(), 7u);
    EXPECT_EQ(s.seriesLinksSeasonsText->size(), 2u);
    EXPECT_EQ(requestsOf("getdllinks"), 2);

    // Gone with the box; the next box fetches again.
    film.release();
    // There is no wait between release() and this check, so the entry has to be dropped at once
    // and not on a later turn of the event loop.
    EXPECT_FALSE(c.contains(getDownloadLinksProvider(kDemoFilm)));
    auto again = c.watch(getDownloadLinksProvider(kDemoFilm));
    ASSERT_TRUE(waitUntil([&] { return !again.state().isLoading(); }));
    EXPECT_EQ(requestsOf("getdllinks"), 3);
}

// An unusable answer is the empty record (data, not an error); the HTTP core's errors and a
// wrongly typed group are errors.
TEST_F(DownloadLinksProviderTest, AnswerTable)
{
    struct Case {
        const char *name;
        int status;
        nlohmann::json body;
        bool error;
        // Compared only in rows without an error, because an errored state has no value to ask.
        bool emptyRecord;
    };
    // A list and a 403 both give the empty record, while a 200 with {} gives a record that is not
    // marked empty. isEmptyRecord() thus tells an unusable answer from an object that merely lacks
    // its keys.
    const std::vector<Case> cases = {
        {"list body", 200, nlohmann::json::array(), false, true},
        {"unmapped status", 403, nlohmann::json::object(), false, true},
        {"empty object", 200, nlohmann::json::object(), false, false},
        {"not found", 404, nlohmann::json::object(), true, false},
        {"number in dllinkpart", 200, nlohmann::json::parse(R"({"seriesLinks": [[{"dllinkpart": [1]}]]})"), true,
         false},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        net().reset();
        net().script(QStringLiteral("getdllinks"), k.status, k.body);
        // A new container for each row starts without an entry for kFilm, so the row's own answer
        // gets fetched. It is declared before the handle and therefore outlives it.
        state::ProviderContainer own;
        auto w = own.watch(getDownloadLinksProvider(kFilm));
        ASSERT_TRUE(waitUntil([&] { return !w.state().isLoading(); }));
        EXPECT_EQ(w.state().hasError(), k.error);
        if (!k.error)
            EXPECT_EQ(w.state().value().isEmptyRecord(), k.emptyRecord);
    }
}

class FaqProviderTest : public ProviderTest { };

TEST_F(FaqProviderTest, FetchedOncePerRunAndErrorsStay)
{
    {
        auto first = c.watch(kivorelFaqDataProvider);
        ASSERT_TRUE(waitUntil([&] { return !first.state().isLoading(); }));
        ASSERT_TRUE(first.state().hasValue());
        EXPECT_FALSE(first.state().value().empty());
    }
    // The first handle is gone and nothing is awaited here, so a value straight after watch() can
    // only come from what the container kept.
    auto second = c.watch(kivorelFaqDataProvider); // a second title page
    EXPECT_TRUE(second.state().hasValue());
    EXPECT_EQ(requestsOf("faq"), 1);

    net().script(QStringLiteral("faq"), 200, nlohmann::json::object());
    // The shared container still holds the good list and would not ask again; a fresh one has to
    // fetch the newly scripted object.
    state::ProviderContainer own;
    auto failed = own.watch(kivorelFaqDataProvider);
    ASSERT_TRUE(waitUntil([&] { return !failed.state().isLoading(); }));
    EXPECT_EQ(failed.state().errorText(), QStringLiteral("Expected a list"));
}

class PlansProviderTest : public ProviderTest { };
class DemoPlansTest : public DemoProviderTest { };

TEST_F(PlansProviderTest, CatalogueIsKeptForTheRun)
{
    {
        auto w = c.watch(kivorelPlansDataProvider);
        ASSERT_TRUE(waitUntil([&] { return !w.state().isLoading(); }));
        ASSERT_TRUE(w.state().hasValue()) << w.state().errorText().toStdString();
        const auto &m = w.state().value();
        ASSERT_TRUE(m.plans.has_value());
        EXPECT_EQ(m.plans->size(), 2u);
        EXPECT_EQ(m.gateways->size(), 2u);
        EXPECT_EQ(m.domain, "http://127.0.0.1/pay?x=1");
    }
    // Like the FAQ, the catalogue outlives its last handle: the value is there without waiting and
    // the count stays at 1.
    auto again = c.watch(kivorelPlansDataProvider);
    EXPECT_TRUE(again.state().hasValue());
    EXPECT_EQ(requestsOf("buyPlans"), 1);

    // Not an object: a catalogue without any value, not an error.
    net().script(QStringLiteral("buyPlans"), 200, nlohmann::json::array());
    state::ProviderContainer own;
    auto empty = own.watch(kivorelPlansDataProvider);
    ASSERT_TRUE(waitUntil([&] { return !empty.state().isLoading(); }));
    ASSERT_TRUE(empty.state().hasValue());
    EXPECT_FALSE(empty.state().value().plans.has_value());
}

TEST_F(DemoPlansTest, DiscountCodes)
{
    signIn(QStringLiteral("tok-discount"));
    // The blanks around the code do not stop it from being accepted, so callers can pass the text
    // as typed.
    const auto good = awaitTask(
        kivorelDiscount(QStringLiteral("  KIVOREL20 "), QStringLiteral("42"), QStringLiteral("12")));
    ASSERT_TRUE(good.done);
    const auto accepted = good.get();
    ASSERT_TRUE(accepted.has_value());
    // Compared with true and not merely tested, because success is an optional and a present false
    // would pass a plain test.
    EXPECT_EQ(accepted->success, true);
    ASSERT_TRUE(accepted->newAmount.has_value());
    EXPECT_EQ(accepted->newAmount->toDouble(), 264000.0);

    // A refused code is still a value, with success false and a message to show. The missing plan
    // goes out as an empty planID, not as an absent key.
    const auto bad = awaitTask(kivorelDiscount(QStringLiteral("NOPE"), QStringLiteral("42"), std::nullopt)).get();
    ASSERT_TRUE(bad.has_value());
    EXPECT_EQ(bad->success, false);
    EXPECT_EQ(bad->message, "کد تخفیف معتبر نیست");
    EXPECT_EQ(nlohmann::json::parse(lastOf("discount")["body"].get<std::string>())["planID"], "");
}

class TransactionsProviderTest : public ProviderTest {
protected:
    static nlohmann::json rows(int count)
    {
        // Starting from an array matters for a count of 0: nothing is pushed then, and a default
        // JSON value would stay null instead of being an empty list.
        auto out = nlohmann::json::array();
        for (int i = 0; i < count; ++i)
            out.push_back({{"amount", "120000"},
                           {"status_text", "پرداخت موفق"},
                           {"status_color", "#25AC2C"},
                           {"code", "KV-" + std::to_string(i)},
                           {"date", "1403/01/01"}});
        return out;
    }
};
class DemoTransactionsTest : public DemoProviderTest { };

TEST_F(DemoTransactionsTest, DemoHistoryPagesOfTwenty)
{
    signIn(QStringLiteral("tok-history"));
    auto n = c.read(transactionsProvider);
    ASSERT_TRUE(awaitTask(n->fetchData(1)).done);
    EXPECT_EQ(n->state().results.size(), 20u);
    EXPECT_EQ(n->state().totalpage, 3);
    EXPECT_TRUE(n->canFetchMore());

    // The page invalidates before every load, so it holds exactly the page asked for.
    c.invalidate(transactionsProvider);
    auto next = c.read(transactionsProvider);
    EXPECT_NE(next, n);
    ASSERT_TRUE(awaitTask(next->fetchData(3)).done);
    // Page 3 holds the 5 rows left after two pages of 20, and its first code ends in 40, so
    // numbering runs on across pages. The old notifier would have appended them to its 20 rows,
    // giving 25.
    EXPECT_EQ(next->state().results.size(), 5u);
    EXPECT_EQ(next->state().results[0].code, "KV-880040");
    EXPECT_FALSE(next->canFetchMore());
    EXPECT_EQ(lastOf("getUserTransactions")["params"]["per_page"], "20");
}

// 20 rows keep fetching possible, 19 and 0 end it; the same page is then not asked again,
// and a broken page keeps what was there.
TEST_F(TransactionsProviderTest, RowCountTable)
{
    struct Case {
        int rows;
        bool canFetchMore;
    };
    // A full page of 20 is what keeps fetching possible. The scripted totalpage is 1 in each row,
    // yet 20 rows still allow more, so the total does not decide it.
    for (const Case k : {Case{20, true}, Case{19, false}, Case{0, false}}) {
        SCOPED_TRACE(k.rows);
        net().reset();
        net().script(QStringLiteral("getUserTransactions"), 200, {{"totalpage", 1}, {"results", rows(k.rows)}});
        TransactionNotifier n;
        ASSERT_TRUE(awaitTask(n.fetchData(1)).done);
        EXPECT_EQ(n.state().results.size(), std::size_t(k.rows));
        EXPECT_EQ(n.canFetchMore(), k.canFetchMore);
        // Asking for page 1 again sends a second request after a full page, but completes without
        // one after a short page, hence 2 or 1 requests.
        ASSERT_TRUE(awaitTask(n.fetchData(1)).done);
        EXPECT_EQ(requestsOf("getUserTransactions"), k.canFetchMore ? 2 : 1);
    }

    net().reset();
    // The last argument limits this answer to one use, so the request for page 2 gets the broken
    // page scripted below.
    net().script(QStringLiteral("getUserTransactions"), 200, {{"totalpage", 2}, {"results", rows(20)}}, 0, {}, 1);
    auto broken = rows(3);
    broken[1].erase("status_color");
    net().script(QStringLiteral("getUserTransactions"), 200, {{"totalpage", 2}, {"results", broken}});
    TransactionNotifier n;
    ASSERT_TRUE(awaitTask(n.fetchData(1)).done);
    const auto outcome = awaitTask(n.fetchData(2));
    // One row without status_color spoils the whole page, but the notifier keeps that failure out
    // of the task. Rows and last page stay as they were, so page 2 can be asked for again.
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(n.state().results.size(), 20u);
    EXPECT_EQ(n.lastPage(), 1);
    EXPECT_TRUE(n.canFetchMore());
}

// A fetch that was overtaken by a later page leaves the later page in place.
TEST_F(TransactionsProviderTest, SupersededPageIsDropped)
{
    // The first answer is held back by 500 and the second comes at once, so the fetches finish in
    // the reverse of their starting order.
    net().script(QStringLiteral("getUserTransactions"), 200, {{"totalpage", 9}, {"results", rows(20)}}, 500, {}, 1);
    net().script(QStringLiteral("getUserTransactions"), 200, {{"totalpage", 4}, {"results", rows(2)}}, 0, {}, 1);
    TransactionNotifier n;
    auto first = follow(n.fetchData(1));
    // The first request must have gone out before the second starts, otherwise the second could
    // take the delayed answer.
    ASSERT_TRUE(waitUntil([&] { return requestsOf("getUserTransactions") == 1; }));
    auto second = follow(n.fetchData(1));
    // Waiting for both means the late answer has been handled before the state is checked; had it
    // been applied, totalpage would be 9 with 20 rows.
    ASSERT_TRUE(waitUntil([&] { return first->done && second->done; }));
    EXPECT_EQ(n.state().totalpage, 4);
    EXPECT_EQ(n.state().results.size(), 2u);
}
