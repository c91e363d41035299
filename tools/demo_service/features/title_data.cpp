/*
 * Builds the title list from the catalogue and turns titles into the JSON of detail, playback,
 * download and comment answers. load() has to run first, and before requests are served, as the
 * list is read without a lock; find() returns pointers into it that a later load() invalidates.
 * Many figures are computed from a title's post id or index, so they repeat from run to run. The
 * places where users stopped are kept apart, in three maps under one mutex, and override the
 * built-in defaults when an answer is made.
 */
#include "title_data.h"

#include "catalogue/catalogue.h"
#include "user_marks.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <mutex>
#include <tuple>

namespace demo::titles {

using nlohmann::json;

namespace {

// In catalogue order, with each title's index equal to its position here; neighbours() relies on
// that.
std::vector<Title> g_titles;

// Every quality listed here needs an entry in both tables below, because movieLink() reads them
// with at(), which throws for a missing key.
const std::vector<std::string> kQualities = {"1080", "720", "480"};

const std::map<std::string, std::string> kResolution = {{"1080", "1920x1080"}, {"720", "1280x720"}, {"480", "854x480"}};
const std::map<std::string, std::string> kSize = {{"1080", "2.1 GB"}, {"720", "1.1 GB"}, {"480", "540 MB"}};

const std::vector<std::string> kCommenters = {"مریم", "علی رضایی", "نیما", "شیرین ک.", "حامد", "پریسا", "امید", "زهره"};

const std::vector<std::string> kSayings = {
    "بازی‌ها فوق‌العاده بود، مخصوصاً صحنه‌ی پایانی.",
    "دوبله‌اش خیلی خوب درآمده، ممنون از تیم.",
    "ریتم قسمت‌های میانی کمی کند بود ولی ارزش دیدن دارد.",
    "موسیقی متن را خیلی دوست داشتم.",
    "آخرش را اصلاً انتظار نداشتم؛ قاتل خود ناخدا بود!",
    "کیفیت ۱۰۸۰ بدون مکث پخش شد، عالی.",
    "زیرنویس چند جا با صدا هماهنگ نبود.",
    "از کارگردانی‌اش لذت بردم، منتظر فصل بعد هستم.",
};

const std::vector<std::string> kReplies = {
    "موافقم، من هم همین حس را داشتم.",
    "به نظر من برعکس، پایانش قابل حدس بود.",
    "لطفاً لو ندهید!",
};

// Indexed from 0. seasonName() tests for ten entries, so change both together; the eleventh
// season, s = 10, is named "11".
const char *kSeasonNames[] = {"اول", "دوم", "سوم", "چهارم", "پنجم", "ششم", "هفتم", "هشتم", "نهم", "دهم"};

// The season's own name; the client puts "فصل" before it.
std::string seasonName(int s) { return s < 10 ? kSeasonNames[s] : std::to_string(s + 1); }

std::string str(const json &j, const char *key)
{
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

// Expects a base that ends in a slash, as baseOf() returns it.
std::string clip(const std::string &base, const std::string &quality)
{
    return base + "media/clips/clip_" + quality + ".mp4";
}

std::string captions(const std::string &base) { return base + "media/clips/captions.vtt"; }

// Guards the three maps below, which savePlace() changes together.
std::mutex g_placesMutex;
// (user, post id, season, part) -> place, and the newest key per (user, post id).
std::map<std::tuple<long long, long long, int, int>, Place> g_places;
// Holds a key into g_places rather than a second copy of the place, so the two can't disagree.
std::map<std::pair<long long, long long>, std::tuple<long long, long long, int, int>> g_lastPlace;
std::map<long long, std::vector<long long>> g_reported; // user -> post ids, newest first

} // namespace

// Stores the place and marks it as the title's newest in one locked step, so lastPlace() can't
// meet a key whose place isn't there yet. A film's place goes under season -1 and part -1, the key
// filmPlace() looks up.
void savePlace(long long user, long long postId, const Place &place)
{
    std::lock_guard lock(g_placesMutex);
    const auto key = std::make_tuple(user, postId, place.season, place.part);
    g_places[key] = place;
    g_lastPlace[{user, postId}] = key;
    auto &ids = g_reported[user];
    // Removing the id before inserting it moves the title to the front without a duplicate: saving
    // 9 turns 5, 9, 3 into 9, 5, 3.
    ids.erase(std::remove(ids.begin(), ids.end(), postId), ids.end());
    ids.insert(ids.begin(), postId);
}

// Returns a copy made under the lock, empty for a user who has saved nothing.
std::vector<long long> reportedTitles(long long user)
{
    std::lock_guard lock(g_placesMutex);
    const auto it = g_reported.find(user);
    return it == g_reported.end() ? std::vector<long long>() : it->second;
}

// Needs the exact season and part, both counted from 0 for a series.
std::optional<Place> placeOf(long long user, long long postId, int season, int part)
{
    std::lock_guard lock(g_placesMutex);
    const auto it = g_places.find({user, postId, season, part});
    return it == g_places.end() ? std::nullopt : std::optional<Place>(it->second);
}

std::optional<Place> lastPlace(long long user, long long postId)
{
    std::lock_guard lock(g_placesMutex);
    const auto last = g_lastPlace.find({user, postId});
    if (last == g_lastPlace.end())
        return std::nullopt;
    // at() finds its key because savePlace() writes the place before the key and nothing here
    // erases from g_places.
    return g_places.at(last->second);
}

// Spreads the kinds of caption file over the episodes by (season + episode) % 6, both from 0. The
// fourth episode of the first season gives 3, "plain", and so the shared file; the first of the
// second season gives 1, "tags".
std::string episodeCaptions(const std::string &base, int season, int episode)
{
    static const char *kinds[] = {"crlf", "tags", "notes", "plain", "latin1", "error"};
    const char *kind = kinds[std::size_t(season + episode) % 6];
    // Wrapped in a string because comparing two char pointers would compare addresses, not text.
    return std::string(kind) == "plain" ? captions(base) : base + "captions/" + kind + ".vtt";
}

namespace {

// The versions a title is offered in: subtitled and/or dubbed; the original alone is
// listed as the subtitled version, which the player falls back to.
std::vector<std::string> versions(const Title &t)
{
    // Never ends up empty, so every quality gets at least one entry. The spelling "dubled" is
    // compared literally by the link builders.
    std::vector<std::string> out;
    if (t.subtitle || !t.dubbed)
        out.push_back("subtitle");
    if (t.dubbed)
        out.push_back("dubled");
    return out;
}

// Takes people in a row from the list, starting at the post id plus the offset and wrapping round.
// titleRecord() asks for five from offset 0 as cast and one from offset 5 as director, so the two
// differ while the list has six people or more.
json cast(const Title &t, int count, int offset, const char *taxonomy)
{
    json out = json::array();
    // People of the demo's people list, so their pages have works.
    const auto &people = catalogue::people();
    for (int i = 0; i < count; ++i) {
        const std::size_t k = std::size_t(t.postID + offset + i) % people.size();
        out.push_back({{"image", ""},
                       {"name", people[k].name},
                       {"slug", people[k].slug},
                       {"taxonomy", taxonomy},
                       {"term_id", 900 + static_cast<long long>(k)}});
    }
    return out;
}

// Everything but the name and taxonomy is fixed or follows from the id: 305 gives the slug
// "term-305" and a count of 12 + 25 = 37.
json term(const std::string &name, long long id, const char *taxonomy)
{
    return {{"count", 12 + id % 40}, {"description", ""},     {"filter", "raw"},
            {"name", name},          {"parent", 0},           {"slug", "term-" + std::to_string(id)},
            {"taxonomy", taxonomy},  {"image", ""},           {"term_group", 0},
            {"term_id", id},         {"term_taxonomy_id", id}};
}

} // namespace

// The base votes and the users' stored ones.
long long likeDisCount(const Title &t)
{
    // The invented base lies between 40 and 339: post id 1234 gives 40 + 34 = 74, to which the
    // stored votes are added.
    const auto [likes, dislikes] = marks::votesOn(t.postID);
    return 40 + t.postID % 300 + likes + dislikes;
}

// Mixes stored votes into the title's own percentage. The base must stay the same as in
// likeDisCount(), or the two figures shown together stop matching.
std::string percentLike(const Title &t)
{
    const long long base = 40 + t.postID % 300;
    const auto [likes, dislikes] = marks::votesOn(t.postID);
    // Without stored votes the figure is returned as it is, since the whole-number steps below
    // would lower it: a base of 41 at 87 % gives 35 likes, and 3500 / 41 is 85.
    if (likes + dislikes == 0)
        return std::to_string(t.percentLike);
    // With a base of 100 at 80 % and one stored dislike, liked is 80 and the result 8000 / 101 =
    // 79.
    const long long liked = base * t.percentLike / 100 + likes;
    return std::to_string(liked * 100 / (base + likes + dislikes));
}

namespace {

// The short form used in rows. Flags are sent as "on" and "off", and a film has empty part and
// season texts.
json item(const Title &o, const std::string &base)
{
    return {{"postID", o.postID},
            {"type", o.type},
            {"image", base + o.image},
            {"rate", o.rate},
            {"title", o.title},
            {"dubbed", o.dubbed ? "on" : "off"},
            {"release", o.year},
            {"subtitle", o.subtitle ? "on" : "off"},
            {"part", o.isSeries() ? std::to_string(o.episodes) : ""},
            {"season", o.isSeries() ? std::to_string(o.seasons) : ""},
            {"online", o.online ? "on" : "off"},
            {"percent_like", percentLike(o)},
            {"plot", o.plot},
            {"status", o.status}};
}

// The titles after `t` in the catalogue (wrapping round), at most `count`.
template <class Pred>
std::vector<const Title *> neighbours(const Title &t, std::size_t count, Pred keep)
{
    // Starting at k = 1 and stopping before a full round leaves out the title itself. In a list of
    // 20, index 18 is followed by 19, 0, 1 and so on. The pointers last until the next load().
    std::vector<const Title *> out;
    for (std::size_t k = 1; k < g_titles.size() && out.size() < count; ++k) {
        const Title &o = g_titles[(std::size_t(t.index) + k) % g_titles.size()];
        if (keep(o))
            out.push_back(&o);
    }
    return out;
}

// With sameKind true the row holds films for a film and series for a series; with false it holds
// the other kind. It is shorter than count when the catalogue has too few.
json row(const Title &t, const std::string &base, const char *title, const char *taxonomy, bool sameKind,
         std::size_t count = 8)
{
    json items = json::array();
    for (const Title *o :
         neighbours(t, count, [&](const Title &o) { return (o.isSeries() == t.isSeries()) == sameKind; }))
        items.push_back(item(*o, base));
    return {{"title", title}, {"taxonomy", taxonomy}, {"archiveID", "12"}, {"items", items}};
}

// Takes up to twelve following titles of either kind. Its entries differ from item(): they carry
// votes and leave out the status.
json related(const Title &t, const std::string &base)
{
    json out = json::array();
    for (const Title *p : neighbours(t, 12, [](const Title &) { return true; })) {
        const Title &o = *p;
        out.push_back({{"postID", o.postID},
                       {"type", o.type},
                       {"image", base + o.image},
                       {"rate", o.rate},
                       {"votes", o.vote},
                       {"title", o.title},
                       {"dubbed", o.dubbed ? "on" : "off"},
                       {"online", o.online ? "on" : "off"},
                       {"percent_like", percentLike(o)},
                       {"subtitle", o.subtitle ? "on" : "off"},
                       {"part", o.isSeries() ? std::to_string(o.episodes) : ""},
                       {"season", o.isSeries() ? std::to_string(o.seasons) : ""},
                       {"release", o.year},
                       {"plot", o.plot}});
    }
    return out;
}

// A download file of the demo's "dl/" endpoint: a name of its own (title, episode,
// quality) and a size by quality, small enough for tests to finish quickly.
std::string downloadName(const Title &t)
{
    // Only spaces change here; other characters are left for pathEncoded(), which downloadFile()
    // applies to the finished name.
    std::string name;
    for (char c : t.title)
        name += (c == ' ') ? '.' : c;
    return name;
}

// Also encodes "/", so a title containing one still makes a single path segment. Encode a name
// once only, as a second pass would turn each "%" into "%25".
std::string pathEncoded(const std::string &s)
{
    static const char *hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string downloadFile(const std::string &base, const std::string &name, const std::string &quality)
{
    // 6, 3 and 1.5 MiB in bytes; a quality other than the first two gets the smallest. These are
    // the real sizes, unrelated to the larger ones kSize displays.
    const long long size = quality == "1080" ? 6 << 20 : quality == "720" ? 3 << 20 : 3 << 19;
    return base + "dl/" + pathEncoded(name) + "?size=" + std::to_string(size);
}

// Takes season and episode from 0 and writes them from 1, so 0 and 1 become "?s=1&e=2".
std::string episodeUrl(const std::string &base, const std::string &quality, int season, int episode)
{
    // One clip per quality; the query names the episode, so each episode has its own address.
    return clip(base, quality) + "?s=" + std::to_string(season + 1) + "&e=" + std::to_string(episode + 1);
}

// Builds the entry without labels; moviesLinks() fills in the subtitle or dubbing fields on its
// copies. The quality has to be one of kQualities.
json movieLink(const Title &t, const std::string &base, const std::string &quality, bool access)
{
    return {{"access", access},
            {"dubled_sound", ""},
            {"encoder", "x264"},
            {"linkdl", downloadFile(base, downloadName(t) + "." + t.year + "." + quality + "p.WEB-DL.mkv", quality)},
            {"quality", quality + "p WEB-DL"},
            {"resolution", kResolution.at(quality)},
            {"screenshot", ""},
            {"size", kSize.at(quality)},
            {"subtitle_type", ""}};
}

// Gives each quality up to three entries. "other" repeats the same address as the subtitled list,
// without its label, and "dubled" stays an empty array for a title that isn't dubbed.
json moviesLinks(const Title &t, const std::string &base, bool access)
{
    json sticky = json::array(), dubled = json::array(), other = json::array();
    for (const auto &q : kQualities) {
        json s = movieLink(t, base, q, access);
        s["subtitle_type"] = "زیرنویس چسبیده فارسی";
        sticky.push_back(s);
        other.push_back(movieLink(t, base, q, access));
        if (t.dubbed) {
            json d = movieLink(t, base, q, access);
            d["dubled_sound"] = "دوبله فارسی";
            d["dubbed_sound_title_1"] = "دوبله گلوری";
            d["dubbed_sound_title_2"] = "صدای اصلی";
            // The name has no quality in it, so the three entries share one sound file. Passing
            // "480" picks the smallest size.
            d["dubbed_sound_link_1"] = downloadFile(base, downloadName(t) + "." + t.year + ".Dub.mka", "480");
            d["dubbed_sound_link_2"] = "";
            dubled.push_back(d);
        }
    }
    return {{"sticky_subtitle", sticky}, {"dubled", dubled}, {"other", other}};
}

// Makes one array per season, holding a flat list of groups, one for each quality and version:
// three qualities in two versions give six.
json seriesLinks(const Title &t, const std::string &base)
{
    json seasons = json::array();
    for (int s = 0; s < t.seasons; ++s) {
        json groups = json::array();
        for (const auto &q : kQualities) {
            for (const auto &v : versions(t)) {
                // Parallel arrays: position e is the same episode in parts and titles, and in dub
                // too when the version is dubbed. Otherwise dub stays empty.
                json parts = json::array(), titles = json::array(), dub = json::array();
                for (int e = 0; e < t.episodes; ++e) {
                    char se[48];
                    // Pads to at least two digits, so season 1, episode 2 gives ".S01E02." and
                    // names sort in episode order up to 99.
                    std::snprintf(se, sizeof se, ".S%02dE%02d.", s + 1, e + 1);
                    const std::string file = downloadName(t) + se + q + "p";
                    parts.push_back(downloadFile(base, file + (v == "dubled" ? ".Dubbed.mkv" : ".mkv"), q));
                    titles.push_back("قسمت " + std::to_string(e + 1));
                    if (v == "dubled")
                        dub.push_back(downloadFile(base, file + ".Dub.mka", "480"));
                }
                // For "dubbing" and "subtitle", "2" means yes and "1" means no; exactly one of
                // them is "2" in each group.
                groups.push_back({{"avgsizeseason", q == "1080"  ? "650 MB"
                                                    : q == "720" ? "350 MB"
                                                                 : "180 MB"},
                                  {"countpartseason", std::to_string(t.episodes)},
                                  {"dllinkdub", dub},
                                  {"dllinkpart", parts},
                                  {"dllinktitle", titles},
                                  {"dubbing", v == "dubled" ? "2" : "1"},
                                  {"nameseason", seasonName(s)},
                                  {"qulityseason", q + "p"},
                                  {"subtitle", v == "subtitle" ? "2" : "1"},
                                  {"subtitle_type", v == "subtitle" ? "زیرنویس چسبیده فارسی" : ""}});
            }
        }
        seasons.push_back(groups);
    }
    return seasons;
}

// One line per season, in the order of seriesLinks(). The last is marked as still running and the
// earlier ones as complete, whatever the title's status.
json seasonsText(const Title &t)
{
    json out = json::array();
    for (int s = 0; s < t.seasons; ++s)
        out.push_back("فصل " + seasonName(s) + (s + 1 == t.seasons ? " (در حال پخش)" : " - کامل"));
    return out;
}

// Where the demo's signed-in viewer stopped (the clips are 6 s long): 4 s into a film,
// and 4 s into the second episode of a series' first season.
constexpr long long kSeenSeconds = 4;

// A film's saved place: the stored one, else the demo's few seconds in.
long long filmPlace(const Title &t, std::optional<long long> user)
{
    // -1 and -1 are the film's key. Without a user, as onlinePlay() may call it, the default
    // seconds are returned too.
    const auto saved = user ? placeOf(*user, t.postID, -1, -1) : std::nullopt;
    return saved ? saved->currentTime : kSeenSeconds;
}

} // namespace

// Replaces the whole list, so calling it again doesn't double the titles but does invalidate
// earlier pointers from find(). The catalogue needs at least eleven titles, as the one at index 10
// is marked at the end.
void load()
{
    std::map<std::string, std::string> genreNames;
    for (const auto &g : catalogue::genres())
        genreNames[g.slug] = g.name;
    g_titles.clear();
    int index = 0;
    for (const auto &c : catalogue::titles()) {
        Title t;
        t.postID = c.postId;
        // Each round adds exactly one title, so this number is also its position in g_titles.
        t.index = index++;
        t.type = c.isMovie() ? "Movies" : "series";
        t.title = c.titleEn;
        t.faTitle = c.title;
        t.year = std::to_string(c.year);
        t.rate = c.rate;
        t.vote = c.votes;
        // Films run 85 to 134 minutes and series episodes 40 to 59, by index: a film at index 7
        // gets 92.
        t.runtime = std::to_string(c.isMovie() ? 85 + t.index % 50 : 40 + t.index % 20) + " دقیقه";
        t.age = t.index % 3 == 0 ? "+15" : t.index % 3 == 1 ? "+13" : "+7";
        t.country = c.country;
        t.language = t.index % 2 ? "انگلیسی" : "فارسی";
        t.plot = c.plot;
        // A genre without a known name shows its slug. The count test comes first because
        // operator[] would add an empty name for it.
        for (const auto &slug : c.genres)
            t.genres.push_back(genreNames.count(slug) ? genreNames[slug] : slug);
        t.dubbed = c.dubbed;
        t.subtitle = c.subtitle;
        t.online = c.online;
        t.percentLike = c.percentLike;
        t.status = c.status;
        t.seasons = c.seasons;
        t.episodes = c.episodesPerSeason;
        t.image = c.posterPath();
        // Every sixth title from the sixth on has no cover.
        t.cover = t.index % 6 == 5 ? std::string() : t.image;
        t.longRunning = c.postId == catalogue::longRunningSeries().postId;
        g_titles.push_back(std::move(t));
    }
    // The eleventh title, a film that plays online, is withheld from every user.
    g_titles[10].withheld = true;
}

const std::vector<Title> &all() { return g_titles; }

// Compares as text, so "0012" doesn't find post 12, and an empty or malformed id simply gives
// null.
const Title *find(const std::string &postId)
{
    for (const auto &t : g_titles) {
        if (std::to_string(t.postID) == postId)
            return &t;
    }
    return nullptr;
}

// Builds links from the Host header, so that they lead back through the address the client itself
// used. The closing slash is relied on wherever a path is appended.
std::string baseOf(const httplib::Request &req)
{
    const std::string host = req.get_header_value("Host");
    return "http://" + (host.empty() ? std::string("127.0.0.1") : host) + "/";
}

// Leaves an empty address empty, so that a missing picture doesn't turn into a link to the
// service's root. rfind with position 0 tests only the start of the text.
static std::string absolute(const std::string &base, const std::string &address)
{
    return address.rfind("http", 0) == 0 || address.empty() ? address : base + address;
}

// Assembles the full detail record. Being signed in and having access are separate here: a
// withheld title still shows a signed-in user's places and lists, but its streams are marked as
// not accessible.
json titleRecord(const Title &t, const std::string &base, std::optional<long long> user)
{
    const bool signedIn = user.has_value();
    const bool access = signedIn && !t.withheld;
    json genre = json::array();
    for (std::size_t i = 0; i < t.genres.size(); ++i)
        genre.push_back(term(t.genres[i], 300 + long(i) + t.postID % 7, "genre"));

    // At most one of the two is filled, by the title's kind; both stay empty for a title that
    // isn't online.
    json movies = json::array();
    json series = json::array();
    if (!t.online) {
        // Download only: nothing to stream.
    } else if (t.isSeries()) {
        for (int s = 0; s < t.seasons; ++s) {
            json season = json::array();
            for (const auto &q : kQualities) {
                for (const auto &v : versions(t)) {
                    json links = json::array(), fa = json::array();
                    for (int e = 0; e < t.episodes; ++e) {
                        // The place is stored per episode, without quality or version, so every
                        // variant of an episode shows the same one. The user is read only when
                        // signed in, as the optional is empty otherwise.
                        const auto saved = signedIn ? placeOf(*user, t.postID, s, e) : std::nullopt;
                        // For a signed-in user the first episode of the first season counts as
                        // seen from the start, and others once a place is saved.
                        links.push_back({{"seen", signedIn && ((s == 0 && e == 0) || saved)},
                                         {"url", episodeUrl(base, q, s, e)},
                                         {"current_time", saved ? saved->currentTime : 0}});
                        fa.push_back(episodeCaptions(base, s, e));
                    }
                    season.push_back({{"seasonName", seasonName(s)},
                                      {"seasonQuality", q},
                                      {"type", v},
                                      {"playLink", links},
                                      {"faVtt", fa},
                                      {"access", access},
                                      {"seen", false},
                                      {"current_time", 0},
                                      {"enVtt", json::array()}});
                }
            }
            series.push_back(season);
        }
    } else {
        for (const auto &q : kQualities) {
            for (const auto &v : versions(t)) {
                // The dubbed file has an address of its own, so a change of kind is seen.
                const std::string file = clip(base, q) + (v == "dubled" ? "?dub=1" : "");
                movies.push_back({{"access", access},
                                  {"en_vtt", ""},
                                  {"fa_vtt", captions(base)},
                                  {"file", file},
                                  {"part", ""},
                                  {"postID", t.postID},
                                  {"quality", q},
                                  {"season", ""},
                                  {"type", v}});
            }
        }
    }

    // Figures without a source follow from the post id: 1234 gets a metacritic_rate of 55 + 34 =
    // 89, rotten_tomatoes of 70 + 16 = 86 and a kivorelRateCount of 100 + 334 = 434.
    json record = {
        {"age", t.age},
        {"play_url", ""},
        {"chanel", t.isSeries() ? "شبکه نمایش کیورل" : ""},
        {"director", cast(t, 1, 5, "director")},
        {"suggestions",
         row(t, base, t.isSeries() ? "فیلم‌های پیشنهادی" : "سریال‌های پیشنهادی",
             "suggestion", false, t.longRunning ? 12 : 8)},
        {"comment_count", std::to_string(commentCount(t))},
        {"country", t.country},
        {"dubbed", t.dubbed ? "on" : "off"},
        {"dubbing_agents", t.dubbed ? "مدیر دوبلاژ: بهرام سپهری، گویندگان: نگار فرهمند، کیان رستگار" : ""},
        {"end_dlrow_text", t.isSeries() ? "قسمت‌های جدید هر هفته اضافه می‌شود" : ""},
        {"update_status", t.status},
        {"fa_title", t.faTitle},
        {"image", absolute(base, t.image)},
        {"imdbid", "tt" + std::to_string(1000000 + t.postID)},
        {"language", t.language},
        {"like_dis_count", likeDisCount(t)},
        {"notif_text", t.index % 6 == 2 ? "پخش آنلاین این عنوان تا پایان ماه در دسترس است" : ""},
        {"metacritic_rate", std::to_string(55 + t.postID % 40)},
        {"movies_online_play", movies},
        {"notif", ""},
        {"online", t.online ? "on" : "off"},
        {"part", t.isSeries() ? std::to_string(t.episodes) : ""},
        {"percent_like", percentLike(t)},
        {"plot", t.plot},
        {"postID", t.postID},
        {"quality", "1080p WEB-DL"},
        {"rate", t.rate},
        {"rotten_tomatoes", std::to_string(70 + t.postID % 29)},
        {"runtime", t.runtime},
        {"season", t.isSeries() ? std::to_string(t.seasons) : ""},
        {"seriesLinks", t.isSeries() ? seriesLinks(t, base) : json::array()},
        {"series_online_play", series},
        {"status", t.isSeries() ? t.status : "منتشر شده"},
        {"subscriber", signedIn},
        {"subtitle", t.subtitle ? "on" : "off"},
        {"title", t.title},
        {"top250", t.rate >= "8.5" ? "42" : ""},
        {"trailer", base + "media/clips/short.mp4"},
        {"type", t.type},
        {"vote", t.vote},
        {"movie_online_play_current_time", signedIn && !t.isSeries() ? filmPlace(t, user) : 0},
        {"watchlist", user && marks::inWishlist(*user, t.postID) ? "yes" : "no"},
        {"like_status", user ? marks::likeStatus(*user, t.postID) : "none"},
        {"kivorelRate", t.rate},
        {"kivorelRateCount", std::to_string(100 + t.postID % 900)},
        {"cast", cast(t, 5, 0, "cast")},
        {"genre", genre},
        {"release", json::array({term(t.year, 2000 + std::stoll(t.year.empty() ? "0" : t.year) % 1000, "release")})},
        {"seriesLinksSeasonsText", t.isSeries() ? seasonsText(t) : json::array()},
        {"related", related(t, base)},
    };
    if (!t.isSeries())
        record["moviesLinks"] = moviesLinks(t, base, signedIn);
    // Some titles have no cover, no collection or no users' lists: the keys are absent.
    if (!t.cover.empty())
        record["cover"] = absolute(base, t.cover);
    // Indexes 4, 10 and 16 have no collection, and 2, 6 and 10 no lists, so the title at index 10
    // lacks both.
    if (t.index % 6 != 4)
        record["collection"] = row(t, base, "مجموعه‌ی پیشنهادی", "collection", true);
    if (t.index % 4 != 2)
        record["lists"] = json::array({{{"ID", "31"},
                                        {"count", 14},
                                        {"date", "1403/01/20"},
                                        {"images", json::array({absolute(base, t.image)})},
                                        {"title", "بهترین‌های کیورل"},
                                        {"type", "public"},
                                        {"user_id", "7"},
                                        {"user_name", "تیم کیورل"}}});
    return record;
}

// Builds the playback answer. Unlike titleRecord(), it gives the default progress to a caller who
// isn't signed in as well; only the access flags then turn false.
json onlinePlay(const Title &t, const std::string &base, std::optional<long long> user)
{
    const bool access = user.has_value() && !t.withheld;
    json movies = json::array();
    json series = json::array();
    if (!t.online) {
        // Download only: nothing to stream.
    } else if (t.isSeries()) {
        for (int s = 0; s < t.seasons; ++s) {
            json season = json::array();
            for (const auto &q : kQualities) {
                for (const auto &v : versions(t)) {
                    json links = json::array(), fa = json::array(), en = json::array();
                    for (int e = 0; e < t.episodes; ++e) {
                        const auto saved = user ? placeOf(*user, t.postID, s, e) : std::nullopt;
                        const bool seen = (s == 0 && e == 0) || saved;
                        // The second episode of the first season is the one in progress, which
                        // matches the default "last_seen" below.
                        const bool current = s == 0 && e == 1;
                        // A saved place wins, then the default for the episode in progress, then
                        // the start.
                        const long long at = saved ? saved->currentTime : current ? kSeenSeconds : 0;
                        // The episode id joins post, season and episode: post 1234 with s = 1 and
                        // e = 2 gives 1234000 + 100 + 3 = 1234103. The 66.7 percent is 4 of the
                        // clip's 6 seconds.
                        links.push_back({{"episode", e + 1},
                                         {"episode_id", t.postID * 1000 + s * 100 + e + 1},
                                         {"seen", seen},
                                         {"current_time", at},
                                         {"duration", saved ? saved->duration : 6},
                                         {"percent", seen && !saved ? 100
                                                     : current      ? 66.7
                                                                    : 0},
                                         {"url", episodeUrl(base, q, s, e)}});
                        fa.push_back(episodeCaptions(base, s, e));
                        en.push_back(nullptr); // no English captions: read as the empty text
                    }
                    season.push_back({{"seasonName", seasonName(s)},
                                      {"seasonQuality", q},
                                      {"type", v},
                                      {"playLink", links},
                                      {"faVtt", fa},
                                      {"enVtt", en},
                                      {"access", access},
                                      {"seen", s == 0}});
                }
            }
            series.push_back(season);
        }
    } else {
        for (const auto &q : kQualities) {
            for (const auto &v : versions(t)) {
                const std::string file = clip(base, q) + (v == "dubled" ? "?dub=1" : "");
                movies.push_back({{"file", file},
                                  {"url", file},
                                  {"quality", q},
                                  {"postID", t.postID},
                                  {"fa_vtt", captions(base)},
                                  {"en_vtt", ""},
                                  {"type", v},
                                  {"season", ""},
                                  {"part", ""},
                                  {"access", access}});
            }
        }
    }
    json answer = {{"ok", true},
                   {"post_id", t.postID},
                   {"movies_online_play", movies},
                   {"movie_online_play_current_time", t.isSeries() ? 0 : filmPlace(t, user)},
                   {"series_online_play", series},
                   {"access", {{"movieplayonline", access}, {"seriesplayonline", access}}}};
    const auto last = user ? lastPlace(*user, t.postID) : std::nullopt;
    // The season test leaves out places saved under the film key of -1. Season and part count from
    // 0, so the default below, part 1, is the second episode.
    if (t.isSeries() && last && last->season >= 0)
        answer["last_seen"] = {{"season", last->season},
                               {"part", last->part},
                               {"current_time", last->currentTime},
                               {"duration", last->duration}};
    else if (t.isSeries())
        answer["last_seen"] = {{"season", 0}, {"part", 1}, {"current_time", kSeenSeconds}, {"duration", 6}};
    else
        answer["last_seen"] = json::array(); // the service sends [] when there is none
    return answer;
}

// The same three keys are sent for both kinds: a series has null for the film links, a film has
// empty arrays for the series ones. The sign-in state reaches only the film links.
json downloadLinks(const Title &t, const std::string &base, bool signedIn)
{
    if (t.isSeries())
        return {{"seriesLinks", seriesLinks(t, base)},
                {"moviesLinks", nullptr},
                {"seriesLinksSeasonsText", seasonsText(t)}};
    return {{"seriesLinks", json::array()},
            {"moviesLinks", moviesLinks(t, base, signedIn)},
            {"seriesLinksSeasonsText", json::array()}};
}

long long commentCount(const Title &t)
{
    if (t.longRunning)
        return 120;
    // 3, 8, 9, 12, 15: the second form ends on a short second page.
    return t.index % 5 == 1 ? 8 : 3 + (t.index % 5) * 3;
}

namespace {
// Builds one comment and, by calling itself, its replies. n is the position among the top-level
// comments and depth the level within the thread; each reply receives its parent's id and author.
// Adding depth when choosing the author makes neighbours in a thread differ.
json comment(const Title &t, long long n, int depth, long long parent, const std::string &parentAuthor)
{
    const std::string author = kCommenters[std::size_t(n + depth) % kCommenters.size()];
    const std::string text = depth == 0 ? kSayings[std::size_t(n) % kSayings.size()]
                                        : kReplies[std::size_t(n + depth) % kReplies.size()];
    // The id carries its own origin: post 1234, n = 4 and depth 2 give 1234042.
    // commentBaseCounts() takes it apart again, so change the two together.
    const long long id = t.postID * 1000 + n * 10 + depth;
    // The invented starting likes and dislikes: n = 4 at depth 1 gives 29 % 23 = 6 and 12 % 5 = 2.
    // The same formulas stand in commentBaseCounts().
    const auto counts = marks::commentCounts(std::to_string(id), (n * 7 + depth) % 23, (n * 3) % 5);
    json replies = json::array();
    // Every second comment has a thread of replies, three deep and two deep by turns.
    if (n % 2 == 0 && depth < (n % 4 == 0 ? 3 : 2))
        replies.push_back(comment(t, n, depth + 1, id, author));
    return {{"commentID", std::to_string(id)},
            {"comment_author", author},
            {"comment_content", text},
            {"comment_date", "1403/02/" + std::to_string(10 + n % 18)},
            {"comment_like", counts.first},
            {"comment_dislike", counts.second},
            {"VideoRate", 6 + n % 5},
            {"spoil", depth == 0 && n % 4 == 3 ? "1" : "0"},
            {"replayname", parentAuthor},
            {"comment_parent", parent},
            {"replies", replies}};
}
} // namespace

// Works out a comment's starting likes and dislikes from its id alone, without building the
// comment. Text that isn't a number, an unknown post and a position or depth outside the thread
// all give nullopt.
std::optional<std::pair<long long, long long>> commentBaseCounts(const std::string &commentId)
{
    long long id = 0;
    try {
        std::size_t used = 0;
        id = std::stoll(commentId, &used);
        // stoll stops at the first character that isn't a digit, so the length test is what
        // refuses "12ab". Negative ids are refused before the remainders below.
        if (used != commentId.size() || id < 0)
            return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
    const auto *title = find(std::to_string(id / 1000));
    const long long n = id % 1000 / 10, depth = id % 10;
    // Repeats the reply rule of comment(): odd n has no replies, a multiple of 4 goes three deep
    // and other even n two. For 1234042, n is 4 and depth 2, which is within 3.
    const long long deepest = n % 2 != 0 ? 0 : (n % 4 == 0 ? 3 : 2);
    if (!title || n >= commentCount(*title) || depth > deepest)
        return std::nullopt;
    return std::make_pair((n * 7 + depth) % 23, (n * 3) % 5);
}

// Pages over top-level comments, counted from page 1; replies travel inside their parent and don't
// count. A page or size below 1 gives an empty array.
json comments(const Title &t, long long page, long long perPage)
{
    json out = json::array();
    if (page < 1 || perPage < 1)
        return out;
    const long long first = (page - 1) * perPage;
    // With 8 comments and 5 a page, page 2 runs from 5 to 7. Past the end, last is no greater than
    // first and nothing is added.
    const long long last = std::min(commentCount(t), first + perPage);
    for (long long n = first; n < last; ++n)
        out.push_back(comment(t, n, 0, 0, ""));
    return out;
}

} // namespace demo::titles
