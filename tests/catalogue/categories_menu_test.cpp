/*
 * Checks how a tap in the categories menu turns into calls on three hooks: one resets the search
 * filters, one applies a preset and one pushes a screen. A Recorder supplies the hooks and notes
 * the calls in order, so the tests need neither a window nor a real page stack. The menu first
 * gets a JSON payload; taps then address its parts and genres by their index in that payload. The
 * second test also follows the state that taps and payloads leave behind, such as the open flag
 * and the selected kind.
 */
#include "shell/categories/categories_menu.h"

#include <gtest/gtest.h>

using namespace kivorel::shell;

namespace {

struct Recorder {
    QStringList calls;
    // Stays empty until a preset is applied, which keeps "no preset" apart from a preset without
    // filters.
    std::optional<CategoryPreset> preset;
    QString page;
    QVariantMap args;

    // The lambdas capture this, so the Recorder must outlive the menu and stay at its address.
    // Assigning Recorder{} to it clears the notes and leaves the hooks working.
    CategoriesHooks hooks()
    {
        return {.resetSearchGlobals = [this] { calls << "reset"; },
                .applyPreset = [this](const CategoryPreset &p) { calls << "preset"; preset = p; },
                .pushScreen = [this](const QString &pg, const QVariantMap &a) { calls << "push"; page = pg; args = a; }};
    }
};

TEST(CategoriesMenuTest, EverySlugDispatchesToItsPageAndPreset)
{
    struct Case {
        const char *slug;
        QString page;
        QVariantMap args;
        std::optional<CategoryPreset> preset;
    };
    // A slug the menu does not know, such as "kids" or an empty one, still opens QueryPage, titled
    // with the part's own name and without touching the filters.
    const std::vector<Case> cases = {
        {"all-movie", "QueryPage", {{"title", "فیـــلم ها"}}, CategoryPreset{.searchPosttype = "movie", .sorder = "1"}},
        {"series", "QueryPage", {{"title", "سریال"}}, CategoryPreset{.searchPosttype = "serie", .sorder = "1"}},
        {"animation", "QueryPage", {{"title", "انیمیشن ها"}}, CategoryPreset{.sorder = "1", .advsgenre = "انیمیشن"}},
        {"documentary", "QueryPage", {{"title", "مستند"}}, CategoryPreset{.sorder = "1", .advsgenre = "مستند"}},
        {"cast", "CastsPage", {}, std::nullopt},
        {"suggested", "QueryPage", {{"title", "پیشنهادی"}},
         CategoryPreset{.sorder = "7", .suggestions = "1", .onlinePlay = "1"}},
        {"streams", "QueryPage", {{"title", "پخش آنلاین"}}, CategoryPreset{.sorder = "1", .online = "1"}},
        {"dubbed", "QueryPage", {{"title", "دوبله"}},
         CategoryPreset{.searchPosttype = "movie", .sorder = "6", .dubbing = "yes"}},
        {"top250", "BestListPage", {{"action", "topmovies"}}, std::nullopt},
        {"toptv", "BestListPage", {{"action", "topseries"}}, std::nullopt},
        {"kids", "QueryPage", {{"title", "کودک"}}, std::nullopt},
        {"", "QueryPage", {{"title", "کودک"}}, std::nullopt},
    };
    nlohmann::json parts = nlohmann::json::array();
    // All parts carry the same name, so a different title in the result must have come from the
    // slug.
    for (const auto &c : cases)
        parts.push_back({{"name", "کودک"}, {"slug", c.slug}, {"count", 12}});
    parts.push_back({{"count", ""}}); // no name, no slug
    Recorder rec;
    CategoriesMenuState menu(rec.hooks());
    menu.setPayload({{"parts", parts}});
    for (std::size_t i = 0; i < cases.size(); ++i) {
        rec = Recorder{};
        menu.setOpen(true);
        menu.tapEntry(int(i));
        const auto &c = cases[i];
        EXPECT_FALSE(menu.isOpen()) << c.slug;
        EXPECT_EQ(rec.page, c.page) << c.slug;
        EXPECT_EQ(rec.args, c.args) << c.slug;
        EXPECT_EQ(rec.preset, c.preset) << c.slug;
        // The reset runs first so that it cannot undo the preset, and the push last so that the
        // page opens with its filters in place. Without a preset the filters are not reset either.
        const QStringList expected = c.preset ? QStringList{"reset", "preset", "push"} : QStringList{"push"};
        EXPECT_EQ(rec.calls, expected) << c.slug;
    }
    rec = Recorder{};
    // This index is the extra part appended after the table's own.
    menu.tapEntry(int(cases.size()));
    EXPECT_EQ(rec.args, (QVariantMap{{"title", ""}})) << "absent slug and name";
}

TEST(CategoriesMenuTest, EntriesCountsGenresAndKinds)
{
    Recorder rec;
    CategoriesMenuState menu(rec.hooks());
    EXPECT_EQ(menu.payloadState(), CategoriesMenuState::Loading);
    // Counts come as a number, as text and as an empty text; the empty one must give no label
    // instead of "()".
    menu.setPayload(nlohmann::json::parse(R"({
        "parts": [{"name": "فیلم", "slug": "all-movie", "count": 12}, {"name": "سریال", "count": ""}],
        "series_genre": [{"name": "درام", "count": "4", "taxonomy": "seriegenre"},
                         {"name": "کمدی", "count": 2, "taxonomy": "genre"}],
        "post_genre": [{"name": "اکشن", "count": 9, "taxonomy": "genre"}]})"));
    const auto entries = menu.entries();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].toMap()["countText"], " (12)");
    EXPECT_EQ(entries[1].toMap()["countText"], "");

    // true picks the series genres and false the film genres; the number is the index in that
    // list.
    menu.tapGenre(true, 0);
    EXPECT_EQ(rec.page, "GenrePage");
    EXPECT_EQ(rec.args, (QVariantMap{{"genreSlug", "درام"}, {"genreCategory", "serie"}}));
    EXPECT_EQ(rec.calls, QStringList{"push"}) << "the genre page resets the filters itself";
    menu.tapGenre(true, 1);
    EXPECT_EQ(rec.args["genreCategory"], "movie") << "its own taxonomy, not the grid's";
    menu.tapGenre(false, 0);
    EXPECT_EQ(rec.args["genreSlug"], "اکشن");

    menu.selectKind(2);
    menu.setOpen(true);
    menu.setOpen(false);
    EXPECT_EQ(menu.selectedCategoryIndex(), 2) << "kept across closing";
    menu.toggle();
    EXPECT_TRUE(menu.isOpen());
    menu.toggle();
    EXPECT_FALSE(menu.isOpen());

    // A payload without the lists must clear the earlier entries, not keep them.
    menu.setPayload(nlohmann::json::object());
    EXPECT_TRUE(menu.entries().isEmpty());
    EXPECT_TRUE(menu.filmGenres().isEmpty());
}

} // namespace
