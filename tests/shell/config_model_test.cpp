/*
 * Checks how a parsed JSON document becomes a KivorelConfigModel, without any network. Fields are
 * optional: a missing key or a null leaves one empty, while a value of the wrong kind, at any
 * depth, throws ConfigTypeError instead of giving a partly filled record.
 */
#include "shell/bootstrap/bootstrap_error.h"
#include "shell/bootstrap/kivorel_config_model.h"

#include <gtest/gtest.h>

using kivorel::ConfigNumber;
using kivorel::ConfigTypeError;
using kivorel::KivorelConfigModel;
using nlohmann::json;

TEST(KivorelConfigModel, OnlyDescriptionLeavesEverythingElseEmpty)
{
    const auto m = KivorelConfigModel::fromJson(json::parse(R"({"description":"abc"})"));
    EXPECT_EQ(m.description, QStringLiteral("abc"));
    // This tests presence and not value: a "draft" of false in the input would also count as set
    // here.
    EXPECT_FALSE(m.url || m.id || m.author || m.draft || m.assets || m.body || m.name);
}

TEST(KivorelConfigModel, ReadsNestedRecordsAndKeepsNumbersAsTheyCame)
{
    const auto m = KivorelConfigModel::fromJson(json::parse(R"({
        "id": 12, "draft": false, "prerelease": true, "tag_name": "v1",
        "author": {"login": "a", "id": 7, "site_admin": false},
        "assets": [{"id": 12.5, "label": {"x": [1]}, "uploader": {"login": "u", "id": 3}, "size": 10},
                   {"label": "text"}, {"label": null}],
        "description": null })"));
    // 12 stays an integer and 12.5 below stays a fraction; neither is converted to the other's
    // type.
    EXPECT_EQ(m.id, ConfigNumber(std::int64_t(12)));
    // An absent field would fail this, since an empty optional does not equal false.
    EXPECT_EQ(m.draft, false);
    EXPECT_EQ(m.prerelease, true);
    ASSERT_TRUE(m.author);
    EXPECT_EQ(m.author->login, QStringLiteral("a"));
    EXPECT_EQ(m.author->siteAdmin, false);
    EXPECT_FALSE(m.description);
    ASSERT_TRUE(m.assets);
    ASSERT_EQ(m.assets->size(), 3);
    EXPECT_EQ(m.assets->at(0).id, ConfigNumber(12.5));
    // A label may be JSON of different kinds and is kept as it came, here an object and below a
    // text; null leaves it empty.
    EXPECT_EQ(m.assets->at(0).label, json::parse(R"({"x":[1]})"));
    EXPECT_EQ(m.assets->at(0).uploader->id, ConfigNumber(std::int64_t(3)));
    EXPECT_EQ(m.assets->at(1).label, json("text"));
    EXPECT_FALSE(m.assets->at(2).label);
}

TEST(KivorelConfigModel, EmptyAssetsGiveAnEmptyList)
{
    const auto m = KivorelConfigModel::fromJson(json::parse(R"({"assets": []})"));
    // An empty list is present, unlike a missing "assets" key, which leaves the optional empty.
    ASSERT_TRUE(m.assets);
    EXPECT_TRUE(m.assets->isEmpty());
}

TEST(KivorelConfigModel, WrongKindAnywhereFailsTheWholeReading)
{
    for (const char *text : {
             R"({"id": "12"})",
             R"({"draft": "false"})",
             R"({"description": 5})",
             R"({"url": ["x"]})",
             R"({"author": "me"})",
             R"({"author": {"site_admin": 1}})",
             R"({"assets": {}})",
             R"({"assets": [1]})",
             R"({"assets": [{"uploader": {"id": "3"}}]})",
             R"({"assets": [{"size": true}]})",
             R"([])",
             R"("text")",
             R"(null)",
         }) {
        SCOPED_TRACE(text);
        // Each text is valid JSON, so the exception comes from fromJson and not from the parser.
        EXPECT_THROW(KivorelConfigModel::fromJson(json::parse(text)), ConfigTypeError);
    }
}
