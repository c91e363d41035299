#pragma once

// The demo catalogue's per-title answers: title record, streaming record, download
// links and comments, all built from one list of titles so they agree with each other.
// Media addresses point at the demo's own generated clips and captions under
// "media/clips/" (made at build time by tools/media/make_clips.sh). The titles are those
// of the demo catalogue (catalogue/catalogue.h).

#include "demo_service.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace demo::titles {

struct Title {
    long long postID = 0;
    int index = 0; // place in the catalogue; spreads the counts of comments
    std::string type; // "Movies" or "series"
    std::string title;
    std::string faTitle;
    std::string year;
    std::string rate;
    std::string vote;
    std::string runtime;
    std::string age;
    std::string country;
    std::string language;
    std::string plot;
    std::vector<std::string> genres;
    bool dubbed = false;
    bool subtitle = true;
    bool online = true;
    int percentLike = 0;
    std::string status;
    int seasons = 0; // series only
    int episodes = 0; // per season
    std::string image; // poster address, relative to the service
    std::string cover; // empty: the record has no "cover"
    bool withheld = false; // online play is refused to every user
    bool longRunning = false; // 12 suggestions and more than 99 comments

    bool isSeries() const { return type == "series"; }
};

// Takes the titles once, at start-up, from the demo catalogue.
void load();
const std::vector<Title> &all();
const Title *find(const std::string &postId);

// "http://<host>/" of the request, so answers name the address the client used.
std::string baseOf(const httplib::Request &req);

nlohmann::json titleRecord(const Title &t, const std::string &base, std::optional<long long> user);
nlohmann::json onlinePlay(const Title &t, const std::string &base, std::optional<long long> user);
nlohmann::json downloadLinks(const Title &t, const std::string &base, bool signedIn);
// Watch places stored by "firstsaveplay": per user, title, season and episode (both
// counted from 0; -1 for a film). The newest place of a title is its "last seen".
struct Place {
    int season = -1;
    int part = -1;
    long long currentTime = 0;
    long long duration = 0;
};
void savePlace(long long user, long long postId, const Place &place);
std::optional<Place> placeOf(long long user, long long postId, int season, int part);
std::optional<Place> lastPlace(long long user, long long postId);
// The titles the user has reported, the newest report first.
std::vector<long long> reportedTitles(long long user);

// The Persian caption file of an episode: its kinds take turns (CRLF line ends,
// markup tags, identifiers and notes, bytes that are not UTF-8, an HTML error page,
// the plain file of the clips).
std::string episodeCaptions(const std::string &base, int season, int episode);

// One page of the title's comments (with nested replies), `perPage` at a time.
nlohmann::json comments(const Title &t, long long page, long long perPage);
// How many top-level comments the title has.
long long commentCount(const Title &t);
// The base (like, dislike) counts of a comment of the demo, or nothing for an unknown id.
std::optional<std::pair<long long, long long>> commentBaseCounts(const std::string &commentId);
// The title's share of likes and its vote count after the users' votes.
std::string percentLike(const Title &t);
long long likeDisCount(const Title &t);

} // namespace demo::titles
