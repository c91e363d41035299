// The profile and the ticket list: what the service's answers make of the notifiers'
// state, and that a bad answer keeps what was shown.
#include "provider_fixture.h"

#include "core/state/clear_everything.h"
#include "data/repositories/profile/user_profile_provider.h"
#include "data/repositories/tickets/tickets_provider.h"

using namespace kivorel;
using namespace kivorel::test;
using Json = nlohmann::json;

namespace {

// "status" comes in as Json, not int, so a caller can put any kind of value there; the label and
// its code sit one level deeper, under "status_text".
Json ticketRow(int n, Json status = 1)
{
    return {{"ID", std::to_string(n)},
            {"title", "تیکت " + std::to_string(n)},
            {"status", status},
            {"date", "1405/09/01"},
            {"status_text", {{"text", "پاسخ داده شده"}, {"status_code", "answer"}}},
            {"depart", "1"},
            {"depart_name", "فنی"}};
}

// IDs run on from first, so a second page need not repeat the first: ticketPage(3, 11) holds the
// IDs "11", "12" and "13".
Json ticketPage(int count, int first = 1)
{
    Json page = Json::array();
    for (int i = 0; i < count; ++i)
        page.push_back(ticketRow(first + i));
    return page;
}

// Every field is filled, so a field that a later answer empties can be told from one that never
// had a value. The cases copy it and change only what they test.
const Json kSara =
    {{"email", "sara@example.com"}, {"first_name", "سارا"}, {"last_name", "محمدی"}, {"display_name", "سارا م"},
     {"gender", "woman"},           {"description", "متن"}, {"mobile", "0912"},     {"user_name", "sara.m"}};

} // namespace

class ProfileTicketsTest : public ProviderTest { };

