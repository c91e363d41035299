#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// The demo catalogue: made from fixed word lists at start, the same on every run,
// so tests can name titles and post ids. Posters are drawn by kivorel_demo_posters
// (see README.md) into a folder the service serves as "posters/<postID>.jpg".
namespace demo::catalogue {

struct Genre {
    std::string slug; // e.g. "action": the value of "advsgenre" and the genre page's slug
    std::string name; // Persian name shown to the user
};

// A country or language of the search options: the value the client sends and its name.
struct Option {
    std::string value;
    std::string name; // Persian
};

struct Title {
    long long postId = 0; // large ids (1234567 form) so clients must print integers as integers
    std::string type; // "Movies" or "Series"
    std::string title; // Persian title
    std::string titleEn; // Latin title
    std::string imdbId; // "tt" + 7 digits
    int year = 0;
    std::string rate; // IMDb rate as text, "7.4"
    std::string votes; // IMDb votes as text
    int percentLike = 0;
    std::vector<std::string> genres; // slugs of genres()
    std::string country; // Persian
    std::string countryValue; // its search option value, e.g. "iran"
    std::string language; // search option value of the spoken language, e.g. "persian"
    bool fourK = false;
    bool threeD = false;
    std::string status; // series: "در حال پخش" or "پایان یافته"; films: ""
    bool dubbed = false;
    bool subtitle = false;
    bool online = false;
    int seasons = 0; // series only
    int episodesPerSeason = 0;
    std::string plot; // Persian
    unsigned color = 0; // poster background, 0xRRGGBB

    bool isMovie() const { return type == "Movies"; }
    // "posters/<postID>.jpg", relative to the service address.
    std::string posterPath() const;
};

// A person of the directory ("cast") and of the person pages ("actors").
struct Person {
    std::string slug; // "person-1" to "person-64"
    std::string name; // Persian
    std::string gender; // "male" or "female"
    std::string profession; // "actor" or "director"
    std::string imdbId; // "nm" + 7 digits
    unsigned color = 0; // photo background, 0xRRGGBB
    // "photos/<n>.jpg", relative to the service address.
    std::string photoPath() const;
};

const std::vector<Genre> &genres();
const std::vector<Option> &countries();
const std::vector<Option> &languages();
// At least 60 titles, films and series mixed, in post id order.
const std::vector<Title> &titles();
const Title *find(long long postId);
// The long-running series (10 seasons of 24 episodes): the largest title answer.
const Title &longRunningSeries();
// 64 people, both genders, actors and directors, the same on every run.
const std::vector<Person> &people();
const Person *findPerson(const std::string &slug);
// The person's titles in catalogue order: the first three people work on every
// title (several pages of each kind), the others on about one title in five.
std::vector<const Title *> worksOf(const Person &p);

// A hit as the search endpoints answer it ("postID", "type", "image", "rate",
// "votes", "title", "dubbed", "subtitle", "percent_like", "release", "online",
// "plot", "status"); "image" is baseUrl + posterPath().
nlohmann::json toSearchResult(const Title &t, const std::string &baseUrl);
// Everything known about a title, for endpoints that show one title.
nlohmann::json toJson(const Title &t, const std::string &baseUrl);

} // namespace demo::catalogue
