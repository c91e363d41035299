// The home page's and the notifications page's controllers over canned answers.
#include "catalogue/home/home_controller.h"
#include "catalogue/home/home_rows.h"
#include "catalogue/home/notifications_controller.h"

#include "catalogue/catalogue_module.h"
#include "core/state/screens.h"
#include "core/storage/local_storage_core.h"
#include "core/ui/snack_mixin.h"
#include "data/cards/poster_item.h"
#include "data/models/search_globals.h"
#include "data/repositories/notifications/notifications_provider.h"
#include "data/repositories/splash/app_init_provider.h"
#include "data/repositories/watchlist/seen_notifier.h"
#include "net_fixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace kivorel::catalogue;
using namespace kivorel::test;
using namespace std::chrono_literals;
using Json = nlohmann::json;

namespace {

// The application-wide container outlives each test, which is why SetUp has to invalidate what
// earlier tests left in it.
state::ProviderContainer &container() { return state::ProviderContainer::instance(); }

Json poster(int id) { return {{"postID", id}, {"title", "فیلم"}, {"image", "http://kivorel.fake/p.jpg"}}; }

// Keys in extra replace the defaults of the same name and add the others. The body is filled by
// default because a row with an empty one is not shown.
Json row(const char *title, Json extra = Json::object())
{
    Json r = {{"title", title}, {"body", Json::array({poster(1), poster(2)})}};
    r.update(extra);
    return r;
}

// Times and numbers are texts here. 5400 - 1830 leaves 3570 seconds, or 59.5 minutes, which the
// history card rounds up to 60.
Json historyEntry(const std::string &postID)
{
    return {{"title", "عنوان " + postID},
            {"postID", postID},
            {"current_time", "1830"},
            {"duration", "5400"},
            {"postType", "series"},
            {"season", "2"},
            {"part", "3"}};
}

Json historyPage(std::initializer_list<const char *> ids)
{
    Json results = Json::array();
    for (const char *id : ids)
        results.push_back(historyEntry(id));
    return {{"results", results}, {"totalpage", 1}};
}

// Carries a body that need not be JSON, for the case where the answer cannot be parsed.
FakeNetwork::Answer textAnswer(const char *text)
{
    FakeNetwork::Answer a;
    a.body = text;
    return a;
}

std::vector<std::string> kinds(const HomeController &home)
{
    std::vector<std::string> out;
    for (const auto &s : home.sections())
        out.push_back(s.toMap().value("kind").toString().toStdString());
    return out;
}

// Sets up what the controllers share beyond one test: the providers' kept answers, the history
// flag, the message queue and the screen stack.
class PageTest : public FakeNetTest {
protected:
    void SetUp() override
    {
        FakeNetTest::SetUp();
        // The providers have different types, and the loop's list needs a single one, hence the
        // casts to their common base. An answer kept from the test before would otherwise be used
        // in place of this test's own.
        for (const auto *p : {static_cast<const state::ProviderBase *>(&kivorelSplashDataProvider),
                              static_cast<const state::ProviderBase *>(&seenProvider),
                              static_cast<const state::ProviderBase *>(&kivorelNotificationsDataProvider)})
            p->invalidateIn(container());
        // While this global flag is true, the home page takes the history as loaded and sends no
        // request for it.
        seenMoviesLoaded = false;
        // Dismissing one message may bring up the next, so this repeats until none is left;
        // error() would otherwise report an old text.
        while (SnackMixin::instance().isVisible())
            SnackMixin::instance().dismissCurrent();
        // The catalogue's pages, the home page and "/query" among them.
        catalogue::install();
        screens().addScreen(ScreenSpec::home(), true);
    }

    static ScreensNotifier &screens() { return *container().read(screensProvider); }
    // Gives an empty text when no message is showing, so "" in a table means that no error was
    // reported.
    static QString error() { return SnackMixin::instance().isVisible() ? SnackMixin::instance().text() : QString(); }
    int requestsOf(const std::string &path) const { return int(m_net.requestsOf(path).size()); }

