// The purchase history and the title requests without a window: the table's cells, the
// page numbers, the request form's checks and what each answer to it does.
#include "account_fixture.h"

#include "account/account_module.h"
#include "account/requests/request_movie_controller.h"
#include "account/requests/request_movie_services.h"
#include "account/transactions/transactions_controller.h"
#include "core/pages/page_registry.h"
#include "core/state/screens.h"
#include "data/paging/paginator.h"
#include "data/repositories/requests/movies_requests_provider.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace kivorel::account;
using Json = nlohmann::json;

namespace {

// The container is one per process, so what a test leaves in it is still there for the next one.
// That is why the title request fixture invalidates its provider around each test.
state::ProviderContainer &requestsContainer() { return state::ProviderContainer::instance(); }

// A page of payments whose codes name the page and the row.
Json paymentsPage(int page, int rows, int total)
{
    // Starting from an explicit array keeps "results" a JSON array even when rows is 0; a default
    // Json would be null.
    Json results = Json::array();
    // Row 0 of page 1 is green, coded "P1-0" and dated "10:20 - 1403/01/01". The remainders keep
    // both numbers to one digit: row 10 wraps back to 10:20 and falls on 1403/01/02.
    for (int i = 0; i < rows; ++i)
        results.push_back({{"amount", "120000"},
                           {"status_text", "موفق"},
                           {"status_color", i % 2 ? "yellow" : "green"},
                           {"code", "P" + std::to_string(page) + "-" + std::to_string(i)},
                           {"date", "10:2" + std::to_string(i % 10) + " - 1403/01/0" + std::to_string(1 + i % 9)}});
    return {{"totalpage", total}, {"results", results}};
}

} // namespace

TEST(Transactions, DateSplitAndColours)
{
    struct DateCase {
        QString date;
        DateParts parts;
    };
    // The first piece around " - " is the time and the last is the date, so a middle piece is
    // dropped. Text without the separator comes back as both parts, and empty text gives two empty
    // parts.
    const DateCase dates[] = {
        {"14:05 - 1403/02/11", {"14:05", "1403/02/11"}},
        {"1403/02/11", {"1403/02/11", "1403/02/11"}},
        {"14:05 - x - 1403/02/11", {"14:05", "1403/02/11"}},
        {"", {"", ""}},
    };
    for (const auto &k : dates)
        EXPECT_EQ(splitPaymentDate(k.date), k.parts) << k.date.toStdString();

    // Names are matched as whole words and anything unknown falls back to red, even a hex colour
    // text that spells the green value. The numbers put alpha first, so 0xFF means opaque.
    const std::pair<const char *, QRgb> colours[] = {{"green", 0xFF25AC2C},
                                                     {"yellow", 0xFFE98308},
                                                     {"blue", 0xFFE7232B},
                                                     {"", 0xFFE7232B},
                                                     {"#25AC2C", 0xFFE7232B}};
    for (const auto &[name, rgb] : colours)
        EXPECT_EQ(paymentStatusColor(QLatin1String(name)).rgba(), rgb) << name;
}

// Signs in and answers the history from a small fake service: page 1 has 20 rows, page 2 has 5,
// and any later page has none while still reporting a total of 2.
class TransactionsPageTest : public test::FakeNetTest {
protected:
    void SetUp() override
    {
        FakeNetTest::SetUp();
        signIn(QStringLiteral("tx-token"));
        // The handler captures the fixture, so a test may set slowPage after SetUp and still delay
        // a later answer.
        net().serve(QStringLiteral("getUserTransactions"), [this](const Json &request) {
            // The page number travels as text. A request without one is answered as page 1, which
            // is why pagesAsked() has to look at the raw parameter.
            const int page = std::stoi(request["params"].value("page", std::string("1")));
            const int delay = page == slowPage ? 300 : 0;
            return test::FakeNetwork::jsonAnswer(200,
                                                 page <= 2 ? paymentsPage(page, page == 1 ? 20 : 5, 2)
                                                           : paymentsPage(page, 0, 2),
                                                 delay);
        });
    }
    // Joins the displayed number and the code, as in "1:P2-0", so one comparison checks the
    // numbering, the order and the page the rows came from.
    static QStringList codes(TransactionsController &c)
    {
        QStringList out;
        for (const auto &r : c.rows()->rows())
            out << QString::number(r.number) + QLatin1Char(':') + r.code;
        return out;
    }
    // Lists the history requests in the order they were made. A missing page shows up as an empty
    // string and so cannot pass for "1".
    std::vector<std::string> pagesAsked() const
    {
        std::vector<std::string> out;
        for (const auto &r : requests())
            if (r["path"] == "getUserTransactions")
                out.push_back(r["params"].value("page", std::string()));
        return out;
    }
    // The page whose answer is held back; 0 delays none of the pages these tests ask for. Set it
    // before the load starts, because the delay is chosen when the request is answered.
    int slowPage = 0;
};

