// A ticket's conversation, the answers of the two ticket actions and the departments:
// how the service's answers read, and how often and in what order GetTicket is asked.
#include "provider_fixture.h"

#include "core/json/fetch_error.h"
#include "data/models/kivorel_chat_response_model.h"
#include "data/models/kivorel_ticket_response_model.h"
#include "data/repositories/tickets/department_provider.h"
#include "data/repositories/tickets/message_notifier.h"

#include <QSet>

using namespace kivorel;
using namespace kivorel::test;
using Json = nlohmann::json;

namespace {

// The user id and date are taken as raw JSON so that a case can pass a value of the wrong kind,
// such as the text "12" for a date.
Json message(const std::string &text, Json userId, Json date, const std::string &user = "پشتیبانی")
{
    return {{"message", text}, {"userID", userId}, {"user", user}, {"date", date}};
}

// Wraps messages in a complete GetTicket answer with fixed ticket details. The results are raw
// JSON as well, so an empty list or a malformed message fits in.
Json conversation(const std::string &id, Json results)
{
    return {{"data", {{"ID", id}, {"status", 1}, {"date", 100}, {"depart", "1"}, {"depart_name", "فنی"}}},
            {"messages", {{"totalpage", 1}, {"results", std::move(results)}}}};
}

// The front entry is the newest one. With no entries this gives a null string, so a comparison
// with an expected text fails cleanly instead of reading past the end.
QString firstText(const MessagesNotifier &n) { return n.state().empty() ? QString() : n.state().front().text; }

} // namespace

class TicketChatTest : public ProviderTest {
protected:
    // GoogleTest builds the fixture anew for each test, so no test starts with a conversation held
    // by an earlier one.
    std::shared_ptr<MessagesNotifier> notifier = std::make_shared<MessagesNotifier>();

    int getTicketRequests() const { return requestsOf("GetTicket"); }
    // Queues one answer with a single message. Because it serves one request and is then used up,
    // several calls in a row line up different answers for the requests that follow.
    void answerFor(const std::string &id, const std::string &text, int delayMs = 0)
    {
        auto a = FakeNetwork::jsonAnswer(200, conversation(id, Json::array({message(text, 15, 2)})), delayMs);
        a.times = 1;
        net().answer(QStringLiteral("GetTicket"), std::move(a));
    }
};

// The entry of a message: author, id, times and text as the chat view shows them.
TEST_F(TicketChatTest, MessageBecomesChatEntry)
{
    const ChatEntry e = chatEntryOf(chat::Results::fromJson(message("سلام", 15, 2, "سارا")));
    EXPECT_EQ(e.authorId, QStringLiteral("15"));
    EXPECT_EQ(e.authorName, QStringLiteral("سارا"));
    // The service's date is in seconds and the entry's time in milliseconds: 2 becomes 2000.
    EXPECT_EQ(e.createdAt, 2000);
    EXPECT_EQ(e.text, QStringLiteral("سلام"));
    EXPECT_EQ(e.id.size(), 24);

    const ChatEntry noAuthor = chatEntryOf(chat::Results::fromJson({{"message", "x"}, {"date", 5}}));
    // A missing author is no failure: the id becomes the literal text "null".
    EXPECT_EQ(noAuthor.authorId, QStringLiteral("null"));
    // The date, unlike the author, is required: without it there is no time to convert and the
    // entry is refused.
    EXPECT_THROW(chatEntryOf(chat::Results::fromJson({{"message", "x"}, {"userID", 1}})), json::ReadError);
}

// Ids tell entries apart: 24 URL-safe characters ending in "==", a new one every time.
TEST_F(TicketChatTest, RandomStringsAreDistinctPaddedIds)
{
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString id = randomString();
        // Base64 turns 3 bytes into 4 characters, so 24 characters with two of padding stand for
        // 16 bytes.
        ASSERT_EQ(id.size(), 24) << id.toStdString();
        EXPECT_TRUE(id.endsWith(QStringLiteral("=="))) << id.toStdString();
        EXPECT_FALSE(id.contains(QLatin1Char('+')) || id.contains(QLatin1Char('/'))) << id.toStdString();
        seen.insert(id);
    }
    // A set keeps one copy of equal strings, so a single repeated id among the 200 would leave it
    // smaller.
    EXPECT_EQ(seen.size(), 200);
}

