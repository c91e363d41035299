// The search options record and its kept-for-the-run provider.
#include "provider_fixture.h"

#include "core/json/fetch_error.h"
#include "core/ui/busy_overlay.h"
#include "data/repositories/search/search_options_provider.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace kivorel::search;
using kivorel::json::Json;

namespace {

// Wraps the text as a status 200 answer. The literal must be valid JSON: parse throws on malformed
// text, which would fail a test before the reader is reached.
json::MaybeAnswer answer(const char *body) { return json::ApiAnswer{200, Json::parse(body)}; }

// Flags stand in the order written here, and the expected vectors depend on it: the first is
// searchOrder, the last searchEncoder. A list added to the record needs a place here and an
// eleventh flag in those vectors.
std::vector<bool> present(const KivorelSearchDataModel &m)
{
    return {m.searchOrder.has_value(),    m.searchPosttype.has_value(), m.searchNetwork.has_value(),
            m.searchLanguage.has_value(), m.advsgenre.has_value(),      m.advsqulity.has_value(),
            m.agecat.has_value(),         m.advscountry.has_value(),    m.metascore.has_value(),
            m.searchEncoder.has_value()};
}

TEST(SearchOptionsRecord, ReadsEachListStrictlyAndLeavesAbsentOnesNone)
{
    // The second option has a null label and no value. It must stay as an entry of its own, so the
    // size is 2 and its label is none.
    const auto onlyOrder = kivorelSearchSettingsFromAnswer(
        answer(R"({"search_order": [{"label": "پیشفرض", "value": "0"}, {"label": null}]})"));
    EXPECT_EQ(present(onlyOrder),
              std::vector<bool>({true, false, false, false, false, false, false, false, false, false}));
    ASSERT_EQ(onlyOrder.searchOrder->size(), 2u);
    EXPECT_EQ((*onlyOrder.searchOrder)[0].label, "پیشفرض");
    EXPECT_EQ((*onlyOrder.searchOrder)[0].value, "0");
    EXPECT_FALSE((*onlyOrder.searchOrder)[1].label.has_value());

    // Empty and null must stay apart: [] gives a list with no options, null gives no list, the
    // same as a missing key.
    const auto genres = kivorelSearchSettingsFromAnswer(answer(R"({"advsgenre": [], "advscountry": null})"));
    ASSERT_TRUE(genres.advsgenre.has_value()) << "an empty array is an empty list";
    EXPECT_TRUE(genres.advsgenre->empty());
    EXPECT_FALSE(genres.advscountry.has_value());

    // A body that is not a map: every list none.
    const auto list = kivorelSearchSettingsFromAnswer(answer("[1, 2]"));
    EXPECT_EQ(present(list), std::vector<bool>(10, false));
    // The raw string keeps the inner quotes, so the body is a valid JSON string, not a syntax
    // error.
    EXPECT_EQ(present(kivorelSearchSettingsFromAnswer(answer(R"("text")"))), std::vector<bool>(10, false));

    // Once a list is there, its content is not converted: the number 7 as a value or 1 as a label
    // is refused instead of becoming text.
    EXPECT_THROW(kivorelSearchSettingsFromAnswer(answer(R"({"advsgenre": [{"value": 7}]})")), json::ReadError);
    EXPECT_THROW(kivorelSearchSettingsFromAnswer(answer(R"({"metascore": [{"label": 1}]})")), json::ReadError);
    EXPECT_THROW(kivorelSearchSettingsFromAnswer(answer(R"({"agecat": [3]})")), json::ReadError);
    // A map in place of a list is an error, while null in the same place would count as absent.
    EXPECT_THROW(kivorelSearchSettingsFromAnswer(answer(R"({"agecat": {}})")), json::ReadError);
    // With no answer at all there is no body to read, so the error is a FetchError.
    EXPECT_THROW(kivorelSearchSettingsFromAnswer(std::nullopt), json::FetchError);
}

TEST(SearchOptionsRecord, WritesOnlyThePresentLists)
{
    const auto m = KivorelSearchDataModel::fromJson(
        Json::parse(R"({"metascore": [{"label": "a", "value": "b"}], "search_order": []})"));
    // The comparison covers the whole object, so a null written for any of the eight absent lists
    // would fail it. The empty search_order must come back as [].
    EXPECT_EQ(m.toJson(), Json::parse(R"({"search_order":[],"metascore":[{"label":"a","value":"b"}]})"));
}

class SearchOptionsProvider : public test::ProviderTest {
protected:
    void SetUp() override
    {
        ProviderTest::SetUp();
        // Counts the overlay's appearances, not its signals: the count rises when it is visible
        // now and was not at the previous signal. Hidden, shown, shown, hidden counts 1.
        QObject::connect(&BusyOverlay::instance(), &BusyOverlay::changed, &m_probe, [this] {
            if (BusyOverlay::instance().isVisible() && !m_shown)
                ++m_overlays;
            // Must come after the comparison. Stored earlier, it would equal the present state and
            // nothing would be counted.
            m_shown = BusyOverlay::instance().isVisible();
        });
    }
    void TearDown() override
    {
        // The overlay is a shared instance that outlives the fixture, and the lambda holds this
        // fixture's pointer, so the link is cut before the members go.
        QObject::disconnect(&BusyOverlay::instance(), nullptr, &m_probe, nullptr);
        ProviderTest::TearDown();
    }

