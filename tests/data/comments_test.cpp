/*
 * Checks how comment answers are read, how the request path is built and when paging ends. The
 * helpers comment() and page() build valid answers, which the tests then damage in one place or
 * feed to Holder, a small model of the code that owns a CommentsState. Reading is strict: one bad
 * comment or reply rejects the whole answer, and the state keeps what it had.
 */
#include "core/json/fetch_error.h"
#include "data/repositories/details/comments_fetch.h"
#include "fixtures.h"

#include <gtest/gtest.h>

namespace kivorel {
namespace {

using json::ApiAnswer;
using json::Json;

// A valid comment without a "replies" key, which is read as having no replies. The like counts are
// integers but the id and spoil are text, and the reader insists on these kinds.
Json comment(int id)
{
    return {{"commentID", std::to_string(id)},
            {"comment_author", "مهمان"},
            {"comment_content", "نظر"},
            {"comment_date", "امروز"},
            {"comment_like", 0},
            {"comment_dislike", 0},
            {"VideoRate", 0},
            {"spoil", "0"},
            {"replayname", ""},
            {"comment_parent", 0}};
}

// Ids run on from first, so page(5, 6) holds 6 to 10. Starting from Json::array() matters for a
// count of 0, which must give an empty list and not null.
Json page(int count, int first = 1)
{
    Json out = Json::array();
    for (int i = 0; i < count; ++i)
        out.push_back(comment(first + i));
    return out;
}

// Drives the state as the holder does: a request only while more can come.
struct Holder {
    CommentsState state;
    int requests = 0;
    void fetch(const json::MaybeAnswer &answer)
    {
        if (!state.canFetchMore())
            return;
        // Counted before reading, so a bad answer still counts as a request. append() runs only
        // after the whole answer was read, so an exception leaves both the list and the paging as
        // they were.
        ++requests;
        try {
            state.append(kivorelCommentsFromAnswer(answer));
        } catch (const std::exception &) {
            // printed by the holder; the list stays
        }
    }
};

TEST(CommentsTest, NestedRepliesReadToEveryLevel)
{
    const auto list = kivorelCommentsFromAnswer(ApiAnswer{200, test::fixture("comments/nested.json")});
    ASSERT_EQ(list.size(), 2u);
    ASSERT_EQ(list[0].replies.size(), 1u);
    ASSERT_EQ(list[0].replies[0].replies.size(), 1u);
    EXPECT_EQ(list[0].replies[0].replies[0].spoil, "1");
    EXPECT_EQ(list[0].replies[0].replies[0].commentParent, 502);
    EXPECT_TRUE(list[0].replies[0].replies[0].replies.empty());
    EXPECT_TRUE(list[1].replies.empty());
}

TEST(CommentsTest, KindTable)
{
    struct C {
        const char *name;
        std::function<void(Json &)> change;
    };
    // Each change spoils one field of a valid comment. Kinds are not converted: 4.0 is refused as
    // a like count although its value is whole.
    const std::vector<C> failing = {
        {"no VideoRate", [](Json &c) { c.erase("VideoRate"); }},
        {"comment_like as text", [](Json &c) { c["comment_like"] = "4"; }},
        {"comment_like as 4.0", [](Json &c) { c["comment_like"] = 4.0; }},
        {"spoil null", [](Json &c) { c["spoil"] = nullptr; }},
        {"replies not a list", [](Json &c) { c["replies"] = Json::object(); }},
        {"a reply without spoil",
         [](Json &c) {
             Json r = comment(2);
             r.erase("spoil");
             c["replies"] = {r};
         }},
        {"a reply that is not an object", [](Json &c) { c["replies"] = {1}; }},
    };
    for (const auto &c : failing) {
        SCOPED_TRACE(c.name);
        Json one = comment(1);
        c.change(one);
        // The bad comment follows a good one, which shows that the reader throws instead of
        // returning the part it could read.
        EXPECT_THROW(kivorelCommentsFromAnswer(ApiAnswer{200, Json{comment(0), one}}), json::ReadError);
    }
}

TEST(CommentsTest, DeepRepliesFailCleanly)
{
    // Builds a root with depth levels of single replies below it; chain(2) gives comment 0 holding
    // 1 holding 2. The pointer moves into each new reply, and the level above is not touched
    // again, so it stays valid.
    const auto chain = [](int depth) {
        Json root = comment(0);
        Json *at = &root;
        for (int i = 1; i <= depth; ++i) {
            (*at)["replies"] = Json::array({comment(i)});
            at = &(*at)["replies"][0];
        }
        return root;
    };
    // The limit is inclusive: exactly kMaxReplyDepth levels below the root are read, and one more
    // throws.
    EXPECT_NO_THROW(KivorelCommentsModel::fromJson(chain(KivorelCommentsModel::kMaxReplyDepth)));
    EXPECT_THROW(KivorelCommentsModel::fromJson(chain(KivorelCommentsModel::kMaxReplyDepth + 1)), json::ReadError);
    // A hostile answer far deeper than any stack allows.
    std::string text;
    // Every bracket opened here is closed again around an innermost empty object, so the text is
    // valid JSON and the refusal has to come from fromJson, not from the parser.
    for (int i = 0; i < 200000; ++i)
        text += R"({"replies":[)";
    text += "{}";
    for (int i = 0; i < 200000; ++i)
        text += "]}";
    EXPECT_THROW(KivorelCommentsModel::fromJson(Json::parse(text)), json::ReadError);
}

TEST(CommentsTest, PathAndAnswerShape)
{
    EXPECT_EQ(kivorelCommentsPath("4512", 2), "comments?post_id=4512&page=2&per_page=5");
    // The "#" and "&" in an id are percent-encoded; left bare they would cut the query short or
    // start another parameter.
    EXPECT_EQ(kivorelCommentsPath("1#&", 1), "comments?post_id=1%23%26&page=1&per_page=5");
    EXPECT_EQ(test::errorOf<json::FetchError>([] { kivorelCommentsFromAnswer(std::nullopt); }),
              "Expected a list of comments");
    EXPECT_EQ(test::errorOf<json::FetchError>([] {
                  kivorelCommentsFromAnswer(ApiAnswer{200, Json::object()});
              }),
              "Expected a list of comments");
}

TEST(CommentsTest, Paging)
{
    // Three comments are fewer than the page size of 5, so paging ends and the second fetch
    // returns before it is counted.
    Holder shortFirst;
    shortFirst.fetch(ApiAnswer{200, page(3)});
    shortFirst.fetch(ApiAnswer{200, page(5)});
    EXPECT_EQ(shortFirst.state.comments().size(), 3u);
    EXPECT_EQ(shortFirst.requests, 1);

    // A full page leaves open whether more will come, so it takes the empty second page to end the
    // paging. The third answer is then ignored.
    Holder full;
    full.fetch(ApiAnswer{200, page(5)});
    EXPECT_TRUE(full.state.canFetchMore());
    full.fetch(ApiAnswer{200, page(0)});
    EXPECT_FALSE(full.state.canFetchMore());
    full.fetch(ApiAnswer{200, page(5)});
    EXPECT_EQ(full.requests, 2);
    EXPECT_EQ(full.state.comments().size(), 5u);

    Holder bad;
    bad.fetch(ApiAnswer{200, page(5)});
    bad.fetch(ApiAnswer{200, Json::object()});
    EXPECT_EQ(bad.state.comments().size(), 5u);
    EXPECT_TRUE(bad.state.canFetchMore()); // page 2 may be asked for again
    // The retried page adds ids 6 to 10 behind the first five, so index 5 holds id 6.
    bad.fetch(ApiAnswer{200, page(5, 6)});
    ASSERT_EQ(bad.state.comments().size(), 10u);
    EXPECT_EQ(bad.state.comments()[5].commentID, "6");
}

} // namespace
} // namespace kivorel
