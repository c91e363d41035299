/*
 * Tests when the provider container builds, shares, reloads and drops its members, and when it
 * tells their watchers. Fetching providers wait at a Gate until the test answers a request by its
 * number, so each test sets the order of the answers; number 0 answers all that wait. The
 * providers are global constants used by every test, so they reach the running test through the
 * global gate pointer and counters, which SetUp sets anew. TearDown ends the waiting fetches
 * before the container is destroyed.
 */
#include "gate.h"
#include "test_support.h"

#include "core/state/clear_everything.h"
#include "core/state/provider.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace kivorel;
using namespace kivorel::state;
using kivorel::test::Gate;

namespace {

Gate *gate = nullptr; // the running test's
int builds = 0; // calls of the plain value providers
int lateWrites = 0; // notifier writes after a resume

// The pointer is read when a fetch starts, not when the families below are constructed, at which
// time it is still null.
QCoro::Task<QString> fetchTitle(const QString &id) { return gate->fetch(id); }

const FutureFamily<QString, QString> autoTitles{{.name = "test.autoTitles", .lifetime = Lifetime::AutoDispose},
                                                &fetchTitle};
// No lifetime is given, and the default keeps a member after its last watcher has left.
const FutureFamily<QString, QString> keptTitles{{.name = "test.keptTitles"}, &fetchTitle};
const FutureProvider<QString> profile{{.name = "test.profile"}, [] { return gate->fetch(QStringLiteral("me")); }};

const ProviderFamily<QString, std::tuple<QString, int>> pages{{.name = "test.pages", .lifetime = Lifetime::AutoDispose},
                                                              [](const std::tuple<QString, int> &key) {
                                                                  // Counts real builds, so a test can tell a shared
                                                                  // member from one computed twice.
                                                                  ++builds;
                                                                  return std::get<0>(key)
                                                                         + QString::number(std::get<1>(key));
                                                              }};

// SetUp does not reset this, so a test that turns it on has to turn it off again.
bool refuse = false;
const Provider<int> strict{{.name = "test.strict"}, []() -> int {
                               if (refuse)
                                   throw std::runtime_error("refused");
                               return 4;
                           }};

const StateProvider<int> counter{{.name = "test.counter"}, 1};
const Provider<int> doubled{{.name = "test.doubled", .lifetime = Lifetime::AutoDispose}, [](Ref ref) {
                                ++builds;
                                // Watching, rather than reading, ties this member to the counter:
                                // a change of the counter builds it again.
                                return ref.watch(counter)->state() * 2;
                            }};

// A notifier that fetches like the per-title notifiers do: guarded, and a newer
// request wins over an older one that answers late.
class TitleNotifier : public StateNotifier<AsyncValue<QString>> {
public:
    explicit TitleNotifier(QString id) : m_id(std::move(id)) { }

    QCoro::Task<void> fetch()
    {
        // Taken before the wait, because the notifier may be destroyed during it. After resuming,
        // this local is the only thing that may be used until it has been checked.
        auto alive = guard();
        // A later call takes a newer ticket, which makes this one stale.
        const quint64 ticket = beginRequest();
        setState(AsyncValue<QString>::loading());
        const QString text = co_await gate->fetch(m_id);
        if (!alive)
            co_return;
        // Counted before the ticket check, so it records every resume in a living notifier,
        // including one whose answer is then dropped as too old.
        ++lateWrites;
        // Reads the notifier, so it must come after the check of alive.
        if (isLatest(ticket))
            setState(AsyncValue<QString>::data(text));
    }

private:
    QString m_id;
};

const NotifierFamily<TitleNotifier, QString> titleNotifiers{{.name = "test.titleNotifiers"}};

// ClearEverything joins by rank, not by declaration order.
const FutureProvider<QString> userLists{{.name = "test.userLists", .clearRank = ClearRank::Seen},
                                        [] { return gate->fetch(QStringLiteral("lists")); }};
// Declared after userLists, yet ClearEverything must reach it first because of its rank.
const FutureFamily<QString, QString> userTitles{{.name = "test.userTitles",
                                                 .lifetime = Lifetime::AutoDispose,
                                                 .clearRank = ClearRank::TitleRecords},
                                                &fetchTitle};
const FutureFamily<QString, QString> userDetails{{.name = "test.userDetails", .clearRank = ClearRank::UserDetails},
                                                 &fetchTitle};
// Without a clearRank, ClearEverything leaves this provider alone.
const FutureProvider<QString> publicLists{{.name = "test.publicLists"},
                                          [] { return gate->fetch(QStringLiteral("public")); }};

class StateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gate = &g;
        builds = 0;
        lateWrites = 0;
    }
    void TearDown() override
    {
        // Let every waiting fetch finish while the container still exists.
        g.answer(0, QStringLiteral("end"));
    }

    // Declared before the container so that it is destroyed after it: members may still have
    // fetches waiting here.
    Gate g;
    ProviderContainer c;
};

