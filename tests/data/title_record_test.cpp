/*
 * Checks how a title answer in JSON becomes a record, how the record is written back, and how
 * streaming data is merged into it. Fixture files supply complete answers, and a table changes one
 * value at a time to show which kinds of value are accepted. Missing or null parts mostly become
 * empty values, while a wrong kind makes the whole read fail with an error. The later tests cover
 * reading members by name through Qt's property system, the request path, the answer shapes that
 * are refused, and the sharing of one record between its holders.
 */
#include "core/json/fetch_error.h"
#include "data/models/kivorel_detail_model.h"
#include "data/repositories/details/detail_fetch.h"
#include "data/repositories/details/online_play_fetch.h"
#include "fixtures.h"

#include <QMetaProperty>
#include <QVariant>

#include <gtest/gtest.h>

namespace kivorel {
namespace {

using json::Json;
using test::errorOf;
using test::fixture;

// Absent lists read as empty, so callers can loop over them without a check. Single values such as
// the rate stay unset, which keeps "not sent" apart from zero or false.
TEST(TitleRecordTest, MinimalAnswerGivesEmptyRows)
{
    const auto r = KivorelDetailModel::fromJson(fixture("title/minimal.json"));
    EXPECT_EQ(r.postID, 4512);
    EXPECT_EQ(r.title, "Sayeh-ye Kooh");
    EXPECT_TRUE(r.director.empty());
    EXPECT_TRUE(r.seriesLinks.empty());
    EXPECT_TRUE(r.seriesOnlinePlay.empty());
    EXPECT_TRUE(r.seriesLinksSeasonsText.empty());
    // The collection is a plain member and not an optional one, so an absent one is recognised by
    // its empty title and items.
    EXPECT_EQ(r.collection.title, "");
    EXPECT_TRUE(r.collection.items.empty());
    EXPECT_EQ(r.suggestions.taxonomy, "");
    EXPECT_FALSE(r.moviesLinks);
    // The like status has a default text of its own, so it is not empty when the service leaves it
    // out.
    EXPECT_EQ(r.likeStatus, "none");
    EXPECT_FALSE(r.rate);
    EXPECT_FALSE(r.subscriber);
}

// Goes through a full film answer, with one or two values from each group of fields. Sizes are
// asserted before elements are read wherever a wrong size would make the later index invalid.
TEST(TitleRecordTest, FilmFixtureReadsEveryFamily)
{
    const auto r = KivorelDetailModel::fromJson(fixture("title/film.json"));
    EXPECT_EQ(r.faTitle, "سایه کوه");
    EXPECT_EQ(r.likeDisCount, 140);
    EXPECT_EQ(r.subscriber, true);
    EXPECT_EQ(r.likeStatus, "liked");
    EXPECT_EQ(r.movieOnlinePlayCurrentTime, 610);
    ASSERT_EQ(r.director.size(), 1u);
    EXPECT_EQ(r.director[0].termId, 77);
    ASSERT_EQ(r.genre.size(), 1u);
    EXPECT_EQ(r.genre[0].image, "http://127.0.0.1/media/genre/drama.png");
    EXPECT_EQ(r.release[0].name, "2021");
    ASSERT_EQ(r.lists.size(), 1u);
    EXPECT_EQ(r.lists[0].id, "881");
    ASSERT_EQ(r.collection.items.size(), 1u);
    EXPECT_EQ(r.collection.items[0].postID, 4513);
    EXPECT_EQ(r.suggestions.items[0].status, "در حال پخش");
    ASSERT_EQ(r.moviesOnlinePlay.size(), 2u);
    // "en_vtt", "fa_vtt" and "file" keep any JSON value unchanged.
    EXPECT_EQ(r.moviesOnlinePlay[0].file, "http://127.0.0.1/media/4512-1080.mp4");
    EXPECT_TRUE(r.moviesOnlinePlay[1].enVtt.is_null());
    // A list stays a list and, one line on, a number stays a number. Code that uses these three
    // fields has to check the kind first.
    EXPECT_EQ(r.moviesOnlinePlay[1].faVtt, Json({"a", "b"}));
    EXPECT_EQ(r.moviesOnlinePlay[1].file, 17);
    ASSERT_TRUE(r.moviesLinks);
    EXPECT_EQ(r.moviesLinks->stickySubtitle.size(), 1u);
    EXPECT_EQ(r.moviesLinks->dubled[0].dubbedSoundTitle1, "دوبله استودیو");
    EXPECT_TRUE(r.moviesLinks->other.empty());
    EXPECT_EQ(r.related[0].percentLike, "70");
    EXPECT_FALSE(r.isSeries());
}

// The outer list holds the seasons and the inner one the versions of a season, so [0][1] is the
// second version of the first season and not its second episode.
TEST(TitleRecordTest, SeriesFixtureReadsListsOfLists)
{
    const auto r = KivorelDetailModel::fromJson(fixture("title/series.json"));
    EXPECT_TRUE(r.isSeries());
    EXPECT_EQ(r.likeStatus, "1");
    ASSERT_EQ(r.seriesLinks.size(), 2u);
    EXPECT_EQ(r.seriesLinks[0].size(), 2u);
    EXPECT_EQ(r.seriesLinks[0][0].dllinkpart.size(), 2u);
    ASSERT_EQ(r.seriesOnlinePlay.size(), 2u);
    ASSERT_EQ(r.seriesOnlinePlay[0].size(), 2u);
    // The playing position exists on two levels, and they are independent: 1200 belongs to the
    // first episode, 0 to the season's version.
    EXPECT_EQ(r.seriesOnlinePlay[0][0].playLink[0].currentTime, 1200);
    EXPECT_EQ(r.seriesOnlinePlay[0][0].currentTime, 0);
    EXPECT_EQ(r.seriesOnlinePlay[1][0].playLink[0].url, "http://127.0.0.1/media/s2e1.mp4");
    EXPECT_EQ(r.seriesLinksSeasonsText, (std::vector<std::string>{"فصل اول", "فصل دوم"}));
}

// One change to the film fixture and what it must give.
struct Mutation {
    const char *name;
    // A JSON pointer into the film fixture. A number in it is a list index, so "/cast/0" is the
    // first cast element.
    const char *pointer;
    Json value;
    // Removes the key instead of setting it; the value is then ignored. This separates a missing
    // key from one that is present and null.
    bool remove = false;
    bool ok = true;
    // Optional check on the record, run when the read is expected to succeed. Left out, a
    // successful read is enough.
    std::function<void(const KivorelDetailModel &)> expect = {};
};

TEST(TitleRecordTest, KindTable)
{
    // Null is accepted for a whole part, such as the collection, but not for a required field
    // within it: an item's season fails both when null and when missing. Numbers are not converted
    // either, so 4512.0 is refused as an id although its value is whole. The like status is the
    // lenient one and turns numbers and booleans into text.
    const std::vector<Mutation> cases = {
        {"rate as a number fails", "/rate", 7.5, false, false},
        {"rate as a text reads", "/rate", "7.5", false, true, [](auto &r) { EXPECT_EQ(r.rate, "7.5"); }},
        {"postID 4512.0 fails", "/postID", 4512.0, false, false},
        {"like_status 0 is \"0\"", "/like_status", 0, false, true, [](auto &r) { EXPECT_EQ(r.likeStatus, "0"); }},
        {"like_status true is \"true\"", "/like_status", true, false, true,
         [](auto &r) { EXPECT_EQ(r.likeStatus, "true"); }},
        {"like_status null is \"none\"", "/like_status", nullptr, false, true,
         [](auto &r) { EXPECT_EQ(r.likeStatus, "none"); }},
        {"play_url as a text passes", "/play_url", "x", false, true},
        {"play_url as a number fails", "/play_url", 3, false, false},
        {"seriesLinksSeasonsText null is empty", "/seriesLinksSeasonsText", nullptr, false, true,
         [](auto &r) { EXPECT_TRUE(r.seriesLinksSeasonsText.empty()); }},
        {"seriesLinksSeasonsText with a number fails", "/seriesLinksSeasonsText", {"a", 2}, false, false},
        {"series_online_play [[A,B],[C]]", "/series_online_play", Json::parse(R"([[{}, {}], [{}]])"), false, true,
         [](auto &r) {
             // The fixture is a film, so these seasons come from the changed value alone: two
             // seasons, the first with two versions made of empty objects.
             ASSERT_EQ(r.seriesOnlinePlay.size(), 2u);
             EXPECT_EQ(r.seriesOnlinePlay[0].size(), 2u);
         }},
        {"series_online_play [null] fails", "/series_online_play", Json::parse("[null]"), false, false},
        {"seriesLinks element not a list fails", "/seriesLinks", Json::parse("[{}]"), false, false},
        {"collection item without season fails", "/collection/items/0/season", nullptr, true, false},
        {"collection item season null fails", "/collection/items/0/season", nullptr, false, false},
        {"collection without archiveID fails", "/collection/archiveID", nullptr, true, false},
        {"suggestion item without status fails", "/suggestions/items/0/status", nullptr, true, false},
        {"collection null is the empty row", "/collection", nullptr, false, true,
         [](auto &r) {
             EXPECT_EQ(r.collection.title, "");
             EXPECT_TRUE(r.collection.items.empty());
         }},
        {"moviesLinks null leaves it empty", "/moviesLinks", nullptr, false, true,
         [](auto &r) { EXPECT_FALSE(r.moviesLinks); }},
        {"moviesLinks {} gives three empty lists", "/moviesLinks", Json::object(), false, true,
         [](auto &r) {
             ASSERT_TRUE(r.moviesLinks);
             EXPECT_TRUE(r.moviesLinks->dubled.empty());
         }},
        {"a cast element that is not an object fails", "/cast/0", "x", false, false},
        {"a genre term_id as text fails", "/genre/0/term_id", "5", false, false},
        {"subscriber as 1 fails", "/subscriber", 1, false, false},
        {"lists images with a number fails", "/lists/0/images", {1}, false, false},
        {"a dubbed file with a numeric size fails", "/moviesLinks/dubled/0/size", 10, false, false},
        {"an episode current_time as text fails", "/series_online_play",
         Json::parse(R"([[{"playLink": [{"current_time": "5"}]}]])"), false, false},
    };
    const Json base = fixture("title/film.json");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that one change does not leak into the next.
        Json j = base;
        const Json::json_pointer ptr(c.pointer);
        // A key can be erased only through the object that holds it. For
        // "/collection/items/0/season" the parent is "/collection/items/0" and the last part is
        // "season".
        if (c.remove)
            j[ptr.parent_pointer()].erase(ptr.back());
        else
            j[ptr] = c.value;
        if (c.ok) {
            // Declared outside the assertion because the macro takes a statement, and the record
            // is needed after it.
            KivorelDetailModel r;
            ASSERT_NO_THROW(r = KivorelDetailModel::fromJson(j));
            if (c.expect)
                c.expect(r);
        } else {
            // The type of the error matters too: a reader failure must be a ReadError and not an
            // exception of the JSON library.
            EXPECT_THROW(KivorelDetailModel::fromJson(j), json::ReadError);
        }
    }
}

// Writing is not a full mirror of reading: some parts are read but left out of the output. Code
// that stores a record and loads it again must not count on getting those parts back.
TEST(TitleRecordTest, WriterLeavesOutWhatTheReaderDoesNotWrite)
{
    const Json in = fixture("title/film.json");
    const auto r = KivorelDetailModel::fromJson(in);
    const Json out = r.toJson();
    EXPECT_FALSE(out.contains("play_url"));
    EXPECT_FALSE(out.contains("collection"));
    EXPECT_FALSE(out.contains("suggestions"));
    EXPECT_FALSE(out["genre"][0].contains("image"));
    EXPECT_EQ(out["like_status"], "liked");
    EXPECT_EQ(out["director"], in["director"]);
    // The three are the play URL, the collection and the suggestions. The genre image is missing
    // as well, but it sits inside a genre and does not change the number of top-level keys.
    EXPECT_EQ(out.size(), 51u); // 54 read keys less three
    // What it writes reads back to the same values.
    const auto again = KivorelDetailModel::fromJson(out);
    // The subtitle value is a list in the fixture, so this also shows that a field of free kind
    // survives the round trip unchanged.
    EXPECT_EQ(again.moviesOnlinePlay[1].faVtt, r.moviesOnlinePlay[1].faVtt);
    EXPECT_EQ(again.seriesLinks.size(), r.seriesLinks.size());
    EXPECT_EQ(again.plot, r.plot);
}

// Members are looked up here by text, so renaming a property would compile and still break the
// reader of that name. This test ties the names down.
TEST(TitleRecordTest, CardsReadItemsByMemberName)
{
    const auto r = KivorelDetailModel::fromJson(fixture("title/film.json"));
    // Finds the property through the meta-object of the value's type and reads it straight from
    // the stored value. A type without a meta-object or an unknown name gives an invalid QVariant,
    // so a misspelt name shows up as a failed check and not as a crash.
    const auto read = [](const QVariant &v, const char *name) {
        const QMetaObject *mo = QMetaType(v.metaType()).metaObject();
        const int i = mo ? mo->indexOfProperty(name) : -1;
        return i < 0 ? QVariant() : mo->property(i).readOnGadget(v.constData());
    };
    const QVariant item = QVariant::fromValue(r.collection.items[0]);
    // Validity is enough for this list: it shows that the name exists, whatever the value is.
    for (const char *name : {"title", "rate", "release", "percentLike", "dubbed", "image", "online", "plot", "subtitle",
                             "status", "postID"})
        EXPECT_TRUE(read(item, name).isValid()) << name;
    EXPECT_EQ(read(item, "percentLike").toString(), "80");
    const QVariant list = QVariant::fromValue(r.lists[0]);
    EXPECT_EQ(read(list, "title").toString(), QString::fromUtf8("فیلم‌های کوهستانی"));
    EXPECT_EQ(read(list, "id").toString(), "881");
    const QVariant file = QVariant::fromValue(r.moviesOnlinePlay[0]);
    EXPECT_EQ(read(file, "quality").toString(), "1080");
    // The field holds free JSON in the record, yet a text in it reaches the property as plain text
    // without quotes.
    EXPECT_EQ(read(file, "faVtt").toString(), "http://127.0.0.1/media/4512.fa.vtt");

    const auto s = KivorelDetailModel::fromJson(fixture("title/series.json"));
    const QVariant season = QVariant::fromValue(s.seriesOnlinePlay[0][0]);
    EXPECT_EQ(read(season, "seasonQuality").toString(), "720");
    // A list member arrives as a list of variants whose elements are readable by name in turn, so
    // nested data needs no separate model.
    const QVariantList episodes = read(season, "playLink").toList();
    ASSERT_EQ(episodes.size(), 2);
    EXPECT_EQ(read(episodes[0], "url").toString(), "http://127.0.0.1/media/s1e1.mp4");
}

// The id is encoded as a single value, so "&" and "=" inside it become %26 and %3D and cannot
// start another key. The path has no leading slash.
TEST(TitleFetchTest, PathEncodesTheId)
{
    EXPECT_EQ(kivorelDetailPath("4512"), "single?post_id=4512");
    EXPECT_EQ(kivorelDetailPath("45&token=x"), "single?post_id=45%26token%3Dx");
    EXPECT_EQ(kivorelDetailPath("4 5#"), "single?post_id=4%205%23");
}

// Two kinds of failure are kept apart. No answer, or a body that is not an object, is a FetchError
// with a fixed text; an object with a field of the wrong kind is a ReadError from the reader.
TEST(TitleFetchTest, AnswerShapes)
{
    EXPECT_EQ(errorOf<json::FetchError>([] { kivorelDetailFromAnswer(std::nullopt); }), "No response");
    // The number in the message is the status of the answer. It reads 200 here because the request
    // itself succeeded and the body is what was wrong.
    EXPECT_EQ(errorOf<json::FetchError>([] {
                  kivorelDetailFromAnswer(json::ApiAnswer{200, Json::array()});
              }),
              "Invalid response: 200");
    EXPECT_EQ(errorOf<json::FetchError>([] {
                  kivorelDetailFromAnswer(json::ApiAnswer{200, Json("text")});
              }),
              "Invalid response: 200");
    EXPECT_THROW(kivorelDetailFromAnswer(json::ApiAnswer{200, Json{{"rate", 7.5}}}), json::ReadError);
    // The smallest accepted answer still gives a usable record, held by reference so that it can
    // be shared.
    const KivorelDetailRef r = kivorelDetailFromAnswer(json::ApiAnswer{200, fixture("title/minimal.json")});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->postID, 4512);
}