    // The payload is copied into the handler, which outlives this call. A later call takes over
    // from an earlier one, and LayoutTable relies on that.
    void serveSplash(Json payload)
    {
        net().serve(QStringLiteral("splash"),
                    [payload](const Json &) { return FakeNetwork::jsonAnswer(200, payload); });
    }
    std::unique_ptr<HomeController> openHome()
    {
        auto home = std::make_unique<HomeController>();
        EXPECT_TRUE(waitUntil([&] { return home->ready() || home->failed(); }));
        // ready() speaks for the sections only. The extra time lets follow-up work start, and
        // tests that need the history wait for historyCount() themselves.
        spin(50ms);
        return home;
    }
};

// ---------------------------------------------------------------- layout and rows

TEST_F(PageTest, LayoutTable)
{
    struct Case {
        const char *name;
        Json payload;
        std::vector<std::string> kinds;
    };
    const Json noWidgets = {{"suggestions", Json::array({poster(5)})}, {"new_movies", Json::array()}};
    Json emptyList = noWidgets;
    // An empty widget list must lead to the same fixed layout as a missing one. For updated_series
    // the key alone decides: present but empty, it still adds its section.
    emptyList["home_widgets"] = Json::array();
    emptyList["updated_series"] = Json::array();
    // The history always comes second: after the slider in the fixed layout, after the first row
    // otherwise. Three rows therefore give row, history, row, row.
    const std::vector<Case> cases = {
        {"no home_widgets, no updated_series", noWidgets, {"slider", "history", "newMovies"}},
        {"empty home_widgets", emptyList, {"slider", "history", "updatedSeries", "newMovies"}},
        {"one row", {{"home_widgets", {row("a")}}}, {"row", "history"}},
        {"three rows", {{"home_widgets", {row("a"), row("b"), row("c")}}}, {"row", "history", "row", "row"}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        // The splash answer is kept in the container; without this, the second case would still
        // show the first one's layout.
        kivorelSplashDataProvider.invalidateIn(container());
        serveSplash(k.payload);
        auto home = openHome();
        ASSERT_TRUE(home->ready());
        EXPECT_EQ(kinds(*home), k.kinds);
        EXPECT_EQ(home->fixedLayout(), k.kinds.front() == "slider");
    }
    // Without "suggestions" the slider is there, empty.
    kivorelSplashDataProvider.invalidateIn(container());
    serveSplash(Json::object());
    auto home = openHome();
    EXPECT_EQ(home->sections().front().toMap().value("cards").toList().size(), 0);
}

TEST(HomeRows, RowFormTable)
{
    struct Case {
        const char *name;
        Json row;
        bool landscape;
        bool shown;
        const char *key;
    };
    const Json body = Json::array({poster(1)});
    // Only the value 1, as a number or as text, makes a row landscape; 2 counts as portrait just
    // like 0. A row without a title gets a storage key from its form, movies_0 or series_0. A
    // missing or empty body hides the row but keeps its section in the list.
    const std::vector<Case> cases = {
        {"0", {{"title", "t"}, {"isLandscape", 0}, {"body", body}}, false, true, "t"},
        {"1", {{"title", "t"}, {"isLandscape", 1}, {"body", body}}, true, true, "t"},
        {"2", {{"title", "t"}, {"isLandscape", 2}, {"body", body}}, false, true, "t"},
        {"absent, no title", {{"body", body}}, false, true, "movies_0"},
        {"landscape, no title", {{"isLandscape", "1"}, {"body", body}}, true, true, "series_0"},
        {"body absent", {{"title", "t"}}, false, false, "t"},
        {"body empty", {{"title", "t"}, {"body", Json::array()}}, false, false, "t"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        const auto payload = KivorelSplashModel::fromJson({{"home_widgets", {k.row}}});
        // The payload has a single row and the history follows the first row, so front() is the
        // row under test.
        const auto s = home::homeSections(payload).front();
        EXPECT_EQ(s.landscape, k.landscape);
        EXPECT_EQ(s.shown, k.shown);
        EXPECT_EQ(s.storageKey, k.key);
    }
}

TEST(HomeRows, ChipsTitlesIdsAndTimes)
{
    using O = std::optional<std::string>;
    // One known number is enough for the chip, and the missing or empty one is written as 0. With
    // neither, the chip stays empty instead of reading S0E0.
    EXPECT_EQ(home::episodeChip(O("2"), std::nullopt), "S2E0");
    EXPECT_EQ(home::episodeChip(O(""), O("7")), "S0E7");
    EXPECT_EQ(home::episodeChip(O(""), O("")), "");
    EXPECT_EQ(home::episodeChip(std::nullopt, std::nullopt), "");

    seen::Result entry = seen::Result::fromJson({{"postType", "series"}, {"season", 2}, {"part", 5}});
    EXPECT_EQ(home::historySeasonLine(entry), "S2E5");
    entry.part.reset();
    EXPECT_EQ(home::historySeasonLine(entry), "") << "the history line needs both";
    // Season and part are both there, yet a film gets no line: the post type decides as well.
    entry = seen::Result::fromJson({{"postType", "movie"}, {"season", 2}, {"part", 5}});
    EXPECT_EQ(home::historySeasonLine(entry), "");

    // Twenty characters are the limit: exactly 20 stay whole, and the 21st makes the title 20
    // characters plus an ellipsis.
    const QString twenty = QString(20, QLatin1Char('x'));
    EXPECT_EQ(home::landscapeTitle(twenty), twenty);
    EXPECT_EQ(home::landscapeTitle(twenty + "y"), twenty + QStringLiteral("…"));
    // The emoji takes two UTF-16 units, at positions 19 and 20. A cut after 20 units would leave
    // its first half behind, so the title is cut after 19.
    const QString pair = QString(19, QLatin1Char('x')) + QString::fromUcs4(U"\U0001F3AC") + "z";
    EXPECT_EQ(home::landscapeTitle(pair), QString(19, QLatin1Char('x')) + QStringLiteral("…")) << "never half a pair";

    // An id that arrives as a floating-point number must read like the integer, without a decimal
    // part or an exponent, since it goes into requests as text.
    EXPECT_EQ(home::postIdText(std::optional<Json>(1234567.0)), "1234567");
    EXPECT_EQ(home::postIdText(std::optional<Json>(1234567)), "1234567");
    EXPECT_EQ(home::postIdText(std::optional<Json>("77")), "77");

    struct Time {
        O current, duration;
        int minutes;
        double ring;
    };
    // Both times lose their fraction first, then the rest is rounded up to minutes. "59.9" of
    // "120" counts as 59, so 61 seconds give 2 minutes and the ring is 59/120. "120.9" counts as
    // 120 and gives 2, not 3. Past the end, the minutes stop at 0 and the ring at 1. A duration
    // that is zero, negative or unreadable gives 0 for both, which also avoids a division by zero,
    // and a missing position counts as 0.
    for (const Time &t : {Time{O("1830"), O("5400"), 60, 1830.0 / 5400}, Time{O("5399"), O("5400"), 1, 5399.0 / 5400},
                          Time{O("5400"), O("5400"), 0, 1}, Time{O("9000"), O("5400"), 0, 1},
                          Time{O("10"), O("0"), 0, 0}, Time{O("10"), O("-60"), 0, 0}, Time{O("10"), O("abc"), 0, 0},
                          Time{std::nullopt, O("120.9"), 2, 0}, Time{O("59.9"), O("120"), 2, 59.0 / 120}}) {
        const auto r = home::remainingOf(t.current, t.duration);
        EXPECT_EQ(r.minutes, t.minutes) << t.current.value_or("-") << "/" << t.duration.value_or("-");
        EXPECT_DOUBLE_EQ(r.ring, t.ring);
    }
    EXPECT_EQ(home::remainingText(60), QStringLiteral("60 دقیقه باقی مانده"));
}

// "مشاهده کل" resets the filters, applies the row's preset and pushes the query page.
TEST_F(PageTest, MoreAppliesEachRowsPreset)
{
    // The first row's s_args mix numbers and text. The order arrives in the filters as the text
    // "6", while per_page stays the integer 24.
    serveSplash(
        {{"home_widgets",
          {row("پیشنهاد", {{"s_args", {{"page", 2}, {"per_page", 24}, {"sorder", 6}, {"search_posttype", "serie"}}}}),
           row("بی آرگومان")}}});
    struct Case {
        const char *name;
        int section;
        QString title;
        std::optional<QString> order, posttype, online, suggestions, subtitle, minImdb;
        std::optional<int> perPage;
    };
    const auto check = [](HomeController &home, const Case &k) {
        SCOPED_TRACE(k.name);
        // Leftovers from an earlier search are planted first. No preset in this test sets dubbing
        // or genre, so finding both empty afterwards proves that the reset ran.
        globalSearchOrder = "3";
        globalDubbing = "yes";
        globalAdvsgenre = "درام";
        globalPerPage = 9;
        home.more(k.section);
        EXPECT_EQ(globalSearchOrder, k.order);
        EXPECT_EQ(globalSearchPosttype, k.posttype);
        EXPECT_EQ(globalOnline, k.online);
        EXPECT_EQ(globalSuggestions, k.suggestions);
        EXPECT_EQ(globalSubtitle, k.subtitle);
        EXPECT_EQ(globalMinadvsimdbrate, k.minImdb);
        EXPECT_EQ(globalPerPage, k.perPage);
        EXPECT_FALSE(globalDubbing.has_value());
        EXPECT_FALSE(globalAdvsgenre.has_value());
        // The pushed page is the last on the stack, and its title argument tells which row it was
        // opened from.
        EXPECT_EQ(screens().state().back().arguments.value("title").toString(), k.title);
    };
    const auto no = std::nullopt;
    auto rows = openHome();
    // The numbers are section indexes, not row indexes: with the history at 1, the second row is
    // section 2.
    check(*rows, {"row with s_args", 0, "پیشنهاد", "6", "serie", no, no, no, no, 24});
    check(*rows, {"row without s_args", 2, "بی آرگومان", no, no, no, no, no, "0", no});
    const int pushed = screens().lenghtOfScreens();
    rows->more(1); // the history row's "مشاهده کل" opens the seen page instead
    EXPECT_EQ(screens().lenghtOfScreens(), pushed);
    // Closes the first page before its answer is invalidated, so that only the new page works with
    // the second payload.
    rows.reset();

    kivorelSplashDataProvider.invalidateIn(container());
    serveSplash({{"suggestions", Json::array()}, {"updated_series", Json::array()}});
    auto fixed = openHome();
    // Stops here if the order differs, because the checks below address the sections by position.
    ASSERT_EQ(kinds(*fixed), (std::vector<std::string>{"slider", "history", "updatedSeries", "newMovies"}));
    check(*fixed, {"slider", 0, "پیشنهادی", "7", no, "1", "1", no, no, no});
    check(*fixed, {"updated series", 2, "سریال های بروز شده", "1", "serie", "1", no, "yes", no, no});
    check(*fixed, {"new movies", 3, "جدیدترین فیلم ها", "1", "movie", "1", no, no, no, no});
}

// ---------------------------------------------------------------- watch history

TEST_F(PageTest, HistoryLoadsOncePerRunAndNeverSignedOut)
{
    serveSplash({{"home_widgets", {row("a")}}});
    net().serve(QStringLiteral("getViewsv2"), [](const Json &) {
        return FakeNetwork::jsonAnswer(200, historyPage({"1", "2"}));
    });
    {
        // The block closes the guest's page before the sign-in, so the request counted later can
        // only come from the pages opened afterwards.
        auto guest = openHome();
        spin(100ms);
        EXPECT_EQ(requestsOf("getViewsv2"), 0);
        EXPECT_EQ(guest->historyCount(), 0);
    }
    signIn(QStringLiteral("tok"));
    auto first = openHome();
    ASSERT_TRUE(waitUntil([&] { return first->historyCount() == 2; }));
    EXPECT_TRUE(seenMoviesLoaded);
    first.reset();
    // The flag and the list outlive the first page, so this one shows the history without asking
    // again: the request count stays at 1.
    auto second = openHome();
    spin(100ms);
    EXPECT_EQ(requestsOf("getViewsv2"), 1);
    EXPECT_EQ(second->historyCount(), 2) << "the kept list";
    const auto card = second->history()->index(0, 0);
    const auto roles = second->history()->roleNames();
    // roleNames() maps numbers to names, so key() looks the number up by its name and the test
    // does not depend on the numeric role values.
    const auto role = [&](const char *name) { return roles.key(name); };
    EXPECT_EQ(second->history()->data(card, role("seasonLine")).toString(), "S2E3");
    EXPECT_EQ(second->history()->data(card, role("remainingText")).toString(), QStringLiteral("60 دقیقه باقی مانده"));
}

TEST_F(PageTest, DeleteTable)
{
    struct Case {
        const char *name;
        FakeNetwork::Answer answer;
        int cards;
        QString error;
    };
    // Only the boolean true removes the card; the text "true" counts as a refusal. A refusal shows
    // the server's message if that is a text and a general one if not. A body that cannot be read
    // has its own text.
    const std::vector<Case> cases = {
        {"status true", FakeNetwork::jsonAnswer(200, {{"status", true}}), 2, ""},
        {"status false", FakeNetwork::jsonAnswer(200, {{"status", false}, {"message", "حذف نشد"}}), 3, "حذف نشد"},
        {"message not a text", FakeNetwork::jsonAnswer(200, {{"status", "true"}, {"message", 5}}), 3,
         SnackMixin::unexpectedErrorText()},
        {"unreadable body", textAnswer("<html>"), 3, HomeController::unknownErrorText()},
    };
    serveSplash({{"home_widgets", {row("a")}}});
    signIn(QStringLiteral("tok"));
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        while (SnackMixin::instance().isVisible())
            SnackMixin::instance().dismissCurrent();
        // Cleared in each case so that the page fetches its list of three again. The splash
        // provider is not invalidated, so later cases reuse its first answer.
        seenMoviesLoaded = false;
        net().script(QStringLiteral("getViewsv2"), 200, historyPage({"1", "2", "3"}), 0, {}, 1);
        net().answer(QStringLiteral("removeFromViewList"), k.answer);
        auto home = openHome();
        ASSERT_TRUE(waitUntil([&] { return home->historyCount() == 3; }));
        home->deleteItem(QStringLiteral("2"), 1);
        // This wait ends when the request is recorded, not when its answer has been handled; the
        // pause after it covers the rest.
        ASSERT_TRUE(waitUntil([&] { return !net().requestsOf("removeFromViewList").empty(); }));
        spin(100ms);
        EXPECT_EQ(home->historyCount(), k.cards);
        EXPECT_EQ(error(), k.error);
        EXPECT_EQ(Json::parse(net().requestsOf("removeFromViewList").back()["body"].get<std::string>())["postID"], "2");
        // Also clears the recorded requests. Without that, the wait for removeFromViewList would
        // be met at once by the request of the case before.
        net().reset();
    }
}

// The entry of that post id goes, even when the list moved while the request ran;
// a page closed meanwhile does nothing with the answer.
TEST_F(PageTest, DeleteFollowsThePostIdAndAClosedPageIgnoresTheAnswer)
{
    serveSplash({{"home_widgets", {row("a")}}});
    signIn(QStringLiteral("tok"));
    net().script(QStringLiteral("getViewsv2"), 200, historyPage({"1", "2", "3"}), 0, {}, 1);
    // The answer takes 300 ms, which leaves time to change the list or close the page while the
    // request is under way.
    net().script(QStringLiteral("removeFromViewList"), 200, {{"status", true}}, 300);
    auto home = openHome();
    ASSERT_TRUE(waitUntil([&] { return home->historyCount() == 3; }));
    home->deleteItem(QStringLiteral("3"), 2);
    // Removing the first entry moves "3" from index 2 to index 1. When the answer comes, index 2
    // no longer exists, so the entry has to be found by its id; "2" must be the one left.
    container().read(seenProvider)->removeResultAt(0);
    ASSERT_TRUE(waitUntil([&] { return home->historyCount() == 1; }));
    EXPECT_EQ(container().read(seenProvider)->state().results[0].postID, std::optional<std::string>("2"));

    home->deleteItem(QStringLiteral("2"), 0);
    home.reset();
    // Twice the answer's delay, so the answer has arrived by the time of the checks. The server
    // reported success, yet the entry stays in the list because the page that asked is gone.
    spin(600ms);
    EXPECT_EQ(container().read(seenProvider)->state().results.size(), 1u);
    EXPECT_EQ(error(), "");
}

TEST_F(PageTest, ResumeOpensTheTitleOrSaysTheRecordIsUnreadable)
{
    serveSplash({{"home_widgets", {row("a")}}});
    signIn(QStringLiteral("tok"));
    // The second id holds a space and an ampersand for the encoding check at the end of the test.
    net().script(QStringLiteral("getViewsv2"), 200, historyPage({"4512", "a b&c"}), 0, {}, 1);
    net().serveFile(QStringLiteral("single"), testData(QStringLiteral("records/title/film.json")));
    // Nothing to stream: the resume helper asks and opens nothing.
    net().script(QStringLiteral("getonlineplay"), 200, {{"ok", true}});
    auto &nav = CardNavigator::instance();
    nav.signedIn = [] { return true; };
    // The spy is connected before resume(), as it records only the signals sent from then on.
    QSignalSpy opened(&nav, &CardNavigator::openDetails);
    auto home = openHome();
    ASSERT_TRUE(waitUntil([&] { return home->historyCount() == 2; }));

    home->resume(0);
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 1; }));
    EXPECT_EQ(opened[0][0].toString(), "4512");
    EXPECT_TRUE(opened[0][1].toBool());
    ASSERT_TRUE(waitUntil([&] { return net().requestsOf("getonlineplay").size() == 1; }))
        << "the entry resumes through the resume helper, above the title page";
    EXPECT_EQ(error(), "");

    // This single answer takes the place of the served file for the next request. Its title is a
    // number, which makes the record unreadable.
    net().script(QStringLiteral("single"), 200, {{"title", 5}}, 0, {}, 1);
    home->resume(1);
    ASSERT_TRUE(waitUntil([&] { return !error().isEmpty(); }));
    EXPECT_EQ(error(), HomeController::unknownErrorText());
    EXPECT_EQ(opened.size(), 1) << "nothing pushed";
    const auto target = net().requestsOf("single").back()["target"].get<std::string>();
    // rfind with position 0 can match only at the very start, so this is a prefix test: the
    // encoded id is fixed, while the parameters after it are left open.
    EXPECT_EQ(target.rfind("/single?post_id=a%20b%26c&", 0), 0u) << target;
}

