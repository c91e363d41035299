/*
 * Holds one in-memory store of watchlists, generated archive lists followed by the demo user's
 * own, and serves endpoints that page through them, save or unsave one, and create, edit or delete
 * a user's own. Callers take the store's mutex, call ensure to build the data on first use, and
 * keep the lock while they hold pointers into the list vector. Saved lists are kept apart as ids
 * for each user, so saving does not alter a list. After a list action the user's count goes to the
 * account state once the mutex is free, and a service reset rebuilds the store.
 */
#include "watchlists.h"

#include "account_state.h"
#include "catalogue/catalogue.h"
#include "title_data.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

namespace demo::watchlists {

namespace {

using nlohmann::json;

struct List {
    long long id = 0;
    long long owner = 0;
    std::string ownerName;
    std::string title;
    std::string content;
    std::string type; // "1" films, "2" series
    std::string date;
    std::vector<long long> items; // post ids, in the order they were added
};

constexpr const char *kWords[] = {"بهترین",   "محبوب",
                                  "کلاسیک",   "شبانه",
                                  "خانوادگی", "هیجان‌انگیز",
                                  "آرام",     "فراموش‌نشدنی"};
constexpr const char *kKinds[] = {"فیلم‌های", "سریال‌های", "داستان‌های",
                                  "انتخاب‌های"};
constexpr const char *kOwners[] = {"مهسا", "آرش", "نگار", "کیان", "لیلا", "پویا"};
constexpr int kArchiveLists = 44;
constexpr int kOwnLists = 23;
constexpr long long kOwnFirstId = 500;
constexpr long long kDemoUser = 42;

struct Store {
    // Guards all the members below. The methods do not lock it themselves, so their callers must
    // hold it.
    std::mutex mutex;
    std::vector<List> lists;
    // A deleted list's id may stay in these sets. That does no harm, because readers start from
    // the existing lists and ids are not handed out twice between resets.
    std::map<long long, std::set<long long>> saved; // user -> list ids
    // Generated ids are 1 to 44 for the archive and 501 to 523 for the demo user, so ids counted
    // up from 1000 meet neither range.
    long long nextId = 1000;
    bool made = false;

