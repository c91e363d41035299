/*
 * Builds the JSON text of one invented series title from a season count and an episode count.
 * Small helpers turn an integer into words, a person's name, a media address or a row entry by
 * modulo steps through fixed tables, with no clock or random source, so equal arguments give equal
 * text. seriesTitleJson collects everything in one object: flat fields first, then people, genres,
 * lists and rows of fixed length, and last the nested season loops. Those loops make the text grow
 * with seasons times episodes.
 */
#include "title_generator.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>

namespace kivorel::bench {
namespace {

using nlohmann::json;

// The count of 20 matters to phrase(), whose step of 13 shares no factor with it, so 20 words in a
// row are all different. With 26 entries the same step would alternate between just two words.
constexpr std::array kWords = {"دریا", "کوه", "شب", "باران", "خانه", "راه", "آینه", "سکوت", "پرنده", "شهر",
                               "نامه", "ستاره", "باغ", "پل", "فانوس", "زمستان", "رود", "دشت", "سایه", "نور"};
// The lists below index this table directly with 0 to 3, without a modulo, so it must keep at
// least four names.
constexpr std::array kNames = {"مینا", "کاوه", "نگار", "بهرام", "ترانه", "سهراب", "لیلا", "آرش", "پریسا", "داریوش"};
constexpr std::array kFamilies = {"رستمی", "سپهری", "کیانی", "مهرزاد", "نوروزی", "افشار", "بهمنی", "توکلی"};

// The seed picks the first word and each further word lies 13 places on, wrapping at the table's
// end. phrase(1, 3) takes indexes 7, 20 % 20 = 0 and 33 % 20 = 13. Seeds are expected to be
// non-negative; a word count of 0 gives an empty string.
std::string phrase(int seed, int words)
{
    std::string out;
    for (int i = 0; i < words; ++i) {
        if (i)
            out += ' ';
        out += kWords[(seed * 7 + i * 13) % kWords.size()];
    }
    return out;
}

// The first name changes with every i, the family name with every third. person(4) joins name 4
// with family 1. For i from 0 to 23 no pair repeats.
std::string person(int i) { return std::string(kNames[i % kNames.size()]) + " " + kFamilies[(i / 3) % kFamilies.size()]; }

// The prefix ends in a slash, so paths are passed without a leading one.
std::string media(const std::string &path) { return "http://127.0.0.1:8088/media/" + path; }

// Every varying field follows from postID. For 72003 the rate is 5 + 3 and digit 3, "8.3", the
// release "2003" and percent_like "63"; being odd, it is dubbed. Apart from postID, the figures
// are written as strings.
json item(int postID, bool series)
{
    // nlohmann turns a braced list into an object only if every element is a pair starting with a
    // string; one entry of another shape would make the whole an array.
    return {{"postID", postID},
            {"type", series ? "Series" : "Movies"},
            {"image", media("poster/" + std::to_string(postID) + ".jpg")},
            {"rate", std::to_string(5 + postID % 5) + "." + std::to_string(postID % 10)},
            {"title", "Title " + std::to_string(postID)},
            {"dubbed", postID % 2 ? "on" : "off"},
            {"release", std::to_string(2000 + postID % 24)},
            {"subtitle", "on"},
            {"part", series ? "10" : ""},
            {"season", series ? "2" : ""},
            {"online", "on"},
            {"percent_like", std::to_string(60 + postID % 40)},
            {"plot", phrase(postID, 18)},
            {"status", series ? "در حال پخش" : ""}};
}

} // namespace

// With 10 seasons of 20 episodes, the three qualities and two versions give 10 * 6 * 20 = 1200
// play links. A count of 0 leaves the matching arrays empty, while the "season" and "part" texts
// still state it.
std::string seriesTitleJson(int seasons, int episodesPerSeason)
{
    // The same number is written out in the media and download paths below, so a change here has
    // to be made there too.
    const int postID = 70421;
    // Value kinds are mixed: most figures are strings, while like_dis_count, postID and
    // like_status are integers and subscriber is a boolean. An empty list must be spelled
    // json::array(), as bare braces do not produce one.
    json t = {{"age", "+15"},
              {"play_url", ""},
              {"chanel", "شبکه نمایش"},
              {"comment_count", "284"},
              {"country", "ایران"},
              {"cover", media("cover/70421.jpg")},
              {"dubbed", "on"},
              {"dubbing_agents", "مدیر دوبلاژ: " + person(4) + "، گویندگان: " + person(5) + "، " + person(6)},
              {"end_dlrow_text", "قسمت جدید هر پنجشنبه"},
              {"fa_title", "سایه‌های دریا"},
              {"image", media("poster/70421.jpg")},
              {"imdbid", "tt7042100"},
              {"update_status", "در حال پخش"},
              {"language", "فارسی"},
              {"like_dis_count", 5120},
              {"notif_text", ""},
              {"metacritic_rate", "78"},
              {"notif", ""},
              {"online", "on"},
              {"part", std::to_string(episodesPerSeason)},
              {"percent_like", "91"},
              {"plot", phrase(1, 60)},
              {"postID", postID},
              {"quality", "1080p"},
              {"rate", "8.4"},
              {"rotten_tomatoes", "94"},
              {"runtime", "52"},
              {"season", std::to_string(seasons)},
              {"status", "در حال پخش"},
              {"subscriber", true},
              {"subtitle", "on"},
              {"title", "Shadows of the Sea"},
              {"top250", "112"},
              {"trailer", media("trailer/70421.mp4")},
              {"type", "series"},
              {"vote", "184200"},
              {"movie_online_play_current_time", 0},
              {"watchlist", "no"},
              {"like_status", 1},
              {"kivorelRate", "8.7"},
              {"kivorelRateCount", "1290"},
              {"movies_online_play", json::array()}};

    json cast = json::array(), director = json::array();
    for (int i = 0; i < 24; ++i)
        cast.push_back({{"image", media("cast/" + std::to_string(i) + ".jpg")}, {"name", person(i)},
                        {"slug", "person-" + std::to_string(i)}, {"taxonomy", "cast"}, {"term_id", 1000 + i}});
    // Starting at 30 avoids the cast's names: person(30) pairs name 0 with family 10 % 8 = 2,
    // while the cast members with name 0 have families 0, 3 and 6.
    for (int i = 0; i < 2; ++i)
        director.push_back({{"image", ""}, {"name", person(i + 30)}, {"slug", "director-" + std::to_string(i)},
                            {"taxonomy", "director"}, {"term_id", 900 + i}});
    t["cast"] = cast;
    t["director"] = director;

    json genres = json::array();
    for (int i = 0; i < 3; ++i)
        genres.push_back({{"count", 300 + i}, {"description", phrase(i, 5)}, {"filter", "raw"}, {"name", kWords[i]},
                          {"parent", 0}, {"slug", "genre-" + std::to_string(i)}, {"taxonomy", "genre"},
                          {"image", media("genre/" + std::to_string(i) + ".png")}, {"term_group", 0},
                          {"term_id", 5 + i}, {"term_taxonomy_id", 5 + i}});
    t["genre"] = genres;
    // json::array makes this a list holding one object, not the object itself.
    t["release"] = json::array({{{"count", 812}, {"name", "2022"}, {"slug", "2022"}, {"taxonomy", "release"},
                                 {"term_id", 41}, {"term_taxonomy_id", 41}}});

    json lists = json::array();
    // The month's leading zero is a literal, which fits only while i + 1 has one digit; here it
    // runs from 01 to 04.
    for (int i = 0; i < 4; ++i)
        lists.push_back({{"ID", std::to_string(880 + i)}, {"count", 10 + i},
                         {"date", "1402/0" + std::to_string(i + 1) + "/11"},
                         {"images", {media("poster/1.jpg"), media("poster/2.jpg"), media("poster/3.jpg")}},
                         {"title", phrase(i + 40, 3)}, {"type", "public"}, {"user_id", std::to_string(19 + i)},
                         {"user_name", kNames[i]}});
    t["lists"] = lists;

    json related = json::array();
    // Even entries are movies, odd ones series, in lower case unlike the types item() writes. The
    // plot's 20 words use each table word once.
    for (int i = 0; i < 12; ++i)
        related.push_back({{"postID", 71000 + i}, {"type", i % 2 ? "series" : "movie"},
                           {"image", media("poster/" + std::to_string(71000 + i) + ".jpg")}, {"rate", "7.1"},
                           {"votes", "12000"}, {"title", "Related " + std::to_string(i)}, {"dubbed", "on"},
                           {"online", "on"}, {"percent_like", "80"}, {"subtitle", "on"}, {"part", ""}, {"season", ""},
                           {"release", "2021"}, {"plot", phrase(i + 50, 20)}});
    t["related"] = related;

    json collectionItems = json::array(), suggestionItems = json::array();
    // The bases 71000, 72000 and 73000 keep post ids distinct across the three rows. In the
    // suggestions, i % 2 makes the odd entries series.
    for (int i = 0; i < 8; ++i) {
        collectionItems.push_back(item(72000 + i, false));
        suggestionItems.push_back(item(73000 + i, i % 2));
    }
    t["collection"] = {{"title", "مجموعه سایه‌ها"}, {"taxonomy", "collection"}, {"archiveID", "77"},
                       {"items", collectionItems}};
    t["suggestions"] = {{"title", "پیشنهاد برای شما"}, {"taxonomy", "genre"}, {"archiveID", "5"},
                        {"items", suggestionItems}};

    const std::array qualities = {"480", "720", "1080"};
    const std::array versions = {"subtitle", "dubled"};
    // Started as arrays, not null, so that zero seasons still yields [] for all three.
    json seriesLinks = json::array(), seasonTexts = json::array(), online = json::array();
    for (int s = 1; s <= seasons; ++s) {
        const std::string sn = "S" + std::to_string(s);
        json groups = json::array(), versionsOfSeason = json::array();
        // One download group per quality. Its parts, titles and dubs are filled in step, so index
        // e - 1 is the same episode in each.
        for (const char *q : qualities) {
            json parts = json::array(), titles = json::array(), dubs = json::array();
            for (int e = 1; e <= episodesPerSeason; ++e) {
                const std::string ep = sn + "E" + std::to_string(e);
                parts.push_back("http://127.0.0.1:8088/dl/70421/" + ep + "." + q + ".mkv");
                titles.push_back("قسمت " + std::to_string(e));
                dubs.push_back("http://127.0.0.1:8088/dl/70421/" + ep + "." + q + ".dub.mka");
            }
            // q is a plain character pointer; wrapping it in std::string compares the text, not
            // the addresses.
            groups.push_back({{"avgsizeseason", std::string(q) == "1080" ? "1.4GB" : "420MB"},
                              {"countpartseason", std::to_string(episodesPerSeason)}, {"dllinkdub", dubs},
                              {"dllinkpart", parts}, {"dllinktitle", titles}, {"dubbing", "on"},
                              {"nameseason", "فصل " + std::to_string(s)}, {"qulityseason", std::string(q) + "p"},
                              {"subtitle", "on"}, {"subtitle_type", "softsub"}});
        }
        // Six entries per season, with the version changing fastest: 480 subtitle, 480 dubled, 720
        // subtitle and so on.
        for (const char *q : qualities)
            for (const char *v : versions) {
                json links = json::array(), fa = json::array(), en = json::array();
                for (int e = 1; e <= episodesPerSeason; ++e) {
                    const std::string ep = sn + "E" + std::to_string(e);
                    // Episodes 1 and 2 count as seen, with positions 2401 and 2402; later ones are
                    // unseen at 0.
                    links.push_back({{"seen", e < 3}, {"url", media("70421/" + ep + "." + q + "." + v + ".mp4")},
                                     {"current_time", e < 3 ? 2400 + e : 0}});
                    // Subtitle paths carry neither quality nor version, so the six entries of a
                    // season repeat the same ones.
                    fa.push_back(media("70421/" + ep + ".fa.vtt"));
                    en.push_back(media("70421/" + ep + ".en.vtt"));
                }
                versionsOfSeason.push_back({{"seasonName", "فصل " + std::to_string(s)}, {"seasonQuality", q},
                                            {"type", v}, {"faVtt", fa}, {"access", true}, {"seen", false},
                                            {"enVtt", en}, {"playLink", links}, {"current_time", 0}});
            }
        // Each array is appended as a single element, so position s - 1 means the same season in
        // all three lists.
        seriesLinks.push_back(groups);
        online.push_back(versionsOfSeason);
        seasonTexts.push_back("فصل " + std::to_string(s) + ": " + phrase(s, 4));
    }
    t["seriesLinks"] = seriesLinks;
    t["series_online_play"] = online;
    t["seriesLinksSeasonsText"] = seasonTexts;
    t["moviesLinks"] = {{"sticky_subtitle", json::array()}, {"dubled", json::array()}, {"other", json::array()}};
    // The dump is compact and leaves Persian text as UTF-8. Keys come out sorted by name, not in
    // the order they were set above.
    return t.dump();
}

} // namespace kivorel::bench
