/*
 * Exercises the online play record and its fetch state by direct calls. fromJson() is fed literal
 * bodies and fixtures to settle which odd values are forgiven and which throw. OnlinePlayState is
 * then driven by hand: begin() enters loading and returns a ticket, and finish() or fail() with
 * that ticket stores a record or an error. A superseded ticket is refused, so an older fetch
 * cannot overwrite the newest.
 */
#include "data/repositories/details/online_play_fetch.h"
#include "fixtures.h"

#include <gtest/gtest.h>

namespace kivorel {
namespace {

using json::Json;

OnlinePlayModel readPlay(const char *text) { return OnlinePlayModel::fromJson(Json::parse(text)); }

TEST(OnlinePlayRecordTest, EmptyObjectGivesTheDefaults)
{
    const auto m = readPlay("{}");
    EXPECT_FALSE(m.ok);
    EXPECT_EQ(m.postId, 0);
    EXPECT_TRUE(m.moviesOnlinePlay.empty());
    EXPECT_TRUE(m.seriesOnlinePlay.empty());
    EXPECT_EQ(m.movieOnlinePlayCurrentTime, 0);
    EXPECT_FALSE(m.access.movieplayonline);
    EXPECT_FALSE(m.access.seriesplayonline);
    EXPECT_FALSE(m.lastSeen);
}

TEST(OnlinePlayRecordTest, KindTable)
{
    struct C {
        const char *body;
        bool ok;
        std::function<void(const OnlinePlayModel &)> expect = {};
    };
    // Leniency differs by key. A last_seen that is not an object, such as [] or 5, reads as no
    // value, but once it is an object its members are strict and "season": "1" throws. access may
    // be null yet not a list. A null caption in a list becomes "", whereas a number there or a
    // null record throws.
    const std::vector<C> cases = {
        {R"({"last_seen": []})", true, [](auto &m) { EXPECT_FALSE(m.lastSeen); }},
        {R"({"last_seen": 5})", true, [](auto &m) { EXPECT_FALSE(m.lastSeen); }},
        {R"({"last_seen": {}})", true,
         [](auto &m) {
             ASSERT_TRUE(m.lastSeen);
             EXPECT_EQ(m.lastSeen->season, 0);
             EXPECT_EQ(m.lastSeen->duration, 0);
         }},
        {R"({"last_seen": {"season": "1"}})", false},
        {R"({"access": null})", true, [](auto &m) { EXPECT_FALSE(m.access.movieplayonline); }},
        {R"({"access": []})", false},
        {R"({"access": {"movieplayonline": 1}})", false},
        {R"({"ok": null, "post_id": null})", true,
         [](auto &m) {
             EXPECT_FALSE(m.ok);
             EXPECT_EQ(m.postId, 0);
         }},
        {R"({"post_id": "4512"})", false},
        {R"({"series_online_play": [[{"playLink": [{"percent": 37}]}]]})", true,
         [](auto &m) { EXPECT_EQ(m.seriesOnlinePlay[0][0].playLink[0].percent, 37.0); }},
        {R"({"series_online_play": [[{"playLink": [{"percent": "37"}]}]]})", false},
        {R"({"series_online_play": [[{"faVtt": ["a", null]}]]})", true,
         [](auto &m) {
             EXPECT_EQ(m.seriesOnlinePlay[0][0].faVtt, (std::vector<std::string>{"a", ""}));
         }},
        {R"({"series_online_play": [[{"enVtt": ["a", 3]}]]})", false},
        {R"({"series_online_play": [null]})", false},
        {R"({"movies_online_play": [null]})", false},
        {R"({"movies_online_play": [{"fa_vtt": null, "file": "f"}]})", true,
         [](auto &m) {
             EXPECT_EQ(m.moviesOnlinePlay[0].faVtt, "");
             EXPECT_EQ(m.moviesOnlinePlay[0].file, "f");
         }},
        {R"({"movies_online_play": [{"fa_vtt": ["x"]}]})", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        if (c.ok) {
            OnlinePlayModel m;
            ASSERT_NO_THROW(m = readPlay(c.body));
            if (c.expect)
                c.expect(m);
        } else {
            EXPECT_THROW(readPlay(c.body), json::ReadError);
        }
    }
}

TEST(OnlinePlayRecordTest, WriterWritesLastSeenOnlyWhenPresent)
{
    const auto film = OnlinePlayModel::fromJson(test::fixture("online_play/film.json"));
    // The key is left out rather than written as null or an empty list.
    EXPECT_FALSE(film.toJson().contains("last_seen"));
    const auto series = OnlinePlayModel::fromJson(test::fixture("online_play/series.json"));
    const Json out = series.toJson();
    EXPECT_EQ(out["last_seen"]["part"], 1);
    // Written and read again, to show that the writer's output satisfies the strict reader down to
    // the second link of the first record.
    EXPECT_EQ(OnlinePlayModel::fromJson(out).seriesOnlinePlay[0][0].playLink[1].episodeId, 9002);
}

TEST(OnlinePlayStateTest, ErrorTextsAndStates)
{
    OnlinePlayState state("4512");
    EXPECT_TRUE(state.isLoading());

    auto t = state.begin();
    // finish() returns true when its ticket is the current one and the outcome was stored, even if
    // that outcome is an error, as for this list body.
    EXPECT_TRUE(state.finish(t, json::ApiAnswer{200, Json::array()}));
    ASSERT_TRUE(std::holds_alternative<OnlinePlayState::Error>(state.value()));
    EXPECT_EQ(std::get<OnlinePlayState::Error>(state.value()).text, "Failed to load online play data");

    t = state.begin();
    EXPECT_TRUE(state.isLoading()); // a new fetch drops the old error
    // No answer at all ends in the same text as a body that is not an object.
    state.finish(t, std::nullopt);
    EXPECT_EQ(std::get<OnlinePlayState::Error>(state.value()).text, "Failed to load online play data");

    t = state.begin();
    state.finish(t, json::ApiAnswer{200, Json{{"access", Json::array()}}});
    const auto &err = std::get<OnlinePlayState::Error>(state.value());
    // The reader's exception is kept beside its text, so a caller can rethrow it and tell its
    // type.
    EXPECT_THROW(std::rethrow_exception(err.error), json::ReadError);

    t = state.begin();
    // For an error passed to fail(), the text comes from the exception's what().
    state.fail(t, std::make_exception_ptr(std::runtime_error("timed out")));
    EXPECT_EQ(std::get<OnlinePlayState::Error>(state.value()).text, "timed out");

    t = state.begin();
    state.finish(t, json::ApiAnswer{200, test::fixture("online_play/film.json")});
    ASSERT_TRUE(std::holds_alternative<OnlinePlayModel>(state.value()));
    EXPECT_EQ(std::get<OnlinePlayModel>(state.value()).movieOnlinePlayCurrentTime, 610);
}

TEST(OnlinePlayStateTest, SupersededFetchDoesNotWrite)
{
    OnlinePlayState state("4512");
    const auto first = state.begin();
    const auto second = state.begin();
    EXPECT_TRUE(state.finish(second, json::ApiAnswer{200, test::fixture("online_play/series.json")}));
    // {} would read as a valid record with postId 0, so if the old ticket were accepted, the 7001
    // below would be lost. finish() and fail() both have to report the refusal.
    EXPECT_FALSE(state.finish(first, json::ApiAnswer{200, Json::object()}));
    EXPECT_FALSE(state.fail(first, std::make_exception_ptr(std::runtime_error("late"))));
    ASSERT_TRUE(std::holds_alternative<OnlinePlayModel>(state.value()));
    EXPECT_EQ(std::get<OnlinePlayModel>(state.value()).postId, 7001);
}

TEST(OnlinePlayFetchTest, BodyCarriesThePostIdAsText)
{
    // Sent as text, while the reader refuses a text for post_id in the answer; the two directions
    // are not symmetrical.
    EXPECT_EQ(onlinePlayBody("4512"), Json({{"post_id", "4512"}}));
}

} // namespace
} // namespace kivorel