// Copying the reference does not copy the record. A change made through one holder shows in the
// other at once, with no signal or reload in between.
TEST(TitleRecordTest, HoldersShareOneRecord)
{
    const KivorelDetailRef page = kivorelDetailFromAnswer(json::ApiAnswer{200, fixture("title/film.json")});
    const KivorelDetailRef player = page; // the route argument "allData"
    page->watchlist = "yes";
    page->likeDisCount = 141;

    const auto play = OnlinePlayModel::fromJson(fixture("online_play/film.json"));
    // The merge writes into the existing record and does not build a new one, which is why the
    // other holder sees the result.
    applyOnlinePlayToTitle(play, *page);
    EXPECT_EQ(player->watchlist, "yes");
    EXPECT_EQ(player->likeDisCount, 141);
    // The title fixture had two playable files and the streaming record brings one, so the list is
    // replaced and not extended.
    ASSERT_EQ(player->moviesOnlinePlay.size(), 1u);
    EXPECT_EQ(player->moviesOnlinePlay[0].file, "http://127.0.0.1/media/4512-1080.mp4");
    EXPECT_EQ(player->moviesOnlinePlay[0].faVtt, "http://127.0.0.1/media/4512.fa.vtt");
    EXPECT_EQ(player->moviesOnlinePlay[0].access, true);
    EXPECT_EQ(player->movieOnlinePlayCurrentTime, 610);
}