// ---------------------------------------------------------------- notifications

Json notes(int count, Json seen = false)
{
    Json items = Json::array();
    for (int i = 0; i < count; ++i) {
        Json item = {{"ID", std::to_string(100 + i)}, {"title", "اعلان"}, {"date", "1403/08/21"}, {"content", "متن"}};
        item["seen"] = seen;
        items.push_back(item);
    }
    return {{"items", items}};
}

class NotificationsTest : public PageTest {
protected:
    std::unique_ptr<NotificationsController> open()
    {
        auto page = std::make_unique<NotificationsController>();
        // Ends on failure as well as on success, so tests can open a page whose fetch is meant to
        // fail.
        EXPECT_TRUE(waitUntil([&] { return page->ready() || page->failed(); }));
        return page;
    }
    // Reads the storage through an object of its own, so the check sees what the page wrote and
    // not the page's own row count.
    static std::optional<Json> stored() { return LocalStorageCore().read(LocalStorageCore::kSeenNotifications); }
};

TEST_F(NotificationsTest, TheCountShownIsStored)
{
    signIn(QStringLiteral("tok"));
    net().script(QStringLiteral("notifications"), 200, notes(7), 0, {}, 1);
    auto page = open();
    EXPECT_EQ(page->items()->rowCount(), 7);
    EXPECT_EQ(stored(), Json(7));
    page.reset();
    kivorelNotificationsDataProvider.invalidateIn(container());
    // An answer without "items" is valid and means an empty list. What gets stored is the number
    // of rows shown, 0 here, and not the 3 from the "count" field.
    net().script(QStringLiteral("notifications"), 200, {{"count", 3}}, 0, {}, 1);
    page = open();
    EXPECT_TRUE(page->ready());
    EXPECT_EQ(page->items()->rowCount(), 0);
    EXPECT_EQ(stored(), Json(0));
}

