/*
 * Drives InlineSearch through a fake scheduler and a fake backend, so typing pauses pass without
 * real waiting and a request ends only when a test ends it. Typed text goes through setText, the
 * advanced clock lets the pause run out, and a short spin of the real event loop lets the backend
 * coroutine start. Ending a request fills in the prepared answer and calls the listener, after
 * which the tests read the cards, the spinner and the panel. An answer must therefore be set
 * before its request is finished.
 */
#include "await_task.h"
#include "shell/search/inline_search.h"
#include "test_support.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

using namespace kivorel;
using namespace kivorel::shell;
using namespace std::chrono_literals;

namespace {

// A backend whose requests end when the test says so.
class FakeBackend final : public InlineSearchBackend {
public:
    struct Request {
        QString text;
        // Shared with the waiting coroutine, which keeps its own copy, so the flag stays valid
        // when the vector grows and moves its requests.
        std::shared_ptr<bool> done = std::make_shared<bool>(false);
    };
    std::vector<Request> requests;
    QHash<QString, QVariantList> hits;
    QHash<QString, QVariantList> answers; // what a request for a text fills in
    bool open = true;
    int pageResets = 0;
    std::vector<std::pair<QString, bool>> pages;
    std::function<void()> listener;

    // The requests the test left open end with the backend, so none waits on after it.
    ~FakeBackend() override
    {
        *m_alive = false;
        for (const Request &r : requests)
            *r.done = true;
        test::waitUntil([pending = m_pending] { return *pending == 0; });
    }

    QCoro::Task<void> search(QString text) override
    {
        requests.push_back({text});
        // These copies live in the coroutine frame, so the code after the wait can read them
        // without going through the backend.
        auto done = requests.back().done;
        auto alive = m_alive;
        auto pending = m_pending;
        ++*pending;
        // Leaves an empty entry while the request is open, so results() gives no cards until the
        // answer arrives.
        hits[text].clear();
        while (!*done)
            co_await QCoro::sleepFor(1ms);
        // Counted down before the alive check, because the destructor waits for this even when the
        // rest is skipped.
        --*pending;
        if (!*alive)
            co_return;
        hits[text] = answers.value(text);
        if (listener)
            listener();
    }
    QVariantList results(const QString &text) const override { return hits.value(text); }
    void forget(const QString &text) override { hits.remove(text); }
    // Holds one listener whatever the text, so a later call replaces the earlier one.
    std::shared_ptr<void> watch(const QString &, std::function<void()> onChange) override
    {
        listener = std::move(onChange);
        return std::make_shared<int>(0);
    }
    bool isOpen() const override { return open; }
    void setOpen(bool o) override { open = o; }
    std::shared_ptr<void> watchOpen(std::function<void()>) override { return std::make_shared<int>(0); }
    void resetCurrentPage() override { ++pageResets; }
    void openSearchPage(const QString &text, bool clear) override { pages.emplace_back(text, clear); }
    QCoro::Task<bool> showFilters() override { co_return true; }

    // The coroutine polls its flag every 1ms of real time, so the 20ms spin gives it room to
    // notice, store the answer and call the listener before the test goes on.
    void finish(std::size_t i)
    {
        *requests.at(i).done = true;
        test::spin(20ms);
    }

private:
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::shared_ptr<int> m_pending = std::make_shared<int>(0);
};

// Numbers the posts from "1" in the order given, so {"Movies", "Series"} yields postID "1" and
// "2".
QVariantList results(std::initializer_list<const char *> types)
{
    QVariantList out;
    int id = 1;
    for (const char *t : types)
        out.push_back(QVariantMap{{"postID", QString::number(id++)}, {"type", QString::fromUtf8(t)}});
    return out;
}

class InlineSearchTest : public ::testing::Test {
protected:
    FakeScheduler clock;
    FakeBackend backend;
    // Declared last because it is built from the two members above, and so destroyed first, before
    // the backend ends its open requests.
    InlineSearch search{&backend, clock};

