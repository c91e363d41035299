// The list pages without a window: the directories' own page numbers and members, the
// items page's save toggle, the public list dialog, the title editor and the public lists.
#include "account_fixture.h"

#include "account/account_module.h"

#include "account/watchlist/public_list_editor_controller.h"
#include "account/watchlist/public_watchlist_controller.h"
#include "account/watchlist/public_watchlist_dialog_controller.h"
#include "account/watchlist/watchlist_items_controller.h"
#include "account/watchlist/watchlist_page_controller.h"
#include "core/state/screens.h"
#include "data/repositories/paging/current_page.h"
#include "data/repositories/watchlist/public_watchlist_notifier.h"
#include "data/repositories/watchlist/watchlist_items_notifier.h"
#include "data/repositories/watchlist/watchlists_notifier.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace kivorel::account;
using Json = nlohmann::json;
using namespace std::chrono_literals;

namespace {

// IDs run on from firstId and go out as text. Callers pass page * 100, so a card's id tells which
// page it came from: page 2 with three cards gives "200", "201" and "202".
Json cards(int count, int firstId)
{
    Json out = Json::array();
    for (int i = 0; i < count; ++i)
        out.push_back({{"ID", std::to_string(firstId + i)}, {"title", "لیست"}, {"images", Json::array()}});
    return out;
}

// Here postID is a number, while the controllers hand it on as text: a list started at 700 is read
// back as "700".
Json titles(int count, int firstId = 1)
{
    Json out = Json::array();
    for (int i = 0; i < count; ++i)
        out.push_back({{"postID", firstId + i}, {"title", "عنوان"}, {"type", "movie"}});
    return out;
}

// totalpage is 1, so the whole result of a search comes in a single answer, with the ids firstId
// to firstId + count - 1.
Json hits(int count, int firstId = 1)
{
    Json out = Json::array();
    for (int i = 0; i < count; ++i)
        out.push_back({{"postID", firstId + i}, {"title", "فیلم"}, {"type", "movie"}, {"rate", "7"}});
    return {{"results", out}, {"totalpage", 1}};
}

// Controllers made in one test share the container c, and with it the paginator's page, the
// screens and the cached lists. That sharing is what most of these tests look at: what one list's
// load or click may change for another.
class Watchlists : public test::FakeNetTest {
protected:
    // Runs once for each suite, so again for Editor, which inherits it. The app is a single
    // instance for the whole process and is built only if no earlier suite did it.
    static void SetUpTestSuite()
    {
        if (!VelmorinApp::instance().hasBuilt())
            VelmorinApp::instance().build();
        account::install();
    }
    // The base sets up the fake network first, then a token is stored. Without a token the save
    // toggle sends nothing, so tests that count its requests depend on this sign-in.
    void SetUp() override
    {
        FakeNetTest::SetUp();
        signIn(QStringLiteral("lists-token"));
    }
    // The container is set before the caller touches the controller, because open() and the page
    // methods work on the providers in it.
    template <class T>
    std::unique_ptr<T> make()
    {
        auto t = std::make_unique<T>();
        t->setContainer(c);
        return t;
    }
    // Counts over the whole log of the test, which is not emptied between the cases of a loop.
    // Such loops take the count before the action and compare with it afterwards.
    int requestsOf(const std::string &path) const
    {
        const auto log = requests();
        return int(std::count_if(log.begin(), log.end(), [&](const auto &r) { return r["path"] == path; }));
    }
    // Walks the log from its end, so the newest request to that path wins. With no such request it
    // gives a null value, on which a compared field comes out unequal.
    Json lastOf(const std::string &path) const
    {
        const auto log = requests();
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if ((*it)["path"] == path)
                return *it;
        return {};
    }
    // The one page number that the numbered lists share, which is why each list has to put its own
    // back.
    int barPage() { return c.read(currentPageProvider)->state(); }
    // The arguments of the screen opened last, so it is read right after a controller call that
    // opens one.
    QVariantMap topScreen() { return c.read(screensProvider)->state().back().arguments; }

    // Made anew for each test, so no cached header or page number passes from one test to the
    // next. As a fixture member it also outlives the controllers, which are locals of the test
    // body.
    state::ProviderContainer c;
};

} // namespace