// GetTicket answers: what the conversation becomes and whether the read fails.
TEST_F(TicketChatTest, ConversationAnswers)
{
    struct Case {
        const char *name;
        Json body;
        // A count of 0 differs from -1: the first means the answer was accepted and cleared the
        // list, the second that the state was left alone.
        int entries; // afterwards; -1: the earlier conversation stays
        bool throws;
    };
    // Seconds are multiplied by 1000 into a signed 64-bit number whose maximum is
    // 9223372036854775807. For 9223372036854775 the product ends in 775000 and still fits; one
    // second more ends in 776000 and does not. The negative case passes the lower limit in the
    // same way.
    const std::vector<Case> cases = {
        {"two messages, service order", conversation("7", {message("دوم", 15, 20), message("اول", 7, 10)}), 2, false},
        {"no results empties it", Json{{"messages", {{"totalpage", 1}}}}, 0, false},
        {"no messages empties it", Json{{"data", {{"ID", "7"}}}}, 0, false},
        {"a list changes nothing", Json::array(), -1, false},
        {"text changes nothing", Json("oops"), -1, false},
        {"a message without date fails", conversation("7", {Json{{"message", "x"}, {"userID", 1}}}), -1, true},
        {"a text date fails", conversation("7", {message("x", 1, "12")}), -1, true},
        {"a date whose milliseconds overflow fails", conversation("7", {message("x", 1, 9223372036854776LL)}), -1,
         true},
        {"so does one far before the epoch", conversation("7", {message("x", 1, -9223372036854776LL)}), -1, true},
        {"the last date in range", conversation("7", {message("x", 1, 9223372036854775LL)}), 1, false},
        {"a text status fails", Json{{"data", {{"status", "4"}}}}, -1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto n = std::make_shared<MessagesNotifier>();
        // Ticket "1" is loaded first so that each case starts with something to lose. The answer
        // is limited to one use, otherwise it could also serve the request for ticket "2".
        net().script(QStringLiteral("GetTicket"), 200, conversation("1", {message("قبلی", 15, 1)}), 0, {}, 1);
        ASSERT_FALSE(awaitTask(n->getMessages(QStringLiteral("1"))).error);
        net().script(QStringLiteral("GetTicket"), 200, c.body, 0, {}, 1);
        const auto outcome = awaitTask(n->getMessages(QStringLiteral("2")));
        EXPECT_EQ(bool(outcome.error), c.throws);
        // Covers both ways of keeping the old conversation: a failed read, and a list or text body
        // that ends without an error. In either case the shown ticket id must stay with the
        // messages it belongs to.
        if (c.entries < 0) {
            EXPECT_EQ(firstText(*n), QStringLiteral("قبلی"));
            EXPECT_EQ(n->shownTicketId(), QStringLiteral("1"));
        } else {
            EXPECT_EQ(int(n->state().size()), c.entries);
            // The shown id is the one asked for, not the one in the answer: these bodies say "7"
            // or carry no ticket at all.
            EXPECT_EQ(n->shownTicketId(), QStringLiteral("2"));
        }
    }
    // The table checks counts, so this extra read checks the order. The later message, dated 20,
    // comes first as it was sent, and the numeric user id 7 is turned into text.
    net().script(QStringLiteral("GetTicket"), 200, conversation("3", {message("دوم", 15, 20), message("اول", 7, 10)}));
    ASSERT_FALSE(awaitTask(notifier->getMessages(QStringLiteral("3"))).error);
    ASSERT_EQ(notifier->state().size(), 2u);
    EXPECT_EQ(notifier->state()[0].text, QStringLiteral("دوم"));
    EXPECT_EQ(notifier->state()[1].authorId, QStringLiteral("7"));
}

// How many requests a sequence of reads sends: the held ticket is not read again, a
// failed one is.
TEST_F(TicketChatTest, RequestsPerSequence)
{
    struct Step {
        const char *id;
        // Statuses 503 and 418 both leave the ticket unread: the first as a failure, the second as
        // a request without an answer.
        int status; // of the answer
    };
    struct Case {
        const char *name;
        std::vector<Step> steps;
        int requests;
    };
    // One conversation is held at a time. In A, B, A the read of B replaces A, so the second A
    // costs a third request, while A, A costs one.
    const std::vector<Case> cases = {
        {"A, A", {{"A", 200}, {"A", 200}}, 1},
        {"A, B, A", {{"A", 200}, {"B", 200}, {"A", 200}}, 3},
        {"failed A, then A", {{"A", 503}, {"A", 200}}, 2},
        {"A with no answer, then A", {{"A", 418}, {"A", 200}}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The expected numbers are per case, so the requests recorded by the case before must be
        // gone.
        net().reset();
        auto n = std::make_shared<MessagesNotifier>();
        for (const Step &s : c.steps) {
            // An answer is scripted for each step even when no request is expected. In A, A the
            // second one stays unused, and the count shows it.
            net().script(QStringLiteral("GetTicket"), s.status, conversation(s.id, Json::array()), 0, {}, 1);
            // The outcome is ignored on purpose, since some steps are meant to fail and the
            // request count is what matters.
            awaitTask(n->getMessages(QString::fromLatin1(s.id)));
        }
        EXPECT_EQ(getTicketRequests(), c.requests);
    }
}

// The ticket id goes percent-encoded, so an id cannot add keys to the query.
TEST_F(TicketChatTest, TicketIdIsEncoded)
{
    net().script(QStringLiteral("GetTicket"), 200, conversation("1", Json::array()));
    ASSERT_FALSE(awaitTask(notifier->getMessages(QStringLiteral("1&user_id=9"))).error);
    const Json sent = lastOf("GetTicket");
    // The parameters are seen after decoding, so the id must arrive in one piece, with the
    // ampersand and what follows it still inside.
    EXPECT_EQ(sent["params"]["ticketID"], "1&user_id=9");
    EXPECT_EQ(sent["params"]["page"], "1");
    EXPECT_EQ(sent["params"]["per_page"], "50");
    EXPECT_NE(sent["params"]["user_id"], "9");
}

// A fast A, B, A: every answer arrives, but only the newest request writes, so A's
// conversation shows whatever order they come in.
TEST_F(TicketChatTest, StaleAnswersAreDropped)
{
    // The delays put the arrivals out of order: B after 10 ms, the second A after 150 and the
    // first A after 300. The oldest request therefore answers last and would win if the last
    // arrival were kept.
    answerFor("A", "A slow", 300);
    answerFor("B", "B quick", 10);
    answerFor("A", "A last", 150);
    // The three reads are started without waiting in between, so all of them are under way
    // together.
    auto first = follow(notifier->getMessages(QStringLiteral("A")));
    auto second = follow(notifier->getMessages(QStringLiteral("B")));
    auto third = follow(notifier->getMessages(QStringLiteral("A")));
    // A read whose answer is dropped still has to finish, or whoever awaits it would hang.
    ASSERT_TRUE(waitUntil([&] { return first->done && second->done && third->done; }));
    // The second request for A is sent as well, because at that moment no conversation for A is
    // held yet.
    EXPECT_EQ(getTicketRequests(), 3);
    EXPECT_EQ(firstText(*notifier), QStringLiteral("A last"));
    EXPECT_EQ(notifier->shownTicketId(), QStringLiteral("A"));

    // A held: asking for it again while B is read drops B's answer, with no request for A.
    answerFor("B", "B late", 150);
    auto toB = follow(notifier->getMessages(QStringLiteral("B")));
    // This call sends nothing, yet it has to count as the newest read. If the early return for a
    // held ticket skipped that step, B's answer would replace A's conversation 150 ms later.
    auto backToA = follow(notifier->getMessages(QStringLiteral("A")));
    ASSERT_TRUE(waitUntil([&] { return toB->done && backToA->done; }));
    // Three requests from the first part and one for B.
    EXPECT_EQ(getTicketRequests(), 4);
    EXPECT_EQ(firstText(*notifier), QStringLiteral("A last"));
    // B was never read well, so it is read again when asked for.
    answerFor("B", "B again");
    // Had the dropped answer marked B as held, this read would send nothing and the text below
    // would still be A's.
    ASSERT_FALSE(awaitTask(notifier->getMessages(QStringLiteral("B"))).error);
    EXPECT_EQ(firstText(*notifier), QStringLiteral("B again"));
}

// A sent answer joins the conversation held for its ticket, at the newest end.
TEST_F(TicketChatTest, SentAnswerJoinsHeldConversation)
{
    answerFor("A", "پیام");
    ASSERT_FALSE(awaitTask(notifier->getMessages(QStringLiteral("A"))).error);
    // An answer for a ticket that is not the held one is ignored, so a reply finishing after a
    // switch of tickets cannot land in the wrong conversation.
    notifier->addChat(QStringLiteral("B"), ChatEntry{{}, "15", 3000, randomString(), "other ticket"});
    EXPECT_EQ(notifier->state().size(), 1u);
    notifier->addChat(QStringLiteral("A"), ChatEntry{{}, "15", 3000, randomString(), "پاسخ من"});
    ASSERT_EQ(notifier->state().size(), 2u);
    // New entries go to the front, which matches the newest-first order of the service's own list.
    EXPECT_EQ(firstText(*notifier), QStringLiteral("پاسخ من"));
    // Held, so coming back sends nothing and keeps the answer.
    awaitTask(notifier->getMessages(QStringLiteral("A")));
    // Still the one request from the start. A second read would have replaced the list and lost
    // the entry added locally.
    EXPECT_EQ(getTicketRequests(), 1);
    EXPECT_EQ(firstText(*notifier), QStringLiteral("پاسخ من"));
}

// The opening answer as an object or as JSON text, with its ticket as text too.
TEST(TicketResponseRecords, OpeningAnswers)
{
    // The kinds are mixed deliberately: numbers for the id and department, text for the status,
    // and an object serialized to text for the status text.
    const Json ticket = {{"ID", 6001},
                         {"title", "عنوان"},
                         {"date", "1405"},
                         {"status", "2"},
                         {"status_text", Json({{"text", 1}}).dump()},
                         {"depart", 3},
                         {"depart_name", "مالی"}};
    struct Case {
        const char *name;
        Json body;
        bool reads;
        bool hasTicket;
    };
    // The second case is encoded twice, the ticket inside the body and the body itself, so the
    // reader has to parse at both levels. Parsing is not enough by itself: the text "[1]" is valid
    // JSON but no object, and is refused.
    const std::vector<Case> cases = {
        {"object", Json{{"message", "ok"}, {"ticket", ticket}}, true, true},
        {"JSON text with a text ticket", Json(Json{{"message", "ok"}, {"ticket", ticket.dump()}}.dump()), true, true},
        {"no ticket", Json{{"message", "ok"}}, true, false},
        {"null ticket", Json{{"message", "ok"}, {"ticket", nullptr}}, true, false},
        {"text that is not JSON", Json("<html>"), false, false},
        {"JSON text of a list", Json("[1]"), false, false},
        {"a ticket text of a list", Json{{"message", "ok"}, {"ticket", "[1]"}}, false, false},
        {"a number", Json(3), false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Refused bodies have no record to look at, so the field checks below are skipped.
        if (!c.reads) {
            EXPECT_THROW(KivorelTicketResponseModel::fromJson(c.body), json::ReadError);
            continue;
        }
        const auto r = KivorelTicketResponseModel::fromJson(c.body);
        EXPECT_EQ(r.message, "ok");
        ASSERT_EQ(r.ticket.has_value(), c.hasTicket);
        if (!c.hasTicket)
            continue;
        // Numbers are read as text here: 6001 becomes "6001" and department 3 becomes "3".
        EXPECT_EQ(r.ticket->id, "6001");
        EXPECT_EQ(r.ticket->depart, "3");
        ASSERT_TRUE(r.ticket->status.has_value());
        // The status goes the other way, from the text "2" to a number.
        EXPECT_EQ(r.ticket->status->toDouble(), 2.0);
        ASSERT_TRUE(r.ticket->statusText.has_value());
        // The serialized status text is parsed too, and its inner number 1 is read as text.
        EXPECT_EQ(r.ticket->statusText->text, "1");
    }
    // A status that is not numeric is left empty instead of failing the whole ticket. The absent
    // message is likewise no error.
    const auto odd = KivorelTicketResponseModel::fromJson(Json{{"ticket", {{"status", "soon"}}}});
    EXPECT_FALSE(odd.message.has_value());
    EXPECT_FALSE(odd.ticket->status.has_value());
}

// A reply's answer needs neither of its two parts: with both missing the record still reads and
// leaves them empty. The user id is kept as a number here, unlike in a chat entry, where it is
// text.
TEST(TicketResponseRecords, ReplyAnswers)
{
    const auto full = KivorelChatResponseModel::fromJson(
        {{"ticket", {{"message", "x"}, {"userID", 42}, {"date", "123"}}}, {"message", "ثبت شد"}});
    EXPECT_EQ(full.message, "ثبت شد");
    ASSERT_TRUE(full.ticket.has_value());
    EXPECT_EQ(full.ticket->userID->toDouble(), 42.0);
    const auto bare = KivorelChatResponseModel::fromJson({{"status", true}});
    EXPECT_FALSE(bare.message.has_value());
    EXPECT_FALSE(bare.ticket.has_value());
}

// The departments: a list of {label, value}; anything else is "Expected a list".
TEST_F(TicketChatTest, DepartmentAnswers)
{
    // One use only, so that the second script in this test answers the second request.
    net().script(QStringLiteral("TicketActions"), 200,
                 Json::array({{{"label", "فنی"}, {"value", 1}}, {{"label", "بدون مقدار"}}}), 0, {}, 1);
    const auto ok = awaitTask(kivorelDepartmentData());
    ASSERT_FALSE(ok.error);
    ASSERT_EQ(ok.value->size(), 2u);
    EXPECT_EQ((*ok.value)[0].value, 1);
    // A department without a value keeps its place in the list, so a caller has to check for the
    // value before using it.
    EXPECT_FALSE((*ok.value)[1].value.has_value());
    EXPECT_EQ(lastOf("TicketActions")["params"]["action"], "departmentItems");

    net().script(QStringLiteral("TicketActions"), 200, Json{{"label", "x"}}, 0, {}, 1);
    const auto bad = awaitTask(kivorelDepartmentData());
    ASSERT_TRUE(bad.error);
    // The task hands the failure over as a stored exception, and its text can be read only by
    // throwing it again.
    try {
        std::rethrow_exception(bad.error);
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Expected a list");
    }
}