TEST_F(TransactionsPageTest, PagesAreNumberedFromOneAndStartAtOne)
{
    // A listing page left the shared number at 5: the history still opens at page 1.
    requestsContainer().read(currentPageProvider)->set(5);
    TransactionsController c;
    // A new controller already reports loading, before the test has asked it to fetch.
    EXPECT_TRUE(c.isLoading());
    ASSERT_TRUE(test::awaitTask(c.onReturnFromSearchOptions(true)).done);
    // Comparing the whole list proves two things: a single request went out, and it asked for page
    // 1 despite the 5 left in the shared provider.
    EXPECT_EQ(pagesAsked(), std::vector<std::string>{"1"});
    EXPECT_EQ(c.rows()->count(), 20);
    EXPECT_EQ(c.totalPages(), 2);
    const auto &first = c.rows()->rows().front();
    EXPECT_EQ(first.time, QStringLiteral("10:20"));
    EXPECT_EQ(first.date, QStringLiteral("1403/01/01"));
    EXPECT_EQ(first.statusColor.rgba(), 0xFF25AC2Cu);

    c.pageChosen(2);
    // Both conditions are needed, since "not loading" alone also describes the state left by the
    // finished load of page 1.
    ASSERT_TRUE(test::waitUntil([&] { return !c.isLoading() && c.page() == 2; }));
    // Row numbers restart on each page: the first row of page 2 is 1, not 21.
    EXPECT_EQ(codes(c), (QStringList{"1:P2-0", "2:P2-1", "3:P2-2", "4:P2-3", "5:P2-4"}));

    // Beyond the last page: no rows, the empty view.
    c.pageChosen(3);
    // The controller keeps the chosen 3 although the service reports 2 pages; it is not pulled
    // back to the last one.
    ASSERT_TRUE(test::waitUntil([&] { return !c.isLoading() && c.page() == 3; }));
    EXPECT_TRUE(c.empty());

    // Another list moved the shared number; back on top, the bar shows this page's.
    requestsContainer().read(currentPageProvider)->set(7);
    c.shownAgain();
    // shownAgain() writes the controller's own page over the 7, so the shared number follows the
    // list on top.
    EXPECT_EQ(requestsContainer().read(currentPageProvider)->state(), 3);
}

// Only the newest load ends the loading view and fills the table.
TEST_F(TransactionsPageTest, AnOlderLoadArrivingLateChangesNothing)
{
    // Has to come before open(), which asks for page 1. That load is not awaited, so page 2 can be
    // chosen while it is still on its way.
    slowPage = 1;
    TransactionsController c;
    c.open();
    c.pageChosen(2);
    // This wait ends with the answer for page 2, while the 20 rows of page 1 are still held back.
    ASSERT_TRUE(test::waitUntil([&] { return !c.isLoading(); }));
    EXPECT_EQ(c.page(), 2);
    EXPECT_EQ(c.rows()->count(), 5);
    // Waits past the 300 delay so that the late answer has really arrived. Without it the checks
    // below would pass before the old load had a chance to overwrite the table.
    test::spin(std::chrono::milliseconds(450));
    EXPECT_FALSE(c.isLoading());
    EXPECT_EQ(c.rows()->count(), 5);
    EXPECT_EQ(codes(c).front(), QStringLiteral("1:P2-0"));
}

