// The support desk without a window: the conversation's rows (own or other, date
// headers, runs), the tickets page's paging and selection, the new-ticket dialog and the
// answers sent from the chat view.
#include "account_fixture.h"

#include "account/tickets/chat_controller.h"
#include "account/tickets/chat_messages_model.h"
#include "account/tickets/ticket_dialog_controller.h"
#include "account/tickets/ticket_services.h"
#include "account/tickets/tickets_controller.h"
#include "account/tickets/tickets_providers.h"
#include "core/state/clear_everything.h"
#include "data/repositories/tickets/department_provider.h"
#include "data/repositories/tickets/tickets_provider.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace kivorel;
using namespace kivorel::account;
using Json = nlohmann::json;
using namespace std::chrono_literals;

namespace {

// Runs the support desk's models and controllers against a fake network, with no view. The helpers
// build the service's JSON. A test queues answers, opens a controller, waits for its tasks, then
// checks the requests sent, the controller's state and the bars shown. Selection, conversation,
// ticket list and departments live in the process-wide container, so the fixture and several loops
// invalidate them before they start. The order of queued answers matters: the department list and
// the sending of a ticket both go to TicketActions, so the list's answer is queued first.
state::ProviderContainer &container() { return state::ProviderContainer::instance(); }

// One ticket as the list gives it, with its ID as a string. Status 4 is the closed one in these
// tests, and the default of 1 takes answers.
Json ticketRow(int n, int status = 1)
{
    return {{"ID", std::to_string(n)},
            {"title", "تیکت " + std::to_string(n)},
            {"status", status},
            {"date", "1405/09/01"},
            {"status_text", {{"text", "در انتظار پاسخ"}, {"status_code", "u-answer"}}},
            {"depart", "1"},
            {"depart_name", "فنی"}};
}

// Gives count tickets with IDs from first upwards. closedAt is a ticket ID, not a position:
// ticketPage(5, 1, 4) has tickets 1 to 5 with number 4 closed, and -1 closes none.
Json ticketPage(int count, int first = 1, int closedAt = -1)
{
    Json page = Json::array();
    for (int i = 0; i < count; ++i)
        page.push_back(ticketRow(first + i, first + i == closedAt ? 4 : 1));
    return page;
}

// A conversation of one message from user 7, who is not the signed-in user 15, so it always counts
// as the other side's.
Json conversation(const std::string &text, long long date = 100)
{
    return {{"messages",
             {{"totalpage", 1},
              {"results", Json::array({{{"message", text}, {"userID", 7}, {"user", "پشتیبانی"}, {"date", date}}})}}}};
}

// Takes seconds so that the cases stay readable, while ChatEntry holds milliseconds. The random
// string keeps two entries of one author and time from being equal.
ChatEntry entry(const char *author, qint64 seconds)
{
    return ChatEntry{QString(), QString::fromLatin1(author), seconds * 1000, randomString(), QStringLiteral("x")};
}

} // namespace

// ---------------------------------------------------------------- conversation rows

