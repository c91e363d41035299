/*
 * Builds a fixed demo catalogue of titles and people and turns titles into JSON answers. Every
 * value is worked out from an entry's position in its list, so each run gives the same data and
 * changing the order or length of a seed table shifts many values at once. The lists are
 * function-local statics, built at first use and kept until the program ends, which is why lookups
 * can hand out plain pointers into them. Titles draw on the genre list, and a person's works are
 * chosen by position in both lists.
 */
#include "catalogue.h"

#include <algorithm>
#include <array>
#include <utility>

namespace demo::catalogue {

namespace {

// A title in Persian and in English; the Persian one becomes the main title.
struct Seed {
    const char *fa;
    const char *en;
};

// Titles written for the demo; none names a real work.
constexpr std::array<Seed, 32> kFilmSeeds{{
    {"سایه کوه", "Shadow of the Mountain"},
    {"باران شبانه", "Night Rain"},
    {"راه ابریشم", "Silk Road"},
    {"دریای آرام", "Calm Sea"},
    {"آخرین ایستگاه", "Last Station"},
    {"نقشه گمشده", "The Lost Map"},
    {"فانوس دریایی", "The Lighthouse Keeper"},
    {"پرواز سیمرغ", "Flight of the Phoenix Bird"},
    {"خانه کنار رود", "House by the River"},
    {"شهر بی خواب", "Sleepless City"},
    {"ستاره دنباله دار", "The Comet"},
    {"کوچه باغ", "Garden Alley"},
    {"زمستان طولانی", "Long Winter"},
    {"قطار نیمه شب", "Midnight Train"},
    {"صدای باد", "Voice of the Wind"},
    {"کلید طلایی", "The Golden Key"},
    {"جزیره مه", "Island of Mist"},
    {"دوبله شب", "Night Voices"},
    {"آینه", "The Mirror"},
    {"رقص آتش", "Fire Dance"},
    {"کاروان", "The Caravan"},
    {"بازی آخر", "The Last Game"},
    {"نامه بی نشان", "Unsigned Letter"},
    {"باغ انار", "Pomegranate Garden"},
    {"مسافر", "The Traveller"},
    {"ساعت شنی", "The Hourglass"},
    {"برج خاموش", "Silent Tower"},
    {"پل چوبی", "Wooden Bridge"},
    {"ماه پنهان", "Hidden Moon"},
    {"گرگ و میش", "Twilight"},
    {"نبرد دشت", "Battle of the Plain"},
    {"رویای سبز", "Green Dream"},
}};

// Must be as long as the film table, because makeTitles() takes from both in turn. The last entry
// becomes the long-running series, so appending or reordering moves that role to another name.
constexpr std::array<Seed, 32> kSeriesSeeds{{
    {"دریا", "Darya"},
    {"خاندان", "The Household"},
    {"پرونده باز", "Open Case"},
    {"کوهستان", "Highlands"},
    {"شب های تهران", "Tehran Nights"},
    {"بازگشت", "The Return"},
    {"مرز", "The Border"},
    {"آشپزخانه", "The Kitchen"},
    {"راز قلعه", "Secret of the Castle"},
    {"همسایه ها", "Neighbours"},
    {"جاده شمال", "North Road"},
    {"بیمارستان", "The Hospital"},
    {"کارآگاه", "The Detective"},
    {"نسل سوم", "Third Generation"},
    {"بندر", "The Harbour"},
    {"ایستگاه فضایی", "Space Station"},
    {"روزهای مدرسه", "School Days"},
    {"شاه بلوط", "Chestnut"},
    {"سرزمین یخ", "Land of Ice"},
    {"دفتر خاطرات", "The Diary"},
    {"شکارچی", "The Hunter"},
    {"قهوه خانه", "The Teahouse"},
    {"مهاجران", "The Settlers"},
    {"نگهبان", "The Guardian"},
    {"کویر", "The Desert"},
    {"موج", "The Wave"},
    {"سفر زمان", "Time Journey"},
    {"شهرداری", "City Hall"},
    {"خط قرمز", "Red Line"},
    {"داستان های کوتاه", "Short Stories"},
    {"پادشاهی", "The Kingdom"},
    {"آینده", "Tomorrow"},
}};

// Runs parallel to kCountryValues: the same index must mean the same country in both, as titles
// and countries() pair them by position.
constexpr std::array<const char *, 6> kCountries{{"ایران", "ترکیه", "کره جنوبی", "آمریکا", "فرانسه", "ژاپن"}};
constexpr std::array<const char *, 6> kCountryValues{{"iran", "turkey", "south-korea", "usa", "france", "japan"}};
constexpr std::array<std::pair<const char *, const char *>, 5> kLanguages{
    {{"persian", "فارسی"}, {"english", "انگلیسی"}, {"turkish", "ترکی"}, {"korean", "کره ای"}, {"french", "فرانسوی"}}};

constexpr std::array<const char *, 8> kPlots{{
    "ماجرای مردی که پس از سال ها به شهر کودکی اش بازمی گردد.",
    "گروهی از دوستان در سفری کوتاه با رازی قدیمی روبه رو می شوند.",
    "زنی جوان برای نجات خانواده اش تصمیمی دشوار می گیرد.",
    "داستان رقابت دو خانواده بر سر زمینی در شمال.",
    "کارآگاهی کهنه کار پرونده ای را دوباره باز می کند.",
    "سفری پرماجرا از دل کویر تا کناره دریا.",
    "روایت زندگی روزمره ساکنان یک ساختمان قدیمی.",
    "جوانی رویاپرداز در پی ساختن نخستین فیلم خود است.",
}};

std::vector<Genre> makeGenres()
{
    return {{"action", "اکشن"},       {"drama", "درام"},     {"comedy", "کمدی"},       {"crime", "جنایی"},
            {"family", "خانوادگی"},   {"history", "تاریخی"}, {"sci-fi", "علمی تخیلی"}, {"romance", "عاشقانه"},
            {"animation", "انیمیشن"}, {"mystery", "رازآلود"}};
}

// The last series of the list.
constexpr std::size_t kLongRunningIndex = kFilmSeeds.size() + kSeriesSeeds.size() - 1;

// Spreads the properties with remainders of different divisors, so filters on them meet many
// combinations without any random numbers.
std::vector<Title> makeTitles()
{
    const auto &gs = genres();
    std::vector<Title> out;
    const std::size_t n = kFilmSeeds.size() + kSeriesSeeds.size();
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Even positions are films and odd ones series, each halved into its own table: 0 is the
        // first film, 1 the first series, 63 the last series.
        const bool movie = i % 2 == 0;
        const Seed &seed = movie ? kFilmSeeds[i / 2] : kSeriesSeeds[i / 2];
        Title t;
        // Steps of 37 keep the ids unique but not consecutive: 1234500, 1234537 and so on up to
        // 1236831.
        t.postId = 1234500 + static_cast<long long>(i) * 37;
        t.type = movie ? "Movies" : "Series";
        t.title = seed.fa;
        t.titleEn = seed.en;
        // The remainder is taken before the addition, which keeps the number at seven digits:
        // position 2 gives tt1015838.
        t.imdbId = "tt" + std::to_string(1000000 + i * 7919 % 8999999);
        t.year = 1990 + static_cast<int>((i * 7) % 36);
        // Counted in tenths to avoid floating-point rounding in the text: position 1 gives 45 + 13
        // = 58, written as "5.8".
        const int tenth = 45 + static_cast<int>((i * 13) % 46); // 4.5 .. 9.0
        t.rate = std::to_string(tenth / 10) + "." + std::to_string(tenth % 10);
        t.votes = std::to_string(1000 + (i * 7717) % 250000);
        t.percentLike = 50 + static_cast<int>((i * 11) % 50);
        t.genres.push_back(gs[i % gs.size()].slug);
        if (i % 3 == 0)
            t.genres.push_back(gs[(i / 3 + 3) % gs.size()].slug);
        // Sorted by slug, not by order of choice: position 6 picks sci-fi and then history, and
        // stores history first. unique() drops only neighbouring duplicates, so it needs the sort
        // before it.
        std::sort(t.genres.begin(), t.genres.end());
        t.genres.erase(std::unique(t.genres.begin(), t.genres.end()), t.genres.end());
        // Six countries against alternating types means films get the first, third and fifth
        // country, and series the others.
        t.country = kCountries[i % kCountries.size()];
        t.countryValue = kCountryValues[i % kCountryValues.size()];
        // Halving the position gives a film and the series after it the same language, so both
        // types go through all five.
        t.language = kLanguages[(i / 2) % kLanguages.size()].first;
        t.fourK = i % 3 == 0;
        t.threeD = i % 7 == 0;
        // Two dubbed, then two not. A plain even-or-odd rule would have dubbed only films or only
        // series.
        t.dubbed = i % 4 == 0 || i % 4 == 1;
        t.subtitle = i % 3 != 2;
        t.online = i % 5 != 4;
        if (!movie) {
            // Series sit at odd positions, so the remainder is 1 or 3: still airing with 2
            // seasons, or ended with 4. Episodes per season run from 6 to 12.
            t.status = i % 4 == 1 ? "در حال پخش" : "پایان یافته";
            t.seasons = 1 + static_cast<int>(i % 4);
            t.episodesPerSeason = 6 + static_cast<int>(i % 7);
        }
        t.plot = kPlots[i % kPlots.size()];
        // Evenly spread hues, dark enough for white text.
        static constexpr unsigned kPalette[] = {0x7a2e2e, 0x2e4a7a, 0x2e7a4f, 0x6b2e7a, 0x7a5a2e,
                                                0x2e6f7a, 0x4a4a4a, 0x7a2e5c, 0x3b5e2b, 0x5c3b2b};
        t.color = kPalette[i % (sizeof kPalette / sizeof *kPalette)];
        out.push_back(std::move(t));
    }
    // One long-running series, subtitled and dubbed, as large as real ones get: its title
    // answer is the catalogue's largest (the records benchmark reads it).
    Title &longest = out[kLongRunningIndex];
    // Overrides what the formulas gave position 63, an ended, undubbed series of 4 seasons with 6
    // episodes each. It now has 240 episodes instead of 24.
    longest.status = "در حال پخش";
    longest.seasons = 10;
    longest.episodesPerSeason = 24;
    longest.dubbed = longest.subtitle = longest.online = true;
    return out;
}

const char *onOff(bool v) { return v ? "on" : "off"; }

} // namespace

