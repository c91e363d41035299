// What the title page shows of a record, and where its actions resume, without a view.
#include "details/title/title_page.h"

#include "title_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kivorel;
using namespace kivorel::details;
using namespace kivorel::test;

namespace {

// The fields in `extra` replace those of the bare record key by key, and the result goes through
// `fromJson`, so the tests below also depend on how the model reads absent, empty and null keys.
KivorelDetailModel titleOf(Json extra) { return KivorelDetailModel::fromJson(titleJson(std::move(extra))); }

// The sections of the visible rows from top to bottom. A hidden row shows up as a gap in the
// numbers, not as a shift of the later ones.
std::vector<int> sections(const KivorelDetailModel &r)
{
    std::vector<int> out;
    for (const auto &m : menuRows(r))
        out.push_back(m.section);
    return out;
}

} // namespace

TEST(TitleMenu, HiddenRowsKeepTheOthersIndexes)
{
    // `sections` is the exact list expected. Comparing the cases shows which number belongs to
    // which optional row: 3 goes away with the collection and 4 with the lists.
    struct Case {
        const char *name;
        Json extra;
        std::vector<int> sections;
    };
    // One item and a non-empty title make the collection row appear. The case with an empty title
    // shows that a present key is not enough.
    const Json collection = titleRow("کالکشن", Json::array({rowItem(1, "Movies")}));
    const Json lists = Json::array({{{"ID", "3"}, {"title", "لیست"}}});
    const std::vector<Case> cases = {
        {"both", {{"collection", collection}, {"lists", lists}}, {0, 1, 2, 3, 4, 5, 6}},
        {"collection absent", {{"lists", lists}}, {0, 1, 2, 4, 5, 6}},
        {"collection with an empty title",
         {{"collection", titleRow("", Json::array())}, {"lists", lists}},
         {0, 1, 2, 4, 5, 6}},
        {"lists empty", {{"collection", collection}, {"lists", Json::array()}}, {0, 1, 2, 3, 5, 6}},
        {"neither", Json::object(), {0, 1, 2, 5, 6}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        const auto r = titleOf(k.extra);
        EXPECT_EQ(sections(r), k.sections);
        const auto rows = menuRows(r);
        // The row is looked up by its label because its index moves: with both optional rows
        // hidden the sections are 0, 1, 2, 5, 6 and the comments row sits at index 3, yet its
        // section and position must both still be 5.
        const auto comments = std::find_if(rows.begin(), rows.end(),
                                           [](const MenuRow &m) { return m.label == "نظرات"; });
        // This must be fatal, since the iterator is dereferenced right after it.
        ASSERT_NE(comments, rows.end());
        EXPECT_EQ(comments->section, 5);
        EXPECT_EQ(comments->position, 5) << "entrance order counts hidden rows";
    }
}

TEST(TitleMenu, CommentBadge)
{
    // An empty optional in `count` means the record has no such key; an empty optional in `badge`
    // means no badge at all, which differs from a badge that reads "0".
    struct Case {
        title::Text count;
        std::optional<QString> badge;
    };
    // The cap starts at three digits: "99" is shown as it is and "100" already becomes "99+". Text
    // that is no number counts as 0 and still gives a badge, while an empty text is handled like
    // an absent one.
    const std::vector<Case> cases = {
        {"150", QStringLiteral("99+")}, {"100", QStringLiteral("99+")}, {"99", QStringLiteral("99")},
        {"0", QStringLiteral("0")},     {"abc", QStringLiteral("0")},   {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.count.value_or("(absent)"));
        EXPECT_EQ(commentBadge(k.count), k.badge);
        // The key is added only when the case has a count, so the last case tests a record without
        // `comment_count` and not one where it is null.
        Json extra = Json::object();
        if (k.count)
            extra["comment_count"] = *k.count;
        // Index 3 is the comments row here because these records have neither collection nor
        // lists, which leaves sections 0, 1, 2, 5, 6. Giving the record either of them would move
        // the row and break this lookup.
        EXPECT_EQ(menuRows(titleOf(extra))[3].badge, k.badge) << "the comments row carries it";
    }
}

TEST(TitleHeader, HeadingAndRatingCaptions)
{
    // The release is a list of named terms, and the heading takes the year from the name of its
    // entry.
    const Json release = Json::array({{{"name", "2016"}, {"taxonomy", "release"}}});
    struct Case {
        const char *name;
        Json extra;
        QString heading, imdbValue, imdbCaption, serviceValue, serviceCaption;
    };
    // The heading is the title, a space and the release name. The space depends on there being a
    // release entry, not on either text: a nameless release gives "Arrival " and a missing title
    // gives " 2016". Missing numbers likewise leave the fixed text around them in place, so the
    // captions keep their brackets and the service value is a bare "%".
    const std::vector<Case> cases = {
        {"every value",
         {{"release", release}, {"rate", "7.9"}, {"vote", "1200"}, {"percent_like", "86"}, {"like_dis_count", 41}},
         "Arrival 2016",
         "7.9",
         " ( 1200 رای ) ",
         "86%",
         " ( 41 رای ) "},
        {"no release: the title alone", Json::object(), "Arrival", "", " (  رای ) ", "%", " (  رای ) "},
        {"a release without a name",
         {{"release", Json::array({{{"taxonomy", "release"}}})}},
         "Arrival ",
         "",
         " (  رای ) ",
         "%",
         " (  رای ) "},
        {"no title", {{"title", nullptr}, {"release", release}}, " 2016", "", " (  رای ) ", "%", " (  رای ) "},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        Json j = titleJson(k.extra);
        // `titleJson` starts from a record titled "Arrival", so leaving the title out of `extra`
        // would not remove it. The case passes null as a mark, and the key is erased here to get a
        // record truly without a title.
        if (j["title"].is_null())
            j.erase("title");
        const auto r = KivorelDetailModel::fromJson(j);
        EXPECT_EQ(headingOf(r), k.heading);
        EXPECT_EQ(imdbRating(r).value, k.imdbValue);
        EXPECT_EQ(imdbRating(r).suffix, "/10");
        EXPECT_EQ(imdbRating(r).caption, k.imdbCaption);
        EXPECT_EQ(serviceRating(r).value, k.serviceValue);
        EXPECT_EQ(serviceRating(r).suffix, "");
        EXPECT_EQ(serviceRating(r).caption, k.serviceCaption);
    }
}

TEST(TitleHeader, ActionRowTable)
{
    // `history` is an input of its own because whether the title was watched before is passed to
    // `actionRow` beside the record.
    struct Case {
        const char *name;
        Json extra;
        bool history;
        bool play, continueWatching, newEpisode, inWishlist;
        QString label;
    };
    // Both "on" and "online" enable playing; "off" and an absent key do not. Continue watching
    // needs playing and a history together, so the "off" case stays false although its history is
    // true. The new episode action needs playing and a series. The label follows the type alone,
    // which is why the "off" series keeps the series wording.
    const std::vector<Case> cases = {
        {"film, no history", {{"online", "on"}}, false, true, false, false, false, "تماشای آنلاین"},
        {"film with history", {{"online", "on"}, {"watchlist", "yes"}}, true, true, true, false, true, "تماشای آنلاین"},
        {"series", {{"online", "on"}, {"type", "series"}}, false, true, false, true, false, "تماشای کل"},
        {"series with history", {{"online", "online"}, {"type", "series"}}, true, true, true, true, false, "تماشای کل"},
        {"off", {{"online", "off"}, {"type", "series"}}, true, false, false, false, false, "تماشای کل"},
        {"online absent", {{"watchlist", "no"}}, true, false, false, false, false, "تماشای آنلاین"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        const ActionRow a = actionRow(titleOf(k.extra), k.history);
        EXPECT_EQ(a.play, k.play);
        EXPECT_EQ(a.continueWatching, k.continueWatching);
        EXPECT_EQ(a.newEpisode, k.newEpisode);
        EXPECT_EQ(a.inWishlist, k.inWishlist);
        EXPECT_EQ(a.playLabel, k.label);
    }
}

TEST(TitleSections, SuggestionsCappedAtSevenAndCardKinds)
{
    Json items = Json::array();
    // Twelve items exceed the cap of seven. Items 1 and 2 get the types that are not films, and
    // each id equals its index, so a card can be traced back to its place in the input.
    for (int i = 0; i < 12; ++i)
        items.push_back(rowItem(i, i == 1 ? "series" : i == 2 ? "" : "Movies"));
    const auto r = titleOf({{"suggestions", titleRow("پیشنهادی", items)}, {"collection", titleRow("c", items)}});
    const QVariantList cards = suggestionCards(r);
    ASSERT_EQ(cards.size(), 7);
    // Cards are maps inside variants, as a QML view takes them. A missing "film" key would read as
    // false, so the checks for true are the ones that prove the key is there.
    const auto film = [&](int i) { return cards[i].toMap().value("film").toBool(); };
    EXPECT_TRUE(film(0));
    EXPECT_FALSE(film(1)) << "any other type is a series card";
    EXPECT_FALSE(film(2)) << "so is an empty one";
    // The seventh card carries id 6, so the cap keeps the first seven items in their order.
    EXPECT_EQ(cards[6].toMap().value("item").value<title::Item>().postID, 6);
    const QVariantList collection = collectionCards(r);
    EXPECT_EQ(collection.size(), 12) << "the collection row is not capped";
    // Item 1 has the type "series" and was not a film card among the suggestions; in the
    // collection the same item is one, so the type is not looked at there.
    EXPECT_TRUE(collection[1].toMap().value("film").toBool()) << "collection cards are film cards";
    EXPECT_TRUE(suggestionCards(titleOf(Json::object())).isEmpty());
}

TEST(TitleSections, GenreChipCategory)
{
    // Parsing a lone genre keeps these cases free of a whole title record.
    const auto genre = [](Json j) { return title::Genre::fromJson(j); };
    EXPECT_EQ(genreCategory(genre({{"name", "درام"}, {"taxonomy", "seriegenre"}})), "serie");
    EXPECT_EQ(genreCategory(genre({{"name", "درام"}, {"taxonomy", "genre"}})), "movie");
    // A genre without a taxonomy falls back to "movie"; "seriegenre" is the value here that
    // selects "serie".
    EXPECT_EQ(genreCategory(genre({{"name", "درام"}})), "movie");
}

// The information section's edge cases: records and the rows they give.
TEST(InformationSection, RecordsAndRows)
{
    using Lines = std::vector<std::vector<QString>>;
    // `labels` describes the full grid including the empty filler cells, whereas `values` skips
    // the fillers. A line of fewer than three facts therefore still lists three labels.
    struct Case {
        const char *name;
        Json extra;
        Lines labels;
        std::vector<QString> values; // of the cells with a label, in order
        bool director, cast;
        QString dubbing;
    };
    // The same person serves as director and as cast, though the taxonomy says "director". The
    // flags must follow the key the list stands under and whether it is empty.
    const Json person = Json::array({{{"name", "دنی"}, {"slug", "denis"}, {"taxonomy", "director"}}});
    // The subtitle cell comes last and is present even for a bare record, so no case has zero
    // lines. Four facts fill one line of three and start a second with two fillers. A value of
    // eleven characters is cut to ten plus "...", while one of exactly ten is left alone. For
    // dubbing, "off" shows a cell saying there is none, but an empty or absent value removes the
    // cell.
    const std::vector<Case> cases = {
        {"none of the facts", Json::object(), {{"زیرنویس", "", ""}}, {"ندارد"}, false, false, ""},
        {"four facts make two lines",
         {{"status", "منتشر شده"}, {"chanel", "HBO"}, {"language", "انگلیسی"}, {"subtitle", "on"}},
         {{"وضعیت", "شبکه", "زبان"}, {"زیرنویس", "", ""}},
         {"منتشر شده", "HBO", "انگلیسی", "دارد"},
         false,
         false,
         ""},
        {"eleven characters cut, ten kept",
         {{"chanel", "12345678901"}, {"language", "1234567890"}},
         {{"شبکه", "زبان", "زیرنویس"}},
         {"1234567890...", "1234567890", "ندارد"},
         false,
         false,
         ""},
        {"dubbed off, any text, empty",
         {{"dubbed", "off"}, {"age", "+13"}},
         {{"رده سنی", "دوبله فارسی", "زیرنویس"}},
         {"+13", "ندارد", "ندارد"},
         false,
         false,
         ""},
        {"dubbed empty hides the cell", {{"dubbed", ""}}, {{"زیرنویس", "", ""}}, {"ندارد"}, false, false, ""},
        {"dubbed on", {{"dubbed", "on"}}, {{"دوبله فارسی", "زیرنویس", ""}}, {"دارد", "ندارد"}, false, false, ""},
        {"empty director, a cast",
         {{"director", Json::array()}, {"cast", person}},
         {{"زیرنویس", "", ""}},
         {"ندارد"},
         false,
         true,
         ""},
        {"director and dubbing staff",
         {{"director", person}, {"dubbing_agents", "گویندگان: نگار"}},
         {{"زیرنویس", "", ""}},
         {"ندارد"},
         true,
         false,
         "گویندگان: نگار"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        const Information info = informationOf(titleOf(k.extra));
        Lines labels;
        std::vector<QString> values;
        for (const auto &line : info.lines) {
            // Fatal, so that a line of the wrong width is reported here and not as a confusing
            // difference between the grids.
            ASSERT_EQ(line.size(), 3u) << "the last line is filled up with empty cells";
            auto &l = labels.emplace_back();
            for (const auto &cell : line) {
                l.push_back(cell.label);
                // Fillers are recognised by their empty label, and they must not carry an icon
                // either.
                if (!cell.label.isEmpty())
                    values.push_back(cell.value);
                else
                    EXPECT_TRUE(cell.icon.isEmpty());
            }
        }
        EXPECT_EQ(labels, k.labels);
        EXPECT_EQ(values, k.values);
        EXPECT_EQ(info.director, k.director);
        EXPECT_EQ(info.cast, k.cast);
        EXPECT_EQ(info.dubbingAgents, k.dubbing);
    }
    // Status is the first fact in the order, so a record with a status has it in the first cell of
    // the first line.
    EXPECT_EQ(informationOf(titleOf({{"status", "x"}})).lines[0][0].icon, "single_15");
}

// Continue watching on a series: where the streaming record and the history entry resume.
TEST(ContinueWatching, ResumePlaceTable)
{
    // The seasons have 4, 5 and 6 episodes, all different, so a clamped episode index reveals
    // which season's length was used.
    const Json three = Json::array({season(4, "1"), season(5, "2"), season(6, "3")});
    struct Case {
        const char *name;
        Json seasons;
        Json lastSeen;
        Json entry; // null: no history entry
        int season, episode;
        QString start;
    };
    // Places count from zero and are clamped into range: season 7 of three becomes 2, season -2
    // becomes 0, and part 40 in the first season of four becomes 3. Clamping the place leaves the
    // saved time as it is. With no seasons at all the result is 0, 0 and "0", and the time of 3 is
    // dropped. The history entry holds its numbers as text, and "1", "3", "754" resume at season
    // 1, episode 3.
    const std::vector<Case> cases = {
        {"last_seen season 7 of 3", three, {{"season", 7}, {"part", 2}, {"current_time", 120}}, nullptr, 2, 2, "120"},
        {"last_seen part -1", three, {{"season", 1}, {"part", -1}, {"current_time", 5}}, nullptr, 1, 0, "5"},
        {"last_seen part past the end", three, {{"season", 0}, {"part", 40}, {"current_time", 0}}, nullptr, 0, 3, "0"},
        {"negative season", three, {{"season", -2}, {"part", 1}, {"current_time", 9}}, nullptr, 0, 1, "9"},
        {"from the entry", three, nullptr, {{"season", "1"}, {"part", "3"}, {"current_time", "754"}}, 1, 3, "754"},
        {"entry without values", three, nullptr, Json::object(), 0, 0, "0"},
        {"no entry", three, nullptr, nullptr, 0, 0, "0"},
        {"no seasons", Json::array(), {{"season", 3}, {"part", 3}, {"current_time", 3}}, nullptr, 0, 0, "0"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        const auto play = OnlinePlayModel::fromJson(onlinePlayJson(k.seasons, true, k.lastSeen));
        // A null in the table leaves this empty, meaning no history. An empty object instead gives
        // an entry without values, and both must end at the very start.
        std::optional<seen::Result> entry;
        if (!k.entry.is_null())
            entry = seen::Result::fromJson(k.entry);
        const ResumePlace p = resumePlace(play, entry);
        EXPECT_EQ(p.season, k.season);
        EXPECT_EQ(p.episode, k.episode);
        EXPECT_EQ(p.startFrom, k.start);
    }
}

TEST(ContinueWatching, UnreadablePlacesFail)
{
    // The third season is an empty array, which is a season without versions and so without an
    // episode to resume.
    const Json three = Json::array({season(4, "1"), season(5, "2"), Json::array()});
    struct Case {
        const char *name;
        Json lastSeen;
        Json entry;
    };
    // Text that is not a whole number fails instead of falling back to 0, unlike a missing value.
    // Season "9" is a readable number: it is clamped to 2, lands on the season without versions
    // and fails for that reason.
    const std::vector<Case> cases = {
        {"entry season x", nullptr, {{"season", "x"}, {"part", "1"}}},
        {"entry part 1.5", nullptr, {{"season", "1"}, {"part", "1.5"}}},
        {"last_seen in a season without versions", {{"season", 2}, {"part", 0}, {"current_time", 0}}, nullptr},
        {"entry in a season without versions", nullptr, {{"season", "9"}, {"part", "0"}}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        // Parsing stays outside the expected throw, so these records must load normally and the
        // failure has to come from `resumePlace`.
        const auto play = OnlinePlayModel::fromJson(onlinePlayJson(three, true, k.lastSeen));
        std::optional<seen::Result> entry;
        if (!k.entry.is_null())
            entry = seen::Result::fromJson(k.entry);
        EXPECT_THROW(resumePlace(play, entry), std::runtime_error);
    }
    // One version with an empty link list. Nothing is saved, so the place would be the first
    // episode of the first season, which does not exist; a record with no seasons at all gives the
    // zero place instead.
    const Json emptyLinks = Json::array({season(0, "1")});
    EXPECT_THROW(resumePlace(OnlinePlayModel::fromJson(onlinePlayJson(emptyLinks, true)), std::nullopt),
                 std::runtime_error)
        << "a first version without episodes";
}

TEST(NewEpisode, NewestEpisodeOfTheLastSeason)
{
    struct Case {
        const char *name;
        Json seasons;
        std::optional<std::pair<int, int>> place;
    };
    // The last season decides, not the longest: with 4, 9 and 6 episodes the result is season 2,
    // episode 5, both counted from zero. If that season has no episode there is no fallback to an
    // earlier one, and the answer is an empty optional, not an exception.
    const std::vector<Case> cases = {
        {"three seasons", Json::array({season(4, "1"), season(9, "2"), season(6, "3")}), std::pair{2, 5}},
        {"no season", Json::array(), std::nullopt},
        {"last season without versions", Json::array({season(4, "1"), Json::array()}), std::nullopt},
        {"last season without episodes", Json::array({season(4, "1"), season(0, "2")}), std::nullopt},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        const auto p = newestEpisode(titleOf({{"type", "series"}, {"series_online_play", k.seasons}}));
        // Fatal, because the block below reads `k.place` when only `p` has been checked.
        ASSERT_EQ(p.has_value(), k.place.has_value());
        if (p) {
            EXPECT_EQ(p->season, k.place->first);
            EXPECT_EQ(p->episode, k.place->second);
        }
    }
}

TEST(EpisodeStart, SavedPlaceAsText)
{
    // Two saved times for three episodes: the first is 0, the second 754, and the third link has
    // no `current_time` key.
    const auto r = titleOf({{"type", "series"}, {"series_online_play", Json::array({season(3, "1", 1, {0, 754})})}});
    const auto &s = r.seriesOnlinePlay[0];
    EXPECT_EQ(episodeStart(s, 1), "754");
    EXPECT_EQ(episodeStart(s, 0), "0");
    EXPECT_EQ(episodeStart(s, 2), "0") << "no current_time";
    EXPECT_EQ(episodeStart(s, 3), "0") << "past the end";
    // The braces build a default season with no versions, so the lookup has to check for a first
    // version before it looks for the episode.
    EXPECT_EQ(episodeStart({}, 0), "0") << "a season without records";
}