// Each numbered list keeps its page: the bar shows it again when the list is back on top.
TEST_F(Watchlists, ADirectoryKeepsItsOwnPageAndItsOwnMember)
{
    // The answer depends on the page asked for, so the first card's id shows which page was really
    // loaded.
    net().serve(QStringLiteral("archive_list"), [](const Json &r) {
        const int page = std::stoi(r["params"]["page"].get<std::string>());
        return test::FakeNetwork::jsonAnswer(200, {{"results", cards(3, page * 100)}, {"totalpage", 5}});
    });
    net().script(QStringLiteral("PrivateWatchListv2"), 200, {{"results", cards(1, 900)}, {"totalpage", 1}});
    net().script(QStringLiteral("lists"), 200, {{"items", titles(4)}, {"totalpage", 2}});

    auto archive = make<WatchlistPageController>();
    // open() must not take over this 4: the archive starts at page 1 whatever the shared number
    // says.
    c.read(currentPageProvider)->set(4); // left by another list
    archive->open();
    ASSERT_TRUE(test::waitUntil([&] { return !archive->loading(); }));
    EXPECT_EQ(archive->page(), 1);
    // The order matters: the click first writes the shared number, and pageChosen() then takes the
    // list's page from it.
    c.read(currentPageProvider)->set(2); // the paginator's click
    archive->pageChosen();
    ASSERT_TRUE(test::waitUntil([&] { return !archive->loading() && archive->cards()->rowCount() == 3; }));
    EXPECT_EQ(archive->cardAt(0).toMap().value(QStringLiteral("id")).toString(), QStringLiteral("200"));

    // Two more numbered lists open over the archive, and both use the same shared page number. The
    // archive stays alive below them, as a page under the top one does.
    auto saved = make<WatchlistPageController>();
    saved->setPath(kSavedListsPath);
    saved->open();
    auto items = make<WatchlistItemsController>();
    items->setListId(QStringLiteral("7"));
    items->open();
    ASSERT_TRUE(test::waitUntil([&] { return !saved->loading() && !items->loading(); }));
    EXPECT_EQ(barPage(), 1);
    // The saved lists' load left the archive's cards alone.
    EXPECT_EQ(archive->cardAt(0).toMap().value(QStringLiteral("id")).toString(), QStringLiteral("200"));
    // The archive remembered page 2 by itself, since the shared number has been 1 since the other
    // lists opened.
    archive->shownAgain();
    EXPECT_EQ(barPage(), 2);
    EXPECT_EQ(lastOf("archive_list")["params"]["page"], "2");
    EXPECT_EQ(lastOf("archive_list")["params"]["per_page"], "18");
    EXPECT_EQ(lastOf("archive_list")["params"]["action"], "lists");
}

// The grid keeps the cards of the places both pages have: a page changes the rows in
// place, once its load is over, and makes or drops only the difference.
TEST_F(Watchlists, APageChangesTheCardsInPlace)
{
    // inserted and removed are numbers of rows, while changed is the number of dataChanged
    // signals.
    struct Case {
        const char *name;
        int first;
        int second;
        int inserted;
        int removed;
        int changed;
    };
    // With 3 cards and then 1, row 0 is changed and rows 1 and 2 are removed. With 1 and then 3,
    // row 0 is changed and two rows are inserted. So changed is the smaller of the two sizes.
    const Case cases[] = {
        {"same size", 3, 3, 0, 0, 3},
        {"shorter", 3, 1, 0, 2, 1},
        {"longer", 1, 3, 2, 0, 1},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        // k is captured by value, so the handler does not hang on the loop variable.
        net().serve(QStringLiteral("archive_list"), [k](const Json &r) {
            const int page = std::stoi(r["params"]["page"].get<std::string>());
            return test::FakeNetwork::jsonAnswer(200, {{"results", cards(page == 1 ? k.first : k.second, page * 100)},
                                                       {"totalpage", 5}});
        });
        auto archive = make<WatchlistPageController>();
        archive->open();
        ASSERT_TRUE(test::waitUntil([&] { return !archive->loading(); }));
        QAbstractItemModel *model = archive->cards();
        ASSERT_EQ(model->rowCount(), k.first);
        // The spies start after the first load, so the rows that page 1 inserted are not counted.
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        c.read(currentPageProvider)->set(2);
        archive->pageChosen();
        // Checked before any waiting, while the answer for page 2 is still to come.
        EXPECT_EQ(archive->totalPages(), 5) << "the bar keeps its pages while the page loads";
        ASSERT_TRUE(test::waitUntil([&] { return !archive->loading(); }));
        EXPECT_EQ(archive->cards(), model);
        EXPECT_EQ(model->rowCount(), k.second);
        // The row signals carry the parent, the first row and the last row, both ends included: 1
        // and 2 make 2 - 1 + 1 = 2 rows. One signal may cover several rows, so the rows are added
        // up instead of counting signals.
        const auto rows = [](const QSignalSpy &spy) {
            int n = 0;
            for (const auto &signal : spy)
                n += signal.at(2).toInt() - signal.at(1).toInt() + 1;
            return n;
        };
        EXPECT_EQ(rows(inserted), k.inserted);
        EXPECT_EQ(rows(removed), k.removed);
        // A reset would make the view drop its cards and build them all again, even with the right
        // rows at the end.
        EXPECT_EQ(reset.count(), 0);
        EXPECT_EQ(changed.count(), k.changed) << "one row at a time";
        EXPECT_EQ(archive->cardAt(0).toMap().value(QStringLiteral("id")).toString(), QStringLiteral("200"));
    }
}

