/*
 * Checks the step from a raw answer to a model for the FAQ, plans, discounts and transactions,
 * without network or providers. Each reader takes an optional status and JSON body, and the tests
 * pin down which bodies give an empty model, which give nothing and which throw. The transactions
 * tests go on to the paging state, where begin() hands out a ticket and apply() takes it back with
 * a page number and a parsed page. The order of those calls decides whether a page is kept.
 */
#include "core/json/fetch_error.h"
#include "data/repositories/dashboard/discount_fetch.h"
#include "data/repositories/dashboard/plans_fetch.h"
#include "data/repositories/dashboard/transactions_fetch.h"
#include "data/repositories/faq/faq_fetch.h"
#include "fixtures.h"

#include <gtest/gtest.h>

namespace kivorel {
namespace {

using json::ApiAnswer;
using json::Json;

TEST(FaqTest, Answers)
{
    EXPECT_TRUE(kivorelFaqFromAnswer(ApiAnswer{200, Json::array()}).empty());
    const auto list = kivorelFaqFromAnswer(ApiAnswer{200, test::fixture("faq/list.json")});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].question, "چطور اشتراک بخرم؟");
    // An entry lacking its question or answer stays in the list with that field empty, so display
    // code has to check both.
    EXPECT_FALSE(list[1].answer);
    EXPECT_FALSE(list[2].question);
    EXPECT_EQ(test::errorOf<json::FetchError>([] {
                  kivorelFaqFromAnswer(ApiAnswer{200, Json::object()});
              }),
              "Expected a list");
    EXPECT_EQ(test::errorOf<json::FetchError>([] { kivorelFaqFromAnswer(std::nullopt); }), "Expected a list");
    // A body that is not a list gives FetchError, while a wrong kind inside the list gives
    // ReadError; callers that catch one type miss the other.
    EXPECT_THROW(kivorelFaqFromAnswer(ApiAnswer{200, Json::parse(R"([{"question": 3}])")}), json::ReadError);
    EXPECT_THROW(kivorelFaqFromAnswer(ApiAnswer{200, Json::parse(R"([{}, "x"])")}), json::ReadError);
}

TEST(PlansTest, Catalogue)
{
    const auto m = kivorelPlansFromAnswer(ApiAnswer{200, test::fixture("plans/catalogue.json")});
    ASSERT_TRUE(m.plans);
    ASSERT_EQ(m.plans->size(), 2u);
    EXPECT_TRUE((*m.plans)[0].price->isInteger());
    EXPECT_EQ((*m.plans)[0].price->toDouble(), 99000);
    EXPECT_FALSE((*m.plans)[1].price->isInteger());
    EXPECT_EQ((*m.plans)[1].enable, false);
    ASSERT_TRUE(m.gateways);
    EXPECT_EQ((*m.gateways)[1].key, "ip");

    // An absent key leaves the list unset, while an empty array gives a list with no entries.
    EXPECT_FALSE(KivorelPlansModel::fromJson(Json::object()).plans);
    EXPECT_TRUE(KivorelPlansModel::fromJson(Json::parse(R"({"plans": []})")).plans->empty());
    EXPECT_THROW(KivorelPlansModel::fromJson(Json::parse(R"({"plans": [{"price": "1000"}]})")), json::ReadError);
    EXPECT_THROW(KivorelPlansModel::fromJson(Json::parse(R"({"gateways": [null]})")), json::ReadError);

    const auto none = kivorelPlansFromAnswer(ApiAnswer{200, Json::array()});
    EXPECT_FALSE(none.plans || none.domain || none.vipMessage);
    EXPECT_FALSE(kivorelPlansFromAnswer(std::nullopt).gateways);
}

