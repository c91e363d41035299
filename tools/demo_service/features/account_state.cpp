/*
 * Builds the demo accounts' state on demand and keeps it in memory until a reset. `States::of`
 * creates the one shared object and hooks `reset` into the service. `get` then looks a user up or
 * builds the state from the account, the user fixture and the generated tickets. `get` takes no
 * lock, so its caller must hold `mutex`, as `with` does, for as long as it uses the returned
 * reference. `reset` takes the lock on its own.
 */
#include "account_state.h"

#include "auth.h"

namespace demo::account {

namespace {

// 23 tickets across the three states; a few closed ones carry "status" 4.
std::vector<Ticket> ticketsOf(long long userId)
{
    // Any other user starts with an empty ticket list.
    if (userId != 42)
        return {};
    static const char *const titles[] = {"پخش نشدن زیرنویس فارسی",     "مشکل در پرداخت اشتراک",
                                         "کیفیت پایین پخش آنلاین",     "درخواست بازگشت وجه",
                                         "عدم نمایش قسمت جدید سریال",  "خطا در ورود با کد",
                                         "قطع شدن صدا در میانه فیلم",  "تغییر ایمیل حساب",
                                         "دانلود نیمه کاره می ماند",   "پیشنهاد افزودن فیلم",
                                         "تمدید خودکار اشتراک",        "زیرنویس با تصویر همزمان نیست",
                                         "مشکل نمایش در تلویزیون",     "فاکتور خرید اشتراک",
                                         "گم شدن لیست تماشا",          "کد تخفیف اعمال نمی شود",
                                         "نسخه دوبله موجود نیست",      "کندی بارگذاری صفحه اصلی",
                                         "خطای سرور هنگام پخش",        "درخواست حذف حساب",
                                         "مشکل در بازیابی رمز عبور",   "عدم ثبت ادامه تماشا",
                                         "سوال درباره اشتراک خانوادگی"};
    static const char *const departs[][2] = {{"1", "پشتیبانی فنی"}, {"2", "مالی"}, {"3", "محتوا"}};
    std::vector<Ticket> out;
    for (int i = 0; i < 23; ++i) {
        Ticket t;
        // Ids fall from 5123 at i = 0 to 5101 at i = 22, in step with the dates below, so the list
        // runs newest first.
        t.id = std::to_string(5100 + 23 - i);
        t.title = titles[i];
        switch (i % 3) {
        case 0:
            t.statusCode = "u-answer";
            t.statusText = "در انتظار پاسخ";
            t.status = 1;
            break;
        case 1:
            t.statusCode = "answer";
            t.statusText = "پاسخ داده شده";
            t.status = 2;
            break;
        default:
            t.statusCode = "closed";
            t.statusText = "بسته شده";
            // This branch gets i = 2, 5, 8, 11, 14, 17 and 20; the odd ones (5, 11, 17) become 4
            // and the rest 3, while the status code stays "closed" for both.
            t.status = i % 2 ? 4 : 3;
            break;
        }
        // The day counts down from 26 to 04, zero-padded below 10, and the minutes count up from
        // 10 to 32: i = 17 gives "1405/09/09 14:27".
        t.date = "1405/09/" + std::string(26 - i < 10 ? "0" : "") + std::to_string(26 - i)
                 + " 14:" + std::to_string(10 + i);
        t.depart = departs[i % 3][0];
        t.departName = departs[i % 3][1];
        out.push_back(std::move(t));
    }
    return out;
}

} // namespace

States &States::of(DemoService &service)
{
    // The initializer runs once, so the reset hook is registered once, and later calls get the
    // object bound to the first service. It is not deleted, which keeps the pointer held by the
    // hook valid.
    static States *states = [&service] {
        auto *s = new States(service);
        service.onReset([s] { s->reset(); });
        return s;
    }();
    return *states;
}

void States::reset()
{
    // The mutex is not recursive: calling this from inside `with` would deadlock. Clearing also
    // ends the life of every reference `get` has returned.
    std::lock_guard lock(mutex);
    m_states.clear();
}

State &States::get(long long userId)
{
    for (auto &s : m_states)
        if (s.userId == userId)
            return s;
    State s;
    s.userId = userId;
    // A user id without an account still gets a state, with these fields left blank.
    if (const auto account = auth::Accounts::of(m_service).byId(userId)) {
        s.userName = account->username;
        s.email = account->email;
        s.mobile = account->mobile;
        s.displayName = account->displayName;
        s.gender = account->gender;
    }
    // A missing or malformed fixture throws before anything is stored, so the next call builds the
    // state again.
    const auto user = m_service.fixture("user.json");
    if (userId == 42) {
        s.firstName = "سارا";
        s.lastName = "محمدی";
        s.description = "علاقه مند به فیلم های کلاسیک";
        s.reqCount = user.value("req_count", 0LL);
        // The fixture holds this count as a string, unlike "req_count"; text that does not start
        // with a number makes `stoll` throw.
        s.watchlistCount = std::stoll(user.value("count_watchlist", std::string("0")));
        s.transactionsCount = 45; // the payments of getUserTransactions
    }
    s.tickets = ticketsOf(userId);
    // Growing the vector can move the existing states, another reason not to keep a reference past
    // the lock.
    m_states.push_back(std::move(s));
    return m_states.back();
}

// A request parameter wins over the body. A missing key and a non-string JSON value both give an
// empty string, so callers can't tell them from an empty value.
std::string param(const httplib::Request &req, const char *key)
{
    if (req.has_param(key))
        return req.get_param_value(key);
    if (req.method == "POST") {
        const auto body = DemoService::jsonBody(req);
        if (body.is_object() && body.contains(key) && body[key].is_string())
            return body[key].get<std::string>();
    }
    return {};
}

} // namespace demo::account