// Loading for the first time and failing both give an empty text, so a comparison with real data
// fails instead of reading a missing value.
QString dataOf(const AsyncValue<QString> &v) { return v.hasValue() ? v.value() : QString(); }

TEST_F(StateTest, KeepAliveHoldsTheValueAndAutoDisposeDropsItWithTheLastWatch)
{
    struct Case {
        const char *name;
        const FutureFamily<QString, QString> *family;
        bool keptAfterRelease;
    };
    for (const Case &cs : {Case{"auto-dispose", &autoTitles, false}, Case{"keep-alive", &keptTitles, true}}) {
        SCOPED_TRACE(cs.name);
        // Restarting the count for each row lets answer(1) mean the first fetch of that row.
        g.requests = 0;
        {
            // The inner scope ends the only watch, which is what makes the two lifetimes differ.
            auto w = c.watch((*cs.family)(QStringLiteral("12")));
            EXPECT_TRUE(w.state().isLoading());
            g.answer(1, QStringLiteral("a"));
            // The gate puts the requested id before the answer, which shows that the right member
            // received it.
            EXPECT_EQ(dataOf(w.state()), QStringLiteral("12:a"));
        }
        EXPECT_EQ(c.contains((*cs.family)(QStringLiteral("12"))), cs.keptAfterRelease);

        auto again = c.watch((*cs.family)(QStringLiteral("12")));
        if (cs.keptAfterRelease) {
            EXPECT_EQ(g.requests, 1);
            EXPECT_EQ(dataOf(again.state()), QStringLiteral("12:a"));
        } else {
            // A dropped member starts over: a second request, and no trace of the earlier "12:a".
            EXPECT_EQ(g.requests, 2);
            EXPECT_TRUE(again.state().isLoading());
            EXPECT_FALSE(again.state().hasValue());
        }
    }
}

TEST_F(StateTest, EqualArgumentsShareOneMemberAndOneFetch)
{
    int heardA = 0, heardB = 0;
    auto a = c.watch(autoTitles(QStringLiteral("7")), [&] { ++heardA; });
    auto b = c.watch(autoTitles(QStringLiteral("7")), [&] { ++heardB; });
    auto other = c.watch(autoTitles(QStringLiteral("8")));
    // Three watches but two different arguments, so two fetches.
    EXPECT_EQ(g.requests, 2);
    EXPECT_EQ(autoTitles.membersIn(c), 2u);

    g.answer(1, QStringLiteral("x"));
    EXPECT_EQ(dataOf(a.state()), QStringLiteral("7:x"));
    EXPECT_EQ(dataOf(b.state()), QStringLiteral("7:x"));
    // Only the arrival of data is heard; the loading state a watch begins with is not reported as
    // a change.
    EXPECT_EQ(heardA, 1);
    EXPECT_EQ(heardB, 1);
    EXPECT_TRUE(other.state().isLoading());

    // One watcher leaving keeps the member for the other.
    a.release();
    EXPECT_TRUE(c.contains(autoTitles(QStringLiteral("7"))));
    b.release();
    EXPECT_FALSE(c.contains(autoTitles(QStringLiteral("7"))));
    EXPECT_EQ(autoTitles.membersIn(c), 1u);
}

