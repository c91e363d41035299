/*
 * Keeps support conversations in memory and serves them through two session endpoints.
 * "TicketActions" lists departments, opens a ticket or adds an answer; "GetTicket" returns one
 * page of a conversation. The tickets themselves live in the account state, while their messages
 * live in a Desk under its own mutex, joined by user and ticket id. A conversation is generated
 * when first asked for and kept until a reset. Messages are stored oldest first and turned round
 * only when a page is built.
 */
#include "account_state.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>

// The support desk's actions and conversations: the departments, a new ticket (answered
// as JSON text, its "ticket" as text too), the user's answers and each ticket's
// conversation, newest message first. Everything is kept for the run.
namespace {

struct Message {
    std::string text;
    long long userId = 0; // 0: support staff
    long long date = 0; // seconds since the epoch
};

// Ticket 5122 answers 500 messages at once, whatever page size is asked for.
constexpr const char *kLongTicket = "5122";
// The sender of the generated answers. "GetTicket" labels a message as support whenever its sender
// isn't the user asking.
constexpr long long kStaffId = 7;

// Built once and returned by reference. The values are numbers, so departmentName() turns each
// into text to compare it with a request parameter.
const nlohmann::json &departments()
{
    static const nlohmann::json list = nlohmann::json::array({
        {{"label", "پشتیبانی فنی"}, {"value", 1}},
        {{"label", "مالی"}, {"value", 2}},
        {{"label", "محتوا"}, {"value", 3}},
        {{"label", "فروش"}, {"value", 4}},
    });
    return list;
}

// An unknown or empty value gets the general name, so a ticket with an odd department is still
// accepted.
std::string departmentName(const std::string &value)
{
    for (const auto &d : departments())
        if (std::to_string(d["value"].get<int>()) == value)
            return d["label"];
    return "عمومی";
}

// The mutex guards both the conversations and the next id. With the user in the key, two users'
// tickets of the same id keep separate messages.
struct Desk {
    std::mutex mutex;
    // (user, ticket) -> oldest first
    std::map<std::pair<long long, std::string>, std::vector<Message>> conversations;
    long long nextId = 6000;
};

// The first call makes the desk and ties its reset to that call's service. A local static is
// initialised once even when requests race for it.
Desk &desk(demo::DemoService &service)
{
    static Desk *d = [&service] {
        auto *made = new Desk;
        service.onReset([made] {
            std::lock_guard lock(made->mutex);
            made->conversations.clear();
            // Starting again at 6000 gives new tickets the same ids after each reset.
            made->nextId = 6000;
        });
        return made;
    }();
    return *d;
}

// A conversation over three days: runs under a minute apart, answers 25 minutes later.
std::vector<Message> conversationOf(long long userId, const std::string &ticketId)
{
    // The id shifts the start by zero to six days: 5122 % 7 is 5, so that ticket starts on 6
    // December. atoll reads text without a leading number as 0, which means no shift.
    const long long base = 1764583200 + (std::atoll(ticketId.c_str()) % 7) * 86400; // 2025-12-01 10:00 UTC
    std::vector<Message> out;
    if (ticketId == kLongTicket) {
        for (int i = 0; i < 500; ++i) {
            // Turns change every three messages: 0 to 2 are the user's, 3 to 5 support's. At 40
            // seconds apart, the last one falls 499 * 40 = 19960 seconds after the first.
            const bool user = (i / 3) % 2 == 0;
            out.push_back({user ? "پیام شماره " + std::to_string(i + 1) + " از طرف کاربر درباره کیفیت پخش"
                                : "پاسخ پشتیبانی به پیام " + std::to_string(i + 1) + "، لطفا دوباره امتحان کنید",
                           user ? userId : kStaffId, base + i * 40});
        }
        return out;
    }
    // Keep these in rising order of date: paging takes the newest from the end, and the ticket's
    // own date comes from the first.
    out.push_back({"سلام، وقت بخیر. هنگام پخش فیلم زیرنویس نمایش داده نمی شود.", userId, base});
    out.push_back({"روی چند فیلم دیگر هم امتحان کردم.", userId, base + 30});
    out.push_back({"سلام، ممنون از گزارش شما. لطفا نسخه برنامه را بفرمایید.", kStaffId, base + 25 * 60});
    out.push_back({"راهنما: https://kivorel.example/help/subtitles", kStaffId, base + 25 * 60 + 40});
    // Ten minutes short of a full day after the start; the answer below comes 15 minutes later.
    out.push_back({"نسخه آخر را نصب کرده ام.", userId, base + 86400 - 600});
    out.push_back({"مشکل برطرف شد، لطفا دوباره بررسی کنید.", kStaffId, base + 86400 + 300});
    out.push_back({"بله درست شد، سپاس.", userId, base + 2 * 86400 + 3600});
    return out;
}

// Call it with the desk's mutex held, and keep the reference no longer than the lock, since a
// reset clears the map. It doesn't check that the ticket exists; any id gets a generated
// conversation, so callers check first.
std::vector<Message> &conversation(Desk &d, long long userId, const std::string &ticketId)
{
    auto key = std::make_pair(userId, ticketId);
    auto it = d.conversations.find(key);
    if (it == d.conversations.end())
        it = d.conversations.emplace(key, conversationOf(userId, ticketId)).first;
    return it->second;
}

long long nowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A parameter that is missing, not a number or too large gives the fallback, as stoll throws for
// each.
long long intParam(const httplib::Request &req, const char *key, long long fallback)
{
    try {
        return std::stoll(demo::account::param(req, key));
    } catch (...) {
        return fallback;
    }
}

} // namespace

