/*
 * Checks how JSON is read into C++ records, written back and refused. The records are described by
 * Fields specialisations that pair a key with a member, and read() and write() both go by that
 * list. The table test merges one key into a minimal valid object, so a failure points at that
 * key. Later tests pin error paths, loose number parsing, fetch error texts and query value
 * encoding.
 */
#include "core/json/fetch_error.h"
#include "core/json/json_reader.h"
#include "data/repositories/query_encoding.h"
#include "fixtures.h"

#include <gtest/gtest.h>

namespace kivorel::json {

// A record with one member of every kind the reader knows.
struct ReaderProbe {
    std::optional<std::string> text;
    std::optional<std::int64_t> whole;
    std::optional<bool> truth;
    std::optional<double> real;
    std::optional<Number> number;
    Json any;
    std::vector<std::string> texts;
    // Not optional, so an absent or null key has to leave the 42 in place; a sent 0 replaces it,
    // since 0 is a value like any other.
    std::int64_t withDefault = 42;
    std::string mandatory;
};

struct Child {
    std::optional<std::string> name;
};
struct Parent {
    std::vector<Child> children;
    std::vector<std::vector<Child>> grid;
    std::optional<Child> single;
};

// An explicit specialisation must be declared before the first read or write that would
// instantiate it, and it cannot sit in the anonymous namespace below.
template <>
struct Fields<ReaderProbe> {
    using R = ReaderProbe;
    // opt lets a key be absent or null, req refuses both, and check tests the kind of a key that
    // has no member to go to. A new member must be listed here too, or its key counts as unknown
    // and is ignored.
    static constexpr auto list = std::tuple{opt("text", &R::text),           opt("whole", &R::whole),
                                            opt("truth", &R::truth),         opt("real", &R::real),
                                            opt("number", &R::number),       opt("any", &R::any),
                                            opt("texts", &R::texts),         opt("withDefault", &R::withDefault),
                                            req("mandatory", &R::mandatory), check<R>("checked", Kind::Whole)};
};
template <>
struct Fields<Child> {
    static constexpr auto list = std::tuple{opt("name", &Child::name)};
};
template <>
struct Fields<Parent> {
    using R = Parent;
    static constexpr auto list = std::tuple{opt("children", &R::children), opt("grid", &R::grid),
                                            opt("single", &R::single)};
};

namespace {

ReaderProbe readProbe(Json extra)
{
    Json j = {{"mandatory", "m"}};
    // update() overwrites keys already present, so a case can replace the valid "m" itself:
    // {"mandatory": null} ends up as a null required key.
    j.update(extra);
    return read<ReaderProbe>(j);
}

struct KindCase {
    const char *name;
    Json input; // merged into {"mandatory": "m"}
    bool ok;
    std::function<void(const ReaderProbe &)> expect = {};
};

TEST(JsonReaderTest, KindTable)
{
    // The stored JSON kind decides, not the value: 7.0 is refused as whole although it equals 7,
    // while real widens 7 to 7.0. 18446744073709551615 is 2^64 - 1, which is past the signed
    // maximum of 2^63 - 1. Null counts as absent for an optional member, but as an element of a
    // text list it is refused.
    const std::vector<KindCase> cases = {
        {"text accepts a string", {{"text", "سلام"}}, true, [](const ReaderProbe &p) { EXPECT_EQ(p.text, "سلام"); }},
        {"text refuses a number", {{"text", 7}}, false},
        {"whole accepts 7", {{"whole", 7}}, true, [](const ReaderProbe &p) { EXPECT_EQ(p.whole, 7); }},
        {"whole refuses 7.0", {{"whole", 7.0}}, false},
        {"whole refuses \"7\"", {{"whole", "7"}}, false},
        {"whole accepts a negative", {{"whole", -3}}, true, [](const ReaderProbe &p) { EXPECT_EQ(p.whole, -3); }},
        {"whole refuses beyond 64 bits", Json::parse(R"({"whole": 18446744073709551615})"), false},
        {"truth accepts false", {{"truth", false}}, true, [](const ReaderProbe &p) { EXPECT_EQ(p.truth, false); }},
        {"truth refuses 0", {{"truth", 0}}, false},
        {"real takes 7 as 7.0", {{"real", 7}}, true, [](const ReaderProbe &p) { EXPECT_EQ(p.real, 7.0); }},
        {"real refuses a text", {{"real", "7"}}, false},
        {"number keeps 7 whole",
         {{"number", 7}},
         true,
         [](const ReaderProbe &p) {
             // ASSERT_TRUE returns from this lambda alone, which keeps the calls below from
             // touching an empty optional.
             ASSERT_TRUE(p.number);
             EXPECT_TRUE(p.number->isInteger());
             EXPECT_EQ(p.number->text(), "7");
         }},
        {"number keeps 7.0 fractional",
         {{"number", 7.0}},
         true,
         [](const ReaderProbe &p) {
             ASSERT_TRUE(p.number);
             EXPECT_FALSE(p.number->isInteger());
             EXPECT_EQ(p.number->text(), "7.0");
         }},
        {"any keeps a list unchanged",
         {{"any", {1, "x"}}},
         true,
         [](const ReaderProbe &p) {
             EXPECT_EQ(p.any, Json({1, "x"}));
         }},
        {"null leaves no value",
         {{"text", nullptr}, {"whole", nullptr}, {"truth", nullptr}},
         true,
         [](const ReaderProbe &p) {
             EXPECT_FALSE(p.text);
             EXPECT_FALSE(p.whole);
             EXPECT_FALSE(p.truth);
         }},
        {"absent leaves no value", Json::object(), true,
         [](const ReaderProbe &p) {
             EXPECT_FALSE(p.text);
             EXPECT_FALSE(p.real);
             EXPECT_TRUE(p.any.is_null());
             EXPECT_TRUE(p.texts.empty());
         }},
        {"absent and null keep the default",
         {{"withDefault", nullptr}},
         true,
         [](const ReaderProbe &p) { EXPECT_EQ(p.withDefault, 42); }},
        {"a default is replaced by a value",
         {{"withDefault", 0}},
         true,
         [](const ReaderProbe &p) { EXPECT_EQ(p.withDefault, 0); }},
        {"a required key may not be null", {{"mandatory", nullptr}}, false},
        {"text list accepts texts",
         {{"texts", {"a", "b"}}},
         true,
         [](const ReaderProbe &p) { EXPECT_EQ(p.texts.size(), 2u); }},
        {"text list refuses a number element", {{"texts", {"a", 2}}}, false},
        {"text list refuses a null element", {{"texts", {"a", nullptr}}}, false},
        {"text list refuses an object", {{"texts", Json::object()}}, false},
        {"a checked key is not kept but checked", {{"checked", "x"}}, false},
        {"a checked key of the right kind passes", {{"checked", 3}}, true},
        {"unknown keys are ignored", {{"other", {1, 2}}}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.ok) {
            ReaderProbe p;
            // The record is declared outside the macro because ASSERT_NO_THROW wraps its statement
            // in a block of its own, and expect needs the result afterwards.
            ASSERT_NO_THROW(p = readProbe(c.input));
            if (c.expect)
                c.expect(p);
        } else {
            EXPECT_THROW(readProbe(c.input), ReadError);
        }
    }
}

TEST(JsonReaderTest, MissingRequiredKeyAndNonObjectFail)
{
    EXPECT_THROW(read<ReaderProbe>(Json::object()), ReadError);
    EXPECT_THROW(read<ReaderProbe>(Json::array()), ReadError);
    EXPECT_THROW(read<ReaderProbe>(Json("x")), ReadError);
}

TEST(JsonReaderTest, NestedListsFailTheWholeReadAndNameThePath)
{
    EXPECT_NO_THROW(read<Parent>(Json::parse(R"({"children": [{"name": "a"}], "grid": [[], [{}]], "single": {}})")));
    // Indexes count from 0, so the bad second child gives children[1], and its key is appended as
    // .name. The first child is fine, yet the read throws instead of returning a shorter list.
    const std::string e1 = test::errorOf<ReadError>(
        [] { read<Parent>(Json::parse(R"({"children": [{"name": "a"}, {"name": 5}]})")); });
    EXPECT_EQ(e1, "Wrong kind at children[1].name: expected text, found whole number");
    const std::string e2 = test::errorOf<ReadError>([] { read<Parent>(Json::parse(R"({"grid": [null]})")); });
    EXPECT_EQ(e2, "Wrong kind at grid[0]: expected list, found null");
    EXPECT_THROW(read<Parent>(Json::parse(R"({"children": [null]})")), ReadError);
    EXPECT_THROW(read<Parent>(Json::parse(R"({"single": []})")), ReadError);
    EXPECT_EQ(test::errorOf<ReadError>([] { read<ReaderProbe>(Json::object()); }), "Missing required key mandatory");
}

TEST(JsonReaderTest, ErrorTextsNeverCarryTheValue)
{
    // A text is put where a whole number belongs, so the reader has a value at hand that it could
    // quote. The message has to do without it, which keeps query contents out of wherever it is
    // shown.
    const Json j = {{"mandatory", "m"}, {"whole", "http://127.0.0.1/x?token=SECRET&user_id=9"}};
    const std::string e = test::errorOf<ReadError>([&] { read<ReaderProbe>(j); });
    // Without this check an empty message would pass the two searches below.
    EXPECT_FALSE(e.empty());
    EXPECT_EQ(e.find("SECRET"), std::string::npos);
    EXPECT_EQ(e.find("http"), std::string::npos);
}

TEST(JsonReaderTest, MovingReadTakesTheTexts)
{
    Json j = {{"mandatory", std::string(100, 'x')}, {"text", std::string(200, 'y')}};
    // The lengths differ, 100 and 200, so a mix-up of the two members would show. After the move,
    // j must not be relied on for its old contents.
    const ReaderProbe p = read<ReaderProbe>(std::move(j));
    EXPECT_EQ(p.mandatory.size(), 100u);
    EXPECT_EQ(p.text->size(), 200u);
}

TEST(JsonReaderTest, WriterEmitsTheReaderKeys)
{
    ReaderProbe p;
    p.text = "t";
    p.mandatory = "m";
    p.number = Number{std::int64_t{5}};
    // out is const, and nlohmann's const operator[] requires the key to exist. The null check on
    // whole therefore relies on the writer emitting a key even for an empty optional.
    const Json out = write(p);
    EXPECT_EQ(out["text"], "t");
    EXPECT_TRUE(out["whole"].is_null());
    EXPECT_EQ(out["number"], 5);
    EXPECT_TRUE(out["number"].is_number_integer());
    EXPECT_FALSE(out.contains("checked"));
    EXPECT_EQ(read<ReaderProbe>(out).text, "t");
}

TEST(JsonReaderTest, TextForm)
{
    EXPECT_EQ(textForm(Json(1)), "1");
    EXPECT_EQ(textForm(Json(12.5)), "12.5");
    EXPECT_EQ(textForm(Json(true)), "true");
    EXPECT_EQ(textForm(Json("liked")), "liked");
}

TEST(JsonReaderTest, TolerantNumber)
{
    struct C {
        Json in;
        std::optional<std::string> text; // Number::text(), or no value
    };
    // Texts are trimmed and normalised: " 42 " gives 42, "+7" loses its sign, and "1e3" becomes
    // the fractional 1000.0. The whole text has to be a number, so 12abc yields nothing, and
    // neither do nan and inf, which common C parsers accept. A boolean is not read as 0 or 1.
    const std::vector<C> cases = {
        {1500, "1500"},      {"1500", "1500"}, {"12.5", "12.5"}, {" 42 ", "42"}, {"-3", "-3"}, {"+7", "7"},
        {"1e3", "1000.0"},   {"abc", {}},      {"", {}},         {"12abc", {}},  {true, {}},   {nullptr, {}},
        {Json::array(), {}}, {0, "0"},         {2.5, "2.5"},     {"nan", {}},    {"inf", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in.dump());
        const auto n = tolerantNumber(c.in);
        // Has to stop on a mismatch, since c.text is dereferenced below whenever n has a value.
        ASSERT_EQ(n.has_value(), c.text.has_value());
        if (n) {
            EXPECT_EQ(n->text(), *c.text);
        }
    }
}

TEST(FetchErrorTest, ExactTexts)
{
    EXPECT_STREQ(FetchError::noResponse().what(), "No response");
    EXPECT_STREQ(FetchError::invalidResponse(200).what(), "Invalid response: 200");
    EXPECT_STREQ(FetchError::expectedList().what(), "Expected a list");
    EXPECT_STREQ(FetchError::expectedMap().what(), "Expected a map");
    EXPECT_STREQ(FetchError::expectedListAndTotal().what(), "Expected a list and total page info");
}

TEST(QueryEncodingTest, IdsCannotRewriteTheQuery)
{
    EXPECT_EQ(encodeQueryValue("4512"), "4512");
    // Raw, the & would start a second parameter and the # would cut the query off as a fragment;
    // encoded, both stay part of the value.
    EXPECT_EQ(encodeQueryValue("12&token=x#y"), "12%26token%3Dx%23y");
    // A plus sign can be decoded as a space, so the space becomes %20 and a real plus %2B.
    EXPECT_EQ(encodeQueryValue("a b+c"), "a%20b%2Bc");
    // The first letter is two bytes in UTF-8, D8 and B3, and each byte becomes three characters,
    // which is why six are compared.
    EXPECT_EQ(encodeQueryValue("سلام").substr(0, 6), "%D8%B3");
    EXPECT_EQ(encodeQueryValue("-._~"), "-._~");
}

} // namespace
} // namespace kivorel::json