// A relative path with no leading slash; the caller puts the base address in front.
std::string Title::posterPath() const { return "posters/" + std::to_string(postId) + ".jpg"; }

const std::vector<Genre> &genres()
{
    static const std::vector<Genre> g = makeGenres();
    return g;
}

const std::vector<Option> &countries()
{
    static const std::vector<Option> c = [] {
        std::vector<Option> out;
        for (std::size_t i = 0; i < kCountries.size(); ++i)
            out.push_back({kCountryValues[i], kCountries[i]});
        return out;
    }();
    return c;
}

const std::vector<Option> &languages()
{
    static const std::vector<Option> l = [] {
        std::vector<Option> out;
        for (const auto &[value, name] : kLanguages)
            out.push_back({value, name});
        return out;
    }();
    return l;
}

const std::vector<Title> &titles()
{
    static const std::vector<Title> t = makeTitles();
    return t;
}

// Walks the list from the start, which is fine for 64 titles. Gives null for an unknown id, so
// callers must check.
const Title *find(long long postId)
{
    for (const auto &t : titles())
        if (t.postId == postId)
            return &t;
    return nullptr;
}

const Title &longRunningSeries() { return titles()[kLongRunningIndex]; }

namespace {
constexpr std::array<const char *, 8> kMaleNames{{"آرش", "بهرام", "کیان", "داریوش", "پویا", "رضا", "امید", "نیما"}};
constexpr std::array<const char *, 8> kFemaleNames{{"مهسا", "نگار", "سارا", "لیلا", "هستی", "الهام", "شیرین", "پریسا"}};
constexpr std::array<const char *, 4> kSurnames{{"نیک‌پور", "کاویانی", "سپهری", "فرهمند"}};
} // namespace