TEST_F(StateTest, TupleArgumentsHashAndCompareElementWise)
{
    auto a = c.watch(pages({QStringLiteral("p"), 1}));
    auto b = c.watch(pages({QStringLiteral("p"), 1}));
    auto d = c.watch(pages({QStringLiteral("p"), 2}));
    auto e = c.watch(pages({QStringLiteral("q"), 1}));
    // Four watches, three builds: the two ("p", 1) keys are equal, while a difference in either
    // element makes another member.
    EXPECT_EQ(builds, 3);
    EXPECT_EQ(a.state(), QStringLiteral("p1"));
    EXPECT_EQ(d.state(), QStringLiteral("p2"));
    EXPECT_EQ(e.state(), QStringLiteral("q1"));
    EXPECT_EQ(pages.membersIn(c), 3u);
}

TEST_F(StateTest, AnAnswerOfASupersededFetchIsDropped)
{
    struct Case {
        const char *name;
        bool oldAnswersFirst;
    };
    for (const Case &cs : {Case{"old answer first", true}, Case{"old answer last", false}}) {
        SCOPED_TRACE(cs.name);
        // A container for each row, because keptTitles would otherwise still hold the first row's
        // member in the second.
        ProviderContainer local;
        g.requests = 0;
        auto w = local.watch(keptTitles(QStringLiteral("5")));
        // The member is watched, so invalidating it starts request 2 at once while request 1 is
        // still waiting.
        local.invalidate(keptTitles(QStringLiteral("5")));
        ASSERT_EQ(g.requests, 2);
        EXPECT_TRUE(w.state().isLoading());

        if (cs.oldAnswersFirst) {
            g.answer(1, QStringLiteral("old"));
            // The old answer must not settle the member, or the watcher would briefly see outdated
            // data.
            EXPECT_TRUE(w.state().isLoading());
            g.answer(2, QStringLiteral("new"));
        } else {
            g.answer(2, QStringLiteral("new"));
            g.answer(1, QStringLiteral("old"));
        }
        EXPECT_EQ(dataOf(w.state()), QStringLiteral("5:new"));
    }
}

TEST_F(StateTest, ReloadKeepsPreviousDataAndAnErrorCarriesItsMessage)
{
    int heard = 0;
    auto w = c.watch(profile, [&] { ++heard; });
    g.answer(1, QStringLiteral("v1"));
    ASSERT_EQ(dataOf(w.state()), QStringLiteral("me:v1"));

    c.invalidate(profile);
    EXPECT_TRUE(w.state().isLoading());
    // During a reload the state is loading and has a value at once, so a view can go on showing
    // the old data.
    EXPECT_TRUE(w.state().isReloading());
    EXPECT_EQ(w.state().value(), QStringLiteral("me:v1"));

    g.fail(2, QStringLiteral("Invalid response: 200"));
    EXPECT_TRUE(w.state().hasError());
    // An error, unlike a reload, does not keep the earlier value.
    EXPECT_FALSE(w.state().hasValue());
    EXPECT_EQ(w.state().errorText(), QStringLiteral("Invalid response: 200"));
    // The exception itself is kept beside its text, so a caller can still tell its type.
    EXPECT_THROW(std::rethrow_exception(w.state().exception()), std::runtime_error);

    c.invalidate(profile);
    g.answer(3, QStringLiteral("v3"));
    EXPECT_EQ(dataOf(w.state()), QStringLiteral("me:v3"));
    EXPECT_EQ(heard, 5); // data, loading, error, loading, data
}