KIVOREL_DEMO_FEATURE(ticket_desk)
{
    service.get(
        "TicketActions",
        [&service](const httplib::Request &req, httplib::Response &res) {
            const long long userId = service.sessionUser(req).value_or(0);
            const std::string action = demo::account::param(req, "action");
            if (action == "departmentItems") {
                demo::DemoService::sendJson(res, departments());
                return;
            }
            Desk &d = desk(service);
            if (action == "add") {
                const std::string title = demo::account::param(req, "ticketTitle");
                const std::string text = demo::account::param(req, "responseText");
                const std::string depart = demo::account::param(req, "ticketDepartment");
                if (title.empty() || text.empty()) {
                    demo::DemoService::sendJson(res, {{"message", "عنوان و توضیحات لازم است"}});
                    return;
                }
                demo::account::Ticket t;
                {
                    std::lock_guard lock(d.mutex);
                    t.id = std::to_string(d.nextId++);
                    // For a new id conversation() first generates the sample messages; the
                    // assignment replaces them with the user's own text. Taking the id under the
                    // same lock keeps two new tickets from sharing one.
                    conversation(d, userId, t.id) = {{text, userId, nowSeconds()}};
                }
                t.title = title;
                t.status = 1;
                t.statusCode = "u-answer";
                t.statusText = "در انتظار پاسخ";
                t.date = "1405/09/27 10:00";
                t.depart = depart;
                t.departName = departmentName(depart);
                // Runs after the desk's lock is released, so the two locks aren't nested here.
                // Inserting at the front keeps the list newest first.
                demo::account::with(service, userId,
                                    [&t](demo::account::State &s) { s.tickets.insert(s.tickets.begin(), t); });
                const nlohmann::json ticket = {{"ID", std::stoll(t.id)},
                                               {"title", t.title},
                                               {"date", t.date},
                                               {"status", std::to_string(t.status)},
                                               {"status_text", {{"text", t.statusText}}},
                                               {"depart", t.depart},
                                               {"depart_name", t.departName}};
                // The ticket is dumped to text before it goes in, so a reader has to parse that
                // field separately.
                const nlohmann::json answer = {{"message", "تیکت شما با موفقیت ثبت شد"}, {"ticket", ticket.dump()}};
                demo::DemoService::sendJson(res, answer.dump());
                return;
            }
            if (action == "response") {
                const std::string ticketId = demo::account::param(req, "ticketID");
                const std::string text = demo::account::param(req, "responseText");
                // True only for a ticket the user has and whose status isn't 4. An unknown id is
                // refused in the same way as a closed one.
                const bool open = demo::account::with(service, userId, [&ticketId](demo::account::State &s) {
                    for (const auto &t : s.tickets)
                        if (t.id == ticketId)
                            return t.status != 4;
                    return false;
                });
                if (!open || text.empty()) {
                    demo::DemoService::sendJson(res, {{"status", false}});
                    return;
                }
                // Read once, so the stored message and the answer carry the same time.
                const long long now = nowSeconds();
                {
                    std::lock_guard lock(d.mutex);
                    conversation(d, userId, ticketId).push_back({text, userId, now});
                }
                demo::DemoService::sendJson(res,
                                            {{"ticket",
                                              {{"message", text}, {"userID", userId}, {"date", std::to_string(now)}}},
                                             {"message", "پاسخ شما ثبت شد"}});
                return;
            }
            demo::DemoService::sendJson(res, {{"message", "عملیات نامعتبر"}}, 400);
        },
        demo::Access::Session);

    service.get(
        "GetTicket",
        [&service](const httplib::Request &req, httplib::Response &res) {
            const long long userId = service.sessionUser(req).value_or(0);
            const std::string ticketId = demo::account::param(req, "ticketID");
            // Returns a copy of the ticket, so nothing below points into the account state after
            // with() has ended. Both returns spell out the optional because a lambda needs one
            // return type.
            const auto ticket = demo::account::with(service, userId, [&ticketId](demo::account::State &s) {
                for (const auto &t : s.tickets)
                    if (t.id == ticketId)
                        return std::optional<demo::account::Ticket>(t);
                return std::optional<demo::account::Ticket>();
            });
            if (!ticket) {
                demo::DemoService::sendJson(res, {{"message", "تیکت پیدا نشد"}}, 404);
                return;
            }
            Desk &d = desk(service);
            std::vector<Message> messages;
            {
                std::lock_guard lock(d.mutex);
                // Copied under the lock, so the paging below works on a fixed set of messages
                // while others may add answers.
                messages = conversation(d, userId, ticketId);
            }
            const long long perPage = ticketId == kLongTicket ? 500 : std::max(1LL, intParam(req, "per_page", 50));
            const long long page = std::max(1LL, intParam(req, "page", 1));
            const long long total = static_cast<long long>(messages.size());
            nlohmann::json results = nlohmann::json::array();
            // Newest first.
            for (long long n = (page - 1) * perPage; n < std::min(total, page * perPage); ++n) {
                // Counts back from the end. With 7 messages and 3 a page, page 2 has n from 3 to 5
                // and so takes indexes 3, 2 and 1. A page past the end has no n and stays empty.
                const Message &m = messages[std::size_t(total - 1 - n)];
                results.push_back({{"message", m.text},
                                   {"userID", m.userId},
                                   {"user", m.userId == userId ? "کاربر" : "پشتیبانی"},
                                   {"date", m.date}});
            }
            // The page count is rounded up: 7 messages at 3 a page give (7 + 2) / 3 = 3.
            demo::DemoService::sendJson(res,
                                        {{"data",
                                          {{"ID", ticket->id},
                                           {"status", ticket->status},
                                           {"date", messages.empty() ? 0 : messages.front().date},
                                           {"depart", ticket->depart},
                                           {"depart_name", ticket->departName}}},
                                         {"messages",
                                          {{"totalpage", (total + perPage - 1) / perPage}, {"results", results}}}});
        },
        demo::Access::Session);
}