    // The pause moves only the fake clock; the 5ms spin is real time for coroutines started by a
    // timer that came due.
    void type(const QString &text, std::chrono::milliseconds pause = 0ms)
    {
        search.setText(text);
        clock.advance(pause);
        test::spin(5ms);
    }
};

// The request counts are running totals, as the steps share one search and no request is finished
// in between.
TEST_F(InlineSearchTest, ImdbIdsWaitForTheirNinthCharacterAndTheChipFollowsTheLength)
{
    struct Step {
        const char *text;
        bool chip;
        int requests; // total after the pause
    };
    const Step steps[] = {
        {"tt123456", true, 0}, // 8 characters: still being typed
        {"tt1234567", true, 1}, // 9: searched, chip still shown
        {"tt12345678", false, 2} // 10: no chip, searched again
    };
    for (const auto &s : steps) {
        type(QString::fromLatin1(s.text), 1500ms);
        EXPECT_EQ(search.imdbChip(), s.chip) << s.text;
        EXPECT_EQ(int(backend.requests.size()), s.requests) << s.text;
    }
    EXPECT_EQ(backend.requests.back().text, "tt12345678");
}

// Each edit restarts the 1500ms wait: 1499ms after the last edit nothing has been sent, and 1ms
// more sends the final text. The page is reset on every edit, hence four resets for one request.
TEST_F(InlineSearchTest, ABurstWithin1500msSendsOneRequestForTheFinalText)
{
    type("د", 700ms);
    type("در", 1499ms);
    type("دری", 1000ms);
    type("دریا", 1499ms);
    EXPECT_TRUE(backend.requests.empty());
    clock.advance(1ms);
    test::spin(5ms);
    ASSERT_EQ(backend.requests.size(), 1u);
    EXPECT_EQ(backend.requests[0].text, "دریا");
    EXPECT_EQ(backend.pageResets, 4);
}

TEST_F(InlineSearchTest, SevenResultsShowThreeCardsAndOnlyMoviesAreFilmCards)
{
    // Seven hits, of which the first three become cards; the third has a lower-case type to show
    // that the match is case-sensitive.
    backend.answers["x"] = results({"Movies", "Series", "movies", "", "Movies", "Movies", "Movies"});
    type("x", 1500ms);
    EXPECT_TRUE(search.searching());
    EXPECT_TRUE(search.cards().isEmpty());
    backend.finish(0);
    EXPECT_FALSE(search.searching());
    const QVariantList cards = search.cards();
    ASSERT_EQ(cards.size(), 3);
    EXPECT_TRUE(cards[0].toMap()["film"].toBool());
    EXPECT_FALSE(cards[1].toMap()["film"].toBool());
    EXPECT_FALSE(cards[2].toMap()["film"].toBool()) << "a misspelt type is a series";
    EXPECT_TRUE(search.panelVisible());

    backend.answers["y"] = results({"Movies", "Series"});
    type("y", 1500ms);
    backend.finish(1);
    EXPECT_EQ(search.cards().size(), 2);
}

// The 200ms pause is too short for "abcd" to be sent, so "abc" is still the last text requested
// when it comes back.
TEST_F(InlineSearchTest, EditingBackToTheLastTextSendsNothing)
{
    type("abc", 1500ms);
    type("abcd", 200ms);
    type("abc", 1500ms);
    EXPECT_EQ(backend.requests.size(), 1u);
}

TEST_F(InlineSearchTest, EmptyingTheFieldStopsAPendingSearch)
{
    type("abc", 1000ms);
    type("", 1500ms);
    EXPECT_TRUE(backend.requests.empty());
    // The timer itself must be gone, not just fire without effect.
    EXPECT_EQ(clock.pending(), 0);
}

TEST_F(InlineSearchTest, ClosingForgetsTheTextSoTypingItAgainSearchesAgain)
{
    backend.answers["abc"] = results({"Movies"});
    type("abc", 1500ms);
    backend.finish(0);
    ASSERT_TRUE(search.panelVisible());
    search.close();
    EXPECT_FALSE(backend.open);
    EXPECT_EQ(search.text(), "");
    // Checks that the entry is removed, not merely emptied as it is at the start of a request.
    EXPECT_FALSE(backend.hits.contains("abc"));
    EXPECT_FALSE(search.panelVisible());

    search.openSearch();
    EXPECT_FALSE(search.panelVisible()) << "reopened: empty field, no panel";
    type("abc", 1500ms);
    EXPECT_EQ(backend.requests.size(), 2u);
}

// Both requests are open at once and finish in the order they were sent, so the first ending must
// not stop the spinner for "two".
TEST_F(InlineSearchTest, TheSpinnerEndsOnlyWhenTheNewestRequestEnds)
{
    type("one", 1500ms);
    type("two", 1500ms);
    ASSERT_EQ(backend.requests.size(), 2u);
    backend.finish(0);
    EXPECT_TRUE(search.searching()) << "the older request ended first";
    backend.finish(1);
    EXPECT_FALSE(search.searching());
}

TEST_F(InlineSearchTest, ClosedSearchShowsNoPanelAndDismissKeepsTheText)
{
    backend.answers["abc"] = results({"Movies"});
    type("abc", 1500ms);
    backend.finish(0);
    search.dismiss();
    EXPECT_FALSE(search.panelVisible());
    EXPECT_EQ(search.text(), "abc");
}

// No pause is given, so the pages open with the typed text before any search is due. The flag
// tells the two calls apart: false from showMore, true from showFilters once the fake has answered
// true.
TEST_F(InlineSearchTest, MoreAndFiltersOpenTheResultsPage)
{
    type("abc");
    search.showMore();
    search.showFilters();
    test::spin(10ms);
    ASSERT_EQ(backend.pages.size(), 2u);
    EXPECT_EQ(backend.pages[0], std::make_pair(QStringLiteral("abc"), false));
    EXPECT_EQ(backend.pages[1], std::make_pair(QStringLiteral("abc"), true));
    EXPECT_FALSE(backend.open);
}

TEST_F(InlineSearchTest, ATimerFiringAfterTheSearchEndedDoesNothing)
{
    // A separate instance, so it can be destroyed while its timer is pending; the fixture's own
    // search has no text and adds no requests.
    auto owned = std::make_unique<InlineSearch>(&backend, clock);
    owned->setText("abc");
    owned.reset();
    clock.advance(1500ms);
    EXPECT_TRUE(backend.requests.empty());
}

} // namespace