// Each answer after a good profile: what the profile becomes.
TEST_F(ProfileTicketsTest, ProfileAnswers)
{
    struct Case {
        const char *name;
        int status;
        Json body;
        // std::nullopt means the field must end up empty; a value equal to kSara's means the
        // earlier profile survived.
        std::optional<std::string> displayName; // afterwards
        std::optional<std::string> description;
    };
    const std::vector<Case> cases = {
        {"{} empties every field", 200, Json::object(), std::nullopt, std::nullopt},
        {"null description, the rest read", 200,
         [] {
             Json j = kSara;
             j["description"] = nullptr;
             return j;
         }(),
         "سارا م", std::nullopt},
        {"numeric mobile keeps the earlier profile", 200,
         [] {
             // display_name changes together with the bad mobile. If the answer were applied field
             // by field before failing, "دیگر" would show; the expected name is still the old one,
             // so an answer is taken whole or not at all.
             Json j = kSara;
             j["display_name"] = "دیگر";
             j["mobile"] = 912;
             return j;
         }(),
         "سارا م", "متن"},
        {"a list keeps the earlier profile", 200, Json::array(), "سارا م", "متن"},
        {"500 keeps the earlier profile", 500, Json::object(), "سارا م", "متن"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        // The request log starts over with each case, and so does the notifier; otherwise the
        // count of 2 below would grow from case to case.
        net().reset();
        UserProfileNotifier n;
        net().script(QStringLiteral("getUserData"), 200, kSara, 0, {}, 1);
        ASSERT_TRUE(awaitTask(n.fetchUserProfile()).done);
        // Proves that the first answer was loaded. Without it, the cases that keep or empty the
        // profile would have nothing to keep or empty.
        ASSERT_EQ(n.state().userName, std::optional<std::string>("sara.m"));
        net().script(QStringLiteral("getUserData"), k.status, k.body, 0, {}, 1);
        const auto outcome = awaitTask(n.fetchUserProfile());
        ASSERT_TRUE(outcome.done);
        EXPECT_FALSE(outcome.error) << "fetchUserProfile never throws";
        EXPECT_EQ(n.state().displayName, k.displayName);
        EXPECT_EQ(n.state().description, k.description);
        // The second fetch asks the service again although a profile is already held.
        EXPECT_EQ(requestsOf("getUserData"), 2);
    }
}

// Pages of ten: a full page keeps fetching, a short one ends it (no request after),
// a bad page keeps the list and the flag.
TEST_F(ProfileTicketsTest, TicketPaging)
{
    // calls counts the fetchTickets calls and requests those that reached the network; calls is
    // larger when the list had already ended, as in "10 then 3", where the third call sends
    // nothing.
    struct Case {
        const char *name;
        std::vector<Json> pages;
        int calls;
        int requests;
        std::size_t rows;
        bool canFetchMore;
    };
    const std::vector<Case> cases = {
        {"10 keeps going", {ticketPage(10)}, 1, 1, 10, true},
        {"9 ends, then no request", {ticketPage(9)}, 2, 1, 9, false},
        {"10 then 3", {ticketPage(10), ticketPage(3, 11)}, 3, 2, 13, false},
        {"a \"status\" as text fails the page",
         {ticketPage(10),
          [] {
              // One wrong row out of ten, the one with ID "15", rejects the whole page: 10 rows
              // stay, not 14 or 19, and more can still be fetched.
              Json p = ticketPage(10, 11);
              p[4]["status"] = "4";
              return p;
          }()},
         2,
         2,
         10,
         true},
        {"an object is no list", {Json::object()}, 1, 1, 0, true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        net().reset();
        // The pages are answered in the order they are scripted, one for each request.
        for (const Json &page : k.pages)
            net().script(QStringLiteral("Tickets"), 200, page, 0, {}, 1);
        TicketsNotifier n;
        for (int page = 1; page <= k.calls; ++page)
            ASSERT_TRUE(awaitTask(n.fetchTickets(page)).done);
        EXPECT_EQ(requestsOf("Tickets"), k.requests);
        EXPECT_EQ(n.state().size(), k.rows);
        EXPECT_EQ(n.model().rowCount(), int(k.rows)) << "the list view's rows follow the state";
        EXPECT_EQ(n.canFetchMore(), k.canFetchMore);
    }
    // The log holds only the last case, whose single call asked for page 1. A case added at the
    // end with more calls would change the page number expected here.
    const auto sent = lastOf("Tickets");
    EXPECT_NE(sent["target"].get<std::string>().find("Tickets?page=1&per_page=10"), std::string::npos);
}

// A row reads its numbers and its nested label; "status" 4 stays the number 4.
TEST_F(ProfileTicketsTest, TicketRowReads)
{
    const auto row = KivorelTicketsModel::fromJson(ticketRow(7, 4));
    ASSERT_TRUE(row.status);
    EXPECT_EQ(row.status->toDouble(), 4.0);
    EXPECT_EQ(row.statusLabel(), QStringLiteral("پاسخ داده شده"));
    EXPECT_EQ(row.statusCode(), QStringLiteral("answer"));
    // Missing keys are no error: the row is still read, with an empty label and no title.
    const auto bare = KivorelTicketsModel::fromJson(Json{{"ID", "1"}});
    EXPECT_TRUE(bare.statusLabel().isEmpty());
    EXPECT_FALSE(bare.title);
}

// Sign-out and sign-in drop the profile and the tickets: the next account starts empty.
TEST_F(ProfileTicketsTest, ClearEverythingDropsProfileAndTickets)
{
    net().script(QStringLiteral("getUserData"), 200, kSara, 0, {}, 1);
    net().script(QStringLiteral("Tickets"), 200, ticketPage(3), 0, {}, 1);
    auto profile = c.read(userProfileProvider(QStringLiteral("1")));
    ASSERT_TRUE(awaitTask(profile->fetchUserProfile()).done);
    auto tickets = c.read(ticketsProvider(QStringLiteral("1")));
    ASSERT_TRUE(awaitTask(tickets->fetchTickets(1)).done);
    // Shows that there is something to drop before the clearing is tested.
    ASSERT_TRUE(c.read(userProfileProvider(QStringLiteral("1")))->state().email);
    ClearEverything(c).invalidateAll();
    // Each notifier is read from the container again, because the pointers above were taken before
    // the invalidation.
    EXPECT_FALSE(c.read(userProfileProvider(QStringLiteral("1")))->state().email);
    EXPECT_TRUE(c.read(ticketsProvider(QStringLiteral("1")))->state().empty());
    // Three rows are fewer than a page of ten, so the first fetch had ended the paging; true here
    // means that the flag started over together with the list.
    EXPECT_TRUE(c.read(ticketsProvider(QStringLiteral("1")))->canFetchMore());
}
