/*
 * Takes the player's progress reports and serves caption files for testing a player. A report is
 * checked field by field against the title, and a place is saved only when all of it holds, so a
 * refused report changes nothing. The regular caption files are built once at registration and
 * served from memory, while two more routes answer with badly encoded text and with an error page.
 */
#include "demo_service.h"
#include "title_data.h"

#include <cstdio>
#include <string>

// The play page's watch reports ("firstsaveplay"), kept per user, title, season and
// episode for "getonlineplay", "single" and "getViewsv2", and the Persian caption
// files of the episodes in the kinds a service meets.
namespace {

using nlohmann::json;

// A whole number from a JSON number or text; none for anything else.
std::optional<long long> whole(const json &v)
{
    // stoll throws on empty, non-numeric or overflowing text, which ends as none. It also stops
    // quietly at the first odd character, so the used length is compared: "12" gives 12, "12abc"
    // gives none.
    try {
        if (v.is_number_integer())
            return v.get<long long>();
        if (v.is_string()) {
            std::size_t used = 0;
            const std::string text = v.get<std::string>();
            const long long n = std::stoll(text, &used);
            if (used == text.size())
                return n;
        }
    } catch (...) {
    }
    return std::nullopt;
}

// Gives the WebVTT form hh:mm:ss.mmm: 3725 seconds and 500 millis become "01:02:05.500".
std::string stamp(int seconds, int millis)
{
    char out[32];
    std::snprintf(out, sizeof out, "%02d:%02d:%02d.%03d", seconds / 3600, seconds / 60 % 60, seconds % 60, millis);
    return out;
}

// A cue every three seconds for ten minutes, in the given kind.
std::string captionFile(const std::string &kind)
{
    const std::string nl = kind == "crlf" ? "\r\n" : "\n";
    std::string out = "WEBVTT" + nl;
    if (kind == "notes")
        out += "Kind: captions" + nl + "Language: fa" + nl + nl + "NOTE made by the demo service" + nl;
    // Makes 200 cues, each 2.5 seconds long with a half-second gap: cue 2 runs from 00:00:03.000
    // to 00:00:05.500. The line break at the top of each round is the blank line WebVTT needs
    // between blocks, and it also closes the NOTE block of the round before.
    for (int s = 0, n = 1; s < 600; s += 3, ++n) {
        out += nl;
        if (kind == "notes")
            out += std::to_string(n) + nl;
        out += stamp(s, 0) + " --> " + stamp(s + 2, 500);
        if (kind == "notes")
            out += " align:center line:90%";
        out += nl;
        const std::string number = std::to_string(n);
        if (kind == "tags")
            out += "<b>زیرنویس</b> <i>" + number + "</i>" + nl + "<c.yellow>سطر دوم</c>" + nl;
        else
            out += "زیرنویس " + number + nl;
        if (kind == "notes")
            out += nl + "NOTE cue " + number + " checked" + nl + "by hand" + nl;
    }
    return out;
}

} // namespace

KIVOREL_DEMO_FEATURE(watch_places)
{
    service.post(
        "firstsaveplay",
        [&service](const httplib::Request &req, httplib::Response &res) {
            const long long user = *service.sessionUser(req);
            const json body = demo::DemoService::jsonBody(req);
            // Gives JSON null for a missing key or a body that is not an object, so the checks
            // below need no separate test for presence.
            const auto field = [&body](const char *key) {
                return body.is_object() && body.contains(key) ? body[key] : json();
            };
            // A numeric post_id is turned into its digits by dump, so 123 and "123" look up the
            // same title.
            const auto *title = demo::titles::find(field("post_id").is_string() ? field("post_id").get<std::string>()
                                                                                : field("post_id").dump());
            const auto current = whole(field("current_time"));
            const auto duration = whole(field("duration"));
            demo::titles::Place place;
            // An unknown title skips this block and is refused by the next check. For a title with
            // 2 seasons, "0" and "1" are accepted and "2" is not.
            if (title && title->isSeries()) {
                // "season" comes as text, "part" as a number, both from 0.
                const auto season = field("season").is_string() ? whole(field("season")) : std::nullopt;
                const auto part = field("part").is_number_integer() ? whole(field("part")) : std::nullopt;
                if (!season || !part || *season < 0 || *season >= title->seasons || *part < 0
                    || *part >= title->episodes) {
                    demo::DemoService::sendJson(res,
                                                {{"success", 0}, {"keep_alive", true}, {"message", "قسمت نامعتبر"}});
                    return;
                }
                place.season = int(*season);
                place.part = int(*part);
            }
            // whole would also take JSON numbers, so the text form is demanded separately: "120"
            // passes, 120 is refused.
            if (!title || !current || !duration || !field("current_time").is_string()
                || !field("duration").is_string()) {
                demo::DemoService::sendJson(res,
                                            {{"success", 0}, {"keep_alive", true}, {"message", "اطلاعات نامعتبر"}});
                return;
            }
            place.currentTime = *current;
            place.duration = *duration;
            demo::titles::savePlace(user, title->postID, place);
            demo::DemoService::sendJson(res, {{"success", 1}, {"keep_alive", true}});
        },
        demo::Access::Session);

    for (const std::string kind : {"crlf", "tags", "notes"}) {
        const std::string file = captionFile(kind);
        // The handler keeps its own copy of the text, since the loop's variables are gone by the
        // time a request arrives.
        service.get("captions/" + kind + ".vtt", [file](const httplib::Request &, httplib::Response &res) {
            res.set_content(file, "text/vtt; charset=utf-8");
        });
    }
    // Bytes that are not UTF-8 (the same cues in a single-byte code page), under a
    // header that claims UTF-8.
    service.get("captions/latin1.vtt", [](const httplib::Request &, httplib::Response &res) {
        std::string file = "WEBVTT\n\n00:00:00.000 --> 00:00:02.500\n";
        // The bytes ff and fe cannot occur in valid UTF-8, so a strict decoder fails on this cue
        // text, while the lines before it are plain ASCII.
        file += std::string("\xe6\xd1\xc8\xe5 \xff\xfe\n");
        res.set_content(file, "text/vtt; charset=utf-8");
    });
    service.get("captions/error.vtt", [](const httplib::Request &, httplib::Response &res) {
        res.status = 404;
        res.set_content("<!DOCTYPE html><html><head><title>404</title></head><body><h1>Not Found</h1>"
                        "</body></html>",
                        "text/html; charset=utf-8");
    });
}