    QObject m_probe;
    bool m_shown = false;
    int m_overlays = 0;
};

TEST_F(SearchOptionsProvider, TwoSheetsMakeOneRequestAndOneOverlayAndTheAnswerIsKept)
{
    net().script(QStringLiteral("advancedSearchData"), 200, {{"advsgenre", {{{"label", "درام"}, {"value", "drama"}}}}},
                 50);
    // Both tasks are started before anything is awaited, so the second sheet asks while the first
    // has not been waited for, and the two must share one request.
    auto first = test::follow(searchOptions(c));
    auto second = test::follow(searchOptions(c));
    ASSERT_TRUE(test::waitUntil([&] { return first->done && second->done; }));
    EXPECT_EQ(first->get().advsgenre->at(0).value, "drama");
    EXPECT_EQ(second->get().advsgenre->at(0).label, "درام");
    EXPECT_EQ(requestsOf("advancedSearchData"), 1);
    EXPECT_EQ(m_overlays, 1);
    EXPECT_FALSE(BusyOverlay::instance().isVisible()) << "the HTTP core dismissed it";

    // Later sheets open at once from the kept record.
    auto third = test::awaitTask(searchOptions(c));
    EXPECT_TRUE(third.get().advsgenre.has_value());
    EXPECT_EQ(requestsOf("advancedSearchData"), 1);
    EXPECT_EQ(m_overlays, 1);
}

TEST_F(SearchOptionsProvider, AFailureIsNotKeptTheNextSheetAsksAgain)
{
    struct Case {
        const char *name;
        std::function<void(test::FakeNetwork &)> fail;
    };
    const std::vector<Case> cases = {
        {"server error",
         [](test::FakeNetwork &n) { n.script(QStringLiteral("advancedSearchData"), 500, {}, 0, {}, 1); }},
        {"no response",
         [](test::FakeNetwork &n) { n.script(QStringLiteral("advancedSearchData"), 418, {}, 0, {}, 1); }},
        {"badly typed option",
         [](test::FakeNetwork &n) {
             n.script(QStringLiteral("advancedSearchData"), 200, {{"advsgenre", {{{"value", 7}}}}}, 0, {}, 1);
         }},
    };
    for (const auto &k : cases) {
        // A new container for each case, since the good answer kept by the previous one would
        // otherwise satisfy this case without a request.
        state::ProviderContainer container;
        net().reset();
        // The failure is scripted ahead of the good answer, so the first call meets the failure
        // and the next one the good body.
        k.fail(net());
        net().script(QStringLiteral("advancedSearchData"), 200, {{"search_order", Json::array()}});
        // The cases fail at different stages, some in the request and one in reading an option's
        // value, so the common base type is expected.
        EXPECT_THROW(test::awaitTask(searchOptions(container)).get(), std::exception) << k.name;
        // Same container and no invalidation in between: the provider itself must have dropped the
        // failure.
        const auto next = test::awaitTask(searchOptions(container));
        EXPECT_TRUE(next.get().searchOrder.has_value()) << k.name;
        // One failed request and one good one make 2, and the call after this must not raise it.
        EXPECT_EQ(requestsOf("advancedSearchData"), 2) << k.name;
        // The good answer stays.
        test::awaitTask(searchOptions(container)).get();
        EXPECT_EQ(requestsOf("advancedSearchData"), 2) << k.name;
    }
}

} // namespace