// Two loads overlap here. The older answer arrives first and must neither end the loading state
// nor leave its single card in the grid.
TEST_F(Watchlists, OnlyTheNewestLoadEndsTheLoadingView)
{
    // Each answer serves one request, in this order: the first comes after 50 ms, the second after
    // 600 ms. Their sizes, one card and two, tell them apart at the end.
    net().script(QStringLiteral("archive_list"), 200, {{"results", cards(1, 1)}}, 50, {}, 1);
    net().script(QStringLiteral("archive_list"), 200, {{"results", cards(2, 10)}}, 600, {}, 1);
    auto archive = make<WatchlistPageController>();
    archive->open();
    c.read(currentPageProvider)->set(2);
    archive->pageChosen();
    // The first answer is in, the second is not: still loading.
    ASSERT_TRUE(test::waitUntil([&] { return requestsOf("archive_list") == 2; }));
    // 250 ms lies between the two delays, so the first answer has been handled by now and the
    // second has not.
    test::spin(250ms);
    EXPECT_TRUE(archive->loading());
    ASSERT_TRUE(test::waitUntil([&] { return !archive->loading(); }));
    EXPECT_EQ(archive->cards()->rowCount(), 2);
}

TEST_F(Watchlists, BackFromASecondItemsPageShowsTheFirstList)
{
    // The ids are built from the list's id, so list 7 starts at 700 and list 12 at 1200, and a
    // mix-up of the two shows in the first item.
    net().serve(QStringLiteral("lists"), [](const Json &r) {
        const int list = std::stoi(r["params"]["list_id"].get<std::string>());
        return test::FakeNetwork::jsonAnswer(200, {{"items", titles(3, list * 100)}, {"totalpage", 1}});
    });
    auto first = make<WatchlistItemsController>();
    first->setListId(QStringLiteral("7"));
    first->open();
    ASSERT_TRUE(test::waitUntil([&] { return !first->loading() && first->items()->rowCount() == 3; }));
    auto second = make<WatchlistItemsController>();
    second->setListId(QStringLiteral("12"));
    second->open();
    ASSERT_TRUE(test::waitUntil([&] { return !second->loading() && second->items()->rowCount() == 3; }));
    // The upper page goes away as on a step back. The first controller is not opened again, so it
    // must still have its own items.
    second.reset();
    EXPECT_EQ(first->itemAt(0).value<watchlist_items::Items>().postID, std::optional<std::string>("700"));
    EXPECT_EQ(first->heading(), QStringLiteral("لیست تماشا")) << "a list without a title";
}