TEST(TitleRequests, RowsAndColours)
{
    // Two texts have a colour of their own and anything else, the empty text included, gets the
    // orange of a pending request. This differs from the payments, where the unknown case is red.
    const std::pair<const char *, QRgb> colours[] = {{"در انتظار بررسی", 0xFFE98308},
                                                     {"رد شد", 0xFFE7232B},
                                                     {"قرار داده شد", 0xFF25AC2C},
                                                     {"بررسی دوباره", 0xFFE98308},
                                                     {"", 0xFFE98308}};
    // The keys are Persian, so they must be read as UTF-8; the Latin-1 wrapper used for the
    // payment colours would garble them and each would land on the fallback.
    for (const auto &[text, rgb] : colours)
        EXPECT_EQ(_getStatusColor(QString::fromUtf8(text)).rgba(), rgb) << text;

    struct Case {
        const char *what;
        Json request;
        QString name, reference, answer;
        bool linked;
    };
    // The postID decides two cells together: with one, the reference shows its label and is
    // linked; empty or missing, it shows "#" and is not. An empty message and a missing one give
    // the same placeholder, while a missing name stays blank.
    const Case cases[] = {
        {"added title",
         {{"name", "Dune"}, {"postID", "1234500"}, {"message", "اضافه شد"}},
         "Dune",
         "لینک ارجاع",
         "اضافه شد",
         true},
        {"empty postID and message",
         {{"name", "Arrival"}, {"postID", ""}, {"message", ""}},
         "Arrival",
         "#",
         "پیغامی نیست!",
         false},
        {"no name keeps an empty cell", {{"status_text", "رد شد"}}, "", "#", "پیغامی نیست!", false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // Goes through the model's JSON reading first, so absent keys are tested as they would
        // arrive from the service.
        const RequestRow row = requestRow(KivorelMovieRequestsModel::fromJson(k.request));
        EXPECT_EQ(row.name, k.name);
        EXPECT_EQ(row.reference, k.reference);
        EXPECT_EQ(row.answer, k.answer);
        EXPECT_EQ(row.linked, k.linked);
    }
}

// Prepares a signed-in account with its pages registered and no request list kept from an earlier
// test. Tests script the list and the form's answers themselves.
class TitleRequestsPage : public test::FakeNetTest {
protected:
    void SetUp() override
    {
        FakeNetTest::SetUp();
        signIn(QStringLiteral("req-token"));
        account::install();
        test::registerHomePageStandIn();
        // The list lives in the shared container, so without this a test could be given the
        // previous test's list instead of fetching its own.
        requestsContainer().invalidate(kivorelMoviesRequestsDataProvider);
        // The user summary a refusal or an acceptance refreshes.
        net().serve(QStringLiteral("user"), [](const Json &) {
            return test::FakeNetwork::jsonAnswer(200, {{"userID", 42}});
        });
    }
    void TearDown() override
    {
        requestsContainer().invalidate(kivorelMoviesRequestsDataProvider);
        FakeNetTest::TearDown();
    }
    static ScreensNotifier &screens() { return *requestsContainer().read(screensProvider); }
    // Counts the recorded requests for one path; each comparison adds 1 or 0. The tests reset the
    // network per case, so the count covers that case alone.
    int requestsOf(const char *path) const
    {
        int n = 0;
        for (const auto &r : requests())
            n += r["path"] == path;
        return n;
    }
};

TEST_F(TitleRequestsPage, SendingIsRefusedWhileTheServiceSaysSo)
{
    struct Case {
        const char *what;
        Json answer;
        bool canSend;
        QString message;
        RequestMovieController::Status status;
    };
    // The outer braces make an array holding a single object, the shape "items" needs.
    const Json one = {{{"name", "Dune"}, {"postID", "1234500"}}};
    // Permission to send and the state of the list are independent: a refusal with items is still
    // Ready, and it is the missing items that make a page Empty. A null message reads as empty
    // text.
    const Case cases[] = {
        {"allowed", {{"status", true}, {"items", one}}, true, "", RequestMovieController::Status::Ready},
        {"refused with a reason",
         {{"status", false}, {"message", "سقف درخواست"}, {"items", one}},
         false,
         "سقف درخواست",
         RequestMovieController::Status::Ready},
        {"refused with an empty message",
         {{"status", false}, {"message", ""}},
         false,
         "",
         RequestMovieController::Status::Empty},
        {"refused with a null message",
         {{"status", false}, {"message", nullptr}, {"items", one}},
         false,
         "",
         RequestMovieController::Status::Ready},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // Each case needs a fresh fetch; otherwise the new controller could be served the list of
        // the case before.
        requestsContainer().invalidate(kivorelMoviesRequestsDataProvider);
        net().reset();
        net().script(QStringLiteral("getRequestsv2"), 200, k.answer);
        RequestMovieController page;
        page.open();
        ASSERT_TRUE(test::waitUntil([&] { return page.status() != RequestMovieController::Status::Loading; }));
        EXPECT_EQ(page.canSend(), k.canSend);
        EXPECT_EQ(page.statusMessage(), k.message);
        EXPECT_EQ(page.status(), k.status);
    }
    // A failed fetch: the empty view, and sending stays allowed.
    requestsContainer().invalidate(kivorelMoviesRequestsDataProvider);
    net().reset();
    // The status is 200, but an array stands where an object is expected, and that counts as a
    // failed fetch.
    net().script(QStringLiteral("getRequestsv2"), 200, Json::array());
    RequestMovieController failed;
    failed.open();
    ASSERT_TRUE(test::waitUntil([&] { return failed.status() != RequestMovieController::Status::Loading; }));
    EXPECT_EQ(failed.status(), RequestMovieController::Status::Empty);
    EXPECT_TRUE(failed.canSend());
}

TEST_F(TitleRequestsPage, ReferenceOpensTheTitleOnlyWhenThereIsOne)
{
    // Row 0 has a postID and row 1 has an empty one; the calls to openReference() below rely on
    // that order.
    net().script(QStringLiteral("getRequestsv2"), 200,
                 Json{{"status", true},
                      {"items", Json::array({Json{{"name", "A"}, {"postID", "1234500"}},
                                             Json{{"name", "B"}, {"postID", ""}}})}});
    // A stand-in for the title page, which another library registers in the program: a
    // built entry, so the pushed screen carries its arguments.
    pages::PageRegistry::instance().add(
        {.route = QStringLiteral("/detail"),
         .page = QUrl(QStringLiteral("qrc:/Kivorel/Account/requests/qml/RequestMovie.qml")),
         .takesMap = true,
         .args = {{"postID", pages::ArgKind::Text}, {"isLoggedIn", pages::ArgKind::Truth}}});
    RequestMovieController page;
    page.open();
    // The rows must be loaded first, because openReference() takes a position in the list.
    ASSERT_TRUE(test::waitUntil([&] { return page.status() == RequestMovieController::Status::Ready; }));
    // Brings the screen stack to a known state before its size is taken as the base for the
    // comparisons.
    screens().clearAllAndGoToHome();
    const auto before = screens().state().size();
    // The row without a title goes first: it pushes nothing, so the same base size still serves
    // for the row that pushes one screen.
    page.openReference(1);
    EXPECT_EQ(screens().state().size(), before);
    page.openReference(0);
    ASSERT_EQ(screens().state().size(), before + 1);
    EXPECT_EQ(screens().state().back().arguments.value(QStringLiteral("postID")).toString(), QStringLiteral("1234500"));
    EXPECT_EQ(screens().state().back().arguments.value(QStringLiteral("isLoggedIn")).toBool(), true);
}

TEST_F(TitleRequestsPage, FormChecksComeBeforeAnythingIsSent)
{
    struct Case {
        const char *what;
        QString title, release;
        bool sent;
    };
    // Lengths are measured after trimming. The last case sits on both lower limits, three
    // characters of title and two of release, so raising either limit by one would fail it.
    const Case cases[] = {
        {"title of two letters", "ab", "2020", false},
        {"spaces do not count", "  ab  ", "2020", false},
        {"release of one character", "Dune", " 2 ", false},
        {"three letters and two digits", " Dun ", " 20 ", true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        test::Witness seen;
        net().reset();
        // The service refuses too, so both outcomes end in an error bar. Their texts differ, which
        // tells the form's own check from an answer that came over the network.
        net().script(QStringLiteral("createRequest"), 200, {{"flag", false}, {"message", "تکراری"}}, 0, {}, 1);
        RequestMovieDialogController form;
        form.setForm(k.title, k.release, QString());
        ASSERT_TRUE(test::awaitTask(form._submit()).done);
        EXPECT_EQ(requestsOf("createRequest"), k.sent ? 1 : 0);
        EXPECT_TRUE(seen.bars.contains(k.sent ? QStringLiteral("error: تکراری")
                                              : QStringLiteral("error: فیلد های خواسته شده را مجدد بررسی نمایید")))
            << seen.bars.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(TitleRequestsPage, BodyAndType)
{
    struct Case {
        const char *what;
        int typeIndex; // -1: the toggle untouched
        std::string type;
    };
    // The toggle's position and the sent type are different numbers: position 0 sends "1" and
    // position 1 sends "2". An untouched toggle behaves like position 1.
    const Case cases[] = {{"untouched is a movie", -1, "2"}, {"series", 0, "1"}, {"movie", 1, "2"}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        test::Witness seen;
        net().reset();
        net().script(QStringLiteral("createRequest"), 200, {{"flag", false}, {"message", "x"}}, 0, {}, 1);
        RequestMovieDialogController form;
        // Surrounding spaces must be gone from the body, and a blank third field is sent as an
        // empty "imdb_id" rather than left out.
        form.setForm(QStringLiteral("  Arrival "), QStringLiteral(" 2016 "), QStringLiteral("  "));
        // -1 is a marker of this table and is not passed to the form.
        if (k.typeIndex >= 0)
            form.setSelectedTypeIndex(k.typeIndex);
        ASSERT_TRUE(test::awaitTask(form._submit()).done);
        Json body = Json::parse(lastRequest()["body"].get<std::string>());
        body.erase("token"); // the HTTP core's own keys
        body.erase("user_id");
        // Compares the whole object, so an extra key fails as well as a wrong value. The type must
        // be text, not a number.
        EXPECT_EQ(body, Json({{"title", "Arrival"}, {"release", "2016"}, {"type", k.type}, {"imdb_id", ""}}));
        EXPECT_EQ(lastRequest()["method"], "POST");
    }
}

TEST_F(TitleRequestsPage, EachAnswerOfTheService)
{
    struct Case {
        const char *what;
        int status;
        Json answer;
        bool drop;
        QString bar;
        bool accepted;
    };
    // Acceptance takes status 200 together with a boolean true: a 201 with the flag set is turned
    // down, and so is the text "true". A plain false without a message gets the wording of the
    // form's own check, whereas an answer that cannot be understood, or none, gets the
    // unknown-error text.
    const Case cases[] = {
        {"accepted", 200, {{"flag", true}, {"message", "درخواست ثبت شد"}}, false, "success: درخواست ثبت شد", true},
        {"refused with a message", 200, {{"flag", false}, {"message", "موجود است"}}, false, "error: موجود است", false},
        {"refused without a message",
         200,
         {{"flag", false}},
         false,
         "error: فیلد های خواسته شده را مجدد بررسی نمایید",
         false},
        {"no flag, no message", 200, Json::object(), false, "error: خطای ناشناخته از سرور", false},
        {"status 201", 201, {{"flag", true}}, false, "error: خطای ناشناخته از سرور", false},
        {"status 500", 500, Json::object(), false, "error: خطای ناشناخته از سرور", false},
        {"flag as text", 200, {{"flag", "true"}}, false, "error: خطای ناشناخته از سرور", false},
        {"no answer", 200, Json::object(), true, "error: خطای ناشناخته از سرور", false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        requestsContainer().invalidate(kivorelMoviesRequestsDataProvider);
        net().reset();
        net().script(QStringLiteral("getRequestsv2"), 200, {{"status", true}, {"items", Json::array()}});
        // A dropped request gets no answer, so the status and body of that case go unused.
        if (k.drop)
            net().drop(QStringLiteral("createRequest"));
        else
            net().script(QStringLiteral("createRequest"), k.status, k.answer, 0, {}, 1);
        RequestMovieController page;
        page.open();
        // The first fetch must be over before the form is sent, so that the counts at the end can
        // tell one load from a reload.
        ASSERT_TRUE(test::waitUntil([&] { return page.status() != RequestMovieController::Status::Loading; }));
        test::Witness seen;
        RequestMovieDialogController form;
        // Connected before the submit, since a spy records only what is emitted after it is made.
        QSignalSpy submitted(&form, &RequestMovieDialogController::submitted);
        form.setForm(QStringLiteral("Arrival"), QStringLiteral("2016"), QStringLiteral("tt2543164"));
        ASSERT_TRUE(test::awaitTask(form._submit()).done);
        EXPECT_FALSE(form.isSubmitting());
        // The overlay may stay up to show an error, but not in its busy form, which would leave
        // the window blocked after the answer.
        EXPECT_FALSE(BusyOverlay::instance().isVisible() && !BusyOverlay::instance().isError());
        EXPECT_TRUE(seen.bars.contains(k.bar)) << seen.bars.join(QLatin1Char('|')).toStdString();
        // A refusal must not show a success bar next to its error; the check above would not
        // notice one.
        if (!k.accepted)
            EXPECT_FALSE(seen.bars.filter(QStringLiteral("success: ")).size());
        // The signal tells of acceptance alone and fires once; a refused form stays silent.
        EXPECT_EQ(submitted.count(), k.accepted ? 1 : 0);
        // The form keeps what was typed when the dialog stays open.
        EXPECT_EQ(form.property("title").toString(), QStringLiteral("Arrival"));
        // An accepted request reloads the list at once.
        if (k.accepted)
            EXPECT_TRUE(test::waitUntil([&] { return requestsOf("getRequestsv2") == 2; }));
        else
            EXPECT_EQ(requestsOf("getRequestsv2"), 1);
    }
}