// Takes what follows the last hyphen of the slug: "person-12" gives "photos/12.jpg". The slug
// format in people() and this path depend on each other.
std::string Person::photoPath() const { return "photos/" + slug.substr(slug.rfind('-') + 1) + ".jpg"; }

const std::vector<Person> &people()
{
    static const std::vector<Person> all = [] {
        std::vector<Person> out;
        // 64 is two genders times eight first names times four surnames, so no full name repeats.
        // More people would start the names over.
        for (std::size_t i = 0; i < 64; ++i) {
            const bool female = i % 2 == 1;
            const auto &first = female ? kFemaleNames : kMaleNames;
            Person p;
            p.slug = "person-" + std::to_string(i + 1);
            // The surname changes after every 16 people: position 17 is the first female name with
            // the second surname.
            p.name = std::string(first[(i / 2) % first.size()]) + " " + kSurnames[(i / 16) % kSurnames.size()];
            p.gender = female ? "female" : "male";
            p.profession = i % 5 == 4 ? "director" : "actor";
            p.imdbId = "nm" + std::to_string(1000000 + i * 7919 % 8999999);
            // Stays between 0x203040 and 0x80909f, so it fits in 24 bits.
            p.color = unsigned(0x203040 + (i * 0x0B1307) % 0x606060);
            out.push_back(std::move(p));
        }
        return out;
    }();
    return all;
}