// The toggle shows what the answer says, not what it showed before the click.
TEST_F(Watchlists, TheToggleFollowsTheAnswersFlag)
{
    // header is merged into the page's answer and gives the state before the click; answer is what
    // the toggle's request gets back.
    struct Case {
        const char *name;
        Json header;
        Json answer;
        bool savedAfter;
    };
    // Only a JSON true counts as saved: the text "true" turns a saved list into an unsaved one.
    // Without a data record in the header the toggle is still shown, but there is no state for the
    // flag to change, so it stays unsaved.
    const Case cases[] = {
        {"saved", {{"data", {{"watchlist", "no"}}}}, {{"flag", true}}, true},
        {"unsaved", {{"data", {{"watchlist", "yes"}}}}, {{"flag", false}}, false},
        {"flag as text", {{"data", {{"watchlist", "yes"}}}}, {{"flag", "true"}}, false},
        {"no header record", Json::object(), {{"flag", true}}, false},
    };
    // Each case gets a list id of its own, because the header is cached by list and a repeated id
    // would show the state of the case before.
    int list = 0;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        const QString id = QString::number(++list);
        Json page = k.header;
        page["items"] = titles(1);
        page["totalpage"] = 1;
        net().script(QStringLiteral("lists"), 200, page, 0, {}, 2); // the header and the titles
        net().script(QStringLiteral("removeAddListWish"), 200, k.answer, 0, {}, 1);
        auto items = make<WatchlistItemsController>();
        items->setListId(id);
        items->open();
        ASSERT_TRUE(test::waitUntil([&] { return items->toggleShown() && !items->loading(); }));
        const int before = requestsOf("removeAddListWish");
        items->toggleSave();
        // The request is logged before its answer is handled, hence the short wait after this one.
        // Waiting for saved() to change would not do, as in the last case it never changes.
        ASSERT_TRUE(test::waitUntil([&] { return requestsOf("removeAddListWish") == before + 1; }));
        test::spin(50ms);
        EXPECT_EQ(items->saved(), k.savedAfter);
        // The list id travels in a JSON body, as text and not as a number.
        EXPECT_EQ(nlohmann::json::parse(lastOf("removeAddListWish")["body"].get<std::string>())["ListID"],
                  id.toStdString());
    }
}

TEST_F(Watchlists, AReopenedListShowsItsLastStateAndAGuestSendsNothing)
{
    net().script(QStringLiteral("lists"), 200,
                 {{"data", {{"watchlist", "no"}}}, {"items", titles(1)}, {"totalpage", 1}});
    net().script(QStringLiteral("removeAddListWish"), 200, {{"flag", true}});
    {
        // The inner block destroys the first controller, so what the second one shows can only
        // come from the container.
        auto items = make<WatchlistItemsController>();
        items->setListId(QStringLiteral("55"));
        items->open();
        ASSERT_TRUE(test::waitUntil([&] { return items->toggleShown(); }));
        items->toggleSave();
        ASSERT_TRUE(test::waitUntil([&] { return items->saved(); }));
    }
    const int headerRequests = requestsOf("lists");
    auto again = make<WatchlistItemsController>();
    again->setListId(QStringLiteral("55"));
    again->open();
    // Read straight after open(), before any answer can arrive. The script still says "no" for
    // this list, so true can only be the state the toggle left in the cache.
    EXPECT_TRUE(again->saved()) << "the cached header, at once";
    ASSERT_TRUE(test::waitUntil([&] { return !again->loading(); }));
    EXPECT_EQ(requestsOf("lists"), headerRequests + 1) << "only the items page, no header";

    test::Witness witness;
    // The sign-out happens while the page is open, so the token has to be looked up at the click
    // and not once at open().
    JwtTokenHelper().clearJwtTokens();
    const int toggles = requestsOf("removeAddListWish");
    again->toggleSave();
    test::spin(100ms);
    EXPECT_EQ(requestsOf("removeAddListWish"), toggles);
    EXPECT_TRUE(witness.overlayErrors.contains(WatchlistItemsController::signInFirstText()));
}

// Unsaving from the saved lists reloads that view at its own page, not the items page's.
TEST_F(Watchlists, UnsavingFromTheSavedListsReloadsThemAtTheirPage)
{
    net().script(QStringLiteral("PrivateWatchListv2"), 200, {{"results", cards(2, 1)}, {"totalpage", 4}});
    net().script(QStringLiteral("lists"), 200,
                 {{"data", {{"watchlist", "yes"}}}, {"items", titles(1)}, {"totalpage", 1}});
    net().script(QStringLiteral("removeAddListWish"), 200, {{"flag", false}});
    auto saved = make<WatchlistPageController>();
    saved->setPath(kSavedListsPath);
    saved->open();
    ASSERT_TRUE(test::waitUntil([&] { return !saved->loading(); }));
    // Page 3 is set apart from the 1 that the items pages will put into the shared number, so the
    // page of the reload tells whose number was used.
    c.read(currentPageProvider)->set(3);
    saved->pageChosen();
    ASSERT_TRUE(test::waitUntil([&] { return !saved->loading() && requestsOf("PrivateWatchListv2") == 2; }));

    // The list opened from outside comes first and must cause no reload; the one opened from the
    // saved lists causes exactly one. They need different ids, since list 30 is cached as unsaved
    // after the first round.
    for (const bool outside : {true, false}) {
        SCOPED_TRACE(outside);
        auto items = make<WatchlistItemsController>();
        items->setListId(outside ? QStringLiteral("30") : QStringLiteral("31"));
        items->setOutsideSavedLists(outside);
        items->open();
        ASSERT_TRUE(test::waitUntil([&] { return items->toggleShown() && !items->loading(); }));
        // Opening the items page has moved the shared number to 1. A reload that read it now would
        // ask for the wrong page of the saved lists.
        EXPECT_EQ(barPage(), 1);
        const int before = requestsOf("PrivateWatchListv2");
        items->toggleSave();
        ASSERT_TRUE(test::waitUntil([&] { return !items->saved(); }));
        // Gives a reload time to reach the log, and in the outside case gives an unwanted one the
        // chance to show up.
        test::spin(100ms);
        EXPECT_EQ(requestsOf("PrivateWatchListv2"), before + (outside ? 0 : 1));
    }
    EXPECT_EQ(lastOf("PrivateWatchListv2")["params"]["page"], "3");
    EXPECT_EQ(lastOf("PrivateWatchListv2")["params"]["action"], "lists");
    ASSERT_TRUE(test::waitUntil([&] { return saved->cards() && saved->cards()->rowCount() == 2; }));
}