TEST(DiscountTest, ReaderTable)
{
    struct C {
        const char *body;
        std::optional<std::string> newAmount, newDiscount;
        bool success;
        std::optional<std::string> code, percentage, message;
    };
    // An unusable value does not end the search over key spellings: "abc" is passed over for
    // new_amount 1500, and true for newDiscount 7. For success, true and "true" count, but 1 and
    // "yes" do not. The text fields take numbers and booleans as text, so 12 becomes "12" and
    // false becomes "false", while null leaves them empty.
    const std::vector<C> cases = {
        {R"({"newamount": "abc", "new_amount": "1500"})", "1500", {}, false, {}, {}, {}},
        {R"({"newAmount": 0})", "0", {}, false, {}, {}, {}},
        {R"({"newamount": 12.5, "newdiscount": "300"})", "12.5", "300", false, {}, {}, {}},
        {R"({"new_discount": true, "newDiscount": "7"})", {}, "7", false, {}, {}, {}},
        {R"({"success": "true"})", {}, {}, true, {}, {}, {}},
        {R"({"success": true})", {}, {}, true, {}, {}, {}},
        {R"({"success": 1})", {}, {}, false, {}, {}, {}},
        {R"({"success": "yes"})", {}, {}, false, {}, {}, {}},
        {R"({"code": 12, "percentage": 12.5, "message": "کد اعمال شد"})", {}, {}, false, "12", "12.5", "کد اعمال شد"},
        {R"({"code": null, "message": false})", {}, {}, false, {}, {}, "false"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        const auto m = KivorelDiscountResponseModel::fromJson(Json::parse(c.body));
        // The amount is compared through its text, so 12.5 and "300" can share one column; an
        // absent amount has no text and maps to nullopt.
        EXPECT_EQ(m.newAmount ? std::optional(m.newAmount->text()) : std::nullopt, c.newAmount);
        EXPECT_EQ(m.newDiscount ? std::optional(m.newDiscount->text()) : std::nullopt, c.newDiscount);
        EXPECT_EQ(m.success, c.success);
        EXPECT_EQ(m.code, c.code);
        EXPECT_EQ(m.percentage, c.percentage);
        EXPECT_EQ(m.message, c.message);
    }
    const auto notObject = KivorelDiscountResponseModel::fromJson(Json::array());
    // This asks whether success is set at all. An object without the key gives a present false in
    // the table above, whereas a body that is not an object leaves it unset.
    EXPECT_FALSE(notObject.success);
    EXPECT_FALSE(notObject.newAmount);
}

TEST(DiscountTest, PayloadPlace)
{
    // Gives "none" both for a missing model and for a model without an amount, so a row with
    // "none" does not tell these apart.
    const auto amount = [](const char *body) {
        const auto m = discountFromAnswer(ApiAnswer{200, Json::parse(body)});
        return m && m->newAmount ? m->newAmount->text() : std::string("none");
    };
    EXPECT_EQ(amount(R"({"data": {"newamount": 900, "success": true}})"), "900");
    // The top level wins here because it has newamount in that spelling. With newAmount at the
    // top, the next row takes 800 from data instead, and when data is not an object the top level
    // is read after all.
    EXPECT_EQ(amount(R"({"newamount": 900, "data": {"newamount": 1}})"), "900");
    EXPECT_EQ(amount(R"({"newAmount": 900, "data": {"newamount": 800}})"), "800");
    EXPECT_EQ(amount(R"({"newAmount": 900, "data": "x"})"), "900");
    EXPECT_EQ(amount(R"([1, 2])"), "none");
    EXPECT_TRUE(discountFromAnswer(ApiAnswer{200, Json::parse(R"({"data": {"success": true}})")})->success.value());
    EXPECT_FALSE(discountFromAnswer(ApiAnswer{500, Json::object()}));
    EXPECT_FALSE(discountFromAnswer(std::nullopt));
    // Blanks and the line break around the code are trimmed, and a missing plan is sent as an
    // empty string.
    EXPECT_EQ(discountBody("  OFF20 \n", "19", std::nullopt),
              Json({{"code", "OFF20"}, {"user_id", "19"}, {"planID", ""}}));
}

Json transactionsPage(int rows, int total = 3)
{
    Json results = Json::array();
    // The day is i % 9 + 1, which stays a single digit after the fixed 0: row 8 gives 09 and row 9
    // starts again at 01.
    for (int i = 0; i < rows; ++i)
        results.push_back({{"amount", "99000"},
                           {"status_text", "موفق"},
                           {"status_color", "green"},
                           {"code", "R" + std::to_string(i)},
                           {"date", "1403/01/0" + std::to_string(i % 9 + 1)}});
    return {{"totalpage", total}, {"results", results}};
}

TEST(TransactionsTest, ReaderAndAnswers)
{
    EXPECT_EQ(kivorelTransactionsPath(3), "getUserTransactions?page=3&per_page=20");
    // An array in place of the page object counts as an empty page, but an object is held to its
    // shape: totalpage must be there as a whole number, so even 1.0 throws, and results must be a
    // list.
    const auto empty = kivorelTransactionsFromAnswer(ApiAnswer{200, Json::array()});
    EXPECT_EQ(empty.totalpage, 0);
    EXPECT_TRUE(empty.results.empty());
    Json bad = transactionsPage(2);
    bad["results"][1].erase("status_color");
    EXPECT_THROW(kivorelTransactionsFromAnswer(ApiAnswer{200, bad}), json::ReadError);
    EXPECT_THROW(KivorelTransactionsModel::fromJson(Json::parse(R"({"results": []})")), json::ReadError);
    EXPECT_THROW(KivorelTransactionsModel::fromJson(Json::parse(R"({"totalpage": 1.0, "results": []})")),
                 json::ReadError);
    EXPECT_THROW(KivorelTransactionsModel::fromJson(Json::parse(R"({"totalpage": 1, "results": null})")),
                 json::ReadError);
}

TEST(TransactionsTest, PagingState)
{
    struct C {
        int rows;
        bool canFetchMore;
    };
    for (const C c : {C{20, true}, C{19, false}, C{0, false}}) {
        SCOPED_TRACE(c.rows);
        TransactionsState s;
        const auto t = s.begin();
        ASSERT_TRUE(s.apply(t, 1, KivorelTransactionsModel::fromJson(transactionsPage(c.rows))));
        EXPECT_EQ(s.canFetchMore(), c.canFetchMore);
        EXPECT_EQ(s.model().results.size(), std::size_t(c.rows));
        // Repeating the page just loaded is worthwhile only while more may follow. Another page
        // number is let through even after a short page, so shouldFetch() alone does not stop at
        // the end.
        EXPECT_EQ(s.shouldFetch(1), c.canFetchMore);
        EXPECT_TRUE(s.shouldFetch(2));
    }

    TransactionsState s;
    // Page 2 is appended to page 1, giving 20 + 5 = 25 rows, and the total comes from the latest
    // page, so 5 replaces 4.
    s.apply(s.begin(), 1, KivorelTransactionsModel::fromJson(transactionsPage(20, 4)));
    s.apply(s.begin(), 2, KivorelTransactionsModel::fromJson(transactionsPage(5, 5)));
    EXPECT_EQ(s.model().results.size(), 25u);
    EXPECT_EQ(s.model().totalpage, 5);
    EXPECT_EQ(s.lastPage(), 2);
    s.apply(s.begin(), 1, KivorelTransactionsModel::fromJson(transactionsPage(3)));
    EXPECT_EQ(s.model().results.size(), 3u); // page 1 replaces

    // An older fetch finishing late does not overwrite the newer page.
    TransactionsState race;
    // The second begin() makes the first ticket stale, whichever page it is used for. Without
    // that, the late page 1 would replace the two rows of page 3 with its own 20.
    const auto older = race.begin();
    const auto newer = race.begin();
    EXPECT_TRUE(race.apply(newer, 3, KivorelTransactionsModel::fromJson(transactionsPage(2))));
    EXPECT_FALSE(race.apply(older, 1, KivorelTransactionsModel::fromJson(transactionsPage(20))));
    EXPECT_EQ(race.lastPage(), 3);
    EXPECT_EQ(race.model().results.size(), 2u);
}

} // namespace
} // namespace kivorel