// The same replacement for a series: the two seasons of the title fixture give way to the single
// one of the streaming record.
TEST(TitleRecordTest, SeriesPlayableItemsComeFromTheStreamingRecord)
{
    auto title = KivorelDetailModel::fromJson(fixture("title/series.json"));
    const auto play = OnlinePlayModel::fromJson(fixture("online_play/series.json"));
    applyOnlinePlayToTitle(play, title);
    ASSERT_EQ(title.seriesOnlinePlay.size(), 1u);
    const auto &season = title.seriesOnlinePlay[0][0];
    // The list runs parallel to the episodes. The second entry is an empty text that holds the
    // place of an episode, so dropping empty entries would shift the ones after them.
    EXPECT_EQ(season.faVtt, (std::vector<std::string>{"http://127.0.0.1/media/s1e1.fa.vtt", ""}));
    // The season's version has no position of its own here, while its first episode has 1200. Code
    // that resumes playback has to look at the episode.
    EXPECT_FALSE(season.currentTime);
    ASSERT_EQ(season.playLink.size(), 2u);
    EXPECT_EQ(season.playLink[0].currentTime, 1200);
    EXPECT_EQ(season.playLink[1].url, "http://127.0.0.1/media/s1e2.mp4");
}

} // namespace
} // namespace kivorel