TEST_F(Watchlists, TheDialogChecksTrimmedTextsAndTheCreateFormSendsNothing)
{
    test::Witness witness;
    struct Case {
        const char *title;
        const char *description;
        bool passes;
    };
    // Lengths are judged after trimming: "  ab  " has six characters but only two that count, and
    // is refused, while " abc " passes with three. Either field alone is enough to refuse the
    // form.
    const Case cases[] = {{"  ab  ", "abc", false},
                          {"abc", " ab ", false},
                          {" abc ", " abc\n", true},
                          {"لیست", "سه تا", true}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.title);
        auto dialog = make<PublicWatchlistDialogController>();
        QSignalSpy created(dialog.get(), &PublicWatchlistDialogController::created);
        dialog->setTitle(QString::fromUtf8(k.title));
        dialog->setDescription(QString::fromUtf8(k.description));
        dialog->setKindIndex(1);
        dialog->submit();
        // No waiting is needed: without a list id, submit() checks the fields and emits created
        // within the call.
        ASSERT_EQ(created.count(), k.passes ? 1 : 0);
        if (k.passes) {
            const auto result = created.at(0).at(0).value<PublicWatchlistCreateResult>();
            EXPECT_EQ(result.title, QString::fromUtf8(k.title).trimmed());
            EXPECT_EQ(result.type, QStringLiteral("serie"));
        } else {
            // Trimming applies to the result only, so after a refusal the field keeps its spaces
            // and the user can go on typing.
            EXPECT_EQ(dialog->title(), QString::fromUtf8(k.title)) << "the typed text stays";
        }
    }
    EXPECT_TRUE(witness.bars.contains(QStringLiteral("error: ") + PublicWatchlistDialogController::checkFieldsText()));
    EXPECT_TRUE(requests().empty());

    // Only "2" selects the second kind. "1", an unknown "7" and an empty text all fall to index 0.
    for (const auto &[kind, index] : {std::pair{"2", 1}, std::pair{"1", 0}, std::pair{"7", 0}, std::pair{"", 0}}) {
        auto dialog = make<PublicWatchlistDialogController>();
        dialog->setKind(QString::fromLatin1(kind));
        EXPECT_EQ(dialog->kindIndex(), index) << kind;
    }
}

