/*
 * Checks how download link answers become a record, and how an empty record is written back. Two
 * kinds of bad input are kept apart: an answer that is missing or is not an object gives the empty
 * record, while an object with wrongly shaped contents throws.
 */
#include "data/repositories/details/dllinks_fetch.h"
#include "fixtures.h"

#include <gtest/gtest.h>

namespace kivorel {
namespace {

using json::ApiAnswer;
using json::Json;

TEST(DownloadLinksTest, EmptyObjectIsNotTheEmptyRecord)
{
    // An object without keys is still a real answer: both series lists exist with nothing in them,
    // and only moviesLinks is unset.
    const auto m = downloadLinksFromAnswer(ApiAnswer{200, Json::object()});
    EXPECT_FALSE(m.isEmptyRecord());
    ASSERT_TRUE(m.seriesLinks);
    EXPECT_TRUE(m.seriesLinks->empty());
    ASSERT_TRUE(m.seriesLinksSeasonsText);
    EXPECT_FALSE(m.moviesLinks);
}

TEST(DownloadLinksTest, UnusableAnswersGiveTheEmptyRecord)
{
    EXPECT_TRUE(downloadLinksFromAnswer(std::nullopt).isEmptyRecord());
    EXPECT_TRUE(downloadLinksFromAnswer(ApiAnswer{200, Json::array()}).isEmptyRecord());
    EXPECT_TRUE(downloadLinksFromAnswer(ApiAnswer{200, Json("<html>")}).isEmptyRecord());
}

TEST(DownloadLinksTest, ShapesAndFailures)
{
    const auto series = downloadLinksFromAnswer(ApiAnswer{200, test::fixture("dllinks/series.json")});
    ASSERT_EQ(series.seriesLinks->size(), 2u);
    // The outer list has one entry per season, in step with the season texts, so a season without
    // links keeps its place as an empty list.
    EXPECT_TRUE((*series.seriesLinks)[0].empty());
    EXPECT_EQ((*series.seriesLinks)[1][0].dllinkpart.size(), 1u);
    EXPECT_FALSE(series.moviesLinks);
    EXPECT_EQ((*series.seriesLinksSeasonsText)[1], "فصل دوم");

    // Only one of the three film lists is given; the absent ones are read as empty.
    const auto film = KivorelDlLinksModel::fromJson(Json::parse(R"({"moviesLinks": {"dubled": []}})"));
    ASSERT_TRUE(film.moviesLinks);
    EXPECT_TRUE(film.moviesLinks->dubled.empty() && film.moviesLinks->other.empty()
                && film.moviesLinks->stickySubtitle.empty());

    EXPECT_THROW(KivorelDlLinksModel::fromJson(Json::parse(R"({"seriesLinks": [[{"dllinkpart": [3]}]]})")),
                 json::ReadError);
    // A season must itself be a list, so an object in its place is refused.
    EXPECT_THROW(KivorelDlLinksModel::fromJson(Json::parse(R"({"seriesLinks": [{}]})")), json::ReadError);
}

TEST(DownloadLinksTest, WriterWritesEmptyListsAndNull)
{
    const Json out = KivorelDlLinksModel{}.toJson();
    EXPECT_EQ(out["seriesLinks"], Json::array());
    // An unset moviesLinks is written as null, whereas the series lists are written as empty
    // arrays.
    EXPECT_TRUE(out["moviesLinks"].is_null());
    EXPECT_EQ(out["seriesLinksSeasonsText"], Json::array());
    EXPECT_EQ(downloadLinksBody("4512"), Json({{"post_id", "4512"}}));
}

} // namespace
} // namespace kivorel