TEST_F(StateTest, AwaitingAProviderGivesItsSettledValueOrRaisesItsError)
{
    std::optional<QString> got;
    QString failure;
    // Runs up to its first wait when called, so the fetch has started once consume(c) returns. The
    // captures live in the lambda, not in the coroutine's frame, so the lambda and the variables
    // it refers to must outlive the wait.
    auto consume = [&](ProviderContainer &container) -> QCoro::Task<void> {
        try {
            got = co_await container.future(autoTitles(QStringLiteral("f")));
        } catch (const std::runtime_error &e) {
            failure = QString::fromUtf8(e.what());
        }
    };
    consume(c);
    EXPECT_TRUE(c.contains(autoTitles(QStringLiteral("f")))); // kept while awaited
    c.invalidate(autoTitles(QStringLiteral("f"))); // a reload is awaited through
    // Request 1 is never answered here; the waiting coroutine gets the result of request 2, which
    // the invalidation started.
    g.answer(2, QStringLiteral("v"));
    EXPECT_EQ(got, QStringLiteral("f:v"));
    // Awaiting held the member only until the result was delivered. It is then dropped, so the
    // next call starts request 3.
    EXPECT_FALSE(c.contains(autoTitles(QStringLiteral("f"))));

    consume(c);
    g.fail(3, QStringLiteral("No response"));
    EXPECT_EQ(failure, QStringLiteral("No response"));
}

TEST_F(StateTest, InvalidatingAnUnwatchedProviderDropsItAndTheNextWatchFetchesAnew)
{
    auto w = c.watch(keptTitles(QStringLiteral("1")));
    g.answer(1, QStringLiteral("a"));
    w.release();
    ASSERT_TRUE(c.contains(keptTitles(QStringLiteral("1"))));

    // Given the family instead of one member, this covers all its members. Nobody watches this
    // one, so it is dropped and not fetched again.
    c.invalidate(keptTitles);
    EXPECT_FALSE(c.contains(keptTitles(QStringLiteral("1"))));
    auto again = c.watch(keptTitles(QStringLiteral("1")));
    EXPECT_EQ(g.requests, 2);
    EXPECT_TRUE(again.state().isLoading());
}

TEST_F(StateTest, AFetchResumingAfterItsWatcherLeftDoesNothing)
{
    int heard = 0;
    {
        auto w = c.watch(autoTitles(QStringLiteral("3")), [&] { ++heard; });
    }
    ASSERT_FALSE(c.contains(autoTitles(QStringLiteral("3"))));
    // The coroutine resumes after its member is gone; it must neither call the old watcher nor
    // bring the member back.
    g.answer(1, QStringLiteral("late"));
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(c.contains(autoTitles(QStringLiteral("3"))));

    // Also when the whole container went first.
    {
        ProviderContainer gone;
        auto w = gone.watch(keptTitles(QStringLiteral("4")));
    }
    // There is no value to compare: the resumed fetch only has to finish without touching the
    // destroyed container.
    g.answer(2, QStringLiteral("late"));
}

TEST_F(StateTest, ANotifierFetchResumingAfterTheNotifierDiedDoesNothing)
{
    {
        // The scope gives up the test's own hold on the notifier, so that dropping the member
        // below really destroys it.
        auto notifier = c.read(titleNotifiers(QStringLiteral("9")));
        notifier->fetch();
    }
    c.invalidate(titleNotifiers); // nobody watches: the notifier is dropped and destroyed
    ASSERT_FALSE(c.contains(titleNotifiers(QStringLiteral("9"))));
    g.answer(1, QStringLiteral("late"));
    EXPECT_EQ(lateWrites, 0);
}

TEST_F(StateTest, ANewerNotifierRequestIsNotOverwrittenByAnOlderOne)
{
    int heard = 0;
    auto w = c.watch(titleNotifiers(QStringLiteral("2")), [&] { ++heard; });
    w.state()->fetch();
    w.state()->fetch();
    g.answer(2, QStringLiteral("new"));
    // The notifier is alive, so this answer passes the guard; its older ticket is what stops it
    // from replacing "2:new".
    g.answer(1, QStringLiteral("old"));
    EXPECT_EQ(dataOf(w.state()->state()), QStringLiteral("2:new"));
    EXPECT_EQ(heard, 3); // loading, loading, new

    // Invalidating a watched notifier family gives each member a fresh notifier.
    auto before = w.state();
    c.invalidate(titleNotifiers);
    EXPECT_NE(w.state(), before);
    // The new notifier begins in the loading state and knows nothing of "2:new".
    EXPECT_TRUE(w.state()->state().isLoading());
}