const Person *findPerson(const std::string &slug)
{
    for (const auto &p : people())
        if (p.slug == slug)
            return &p;
    return nullptr;
}

std::vector<const Title *> worksOf(const Person &p)
{
    // The position comes from the address, so p must be an element of people() itself. A copy
    // would give a meaningless index.
    const std::size_t k = std::size_t(&p - people().data());
    std::vector<const Title *> out;
    for (std::size_t i = 0; i < titles().size(); ++i)
        if (k < 3 || (i + k) % 5 == 0)
            out.push_back(&titles()[i]);
    return out;
}

nlohmann::json toSearchResult(const Title &t, const std::string &baseUrl)
{
    // Apart from postID the values are text, including the year and the like percentage, and flags
    // read "on" or "off". baseUrl is joined without a separator, so it has to end with a slash.
    return {{"postID", t.postId},
            {"type", t.type},
            {"image", baseUrl + t.posterPath()},
            {"rate", t.rate},
            {"votes", t.votes},
            {"title", t.title},
            {"dubbed", onOff(t.dubbed)},
            {"subtitle", onOff(t.subtitle)},
            {"percent_like", std::to_string(t.percentLike)},
            {"release", std::to_string(t.year)},
            {"online", onOff(t.online)},
            {"plot", t.plot},
            {"status", t.status}};
}

nlohmann::json toJson(const Title &t, const std::string &baseUrl)
{
    // Starts from the search answer so that the fields both share cannot drift apart. The season
    // counts added here are numbers, not text.
    nlohmann::json j = toSearchResult(t, baseUrl);
    j["title_en"] = t.titleEn;
    j["imdbid"] = t.imdbId;
    j["genres"] = t.genres;
    j["country"] = t.country;
    j["seasons"] = t.seasons;
    j["episodes_per_season"] = t.episodesPerSeason;
    return j;
}

} // namespace demo::catalogue