// Rows are newest first; each case gives the older entry then the newer one.
TEST(ChatMessagesModelTest, HeadersAndRuns)
{
    // A fixed offset of 3 h 30 min, 12600 seconds, needs no time zone database and has no summer
    // time.
    const QTimeZone tehran(3 * 3600 + 1800);
    // 2025-03-20 23:50 in that zone.
    const qint64 lateEvening = QDateTime(QDate(2025, 3, 20), QTime(23, 50), tehran).toSecsSinceEpoch();
    struct Case {
        const char *name;
        ChatEntry older;
        ChatEntry newer;
        bool newerHeader;
        bool oneRun;
    };
    // The offsets are seconds around 23:50. A run allows 60 seconds: 23:40:00 and 23:41:00 join,
    // one second more splits them. A gap of 899 seconds gets no header and one of 1200 does. A new
    // day overrides both limits: 23:50 and 00:04 are 14 minutes apart, and 23:59:30 and 00:00:30
    // would fit in one run, yet each pair gets a header.
    const std::vector<Case> cases = {
        {"30 s apart, one author: one run", entry("15", lateEvening - 600), entry("15", lateEvening - 570), false,
         true},
        {"60 s apart still one run", entry("15", lateEvening - 600), entry("15", lateEvening - 540), false, true},
        {"61 s apart: two runs, no header", entry("15", lateEvening - 600), entry("15", lateEvening - 539), false,
         false},
        {"another author: two runs", entry("15", lateEvening - 600), entry("7", lateEvening - 590), false, false},
        {"20 minutes apart: a header", entry("15", lateEvening - 2400), entry("15", lateEvening - 1200), true, false},
        {"just under 15 minutes: no header", entry("15", lateEvening - 1000), entry("15", lateEvening - 101), false,
         false},
        {"the next day minutes later: a header", entry("15", lateEvening), entry("15", lateEvening + 15 * 60 - 60),
         true, false},
        {"the next day 30 s later: a header", entry("15", lateEvening + 570), entry("15", lateEvening + 630), true,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ChatMessagesModel m;
        // The zone decides where midnight falls, and with it the two next-day cases.
        m.setTimeZone(tehran);
        // Row 0 is the newer entry and row 1 the older.
        m.setEntries({c.newer, c.older});
        EXPECT_TRUE(m.showHeader(1)) << "the oldest always has one";
        EXPECT_EQ(m.showHeader(0), c.newerHeader);
        // A run reads from old to new, so the newer row starts one unless it joins the older, and
        // the older row ends one in the same case.
        EXPECT_EQ(m.runFirst(0), !c.oneRun);
        EXPECT_EQ(m.runLast(1), !c.oneRun);
    }
}

TEST(ChatMessagesModelTest, OwnEntriesAndGrowth)
{
    ChatMessagesModel m;
    // An entry is the user's own when its author equals this ID, compared as text.
    m.setUserId(QStringLiteral("15"));
    m.setEntries({entry("7", 200), entry("15", 100)});
    EXPECT_FALSE(m.data(m.index(0), ChatMessagesModel::OwnRole).toBool());
    EXPECT_TRUE(m.data(m.index(1), ChatMessagesModel::OwnRole).toBool());
    EXPECT_EQ(m.rowCount(), 2);

    // An answer at the newest end is inserted; the rows that stay are kept.
    QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
    // Together the two spies tell an insertion from a rebuild: a model reset would emit neither
    // signal, and replacing the rows would count as removals.
    QSignalSpy removed(&m, &QAbstractItemModel::rowsRemoved);
    auto grown = m.entries();
    grown.insert(grown.begin(), entry("15", 210));
    m.setEntries(grown);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_TRUE(m.data(m.index(0), ChatMessagesModel::OwnRole).toBool());
}

TEST(ChatMessagesModelTest, HeaderTextsInTheSolarCalendar)
{
    const QTimeZone tehran(3 * 3600 + 1800);
    struct Case {
        QDate date;
        QTime time;
        const char *text;
    };
    // The dates cross the solar new year. 20 March 2025 is 30 Esfand, the last day of a leap year,
    // and the next day is 01 Farvardin. Days, hours and minutes have two digits, and 00:00 belongs
    // to the day it starts.
    const Case cases[] = {
        {QDate(2025, 3, 20), QTime(9, 5), "پنج شنبه 30 اسفند - 09:05"},
        {QDate(2025, 3, 21), QTime(18, 40), "جمعه 01 فروردین - 18:40"},
        {QDate(2025, 3, 22), QTime(0, 0), "شنبه 02 فروردین - 00:00"},
        {QDate(2025, 3, 23), QTime(23, 59), "یک شنبه 03 فروردین - 23:59"},
    };
    for (const auto &c : cases) {
        ChatMessagesModel m;
        m.setTimeZone(tehran);
        m.setEntries({ChatEntry{{}, "1", QDateTime(c.date, c.time, tehran).toMSecsSinceEpoch(), randomString(), "x"}});
        EXPECT_EQ(m.headerText(0), QString::fromUtf8(c.text));
    }
}

TEST(ChatMessagesModelTest, LinksAreFound)
{
    // The link keeps its query and ends at the space. The scheme is matched in any case and
    // returned as written, and schemes other than http and https are passed over.
    EXPECT_EQ(ChatMessagesModel::firstLink(QStringLiteral("راهنما: https://a.example/x?y=1 و بعد")),
              QStringLiteral("https://a.example/x?y=1"));
    EXPECT_EQ(ChatMessagesModel::firstLink(QStringLiteral("HTTP://B.example")), QStringLiteral("HTTP://B.example"));
    EXPECT_TRUE(ChatMessagesModel::firstLink(QStringLiteral("ftp://c.example file:///etc/passwd")).isEmpty());
}

// ---------------------------------------------------------------- the desk

class TicketsDesk : public test::FakeNetTest {
protected:
    void SetUp() override
    {
        FakeNetTest::SetUp();
        signIn(QStringLiteral("desk-token"), 15);
        // These outlive a test, so a conversation or selection left by the last one would change
        // what the next desk opens with and how many requests it makes.
        auto &c = container();
        c.invalidate(ticketsProvider);
        c.invalidate(messagesProvider);
        c.invalidate(selectedTicketProvider.provider());
        c.invalidate(chatLoadingProvider.provider());
        c.invalidate(kivorelDepartmentDataProvider);
        // Standing: scripts of a test come first.
        net().serve(QStringLiteral("GetTicket"),
                    [](const Json &) { return test::FakeNetwork::jsonAnswer(200, conversation("سلام")); });
    }
    void TearDown() override
    {
        test::spin(50ms); // answers of reads started by the views
        FakeNetTest::TearDown();
    }
    int requestsOf(const char *path) const { return int(net().requestsOf(path).size()); }
    const test::FakeNetwork &net() const { return m_net; }
    test::FakeNetwork &net() { return m_net; }

    // Opens a desk whose first page is the given one and returns once loading is over. The wanted
    // ticket has to be set before open(), which makes the first selection. The caller owns the
    // controller, and destroying it stands for leaving the page.
    std::unique_ptr<TicketsController> openDesk(const Json &firstPage, const QString &initial = {})
    {
        net().script(QStringLiteral("Tickets"), 200, firstPage, 0, {}, 1);
        auto t = std::make_unique<TicketsController>();
        t->setInitialTicketID(initial);
        t->open();
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(test::waitUntil([&] { return !t->loading(); }));
        return t;
    }

    // Collects the log lines and the snack bars, the latter as text such as "error: ..." in the
    // order they came.
    test::Witness witness;
};

// More tickets only while the last page was full; a short page ends the requests.
TEST_F(TicketsDesk, PagingStopsAtAShortPage)
{
    struct Case {
        const char *name;
        int firstPage;
        int afterScroll; // Tickets requests after one scroll to the end
    };
    const Case cases[] = {{"10 rows fetch more", 10, 2}, {"9 rows stop", 9, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The request counts below are per case, so the log must start empty.
        net().reset();
        auto t = openDesk(ticketPage(c.firstPage));
        ASSERT_EQ(t->count(), c.firstPage);
        // Queued in both cases, so that a wrong request after the short page would be answered and
        // show up in the counts.
        net().script(QStringLiteral("Tickets"), 200, ticketPage(3, 11), 0, {}, 1);
        test::awaitTask(t->loadMoreTickets());
        EXPECT_EQ(requestsOf("Tickets"), c.afterScroll);
        if (c.afterScroll == 2) {
            EXPECT_EQ(net().requestsOf("Tickets").back()["params"]["page"], "2");
            // Ten tickets from page 1 and the three of page 2, IDs 11 to 13, are added together.
            EXPECT_EQ(t->count(), 13);
        }
        EXPECT_FALSE(t->loadingMore());
    }
}

// The end-of-list trigger fires only within 100 pixels of the end, and never twice for
// one page.
TEST_F(TicketsDesk, OneFurtherPageAtATime)
{
    auto t = openDesk(ticketPage(10));
    t->nearEnd(101);
    // Time for a wrongly started request to reach the log.
    test::spin(30ms);
    EXPECT_EQ(requestsOf("Tickets"), 1) << "101 px from the end is not near it";

    // The 300 ms delay keeps the page on its way while the trigger fires again.
    net().script(QStringLiteral("Tickets"), 200, ticketPage(10, 11), 300, {}, 1);
    t->nearEnd(100);
    // The flag is up as soon as nearEnd returns. It is what turns away the two calls that follow.
    ASSERT_TRUE(t->loadingMore());
    t->nearEnd(20);
    t->nearEnd(-40); // pulled past the end
    ASSERT_TRUE(test::waitUntil([&] { return !t->loadingMore(); }));
    // One request for the opening and one for page 2, although the trigger fired three times
    // within range.
    EXPECT_EQ(requestsOf("Tickets"), 2);
    EXPECT_EQ(t->currentPage(), 2);
    EXPECT_EQ(t->count(), 20);
}

// The ticket selected first, and whether its conversation takes answers.
TEST_F(TicketsDesk, FirstSelection)
{
    struct Case {
        const char *name;
        QString initial;
        QString selected;
        bool canAnswer;
    };
    // An ID that is not on the loaded page falls back to the first ticket, with no search on later
    // pages.
    const Case cases[] = {
        {"none given: the first", {}, QStringLiteral("1"), true},
        {"not loaded: the first", QStringLiteral("404"), QStringLiteral("1"), true},
        {"a loaded one", QStringLiteral("3"), QStringLiteral("3"), true},
        {"a closed one (status 4)", QStringLiteral("4"), QStringLiteral("4"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A selection left by the case before would be kept over the one under test.
        container().invalidate(messagesProvider);
        container().invalidate(selectedTicketProvider.provider());
        // Five tickets with number 4 closed, so one list serves all the cases.
        auto t = openDesk(ticketPage(5, 1, 4), c.initial);
        EXPECT_EQ(t->selectedId(), c.selected);
        EXPECT_EQ(t->canSendMessage(), c.canAnswer);
        // The overlay is already off when loading ends, so opening the desk includes reading the
        // conversation.
        EXPECT_FALSE(t->chatLoading());
        EXPECT_EQ(net().requestsOf("GetTicket").back()["params"]["ticketID"], c.selected.toStdString());
        EXPECT_EQ(t->userID(), QStringLiteral("15"));
    }
}

// Opening the page reads the selected conversation again, so staff answers that came
// since show; a failed read is logged and clears the overlay.
TEST_F(TicketsDesk, OpeningReadsTheConversationAgain)
{
    auto first = openDesk(ticketPage(3));
    ASSERT_EQ(requestsOf("GetTicket"), 1);
    // The page is left, but its selection and conversation stay in the container. The second desk
    // must read again in spite of them.
    first.reset();
    net().script(QStringLiteral("GetTicket"), 200, conversation("پاسخ جدید", 200), 0, {}, 1);
    auto again = openDesk(ticketPage(3));
    EXPECT_EQ(requestsOf("GetTicket"), 2);
    EXPECT_EQ(container().read(messagesProvider)->state().front().text, QStringLiteral("پاسخ جدید"));

    again.reset();
    // The message lacks the author and date that conversation() gives, so reading it fails
    // although the status is 200.
    net().script(QStringLiteral("GetTicket"), 200, Json{{"messages", {{"results", Json::array({{{"message", "x"}}})}}}},
                 0, {}, 1);
    auto broken = openDesk(ticketPage(3));
    EXPECT_FALSE(broken->chatLoading());
    EXPECT_TRUE(witness.lines().filter(QStringLiteral("Error loading initial tickets: ")).size() > 0);
}

// A fast A, B, A: B's late answer is dropped, A's conversation shows and only the
// last selection clears the overlay.
TEST_F(TicketsDesk, FastSelectionsShowTheLastOne)
{
    auto t = openDesk(ticketPage(3));
    // Kept to prove at the end that the first conversation is back unchanged.
    const QString first = container().read(messagesProvider)->state().front().text;
    // B answers after 200 ms, by which time A has been selected again.
    net().script(QStringLiteral("GetTicket"), 200, conversation("B"), 200, {}, 1);
    t->select(QStringLiteral("2"));
    // The overlay is up before select returns, so the old conversation is not taken for the new
    // one.
    EXPECT_TRUE(t->chatLoading());
    t->select(QStringLiteral("1"));
    ASSERT_TRUE(test::waitUntil([&] { return !t->chatLoading(); }));
    test::spin(350ms); // B's answer has come
    // The opening's read and B's make two.
    EXPECT_EQ(requestsOf("GetTicket"), 2) << "A was held: only B was asked for";
    EXPECT_EQ(t->selectedId(), QStringLiteral("1"));
    EXPECT_EQ(container().read(messagesProvider)->shownTicketId(), QStringLiteral("1"));
    EXPECT_EQ(container().read(messagesProvider)->state().front().text, first);
    // Tapping the selected one again does nothing.
    t->select(QStringLiteral("1"));
    test::spin(30ms);
    EXPECT_EQ(requestsOf("GetTicket"), 2);
}

// After a new ticket the list comes again from page 1, and paging starts over.
TEST_F(TicketsDesk, NewTicketReloadsFromPageOne)
{
    auto t = openDesk(ticketPage(10));
    // IDs 11 to 20 fill page 2, which moves the paging on so that its return to the start can be
    // seen.
    net().script(QStringLiteral("Tickets"), 200, ticketPage(10, 11), 0, {}, 1);
    test::awaitTask(t->loadMoreTickets());
    ASSERT_EQ(t->currentPage(), 2);

    // The delay leaves time to see the empty list, and the IDs from 100 show that the rows are new
    // ones.
    net().script(QStringLiteral("Tickets"), 200, ticketPage(10, 100), 100, {}, 1);
    // Static and given no controller, so the open desk has to learn of it through the shared
    // state.
    TicketDialogController::reloadTickets();
    EXPECT_TRUE(t->empty()) << "the placeholder shows until page 1 is back";
    ASSERT_TRUE(test::waitUntil([&] { return t->count() == 10; }));
    EXPECT_EQ(net().requestsOf("Tickets").back()["params"]["page"], "1");
    // Ticket 1 is not among the reloaded IDs 100 to 109, and the selection holds all the same.
    EXPECT_EQ(t->selectedId(), QStringLiteral("1")) << "the selection stays";

    net().script(QStringLiteral("Tickets"), 200, ticketPage(2, 110), 0, {}, 1);
    test::awaitTask(t->loadMoreTickets());
    // Without the restart this would ask for page 3, as page 2 had already been loaded.
    EXPECT_EQ(net().requestsOf("Tickets").back()["params"]["page"], "2");
}

// The conversation and the selection go with the account.
TEST_F(TicketsDesk, SignOutForgetsTheConversation)
{
    auto t = openDesk(ticketPage(3));
    // Makes sure there is something to forget, or the checks after the sign-out would pass for
    // nothing.
    ASSERT_FALSE(container().read(messagesProvider)->state().empty());
    ClearEverything().invalidateAll();
    EXPECT_TRUE(container().read(messagesProvider)->state().empty());
    EXPECT_FALSE(container().read(selectedTicketProvider.provider())->state().has_value());
}

// ---------------------------------------------------------------- the new-ticket dialog

class TicketDialog : public TicketsDesk {
protected:
    // Opens the dialog and waits until the departments are there or have failed. The answer for
    // the list has to be queued on TicketActions before this call, or the list would take the one
    // meant for the ticket.
    std::unique_ptr<TicketDialogController> openDialog()
    {
        auto d = std::make_unique<TicketDialogController>();
        d->open();
        test::waitUntil([&] { return d->departmentsState() != TicketDialogController::DepartmentsState::Loading; });
        return d;
    }
    // A stored ticket's answer. The ticket is JSON inside a string, not an object, hence the
    // dump().
    static Json opened() { return {{"message", "ثبت شد"}, {"ticket", Json({{"ID", 9}}).dump()}}; }
};

// Which department a ticket is sent to.
TEST_F(TicketDialog, DepartmentSent)
{
    struct Case {
        const char *name;
        int status;
        Json departments;
        int choose; // -1: none
        const char *sent;
        TicketDialogController::DepartmentsState state;
    };
    using S = TicketDialogController::DepartmentsState;
    const Json two = Json::array({{{"label", "فنی"}, {"value", 5}}, {{"label", "مالی"}, {"value", 8}}});
    // A value given as a number is sent as text, 5 as "5". With two departments the indexes are 0
    // and 1, so 2 leaves the first one chosen. A department without a value, a failed list and an
    // empty one each send "0": the ticket goes out even when no department can be offered.
    const std::vector<Case> cases = {
        {"the first once the list arrives", 200, two, -1, "5", S::Ready},
        {"the second chosen", 200, two, 1, "8", S::Ready},
        {"an index past the end is ignored", 200, two, 2, "5", S::Ready},
        {"without value", 200, Json::array({{{"label", "فنی"}}}), -1, "0", S::Ready},
        {"the list failed", 503, Json::object(), -1, "0", S::Absent},
        {"an empty list", 200, Json::array(), -1, "0", S::Absent},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The list is held in the container, so without this a later case would see the
        // departments of the first.
        container().invalidate(kivorelDepartmentDataProvider);
        net().reset();
        net().script(QStringLiteral("TicketActions"), c.status, c.departments, 0, {}, 1);
        auto d = openDialog();
        EXPECT_EQ(d->departmentsState(), c.state);
        if (c.choose >= 0)
            d->chooseDepartment(c.choose);
        // Queued after the dialog has read its departments, so this one answers the submission.
        net().script(QStringLiteral("TicketActions"), 200, opened(), 0, {}, 1);
        test::awaitTask(d->submitTicket(QStringLiteral("عنوان"), QStringLiteral("توضیح")));
        // The first TicketActions request fetched the list. The last one carries the ticket.
        const Json sent = net().requestsOf("TicketActions").back()["params"];
        EXPECT_EQ(sent["action"], "add");
        EXPECT_EQ(sent["ticketDepartment"], c.sent);
    }
}

// What a title and a description of each length, and each answer, come to.
TEST_F(TicketDialog, SubmitOutcomes)
{
    const QString check = TicketDialogController::checkFieldsText();
    struct Case {
        const char *name;
        QString title;
        QString description;
        int status;
        Json answer;
        bool sent;
        bool closes;
        QString bar;
    };
    // Lengths count after trimming: "  ab  " comes to two characters and is stopped before any
    // request, " abc " comes to three and goes out. Success needs both a message and a ticket. A
    // message alone is shown as the error's text, and with none to show the bar falls back on the
    // text asking to check the fields.
    const std::vector<Case> cases = {
        {"two characters plus spaces", QStringLiteral("  ab  "), QStringLiteral("توضیح"), 200, opened(), false, false,
         "error: " + check},
        {"three each, trimmed", QStringLiteral(" abc "), QStringLiteral("xyz "), 200, opened(), true, true,
         QStringLiteral("success: ثبت شد")},
        {"a message without a ticket is a refusal", QStringLiteral("عنوان"), QStringLiteral("توضیح"), 200,
         Json{{"message", "حساب شما مسدود است"}}, true, false, QStringLiteral("error: حساب شما مسدود است")},
        {"no message", QStringLiteral("عنوان"), QStringLiteral("توضیح"), 200, Json{{"ticket", "{}"}}, true, false,
         "error: " + check},
        {"too long for an address (414)", QStringLiteral("عنوان"), QStringLiteral("توضیح"), 414, Json::object(), true,
         false, "error: " + check},
        {"an answer that is not JSON", QStringLiteral("عنوان"), QStringLiteral("توضیح"), 200, Json("<html>"), true,
         false, "error: " + check},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the bars on show, and the next line the record of them, so that the first bar
        // recorded belongs to this case.
        test::Witness::clearBars();
        witness.bars.clear();
        net().reset();
        net().script(QStringLiteral("TicketActions"), 200, Json::array(), 0, {}, 1);
        container().invalidate(kivorelDepartmentDataProvider);
        auto d = openDialog();
        QSignalSpy closed(d.get(), &TicketDialogController::submitted);
        net().script(QStringLiteral("TicketActions"), c.status, c.answer, 0, {}, 1);
        test::awaitTask(d->submitTicket(c.title, c.description));
        const auto sends = net().requestsOf("TicketActions");
        // The department list is always the first request, so a second one means that the ticket
        // was sent.
        const bool sent = sends.size() == 2;
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(closed.count() == 1, c.closes);
        EXPECT_FALSE(d->submitting());
        // Fatal, because front() on an empty list is undefined.
        ASSERT_FALSE(witness.bars.isEmpty());
        EXPECT_EQ(witness.bars.front(), c.bar);
        // The one case that is sent and closes is the trimmed one, so the fixed texts are right
        // for it. The description travels as responseText.
        if (sent && c.closes) {
            EXPECT_EQ(sends.back()["params"]["ticketTitle"], "abc");
            EXPECT_EQ(sends.back()["params"]["responseText"], "xyz");
        }
    }
}

// Closed before the answer: the answer is ignored, no bar.
TEST_F(TicketDialog, ClosedBeforeTheAnswer)
{
    net().script(QStringLiteral("TicketActions"), 200, Json::array(), 0, {}, 1);
    auto d = openDialog();
    QSignalSpy closed(d.get(), &TicketDialogController::submitted);
    // Held for 150 ms so that the dialog can be closed while the request is under way.
    net().script(QStringLiteral("TicketActions"), 200, opened(), 150, {}, 1);
    // Follows the task without waiting for it, which lets close() come in between.
    auto sending = test::follow(d->submitTicket(QStringLiteral("عنوان"), QStringLiteral("توضیح")));
    d->close();
    // Closing does not leave the task hanging. It still runs to its end, and only then do the
    // checks for silence mean something.
    ASSERT_TRUE(test::waitUntil([&] { return sending->done; }));
    EXPECT_TRUE(witness.bars.isEmpty()) << witness.bars.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(closed.count(), 0);
}

// ---------------------------------------------------------------- answers from the chat

// Sent answers join the conversation; a failed one gives the text back.
TEST_F(TicketsDesk, AnswerOutcomes)
{
    struct Case {
        const char *name;
        int status;
        Json answer;
        bool joins;
    };
    // An answer joins only when the stored ticket comes back with its message, author and date. A
    // ticket lacking the author and date fails as a server error does, and so does a message
    // without a ticket, whose own text is not shown here.
    const std::vector<Case> cases = {
        {"stored", 200, Json{{"ticket", {{"message", "  "}, {"userID", 15}, {"date", "1"}}}, {"message", "ثبت شد"}},
         true},
        {"no message", 200, Json{{"ticket", {{"message", "x"}}}}, false},
        {"a message without the ticket", 200, Json{{"message", "بسته است"}}, false},
        {"too long for an address (414)", 414, Json::object(), false},
        {"server error", 500, Json::object(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        witness.bars.clear();
        test::Witness::clearBars();
        // The provider still holds the last case's conversation, and the counts below need one
        // message to start from.
        container().invalidate(messagesProvider);
        net().script(QStringLiteral("GetTicket"), 200, conversation("سلام"), 0, {}, 1);
        // The chat works here without a desk around it, so the ticket and the user are set by hand
        // before it opens.
        ChatController chat;
        chat.setTicketID(QStringLiteral("77"));
        chat.setUserID(QStringLiteral("15"));
        chat.open();
        ASSERT_TRUE(test::waitUntil([&] { return chat.messages()->count() == 1; }));
        QSignalSpy restored(&chat, &ChatController::restoreText);
        net().script(QStringLiteral("TicketActions"), c.status, c.answer, 0, {}, 1);
        // Two spaces test that the text is neither trimmed nor refused as empty.
        test::awaitTask(chat.handleChat(QStringLiteral("  ")));
        const Json sent = net().requestsOf("TicketActions").back()["params"];
        EXPECT_EQ(sent["action"], "response");
        EXPECT_EQ(sent["ticketID"], "77");
        EXPECT_EQ(sent["responseText"], "  ") << "sent as typed";
        if (c.joins) {
            ASSERT_EQ(chat.messages()->count(), 2);
            // The new answer takes row 0, the newest, and is the user's own since its author is
            // 15.
            EXPECT_TRUE(chat.messages()->own(0));
            // The shared conversation grows along with the chat's model, so another view of the
            // ticket would have the answer too.
            EXPECT_EQ(container().read(messagesProvider)->state().size(), 2u);
            EXPECT_EQ(restored.count(), 0);
            EXPECT_TRUE(witness.bars.isEmpty());
        } else {
            EXPECT_EQ(chat.messages()->count(), 1);
            ASSERT_EQ(restored.count(), 1);
            // The text comes back exactly as typed, so the input can be filled again and nothing
            // is lost.
            EXPECT_EQ(restored.front().front().toString(), QStringLiteral("  "));
            ASSERT_FALSE(witness.bars.isEmpty());
            EXPECT_EQ(witness.bars.front(), QStringLiteral("error: خطای ناشناخته از سرور"));
        }
    }
}

// The chooser's segments share its room, within 72 and 280 pixels each.
TEST(TicketDialogChooser, SegmentWidths)
{
    struct Case {
        double room;
        int count;
        double width;
    };
    // The room is divided by the count and then held to the limits: 372 / 4 = 93 fits, 372 / 1 is
    // cut to 280, and 372 / 8 = 46.5 is raised to 72. No departments give the lower limit, not a
    // division by zero.
    const Case cases[] = {{372, 4, 93}, {372, 1, 280}, {372, 8, 72}, {560, 2, 280}, {300, 0, 72}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(TicketDialogController::segmentWidth(c.room, c.count), c.width) << c.room << "/" << c.count;
}