    // Throws away all lists and saves and builds the same data again, since everything is derived
    // from the loop index and the catalogue. Pointers from find are invalid afterwards.
    void make()
    {
        lists.clear();
        saved.clear();
        nextId = 1000;
        const auto &titles = demo::catalogue::titles();
        // Walks the catalogue from start, wrapping round, and takes titles of the wanted kind
        // during the first full round. After that either kind is taken, so the loop ends even when
        // one kind is scarce, and a title may stand in a list twice. The catalogue must not be
        // empty, or the modulo would divide by zero.
        const auto itemsFrom = [&titles](std::size_t start, std::size_t count, bool films) {
            std::vector<long long> out;
            for (std::size_t i = 0; out.size() < count; ++i) {
                const auto &t = titles[(start + i) % titles.size()];
                // Long lists repeat the catalogue once it runs out of a kind.
                if (t.isMovie() == films || i >= titles.size())
                    out.push_back(t.postId);
            }
            return out;
        };
        for (int i = 0; i < kArchiveLists; ++i) {
            List l;
            l.id = i + 1;
            // Owners run from 100 to 105, so no archive list belongs to the demo user or enters
            // that user's count.
            l.owner = 100 + i % 6;
            l.ownerName = kOwners[i % 6];
            // Every third list holds series: i = 2 gives list 3 with type "2", and its title takes
            // the series word from kKinds.
            const bool films = i % 3 != 2;
            l.title = std::string(kKinds[films ? (i % 2 ? 0 : 2) : 1]) + " " + kWords[i % 8];
            l.content = "لیستی از " + l.title;
            l.type = films ? "1" : "2";
            // The month stays one digit, 1 to 9, after the fixed 0, and the day stays two digits,
            // 10 to 27: i = 10 gives "1403/02/20".
            l.date = "1403/0" + std::to_string(1 + i % 9) + "/" + std::to_string(10 + i % 18);
            // The first list has 130 entries, which is 7 pages at the default 20 of the list
            // endpoint. The others have 6 to 20.
            l.items = itemsFrom(std::size_t(i) * 3, i == 0 ? 130 : 6 + std::size_t(i % 15), films);
            lists.push_back(std::move(l));
        }
        for (int i = 0; i < kOwnLists; ++i) {
            List l;
            l.id = kOwnFirstId + i + 1;
            l.owner = kDemoUser;
            l.ownerName = "سارا محمدی";
            // Every fourth own list holds series, the first of them being i = 3 with id 504.
            const bool films = i % 4 != 3;
            l.title = std::string(films ? "فیلم‌های " : "سریال‌های ") + kWords[(i + 3) % 8] + " "
                      + std::to_string(i + 1);
            l.content = "لیست شخصی من";
            l.type = films ? "1" : "2";
            l.date = "1403/05/" + std::to_string(10 + i % 18);
            // Own lists other than the first have 10 to 15 entries, so they meet the minimum of 10
            // that the add and setitems actions demand.
            l.items = itemsFrom(std::size_t(i) * 5, i == 0 ? 130 : 10 + std::size_t(i % 6), films);
            lists.push_back(std::move(l));
        }
        made = true;
    }
    void ensure()
    {
        if (!made)
            make();
    }
    // Compares ids as text, so input that is not a number simply matches nothing and "07" does not
    // find list 7. The pointer holds only until the vector changes and while the lock is held.
    List *find(const std::string &id)
    {
        for (auto &l : lists)
            if (std::to_string(l.id) == id)
                return &l;
        return nullptr;
    }
    long long owned(long long user) const
    {
        return std::count_if(lists.begin(), lists.end(), [user](const List &l) { return l.owner == user; });
    }
};

Store &store()
{
    // Made on the first call, once even when several threads arrive together. The lists are still
    // empty then, which is why users call ensure.
    static Store s;
    return s;
}

// Values below 1 are raised to 1, so page "0" or "-3" means the first page. Missing or unreadable
// text, or a number too large for long long, gives the fallback.
long long param(const httplib::Request &req, const char *key, long long fallback)
{
    try {
        return std::max(1LL, std::stoll(req.get_param_value(key)));
    } catch (...) {
        return fallback;
    }
}

json imagesOf(const List &l, const std::string &base)
{
    json out = json::array();
    // Stops at four posters, not at four entries: an id the catalogue does not know is passed over
    // and a later one takes its place.
    for (std::size_t i = 0; i < l.items.size() && out.size() < 4; ++i)
        if (const auto *t = demo::catalogue::find(l.items[i]))
            out.push_back(base + t->posterPath());
    return out;
}

json card(const List &l, const std::string &base)
{
    return {{"ID", std::to_string(l.id)},
            {"user_name", l.ownerName},
            {"title", l.title},
            {"user_id", std::to_string(l.owner)},
            {"count", static_cast<long long>(l.items.size())},
            {"date", l.date},
            {"type", l.type},
            {"images", imagesOf(l, base)}};
}

// Pages count from 1. With 44 lists and 18 a page, page 2 covers indexes 18 to 35 and the total is
// (44 + 17) / 18 = 3. A page past the end gives empty results, and an empty input still reports
// one page.
json pageOf(const std::vector<const List *> &all, long long page, long long perPage, const std::string &base)
{
    json results = json::array();
    for (long long i = (page - 1) * perPage;
         i < std::min<long long>(static_cast<long long>(all.size()), page * perPage); ++i)
        results.push_back(card(*all[std::size_t(i)], base));
    const long long total = std::max<long long>(1, (static_cast<long long>(all.size()) + perPage - 1) / perPage);
    return {{"totalpage", total}, {"results", results}};
}

// Keeps the order and any repeats of the ids it accepts. An empty or non-numeric part makes stoll
// throw and is dropped alone, as is an id the catalogue lacks, so "12,,abc,15" can yield at most
// 12 and 15.
std::vector<long long> parseIds(const std::string &text)
{
    std::vector<long long> out;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        try {
            if (demo::catalogue::find(std::stoll(part)))
                out.push_back(std::stoll(part));
        } catch (...) {
        }
    }
    return out;
}

// Must be called without the store's mutex. The user endpoint calls ownCount, which takes that
// mutex, from inside account::with, and calling with under the mutex would nest the two the other
// way round.
void countFollows(DemoService &service, long long user, long long count)
{
    demo::account::with(service, user, [count](demo::account::State &s) { s.watchlistCount = count; });
}

} // namespace

void savedLists(DemoService &service, const httplib::Request &req, httplib::Response &res)
{
    auto &s = store();
    std::lock_guard lock(s.mutex);
    s.ensure();
    const long long user = service.sessionUser(req).value_or(0);
    // These pointers lead into the store's vector, so the lock stays held until the answer is
    // built. The results follow the store's order, not the order in which the user saved them.
    std::vector<const List *> all;
    for (const auto &l : s.lists)
        if (s.saved[user].count(l.id))
            all.push_back(&l);
    DemoService::sendJson(res,
                          pageOf(all, param(req, "page", 1), param(req, "per_page", 18), demo::titles::baseOf(req)));
}

