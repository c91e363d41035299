// The people directory and a person's page: records, request lines, the list
// holders and both pages' controllers over a fake service.
#include "net_fixture.h"

#include "catalogue/actor/actor_page_controller.h"
#include "catalogue/casts/casts_page_controller.h"
#include "catalogue/catalogue_module.h"
#include "catalogue/search/paginator.h"
#include "core/state/screens.h"
#include "data/repositories/actors/actors_notifiers.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace kivorel;
using namespace kivorel::catalogue;
using namespace std::chrono_literals;

namespace {

// The readers differ in how they take bad input: the directory list throws, the person record
// turns into an empty one, and a works page drops the bad entry alone. The answers below pin that
// difference, so moving one reader over to another's rule fails here.
TEST(CastsData, TheDirectoryAndPersonRecordsReadAsTheServiceSendsThem)
{
    // The second result is an empty object and still counts, so the list has two entries.
    // "totalpage" is left out on purpose to reach its default of 1, and the numeric CastID 7 must
    // come back as the text "7".
    const auto list = actors::kivorelCastListFromAnswer(json::ApiAnswer{200, nlohmann::json::parse(R"({
        "results": [{"CastID": 7, "term": 7.0, "taxonomy": "actor", "name": "سارا", "slug": "s", "count": 3, "image": null}, {}]})")});
    EXPECT_EQ(list.totalpage, 1) << "absent gives 1";
    ASSERT_EQ(list.results.size(), 2u);
    EXPECT_EQ(list.results[0].qml_castID(), "7");
    EXPECT_EQ(list.results[0].name, "سارا");
    EXPECT_FALSE(list.results[0].image);

    // A null error means that some std::exception must be thrown but its text is not pinned.
    struct Bad {
        const char *name, *body, *error;
    };
    // The first three rows lack a "results" list inside an object and share one fixed message. The
    // last three have that outer shape and fail on a value inside it, where the wording is left
    // open.
    const Bad bad[] = {
        {"no results", R"({"totalpage": 2})", "Expected a list and total page info"},
        {"results a map", R"({"results": {}})", "Expected a list and total page info"},
        {"not an object", R"([1])", "Expected a list and total page info"},
        {"totalpage a text", R"({"results": [], "totalpage": "x"})", nullptr},
        {"an element not a map", R"({"results": [1]})", nullptr},
        {"a name of another kind", R"({"results": [{"name": 3}]})", nullptr},
    };
    for (const auto &b : bad) {
        // ADD_FAILURE is reached only when the reader returned normally. It is not fatal, so the
        // remaining rows still run.
        try {
            actors::kivorelCastListFromAnswer(json::ApiAnswer{200, nlohmann::json::parse(b.body)});
            ADD_FAILURE() << b.name << " was read";
        } catch (const std::exception &e) {
            // EXPECT_STREQ treats a null pointer as different from every real string, so the rows
            // without a fixed message have to skip it.
            if (b.error)
                EXPECT_STREQ(e.what(), b.error) << b.name;
        }
    }
    // No answer at all throws here, while the person reader below turns the same input into an
    // empty record.
    EXPECT_THROW(actors::kivorelCastListFromAnswer(std::nullopt), std::exception);

    // A person answer without "data" still reads its lists; another body is the empty record.
    const auto person = actors::kivorelActorFromAnswer(json::ApiAnswer{200, nlohmann::json::parse(R"({
        "posts": [{"postID": 12.0, "title": "a"}], "series": [{"postID": 3, "season": "2", "status": "x"}]})")});
    EXPECT_FALSE(person.data);
    // This has to be an ASSERT, because the lines below dereference both optionals and must not
    // run when one is missing.
    ASSERT_TRUE(person.posts && person.series);
    // The service may send an id as a floating number: 12.0 has to read as "12", without a decimal
    // part.
    EXPECT_EQ(person.posts->at(0).qml_postID(), "12");
    EXPECT_EQ(person.series->at(0).season, "2");
    // Two ways of having nothing to read: no answer, and a status 200 whose body is a JSON string
    // instead of an object.
    for (const json::MaybeAnswer &none : {json::MaybeAnswer{}, json::MaybeAnswer{json::ApiAnswer{200, "text"}}}) {
        const auto empty = actors::kivorelActorFromAnswer(none);
        EXPECT_FALSE(empty.data || empty.posts || empty.series);
    }

    // A works page leaves out an entry it cannot read and keeps the others.
    const auto films = actors::kivorelActorPostsFromAnswer(json::ApiAnswer{200, nlohmann::json::parse(R"({
        "posts": [{"title": "a"}, 5, {"title": 6}, {"title": "b"}]})")});
    // Of the four entries, 5 is not a map and the title 6 is not text, so "a" and "b" remain and
    // "b" moves up to index 1.
    ASSERT_EQ(films.size(), 2u);
    EXPECT_EQ(films[1].title, "b");
    // A map in place of the list gives no series, whereas the directory reader throws for the same
    // shape.
    EXPECT_TRUE(
        actors::kivorelActorSeriesFromAnswer(json::ApiAnswer{200, nlohmann::json::parse(R"({"series": {}})")}).empty());
}

// Whole paths are compared, so the order of the parameters and the choice between leaving one out
// and sending it empty are both part of what is checked.
TEST(CastsData, EveryChosenValueEntersThePathEncoded)
{
    struct Case {
        std::string path, expected;
    };
    // "a&b #c" becomes a%26b%20%23c; a raw "&" would end the value and a raw "#" would start a
    // fragment. Empty directory filters are left out, but an empty role is still sent as "role=".
    // The sort is left out both when it is none and when it is empty text.
    const Case cases[] = {
        {actors::kivorelCastListPath("", "", 2, ""), "cast?page=2&per_page=18"},
        {actors::kivorelCastListPath(QStringLiteral("a&b #c"), "male", 1, "director"),
         "cast?page=1&per_page=18&actor_name=a%26b%20%23c&gender=male&profession=director"},
        {actors::kivorelActorPath("sara", "actor", "0"),
         "actors?actor_slug=sara&role=actor&paged=1&per_page=10&sorder=0"},
        {actors::kivorelActorPath("a&b", "x#y", ""), "actors?actor_slug=a%26b&role=x%23y&paged=1&per_page=10"},
        {actors::kivorelActorWorksPath(actors::Works::Films, "a b", 3, "", std::nullopt),
         "actors?actor_slug=a%20b&role=&paged_movie=3&per_page=10"},
        {actors::kivorelActorWorksPath(actors::Works::Series, "s", 1, "director", QString()),
         "actors?actor_slug=s&role=director&paged_series=1&per_page=10"},
        {actors::kivorelActorWorksPath(actors::Works::Series, "s", 2, "actor", QStringLiteral("4")),
         "actors?actor_slug=s&role=actor&paged_series=2&per_page=10&sorder=4"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.path, c.expected);
}

TEST(ActorPage, OpensImdbOnlyForANameId)
{
    // An id counts only as a lower-case "nm" followed by digits up to the very end. "nm12\n" is
    // listed because a regular expression ending in "$" can match before a final line break and
    // would let it through.
    const std::pair<const char *, const char *> ids[] = {{"nm0000123", "https://www.imdb.com/name/nm0000123/"},
                                                         {"", ""},
                                                         {"tt1", ""},
                                                         {"nm1/x", ""},
                                                         {"nm", ""},
                                                         {"nm12\n", ""},
                                                         {"NM12", ""}};
    for (const auto &[id, url] : ids)
        EXPECT_EQ(imdbNameUrl(QString::fromUtf8(id)), QLatin1String(url)) << id;
}

TEST(CastsPage, TheRoleIsTheChosenProfessionElseThePersonsTaxonomy)
{
    // The chosen profession wins over the taxonomy, and with neither the role is empty. QString's
    // comparison does not tell a null text from an empty one, so the last line accepts both.
    EXPECT_EQ(castRole(QStringLiteral("director"), std::string("actor")), QStringLiteral("director"));
    EXPECT_EQ(castRole(QString(), std::string("actor")), QStringLiteral("actor"));
    EXPECT_EQ(castRole(QString(), std::nullopt), QString());
}

// ------------------------------------------------------------------ over a fake service

nlohmann::json people(int count)
{
    auto list = nlohmann::json::array();
    // Even indexes are actors and odd ones directors. The filter test relies on it: slug-0 has to
    // open as an actor and slug-1 as a director once no profession is chosen.
    for (int i = 0; i < count; ++i)
        list.push_back({{"name", "p" + std::to_string(i)},
                        {"slug", "slug-" + std::to_string(i)},
                        {"taxonomy", i % 2 ? "director" : "actor"}});
    return list;
}

// The tag carries the page into the titles: works("f3", 10) starts with "f3-0", so a title alone
// tells which list and which page was loaded.
nlohmann::json works(const std::string &tag, int count)
{
    auto list = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{"postID", i}, {"title", tag + "-" + std::to_string(i)}});
    return list;
}

// Fixture for the tests that go through the service: it installs the module and answers the "cast"
// and "actors" paths. A test that serves a path again puts its own handler in place of the one
// given here.
class People : public test::FakeNetTest {
protected:
    void SetUp() override
    {
        FakeNetTest::SetUp();
        catalogue::install();
        // The answer ignores the request, so filters cannot be judged by the people shown. The
        // tests look at the recorded parameters instead.
        net().serve(QStringLiteral("cast"), [](const nlohmann::json &) {
            return test::FakeNetwork::jsonAnswer(200, {{"totalpage", 3}, {"results", people(4)}});
        });
        // Each list answers the page it was asked for: "f<page>-i" or "s<page>-i".
        net().serve(QStringLiteral("actors"), [](const nlohmann::json &request) {
            // One path serves the record, the films and the series; which "paged" parameter is
            // present tells them apart. The page numbers arrive as text, hence get<std::string>().
            const auto &p = request["params"];
            // The two page totals differ (4 and 2) so that totalPages() reveals which tab's total
            // the page is using.
            nlohmann::json body = {{"data",
                                    {{"name", "سارا"},
                                     {"imdb_id", "nm0000123"},
                                     {"count", 25},
                                     {"total_page_movie", 4},
                                     {"total_page_series", 2}}}};
            if (p.contains("paged_movie"))
                body["posts"] = works("f" + p["paged_movie"].get<std::string>(), 10);
            if (p.contains("paged_series"))
                body["series"] = works("s" + p["paged_series"].get<std::string>(), 7);
            return test::FakeNetwork::jsonAnswer(200, body);
        });
    }
    // Keeps the order of the request log, so back() on the result is the latest request for that
    // path.
    std::vector<nlohmann::json> of(const char *path) const
    {
        std::vector<nlohmann::json> out;
        for (const auto &r : requests())
            if (r["path"] == path)
                out.push_back(r);
        return out;
    }
    // The person record is the request with the key "paged". contains() compares whole keys, so
    // "paged_movie" and "paged_series" do not match.
    std::vector<nlohmann::json> headers() const
    {
        std::vector<nlohmann::json> out;
        for (const auto &r : of("actors"))
            if (r["params"].contains("paged"))
                out.push_back(r);
        return out;
    }
    // Tab 0 holds Posts and the other tab Series. QVariant gives a default-constructed value when
    // the type does not fit, so a row of the wrong kind shows up as an empty title, not as a
    // crash.
    std::string firstWork(ActorPageController &p) const
    {
        const QVariant v = p.itemAt(0);
        return p.tab() == 0 ? v.value<actors::Posts>().title.value_or("")
                            : v.value<actors::Series>().title.value_or("");
    }
    // Both lists must have rows, not just the visible one, since the tests switch tabs right
    // afterwards. The models are tested for null before rowCount() is called on them. It cannot
    // serve a test whose fake answers an empty list.
    bool listsSettled(ActorPageController &p)
    {
        return test::waitUntil([&] {
            return !p.recordLoading() && !p.listLoading() && p.films() && p.films()->rowCount() > 0 && p.series()
                   && p.series()->rowCount() > 0;
        });
    }

    // Being a fixture member, the container outlives the controllers that a test body creates over
    // it.
    state::ProviderContainer c;
};

TEST_F(People, WorksNotifiersPageUntilAShortPageAndStartOverForAnotherSlug)
{
    int served = 0;
    // Page 1 answers exactly 10 entries and later pages 9, one fewer than per_page. The slug is
    // ignored, so the counter and the list size are what show a fresh start.
    net().serve(QStringLiteral("actors"), [&served](const nlohmann::json &request) {
        ++served;
        const int page = std::stoi(request["params"].value("paged_series", "1"));
        return test::FakeNetwork::jsonAnswer(200, {{"series", works("s" + std::to_string(page), page == 1 ? 10 : 9)}});
    });
    actors::ActorSeriesNotifier notifier;
    test::awaitTask(notifier.fetchSeriesData("a", std::nullopt, 1, "actor")).get();
    EXPECT_TRUE(notifier.canFetchMore()) << "a page of exactly 10 keeps paging";
    test::awaitTask(notifier.fetchSeriesData("a", std::nullopt, 2, "actor")).get();
    // 9 entries are fewer than the 10 asked for, which marks the end; the second page was
    // appended, giving 10 + 9 = 19.
    EXPECT_FALSE(notifier.canFetchMore());
    EXPECT_EQ(notifier.state().size(), 19u);
    test::awaitTask(notifier.fetchSeriesData("a", std::nullopt, 3, "actor")).get();
    EXPECT_EQ(served, 2) << "nothing is asked after the end";
    // A new slug must clear the end mark as well as the list: with the mark kept, served would
    // stay at 2, and with the list kept the size would be 29.
    test::awaitTask(notifier.fetchSeriesData("b", std::nullopt, 1, "actor")).get();
    EXPECT_EQ(served, 3);
    EXPECT_EQ(notifier.state().size(), 10u) << "another slug empties the list first";
    EXPECT_EQ(notifier.model().rowCount(), 10);
}

TEST_F(People, CastsFiltersReachTheServiceAsChosen)
{
    CastsPageController page;
    page.setContainer(c);
    // Stands for a page number left behind by another list. The provider is shared, so open() has
    // to put it back to 1 before loading.
    c.read(currentPageProvider)->set(3);
    page.open();
    ASSERT_TRUE(test::waitUntil([&] { return !page.loading() && page.results()->rowCount() == 4; }));
    EXPECT_EQ(c.read(currentPageProvider)->state(), 1);
    EXPECT_EQ(of("cast").back()["target"], "/cast?page=1&per_page=18") << "\"همه\" sends nothing";
    EXPECT_EQ(page.totalPages(), 3);

    page.pickGender(2);
    page.pickProfession(2);
    const QString name = QStringLiteral("علی & رضا #2");
    page.applyName(name);
    // Four requests: the opening and one for each of the three filter changes. The last one
    // therefore has to carry all three filters together.
    ASSERT_TRUE(test::waitUntil([&] { return !page.loading() && of("cast").size() == 4; }));
    const auto params = of("cast").back()["params"];
    EXPECT_EQ(params.value("actor_name", ""), name.toStdString()) << "arrives as typed";
    EXPECT_EQ(params.value("gender", ""), "female");
    EXPECT_EQ(params.value("profession", ""), "director");
    EXPECT_FALSE(params.contains("2")) << "the name did not split the query";

    // With "کارگردان" chosen every person opens as a director.
    std::vector<QVariantMap> opened;
    auto &screens = *c.read(screensProvider);
    // Records the arguments of the top screen at each change, so three entries in opened also mean
    // one change of the stack per openPerson() call.
    auto sub = screens.listen([&] { opened.push_back(screens.state().back().arguments); });
    page.openPerson(0);
    // Index 0 chooses no profession, so the role falls back to the person's own taxonomy. This is
    // the fifth request, which the counts of 6 and 7 below build on.
    page.pickProfession(0);
    ASSERT_TRUE(test::waitUntil([&] { return !page.loading() && page.results()->rowCount() == 4; }));
    page.openPerson(1);
    page.openPerson(0);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].value("role").toString(), QStringLiteral("director"));
    EXPECT_EQ(opened[1].value("role").toString(), QStringLiteral("director")) << "the person's own taxonomy";
    EXPECT_EQ(opened[2].value("role").toString(), QStringLiteral("actor"));
    EXPECT_EQ(opened[2].value("slug").toString(), QStringLiteral("slug-0"));

    // The paginator's page with the same filters; "حذف تمام فیلتر ها" clears them.
    c.read(currentPageProvider)->set(2);
    // With false the load uses the page stored in the provider, here 2, which is why the page is
    // set first.
    page.loadInitial(false);
    ASSERT_TRUE(test::waitUntil([&] { return !page.loading() && of("cast").size() == 6; }));
    EXPECT_EQ(of("cast").back()["params"].value("page", ""), "2");
    EXPECT_EQ(of("cast").back()["params"].value("gender", ""), "female");
    page.removeAllFilters();
    ASSERT_TRUE(test::waitUntil([&] { return !page.loading() && of("cast").size() == 7; }));
    // Clearing the filters leaves the stored page alone: the request still asks for page 2.
    EXPECT_EQ(of("cast").back()["target"], "/cast?page=2&per_page=18");
    EXPECT_EQ(page.genderIndex(), 0);
}

TEST_F(People, ActorPageRequestsTabsAndSorts)
{
    c.read(currentPageProvider)->set(6);
    ActorPageController page;
    page.setContainer(c);
    page.setSlug(QStringLiteral("a&b #c"));
    page.setRole(QStringLiteral("actor"));
    page.open();
    EXPECT_EQ(c.read(currentPageProvider)->state(), 1);
    ASSERT_TRUE(listsSettled(page));
    EXPECT_EQ(page.name(), QStringLiteral("سارا"));
    EXPECT_EQ(page.countText(), QStringLiteral("تعداد آثار: 25"));
    EXPECT_TRUE(page.imdbAvailable());
    EXPECT_EQ(page.totalPages(), 4);

    // The default order: "&sorder=0" for the record only; the slug encoded.
    ASSERT_EQ(headers().size(), 1u);
    EXPECT_EQ(headers()[0]["target"], "/actors?actor_slug=a%26b%20%23c&role=actor&paged=1&per_page=10&sorder=0");
    // A set, because the order in which the two lists are requested does not matter.
    std::set<std::string> lists;
    for (const auto &r : of("actors"))
        if (!r["params"].contains("paged"))
            lists.insert(r["target"].get<std::string>());
    EXPECT_EQ(lists, (std::set<std::string>{"/actors?actor_slug=a%26b%20%23c&role=actor&paged_movie=1&per_page=10",
                                            "/actors?actor_slug=a%26b%20%23c&role=actor&paged_series=1&per_page=10"}));

    // Films on page 3, then the series tab shows its page 1, then back to page 3.
    c.read(currentPageProvider)->set(3);
    // Only the films move to page 3; the series stay on page 1, which sets up the tab checks
    // below.
    page.loadPage(3);
    ASSERT_TRUE(test::waitUntil([&] { return !page.listLoading() && firstWork(page) == "f3-0"; }));
    const auto before = requests().size();
    page.selectTab(1);
    // Each tab remembers its own page and writes it into the shared provider when selected: 1 for
    // the series, then 3 again for the films.
    EXPECT_EQ(c.read(currentPageProvider)->state(), 1);
    EXPECT_EQ(firstWork(page), "s1-0");
    EXPECT_EQ(page.totalPages(), 2);
    page.selectTab(0);
    EXPECT_EQ(c.read(currentPageProvider)->state(), 3) << "the paginator agrees with the list";
    EXPECT_EQ(firstWork(page), "f3-0");
    EXPECT_EQ(requests().size(), before) << "a tab sends nothing";

    // A sort: the record again and both lists from page 1 with the sort.
    net().reset();
    page.pickSort(4);
    EXPECT_EQ(c.read(currentPageProvider)->state(), 1);
    // Loading has to be on as soon as pickSort() returns. Otherwise the wait below could be met by
    // the rows of the previous order.
    EXPECT_TRUE(page.recordLoading());
    ASSERT_TRUE(listsSettled(page));
    ASSERT_TRUE(test::waitUntil([&] { return of("actors").size() == 3; }));
    for (const auto &r : of("actors")) {
        EXPECT_EQ(r["params"].value("sorder", ""), "4") << r.dump();
        // The default "1" lets the record and series requests pass, as they have no "paged_movie".
        // The films request has to ask for page 1 although page 3 was open.
        EXPECT_EQ(r["params"].value("paged_movie", "1"), "1");
    }
    EXPECT_EQ(firstWork(page), "f1-0");

    // Back to the default order: that record is kept for the run, the lists are asked again.
    net().reset();
    page.pickSort(0);
    ASSERT_TRUE(listsSettled(page));
    // Leaves time for an unwanted record request to turn up before its absence is checked.
    test::spin(50ms);
    EXPECT_TRUE(headers().empty());
    EXPECT_EQ(of("actors").size(), 2u);
}

TEST_F(People, AFailedPersonRecordIsAskedAgainAtTheNextOpening)
{
    // The first record request fails; the lists answer.
    const auto standing = [](const nlohmann::json &request) {
        return test::FakeNetwork::jsonAnswer(200, {{"data", {{"name", "سارا"}}},
                                                   {"posts", works("f", 1)},
                                                   {"series", works("s", 1)}});
    };
    bool failed = false;
    // Just the first record request gets the 500. The flag then lets the second one through, and
    // list requests are answered normally throughout.
    net().serve(QStringLiteral("actors"), [&failed, standing](const nlohmann::json &request) {
        if (request["params"].contains("paged") && !failed) {
            failed = true;
            return test::FakeNetwork::jsonAnswer(500, nlohmann::json::object());
        }
        return standing(request);
    });
    {
        // The inner block destroys this page before the next one is made, so the second opening is
        // a new controller over the same container.
        ActorPageController page;
        page.setContainer(c);
        page.setSlug(QStringLiteral("x"));
        page.open();
        ASSERT_TRUE(test::waitUntil([&] { return page.recordFailed(); }));
        EXPECT_FALSE(page.imdbAvailable());
    }
    ActorPageController again;
    again.setContainer(c);
    again.setSlug(QStringLiteral("x"));
    again.open();
    ASSERT_TRUE(test::waitUntil([&] { return !again.recordLoading(); }));
    EXPECT_FALSE(again.recordFailed());
    EXPECT_EQ(again.name(), QStringLiteral("سارا"));
    // The failed request and its repeat. A record that was read is kept instead, as the return to
    // the default order shows in the test above.
    EXPECT_EQ(headers().size(), 2u);
}

} // namespace