TEST_F(Watchlists, AnEditIsSentAndOnlyTrueFlagClosesTheDialog)
{
    test::Witness witness;
    // A saved edit reloads the public lists, and that request needs an answer too.
    net().script(QStringLiteral("publicWatchList"), 200, Json::array());
    struct Case {
        const char *name;
        int status;
        Json answer;
        bool closes;
    };
    const Case cases[] = {
        {"refused", 200, {{"flag", false}}, false},
        {"too long an address", 414, Json::object(), false},
        {"saved", 200, {{"flag", true}}, true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        net().script(QStringLiteral("publicWatchListActions"), k.status, k.answer, 0, {}, 1);
        auto dialog = make<PublicWatchlistDialogController>();
        // The list id is what makes this form an edit: submit() now sends a request instead of
        // emitting created.
        dialog->setListId(QStringLiteral("14"));
        dialog->setKind(QStringLiteral("2"));
        dialog->setTitle(QStringLiteral("لیست من"));
        dialog->setDescription(QStringLiteral("توضیحات بلند"));
        QSignalSpy saved(dialog.get(), &PublicWatchlistDialogController::saved);
        dialog->submit();
        // Waits for the end of the request and not for saved, which a refused edit does not emit.
        ASSERT_TRUE(test::waitUntil([&] { return !dialog->submitting(); }));
        EXPECT_EQ(saved.count(), k.closes ? 1 : 0);
        EXPECT_EQ(dialog->description(), QStringLiteral("توضیحات بلند"));
        const Json params = lastOf("publicWatchListActions")["params"];
        EXPECT_EQ(params["action"], "edit");
        EXPECT_EQ(params["type_list"], "2");
        EXPECT_EQ(params["listID"], "14");
        EXPECT_EQ(params["name_list"], "لیست من");
    }
    EXPECT_TRUE(witness.bars.contains(QStringLiteral("error: خطای ناشناخته از سرور")));
    ASSERT_TRUE(test::waitUntil([&] { return requestsOf("publicWatchList") >= 2; })) << "the lists reload";
}

// Adds a hand-driven clock for the search delay and answers for the search and the public lists.
// Time for the delay moves only through clock.advance, while the answers still arrive in real
// time.
class Editor : public Watchlists {
protected:
    void SetUp() override
    {
        Watchlists::SetUp();
        net().script(QStringLiteral("publicWatchList"), 200, Json::array());
        // Twelve hits are enough to pass the ten a list needs. One text gets the ids from 100 on
        // and the others start at 1, so results of different searches can be told apart.
        net().serve(QStringLiteral("search"), [](const Json &r) {
            const std::string text = r["params"].value("txt", std::string());
            return test::FakeNetwork::jsonAnswer(200, hits(12, text == "دوم" ? 100 : 1));
        });
    }
    // An empty list id means a new list. The scheduler and the list's data are set before open(),
    // which starts the load when there is an id.
    std::unique_ptr<PublicListEditorController> editor(const QString &listId = {})
    {
        auto e = make<PublicListEditorController>();
        e->setScheduler(clock);
        e->setListId(listId);
        e->setTitle(QStringLiteral("لیست تازه"));
        e->setDescription(QStringLiteral("چند فیلم"));
        e->setSearchType(QStringLiteral("movie"));
        e->open();
        return e;
    }
    // Advancing a full second ends the quiet time and starts the search; the wait then covers its
    // answer. An empty text goes the same way but sends nothing.
    void search(PublicListEditorController &e, const QString &text)
    {
        e.setSearchText(text);
        clock.advance(1s);
        EXPECT_TRUE(test::waitUntil([&] { return !e.searching(); }));
    }
    FakeScheduler clock;
};

TEST_F(Editor, SearchesOnceATextAfterAQuietSecond)
{
    auto e = editor();
    e->setSearchText(QStringLiteral("د"));
    // The second text restarts the delay. At 999 ms after it, 1499 ms after the first, nothing has
    // been sent; the next millisecond sends one request, with the later text.
    clock.advance(500ms);
    e->setSearchText(QStringLiteral("دوم"));
    clock.advance(999ms);
    EXPECT_EQ(requestsOf("search"), 0);
    clock.advance(1ms);
    ASSERT_TRUE(test::waitUntil([&] { return !e->searching() && !e->resultsEmpty(); }));
    EXPECT_EQ(requestsOf("search"), 1);
    const Json params = lastOf("search")["params"];
    EXPECT_EQ(params["txt"], "دوم");
    EXPECT_EQ(params["search_posttype"], "movie");
    EXPECT_EQ(params["page"], "1");
    // Cleared, then the same text again: nothing new is sent.
    search(*e, QString());
    EXPECT_TRUE(e->resultsEmpty());
    search(*e, QStringLiteral("دوم"));
    EXPECT_EQ(requestsOf("search"), 1);
    EXPECT_FALSE(e->resultsEmpty()) << "the text's results are shown again";
}

TEST_F(Editor, NineAreRefusedTenAreSavedOldestFirst)
{
    test::Witness witness;
    net().script(QStringLiteral("publicWatchListActions"), 200, {{"flag", true}});
    auto e = editor();
    search(*e, QStringLiteral("اول"));
    // add() takes the place in the results, so places 0 to 8 put the ids 1 to 9 into the list.
    for (int i = 0; i < 9; ++i)
        e->add(i);
    e->save();
    test::spin(50ms);
    EXPECT_EQ(requestsOf("publicWatchListActions"), 0);
    EXPECT_TRUE(witness.bars.contains(QStringLiteral("error: ") + PublicListEditorController::tooFewText()));

    // A duplicate changes nothing.
    witness.nextBar();
    e->add(3);
    EXPECT_EQ(e->count(), 9);
    EXPECT_TRUE(witness.bars.contains(QStringLiteral("error: ") + PublicListEditorController::duplicateText()));
    e->add(9);
    // The pane shows the newest first.
    EXPECT_EQ(e->paneItemAt(0).value<watchlist_items::Items>().postID, std::optional<std::string>("10"));
    EXPECT_EQ(e->selectionModel()->rowCount(), 10);
    e->save();
    ASSERT_TRUE(test::waitUntil([&] { return requestsOf("publicWatchListActions") == 1; }));
    const Json params = lastOf("publicWatchListActions")["params"];
    EXPECT_EQ(params["action"], "add");
    // The ids are sent in the order they were added, the reverse of the pane, where 10 stands
    // first.
    EXPECT_EQ(params["postIDs"], "1,2,3,4,5,6,7,8,9,10");
    EXPECT_EQ(params["name_list"], "لیست تازه");
    EXPECT_EQ(params["list_content"], "چند فیلم");
    // The search type "movie" goes out as "1", the same code the public lists use for this type.
    EXPECT_EQ(params["type_list"], "1");
    ASSERT_TRUE(test::waitUntil([&] {
        witness.nextBar();
        return witness.bars.contains(QStringLiteral("success: با موفقیت ذخیره شد"));
    }));

    // A second press would make a second list.
    e->save();
    test::spin(100ms);
    EXPECT_EQ(requestsOf("publicWatchListActions"), 1);
    // After a successful save of a new list the editor stays closed to saving, since it holds no
    // id with which a second save could update that list.
    EXPECT_FALSE(e->canSave());
}

TEST_F(Editor, AnExistingListIsLoadedWholeAndSavedWhole)
{
    // Page 1 holds the ids 1 to 100 and page 2 the ids 101 to 130. An editor that stopped at the
    // first page would drop the last thirty when it saves.
    net().serve(QStringLiteral("lists"), [](const Json &r) {
        const int page = std::stoi(r["params"]["page"].get<std::string>());
        return test::FakeNetwork::jsonAnswer(200, {{"items", titles(page == 1 ? 100 : 30, (page - 1) * 100 + 1)},
                                                   {"totalpage", 2}});
    });
    net().script(QStringLiteral("publicWatchListActions"), 200, {{"flag", true}});
    auto e = editor(QStringLiteral("77"));
    ASSERT_TRUE(test::waitUntil([&] { return !e->loading() && e->count() == 130; }));
    // Row 0 of the pane is the end of the loaded order, here id 130, so 1 to 129 remain.
    e->remove(0); // the newest
    e->save();
    ASSERT_TRUE(test::waitUntil([&] { return requestsOf("publicWatchListActions") == 1; }));
    const Json params = lastOf("publicWatchListActions")["params"];
    // A list with an id has its whole set of items replaced, where a new one is sent as "add".
    EXPECT_EQ(params["action"], "setitems");
    EXPECT_EQ(params["listID"], "77");
    const std::string ids = params["postIDs"];
    // 129 ids are joined by 128 commas.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), ','), 128);
    EXPECT_EQ(ids.substr(0, 4), "1,2,");
    EXPECT_EQ(ids.substr(ids.size() - 4), ",129");
    // Leaving the editor: the next one for a new list starts empty.
    e.reset();
    // Nothing is awaited: with no list id there is nothing to load, so the count must be 0 at
    // once.
    EXPECT_EQ(editor()->count(), 0);
}

TEST_F(Editor, AFailedLoadRefusesSaving)
{
    test::Witness witness;
    net().script(QStringLiteral("lists"), 500, Json::object());
    auto e = editor(QStringLiteral("78"));
    ASSERT_TRUE(test::waitUntil([&] { return !e->loading(); }));
    EXPECT_FALSE(e->canSave());
    // Twelve titles are added so that the minimum of ten is met. What holds the save back is then
    // the failed load alone; sending these would replace items the editor never saw.
    search(*e, QStringLiteral("اول"));
    for (int i = 0; i < 12; ++i)
        e->add(i);
    e->save();
    test::spin(100ms);
    EXPECT_EQ(requestsOf("publicWatchListActions"), 0);
}

TEST_F(Watchlists, PublicListsOpenTheirEditorViewAndDelete)
{
    test::Witness witness;
    net().serve(QStringLiteral("publicWatchList"), [](const Json &r) {
        const int page = std::stoi(r["params"]["page"].get<std::string>());
        Json out = Json::array();
        // A full page of 20 makes the controller ask for the next, and the 5 on page 2 end the
        // loading, 25 lists in all.
        const int count = page == 1 ? 20 : 5;
        for (int i = 0; i < count; ++i) {
            // Ids run on across the pages: page 2 starts at (2 - 1) * 20 + 0 + 1 = 21. On page 1 a
            // row's id is the row plus one.
            const int id = (page - 1) * 20 + i + 1;
            Json l = {{"ID", id},
                      {"title", "لیست " + std::to_string(id)},
                      {"type", id == 1   ? "1"
                               : id == 2 ? "2"
                                         : "x"}};
            if (id != 3)
                l["count"] = 11;
            out.push_back(l);
        }
        return test::FakeNetwork::jsonAnswer(200, out);
    });
    auto page = make<PublicWatchlistController>();
    page->open();
    ASSERT_TRUE(test::waitUntil([&] { return !page->loading(); }));
    ASSERT_EQ(page->lists()->rowCount(), 25) << "every list, past the first page";

    // The roles follow the order of the model's own properties from Qt::UserRole on.
    // indexOfProperty also counts inherited properties, so the offset is taken away.
    const int countRole = Qt::UserRole + KivorelPublicWatchlistModel::staticMetaObject.indexOfProperty("count")
                          - KivorelPublicWatchlistModel::staticMetaObject.propertyOffset();
    EXPECT_FALSE(page->lists()->index(2, 0).data(countRole).isValid()) << "no count, an empty cell";
    EXPECT_EQ(page->lists()->index(0, 0).data(countRole).toInt(), 11);

    // Row 0 has type "1" and searches movies, row 1 has "2" and searches series. Row 2 has the
    // unknown "x" and falls to series as well.
    for (const auto &[row, type] : {std::pair{0, "movie"}, std::pair{1, "serie"}, std::pair{2, "serie"}}) {
        page->editItems(row);
        EXPECT_EQ(topScreen().value(QStringLiteral("searchType")).toString(), QLatin1String(type)) << row;
        EXPECT_EQ(topScreen().value(QStringLiteral("listID")).toString(), QString::number(row + 1));
    }
    page->view(4);
    EXPECT_EQ(topScreen().value(QStringLiteral("listId")).toString(), QStringLiteral("5"));
    // Marks the list as opened from outside the saved ones, so unsaving it there does not reload
    // them.
    EXPECT_TRUE(topScreen().value(QStringLiteral("outsideSavedLists")).toBool());
    page->createConfirmed(QStringLiteral("تازه"), QStringLiteral("توضیح"), QStringLiteral("serie"));
    // The absent id is what tells the editor to make a new list.
    EXPECT_FALSE(topScreen().contains(QStringLiteral("listID")));
    EXPECT_EQ(topScreen().value(QStringLiteral("title")).toString(), QStringLiteral("تازه"));

    // bar is the message expected for a refusal, and null where no message is checked.
    struct Case {
        const char *name;
        Json answer;
        bool deleted;
        const char *bar;
    };
    const Case cases[] = {
        {"refused with a reason", {{"flag", false}, {"message", "لیست پیدا نشد"}}, false, "error: لیست پیدا نشد"},
        {"refused", {{"flag", false}}, false, "error: خطای ناشناخته از سرور"},
        {"deleted", {{"flag", true}}, true, nullptr},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        witness.clearBars();
        // Empties the record too, so that value(0) below is the first message of this case.
        witness.bars.clear();
        net().script(QStringLiteral("publicWatchListActions"), 200, k.answer, 0, {}, 1);
        QSignalSpy deleted(page.get(), &PublicWatchlistController::deleted);
        page->deleteList(QStringLiteral("4"));
        // Either outcome ends the wait: a deletion emits the signal, a refusal shows a message.
        ASSERT_TRUE(test::waitUntil([&] { return deleted.count() > 0 || !witness.bars.isEmpty(); }));
        EXPECT_EQ(deleted.count(), k.deleted ? 1 : 0);
        if (k.bar)
            EXPECT_EQ(witness.bars.value(0), QString::fromUtf8(k.bar));
        EXPECT_EQ(lastOf("publicWatchListActions")["params"]["action"], "remove");
    }
    ASSERT_TRUE(test::waitUntil([&] { return page->lists()->rowCount() == 25; })) << "the table reloads";
}