TEST_F(StateTest, AProviderWatchingAnotherRecomputesWhenItChanges)
{
    int heard = 0;
    auto w = c.watch(doubled, [&] { ++heard; });
    EXPECT_EQ(w.state(), 2);
    // The counter goes from 1 to 5 and the result from 2 to 10, with one more build and one
    // notification.
    c.read(counter)->set(5);
    EXPECT_EQ(w.state(), 10);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(builds, 2);

    w.release();
    EXPECT_FALSE(c.contains(doubled));
    // Dropping the member also ended its watch of the counter, so this change builds nothing.
    c.read(counter)->set(6);
    EXPECT_EQ(builds, 2);
}

TEST_F(StateTest, AValueProviderThatThrowsLeavesNoMemberBehind)
{
    refuse = true;
    EXPECT_THROW(c.watch(strict), std::runtime_error);
    EXPECT_FALSE(c.contains(strict));
    refuse = false;
    // The failure was not remembered: the next watch builds again and succeeds.
    EXPECT_EQ(c.watch(strict).state(), 4);
}

TEST_F(StateTest, ReadingAnUnwatchedAutoDisposeMemberDropsItOnTheNextTurn)
{
    EXPECT_EQ(c.read(pages({QStringLiteral("r"), 1})), QStringLiteral("r1"));
    // Dropping is put off, so the member is still there right after the read.
    EXPECT_TRUE(c.contains(pages({QStringLiteral("r"), 1})));
    // Waiting lets the event loop turn, which the drop needs; the two seconds only limit a failing
    // run.
    EXPECT_TRUE(kivorel::test::waitUntil(
        [&] {
            return !c.contains(pages({QStringLiteral("r"), 1}));
        },
        std::chrono::seconds(2)));
}

TEST_F(StateTest, ClearEverythingInvalidatesExactlyTheJoinedProvidersInRankOrder)
{
    ClearEverything(c).invalidateAll(); // nothing in use: nothing happens
    EXPECT_EQ(g.requests, 0);

    QStringList order;
    auto lists = c.watch(userLists, [&] { order << QStringLiteral("lists"); });
    auto title = c.watch(userTitles(QStringLiteral("1")), [&] { order << QStringLiteral("title"); });
    // These three are read without being watched. They are keep-alive, so they stay in the
    // container, and each starts a fetch.
    c.read(keptTitles(QStringLiteral("k")));
    c.read(publicLists);
    c.read(userDetails(QStringLiteral("u")));
    g.answer(0, QStringLiteral("v"));
    // Forgets the notifications caused by the answers, so only those of invalidateAll are
    // compared.
    order.clear();
    const int before = g.requests;
    ASSERT_EQ(before, 5);

    ClearEverything(c).invalidateAll();

    // The title comes first although the lists were declared and watched before it.
    EXPECT_EQ(order, (QStringList{QStringLiteral("title"), QStringLiteral("lists")}));
    EXPECT_EQ(g.requests, before + 2); // the watched ones fetch again at once
    EXPECT_TRUE(lists.state().isLoading());
    EXPECT_TRUE(title.state().isLoading());
    // It joined but has no watcher, so it is dropped without a new fetch.
    EXPECT_FALSE(c.contains(userDetails(QStringLiteral("u"))));
    EXPECT_TRUE(c.contains(keptTitles(QStringLiteral("k"))));
    EXPECT_EQ(dataOf(c.read(publicLists)), QStringLiteral("public:v"));
    // Reading publicLists just before found its kept value and made no request.
    EXPECT_EQ(g.requests, before + 2);
}

} // namespace