TEST_F(NotificationsTest, OnlyAnUnreadEntrySendsItsClick)
{
    signIn(QStringLiteral("tok"));
    Json answer = notes(3);
    // Entry 0 is explicitly unseen, entry 1 is seen and entry 2 has no flag. Only the explicit
    // false leads to a request; a missing flag is treated like a read entry.
    answer["items"][1]["seen"] = true;
    answer["items"][2].erase("seen");
    net().serve(QStringLiteral("notifications"),
                [answer](const Json &) { return FakeNetwork::jsonAnswer(200, answer); });
    net().serve(QStringLiteral("notification_read"), [](const Json &) {
        return FakeNetwork::jsonAnswer(200, {{"flag", "yes"}});
    });
    auto page = open();
    page->click(1);
    page->click(2);
    // Both clicks must stay without a request, so the test waits a little before it counts none.
    spin(100ms);
    EXPECT_TRUE(net().requestsOf("notification_read").empty());
    page->click(0);
    ASSERT_TRUE(waitUntil([&] { return net().requestsOf("notification_read").size() == 1; }));
    EXPECT_EQ(Json::parse(net().requestsOf("notification_read")[0]["body"].get<std::string>())["notification_id"],
              "100");
}

TEST_F(NotificationsTest, RepliesTable)
{
    struct Case {
        const char *name;
        FakeNetwork::Answer reply;
        int fetches; // of "notifications", the first one included
        QString error;
    };
    // Only the boolean true makes the page fetch its list again. A false flag shows the server's
    // message. A missing flag or the text "yes" does nothing, even with a message beside it, and a
    // reply that is not an object gives the general error text.
    const std::vector<Case> cases = {
        {"flag true", FakeNetwork::jsonAnswer(200, {{"flag", true}}), 2, ""},
        {"flag false", FakeNetwork::jsonAnswer(200, {{"flag", false}, {"message", "پیدا نشد"}}), 1, "پیدا نشد"},
        {"flag absent", FakeNetwork::jsonAnswer(200, {{"message", "x"}}), 1, ""},
        {"flag yes", FakeNetwork::jsonAnswer(200, {{"flag", "yes"}}), 1, ""},
        {"not an object", FakeNetwork::jsonAnswer(200, Json::array({true})), 1,
         NotificationsController::unknownErrorText()},
    };
    signIn(QStringLiteral("tok"));
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        while (SnackMixin::instance().isVisible())
            SnackMixin::instance().dismissCurrent();
        kivorelNotificationsDataProvider.invalidateIn(container());
        // Two single answers are queued in this order: unread entries for the opening, read ones
        // for a possible second fetch. The read role checked below therefore tells which of them
        // is on screen.
        net().script(QStringLiteral("notifications"), 200, notes(2), 0, {}, 1);
        net().script(QStringLiteral("notifications"), 200, notes(2, true), 0, {}, 1);
        net().answer(QStringLiteral("notification_read"), k.reply);
        auto page = open();
        page->click(0);
        ASSERT_TRUE(waitUntil([&] { return !net().requestsOf("notification_read").empty(); }));
        spin(150ms);
        EXPECT_EQ(int(net().requestsOf("notifications").size()), k.fetches);
        EXPECT_EQ(error(), k.error);
        const bool read =
            page->items()->data(page->items()->index(0, 0), page->items()->roleNames().key("read")).toBool();
        EXPECT_EQ(read, k.fetches == 2) << "the new answer shows the entry read";
        // Where no second fetch took place, the queued answer is still waiting. Left there, it
        // would open the next case with entries already read, and its click would send nothing.
        net().reset();
    }
}

TEST_F(NotificationsTest, AFailedFetchIsAskedAgainAndAGoodOneKept)
{
    signIn(QStringLiteral("tok"));
    // A top-level array is not a valid answer, so the first fetch fails although its status is
    // 200.
    net().script(QStringLiteral("notifications"), 200, Json::array(), 0, {}, 1);
    net().script(QStringLiteral("notifications"), 200, notes(2), 0, {}, 1);
    auto page = open();
    EXPECT_TRUE(page->failed());
    page.reset();
    // Nothing is invalidated in between, so the new request shows that a failure is not kept.
    page = open();
    EXPECT_EQ(page->items()->rowCount(), 2);
    page.reset();
    page = open();
    EXPECT_EQ(page->items()->rowCount(), 2);
    // Three openings make two requests: the third page took the good answer that was kept.
    EXPECT_EQ(net().requestsOf("notifications").size(), 2u);
}

} // namespace