// Saves the first count lists of the store for the user, stopping at the end when there are fewer.
// The target is a set, so repeating the call adds nothing twice.
void saveArchiveLists(long long user, int count)
{
    auto &s = store();
    std::lock_guard lock(s.mutex);
    s.ensure();
    for (int i = 0; i < count && i < int(s.lists.size()); ++i)
        s.saved[user].insert(s.lists[std::size_t(i)].id);
}

long long ownCount(long long user)
{
    auto &s = store();
    std::lock_guard lock(s.mutex);
    s.ensure();
    return s.owned(user);
}

} // namespace demo::watchlists

// The users' lists: the archive, a list's titles with the user's save toggle, and the
// user's own lists with their actions.
KIVOREL_DEMO_FEATURE(watchlists)
{
    using demo::watchlists::List;
    using demo::watchlists::store;
    using nlohmann::json;
    service.onReset([] {
        auto &s = store();
        // Locked here because make does not lock, and a request may be reading the lists at the
        // same moment.
        std::lock_guard lock(s.mutex);
        s.make();
    });

    service.get("archive_list", [](const httplib::Request &req, httplib::Response &res) {
        auto &s = store();
        std::lock_guard lock(s.mutex);
        s.ensure();
        std::vector<const List *> all;
        // Leaves out the demo user's first three lists, 501 to 503, and shows the other lists,
        // including ones added later. The generated data gives 44 + 20 = 64 lists, or 4 pages of
        // 18.
        for (const auto &l : s.lists)
            if (l.owner != demo::watchlists::kDemoUser || l.id > demo::watchlists::kOwnFirstId + 3)
                all.push_back(&l);
        demo::DemoService::sendJson(res, demo::watchlists::pageOf(all, demo::watchlists::param(req, "page", 1),
                                                                  demo::watchlists::param(req, "per_page", 18),
                                                                  demo::titles::baseOf(req)));
    });

    service.get("lists", [&service](const httplib::Request &req, httplib::Response &res) {
        auto &s = store();
        std::lock_guard lock(s.mutex);
        s.ensure();
        const auto *l = s.find(req.get_param_value("list_id"));
        if (!l) {
            demo::DemoService::sendJson(res, {{"data", nullptr}, {"totalpage", 1}, {"items", json::array()}});
            return;
        }
        const long long page = demo::watchlists::param(req, "page", 1);
        const long long perPage = demo::watchlists::param(req, "per_page", 20);
        const auto user = service.sessionUser(req);
        const std::string base = demo::titles::baseOf(req);
        json items = json::array();
        for (long long i = (page - 1) * perPage;
             i < std::min<long long>(static_cast<long long>(l->items.size()), page * perPage); ++i) {
            // An id without a catalogue title is left out of the page but still counts in
            // totalpage, so a page can be shorter than per_page.
            if (const auto *t = demo::catalogue::find(l->items[std::size_t(i)])) {
                json item = demo::catalogue::toSearchResult(*t, base);
                item["postID"] = std::to_string(t->postId);
                item["playonline"] = t->online;
                items.push_back(item);
            }
        }
        const long long total = std::max<long long>(1,
                                                    (static_cast<long long>(l->items.size()) + perPage - 1) / perPage);
        // This endpoint is registered without Access::Session, so there may be no user. The test
        // comes before the dereference, and a guest gets "no".
        const bool saved = user && s.saved[*user].count(l->id);
        demo::DemoService::sendJson(res, {{"data",
                                           {{"title", l->title},
                                            {"content", l->content},
                                            {"user_id", std::to_string(l->owner)},
                                            {"watchlist", saved ? "yes" : "no"}}},
                                          {"totalpage", total},
                                          {"items", items}});
    });

    service.post(
        "removeAddListWish",
        [&service](const httplib::Request &req, httplib::Response &res) {
            const json body = demo::DemoService::jsonBody(req);
            std::string id;
            // The id may come as text or as a number: dump turns 501 into "501", the form find
            // compares. Without the key the id stays empty and no list matches.
            if (body.is_object() && body.contains("ListID"))
                id = body["ListID"].is_string() ? body["ListID"].get<std::string>() : body["ListID"].dump();
            auto &s = store();
            std::lock_guard lock(s.mutex);
            s.ensure();
            const auto *l = s.find(id);
            if (!l) {
                demo::DemoService::sendJson(res, {{"flag", false}, {"message", "لیست پیدا نشد"}});
                return;
            }
            auto &mine = s.saved[*service.sessionUser(req)];
            // The new state, read before the set changes: true means the list was not saved and is
            // now added. The same value picks the message and is sent as flag.
            const bool now = !mine.count(l->id);
            if (now)
                mine.insert(l->id);
            else
                mine.erase(l->id);
            demo::DemoService::sendJson(res, {{"flag", now}, {"message", now ? "لیست ذخیره شد" : "لیست حذف شد"}});
        },
        demo::Access::Session);

    service.get(
        "publicWatchList",
        [&service](const httplib::Request &req, httplib::Response &res) {
            auto &s = store();
            std::lock_guard lock(s.mutex);
            s.ensure();
            const long long user = *service.sessionUser(req);
            const long long page = demo::watchlists::param(req, "page", 1);
            const long long perPage = demo::watchlists::param(req, "per_page", 20);
            const std::string base = demo::titles::baseOf(req);
            std::vector<const List *> mine;
            for (const auto &l : s.lists)
                if (l.owner == user)
                    mine.push_back(&l);
            // The newest first.
            std::reverse(mine.begin(), mine.end());
            json out = json::array();
            for (long long i = (page - 1) * perPage;
                 i < std::min<long long>(static_cast<long long>(mine.size()), page * perPage); ++i) {
                const List &l = *mine[std::size_t(i)];
                out.push_back({{"ID", std::to_string(l.id)},
                               {"title", l.title},
                               {"user_id", std::to_string(l.owner)},
                               {"content", l.content},
                               {"userName", l.ownerName},
                               {"type_name", l.type == "1" ? "فیلم" : "سریال"},
                               {"type", l.type},
                               {"count", static_cast<long long>(l.items.size())},
                               {"date", l.date},
                               {"images", demo::watchlists::imagesOf(l, base)}});
            }
            // The answer is a bare array without a page total, so a page past the end shows only
            // as an empty array.
            demo::DemoService::sendJson(res, out);
        },
        demo::Access::Session);

    service.get(
        "publicWatchListActions",
        [&service](const httplib::Request &req, httplib::Response &res) {
            auto &s = store();
            const long long user = *service.sessionUser(req);
            const std::string action = req.get_param_value("action");
            json answer;
            // Declared outside the block so that the count taken under the lock can be passed on
            // after the lock is released.
            long long count = 0;
            {
                std::lock_guard lock(s.mutex);
                s.ensure();
                auto *l = s.find(req.get_param_value("listID"));
                // Decided once, before any change. After a removal l no longer points at the same
                // list, so the answers below use this flag and not l. A missing list and another
                // user's list get the same refusal.
                const bool own = l && l->owner == user;
                if (action == "remove") {
                    if (own)
                        s.lists.erase(std::remove_if(s.lists.begin(), s.lists.end(),
                                                     [l](const List &x) { return &x == l; }),
                                      s.lists.end());
                    answer = own ? json{{"flag", true}, {"message", "لیست حذف شد"}}
                                 : json{{"flag", false}, {"message", "لیست پیدا نشد"}};
                } else if (action == "edit") {
                    if (own) {
                        l->title = req.get_param_value("name_list");
                        l->content = req.get_param_value("list_content");
                        l->type = req.get_param_value("type_list") == "2" ? "2" : "1";
                    }
                    answer = {{"flag", own}, {"message", own ? "ذخیره شد" : "لیست پیدا نشد"}};
                } else if (action == "add" || action == "setitems") {
                    const auto ids = demo::watchlists::parseIds(req.get_param_value("postIDs"));
                    // Counts the ids left after parsing, so ten sent ids with one unknown leave 9
                    // and are refused. This comes before the ownership answer, so a short setitems
                    // gets this message whoever owns the list.
                    if (ids.size() < 10) {
                        answer = {{"flag", false}, {"message", "لیست باید حداقل شامل ۱۰ آیتم باشد"}};
                    } else if (action == "add") {
                        List n;
                        // Taken and raised under the lock, so two requests at once cannot get the
                        // same id.
                        n.id = s.nextId++;
                        n.owner = user;
                        n.ownerName = "سارا محمدی";
                        n.title = req.get_param_value("name_list");
                        n.content = req.get_param_value("list_content");
                        n.type = req.get_param_value("type_list") == "2" ? "2" : "1";
                        n.date = "1403/06/01";
                        n.items = ids;
                        s.lists.push_back(std::move(n));
                        answer = {{"flag", true}, {"message", "لیست ساخته شد"}};
                    } else {
                        // Replaces the whole content and adds nothing to the old entries. The
                        // title, type and date stay as they were.
                        if (own)
                            l->items = ids;
                        answer = {{"flag", own}, {"message", own ? "ذخیره شد" : "لیست پیدا نشد"}};
                    }
                } else {
                    answer = {{"flag", false}, {"message", "درخواست نامعتبر"}};
                }
                // Counted after the action and under the same lock, so it includes the list just
                // added or leaves out the one just removed.
                count = s.owned(user);
            }
            demo::watchlists::countFollows(service, user, count);
            demo::DemoService::sendJson(res, answer);
        },
        demo::Access::Session);
}
